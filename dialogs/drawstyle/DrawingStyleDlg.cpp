/*
 * Runs the drawing-style dialog for ten styles chosen by m_mode. OnInitDialog takes slider ranges,
 * start positions and labels from a per-style table, and hides the controls a style does not use.
 * RunPreview reads every slider at paint time and works on the memory context in steps. Styles
 * 0..2 first soften and tone-curve the region. Every style then applies the preview-order contour.
 * A per-style finish writes the area: a levels stretch, a threshold or a trace blend. Styles 4..9
 * add a stroke sharpen or a scatter before their finish. The local helpers move blue, green, red
 * bytes between a context and a vector.
 */
#include "dialogs/drawstyle/DrawingStyleDlg.h"

#include <algorithm>
#include <vector>

#include "dialogs/drawstyle/ContourControls.h"
#include "dialogs/drawstyle/ContourKernel.h"
#include "dialogs/tone/PreviewArea.h"
#include "dialogs/tone/PreviewOps.h"
#include "effects/EffectCommon.h"
#include "image/QzImage.h"

using previewarea::ReadArea;
using previewarea::WriteArea;

namespace {

// Width of the white band the preview keeps along the region's edges.
constexpr int kBand = 10;

// With w or h at most 20 the whole region is band. For example, w 20 gives x < 10 or x >= 10,
// which covers every column.
bool InBand(int x, int y, int w, int h) { return x < kBand || x >= w - kBand || y < kBand || y >= h - kBand; }

// The pixel's blue, green, red bytes at (x, y) of a w-wide area.
BYTE* At(std::vector<BYTE>& px, int x, int y, int w) { return &px[(static_cast<size_t>(y) * w + x) * 3]; }

// The colour model's luma of a blue, green, red pixel.
double Luma(const BYTE* p) { return qzfx::LumaRGB(p[2], p[1], p[0]); }

// 255 / span * (c - low) in double, held as float, limited to 0..255.
float Stretch(int c, int low, int span)
{
    // Example: low 24, span 207, c 100 gives 255 / 207 * 76, about 93.6. A c below low goes
    // negative and clamps to 0; a c above low + span clamps to 255.
    const float v = static_cast<float>(255.0 / span * (c - low));
    return std::clamp(v, 0.0f, 255.0f);
}

// Truncates toward zero. The Stretch results are already in 0..255, so the value fits a byte.
BYTE Trunc(float v) { return static_cast<BYTE>(static_cast<int>(v)); }

// The trace blend: the unprocessed colour (read back from `area`) lightened
// toward white by the luma of the contour result in `mem`; white in the band.
std::vector<BYTE> TraceBlend(CDC* mem, CDC* area, int w, int h)
{
    std::vector<BYTE> contour = ReadArea(mem, w, h);
    std::vector<BYTE> out = ReadArea(area, w, h);
    // The float reciprocal is widened back to double for each product.
    const float q = static_cast<float>(1.0 / 255.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* c = At(out, x, y, w);
            if (InBand(x, y, w, h)) {
                c[0] = c[1] = c[2] = 255;
                continue;
            }
            const double lum = Luma(At(contour, x, y, w));
            // a is the weight of the original colour. Luma 255 gives (0 * ch + 255 * 255) / 255 =
            // 255, white. Luma 0 keeps about ch. Luma 128 with ch 0 gives (127 * 0 + 255 * 128) /
            // 255 = 128.
            const float a = static_cast<float>(255.0 - lum);
            auto blend = [&](int ch) {
                return static_cast<BYTE>(static_cast<int>((static_cast<double>(a) * ch + 255.0 * lum) *
                                                          static_cast<double>(q)));
            };
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = blend(c[ch]);
        }
    return out;
}

// Levels stretch from `low` over `span` on every channel; band white when asked.
void Levels(CDC* mem, CDC* area, int w, int h, int low, int span, bool band, bool grey)
{
    // Reads from mem and writes only the area, so mem keeps its contour result.
    std::vector<BYTE> px = ReadArea(mem, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* c = At(px, x, y, w);
            if (band && InBand(x, y, w, h)) {
                c[0] = c[1] = c[2] = 255;
                continue;
            }
            const float r = Stretch(c[2], low, span), g = Stretch(c[1], low, span), b = Stretch(c[0], low, span);
            if (grey) {
                // Grey is the 0.3 / 0.59 / 0.11 mix of the stretched channels, truncated.
                c[0] = c[1] = c[2] = static_cast<BYTE>(static_cast<int>(0.3 * r + 0.59 * g + 0.11 * b));
            } else {
                c[0] = Trunc(b);
                c[1] = Trunc(g);
                c[2] = Trunc(r);
            }
        }
    WriteArea(area, px, w, h);
}

// Black where the luma (held as float) is at most the threshold, white
// elsewhere and in the band.
void Threshold(CDC* mem, CDC* area, int w, int h, int threshold)
{
    std::vector<BYTE> px = ReadArea(mem, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* c = At(px, x, y, w);
            // The band always comes out white. Inside it, the luma is compared as float, so a luma
            // exactly equal to the threshold turns black.
            const bool black = !InBand(x, y, w, h) && static_cast<float>(Luma(c)) <= static_cast<float>(threshold);
            c[0] = c[1] = c[2] = black ? 0 : 255;
        }
    WriteArea(area, px, w, h);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDrawingStyleDlg, CEffectPreviewDlg)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnRerangeSlider)
    ON_GRID_RADIOS_CLICKED(OnRefreshPreview)
