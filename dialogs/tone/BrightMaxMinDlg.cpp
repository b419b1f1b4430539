/*
 * Sets the radius and window shape of the brightness maximum and minimum filters. Clicks on the
 * shape radios and releases of the slider request a repaint. RunPreview then passes the checked
 * shape and the radius to PreviewMaxMin, with m_mode 0 choosing the maximum.
 */
#include "dialogs/tone/BrightMaxMinDlg.h"

#include "dialogs/tone/PreviewOps.h"

BEGIN_MESSAGE_MAP(CBrightMaxMinDlg, CEffectPreviewDlg)
    ON_GRID_RADIOS_CLICKED(OnRefreshPreview)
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
    GetGridRadios(m_shapeRadios);
    // The first shape is checked at the start. RunPreview draws nothing while no shape radio is
    // checked.
    CheckDlgButton(1059, BST_CHECKED);
    return TRUE;
}

void CBrightMaxMinDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int shape = CheckedRadio(kGridRadioIds);
    // CheckedRadio gives -1 when no radio in the grid is checked.
    if (shape < 0)
        return;
    PreviewMaxMin(mem, area, m_mode == 0, w, h, SliderPos(1066), shape);
}
