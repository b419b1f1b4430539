// The spray, moving-spray and add-noise dialogs: opening states per mode,
// echoes, colours kept in the profile, results, and the preview routines on
// memory areas with the values of their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/texture/AddNoiseDlg.h"
#include "dialogs/texture/SprayDlg.h"
#include "dialogs/texture/SprayMoveDlg.h"
#include "platform/sys/CRand.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Desktop.h"
#include "tests/dialogs/SprayDialogTestUtil.h"

using namespace spraytest;

namespace {

// Builds an h-by-w table of red channel values, indexed [y][x], so that a whole greyscale result
// can be compared with a literal table in one assertion.
std::vector<std::vector<int>> RedRows(const MemoryArea& a)
{
    std::vector<std::vector<int>> out(a.h, std::vector<int>(a.w));
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            out[y][x] = GetRValue(a.At(x, y));
    return out;
}

// ---- preview routines on memory areas ---------------------------------------------------

TEST(SprayPreview, LineHorizontalRuns)
{
    // Grey(10 * y + x + 1) gives a unique value per pixel, for example 1..7 in row 0 and 21..27 in
    // row 2, so each output value shows which input pixel it came from.
    MemoryArea in(7, 3, [](int x, int y) { return Grey(10 * y + x + 1); });
    MemoryArea out(7, 3);
    CSprayDlg dlg;
    dlg.PreviewLineHorizontal(&in.dc, &out.dc, 7, 3, 4);
    // Every value stays inside its own row's input range (row 1 holds only values from 11 to 17),
    // which shows that the horizontal line routine moves pixels only along their row.
    EXPECT_EQ(RedRows(out), (std::vector<std::vector<int>>{
                                {1, 1, 3, 3, 5, 6, 6}, {12, 12, 13, 13, 15, 16, 16}, {22, 22, 23, 24, 25, 26, 26}}));
}

TEST(SprayPreview, SameRegionSameSettingsSamePicture)
{
    MemoryArea in(23, 17, [](int x, int y) { return RGB(x * 11, y * 13, (x * y) & 255); });
    CSprayDlg dlg;
    using Call = std::function<void(CDC*, CDC*)>;
    // Each entry wraps one preview routine with fixed settings; the loop below runs each one twice
    // on fresh areas and requires identical pictures, so no routine may depend on random state
    // left by an earlier call.
    const std::vector<std::pair<const char*, Call>> calls = {
        {"glass", [&](CDC* m, CDC* a) { dlg.PreviewCutGlassGrid(m, a, 23, 17, 10); }},
        {"block", [&](CDC* m, CDC* a) { dlg.PreviewBlockGlass(m, a, 23, 17, 10); }},
        {"sand", [&](CDC* m, CDC* a) { dlg.PreviewSandArt(m, a, 23, 17, 5); }},
        {"angle", [&](CDC* m, CDC* a) { dlg.PreviewSprayAngle(m, a, 23, 17, 9, 30); }},
        {"oil", [&](CDC* m, CDC* a) { dlg.PreviewOilPainting(m, a, 23, 17, 5, 10); }},
        {"streaks", [&](CDC* m, CDC* a) { dlg.PreviewStreaksVertical(m, a, 23, 17, 6, 4); }},
        {"noise", [&](CDC* m, CDC* a) { dlg.PreviewNoiseColor(m, a, 23, 17, 40); }},
        {"edge", [&](CDC* m, CDC* a) { dlg.PreviewEdgeColored(m, a, 23, 17, 20, RGB(1, 2, 3)); }},
    };
    for (const auto& [name, call] : calls) {
        MemoryArea a(23, 17), b(23, 17);
        // Both calls read the same input area, so any difference between a and b can only come
        // from state that persists between calls.
        call(&in.dc, &a.dc);
        call(&in.dc, &b.dc);
        ExpectSameAreas(a, b, name);
    }
}

TEST(SprayPreview, AngleZeroAndNinetyStayOnTheirLines)
{
    // Red encodes the column (x * 17) and green encodes the row (y * 23), so a kept green value
    // proves the pixel stayed on its row and a kept red value proves it stayed on its column.
    MemoryArea in(15, 11, [](int x, int y) { return RGB(x * 17, y * 23, 0); });
    CSprayDlg dlg;
    MemoryArea flat(15, 11), steep(15, 11);
    // The two extreme angles are compared: 0 should move pixels only within rows, and -90 only
    // within columns.
    dlg.PreviewSprayAngle(&in.dc, &flat.dc, 15, 11, 9, 0);
    dlg.PreviewSprayAngle(&in.dc, &steep.dc, 15, 11, 9, -90);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 15; ++x) {
            EXPECT_EQ(GetGValue(flat.At(x, y)), y * 23) << "row kept";
            EXPECT_EQ(GetRValue(steep.At(x, y)), x * 17) << "column kept";
        }
}

