/*
 * Lets the user set the crystal's radius, light and shade, with a pair of radios for the type, and
 * previews it through RunCells. RunPreview reads the sliders and the checked radio directly,
 * scales shade to tenths, and calls the upward or downward preview. Each of those runs the crystal
 * rule with its direction flag.
 */
#include "dialogs/texture/CrystalDlg.h"

#include "dialogs/texture/CellPreview.h"

BEGIN_MESSAGE_MAP(CCrystalDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRefreshPreview)
    ON_BN_CLICKED(1061, OnRefreshPreview)
    ON_BN_CLICKED(1062, OnRefreshPreview)
END_MESSAGE_MAP()

CCrystalDlg::CCrystalDlg(CWnd* pParent) : CEffectPreviewDlg(152, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}};
}

void CCrystalDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_radius);
    DDX_Slider(pDX, 1067, m_light);
    DDX_Slider(pDX, 1068, m_shade);
    // The group starts at 1060, so m_type is 0 for 1060 and 1 for 1061.
    DDX_Radio(pDX, 1060, m_type);
}

BOOL CCrystalDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    SetSlider(1066, 3, 100, 10);
    SetSlider(1067, 0, 255, 100);
    SetSlider(1068, 0, 255, 100);
    // Upward is selected at opening; the hidden radios are never set here.
    CheckDlgButton(1060, 1);
    return TRUE;
}

void CCrystalDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int r = SliderPos(1066);
    const double light = SliderPos(1067);
    // Shade in tenths, so a slider at 100 gives t = 10.0.
    const double t = SliderPos(1068) * 0.1;
    // With neither visible radio checked, no crystal pass runs.
    if (IsDlgButtonChecked(1060))
        PreviewCrystalUp(mem, area, r, light, t, w, h);
    else if (IsDlgButtonChecked(1061))
        PreviewCrystalDown(mem, area, r, light, t, w, h);
}

void CCrystalDlg::PreviewCrystalUp(CDC* mem, CDC* area, int r, double light, double t, int w, int h)
{
    // true for upward and false for downward; this flag is the only difference between the two
    // previews.
    cellpreview::RunCells(mem, area, w, h,
                          [&](const qzfx::cells::Plane& p) { qzfx::cells::Crystal(p, r, light, t, true); });
}

void CCrystalDlg::PreviewCrystalDown(CDC* mem, CDC* area, int r, double light, double t, int w, int h)
{
    cellpreview::RunCells(mem, area, w, h,
                          [&](const qzfx::cells::Plane& p) { qzfx::cells::Crystal(p, r, light, t, false); });
}
