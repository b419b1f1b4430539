/*
 * Shows the edited image's histogram and previews a levels stretch of all colour channels or one
 * of them. OnInitDialog counts red, green and blue once into three 256-entry arrays. OnPaint draws
 * these counts as a chart in static 1188 before the base class paints the thumbnail and the
 * preview. Radios 1059 to 1062 choose all channels, red, green or blue, for both the chart and the
 * preview. Sliders 1066 and 1067 give the low and high ends, which the chart marks as dotted
 * lines. OnDestroy frees the counts, and from then on the chart draws nothing.
 */
#include "dialogs/tone/HistogramDlg.h"

#include <algorithm>
#include <cstdint>

#include "dialogs/tone/ToneDlgSupport.h"
#include "image/QzImage.h"

BEGIN_MESSAGE_MAP(CHistogramDlg, CEffectPreviewDlg)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRefreshPreview)
    ON_BN_CLICKED(1061, OnRefreshPreview)
    ON_BN_CLICKED(1062, OnRefreshPreview)
END_MESSAGE_MAP()

CHistogramDlg::CHistogramDlg(CWnd* pParent) : CEffectPreviewDlg(141, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}};
}

void CHistogramDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1056, m_maxEcho);
    DDX_Control(pDX, 1055, m_minEcho);
    DDX_Control(pDX, 1067, m_maxSlider);
    DDX_Control(pDX, 1066, m_minSlider);
    DDX_Control(pDX, 1188, m_chart);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Slider(pDX, 1066, m_min);
    DDX_Slider(pDX, 1067, m_max);
    DDX_Radio(pDX, 1059, m_channel);
}

BOOL CHistogramDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // The arrays are zero-filled, so without an image every count stays 0 and the chart's scale is
    // 0, which draws every column at full height.
    m_red.reset(new int[256]());
    m_green.reset(new int[256]());
    m_blue.reset(new int[256]());
    if (CQzImage* image = GetPreviewImage())
        image->GetHistogram(m_red.get(), m_green.get(), m_blue.get());
    m_minSlider.SetRange(0, 255);
    m_maxSlider.SetRange(0, 255);
    m_minSlider.SetPos(0);
    m_maxSlider.SetPos(255);
    m_minEcho.SetWindowText("0");
    m_maxEcho.SetWindowText("255");
    // Radio 1059 starts checked, so the chart and the preview both cover all three channels.
    CheckDlgButton(1059, BST_CHECKED);
    return TRUE;
}

void CHistogramDlg::OnDestroy()
{
    m_red.reset();
    m_green.reset();
    m_blue.reset();
    CEffectPreviewDlg::OnDestroy();
}

void CHistogramDlg::OnPaint()
{
    // A drag on the thumbnail holds the mouse capture, and its repaints skip the chart, since the
    // counts and sliders do not change while the origin moves.
    if (GetCapture() != this)
        DrawChart();
    CEffectPreviewDlg::OnPaint();
}

void CHistogramDlg::ChartColumnTops(const int* red, const int* green, const int* blue, int channel, int base,
                                    int tops[256])
{
    // In 64 bits: the three counts of a large image add up past an int.
    auto sum = [&](int i) { return static_cast<std::int64_t>(red[i]) + green[i] + blue[i]; };
    // The scale ignores entries 0 and 255, so a large count at either end does not flatten the
    // other columns; such a column is clamped to the top below.
    std::int64_t scale = 0;
    for (int i = 1; i <= 254; ++i)
        scale = std::max(scale, sum(i));
    const int* shown = channel == 1 ? red : (channel == 2 ? green : (channel == 3 ? blue : nullptr));
    for (int i = 0; i < 256; ++i) {
        const std::int64_t count = shown ? shown[i] : sum(i);
        int y = 0;   // no scale: every column reaches the top
        if (scale > 0) {
            // Example: base 98, scale 1000 and count 250 give 98 - 24.5 = 73.5, truncated to 73;
            // count 2000 gives -98, which is clamped to 0.
            const double top = base - static_cast<double>(count) / static_cast<double>(scale) * base;
            y = top < 0.0 ? 0 : static_cast<int>(top);
        }
        tops[i] = y;
    }
}

void CHistogramDlg::DrawChart()
{
    if (!m_red || !m_chart.GetSafeHwnd())
        return;
    CRect rc;
    m_chart.GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    // This left margin centres the 256 one-pixel columns: a 259-pixel-wide static gives m = 2 and
    // columns at x 2 to 257.
    const int m = (w - 255) / 2;
    CDC* dc = m_chart.GetDC();
    if (!dc)
        return;
    // Clears only inside a one-pixel margin, so the static's edge is left as it was.
    dc->FillSolidRect(1, 1, w - 2, h - 2, RGB(255, 255, 255));

    int channel = -1;
    // Red is tested first, then green, blue and all; the channel numbers match the indices
    // SelectedChannel returns.
    if (IsDlgButtonChecked(1060) == BST_CHECKED)
        channel = 1;
    else if (IsDlgButtonChecked(1061) == BST_CHECKED)
        channel = 2;
    else if (IsDlgButtonChecked(1062) == BST_CHECKED)
        channel = 3;
    else if (IsDlgButtonChecked(1059) == BST_CHECKED)
        channel = 0;
    if (channel >= 0) {
        const int base = h - 2;
        int tops[256];
        ChartColumnTops(m_red.get(), m_green.get(), m_blue.get(), channel, base, tops);
        for (int i = 0; i < 256; ++i) {
            dc->MoveTo(m + i, base);
            dc->LineTo(m + i, tops[i]);
        }
    }

    CPen dotted(PS_DOT, 1, RGB(128, 128, 128));
    CPen* old = dc->SelectObject(&dotted);
    // The markers use the slider positions read from the controls at each chart paint.
    for (int pos : {SliderPos(1066), SliderPos(1067)}) {
        dc->MoveTo(m + pos, h - 2);
        dc->LineTo(m + pos, 0);
    }
    dc->SelectObject(old);
    m_chart.ReleaseDC(dc);
}

int CHistogramDlg::SelectedChannel() const
{
    const int ids[4] = {1059, 1060, 1061, 1062};
    for (int k = 0; k < 4; ++k)
        if (IsDlgButtonChecked(ids[k]) == BST_CHECKED)
            return k;
    return -1;
}

void CHistogramDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int channel = SelectedChannel();
    if (channel < 0)
        return;
    int lo = SliderPos(1066), hi = SliderPos(1067);
    // Equal ends are pulled one step apart so the table is built from two different ends: 255, 255
    // becomes 254, 255 and 10, 10 becomes 10, 11.
    if (lo == hi) {
        if (lo == 255)
            lo = 254;
        else
            hi = lo + 1;
    }
    BYTE lut[256];
    tonedlg::LevelsTable(lo, hi, lut);
    auto region = tonedlg::ReadArea(mem, w, h);
    const int stride = region->Stride();
    // Byte offsets within a pixel: 2 red, 1 green, 0 blue.
    const bool pick[3] = {channel == 0 || channel == 3, channel == 0 || channel == 2, channel == 0 || channel == 1};
    // Each picked byte is replaced in place through the table; rows lie stride bytes apart, and
    // the result goes back to the area in one write.
    for (int y = 0; y < h; ++y) {
        BYTE* row = region->pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                if (pick[k])
                    row[3 * x + k] = lut[row[3 * x + k]];
    }
    tonedlg::WriteArea(area, *region, region->pixels);
}
