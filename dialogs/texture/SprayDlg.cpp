/*
 * Serves the settings dialog of the twenty-two spray, glass, sand, line, oil, streak, noise and
 * edge effects. A constant table, indexed by mode, sets up the controls when the dialog opens: the
 * title, each slider's label, range and start, and whether the second slider and the colour
 * controls are shown. At every preview, RunPreview reads the slider positions and calls the
 * routine for the mode. Each routine checks its values and hands a rule from the spray or
 * neighbourhood rules to RunOnArea, which reads the region, runs the rule and writes the result to
 * the preview area.
 */
#include "dialogs/texture/SprayDlg.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "dialogs/tone/PreviewArea.h"
#include "dialogs/tone/PreviewOps.h"
#include "effects/EffectCommon.h"
#include "effects/OilPaintingRule.h"
#include "effects/SprayRules.h"

namespace {

// Control ids of the template: the two sliders, the number echoed beside each, their labels, and
// the colour group, swatch and button that only the colour rows show.
constexpr int kSlider1 = 1066;
constexpr int kSlider2 = 1067;
constexpr int kEcho1 = 1055;
constexpr int kEcho2 = 1056;
constexpr int kLabel1 = 1217;
constexpr int kLabel2 = 1212;
constexpr int kColorGroup = 1226;
constexpr int kSwatch = 1224;
constexpr int kColorButton = 1225;

// Title, first slider (label, range, start), second slider, colour key.
const CSprayDlg::Mode kModes[] = {
    {"スプレー（均等）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"カットガラス（縦横）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"ブロックガラス", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"砂絵", "半径", 2, 300, 100, false, nullptr, 0, 0, 0, nullptr},
    {"スプレー（水平）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"スプレー（垂直）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"スプレー（右上がり）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"スプレー（左上がり）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"スプレー（任意の角度）", "半径", 2, 300, 10, true, nullptr, -90, 90, 0, nullptr},
    {"ライン（水平）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"ライン（垂直）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"油絵", "半径", 1, 5, 1, true, "粗さ", 1, 50, 10, nullptr},
    {"ランダム（横）", "幅", 2, 300, 10, true, "高さ", 1, 50, 10, nullptr},
    {"ランダム（縦）", "高さ", 2, 300, 10, true, "幅", 1, 50, 10, nullptr},
    {"カットガラス（水平）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"カットガラス（垂直）", "半径", 2, 300, 10, false, nullptr, 0, 0, 0, nullptr},
    {"ノイズ（全面カラー）", "効果", 1, 255, 50, false, nullptr, 0, 0, 0, nullptr},
    {"ノイズ（全面グレー）", "効果", 1, 255, 50, false, nullptr, 0, 0, 0, nullptr},
    {"エッジ（濃淡で描く）", "閾値", 1, 254, 1, true, "濃淡", -255, 255, -50, nullptr},
    {"エッジ（指定色で描く）", "閾値", 1, 254, 1, false, nullptr, 0, 0, 0, "edge_color"},
    {"砂絵（単一色・白ベース）", "半径", 2, 300, 100, false, nullptr, 0, 0, 0, "sand2_color"},
    {"砂絵（単一色・黒ベース）", "半径", 2, 300, 100, false, nullptr, 0, 0, 0, "sand3_color"},
};
// The row count comes from the table itself, so a row added to kModes widens ModeRow's clamp
// without another edit; RunPreview's switch still needs its own case.
constexpr int kModeCount = static_cast<int>(std::size(kModes));

// The previews compare the luma summed blue first, for the candidate and the
// pixel alike.
constexpr qzfx::spray::LumaFn PreviewLuma = qzfx::LumaBGR;

// Reads the region into a source and a result buffer, runs the rule on them
// and writes the result to the preview area.
template <typename Rule>
void RunOnArea(CDC* mem, CDC* area, int w, int h, Rule&& rule)
{
    // TopDown wraps the two buffers as a Plane whose first row is the region's top row, which is
    // why the displacement routines below count rows downward.
    previewarea::RunOnArea(mem, area, w, h, previewarea::Result::CopyOfSource, [&](BYTE* src, BYTE* dst) {
        rule(previewarea::TopDown<qzfx::spray::Plane>(src, dst, w, h));
    });
}

}  // namespace

BEGIN_MESSAGE_MAP(CSprayDlg, CEffectPreviewDlg)
    ON_WM_PAINT()
    ON_BN_CLICKED(kColorButton, OnColorButton)
END_MESSAGE_MAP()

CSprayDlg::CSprayDlg(CWnd* pParent) : CEffectPreviewDlg(175, pParent)
{
    // Each slider is paired with its echo control, whose text FormatEcho produces from the
    // slider's position.
    m_sliderEchoes = {{kSlider1, kEcho1}, {kSlider2, kEcho2}};
}

const CSprayDlg::Mode& CSprayDlg::ModeRow(int mode)
{
    // A mode outside the table reads the nearest end row: -3 gives row 0 and 25 gives row 21, so
    // the table is never indexed out of range.
    return kModes[std::clamp(mode, 0, kModeCount - 1)];
}

void CSprayDlg::DoDataExchange(CDataExchange* pDX)
{
    // On OK the two slider positions land in m_value1 and m_value2, which the command reads after
    // DoDataExchange has run.
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, kSlider1, m_value1);
    DDX_Slider(pDX, kSlider2, m_value2);
}

