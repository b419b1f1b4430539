/*
 * Dialog for flat polygon tiles of one side length, with m_mode choosing triangles, diamonds or
 * hexagons for the title and the preview. Each preview routine runs the flat tiling on the
 * region's cells with its own shape.
 */
#include "dialogs/texture/PolygonTileDlg.h"

#include "dialogs/texture/CellPreview.h"
#include "effects/CellTiles.h"

using qzfx::cells::Plane;
using qzfx::cells::TileShape;

CPolygonTileDlg::CPolygonTileDlg(CWnd* pParent) : CEffectPreviewDlg(186, pParent)
{
    m_sliderEchoes = {{1066, 1055}};
}

void CPolygonTileDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_side);
}

BOOL CPolygonTileDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // The side opens at 20 in 5..100 and echoes on 1055.
    SetSlider(1066, 5, 100, 20);
    // Any other mode keeps the template's title.
    switch (m_mode) {
    case 0: SetWindowText("正三角形"); break;
    case 1: SetWindowText("ひし形"); break;
    case 2: SetWindowText("正六角形"); break;
    default: break;
    }
    return TRUE;
}

void CPolygonTileDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int a = SliderPos(1066);
    // A mode outside 0..2 leaves the preview area untouched.
    switch (m_mode) {
    case 0: PreviewTriangleTiles(mem, area, w, h, a); break;
    case 1: PreviewDiamondTiles(mem, area, w, h, a); break;
    case 2: PreviewHexagonTiles(mem, area, w, h, a); break;
    default: break;
    }
}

void CPolygonTileDlg::PreviewTriangleTiles(CDC* mem, CDC* area, int w, int h, int a)
{
    // The three routines differ only in the TileShape passed to TileFlat.
    cellpreview::RunCells(mem, area, w, h, [&](const Plane& p) { qzfx::cells::TileFlat(p, a, TileShape::Triangles); });
}

void CPolygonTileDlg::PreviewDiamondTiles(CDC* mem, CDC* area, int w, int h, int a)
{
    cellpreview::RunCells(mem, area, w, h, [&](const Plane& p) { qzfx::cells::TileFlat(p, a, TileShape::Diamonds); });
}

void CPolygonTileDlg::PreviewHexagonTiles(CDC* mem, CDC* area, int w, int h, int a)
{
    cellpreview::RunCells(mem, area, w, h, [&](const Plane& p) { qzfx::cells::TileFlat(p, a, TileShape::Hexagons); });
}
