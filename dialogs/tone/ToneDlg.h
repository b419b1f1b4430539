#pragma once
// コントラスト, 明るさ, ポスタリゼーション, 二階調: one slider (1066) whose
// label, range and start position follow m_mode (1..4), with a live preview
// of the region.
#include "dialogs/tone/EffectPreviewDlg.h"

class CToneDlg : public CEffectPreviewDlg {
public:
    explicit CToneDlg(CWnd* pParent = nullptr);

    CStatic m_label;          // 1190
    CWnd m_spin;              // 1189 (hidden)
    CEdit m_echo;             // 1055
    CSliderCtrl m_slider;     // 1066
    CStatic m_thumbnail;      // 1064
    CStatic m_previewArea;    // 1063

    int m_value = 0;
    // 1 contrast, 2 brightness, 3 posterize, 4 two levels; set by the command.
    int m_mode = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};
