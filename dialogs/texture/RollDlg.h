#pragma once
// The roll dialog (template 198): shade (1066, 陰影) and angle (1067, 角度)
// of the horizontal (m_mode 1) and vertical (2) rolls, with the whole image
// rolled in the preview static 1064, fitted to the image's aspect ratio.
#include "dialogs/tone/EffectPreviewDlg.h"

class CRollDlg : public CEffectPreviewDlg {
public:
    explicit CRollDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_shade = 0;
    int m_angle = 0;

    // The w' x h' block at the top-left of `mem` rolled round a cylinder of
    // trunc(w' / 2 pi) (h') preview pixels, turned by trunc(c x s) and shaded
    // by b per image pixel of depth, written at the top-left of `area`.
    // Nothing when the cylinder has no pixel.
    void PreviewRollHorizontal(CDC* mem, CDC* area, double s, int w, int h, double b, int c);
    void PreviewRollVertical(CDC* mem, CDC* area, double s, int w, int h, double b, int c);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};
