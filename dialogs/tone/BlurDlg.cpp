/*
 * Sets the strength of three effects, chosen by m_mode. Blur convolves once with a (2t+1)-square
 * kernel, sharpen convolves with a 3 x 3 kernel built from the strength, and strong blur repeats
 * an 11 x 11 blur t+1 times. The base class calls RunPreview on each paint with the untreated
 * region in mem and the area's context to draw into.
 */
#include "dialogs/tone/BlurDlg.h"

#include "dialogs/tone/PreviewOps.h"
#include "image/QzImage.h"

CBlurDlg::CBlurDlg(CWnd* pParent) : CEffectPreviewDlg(137, pParent)
{
    m_hasProgress = true;   // created hidden and never shown, stepped all the same
    m_sliderEchoes = {{1066, 1055}};
}

void CBlurDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1186, m_progress);
    DDX_Control(pDX, 1055, m_strengthEcho);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1066, m_strengthSlider);
    DDX_Slider(pDX, 1066, m_strength);
}

BOOL CBlurDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // Ranged after the exchange, so the slider starts at 1.
    m_strengthSlider.SetRange(1, 5);
    switch (m_mode) {
    case 1: SetWindowText("ぼかし"); break;
    case 2: SetWindowText("シャープ"); break;
    case 3: SetWindowText("ぼかし強"); break;
    default: break;
    }
    return TRUE;
}

void CBlurDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int t = SliderPos(1066);
    // A position outside 1..5 draws no preview; this also keeps the largest kernel, 11 x 11,
    // within the 121 shorts below.
    if (t < 1 || t > 5)
        return;
    short kernel[121];
    switch (m_mode) {
    case 1: {
        // Example: strength 3 gives n 7, a 7 x 7 kernel using 49 of the 121 entries.
        const int n = 2 * t + 1;
        const int divisor = CQzImage::BlurKernel(n, kernel);
        PreviewConvolve(mem, area, kernel, n, divisor, w, h, GetProgressBar());
        break;
    }
    case 2: {
        const int divisor = CQzImage::SharpenKernel(t, kernel);
        PreviewConvolve(mem, area, kernel, 3, divisor, w, h, GetProgressBar());
        break;
    }
    case 3: {
        const int divisor = CQzImage::BlurKernel(11, kernel);
        // Example: strength 5 runs the 11 x 11 blur six times over the region.
        RepeatConvolution(mem, area, kernel, 11, divisor, t + 1, w, h, GetProgressBar());
        break;
    }
    default: break;
    }
}
