#pragma once
// 円板 / 球 / 柄入りの球 / 丸く盛上げる / 柄入りの円板 / 蜂の巣 / 柄入りの蜂の巣
// (template 185, m_mode 0..6): spacing (1066, 5..100), radius (1067,
// 4..trunc(0.92 x spacing); 4..100 in the honeycomb modes), brightness (1068),
// shading (1069), light position (1070, 0..6, echoed by name) and the
// background colour ("color"/"CircleNew", black by default).
#include "dialogs/tone/EffectPreviewDlg.h"

class CCircleNewDlg : public CEffectPreviewDlg {
public:
    explicit CCircleNewDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_interval = 0;
    int m_radius = 0;
    int m_brightness = 0;
    int m_shading = 0;
    int m_lightPos = 0;
    COLORREF m_color = 0;
    BYTE m_red = 255, m_green = 255, m_blue = 255;

    void OnColorButton();
    void OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult);
    void OnPaint();

    // The hexagon lattice of pitch a from the area's top-left corner; q the
    // disc radius over a, light 0..6 as seen (1 upper left .. 6 lower left).
    void PreviewDisc(CDC* mem, CDC* area, int w, int h, int a, double q);
    void PreviewSphere(CDC* mem, CDC* area, int w, int h, int a, int shading, int brightness, double q, int light);
    void PreviewPatternSphere(CDC* mem, CDC* area, int w, int h, int a, int shading, int brightness, double q,
                              int light);
    void PreviewRelief(CDC* mem, CDC* area, int w, int h, int a, int shading, int brightness, double q);
    void PreviewPatternDisc(CDC* mem, CDC* area, int w, int h, int a, double q);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;

    DECLARE_MESSAGE_MAP()
};
