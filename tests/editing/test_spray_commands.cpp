// The spray and noise commands through SendCommand: each dialog answered,
// the image equal to the operation's result, the history line, progress
// range, undo, Cancel, and the fixed noise that records nothing.
#include <functional>
#include <string>
#include <vector>

#include "editing/SprayIds.h"
#include "tests/editing/EditorFixture.h"

using namespace editor_test;

namespace {

using SprayCommands = EditorTest;

// Each row pairs a command id with its expected history line, the dialog template, the slider
// values to set and the operation whose result the image must equal. Every row here uses template
// 175, and rows with a second slider pass both values in the same order to their operation.
TEST_F(SprayCommands, EverySprayDialogCommandRecordsItsStep)
{
    // One colour, held as an int, feeds both the profile entries written below and the expected
    // calls of the three colour commands, so the two sides agree only while both use c.
    const int c = static_cast<int>(RGB(30, 60, 90));
    const std::vector<CommandCase> cases = {
        {ID_EFFECT_SPRAY_EVEN, "スプレー（均等）", 175, Sliders({{1066, 5}}), [](CQzImage& i) { i.SprayEven(5); }},
        {ID_EFFECT_CUT_GLASS_GRID, "カットガラス（縦横）", 175, Sliders({{1066, 4}}), [](CQzImage& i) { i.CutGlassGrid(4); }},
        {ID_EFFECT_BLOCK_GLASS, "ブロックガラス", 175, Sliders({{1066, 6}}), [](CQzImage& i) { i.BlockGlass(6); }},
        {ID_EFFECT_SAND_ART, "砂絵", 175, Sliders({{1066, 3}}), [](CQzImage& i) { i.SandArt(3); }},
        {ID_EFFECT_SPRAY_HORIZONTAL, "スプレー（水平）", 175, Sliders({{1066, 7}}), [](CQzImage& i) { i.SprayHorizontal(7); }},
        {ID_EFFECT_SPRAY_VERTICAL, "スプレー（垂直）", 175, Sliders({{1066, 7}}), [](CQzImage& i) { i.SprayVertical(7); }},
        {ID_EFFECT_SPRAY_RISING_RIGHT, "スプレー（右上がり）", 175, Sliders({{1066, 5}}),
         [](CQzImage& i) { i.SprayRisingRight(5); }},
        {ID_EFFECT_SPRAY_RISING_LEFT, "スプレー（左上がり）", 175, Sliders({{1066, 5}}),
         [](CQzImage& i) { i.SprayRisingLeft(5); }},
        {ID_EFFECT_SPRAY_ANGLE, "スプレー（任意の角度）", 175, Sliders({{1066, 8}, {1067, 60}}),
         [](CQzImage& i) { i.SprayAngle(8, 60); }},
        {ID_EFFECT_LINE_HORIZONTAL, "ライン（水平）", 175, Sliders({{1066, 4}}), [](CQzImage& i) { i.StreaksHorizontal(4, 1); }},
        {ID_EFFECT_LINE_VERTICAL, "ライン（垂直）", 175, Sliders({{1066, 4}}), [](CQzImage& i) { i.StreaksVertical(4, 1); }},
        {ID_EFFECT_OIL_PAINTING, "油絵", 175, Sliders({{1066, 2}, {1067, 30}}), [](CQzImage& i) { i.OilPainting(2, 30); }},
        {ID_EFFECT_RANDOM_HORIZONTAL, "ランダム（横）", 175, Sliders({{1066, 5}, {1067, 2}}),
         [](CQzImage& i) { i.StreaksHorizontal(5, 2); }},
        {ID_EFFECT_RANDOM_VERTICAL, "ランダム（縦）", 175, Sliders({{1066, 5}, {1067, 3}}),
         [](CQzImage& i) { i.StreaksVertical(5, 3); }},
        {ID_EFFECT_CUT_GLASS_HORIZONTAL, "カットガラス（水平）", 175, Sliders({{1066, 3}}),
         [](CQzImage& i) { i.CutGlassHorizontal(3); }},
        {ID_EFFECT_CUT_GLASS_VERTICAL, "カットガラス（垂直）", 175, Sliders({{1066, 3}}),
         [](CQzImage& i) { i.CutGlassVertical(3); }},
        {ID_EFFECT_NOISE_COLOR, "ノイズ（全面カラー）", 175, Sliders({{1066, 40}}), [](CQzImage& i) { i.NoiseColor(40); }},
        {ID_EFFECT_NOISE_GRAY, "ノイズ（全面グレー）", 175, Sliders({{1066, 40}}), [](CQzImage& i) { i.NoiseGray(40); }},
        {ID_EFFECT_EDGE_SHADE, "エッジ（濃淡で描く）", 175, Sliders({{1066, 10}, {1067, -80}}),
         [](CQzImage& i) { i.EdgeShaded(10, -80); }},
        {ID_EFFECT_EDGE_COLOR, "エッジ（指定色で描く）", 175, Sliders({{1066, 10}}),
         [c](CQzImage& i) { i.EdgeColored(10, c); }},
        {ID_EFFECT_SAND_ART_SINGLE_COLOR_WHITE, "砂絵（単一色・白ベース）", 175, Sliders({{1066, 3}}),
         [c](CQzImage& i) { i.SandArtSingleColorWhite(3, c); }},
        {ID_EFFECT_SAND_ART_SINGLE_COLOR_BLACK, "砂絵（単一色・黒ベース）", 175, Sliders({{1066, 3}}),
         [c](CQzImage& i) { i.SandArtSingleColorBlack(3, c); }},
    };
    // Written before the image opens and before any command runs. The edge-colour command and the
    // two single-colour sand commands must read their colour from these keys, because their rows
    // expect the operation called with c.
    for (const char* key : {"edge_color", "sand2_color", "sand3_color"})
        WriteProfileInt("color", key, c);
    OpenImage(9, 7, Varied);
    RunCommands(cases, {.titles = true});
}

TEST_F(SprayCommands, CancelChangesNothing)
{
    OpenImage(6, 5, Varied);
    // Each pair is a command id and the template of the dialog it opens: 175 for the even spray,
    // 191 for the moving spray and 144 for the added noise.
    ExpectCancelChangesNothing({{ID_EFFECT_SPRAY_EVEN, 175}, {ID_EFFECT_SPRAY_MOVE, 191}, {ID_EFFECT_ADD_NOISE, 144}});
}

TEST_F(SprayCommands, ProgressRangeOfTheVerticalLineIsWidthPlusHeight)
{
    // An 11 x 7 image keeps the two sizes apart. The vertical line must give 11 + 7 = 18 and the
    // random vertical streaks 2 * 7 = 14; neither matches the width or height alone.
    OpenImage(11, 7, Varied);
    struct R {
        UINT id;
        int upper;
    };
    for (const R r : {R{ID_EFFECT_LINE_VERTICAL, 11 + 7}, R{ID_EFFECT_RANDOM_VERTICAL, 2 * 7}}) {
        // The range is read while the operation runs: the first progress step
        // reaches the main frame's bar.
        ASSERT_NO_FATAL_FAILURE(RunWithDialog(r.id, 175));
        // Started at -1, so a range that was never set cannot pass as a lower bound of 0.
        int lower = -1, upper = -1;
        g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, r.upper) << r.id;
    }
}