END_MESSAGE_MAP()

CDrawingStyleDlg::CDrawingStyleDlg(CWnd* pParent) : CEffectPreviewDlg(178, pParent)
{
    // Each pair ties a slider to its echo edit.
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}, {1069, 1102}, {1070, 1103}};
}

const char* CDrawingStyleDlg::StyleName(int mode)
{
    static const char* const kNames[10] = {"カラーインク", "水墨画", "黒インク", "トレース", "色鉛筆",
                                           "鉛筆",         "ペン",   "パステル画", "木炭画", "コンテ画"};
    // Any mode outside 0..9 gives the empty caption.
    return mode >= 0 && mode <= 9 ? kNames[mode] : "";
}

void CDrawingStyleDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1210, m_sharpnessLabel);
    DDX_Control(pDX, 1209, m_brightnessLabel);
    DDX_Control(pDX, 1208, m_vaguenessLabel);
    DDX_Control(pDX, 1206, m_strengthLabel);
    DDX_Control(pDX, 1207, m_sensitivityLabel);
    DDX_Control(pDX, 1103, m_sharpnessEcho);
    DDX_Control(pDX, 1102, m_brightnessEcho);
    DDX_Control(pDX, 1057, m_vaguenessEcho);
    DDX_Control(pDX, 1056, m_strengthEcho);
    DDX_Control(pDX, 1055, m_sensitivityEcho);
    DDX_Control(pDX, 1066, m_sensitivitySlider);
    DDX_Control(pDX, 1067, m_strengthSlider);
    DDX_Control(pDX, 1068, m_vaguenessSlider);
    DDX_Control(pDX, 1069, m_brightnessSlider);
    DDX_Control(pDX, 1070, m_sharpnessSlider);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Radio(pDX, 1059, m_direction);
    DDX_Slider(pDX, 1066, m_sensitivity);
    DDX_Slider(pDX, 1067, m_strength);
    DDX_Slider(pDX, 1068, m_vagueness);
    DDX_Slider(pDX, 1069, m_brightness);
    DDX_Slider(pDX, 1070, m_sharpness);
}

BOOL CDrawingStyleDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // The v fields configure slider 1068, the b fields slider 1069 and the k fields slider 1070.
    struct StyleSetup {
        const char* vaguenessLabel;   // nullptr: the template's text
        int vLow, vHigh, vPos;
        const char* brightnessLabel;
        int bLow, bHigh, bPos;
        int kLow, kHigh, kPos;        // kHigh 0: slider 1070 not used
    };
    // Rows are indexed by m_mode. Row 3 is all zeros because the trace style sets no ranges and
    // hides those sliders.
    static const StyleSetup kSetups[10] = {
        {nullptr, 0, 5, 2, nullptr, 10, 70, 30, 0, 100, 50},
        {nullptr, 0, 5, 2, nullptr, 10, 70, 30, 0, 100, 50},
        {nullptr, 0, 5, 2, nullptr, 10, 70, 30, 1, 254, 128},
        {nullptr, 0, 0, 0, nullptr, 0, 0, 0, 0, 0, 0},
        {"筆圧", 1, 5, 5, "濃度", 0, 254, 200, 0, 0, 0},
        {"筆圧", 1, 5, 5, "濃度", 0, 254, 200, 0, 0, 0},
        {"筆圧", 1, 5, 5, "濃度", 0, 254, 250, 0, 0, 0},
        {"粗さ", 1, 15, 5, "濃度", 0, 254, 200, 0, 0, 0},
        {"粗さ", 1, 15, 5, "濃度", 0, 254, 200, 0, 0, 0},
        {"粗さ", 1, 15, 5, "濃度", 0, 254, 250, 0, 0, 0},
    };
    if (m_mode >= 0 && m_mode <= 9) {
        const StyleSetup& st = kSetups[m_mode];
        // Every valid style opens the sensitivity and strength sliders.
        OpenContourSliders(m_sensitivitySlider, m_strengthSlider);
        if (m_mode != 3) {
            m_vaguenessSlider.SetRangeMin(st.vLow, TRUE);
            m_vaguenessSlider.SetRangeMax(st.vHigh, TRUE);
            m_brightnessSlider.SetRangeMin(st.bLow, TRUE);
            m_brightnessSlider.SetRangeMax(st.bHigh, TRUE);
            m_vaguenessSlider.SetPos(st.vPos);
            m_brightnessSlider.SetPos(st.bPos);
        }
        // A nonzero kHigh is found only in rows 0..2, so only those styles range slider 1070.
        if (st.kHigh) {
            m_sharpnessSlider.SetRangeMin(st.kLow, TRUE);
            m_sharpnessSlider.SetRangeMax(st.kHigh, TRUE);
            m_sharpnessSlider.SetPos(st.kPos);
        }
        // Rows 4..9 give both labels; rows 0..3 keep the template texts.
        if (st.vaguenessLabel) {
            m_vaguenessLabel.SetWindowText(st.vaguenessLabel);
            m_brightnessLabel.SetWindowText(st.brightnessLabel);
        }
        SetWindowText(StyleName(m_mode));
        // The trace style hides the 1068 and 1069 sliders together with their echoes and labels.
        if (m_mode == 3) {
            for (CWnd* w : {static_cast<CWnd*>(&m_vaguenessSlider), static_cast<CWnd*>(&m_brightnessSlider),
                            static_cast<CWnd*>(&m_vaguenessEcho), static_cast<CWnd*>(&m_brightnessEcho),
                            static_cast<CWnd*>(&m_vaguenessLabel), static_cast<CWnd*>(&m_brightnessLabel)})
                w->ShowWindow(SW_HIDE);
        }
        // Styles 3..9 do not use slider 1070, so its slider, echo and label are hidden.
        if (m_mode >= 3) {
            m_sharpnessSlider.ShowWindow(SW_HIDE);
            m_sharpnessEcho.ShowWindow(SW_HIDE);
            m_sharpnessLabel.ShowWindow(SW_HIDE);
        }
    }
    m_previewX = 0;
    m_previewY = 0;
    OpenContourDirections(*this, m_directionRadios);
    return TRUE;
}

