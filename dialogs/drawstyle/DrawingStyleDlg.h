#pragma once
// The drawing-style dialog (template 178): the one settings dialog of the ten
// drawing styles, m_mode 0..9 (カラーインク, 水墨画, 黒インク, トレース,
// 色鉛筆, 鉛筆, ペン, パステル画, 木炭画, コンテ画). The creating command sets
// m_mode before DoModal; the style picks the caption, the labels, ranges and
// start positions of the sliders and the hidden controls. The preview runs
// the style's pipeline on the previewed region from the controls at paint
// time (the contour kernel in preview row order, see ContourKernel.h).
//
// Sliders: 1066 sensitivity (1..5), 1067 strength (1..sensitivity; a mouse
// release of 1066 re-ranges it), 1068 曖昧さ / 筆圧 / 粗さ, 1069 明るさ /
// 濃度 (its echo shows position - 10 in styles 0..2), 1070 くっきり.
#include "dialogs/tone/EffectPreviewDlg.h"

class CDrawingStyleDlg : public CEffectPreviewDlg {
public:
    explicit CDrawingStyleDlg(CWnd* pParent = nullptr);

    // The drawing style; -1 (no style: template caption, no pipeline) until
    // the creating command sets it.
    int m_mode = -1;
    CStatic m_sharpnessLabel;
    CStatic m_brightnessLabel;
    CStatic m_vaguenessLabel;
    CStatic m_strengthLabel;
    CStatic m_sensitivityLabel;
    CEdit m_sharpnessEcho;
    CEdit m_brightnessEcho;
    CEdit m_vaguenessEcho;
    CEdit m_strengthEcho;
    CEdit m_sensitivityEcho;
    CSliderCtrl m_sensitivitySlider;
    CSliderCtrl m_strengthSlider;
    CSliderCtrl m_vaguenessSlider;
    CSliderCtrl m_brightnessSlider;
    CSliderCtrl m_sharpnessSlider;
    CStatic m_thumbnail;
    CStatic m_previewArea;
    int m_direction = -1;
    int m_sensitivity = 0;
    int m_strength = 0;
    int m_vagueness = 0;
    int m_brightness = 0;
    int m_sharpness = 0;
    // The radios 1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195;
    // index = direction.
    CWnd* m_directionRadios[9] = {};

    // The style's name (caption, progress text and history line); "" outside 0..9.
    static const char* StyleName(int mode);

    // The selected direction as the paint reads it: the first checked radio, -1 for none.
    int CheckedDirection() const;

    void OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;
    DECLARE_MESSAGE_MAP()
};
