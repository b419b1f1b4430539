#include "dialogs/drawstyle/ContourDlg.h"

#include "dialogs/drawstyle/ContourKernel.h"
#include "dialogs/tone/PreviewOps.h"

namespace {
constexpr int kRadioIds[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};
}  // namespace

BEGIN_MESSAGE_MAP(CContourDlg, CEffectPreviewDlg)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnRerangeSlider)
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

CContourDlg::CContourDlg(CWnd* pParent) : CEffectPreviewDlg(162, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1057}};
}

void CContourDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Control(pDX, 1067, m_strengthSlider);
    DDX_Control(pDX, 1066, m_sensitivitySlider);
    DDX_Control(pDX, 1057, m_strengthEcho);
    DDX_Control(pDX, 1055, m_sensitivityEcho);
    DDX_Radio(pDX, 1059, m_direction);
    DDX_Slider(pDX, 1066, m_sensitivity);
    DDX_Slider(pDX, 1067, m_strength);
}

BOOL CContourDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    m_sensitivitySlider.SetRangeMin(1, TRUE);
    m_sensitivitySlider.SetRangeMax(5, TRUE);
    m_sensitivitySlider.SetPos(3);
    m_strengthSlider.SetRangeMin(1, TRUE);
    m_strengthSlider.SetRangeMax(3, TRUE);
    m_strengthSlider.SetPos(2);
    for (int i = 0; i < 9; ++i)
        m_directionRadios[i] = GetDlgItem(kRadioIds[i]);
    CheckRadioButton(1059, 1195, 1059);
    return TRUE;
}

int CContourDlg::CheckedDirection() const
{
    for (int i = 0; i < 9; ++i)
        if (IsDlgButtonChecked(kRadioIds[i]) == BST_CHECKED)
            return i;
    return -1;
}

void CContourDlg::OnRerangeSlider(NMHDR*, LRESULT* pResult)
{
    RequestRepaint();
    const int p = m_sensitivitySlider.GetPos();
    m_strengthSlider.SetRangeMin(1, TRUE);
    m_strengthSlider.SetRangeMax(p, TRUE);
    if (pResult)
        *pResult = 0;
}

void CContourDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    short kernel[kMaxContourCells];
    const int s = SliderPos(1066);
    const int n = BuildContourKernelCells(CheckedDirection(), s, SliderPos(1067), kernel, ContourRows::Preview);
    if (n)
        PreviewConvolve(mem, area, kernel, n, 1, w, h);
}
