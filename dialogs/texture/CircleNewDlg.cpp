/*
 * Runs the seven-mode disc dialog: 円板, 球, 柄入りの球, 丸く盛上げる, 柄入りの円板, 蜂の巣 and 柄入りの蜂の巣. The mode table
 * chooses the caption and which control groups stay visible. The radius slider's top is tied to
 * the spacing slider and recomputed each time the spacing slider is released. RunPreview derives
 * the radius-to-spacing ratio and sends each mode to a Preview method. That method fills
 * DiscSettings, and RunDiscs flips the light and may paint the background before tiling.
 */
#include "dialogs/texture/CircleNewDlg.h"

#include "dialogs/texture/CellPreview.h"
#include "effects/CellTiles.h"

using qzfx::cells::DiscKind;
using qzfx::cells::DiscSettings;

namespace {

// Indexed by the light slider's position, 0..6, to label its echo.
const char* const kLightNames[7] = {"中央", "左上", "上", "右上", "右下", "下", "左下"};

// Shows which control groups a mode keeps visible; each false flag hides one group in
// OnInitDialog.
struct ModeRow {
    const char* caption;
    bool interval, colour, brightShade, light;
};
// Indexed by m_mode; the honeycomb rows hide the spacing group because their pitch comes from the
// radius.
const ModeRow kModes[7] = {
    {"円板", true, true, false, false},          {"球", true, true, true, true},
    {"柄入りの球", true, true, true, true},      {"丸く盛上げる", true, false, true, false},
    {"柄入りの円板", true, true, false, false},  {"蜂の巣", false, false, true, false},
    {"柄入りの蜂の巣", false, false, true, false},
};

// The discs on the area; the buffer starts as the background (disc, sphere)
// or as the source. The area's rows grow downward, so a light as seen is the
// stored rows' light 7 - L.
void RunDiscs(CDC* mem, CDC* area, int w, int h, int a, DiscSettings s, bool startBackground)
{
    // Maps the light as seen onto the stored rows: 1 (upper left) becomes 6, 3 (upper right)
    // becomes 4. Light 0, the centre, is unchanged.
    if (s.light >= 1 && s.light <= 6)
        s.light = 7 - s.light;
    cellpreview::RunCells(mem, area, w, h, [&](const qzfx::cells::Plane& p) {
        // The plane is blue, green, red per pixel, so the fill writes the components in that order
        // over all w*h pixels.
        if (startBackground)
            for (size_t i = 0; i < static_cast<size_t>(w) * h * 3; i += 3) {
                p.dst[i] = s.blue;
                p.dst[i + 1] = s.green;
                p.dst[i + 2] = s.red;
            }
        qzfx::cells::TileDiscs(p, a, s);
    });
}

// The radius slider ranges up to 0.92 of the interval.
void RangeRadiusSlider(CEffectPreviewDlg& dlg)
{
    // The top is the spacing times 0.92, truncated: spacing 20 gives 4..18, and spacing 5 gives
    // 4..4.
    dlg.Slider(1067)->SetRange(4, static_cast<int>(dlg.Slider(1066)->GetPos() * 0.92), TRUE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CCircleNewDlg, CEffectPreviewDlg)
    ON_WM_PAINT()
    ON_BN_CLICKED(1059, OnColorButton)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnRerangeSlider)
END_MESSAGE_MAP()

CCircleNewDlg::CCircleNewDlg(CWnd* pParent) : CEffectPreviewDlg(185, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}, {1069, 1061}, {1070, 1062}};
}

void CCircleNewDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_interval);
    DDX_Slider(pDX, 1067, m_radius);
    DDX_Slider(pDX, 1068, m_brightness);
    DDX_Slider(pDX, 1069, m_shading);
    DDX_Slider(pDX, 1070, m_lightPos);
}

BOOL CCircleNewDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // White components stay in place until SplitColor overwrites them from the stored colour.
    m_red = m_green = m_blue = 255;
    m_color = StoredColor("CircleNew", 0);
    SplitColor(m_color, m_red, m_green, m_blue);
    SetSlider(1066, 5, 100, 20);
    SetSlider(1068, 1, 100, 50);
    SetSlider(1069, 1, 100, 5);
    // The position is set before the range, so the range is then applied to 16; at the default
    // spacing of 20 that is within 4..18.
    Slider(1067)->SetPos(16);
    RangeRadiusSlider(*this);
    SetSlider(1070, 0, 6, 0);
    // A mode outside 0..6 keeps the template's caption and every control, and RunPreview draws
    // nothing for it.
    if (m_mode >= 0 && m_mode <= 6) {
        const ModeRow& m = kModes[m_mode];
        SetWindowText(m.caption);
        // The honeycomb modes pass the radius as the pitch, so its range no longer depends on the
        // spacing.
        if (m_mode >= 5)
            Slider(1067)->SetRange(4, 100, TRUE);
        auto hide = [this](std::initializer_list<int> ids) {
            for (int id : ids)
                GetDlgItem(id)->ShowWindow(SW_HIDE);
        };
        if (!m.interval)
            hide({1185, 1066, 1055});
        if (!m.colour)
            hide({1059, 1048, 1206});
        if (!m.brightShade)
            hide({1204, 1068, 1057, 1205, 1069, 1061});
        if (!m.light)
            hide({1207, 1070, 1062});
    }
    return TRUE;
}

