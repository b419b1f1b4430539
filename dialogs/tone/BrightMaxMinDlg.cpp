#include "dialogs/tone/BrightMaxMinDlg.h"

#include "dialogs/tone/PreviewOps.h"

namespace {
constexpr int kShapeIds[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};
}

BEGIN_MESSAGE_MAP(CBrightMaxMinDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRefreshPreview)
    ON_BN_CLICKED(1061, OnRefreshPreview)
    ON_BN_CLICKED(1062, OnRefreshPreview)
    ON_BN_CLICKED(1187, OnRefreshPreview)
    ON_BN_CLICKED(1188, OnRefreshPreview)
    ON_BN_CLICKED(1193, OnRefreshPreview)
    ON_BN_CLICKED(1194, OnRefreshPreview)
    ON_BN_CLICKED(1195, OnRefreshPreview)
END_MESSAGE_MAP()

CBrightMaxMinDlg::CBrightMaxMinDlg(CWnd* pParent) : CEffectPreviewDlg(147, pParent)
{
    m_sliderEchoes = {{1066, 1055}};
}

void CBrightMaxMinDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Control(pDX, 1066, m_radiusSlider);
    DDX_Control(pDX, 1055, m_radiusEcho);
    DDX_Slider(pDX, 1066, m_radius);
    DDX_Radio(pDX, 1059, m_shape);
}

BOOL CBrightMaxMinDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    if (m_mode == 0)
        SetWindowText("明るさの最大値");
    else if (m_mode == 1)
        SetWindowText("明るさの最小値");
    m_radiusSlider.SetRange(1, 20);
    m_radiusSlider.SetPos(10);
    for (int i = 0; i < 9; ++i)
        m_shapeRadios[i] = GetDlgItem(kShapeIds[i]);
    CheckDlgButton(1059, BST_CHECKED);
    return TRUE;
}

void CBrightMaxMinDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    int shape = -1;
    for (int i = 0; i < 9 && shape < 0; ++i)
        if (IsDlgButtonChecked(kShapeIds[i]) == BST_CHECKED)
            shape = i;
    if (shape < 0)
        return;
    PreviewMaxMin(mem, area, m_mode == 0, w, h, SliderPos(1066), shape);
}
