/*
 * Runs the draw-contour dialog. Data exchange binds the sliders, their echo edits and the
 * direction group. Initialisation opens the sliders and radios through the shared contour
 * controls. Each mouse release of slider 1066 re-ranges strength before the base class's release
 * handling. The preview builds a preview-order kernel from the checked radio and both slider
 * positions, and convolves the region with divisor 1.
 */
#include "dialogs/drawstyle/ContourDlg.h"

#include "dialogs/drawstyle/ContourControls.h"
#include "dialogs/drawstyle/ContourKernel.h"
#include "dialogs/tone/PreviewOps.h"

BEGIN_MESSAGE_MAP(CContourDlg, CEffectPreviewDlg)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnRerangeSlider)
    ON_GRID_RADIOS_CLICKED(OnRefreshPreview)
END_MESSAGE_MAP()

CContourDlg::CContourDlg(CWnd* pParent) : CEffectPreviewDlg(162, pParent)
{
    // Each pair ties a slider to the edit that echoes its position.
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
    OpenContourSliders(m_sensitivitySlider, m_strengthSlider);
    OpenContourDirections(*this, m_directionRadios);
    return TRUE;
}

int CContourDlg::CheckedDirection() const { return CheckedRadio(kGridRadioIds); }

void CContourDlg::OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The re-range runs first, so the base release handling runs with strength already limited to
    // 1..sensitivity.
    RerangeContourStrength(m_sensitivitySlider, m_strengthSlider);
    OnReleasedCaptureSlider(pNMHDR, pResult);
}

void CContourDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // Sized for the largest kernel, 11 x 11 at sensitivity 5.
    short kernel[kMaxContourCells];
    const int s = SliderPos(1066);
    const int n = BuildContourKernelCells(CheckedDirection(), s, SliderPos(1067), kernel, ContourRows::Preview);
    // Zero means no kernel: no radio checked, the centre direction 4, or strength above
    // sensitivity. In that case the region is left unprocessed.
    if (n)
        PreviewConvolve(mem, area, kernel, n, 1, w, h);
}
