#pragma once
// The roll dialog (template 198): shade (1066, 陰影) and angle (1067, 角度)
// of the horizontal (m_mode 1) and vertical (2) rolls, with the whole image
// rolled in the preview static 1064, fitted to the image's aspect ratio.
// Modes 3 (回転（水平）) and 4 (回転（垂直）) turn the picture about its
// vertical (horizontal) centre line in perspective, the uncovered margins in
// a background colour kept in the profile ("color"/"kaiten_h", "kaiten_v")
// and shown in swatch 1048; no command opens the dialog in them.
#include "dialogs/tone/EffectPreviewDlg.h"

class CRollDlg : public CEffectPreviewDlg {
public:
    explicit CRollDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_shade = 0;
    int m_angle = 0;
    COLORREF m_color = 0x00FFFFFF;   // background of modes 3 and 4

    // The w' x h' block at the top-left of `mem` rolled round a cylinder of
    // trunc(w' / 2 pi) (h') preview pixels, turned by trunc(c x s) and shaded
    // by b per image pixel of depth, written at the top-left of `area`.
    // Nothing when the cylinder has no pixel.
    void PreviewRollHorizontal(CDC* mem, CDC* area, double s, int w, int h, double b, int c);
    void PreviewRollVertical(CDC* mem, CDC* area, double s, int w, int h, double b, int c);

    // The w' x h' block at the top-left of `mem` turned by `angle` degrees
    // (-89..89) about its middle column (row): the near half brightened and
    // the far half darkened by x / w' (x / h') per pixel of depth, the
    // uncovered margins in `background`; all of it written into `area`.
    void PreviewRotateHorizontal(CDC* mem, CDC* area, double s, int w, int h, double x, int angle,
                                 COLORREF background);
    void PreviewRotateVertical(CDC* mem, CDC* area, double s, int w, int h, double x, int angle,
                               COLORREF background);

    void OnPaint();
    void OnColorButton();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()
};
