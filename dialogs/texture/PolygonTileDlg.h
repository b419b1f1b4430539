#pragma once
// 正三角形 / ひし形 / 正六角形 (template 186): the side length (slider 1066,
// 5..100) of the polygon tiles; m_mode 0, 1, 2 picks the shape.
#include "dialogs/tone/EffectPreviewDlg.h"

class CPolygonTileDlg : public CEffectPreviewDlg {
public:
    explicit CPolygonTileDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_side = 0;

    // The tiles of side a laid from the area's top-left corner.
    void PreviewTriangleTiles(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewDiamondTiles(CDC* mem, CDC* area, int w, int h, int a);
    void PreviewHexagonTiles(CDC* mem, CDC* area, int w, int h, int a);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};