TEST(SprayPreview, SandCornersWithoutCandidate)
{
    // With a = 300 nearly every offset leaves a 3 x 3 area: white base gives
    // white, black base black, plain sand keeps the colour.
    MemoryArea in(3, 3, [](int, int) { return RGB(10, 200, 30); });
    CSprayDlg dlg;
    MemoryArea white(3, 3), black(3, 3), plain(3, 3);
    // A radius of 300 on a 3 x 3 area makes almost every sampled offset fall outside, so the
    // routines mostly fall back on their base colour.
    dlg.PreviewSandArtSingleColorWhite(&in.dc, &white.dc, 3, 3, 300, RGB(0, 0, 255));
    dlg.PreviewSandArtSingleColorBlack(&in.dc, &black.dc, 3, 3, 300, RGB(0, 0, 255));
    dlg.PreviewSandArt(&in.dc, &plain.dc, 3, 3, 300);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const COLORREF w = white.At(x, y), b = black.At(x, y), p = plain.At(x, y);
            EXPECT_TRUE(w == RGB(255, 255, 255) || w == RGB(0, 0, 255));
            EXPECT_TRUE(b == RGB(0, 0, 0) || b == RGB(0, 0, 255));
            // Plain sand has no spray colour, so each pixel is either the uniform input colour or
            // the white fallback.
            EXPECT_TRUE(p == RGB(10, 200, 30) || p == RGB(255, 255, 255));
        }
}

TEST(SprayPreview, NoiseMovesByExactlyTheAmount)
{
    // Channels 100, 128 and 200 all stay within 0..255 after adding or subtracting 50, so no
    // clamping can hide the size of the step.
    MemoryArea in(9, 5, [](int, int) { return RGB(100, 128, 200); });
    CSprayDlg dlg;
    MemoryArea out(9, 5);
    dlg.PreviewNoiseColor(&in.dc, &out.dc, 9, 5, 50);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            const COLORREF c = out.At(x, y);
            // 100 ± 50 gives 50 or 150; green 128 ± 50 gives 78 or 178; blue 200 ± 50 gives 150 or
            // 250.
            EXPECT_TRUE(GetRValue(c) == 50 || GetRValue(c) == 150);
            EXPECT_TRUE(GetGValue(c) == 78 || GetGValue(c) == 178);
            EXPECT_TRUE(GetBValue(c) == 150 || GetBValue(c) == 250);
        }
    MemoryArea one(9, 5);
    // Grey noise with amount 1 shifts all three channels of a pixel by the same step; at (4, 2)
    // the expected step is +1, giving 101, 129 and 201.
    dlg.PreviewNoiseGray(&in.dc, &one.dc, 9, 5, 1);
    EXPECT_EQ(one.At(4, 2), RGB(101, 129, 201));
}

TEST(SprayPreview, EdgesLeaveLastRowAndColumn)
{
    // Column x has grey 60x: every diagonal pair differs by 60 in each channel.
    MemoryArea in(4, 3, [](int x, int) { return Grey(60 * x); });
    CSprayDlg dlg;
    MemoryArea shaded(4, 3), coloured(4, 3);
    // With threshold 1, every interior pixel counts as an edge because its diagonal neighbour
    // differs by 60, and a shade of 0 leaves its grey unchanged.
    dlg.PreviewEdgeShaded(&in.dc, &shaded.dc, 4, 3, 1, 0);
    dlg.PreviewEdgeColored(&in.dc, &coloured.dc, 4, 3, 1, RGB(9, 8, 7));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The last row and the last column have no diagonal neighbour to compare with, so both
            // routines copy them from the input.
            const bool edge = y == 2 || x == 3;
            EXPECT_EQ(shaded.At(x, y), edge ? in.At(x, y) : Grey(60 * x)) << x << "," << y;   // darker: itself
            EXPECT_EQ(coloured.At(x, y), edge ? in.At(x, y) : RGB(9, 8, 7)) << x << "," << y;
        }
    MemoryArea black(4, 3);
    // A shade of -255 takes Grey(60) at (1, 0) below zero; the expected result shows that it
    // clamps to black.
    dlg.PreviewEdgeShaded(&in.dc, &black.dc, 4, 3, 1, -255);
    EXPECT_EQ(black.At(1, 0), RGB(0, 0, 0));
}

TEST(SprayPreview, OilTakesTheFirstCellOfTheMostFrequentClass)
{
    // r = 1, q = 50. Top-left corner: the mirrored window holds the diagonal
    // neighbour four times, so its class wins.
    MemoryArea in(3, 3, [](int x, int y) {
        // Row 2 is all zeros, and the top-left window mirrors across the borders, so the cell (1,
        // 1), with value 240, appears in four of the nine window cells.
        static const int v[3][3] = {{0, 60, 120}, {180, 240, 0}, {0, 0, 0}};
        return Grey(v[y][x]);
    });
    CSprayDlg dlg;
    MemoryArea out(3, 3);
    dlg.PreviewOilPainting(&in.dc, &out.dc, 3, 3, 1, 50);
    // In the mirrored window, class 240 / 50 = 4 appears four times, which beats classes 3, 1 and
    // 0, so the first cell of class 4 supplies the colour.
    EXPECT_EQ(out.At(0, 0), Grey(240));
    // Every class different (q = 1 and distinct lumas): unchanged.
    MemoryArea distinct(3, 3, [](int x, int y) { return Grey(20 * (3 * y + x) + 5); });
    MemoryArea same(3, 3);
    // The values 5, 25, ..., 165 with q = 1 fall into nine distinct classes, so the centre window
    // has no repeated class and every count is 0.
    dlg.PreviewOilPainting(&distinct.dc, &same.dc, 3, 3, 1, 1);
    EXPECT_EQ(same.At(1, 1), distinct.At(1, 1));
}