std::string CCircleNewDlg::FormatEcho(int sliderId, int pos)
{
    // Only the light slider is echoed by name; the others show the number.
    if (sliderId != 1070)
        return std::to_string(pos);
    if (pos >= 0 && pos <= 6)
        return kLightNames[pos];
    // A position with no name leaves the echo text as it was.
    return GetDlgItemTextString(1062);   // another position leaves the text
}

void CCircleNewDlg::OnPaint()
{
    PaintColorSwatch(1048, m_color);
    CEffectPreviewDlg::OnPaint();
}

void CCircleNewDlg::OnColorButton()
{
    m_color = StoredColor("CircleNew", 0);
    ChooseColor("CircleNew", 0, m_color, m_red, m_green, m_blue);
}

void CCircleNewDlg::OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The radius range is refreshed first, so the base's release handling sees the new limits.
    RangeRadiusSlider(*this);
    OnReleasedCaptureSlider(pNMHDR, pResult);
}

void CCircleNewDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int a = SliderPos(1066);
    const int radius = SliderPos(1067);
    const int bright = SliderPos(1068);
    const int shade = SliderPos(1069);
    const int light = SliderPos(1070);
    // The radius is sent as a fraction of the spacing: radius 16 with spacing 20 gives q = 0.8. A
    // zero spacing gives 0.
    const double q = a > 0 ? static_cast<double>(radius) / a : 0.0;
    switch (m_mode) {
    case 0: PreviewDisc(mem, area, w, h, a, q); break;
    case 1: PreviewSphere(mem, area, w, h, a, shade, bright, q, light); break;
    case 2: PreviewPatternSphere(mem, area, w, h, a, shade, bright, q, light); break;
    case 3: PreviewRelief(mem, area, w, h, a, shade, bright, q); break;
    case 4: PreviewPatternDisc(mem, area, w, h, a, q); break;
    // Honeycomb uses the radius as the pitch, with a fixed ratio of 1.1 and the light at the
    // centre.
    case 5: PreviewSphere(mem, area, w, h, radius, shade, bright, 1.1, 0); break;
    case 6: PreviewRelief(mem, area, w, h, radius, shade, bright, 1.1); break;
    default: break;
    }
}

void CCircleNewDlg::PreviewDisc(CDC* mem, CDC* area, int w, int h, int a, double q)
{
    RunDiscs(mem, area, w, h, a, DiscSettings{DiscKind::Disc, 0, 0, q, m_red, m_green, m_blue, 0}, true);
}

void CCircleNewDlg::PreviewSphere(CDC* mem, CDC* area, int w, int h, int a, int shading, int brightness, double q,
                                  int light)
{
    RunDiscs(mem, area, w, h, a,
             DiscSettings{DiscKind::Sphere, shading, brightness, q, m_red, m_green, m_blue, light}, true);
}

void CCircleNewDlg::PreviewPatternSphere(CDC* mem, CDC* area, int w, int h, int a, int shading, int brightness,
                                         double q, int light)
{
    RunDiscs(mem, area, w, h, a,
             DiscSettings{DiscKind::PatternedSphere, shading, brightness, q, m_red, m_green, m_blue, light}, false);
}

void CCircleNewDlg::PreviewRelief(CDC* mem, CDC* area, int w, int h, int a, int shading, int brightness, double q)
{
    // Relief ignores the colour and starts from the source, so the discs are raised over the
    // picture.
    RunDiscs(mem, area, w, h, a, DiscSettings{DiscKind::RaisedRound, shading, brightness, q, 0, 0, 0, 0}, false);
}

void CCircleNewDlg::PreviewPatternDisc(CDC* mem, CDC* area, int w, int h, int a, double q)
{
    RunDiscs(mem, area, w, h, a, DiscSettings{DiscKind::PatternedDisc, 0, 0, q, m_red, m_green, m_blue, 0}, false);
}
