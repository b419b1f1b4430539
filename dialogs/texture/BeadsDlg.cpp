/*
 * Lets the user set the beads effect's radius, light, shade, squareness and overlap, and draws a
 * preview from them. OnInitDialog sets the slider ranges and selects シングル. RunPreview reads the
 * live slider positions and PreviewBeads reads the ダブル radio. Both hand their values to the beads
 * rule through RunCells. Clicking either radio refreshes the preview.
 */
#include "dialogs/texture/BeadsDlg.h"

#include "dialogs/texture/CellPreview.h"

BEGIN_MESSAGE_MAP(CBeadsDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRefreshPreview)
END_MESSAGE_MAP()

CBeadsDlg::CBeadsDlg(CWnd* pParent) : CEffectPreviewDlg(148, pParent)
{
    // Each pair links a slider to the control that shows its position.
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}, {1069, 1061}};
}

void CBeadsDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_radius);
    DDX_Slider(pDX, 1067, m_light);
    DDX_Slider(pDX, 1068, m_shade);
    DDX_Slider(pDX, 1069, m_squareness);
    DDX_Radio(pDX, 1059, m_overlap);
}

BOOL CBeadsDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // Ranges as id, low, high, then a start value: radius 3..100, light and shade 0..255,
    // squareness 0..50.
    SetSliders({{1066, 3, 100, 10}, {1067, 0, 255, 100}, {1068, 0, 255, 100}, {1069, 0, 50, 0}});
    CheckRadioButton(1059, 1060, 1059);
    return TRUE;
}

void CBeadsDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // Shade reaches the rule in tenths, so a slider at 100 gives k = 10.0. Light is passed
    // unchanged as a double.
    PreviewBeads(mem, area, SliderPos(1066), static_cast<double>(SliderPos(1067)), SliderPos(1068) * 0.1,
                 SliderPos(1069), w, h);
}

void CBeadsDlg::PreviewBeads(CDC* mem, CDC* area, int r, double light, double k, int s, int w, int h)
{
    // The radio is read directly, not through m_overlap, which changes only on data exchange.
    const bool doubled = IsDlgButtonChecked(1060) != 0;
    cellpreview::RunCells(mem, area, w, h,
                          [&](const qzfx::cells::Plane& p) { qzfx::cells::Beads(p, r, light, k, s, doubled); });
}