// The plain rule: for each window cell the number of later cells of its class;
// the largest count wins, the lowest-numbered cell on a tie; 0 keeps the pixel.
COLORREF PlainOil(const MemoryArea& a, int x, int y, int r, int q)
{
    // Reflects an out-of-range coordinate to the other side of c; the clamp handles areas narrower
    // than the window, for example w = 2, c = 0, d = 5 gives 5, then -5, then 0.
    auto mirror = [](int c, int d, int n) {
        int m = c + d;
        if (m < 0 || m > n - 1)
            m = c - d;
        return std::clamp(m, 0, n - 1);
    };
    std::vector<COLORREF> colour;
    std::vector<int> cls;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const COLORREF c = a.At(mirror(x, dx, a.w), mirror(y, dy, a.h));
            colour.push_back(c);
            // Integer luma with weights 0.11, 0.59 and 0.30 for blue, green and red, truncated
            // toward zero.
            const int Y = static_cast<int>(0.11 * GetBValue(c) + 0.59 * GetGValue(c) + 0.30 * GetRValue(c));
            // Lumas are binned by integer division by q, so q = 50 puts 0..49 into class 0, 50..99
            // into class 1, and so on.
            cls.push_back(Y / q);
        }
    // bestCount starts at -1, so cell 0 is always taken first; the strict comparison below then
    // keeps the lowest index on a tie.
    int bestK = 0, bestCount = -1;
    for (size_t k = 0; k < cls.size(); ++k) {
        int count = 0;
        // Only later cells are counted, so the first cell of a class with n members scores n - 1,
        // and the first cell of the most frequent class wins.
        for (size_t l = k + 1; l < cls.size(); ++l)
            count += cls[l] == cls[k];
        if (count > bestCount) {
            bestCount = count;
            bestK = static_cast<int>(k);
        }
    }
    // A best count of 0 means that no two cells share a class, and then the pixel keeps its own
    // colour.
    return bestCount > 0 ? colour[bestK] : a.At(x, y);
}

TEST(SprayPreview, OilHistogramGivesThePairwiseWinner)
{
    // The channels mix x and y through different formulas, so nearby windows hold varied lumas and
    // the classes and ties differ from pixel to pixel.
    MemoryArea in(19, 13, [](int x, int y) { return RGB((x * 53 + y * 7) & 255, (y * 91 + x * x) & 255, (x * y * 13) & 255); });
    CSprayDlg dlg;
    // The pairs cover a small window with coarse classes, a larger window, a window wider than
    // much of the area, and q = 1 where almost every luma has its own class.
    for (auto [r, q] : {std::pair{1, 50}, std::pair{2, 10}, std::pair{5, 30}, std::pair{3, 1}}) {
        MemoryArea out(19, 13);
        dlg.PreviewOilPainting(&in.dc, &out.dc, 19, 13, r, q);
        ExpectAreaIs(out, [&](int x, int y) { return PlainOil(in, x, y, r, q); },
                     "r=" + std::to_string(r) + " q=" + std::to_string(q));
    }
}

TEST(SprayPreview, OilOnAreaNarrowerThanWindow)
{
    // The window of radius 5 reaches far past both sides of a 2 x 1 area, so every sampled cell
    // must be clamped back into the area.
    MemoryArea in(2, 1, [](int x, int) { return Grey(x ? 200 : 10); });
    CSprayDlg dlg;
    MemoryArea out(2, 1);
    dlg.PreviewOilPainting(&in.dc, &out.dc, 2, 1, 5, 10);   // cells clamp into the area
    EXPECT_NE(out.At(0, 0), CLR_INVALID);
}

// ---- the spray dialog --------------------------------------------------------------------

struct ModeCase {
    // Value written to the dialog before DoModal; it selects which controls and labels the dialog
    // shows.
    int mode;
    const char* title;
    const char* label1;
    int min1, max1, pos1;
    // True when slider 1067, its label 1212 and its echo 1056 must be visible.
    bool second;
    const char* label2;
    int min2, max2, pos2;
    // Expected text of echo 1056 at the opening position; the angle mode adds a degree sign.
    const char* echo2;
    // True when controls 1226, 1224 and 1225 must be visible.
    bool colour;
};

class SprayDialogModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SprayDialogModes, OpensAsTheTableSays)
{
    const ModeCase& c = GetParam();
    PreviewImage image(300, 200, [](int x, int y) { return RGB(x & 255, y, 77); });
    UiDriver ui;
    bool ran = false;
    // The handler runs when dialog 175 opens; ran confirms that it was reached before DoModal
    // returned.
    ui.OnDialog(175, [&](CDialog& d) {
        ran = true;
        Repaint(d);
        EXPECT_EQ(Title(d), c.title);
        EXPECT_EQ(d.GetDlgItemTextString(1217), c.label1);
        ExpectRange(d, 1066, c.min1, c.max1, c.pos1);
        EXPECT_EQ(d.GetDlgItemTextString(1055), std::to_string(c.pos1));
        // The second slider's label, slider and echo are checked as one group: all visible or all
        // hidden.
        for (int id : {1212, 1067, 1056})
            EXPECT_EQ(Visible(d, id), c.second) << id;
        if (c.second) {
            EXPECT_EQ(d.GetDlgItemTextString(1212), c.label2);
            ExpectRange(d, 1067, c.min2, c.max2, c.pos2);
            EXPECT_EQ(d.GetDlgItemTextString(1056), c.echo2);
        }
        for (int id : {1226, 1224, 1225})
            EXPECT_EQ(Visible(d, id), c.colour) << id;
        if (c.colour) {
            EXPECT_EQ(d.GetDlgItemTextString(1226), "描画色");
        }
        UiDriver::PressOK(d);
    });
    CSprayDlg dlg;
    dlg.m_mode = c.mode;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(dlg.m_value1, c.pos1);
    // Modes without a second slider must leave m_value2 at 0 after OK.
    EXPECT_EQ(dlg.m_value2, c.second ? c.pos2 : 0);
}