TEST_F(SprayCommands, MovingSprayFollowsTheDirection)
{
    OpenImage(12, 9, Varied);
    // Builds an answer that picks a direction by combo index and sets slider 1066 to 30, the first
    // argument of every expected spray-move call.
    const auto direction = [](int combo) {
        return [combo](CDialog& d) {
            UiDriver::SelectCombo(d, 1214, combo);
            UiDriver::SetSliderPos(d, 1066, 30);
        };
    };
    const char* line = "スプレー（移動）";
    // All four rows share one command id, one history line and one template. Only the combo index
    // (0, 3, 4 or 5) decides which operation the result must equal.
    RunCommands({{ID_EFFECT_SPRAY_MOVE, line, 191, direction(0), [](CQzImage& i) { i.SprayMoveRightToLeft(30); }},
                 {ID_EFFECT_SPRAY_MOVE, line, 191, direction(3), [](CQzImage& i) { i.SprayMoveBottomToTop(30); }},
                 {ID_EFFECT_SPRAY_MOVE, line, 191, direction(4), [](CQzImage& i) { i.SprayMoveFromCentre(30); }},
                 // No click: the lower-left corner.
                 {ID_EFFECT_SPRAY_MOVE, line, 191, direction(5), [](CQzImage& i) { i.SprayMoveFromPoint(30, 0, 0); }}});
}

