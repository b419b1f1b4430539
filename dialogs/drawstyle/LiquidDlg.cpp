/*
 * Implements the liquid dialog and its two previews. RunPreview turns the gloss slider into the
 * factor 80 - gloss. Modes 0 and 1 go to PreviewMetal with the 11 x 11 soften kernel and the
 * softness slider as the pass count. Mode 2 goes to PreviewGloss with the softness slider as the
 * weight. Both helpers build the metal tone table from the shared light rules, read blue, green,
 * red bytes from a device context and write the result to dst.
 */
#include "dialogs/drawstyle/LiquidDlg.h"

#include <cstdlib>
#include <vector>

#include "dialogs/tone/PreviewArea.h"
#include "dialogs/tone/PreviewOps.h"
#include "effects/EffectCommon.h"
#include "effects/LightRules.h"
#include "image/QzImage.h"

namespace {

// The metal tone table of the image operations, widened for the sums below.
void MetalTable(int factor, int table[256])
{
    // The light rules fill 256 bytes. Copying them into ints lets PreviewGloss multiply by weight
    // without byte overflow.
    BYTE curve[256];
    qzfx::light::MetalCurve(factor, curve);
    for (int v = 0; v < 256; ++v)
        table[v] = curve[v];
}

// Grey of a blue, green, red triple: the luma summed blue first, truncated.
int Grey(int b, int g, int r) { return static_cast<int>(qzfx::LumaBGR(r, g, b)); }

}  // namespace

void PreviewMetal(CDC* src, CDC* dst, const short* kernel, int n, int divisor, int passes, int factor, int w,
                  int h, bool grey)
{
    if (w <= 0 || h <= 0)
        return;
    // The passes leave the band white and write the softened interior.
    RepeatConvolution(src, dst, kernel, n, divisor, passes, w, h);
    // Band half-width: n 11 gives 5.
    const int r = (n - 1) / 2;
    int table[256];
    MetalTable(factor, table);
    // The interior takes the curve; the band goes back as the passes left it.
    std::vector<BYTE> px = previewarea::ReadArea(dst, w, h);
    // The loops skip the band, so a region no larger than 2r in either dimension passes through
    // with only the convolution passes.
    for (int y = r; y < h - r; ++y)
        for (int x = r; x < w - r; ++x) {
            BYTE* p = &px[(static_cast<size_t>(y) * w + x) * 3];
            int red = p[2], green = p[1], blue = p[0];
            // Grey mode feeds all three channels the same table input, so the output stays grey.
            if (grey)
                red = green = blue = Grey(blue, green, red);
            p[0] = static_cast<BYTE>(table[blue]);
            p[1] = static_cast<BYTE>(table[green]);
            p[2] = static_cast<BYTE>(table[red]);
        }
    previewarea::WriteArea(dst, px, w, h);
}

void PreviewGloss(CDC* src, CDC* dst, int factor, int weight, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    std::vector<BYTE> px = previewarea::ReadArea(src, w, h);
    int table[256];
    MetalTable(factor, table);
    for (size_t i = 0; i < px.size(); i += 3) {
        BYTE* p = &px[i];
        // Example: weight 150, table value 200, channel 100 gives (30000 + 105 * 100) / 255 = 158.
        // Weight stays at most 150, so the sum fits easily.
        const int lit = weight * table[Grey(p[0], p[1], p[2])];
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = static_cast<BYTE>((lit + (255 - weight) * p[ch]) / 255);
    }
    previewarea::WriteArea(dst, px, w, h);
}

CLiquidDlg::CLiquidDlg(CWnd* pParent) : CEffectPreviewDlg(177, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}};
}

const char* CLiquidDlg::ModeName(int mode)
{
    static const char* const kNames[3] = {"溶けた金属（グレー）", "溶けた金属（カラー）", "イラスト"};
    return mode >= 0 && mode <= 2 ? kNames[mode] : "";
}

void CLiquidDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1203, m_glossLabel);
    DDX_Control(pDX, 1202, m_softnessLabel);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Control(pDX, 1067, m_glossSlider);
    DDX_Control(pDX, 1066, m_softnessSlider);
    DDX_Control(pDX, 1056, m_glossEcho);
    DDX_Control(pDX, 1055, m_softnessEcho);
    DDX_Slider(pDX, 1066, m_softness);
    DDX_Slider(pDX, 1067, m_gloss);
}

BOOL CLiquidDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    if (m_mode >= 0 && m_mode <= 2) {
        const bool metal = m_mode != 2;
        // The caption also names the effect.
        SetWindowText(ModeName(m_mode));
        // No position is set: each slider moves up to its new minimum.
        m_softnessSlider.SetRangeMin(metal ? 1 : 31, TRUE);
        m_softnessSlider.SetRangeMax(metal ? 5 : 150, TRUE);
        m_glossSlider.SetRangeMin(metal ? 10 : 30, TRUE);
        // The upper end is 70 in all three modes.
        m_glossSlider.SetRangeMax(70, TRUE);
        m_softnessLabel.SetWindowText(metal ? "やわらかさ" : "効果");
        m_glossLabel.SetWindowText("光沢");
    }
    return TRUE;
}

std::string CLiquidDlg::FormatEcho(int sliderId, int pos)
{
    // Metal modes show gloss minus 10 (10..70 as 0..60) and softness as is. Mode 2 shows both
    // minus 30, so 31..150 echoes as 1..120 and 30..70 as 0..40.
    int offset = 0;
    if (m_mode == 0 || m_mode == 1)
        offset = sliderId == 1067 ? 10 : 0;
    else if (m_mode == 2)
        offset = 30;
    return std::to_string(pos - offset);
}

void CLiquidDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // Gloss 10 gives factor 70, and gloss 70 gives factor 10.
    const int factor = 80 - SliderPos(1067);
    if (m_mode == 0 || m_mode == 1) {
        short kernel[121];
        const int divisor = CQzImage::BlurKernel(11, kernel);   // the soften kernel, 472
        PreviewMetal(mem, area, kernel, 11, divisor, SliderPos(1066), factor, w, h, m_mode == 0);
    } else if (m_mode == 2) {
        // The illustration preview keeps no band; every pixel is blended.
        PreviewGloss(mem, area, factor, SliderPos(1066), w, h);
    }
}