// The generator names each case Mode followed by its number, so a failure names the mode directly.
INSTANTIATE_TEST_SUITE_P(
    All, SprayDialogModes,
    ::testing::Values(
        ModeCase{0, "スプレー（均等）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{1, "カットガラス（縦横）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{2, "ブロックガラス", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{3, "砂絵", "半径", 2, 300, 100, false, "", 0, 0, 0, "", false},
        ModeCase{4, "スプレー（水平）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{5, "スプレー（垂直）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{6, "スプレー（右上がり）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{7, "スプレー（左上がり）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{8, "スプレー（任意の角度）", "半径", 2, 300, 10, true, "角度", -90, 90, 0, "0°", false},
        ModeCase{9, "ライン（水平）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{10, "ライン（垂直）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{11, "油絵", "半径", 1, 5, 1, true, "粗さ", 1, 50, 10, "10", false},
        ModeCase{12, "ランダム（横）", "幅", 2, 300, 10, true, "高さ", 1, 50, 10, "10", false},
        ModeCase{13, "ランダム（縦）", "高さ", 2, 300, 10, true, "幅", 1, 50, 10, "10", false},
        ModeCase{14, "カットガラス（水平）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{15, "カットガラス（垂直）", "半径", 2, 300, 10, false, "", 0, 0, 0, "", false},
        ModeCase{16, "ノイズ（全面カラー）", "効果", 1, 255, 50, false, "", 0, 0, 0, "", false},
        ModeCase{17, "ノイズ（全面グレー）", "効果", 1, 255, 50, false, "", 0, 0, 0, "", false},
        ModeCase{18, "エッジ（濃淡で描く）", "閾値", 1, 254, 1, true, "濃淡", -255, 255, -50, "-50", false},
        ModeCase{19, "エッジ（指定色で描く）", "閾値", 1, 254, 1, false, "", 0, 0, 0, "", true},
        ModeCase{20, "砂絵（単一色・白ベース）", "半径", 2, 300, 100, false, "", 0, 0, 0, "", true},
        ModeCase{21, "砂絵（単一色・黒ベース）", "半径", 2, 300, 100, false, "", 0, 0, 0, "", true}),
    [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

TEST(SprayDialog, AngleEchoFollowsTheSlider)
{
    PreviewImage image(50, 40, [](int x, int y) { return RGB(x, y, 0); });
    CSprayDlg dlg;
    dlg.m_mode = 8;
    ASSERT_EQ(ActAndOK(dlg, 175, [&](CDialog& d) {
        // Moving slider 1067 must update echo 1056 right away with the degree sign, and slider
        // 1066 must update echo 1055 without one.
        UiDriver::SetSliderPos(d, 1067, -90);
        EXPECT_EQ(d.GetDlgItemTextString(1056), "-90°");
        UiDriver::SetSliderPos(d, 1066, 37);
        EXPECT_EQ(d.GetDlgItemTextString(1055), "37");
    }), IDOK);
    EXPECT_EQ(dlg.m_value1, 37);
    // After OK, both values are the last slider positions, not the positions the dialog opened
    // with.
    EXPECT_EQ(dlg.m_value2, -90);
}

// The colour of each colour mode lives under its own key; it is stored when
// the colour dialog closes with OK, even when the effect is then cancelled.
TEST(SprayDialog, ColoursKeptPerKeyWhenCancelled)
{
    PreviewImage image(60, 40, [](int, int) { return RGB(0, 0, 0); });
    // All three colour keys start as white, so any change to one key can be told apart from the
    // other two.
    WriteProfileInt("color", "edge_color", 0x00FFFFFF);
    WriteProfileInt("color", "sand2_color", 0x00FFFFFF);
    WriteProfileInt("color", "sand3_color", 0x00FFFFFF);
    UiDriver ui;
    ui.OnDialog(175, [&](CDialog& d) {
        Repaint(d);
        // Swatch 1224 is painted from the stored edge_color before the colour button is pressed.
        EXPECT_EQ(Pixel(d, 1224, 3, 3), RGB(255, 255, 255));
        UiDriver::Click(d, 1225);
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1224, 3, 3), RGB(10, 20, 30));
        UiDriver::PressCancel(d);
    });
    // The colour dialog must open with the stored colour as its initial value, and it answers
    // RGB(10, 20, 30).
    ui.AnswerColorDialog(RGB(10, 20, 30), [](COLORREF initial) { EXPECT_EQ(initial, RGB(255, 255, 255)); });
    CSprayDlg first;
    first.m_mode = 19;
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    // The colour chosen in the colour dialog is written to the profile even though the spray
    // dialog was cancelled.
    EXPECT_EQ(GetProfileInt("color", "edge_color", 0), static_cast<int>(RGB(10, 20, 30)));
    // Mode 19 writes only edge_color; the sand key stays white.
    EXPECT_EQ(GetProfileInt("color", "sand2_color", 0), 0x00FFFFFF);

    // A cancelled colour dialog stores nothing.
    ui.OnDialog(175, [&](CDialog& d) {
        UiDriver::Click(d, 1225);
        UiDriver::PressOK(d);
    });
    // A colour dialog closed without a colour leaves m_color as loaded from sand2_color and writes
    // nothing.
    ui.AnswerColorDialog(std::nullopt);
    CSprayDlg second;
    second.m_mode = 20;
    EXPECT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(second.m_color, 0x00FFFFFFu);
    EXPECT_EQ(GetProfileInt("color", "sand2_color", 0), 0x00FFFFFF);

    ui.OnDialog(175, [&](CDialog& d) { UiDriver::PressOK(d); });
    CSprayDlg third;
    third.m_mode = 19;
    EXPECT_EQ(third.DoModal(), IDOK);
    // A new dialog in mode 19 reads the colour that the first dialog stored under edge_color.
    EXPECT_EQ(third.m_color, RGB(10, 20, 30));
}

TEST(SprayDialog, EveryModePaintsItsPreviewTwiceAlike)
{
    PreviewImage image(400, 300, [](int x, int y) { return RGB((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255); });
    for (int mode = 0; mode <= 21; ++mode) {
        WithDialog<CSprayDlg>(175, mode, [&](CSprayDlg& s, CDialog&) {
            const std::vector<COLORREF> first = PaintAndSample(s, 1063, 5, 7);
            // PreviewRuns counts preview computations; the second paint must raise it, so the
            // equal samples come from a fresh computation rather than a cached picture.
            const int runs = s.PreviewRuns();
            EXPECT_GE(runs, 1) << mode;
            const std::vector<COLORREF> second = PaintAndSample(s, 1063, 5, 7);
            EXPECT_GT(s.PreviewRuns(), runs);
            EXPECT_EQ(first, second) << "mode " << mode;
        });
    }
}

// ---- the moving spray ---------------------------------------------------------------------

class SprayMoveDialog : public ::testing::Test {
protected:
    // Every moving-spray test sees a 1920 x 1080 desktop, so the window geometry is fixed.
    void SetUp() override
    {
        const CRect desk(0, 0, 1920, 1080);
        SetDesktopWindowRectForTesting(&desk);
    }
    // Passing nullptr clears the test desktop so that later tests do not inherit it.
    void TearDown() override { SetDesktopWindowRectForTesting(nullptr); }
};

TEST_F(SprayMoveDialog, FillsTheDesktopAndShowsTheImageNeverEnlarged)
{
    PreviewImage image(120, 80, [](int x, int y) { return RGB(x, y, 9); });
    CSprayMoveDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 191, [&](CDialog& d) {
        CRect win;
        d.GetWindowRect(&win);
        // The window is centred with 75 pixels at each side and 30 at the top and bottom: (1920 -
        // 1770) / 2 = 75 and (1080 - 1020) / 2 = 30.
        EXPECT_EQ(win.left, 75);
        EXPECT_EQ(win.top, 30);
        EXPECT_EQ(win.Width(), 1770);
        EXPECT_EQ(win.Height(), 1020);
        // A 120 x 80 image fits, so static 1064 shows it at its own size.
        EXPECT_EQ(ClientSize(d, 1064), CSize(120, 80));
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(1214));
        EXPECT_EQ(combo->GetCount(), 6);
        EXPECT_EQ(combo->GetLBText(5), "指定ポイントから周辺へ");
        EXPECT_EQ(combo->GetCurSel(), 0);
        EXPECT_EQ(Slider(d, 1066)->GetPos(), 10);
        // OK sits on the row 950 of the client area, at x = 1770 - 220.
        CRect ok;
        d.GetDlgItem(IDOK)->GetWindowRect(&ok);
        d.ScreenToClient(&ok);
        // OK sits 220 pixels in from the window's right edge: 1770 - 220 = 1550.
        EXPECT_EQ(ok.left, 1550);
        EXPECT_EQ(ok.top, 950);
        UiDriver::SelectCombo(d, 1214, 5);
    }), IDOK);
    EXPECT_EQ(dlg.m_direction, 5);
    EXPECT_EQ(dlg.m_radius, 10);
    // The centre stays at 0, 0 when no click picks it.
    EXPECT_EQ(dlg.m_centerX, 0);   // no click: the lower-left corner
    EXPECT_EQ(dlg.m_centerY, 0);
}

TEST_F(SprayMoveDialog, LargeImageIsReducedAndAClickSetsTheCentre)
{
    PreviewImage image(4000, 3000, [](int x, int y) { return RGB(x & 255, y & 255, 0); });
    CSprayMoveDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 191, [&](CDialog& d) {
        const CSize shown = ClientSize(d, 1064);
        EXPECT_LT(shown.cx, 4000);
        // The reduced width must fit inside the window width minus 36 pixels.
        EXPECT_LE(shown.cx, 1770 - 36);
        // A click does nothing until direction 5 is chosen.
        const CPoint p = OnStatic(d, 1064, shown.cx / 2, shown.cy / 2);
        // This click comes before direction 5 is chosen, so it must leave the centre unchanged.
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseUp(d, p.x, p.y);
        EXPECT_EQ(static_cast<CSprayMoveDlg&>(d).m_centerX, 0);
        UiDriver::SelectCombo(d, 1214, 5);
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseUp(d, p.x, p.y);
    }), IDOK);
    // The middle of the reduced picture maps back to about (2000, 1500); the tolerance of 8 allows
    // for rounding in the scale.
    EXPECT_NEAR(dlg.m_centerX, 2000, 8);
    EXPECT_NEAR(dlg.m_centerY, 1500, 8);
}

// The opening, a new direction and the release of a click that picks the
// centre compute the preview once each (the press and the moves show the
// image untreated); the idle dialog computes nothing.
TEST_F(SprayMoveDialog, OneComputationPerRequestAndNoneWhileIdle)
{
    PreviewImage image(300, 200, [](int x, int y) { return RGB(x & 255, y & 255, 9); });
    CSprayMoveDlg dlg;
    CheckAndCancel(dlg, 191, [&](CDialog& d) {
        // Idle must not compute anything; the only run so far comes from the opening.
        Idle(d);
        EXPECT_EQ(dlg.PreviewRuns(), 1);
        UiDriver::SelectCombo(d, 1214, 5);
        Idle(d);
        EXPECT_EQ(dlg.PreviewRuns(), 2);
        const CPoint p = OnStatic(d, 1064, 100, 80);
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseMove(d, p.x + 5, p.y);
        Idle(d);
        // The press and the move show the untreated image, so the count stays at 2.
        EXPECT_EQ(dlg.PreviewRuns(), 2);
        UiDriver::MouseUp(d, p.x + 10, p.y);
        Idle(d);
        EXPECT_EQ(dlg.PreviewRuns(), 3);
        // The centre comes from the release point, 100 + 10, not the press; the 300 x 200 image is
        // unscaled, so 110 is also the image column.
        EXPECT_EQ(dlg.m_centerX, 110);
    });
}

// The display size and the centre multiply and divide by the
// single-precision scale in double: 1735 x 942 is shown 1694 x 919 (920 in
// float), and a click 613 pixels in on 1740 x 1305 (shown 1226 x 920) is
// column 869 (870 in float).
TEST_F(SprayMoveDialog, ScaleArithmeticInDouble)
{
    {
        PreviewImage image(1735, 942, [](int x, int y) { return RGB(x & 255, y & 255, 0); });
        WithDialog<CSprayMoveDlg>(
            191, [](CSprayMoveDlg&, CDialog& d) { EXPECT_EQ(ClientSize(d, 1064), CSize(1694, 919)); });
    }
    PreviewImage image(1740, 1305, [](int x, int y) { return RGB(x & 255, y & 255, 0); });
    CSprayMoveDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 191, [&](CDialog& d) {
        // One scale is used on both axes: 1740 x 1305 is shown 1226 x 920.
        EXPECT_EQ(ClientSize(d, 1064), CSize(1226, 920));
        UiDriver::SelectCombo(d, 1214, 5);
        const CPoint p = OnStatic(d, 1064, 613, 613);
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseUp(d, p.x, p.y);
    }), IDOK);
    EXPECT_EQ(dlg.m_centerX, 869);
    // The click maps to 869 on both axes; the centre's y is counted from the bottom edge, so it
    // becomes 1305 - 869 = 436.
    EXPECT_EQ(dlg.m_centerY, 1305 - 869);
}