BOOL CSprayDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    SetSlider(kSlider1, 2, 300, 10);

    // Every setting below comes from the mode's row; m_mode must be set before DoModal, because it
    // is read only here.
    const Mode& m = ModeRow(m_mode);
    SetWindowText(m.title);
    SetSlider(kSlider1, m.min1, m.max1, m.start1);
    SetDlgItemText(kLabel1, m.label1);
    // Slider 1067, its label and its echo are shown only for rows with a second slider. Mode 8 has
    // no label2, so it keeps the template's label text.
    if (m.second) {
        for (int id : {kLabel2, kSlider2, kEcho2})
            GetDlgItem(id)->ShowWindow(SW_SHOW);
        SetSlider(kSlider2, m.min2, m.max2, m.start2);
        if (m.label2)
            SetDlgItemText(kLabel2, m.label2);
    }
    // Only modes 19 to 21 have a colour key: the group is captioned, the button and swatch are
    // shown, and m_color is read from the stored colour under that key, white when none is found.
    if (m.colorKey) {
        SetDlgItemText(kColorGroup, "描画色");
        for (int id : {kColorGroup, kColorButton, kSwatch})
            GetDlgItem(id)->ShowWindow(SW_SHOW);
        m_color = StoredColor(m.colorKey, 0x00FFFFFF);
    }
    return TRUE;
}

std::string CSprayDlg::FormatEcho(int sliderId, int pos)
{
    std::string text = std::to_string(pos);
    // In mode 8 the second slider is the angle, from -90 to 90, so a position of 45 echoes as
    // "45°"; other sliders echo the bare number.
    if (sliderId == kSlider2 && m_mode == 8)
        text += "°";
    return text;
}

void CSprayDlg::OnColorButton()
{
    // In a colour mode the chooser edits m_color under the row's key; in any other mode the click
    // only asks for a repaint.
    const Mode& m = ModeRow(m_mode);
    if (m.colorKey)
        ChooseColor(m.colorKey, 0x00FFFFFF, m_color);   // repaints on OK
    else
        RequestRepaint();
}

void CSprayDlg::OnPaint()
{
    CEffectPreviewDlg::OnPaint();
    // The swatch is filled at every paint; it shows in the colour modes only.
    PaintColorSwatch(kSwatch, m_color);
}

void CSprayDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // When the mode has no second slider, b is 0, so the one-value routines never see a hidden
    // slider's position.
    const int a = SliderPos(kSlider1);
    const int b = ModeRow(m_mode).second ? SliderPos(kSlider2) : 0;
    // The cases follow the table's order. Modes 19 to 21 pass m_color in place of a second value.
    // A mode outside 0..21 draws nothing here, even though ModeRow clamps it.
    switch (m_mode) {
    case 0: PreviewScatter(mem, area, w, h, a); break;
    case 1: PreviewCutGlassGrid(mem, area, w, h, a); break;
    case 2: PreviewBlockGlass(mem, area, w, h, a); break;
    case 3: PreviewSandArt(mem, area, w, h, a); break;
    case 4: PreviewSprayHorizontal(mem, area, w, h, a); break;
    case 5: PreviewSprayVertical(mem, area, w, h, a); break;
    case 6: PreviewSprayRisingRight(mem, area, w, h, a); break;
    case 7: PreviewSprayRisingLeft(mem, area, w, h, a); break;
    case 8: PreviewSprayAngle(mem, area, w, h, a, b); break;
    case 9: PreviewLineHorizontal(mem, area, w, h, a); break;
    case 10: PreviewLineVertical(mem, area, w, h, a); break;
    case 11: PreviewOilPainting(mem, area, w, h, a, b); break;
    case 12: PreviewStreaksHorizontal(mem, area, w, h, a, b); break;
    case 13: PreviewStreaksVertical(mem, area, w, h, a, b); break;
    case 14: PreviewCutGlassHorizontal(mem, area, w, h, a); break;
    case 15: PreviewCutGlassVertical(mem, area, w, h, a); break;
    case 16: PreviewNoiseColor(mem, area, w, h, a); break;
    case 17: PreviewNoiseGray(mem, area, w, h, a); break;
    case 18: PreviewEdgeShaded(mem, area, w, h, a, b); break;
    case 19: PreviewEdgeColored(mem, area, w, h, a, m_color); break;
    case 20: PreviewSandArtSingleColorWhite(mem, area, w, h, a, m_color); break;
    case 21: PreviewSandArtSingleColorBlack(mem, area, w, h, a, m_color); break;
    default: break;
    }
}

