#pragma once
// CSprayMoveDlg (template 191): the moving spray. A direction in combo 1214
// (0 右から左へ .. 5 指定ポイントから周辺へ), a radius on slider 1066 and, for
// direction 5, a centre point picked by a click on the image. The dialog
// nearly fills the desktop; static 1064 shows the whole image at its own size
// or reduced to fit, with the effect applied. After OK: m_direction,
// m_radius, m_centerX, m_centerY (image pixels, row from the bottom).
#include "dialogs/tone/EffectPreviewDlg.h"

class CSprayMoveDlg : public CEffectPreviewDlg {
public:
    explicit CSprayMoveDlg(CWnd* pParent = nullptr);
    ~CSprayMoveDlg() override;

    int m_radius = 0;
    int m_direction = 0;
    int m_centerX = 0;
    int m_centerY = 0;
    // The scaled image read back once per dialog (blue, green, red, rows from
    // the bottom); null until the first preview.
    BYTE* m_cachedPixels = nullptr;

    // The preview on a w x h display of the scaled image: centre (cx, cy) and
    // radius R in display pixels.
    void PreviewSprayMove(int cx, int cy, CDC* mem, CDC* area, int w, int h, int R);

    void OnPaint();
    void OnDestroy();
    void OnSelChangeDirection();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()

private:
    void DrawHint();
    void FreeCache();
};