TEST(SprayMovePreview, CentreAndZeroRadius)
{
    MemoryArea in(21, 15, [](int x, int y) { return RGB(x * 12, y * 17, 5); });
    CSprayMoveDlg dlg;
    dlg.m_direction = 4;
    MemoryArea out(21, 15);
    // Direction 4 spreads out from the middle, (21 / 2, 15 / 2) = (10, 7).
    dlg.PreviewSprayMove(0, 0, &in.dc, &out.dc, 21, 15, 40);
    // The centre (10, 7) counted from the bottom: screen row 14 - 7.
    EXPECT_EQ(out.At(10, 7), in.At(10, 7));
    // The centre row moves only horizontally, the centre column only vertically.
    for (int x = 0; x < 21; ++x)
        EXPECT_EQ(GetGValue(out.At(x, 7)), GetGValue(in.At(x, 7)));
    for (int y = 0; y < 15; ++y)
        EXPECT_EQ(GetRValue(out.At(10, y)), GetRValue(in.At(10, y)));
    // R = 0 skips every move, and R = 1 makes every offset rand() % 1 - 0 = 0, so in both cases
    // the output must equal the input.
    for (int R : {0, 1}) {
        MemoryArea same(21, 15);
        dlg.m_direction = 5;
        dlg.PreviewSprayMove(3, 4, &in.dc, &same.dc, 21, 15, R);
        ExpectSameAreas(same, in, "R=" + std::to_string(R));
    }
}

