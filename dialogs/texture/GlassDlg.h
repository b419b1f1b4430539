#pragma once
// ガラス効果 (template 156): facet width (slider 1066, 3..30), length (1067,
// 3..30) and shape (radios 1059 三角形, 1060 ひし形, 1061 六角形).
#include "dialogs/tone/EffectPreviewDlg.h"

class CGlassDlg : public CEffectPreviewDlg {
public:
    explicit CGlassDlg(CWnd* pParent = nullptr);

    int m_width = 0;
    int m_length = 0;
    int m_shape = -1;   // 0 triangles, 1 diamonds, 2 hexagons

    // The facets laid from the area's top-left corner.
    void PreviewGlassTriangles(CDC* mem, CDC* area, int W, int L, int w, int h);
    void PreviewGlassDiamonds(CDC* mem, CDC* area, int W, int L, int w, int h);
    void PreviewGlassHexagons(CDC* mem, CDC* area, int W, int L, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()
};
