#pragma once
// The liquid dialog (template 177): the settings of the two molten-metal
// effects and of the illustration effect. The creating command sets m_mode
// before DoModal:
//   0  溶けた金属（グレー）  やわらかさ 1..5 (passes), 光沢 10..70 (echo - 10)
//   1  溶けた金属（カラー）  as mode 0, each channel on its own
//   2  イラスト              効果 31..150 (weight, echo - 30), 光沢 30..70 (echo - 30)
// Any other mode keeps the template's texts and the sliders' default ranges
// and previews nothing. Both sliders open at their minimum. The effects use
// the factor 80 - 光沢.
#include <string>

#include "dialogs/tone/EffectPreviewDlg.h"

class CLiquidDlg : public CEffectPreviewDlg {
public:
    explicit CLiquidDlg(CWnd* pParent = nullptr);

    // The effect; -1 (none) until the creating command sets it.
    int m_mode = -1;
    CStatic m_glossLabel;
    CStatic m_softnessLabel;
    CStatic m_thumbnail;
    CStatic m_previewArea;
    CSliderCtrl m_glossSlider;
    CSliderCtrl m_softnessSlider;
    CEdit m_glossEcho;
    CEdit m_softnessEcho;
    // Slider positions after OK: passes 1..5 or weight 31..150; gloss.
    int m_softness = 0;
    int m_gloss = 0;

    // The dialog's caption in modes 0..2 ("" otherwise): also the effect name.
    static const char* ModeName(int mode);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    std::string FormatEcho(int sliderId, int pos) override;
};

// The molten-metal preview: `passes` in-place passes of the kernel over the
// interior (a band of (n - 1) / 2 pixels stays white), in grey mode the grey
// 0.11 B + 0.59 G + 0.30 R, then the metal tone table of the factor.
void PreviewMetal(CDC* src, CDC* dst, const short* kernel, int n, int divisor, int passes, int factor, int w,
                  int h, bool grey);
// The illustration preview: per channel (weight L[g] + (255 - weight) c) / 255,
// g the pixel's grey and L the metal tone table of the factor; no band.
void PreviewGloss(CDC* src, CDC* dst, int factor, int weight, int w, int h);
