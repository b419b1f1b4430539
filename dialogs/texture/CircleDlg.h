#pragma once
// 円形 (template 149): radius (slider 1066, 3..100) and squareness (1067,
// 0..50) of the circle tiles, with their preview.
#include "dialogs/tone/EffectPreviewDlg.h"

class CCircleDlg : public CEffectPreviewDlg {
public:
    explicit CCircleDlg(CWnd* pParent = nullptr);

    int m_radius = 0;
    int m_squareness = 0;

    // Squares in their mean colour on rows 0, 2r, ..., then discs on rows
    // r, 3r, ... of the area, both means over the disc r + s.
    void PreviewCircle(CDC* mem, CDC* area, int r, int s, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};
