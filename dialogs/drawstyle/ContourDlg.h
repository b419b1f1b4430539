#pragma once
// The draw-contour dialog (template 162, 輪郭を描く): contour sensitivity
// (slider 1066, 1..5), strength (slider 1067, 1..3 at opening, 1..sensitivity
// after each mouse release of 1066) and one of eight directions (the radios
// 1059.., the hidden centre 1187 included in the group). The preview shows
// the contour of the previewed region: bright lines on black, with a white
// band of sensitivity pixels along the edges; the unprocessed region when
// the settings give no kernel.
#include "dialogs/tone/EffectPreviewDlg.h"

class CContourDlg : public CEffectPreviewDlg {
public:
    explicit CContourDlg(CWnd* pParent = nullptr);

    CStatic m_thumbnail;
    CStatic m_previewArea;
    CSliderCtrl m_strengthSlider;
    CSliderCtrl m_sensitivitySlider;
    CEdit m_strengthEcho;
    CEdit m_sensitivityEcho;
    int m_direction = -1;
    int m_sensitivity = 0;
    int m_strength = 0;
    // The radios 1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195;
    // index = direction.
    CWnd* m_directionRadios[9] = {};

    // The first checked radio's index, -1 for none.
    int CheckedDirection() const;

    void OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    DECLARE_MESSAGE_MAP()
};
