#pragma once
// アンシャープマスク (m_mode 4: radius 1..5 on slider 1066, amount 0.1..4.0 as
// 0.1 x slider 1067) and 流れるように (m_mode 5: angle preset 1..9 on slider
// 1066, strength 1..5 on slider 1067).
#include "dialogs/tone/EffectPreviewDlg.h"

class CUnsharpMaskDlg : public CEffectPreviewDlg {
public:
    explicit CUnsharpMaskDlg(CWnd* pParent = nullptr);

    CProgressCtrl m_progress;
    CStatic m_amountLabel;
    CStatic m_radiusLabel;
    CEdit m_amountEcho;
    CEdit m_radiusEcho;
    CSliderCtrl m_amountSlider;
    CSliderCtrl m_radiusSlider;
    CStatic m_thumbnail;
    CStatic m_previewArea;
    int m_radius = 0;
    int m_strength = 0;
    int m_mode = 0;
    // Position of slider 1067 x 0.1f: set at opening in mode 4, at every mouse
    // release of the slider, before each preview and when OK is pressed.
    float m_amount = 0.0f;

    // The angle preset's text ("0°" .. "180°"), "" outside 1..9.
    static const char* PresetText(int preset);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;
    void OnAmountReleased(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
