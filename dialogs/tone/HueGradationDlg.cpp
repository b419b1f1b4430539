/*
 * Sets up the hue gradation dialog's sliders by mode and draws its live preview. RunPreview reads
 * the base hue and interval sliders and picks one of two paths. Modes 0..5 recolour each region
 * pixel by its position in the whole image. Mode 6 lays hexagon cells from the region itself.
 * Title, kTitles and OnInitDialog share the 0..6 mode numbering.
 */
#include "dialogs/tone/HueGradationDlg.h"

#include "dialogs/tone/ToneDlgSupport.h"
#include "effects/HueGradientRules.h"
#include "effects/ToneRules.h"

namespace {

const char* const kTitles[7] = {
    "色相グラデーション（水平）",   "色相グラデーション（垂直）", "色相グラデーション（左斜め）",
    "色相グラデーション（同心円）", "色相グラデーション（回転）", "色相グラデーション（右斜め）",
    "色相グラデーション（正六角形回転）",
};

}  // namespace

// Any mode outside 0..6, negatives included, gives null instead of indexing past kTitles.
const char* CHueGradationDlg::Title(int mode) { return mode >= 0 && mode <= 6 ? kTitles[mode] : nullptr; }

CHueGradationDlg::CHueGradationDlg(CWnd* pParent) : CEffectPreviewDlg(190, pParent)
{
    m_waitCursor = false;
    // Each pair links a slider id to the id of the edit that shows its position.
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}};
}

void CHueGradationDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1066, m_baseSlider);
    DDX_Control(pDX, 1055, m_baseEcho);
    DDX_Control(pDX, 1067, m_intervalSlider);
    DDX_Control(pDX, 1056, m_intervalEcho);
    DDX_Control(pDX, 1068, m_sideSlider);
    DDX_Control(pDX, 1057, m_sideEcho);
    DDX_Control(pDX, 1211, m_sideLabel);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Slider(pDX, 1066, m_baseHue);
    DDX_Slider(pDX, 1067, m_interval);
    DDX_Slider(pDX, 1068, m_side);
}

BOOL CHueGradationDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    m_baseSlider.SetRange(-180, 180);
    m_baseSlider.SetPos(0);
    m_intervalSlider.SetRange(1, 30);
    m_intervalSlider.SetPos(10);
    m_sideSlider.SetRange(5, 100);
    m_sideSlider.SetPos(20);
    // A mode outside 0..6 keeps the default ranges, all three sliders shown and the dialog's own
    // title.
    if (m_mode >= 0 && m_mode <= 6) {
        SetWindowText(kTitles[m_mode]);
        // The rotating modes take an interval of 1..6; RunPreview multiplies it by 5, giving
        // 5..30.
        if (m_mode == 4 || m_mode == 6) {
            m_intervalSlider.SetRange(1, 6);
            m_intervalSlider.SetPos(1);
        }
        // Only the hexagon mode reads the side slider, so the other modes hide it and blank its
        // label.
        if (m_mode != 6) {
            m_sideSlider.ShowWindow(SW_HIDE);
            m_sideEcho.ShowWindow(SW_HIDE);
            m_sideLabel.SetWindowText("");
        }
    }
    // The echoes are set after any mode-specific range change, so they show the final positions.
    m_baseEcho.SetWindowText(std::to_string(m_baseSlider.GetPos()));
    m_intervalEcho.SetWindowText(std::to_string(m_intervalSlider.GetPos()));
    m_sideEcho.SetWindowText(std::to_string(m_sideSlider.GetPos()));
    return TRUE;
}

COLORREF CHueGradationDlg::RotateHueAround(int factor, int baseHue, BYTE red, BYTE green, BYTE blue, int centreX,
                                           int centreY, int x, int y)
{
    return CQzImage::HueRotatePixel(factor, baseHue, red, green, blue, centreX, centreY, x, y);
}

void CHueGradationDlg::PreviewHueGradation(CDC* src, CDC* dst, int interval, int baseHue, int w, int h)
{
    const CQzImage* image = GetPreviewImage();
    // Mode 6 returns here without writing to dst, since it has its own preview path.
    if (!image || m_mode < 0 || m_mode > 5)
        return;
    const auto band = static_cast<qzfx::HueBand>(m_mode);
    const int W = image->width, H = image->height;
    const int cx = W / 2;
    // For H = 101 this gives row 50, and for H = 100 it gives row 49.
    const int cy = H - 1 - H / 2;   // the preview's ring and wheel centre row
    auto region = tonedlg::ReadArea(src, w, h);
    const int stride = region->Stride();
    for (int j = 0; j < h; ++j) {
        BYTE* row = region->pixels + static_cast<std::ptrdiff_t>(j) * stride;
        // Adding the preview origin keeps the bands and rings lined up with the whole image, not
        // with the region.
        const int y = m_previewY + j;
        for (int k = 0; k < w; ++k) {
            const double hue = qzfx::BandHue(band, interval, baseHue, m_previewX + k, y, cx, cy);
            BYTE* p = row + 3 * k;
            // The rows are blue first, so p[2], p[1] and p[0] are red, green and blue; the new hue
            // is written back into the same pixel.
            qzfx::HueReplace(p[2], p[1], p[0], hue, p[2], p[1], p[0]);
        }
    }
    tonedlg::WriteArea(dst, *region, region->pixels);
}

void CHueGradationDlg::PreviewHexHueGradation(CDC* src, CDC* dst, int factor, int baseHue, int w, int h, int side)
{
    auto region = tonedlg::ReadArea(src, w, h);
    // The result starts as the region: a pixel no cell takes keeps its colour.
    qzfx::HueHexagons(qzfx::PixelPlane{region->srcPixels, region->pixels, region->Stride(), w, h, false}, side,
                      factor, baseHue);
    tonedlg::WriteArea(dst, *region, region->pixels);
}

void CHueGradationDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int base = SliderPos(1066), interval = SliderPos(1067);
    switch (m_mode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 5: PreviewHueGradation(mem, area, interval, base, w, h); break;
    // A rotation interval slider at 3 gives a step of 15.
    case 4: PreviewHueGradation(mem, area, interval * 5, base, w, h); break;
    case 6: PreviewHexHueGradation(mem, area, interval * 5, base, w, h, SliderPos(1068)); break;
    default: break;
    }
}
