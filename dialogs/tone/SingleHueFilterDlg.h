#pragma once
// カラーフィルタ（単一色相）: the hue (slider 1066, -180..180) every pixel takes,
// previewed on the whole image scaled into static 1064.
#include "dialogs/tone/EffectPreviewDlg.h"

class CSingleHueFilterDlg : public CEffectPreviewDlg {
public:
    explicit CSingleHueFilterDlg(CWnd* pParent = nullptr);

    CSliderCtrl m_slider;   // 1066
    CEdit m_echo;           // 1055
    CStatic m_preview;      // 1064
    int m_hue = 0;

    // Reads the width x height area of src, gives every pixel the hue and
    // writes it at the same place into dst.
    static void PreviewSingleHue(CDC* src, CDC* dst, int width, int height, int hue);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
};
