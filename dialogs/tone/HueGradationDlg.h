#pragma once
// 色相グラデーション: base hue (slider 1066), interval (1067) and, for the
// hexagons, the side (1068), with a live preview of the region. m_mode 0..6:
// 水平, 垂直, 左斜め, 同心円, 回転, 右斜め, 正六角形回転.
#include "dialogs/tone/EffectPreviewDlg.h"

class CHueGradationDlg : public CEffectPreviewDlg {
public:
    explicit CHueGradationDlg(CWnd* pParent = nullptr);

    CSliderCtrl m_baseSlider;       // 1066
    CEdit m_baseEcho;               // 1055
    CSliderCtrl m_intervalSlider;   // 1067
    CEdit m_intervalEcho;           // 1056
    CSliderCtrl m_sideSlider;       // 1068
    CEdit m_sideEcho;               // 1057
    CStatic m_sideLabel;            // 1211
    CStatic m_thumbnail;            // 1064
    CStatic m_previewArea;          // 1063

    int m_mode = 0;
    int m_baseHue = 0;
    int m_interval = 0;
    int m_side = 0;

    // Bands, rings and wheel over the w x h region at the preview origin,
    // lined up with the whole image (the ring and wheel centre row is
    // H - 1 - H div 2).
    void PreviewHueGradation(CDC* src, CDC* dst, int interval, int baseHue, int w, int h);
    // Hexagon cells laid from the region's own lower-left pixel.
    void PreviewHexHueGradation(CDC* src, CDC* dst, int factor, int baseHue, int w, int h, int side);
    // The window title of a mode (0..6); null outside.
    static const char* Title(int mode);
    static COLORREF RotateHueAround(int factor, int baseHue, BYTE red, BYTE green, BYTE blue, int centreX,
                                    int centreY, int x, int y);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};
