#pragma once
// The random-shape dialog (template 182) of the random triangles (m_mode 0)
// and random quadrilaterals (1): the fineness, the number of cells across
// the whole image (slider 1066), with the cells laid over the previewed
// region at the size the whole image gets.
#include "dialogs/tone/EffectPreviewDlg.h"

class CRandomPolygonDlg : public CEffectPreviewDlg {
public:
    explicit CRandomPolygonDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    // Set by the command before the dialog is shown: the image size and the
    // slider bounds (min(W, H) div 25 .. min(W, H) div 2).
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_minFineness = 0;
    int m_maxFineness = 0;
    // The slider position after OK.
    int m_fineness = 0;

    // The jittered grid of a x b cells (0 taken as 1) laid from the area's
    // top-left corner, each cell (each of its two triangles in mode 0) filled
    // with the mean of the pixels it covers; a pixel on the diagonal belongs
    // to the lower-right triangle. Other modes leave the area unprocessed.
    void PreviewRandomPolygon(CDC* mem, CDC* area, int a, int b, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};