// ---- displacement previews --------------------------------------------------------------
// Rows count downward here: dy > 0 moves toward the bottom of the area. The
// slider ranges keep every modulus at 1 or more; smaller values draw nothing.

using qzfx::spray::Candidates;
using qzfx::spray::Plane;

void CSprayDlg::PreviewCutGlassGrid(CDC* mem, CDC* area, int w, int h, int a)
{
    // The grid form passes the Four candidate set; the horizontal and vertical forms below differ
    // from it only in the set they pass.
    RunOnArea(mem, area, w, h, [a](const Plane& p) { qzfx::spray::CutGlass(p, a, Candidates::Four); });
}

void CSprayDlg::PreviewCutGlassHorizontal(CDC* mem, CDC* area, int w, int h, int a)
{
    RunOnArea(mem, area, w, h, [a](const Plane& p) { qzfx::spray::CutGlass(p, a, Candidates::Vertical); });
}

void CSprayDlg::PreviewCutGlassVertical(CDC* mem, CDC* area, int w, int h, int a)
{
    RunOnArea(mem, area, w, h, [a](const Plane& p) { qzfx::spray::CutGlass(p, a, Candidates::Horizontal); });
}

void CSprayDlg::PreviewBlockGlass(CDC* mem, CDC* area, int w, int h, int a)
{
    // Slider 1 starts at 2 for this mode, so the guard holds for every call from RunPreview.
    if (a >= 1)
        RunOnArea(mem, area, w, h, [a](const Plane& p) { qzfx::spray::BlockGlass(p, a); });
}

void CSprayDlg::PreviewSprayHorizontal(CDC* mem, CDC* area, int w, int h, int a)
{
    // (1, 0) and (0, 1) are the displacement directions along a row and along a column.
    if (a >= 1)
        RunOnArea(mem, area, w, h,
                  [a](const Plane& p) { qzfx::spray::SprayLine(p, a, 1, 0, Candidates::Horizontal); });
}

void CSprayDlg::PreviewSprayVertical(CDC* mem, CDC* area, int w, int h, int a)
{
    if (a >= 1)
        RunOnArea(mem, area, w, h, [a](const Plane& p) { qzfx::spray::SprayLine(p, a, 0, 1, Candidates::Vertical); });
}

// A move downward paired with one to the left: the line that rises to the
// right on the screen.
void CSprayDlg::PreviewSprayRisingRight(CDC* mem, CDC* area, int w, int h, int a)
{
    if (a >= 1)
        RunOnArea(mem, area, w, h, [a](const Plane& p) { qzfx::spray::SprayLine(p, a, -1, 1, Candidates::Four); });
}

void CSprayDlg::PreviewSprayRisingLeft(CDC* mem, CDC* area, int w, int h, int a)
{
    // (1, 1) pairs a move downward with one to the right: the line that rises to the left on the
    // screen, the mirror of (-1, 1) above.
    if (a >= 1)
        RunOnArea(mem, area, w, h, [a](const Plane& p) { qzfx::spray::SprayLine(p, a, 1, 1, Candidates::Four); });
}

// The angle is negated because the area's rows count downward: a positive
// angle still rises to the right on the screen.
void CSprayDlg::PreviewSprayAngle(CDC* mem, CDC* area, int w, int h, int a, int angle)
{
    if (a < 1)
        return;
    // t is the slope handed to SprayAngle; an angle of 0 gives theta 0 and a slope of 0.
    const double theta = -angle * qzfx::kPi * qzfx::kDegToRad;
    const double t = std::tan(theta);
    RunOnArea(mem, area, w, h, [a, t](const Plane& p) { qzfx::spray::SprayAngle(p, a, t); });
}

