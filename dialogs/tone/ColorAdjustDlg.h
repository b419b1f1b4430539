#pragma once
// カラーバランス, シアン・マゼンダ・イエロー, 色相・彩度・輝度, 平均色調整,
// ガンマ補正: three sliders (1066, 1067, 1068) whose labels, ranges and start
// positions follow m_mode (1..5), with a live preview of the region.
#include "dialogs/tone/EffectPreviewDlg.h"

class CColorAdjustDlg : public CEffectPreviewDlg {
public:
    explicit CColorAdjustDlg(CWnd* pParent = nullptr);

    CButton m_expand3, m_expand2, m_expand1;     // 拡張 1078, 1077, 1076 (hidden)
    CButton m_detail3, m_detail2, m_detail1;     // 詳細 1075, 1074, 1073 (hidden)
    CStatic m_range3, m_range2, m_range1;        // 1081, 1080, 1079 (hidden)
    CStatic m_label1, m_label3, m_label2;        // 1069, 1071, 1070
    CEdit m_echo3, m_echo2, m_echo1;             // 1057, 1056, 1055
    CStatic m_thumbnail;                         // 1064
    CStatic m_previewArea;                       // 1063
    CSliderCtrl m_slider3, m_slider2, m_slider1; // 1068, 1067, 1066

    int m_value1 = 0;
    int m_value2 = 0;
    int m_value3 = 0;
    // 1 colour balance, 2 CMY, 3 hue/saturation/brightness, 4 average
    // colour, 5 gamma; set by the command.
    int m_mode = 0;

    void OnReset();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;
    DECLARE_MESSAGE_MAP()

private:
    // Ranges and start positions of the mode; false outside 1..5.
    bool ApplyRanges();

    // The image's channel means for the average-colour preview, found at
    // its first run: the image cannot change while the dialog is open.
    bool m_haveMeans = false;
    int m_meanR = 0, m_meanG = 0, m_meanB = 0;
};
