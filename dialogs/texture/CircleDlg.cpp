/*
 * Lets the user set the circle tiles' radius and squareness, and previews them by running the
 * circle-tile rule from the current slider positions through RunCells.
 */
#include "dialogs/texture/CircleDlg.h"

#include "dialogs/texture/CellPreview.h"

CCircleDlg::CCircleDlg(CWnd* pParent) : CEffectPreviewDlg(149, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}};
}

void CCircleDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_radius);
    DDX_Slider(pDX, 1067, m_squareness);
}

BOOL CCircleDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    SetSlider(1066, 3, 100, 10);
    SetSlider(1067, 0, 50, 0);
    return TRUE;
}

void CCircleDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // The sliders are read directly, so a change shows without any data exchange.
    PreviewCircle(mem, area, SliderPos(1066), SliderPos(1067), w, h);
}

void CCircleDlg::PreviewCircle(CDC* mem, CDC* area, int r, int s, int w, int h)
{
    // The radius is passed twice, once after the 0.
    cellpreview::RunCells(mem, area, w, h,
                          [&](const qzfx::cells::Plane& p) { qzfx::cells::CircleTiles(p, r, s, 0, r); });
}