TEST(SprayMovePreview, RightToLeftKeepsTheRightColumn)
{
    MemoryArea in(30, 10, [](int x, int y) { return RGB(x * 8, y * 20, 0); });
    CSprayMoveDlg dlg;
    dlg.m_direction = 0;
    MemoryArea out(30, 10);
    // Direction 0 uses L = w = 30; at x = 29 the offset is d * 1 / 30, and |d| stays below 30, so
    // it truncates to 0 and the right column is kept.
    dlg.PreviewSprayMove(0, 0, &in.dc, &out.dc, 30, 10, 20);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(out.At(29, y), in.At(29, y));
}

// The moving spray's rule written as plainly as it reads: the image read
// pixel by pixel into a cache (rows from the bottom), a whole result that
// starts as the cache, one draw per pixel, and the static's picture (rows
// from the top) given back.
std::vector<COLORREF> PlainSprayMove(const MemoryArea& in, int direction, int cx, int cy, int w, int h, int R)
{
    // The cache holds the image with row 0 at the bottom, matching the routine's bottom-up
    // coordinates.
    std::vector<COLORREF> cache(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            cache[y * w + x] = in.At(x, h - 1 - y);
    // Results are written into a separate copy and every read comes from the cache, so a pixel
    // moved earlier is never moved again.
    std::vector<COLORREF> result = cache;
    // Reseeding with 0 reproduces the routine's random sequence, one rand() call per pixel in
    // row-major order.
    crt::srand(0);
    const auto dist = [](double a, double b) { return static_cast<int>(std::sqrt(a * a + b * b)); };
    // L normalises the offsets: the width for directions 0 and 1, the height for 2 and 3, the
    // centre-to-corner distance for 4, and for 5 the distance from the chosen centre to its
    // farthest corner.
    const int L = direction <= 1   ? w
                  : direction <= 3 ? h
                  : direction == 4 ? dist(h / 2, w / 2)
                                   : std::max({dist(cx, cy), dist(w - cx, cy), dist(cx, h - cy), dist(w - cx, h - cy)});
    // A zero radius, or an L of 0 that would divide by zero, leaves the result equal to the cache.
    if (R >= 1 && L >= 1)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The rand() call happens before the centre check below, so skipping the centre
                // pixel still uses up one random number.
                const double d = crt::rand() % R - R / 2;
                int dx = 0, dy = 0;
                if (direction == 0)
                    dx = static_cast<int>(d * (w - x) / L);
                else if (direction == 1)
                    dx = static_cast<int>(d * x / L);
                else if (direction == 2)
                    dy = static_cast<int>(d * (h - y) / L);
                else if (direction == 3)
                    dy = static_cast<int>(d * y / L);
                else {
                    const double u = (direction == 4 ? w / 2 : cx) - static_cast<double>(x);
                    const double v = (direction == 4 ? h / 2 : cy) - static_cast<double>(y);
                    // The centre pixel has no direction, so it keeps its cached colour.
                    if (u == 0 && v == 0)
                        continue;
                    // When u is 0, t becomes ±infinity, so the else branch runs and 1 / t = 0
                    // makes dx zero: the centre column moves only vertically.
                    const double t = v / u;
                    // The axis with the larger distance gets the scaled offset, and the other axis
                    // follows along the line through the centre.
                    if (std::fabs(t) < 1) {
                        dx = static_cast<int>(d * dist(u, v) / L);
                        dy = static_cast<int>(dx * t);
                    } else {
                        dy = static_cast<int>(d * dist(u, v) / L);
                        dx = static_cast<int>((1 / t) * dy);
                    }
                }
                // The four mirror positions are tried in this order, and the first one inside the
                // area supplies the pixel; if none fits, the pixel keeps its cached colour.
                for (const auto& [row, col] : {std::pair(y + dy, x + dx), std::pair(y - dy, x + dx),
                                               std::pair(y + dy, x - dx), std::pair(y - dy, x - dx)})
                    if (row >= 0 && row < h && col >= 0 && col < w) {
                        result[y * w + x] = cache[row * w + col];
                        break;
                    }
            }
    // The rows are flipped back so that row 0 is at the top, as the static shows them.
    std::vector<COLORREF> screen(result.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(&result[(h - 1 - y) * w], w, &screen[y * w]);
    return screen;
}

// The routine gives the plain rule's picture in every direction, on an area
// taller than the bands it writes in, and reads the image only once: a
// second preview on other pixels still shows the first ones, moved anew.
TEST(SprayMovePreview, EveryDirectionAsThePlainRule)
{
    const int w = 71, h = 77;
    MemoryArea in(w, h, [](int x, int y) { return RGB(x * 3, y * 3, (x * y) & 255); });
    MemoryArea other(w, h, [](int, int) { return RGB(1, 2, 3); });
    struct Case {
        int direction, cx, cy, R;
    };
    // The cases cover each direction, a centre inside the area, a centre outside it at (80, -5),
    // and R = 1, where nothing moves.
    const Case cases[] = {{0, 0, 0, 20}, {1, 0, 0, 33}, {2, 0, 0, 9},   {3, 0, 0, 40},
                          {4, 0, 0, 25}, {5, 12, 60, 30}, {5, 80, -5, 17}, {4, 0, 0, 1}};
    for (const Case& c : cases) {
        CSprayMoveDlg dlg;
        dlg.m_direction = c.direction;
        const std::vector<COLORREF> want = PlainSprayMove(in, c.direction, c.cx, c.cy, w, h, c.R);
        // The same dialog previews twice; the second source holds a uniform colour, yet the
        // expected picture is the first image moved again.
        for (CDC* mem : {&in.dc, &other.dc}) {
            MemoryArea out(w, h);
            dlg.PreviewSprayMove(c.cx, c.cy, mem, &out.dc, w, h, c.R);
            ExpectAreaIs(out, [&](int x, int y) { return want[y * w + x]; },
                         "direction " + std::to_string(c.direction) + ", R " + std::to_string(c.R) +
                             (mem == &in.dc ? "" : ", second preview"));
        }
    }
}

// ---- the added noise -----------------------------------------------------------------------

TEST(AddNoiseDialog, OpensWithGridDotsEveryHundredPixels)
{
    // A black 500 x 400 image makes every painted grid dot show clearly as red.
    PreviewImage image(500, 400, [](int, int) { return RGB(0, 0, 0); });
    WriteProfileInt("color", "Noise", static_cast<int>(RGB(255, 0, 0)));
    CAddNoiseDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 144, [&](CDialog& d) {
        Repaint(d);
        EXPECT_EQ(d.GetDlgItemTextString(1055), "1");
        EXPECT_EQ(d.GetDlgItemTextString(1056), "100");
        // Button 1059 is checked and 1060 unchecked at opening; clicking 1060 later sets
        // m_noiseType to 1.
        EXPECT_EQ(d.IsDlgButtonChecked(1059), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(1060), BST_UNCHECKED);
        EXPECT_EQ(Pixel(d, 1048, 5, 5), RGB(255, 0, 0));
        // With size 1 and step 100, dots fall at (0, 0) and (100, 100), while (1, 0) and (50, 0)
        // stay black.
        EXPECT_EQ(Pixel(d, 1063, 0, 0), RGB(255, 0, 0));
        EXPECT_EQ(Pixel(d, 1063, 100, 100), RGB(255, 0, 0));
        EXPECT_EQ(Pixel(d, 1063, 1, 0), RGB(0, 0, 0));
        EXPECT_EQ(Pixel(d, 1063, 50, 0), RGB(0, 0, 0));
        // A typed size shows after "表示の更新".
        UiDriver::SetText(d, 1055, "3");
        UiDriver::Click(d, 1072);
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1063, 2, 2), RGB(255, 0, 0));
        EXPECT_EQ(Pixel(d, 1063, 3, 0), RGB(0, 0, 0));
        // Size 3 grows each dot to cover 0..2, so (2, 2) is red and (3, 0) stays black.
        UiDriver::Click(d, 1060);
    }), IDOK);
    // The channels come from the profile colour RGB(255, 0, 0).
    EXPECT_EQ(dlg.m_noiseType, 1);
    EXPECT_EQ(dlg.m_size, 3);
    EXPECT_EQ(dlg.m_roughness, 100);
    EXPECT_EQ(dlg.m_red, 255);
    EXPECT_EQ(dlg.m_green, 0);
    EXPECT_EQ(dlg.m_blue, 0);
}