std::string CDrawingStyleDlg::FormatEcho(int sliderId, int pos)
{
    // In styles 0..2 slider 1069 runs 10..70, so the echo shows 0..60. The opening position 30
    // echoes as 20.
    if (sliderId == 1069 && m_mode >= 0 && m_mode <= 2)
        return std::to_string(pos - 10);
    return std::to_string(pos);
}

void CDrawingStyleDlg::OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult)
{
    RerangeContourStrength(m_sensitivitySlider, m_strengthSlider);
    OnReleasedCaptureSlider(pNMHDR, pResult);
}

int CDrawingStyleDlg::CheckedDirection() const { return CheckedRadio(kGridRadioIds); }

void CDrawingStyleDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    if (m_mode < 0 || m_mode > 9)
        return;
    // All inputs are read at paint time from the controls themselves, not from the DDX fields.
    const int i = CheckedDirection();
    const int s = SliderPos(1066), t = SliderPos(1067);
    const int v = SliderPos(1068), b = SliderPos(1069), k = SliderPos(1070);

    if (m_mode <= 2) {
        // Position 0 skips softening. Each step of v adds one pass of the 11 x 11 blur.
        if (v >= 1 && v <= 5) {
            short soften[121];
            const int divisor = CQzImage::BlurKernel(11, soften);
            RepeatConvolution(mem, mem, soften, 11, divisor, v, w, h);
        }
        // The curve factor is 80 - b, so the opening b of 30 gives 50. The last argument is true
        // for styles 1 and 2.
        PreviewToneCurve(mem, mem, 80 - b, w, h, m_mode != 0);
    }
    short contour[kMaxContourCells];
    // Works in place on mem. With no kernel, mem keeps the earlier steps.
    if (const int n = BuildContourKernelCells(i, s, t, contour, ContourRows::Preview))
        PreviewContourInverted(mem, mem, contour, n, 1, w, h);

    switch (m_mode) {
    case 0:
    case 1:
        // Low is k and span is 255 - 2k, so k 50 gives a stretch from 50 over 155. With k in
        // 0..100 the span runs from 255 down to 55.
        if (255 - 2 * k != 0)
            Levels(mem, area, w, h, k, 255 - 2 * k, true, false);
        return;
    case 2:
        // Style 2 thresholds the contour at k, which is in 1..254.
        Threshold(mem, area, w, h, k);
        return;
    case 3:
        // Trace writes its blend straight to the area as the finished preview.
        WriteArea(area, TraceBlend(mem, area, w, h), w, h);
        return;
    default:
        break;
    }
    // Styles 4..9 write the blend back into mem so that the stroke and the finish work on it.
    WriteArea(mem, TraceBlend(mem, area, w, h), w, h);
    if (m_mode <= 6) {
        if (v >= 1 && v <= 5) {
            // The weights sum to (14 - v) - 8 = 6 - v, the divisor, so flat areas stay unchanged.
            // v 5 gives centre 9 over 1; v 1 gives centre 13 over 5.
            const short stroke[9] = {-1, -1, -1, -1, static_cast<short>(14 - v), -1, -1, -1, -1};
            PreviewConvolve(mem, mem, stroke, 3, 6 - v, w, h);
        }
    } else if (v >= 1) {
        // Styles 7..9 scatter instead, with v in 1..15.
        PreviewScatter(mem, mem, w, h, v);
    }
    // Styles 6 and 9 threshold at b. The others stretch from b over 255 - b, which is at least 1
    // for b in 0..254, in grey for styles 5 and 8.
    if (m_mode == 6 || m_mode == 9)
        Threshold(mem, area, w, h, b);
    else if (255 - b != 0)
        Levels(mem, area, w, h, b, 255 - b, false, m_mode == 5 || m_mode == 8);
}