void CSprayDlg::PreviewSandArt(CDC* mem, CDC* area, int w, int h, int a)
{
    if (a >= 1)
        RunOnArea(mem, area, w, h, [a](const Plane& p) {
            // The same luma function is passed for both comparisons, so the candidate and the
            // pixel are judged alike.
            qzfx::spray::Sand(p, a, qzfx::spray::SandKind::Plain, 0, PreviewLuma, PreviewLuma);
        });
}

void CSprayDlg::PreviewSandArtSingleColorWhite(CDC* mem, CDC* area, int w, int h, int a, COLORREF color)
{
    if (a >= 1)
        RunOnArea(mem, area, w, h, [a, color](const Plane& p) {
            // The single-colour forms differ from the plain one only in the kind and in passing
            // the chosen drawing colour.
            qzfx::spray::Sand(p, a, qzfx::spray::SandKind::SingleWhite, color, PreviewLuma, PreviewLuma);
        });
}

void CSprayDlg::PreviewSandArtSingleColorBlack(CDC* mem, CDC* area, int w, int h, int a, COLORREF color)
{
    if (a >= 1)
        RunOnArea(mem, area, w, h, [a, color](const Plane& p) {
            qzfx::spray::Sand(p, a, qzfx::spray::SandKind::SingleBlack, color, PreviewLuma, PreviewLuma);
        });
}

// ---- runs, oil, noise, edges ------------------------------------------------------------
// Runs need a length range of 2 or more and bands of at least one row or
// column, or a band would never end.

void CSprayDlg::PreviewLineHorizontal(CDC* mem, CDC* area, int w, int h, int a)
{
    // A line is a streak whose band is one row or column thick; slider 1's range (from 2)
    // satisfies the run guard.
    PreviewStreaksHorizontal(mem, area, w, h, a, 1);
}

void CSprayDlg::PreviewLineVertical(CDC* mem, CDC* area, int w, int h, int a)
{
    PreviewStreaksVertical(mem, area, w, h, a, 1);
}

void CSprayDlg::PreviewStreaksHorizontal(CDC* mem, CDC* area, int w, int h, int a, int thickness)
{
    // Modes 12 and 13 give a from 2 and thickness from 1, so from RunPreview the guard always
    // holds.
    if (a >= 2 && thickness >= 1)
        RunOnArea(mem, area, w, h,
                  [a, thickness](const Plane& p) { qzfx::spray::StreaksHorizontal(p, a, thickness); });
}

void CSprayDlg::PreviewStreaksVertical(CDC* mem, CDC* area, int w, int h, int a, int thickness)
{
    if (a >= 2 && thickness >= 1)
        RunOnArea(mem, area, w, h,
                  [a, thickness](const Plane& p) { qzfx::spray::StreaksVertical(p, a, thickness); });
}

void CSprayDlg::PreviewNoiseColor(CDC* mem, CDC* area, int w, int h, int a)
{
    // The effect strength runs from 1 to 255 on this mode's slider, so the guard holds for every
    // preview.
    if (a >= 1)
        RunOnArea(mem, area, w, h, [a](const Plane& p) { qzfx::spray::NoiseColor(p, a); });
}

void CSprayDlg::PreviewNoiseGray(CDC* mem, CDC* area, int w, int h, int a)
{
    if (a >= 1)
        RunOnArea(mem, area, w, h, [a](const Plane& p) { qzfx::spray::NoiseGray(p, a); });
}

void CSprayDlg::PreviewEdgeShaded(CDC* mem, CDC* area, int w, int h, int threshold, int shade)
{
    // Neither value is checked: the threshold comes from 1..254 and the shade from -255..255, as
    // set by mode 18's row.
    RunOnArea(mem, area, w, h,
              [threshold, shade](const Plane& p) { qzfx::spray::EdgeShaded(p, threshold, shade); });
}

void CSprayDlg::PreviewEdgeColored(CDC* mem, CDC* area, int w, int h, int threshold, COLORREF color)
{
    RunOnArea(mem, area, w, h,
              [threshold, color](const Plane& p) { qzfx::spray::EdgeColored(p, threshold, color); });
}

void CSprayDlg::PreviewOilPainting(CDC* mem, CDC* area, int w, int h, int radius, int classWidth)
{
    // Mode 11 gives radius 1..5 and class width 1..50, both inside this guard, so every preview of
    // it runs the rule.
    if (radius >= 0 && classWidth >= 1)
        RunOnArea(mem, area, w, h, [radius, classWidth](const Plane& p) {
            qzfx::neighbourhood::OilPainting(p, radius, classWidth, PreviewLuma);
        });
}