TEST(AddNoiseDialog, SizeOutOfRangeKeepsTheDialogOpen)
{
    PreviewImage image(50, 50, [](int, int) { return RGB(0, 0, 0); });
    UiDriver ui;
    int oks = 0;
    ui.OnDialog(144, [&](CDialog& d) {
        // A size of 0 is out of range; the repaint must still work because the preview reads its
        // step from the spin, which stays within 1..10.
        UiDriver::SetText(d, 1055, "0");
        // The preview reads the spin, which stays in 1..10: no step of 0.
        static_cast<CEffectPreviewDlg&>(d).RequestRepaint();
        Repaint(d);
        // This OK is rejected with the 1..10 message, and the dialog stays open for the next step.
        UiDriver::PressOK(d);
        ++oks;
        UiDriver::SetText(d, 1055, "10");
        UiDriver::SetText(d, 1056, "10001");
        UiDriver::PressOK(d);
        ++oks;
        UiDriver::SetText(d, 1056, "10000");
        UiDriver::PressOK(d);
    });
    CAddNoiseDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Two rejected OKs, one for the size and one for roughness 10001, come before the accepted one
    // at 10000.
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"1 から 10 までの整数を入力してください。",
                                                          "10 から 10000 までの整数を入力してください。"}));
    EXPECT_EQ(dlg.m_size, 10);
    EXPECT_EQ(dlg.m_roughness, 10000);
    EXPECT_EQ(dlg.m_noiseType, 0);
}

TEST(AddNoiseDialog, ColourStoredEvenWhenCancelled)
{
    PreviewImage image(50, 50, [](int, int) { return RGB(0, 0, 0); });
    WriteProfileInt("color", "Noise", 0x00FFFFFF);
    UiDriver ui;
    ui.OnDialog(144, [&](CDialog& d) {
        UiDriver::Click(d, 1057);
        UiDriver::PressCancel(d);
    });
    ui.AnswerColorDialog(RGB(1, 2, 3));
    CAddNoiseDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The colour is stored when the colour dialog closes with OK, even though the noise dialog
    // itself was cancelled.
    EXPECT_EQ(GetProfileInt("color", "Noise", 0), static_cast<int>(RGB(1, 2, 3)));
}

}  // namespace