TEST_F(SprayCommands, AddedNoiseOnGridAndAtRandom)
{
    // The noise colour comes from the profile, so both expected calls begin with its channels 250,
    // 10, 20.
    WriteProfileInt("color", "Noise", static_cast<int>(RGB(250, 10, 20)));
    OpenImage(30, 25, Varied);
    RunCommands({{ID_EFFECT_ADD_NOISE, "ノイズを加える", 144,
                  [](CDialog& d) {
                      // The 2 typed here reappears as the last two grid arguments, and the 12 as
                      // the two before them.
                      UiDriver::SetText(d, 1055, "2");
                      UiDriver::SetText(d, 1056, "12");
                  },
                  [](CQzImage& i) { i.AddNoiseGrid(250, 10, 20, 12, 12, 2, 2); }, 3 * 25},
                 {ID_EFFECT_ADD_NOISE, "ノイズを加える", 144,
                  [](CDialog& d) {
                      // Clicking 1060 turns the grid call into the random one. The 3 typed here is
                      // passed twice and the 10 last.
                      UiDriver::SetText(d, 1055, "3");
                      UiDriver::SetText(d, 1056, "10");
                      UiDriver::Click(d, 1060);
                  },
                  [](CQzImage& i) { i.AddNoiseRandom(250, 10, 20, 3, 3, 10); }}});
    // One step per accepted dialog: two rows, two steps.
    EXPECT_EQ(doc->m_history_count, 2);
}

// The fixed noise shows the dialog and runs on OK only (its settings are not
// used); it changes the image without a step, a line or a source copy left
// behind. Cancel changes nothing: with no step there would be no way back.
TEST_F(SprayCommands, FixedNoiseChangesOnlyThePictureAndOnlyOnOk)
{
    // An all-black start makes any added noise visible, which the ASSERT_NE below requires.
    OpenImage(40, 30, [](int, int) { return RGB(0, 0, 0); });
    const std::vector<int> original = Current();
    // Fixed arguments. The 7 typed into the dialog later must leave them unchanged.
    const std::vector<int> noisy = Expected([](CQzImage& i) { i.AddNoiseRandom(255, 255, 0, 3, 3, 100); });
    ASSERT_NE(noisy, original);
    // The temp_file counter is read before and compared after each case, so the command must not
    // take a number from it.
    const int counter = GetProfileInt("counter", "temp_file", -1);
    CProgressCtrl* bar = g_pMainFrame->GetProgressCtrl();
    // A range and position set by hand, so the checks below can tell that the command leaves the
    // bar as it found it.
    bar->SetRange32(0, 77);
    bar->SetPos(5);
    const BOOL shown = bar->IsWindowVisible();
    struct Case {
        bool ok;
        const std::vector<int>& after;
    };
    // Cancel runs first, while the image is still the original. After OK the noisy image stays,
    // since no step exists to undo.
    for (const Case& c : {Case{false, original}, Case{true, noisy}}) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        UiDriver ui;
        ui.OnDialog(144, [&](CDialog& d) {
            // Settings of its own that the command must not take.
            UiDriver::SetText(d, 1055, "7");
            c.ok ? UiDriver::PressOK(d) : UiDriver::PressCancel(d);
        });
        ASSERT_TRUE(SendCommand(ID_EFFECT_NOISE_FIXED));
        // The dialog opens in both cases, Cancel included.
        EXPECT_EQ(ui.OpenedDialogs().size(), 1u);
        int lower = -1, upper = -1;
        bar->GetRange(lower, upper);
        EXPECT_EQ(upper, 77);
        EXPECT_EQ(bar->GetPos(), 5);
        EXPECT_EQ(bar->IsWindowVisible(), shown);
        EXPECT_EQ(Current(), c.after);
        EXPECT_EQ(doc->m_history_count, 0);
        // The right list keeps its single line, so no history line was added.
        EXPECT_EQ(RightListLines().size(), 1u);
        EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), counter);
        EXPECT_TRUE(doc->m_image->IsSourceEmpty());
    }
}

TEST_F(SprayCommands, WithoutImageNothingOpens)
{
    UiDriver ui;
    // With no image neither command opens a dialog; the UiDriver would record any that did.
    SendCommand(ID_EFFECT_NOISE_FIXED);
    SendCommand(ID_EFFECT_SPRAY_EVEN);
    EXPECT_TRUE(ui.OpenedDialogs().empty());
}

}  // namespace
