/*
 * Lets the user set the glass tiles' width, length and shape and previews them. OnInitDialog gives
 * both sliders the same range and selects the first shape radio. RunPreview reads the sliders and
 * the checked radio directly and calls one of three previews. Each runs the glass rule through
 * RunCells with a different TileShape. Clicking any radio refreshes the preview.
 */
#include "dialogs/texture/GlassDlg.h"

#include "dialogs/texture/CellPreview.h"
#include "effects/CellTiles.h"

using qzfx::cells::Plane;
using qzfx::cells::TileShape;

BEGIN_MESSAGE_MAP(CGlassDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRefreshPreview)
    ON_BN_CLICKED(1061, OnRefreshPreview)
END_MESSAGE_MAP()

CGlassDlg::CGlassDlg(CWnd* pParent) : CEffectPreviewDlg(156, pParent)
{
    // Each pair links a slider to the control that shows its position.
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}};
}

void CGlassDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_width);
    DDX_Slider(pDX, 1067, m_length);
    DDX_Radio(pDX, 1059, m_shape);
}

BOOL CGlassDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // Width and length share the range 3..30.
    for (int id : {1066, 1067})
        SetSlider(id, 3, 30, 10);
    // Triangles are selected at opening, so m_shape starts at 0.
    CheckRadioButton(1059, 1061, 1059);
    return TRUE;
}

void CGlassDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int W = SliderPos(1066);
    const int L = SliderPos(1067);
    // The radios are checked in order, and at most one runs; with none checked the preview is not
    // drawn.
    if (IsDlgButtonChecked(1059))
        PreviewGlassTriangles(mem, area, W, L, w, h);
    else if (IsDlgButtonChecked(1060))
        PreviewGlassDiamonds(mem, area, W, L, w, h);
    else if (IsDlgButtonChecked(1061))
        PreviewGlassHexagons(mem, area, W, L, w, h);
}

void CGlassDlg::PreviewGlassTriangles(CDC* mem, CDC* area, int W, int L, int w, int h)
{
    // W and L are passed as the slider positions; only the tile shape differs between the three
    // previews.
    cellpreview::RunCells(mem, area, w, h, [&](const Plane& p) { qzfx::cells::Glass(p, W, L, TileShape::Triangles); });
}

void CGlassDlg::PreviewGlassDiamonds(CDC* mem, CDC* area, int W, int L, int w, int h)
{
    cellpreview::RunCells(mem, area, w, h, [&](const Plane& p) { qzfx::cells::Glass(p, W, L, TileShape::Diamonds); });
}

void CGlassDlg::PreviewGlassHexagons(CDC* mem, CDC* area, int W, int L, int w, int h)
{
    cellpreview::RunCells(mem, area, w, h, [&](const Plane& p) { qzfx::cells::Glass(p, W, L, TileShape::Hexagons); });
}
