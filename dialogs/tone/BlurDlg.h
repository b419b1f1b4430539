#pragma once
// ぼかし / シャープ / ぼかし強: the strength (slider 1066, 1..5) of the blur,
// sharpen and strong blur effects, with their preview.
#include "dialogs/tone/EffectPreviewDlg.h"

class CBlurDlg : public CEffectPreviewDlg {
public:
    explicit CBlurDlg(CWnd* pParent = nullptr);

    CProgressCtrl m_progress;
    CEdit m_strengthEcho;
    CStatic m_previewArea;
    CStatic m_thumbnail;
    CSliderCtrl m_strengthSlider;
    int m_strength = 0;
    // 1 blur, 2 sharpen, 3 strong blur; set by the command.
    int m_mode = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};
