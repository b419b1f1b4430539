// The geometry, print, edge, stripe, colour-filter and half-mirror commands
// through SendCommand: the image equal to the operation's result, the history
// line, undo, the quarter turns' sizes, the progress ranges and the stored
// colours of the colour-choice commands.
#include <gtest/gtest.h>

#include "editing/PilesIds.h"
#include "tests/editing/EditorFixture.h"

using namespace editor_test;

namespace {

using PilesCommands = EditorTest;

// Each channel depends on both x and y, wrapping at 256, so almost every operation gives a result
// that differs from its input.
COLORREF Pattern(int x, int y) { return RGB((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * y * 7 + 90) & 255); }

// The array is static so the returned pointer stays valid, and it is filled again on every call.
// Each expected operation and the command under test therefore get the same 16 thresholds.
const int* Matrix()
{
    static int m[16];
    CQzImage::FillOrderedDitherMatrix(m);
    return m;
}

TEST(PilesDither, MatrixIsSixteenTimesBayer)
{
    // These are the entries of the standard 4 x 4 Bayer matrix, 0 8 2 10 / 12 4 14 6 / 3 11 1 9 /
    // 15 7 13 5, each times 16: 8 gives 128 and 15 gives 240.
    const int want[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Matrix()[i], want[i]) << i;
}

TEST_F(PilesCommands, PlainCommandsRunTheirOperation)
{
    // No dialog; the progress ranges are those of the 9 x 6 image.
    const std::vector<CommandCase> cases = {
        {ID_EFFECT_PRINT_MONO_ORDERED, "モノクロの印刷物（組織的）", 0, {}, [](CQzImage& i) { i.PrintMonoOrdered(Matrix(), 4); }, 12},
        {ID_EFFECT_PRINT_COLOR_ORDERED, "カラーの印刷物（組織的）", 0, {}, [](CQzImage& i) { i.PrintColorOrdered(Matrix(), 4); }, 12},
        {ID_EFFECT_PRINT_MONO_DIFFUSION, "モノクロの印刷物（誤差拡散）", 0, {}, [](CQzImage& i) { i.PrintMonoDiffusion(); }, 12},
        {ID_EFFECT_PRINT_COLOR_DIFFUSION, "カラーの印刷物（誤差拡散）", 0, {}, [](CQzImage& i) { i.PrintColorDiffusion(); }, 24},
        {ID_EFFECT_PRINT_COLOR_THREE_LEVEL, "カラーの印刷物（３値化）", 0, {}, [](CQzImage& i) { i.PrintColorThreeLevel(); }, 24},
        {ID_EFFECT_PRINT_MONO_THREE_LEVEL, "モノクロの印刷物（３値化）", 0, {}, [](CQzImage& i) { i.PrintMonoThreeLevel(); }, 12},
        {ID_EFFECT_ROTATE_180, "180度回転", 0, {}, [](CQzImage& i) { i.Rotate180(); }, 12},
        {ID_EFFECT_EDGE_BLACK_BASE, "エッジ（黒ベース）", 0, {}, [](CQzImage& i) { i.EdgeBlackBase(); }, 12},
        {ID_EFFECT_EDGE_WHITE_BASE, "エッジ（白ベース）", 0, {}, [](CQzImage& i) { i.EdgeWhiteBase(); }, 12},
        {ID_EFFECT_HALF_MIRROR_HORIZONTAL, "水平に半分を反転", 0, {}, [](CQzImage& i) { i.HalfMirrorHorizontal(); }, 12},
        {ID_EFFECT_HALF_MIRROR_VERTICAL, "垂直に半分を反転", 0, {}, [](CQzImage& i) { i.HalfMirrorVertical(); }, 12},
        {ID_EFFECT_HALF_MIRROR_BOTH, "水平・垂直に半分を反転", 0, {}, [](CQzImage& i) { i.HalfMirrorBoth(); }, 12},
    };
    OpenImage(9, 6, Pattern);
    // With undo set, each command is also stepped back, so every case starts from the original
    // pattern.
    RunCommands(cases, {.undo = true});
}

TEST_F(PilesCommands, QuarterTurnsChangeTheSizeAndComeBack)
{
    OpenImage(9, 6, Pattern);
    const std::vector<int> original = Current();
    ASSERT_TRUE(SendCommand(ID_EFFECT_ROTATE_90_CW));
    EXPECT_EQ(doc->m_image->width, 6);
    EXPECT_EQ(doc->m_image->height, 9);
    // The range is the old width plus the old height: 9 + 6 = 15.
    EXPECT_EQ(ProgressUpper(), 9 + 6);
    ASSERT_TRUE(SendCommand(ID_EFFECT_ROTATE_90_CCW));
    EXPECT_EQ(doc->m_image->width, 9);
    EXPECT_EQ(doc->m_image->height, 6);
    // A clockwise turn followed by a counter-clockwise turn must give back exactly the original
    // pixels, not only the original size.
    EXPECT_EQ(Current(), original);
    const std::vector<std::string> lines = RightListLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "時計回りに90度回転");
    EXPECT_EQ(lines.back(), "反時計回りに90度回転");
}

TEST_F(PilesCommands, ColourChoiceStoresTheColourOnlyOnOk)
{
    struct Case {
        UINT id;
        const char* key;
        const char* line;
        std::function<void(CQzImage&, COLORREF)> op;
    };
    // Each colour command stores its chosen colour under its own profile key, and its colour
    // dialog starts at white.
    const std::vector<Case> cases = {
        {ID_EFFECT_STRIPE_HORIZONTAL, "stripe1", "ストライプ（水平）", [](CQzImage& i, COLORREF c) { i.StripesHorizontal(c); }},
        {ID_EFFECT_STRIPE_VERTICAL, "stripe2", "ストライプ（垂直）", [](CQzImage& i, COLORREF c) { i.StripesVertical(c); }},
        {ID_EFFECT_COLOR_FILTER_HIGH, "stripe3", "カラーフィルタ（高濃度）", [](CQzImage& i, COLORREF c) { i.ColorFilterHighDensity(c); }},
        {ID_EFFECT_COLOR_FILTER_LOW, "stripe4", "カラーフィルタ（低濃度）", [](CQzImage& i, COLORREF c) { i.ColorFilterLowDensity(c); }},
        {ID_EFFECT_COLOR_FILTER_MEDIUM, "stripe5", "カラーフィルタ（中濃度）", [](CQzImage& i, COLORREF c) { i.ColorFilterMediumDensity(c); }},
        {ID_EFFECT_PRINT_SINGLE_ORDERED, "soshiki_color", "単一色の印刷物（組織的）",
         [](CQzImage& i, COLORREF c) { i.PrintSingleColorOrdered(Matrix(), 4, c); }},
        {ID_EFFECT_PRINT_SINGLE_DIFFUSION, "gosakakusan_color", "単一色の印刷物（誤差拡散）",
         [](CQzImage& i, COLORREF c) { i.PrintSingleColorDiffusion(c); }},
        {ID_EFFECT_PRINT_SINGLE_THREE_LEVEL, "sanchi_color", "単一色の印刷物（３値化）",
         [](CQzImage& i, COLORREF c) { i.PrintSingleColorThreeLevel(c); }},
    };
    OpenImage(8, 5, Pattern);
    for (const Case& c : cases) {
        const size_t before = RightListLines().size();
        const std::vector<int> unchanged = Current();
        {
            UiDriver ui;
            COLORREF initial = 0;
            // Cancels the colour dialog and records the colour it was opened with.
            ui.AnswerColorDialog(std::nullopt, [&](COLORREF i) { initial = i; });
            ASSERT_TRUE(SendCommand(c.id));
            EXPECT_EQ(initial, RGB(255, 255, 255)) << c.key;
        }
        // -7 is a default the key cannot hold, so getting it back shows that a cancel wrote
        // nothing.
        EXPECT_EQ(GetProfileInt("color", c.key, -7), -7) << c.key << ": nothing stored on cancel";
        EXPECT_EQ(RightListLines().size(), before);
        EXPECT_EQ(Current(), unchanged);

        const COLORREF chosen = RGB(200, 40, 90);
        // The expected image is computed from the current image before the command changes it.
        const std::vector<int> expected = Expected([&](CQzImage& i) { c.op(i, chosen); });
        {
            UiDriver ui;
            ui.AnswerColorDialog(chosen);
            ASSERT_TRUE(SendCommand(c.id));
        }
        EXPECT_EQ(static_cast<COLORREF>(GetProfileInt("color", c.key, -7)), chosen) << c.key;
        EXPECT_EQ(Current(), expected) << c.key;
        EXPECT_EQ(RightListLines().back(), c.line);
        // Stepping back leaves the pattern unchanged for the next case.
        doc->OnUndo();
    }
}

// Each pile command in both gloss states equals its operation called with the
// dialog's values; the random tiles pass the second slider as the thickness.
TEST_F(PilesCommands, PileCommandsInBothGlossStates)
{
    using Op = void (CQzImage::*)(int, double, int, int);
    struct Case {
        UINT id;
        const char* line;
        // gloss is the operation expected with the gloss option on, and plain the one with it off.
        Op gloss, plain;
        bool tiles;
        // Progress is 2 x height for horizontal piles and width + height for vertical ones.
        bool widthPlusHeight;
    };
    // Turning gloss off swaps FromStart and FromEnd. Top-to-bottom uses FromEnd with gloss on, and
    // bottom-to-top uses FromStart.
    const std::vector<Case> cases = {
        {ID_EFFECT_PILE_LEFT_TO_RIGHT, "パイル（左から右へ）", &CQzImage::PileHorizontalFromStart, &CQzImage::PileHorizontalFromEnd, false, false},
        {ID_EFFECT_PILE_RIGHT_TO_LEFT, "パイル（右から左へ）", &CQzImage::PileHorizontalFromEnd, &CQzImage::PileHorizontalFromStart, false, false},
        {ID_EFFECT_PILE_TOP_TO_BOTTOM, "パイル（上から下へ）", &CQzImage::PileVerticalFromEnd, &CQzImage::PileVerticalFromStart, false, true},
        {ID_EFFECT_PILE_BOTTOM_TO_TOP, "パイル（下から上へ）", &CQzImage::PileVerticalFromStart, &CQzImage::PileVerticalFromEnd, false, true},
        {ID_EFFECT_RANDOM_TILE_LEFT_TO_RIGHT, "ランダムタイル（左から右へ）", &CQzImage::PileHorizontalFromStart, &CQzImage::PileHorizontalFromEnd, true, false},
        {ID_EFFECT_RANDOM_TILE_RIGHT_TO_LEFT, "ランダムタイル（右から左へ）", &CQzImage::PileHorizontalFromEnd, &CQzImage::PileHorizontalFromStart, true, false},
        {ID_EFFECT_RANDOM_TILE_TOP_TO_BOTTOM, "ランダムタイル（上から下へ）", &CQzImage::PileVerticalFromEnd, &CQzImage::PileVerticalFromStart, true, true},
        {ID_EFFECT_RANDOM_TILE_BOTTOM_TO_TOP, "ランダムタイル（下から上へ）", &CQzImage::PileVerticalFromStart, &CQzImage::PileVerticalFromEnd, true, true},
        {ID_EFFECT_BRIGHTNESS_PILE_LEFT_TO_RIGHT, "明るさパイル（左から右へ）", &CQzImage::BrightnessPileHorizontalFromStart, &CQzImage::BrightnessPileHorizontalFromEnd, false, false},
        {ID_EFFECT_BRIGHTNESS_PILE_RIGHT_TO_LEFT, "明るさパイル（右から左へ）", &CQzImage::BrightnessPileHorizontalFromEnd, &CQzImage::BrightnessPileHorizontalFromStart, false, false},
        {ID_EFFECT_BRIGHTNESS_PILE_TOP_TO_BOTTOM, "明るさパイル（上から下へ）", &CQzImage::BrightnessPileVerticalFromEnd, &CQzImage::BrightnessPileVerticalFromStart, false, true},
        {ID_EFFECT_BRIGHTNESS_PILE_BOTTOM_TO_TOP, "明るさパイル（下から上へ）", &CQzImage::BrightnessPileVerticalFromStart, &CQzImage::BrightnessPileVerticalFromEnd, false, true},
    };
    // Sliders: length 7, second 4, third 30 (hidden in the pile modes).
    std::vector<CommandCase> runs;
    for (const Case& c : cases)
        for (const bool gloss : {true, false}) {
            // Tiles take the third slider as the step (0.1 x 30 = 3.0) and the second as the
            // thickness (4). Piles take the second slider as the step (0.1 x 4 = 0.4) with
            // thickness 1.
            const double step = 0.1 * (c.tiles ? 30 : 4);
            const int thickness = c.tiles ? 4 : 1;
            const Op op = gloss ? c.gloss : c.plain;
            // Gloss is on when the dialog opens; a click on control 1060 turns it off.
            const std::vector<int> clicks = gloss ? std::vector<int>{} : std::vector<int>{1060};
            runs.push_back({c.id, c.line, 195, Sliders({{1066, 7}, {1067, 4}, {1068, 30}}, clicks),
                            [=](CQzImage& i) { (i.*op)(7, step, thickness, gloss ? 1 : 0); },
                            c.widthPlusHeight ? 23 + 17 : 2 * 17});
        }
    OpenImage(23, 17, Pattern);
    RunCommands(runs, {.undo = true});
}

TEST_F(PilesCommands, ShakeAndReducedImages)
{
    OpenImage(24, 18, Pattern);
    // The shake starts at W div 10, H div 10.
    RunCommands({{ID_EFFECT_DOUBLE_IMAGE, "ぶれ", 146, {}, [](CQzImage& i) { i.DoubleImage(2, 1); }}}, {.undo = true});
    const auto quarter = [](CDialog& d) {
        UiDriver::SetSliderPos(d, 1066, 4);
        // The label beside the slider shows the chosen reduction as a fraction, here a quarter.
        EXPECT_EQ(d.GetDlgItemTextString(1055), "4分の１");
    };
    RunCommands({{ID_EFFECT_THUMBNAIL_FILL, "縮小画像（埋め尽くす）", 199, quarter,
                  [](CQzImage& i) { i.ThumbnailFill(4); }, 2 * 18},
                 {ID_EFFECT_THUMBNAIL_TRANSLUCENT, "縮小画像（半透明）", 199, quarter,
                  [](CQzImage& i) { i.ThumbnailTranslucent(4); }, 2 * 18},
                 {ID_EFFECT_THUMBNAIL_KALEIDOSCOPE, "縮小画像（万華鏡）", 199, quarter,
                  [](CQzImage& i) { i.ThumbnailKaleidoscope(4); }, 2 * 18}},
                {.undo = true, .titles = true});
}

// An image one pixel high has no thumbnail: no dialog, no step.
TEST_F(PilesCommands, ReducedImagesOfAOnePixelImageDoNothing)
{
    OpenImage(9, 1, Pattern);
    const size_t before = RightListLines().size();
    // The result of SendCommand is not checked; only the history line count is.
    for (UINT id : {ID_EFFECT_THUMBNAIL_FILL, ID_EFFECT_THUMBNAIL_TRANSLUCENT, ID_EFFECT_THUMBNAIL_KALEIDOSCOPE})
        SendCommand(id);   // an opened dialog would fail the test
    EXPECT_EQ(RightListLines().size(), before);
}

// 陰影 50, 角度 90 on 14 x 2 grey 10x + 60 + y: 4 x 2 with the shaded sides.
TEST_F(PilesCommands, RollsChangeTheSizeAndUndoRestoresIt)
{
    // Grey rows rising 10 per column, from 60 on row 0 and from 61 on row 1, so each value shows
    // which column and row it came from.
    OpenImage(14, 2, [](int x, int y) { const int v = 10 * x + 60 + y; return RGB(v, v, v); });
    {
        UiDriver ui;
        ui.OnDialog(198, [](CDialog& d) {
            UiDriver::SetSliderPos(d, 1066, 50);
            UiDriver::SetSliderPos(d, 1067, 90);
            UiDriver::PressOK(d);
        });
        ASSERT_TRUE(SendCommand(ID_EFFECT_ROLL_HORIZONTAL));
    }
    // The roll shrinks the image from 14 columns to 4; the row count stays 2.
    ASSERT_EQ(doc->m_image->width, 4);
    std::vector<int> reds;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            reds.push_back(doc->m_image->pixels[y * doc->m_image->Stride() + 3 * x + 2]);
    EXPECT_EQ(reds, (std::vector<int>{255, 138, 130, 168, 255, 139, 131, 169}));
    EXPECT_EQ(RightListLines().back(), "ロール（水平）");
    // Stepping back must reload the 14-wide snapshot, not only change the pixels.
    doc->OnUndo();
    EXPECT_EQ(doc->m_image->width, 14);
}

TEST_F(PilesCommands, RollsOfLargeAndNarrowImages)
{
    OpenImage(640, 480, Pattern);
    ASSERT_NO_FATAL_FAILURE(RunWithDialog(ID_EFFECT_ROLL_HORIZONTAL, 198));
    // The horizontal roll shrinks only the width: 640 becomes 202 and 480 rows stay.
    EXPECT_EQ(doc->m_image->width, 202);
    EXPECT_EQ(doc->m_image->height, 480);
    doc->OnUndo();
    ASSERT_NO_FATAL_FAILURE(RunWithDialog(ID_EFFECT_ROLL_VERTICAL, 198));
    // The vertical roll's range is twice 76, where 76 is half the new height of 152.
    EXPECT_EQ(ProgressUpper(), 2 * 76);
    EXPECT_EQ(doc->m_image->width, 640);
    EXPECT_EQ(doc->m_image->height, 152);
    doc->OnUndo();
    EXPECT_EQ(doc->m_image->height, 480);
}

TEST_F(PilesCommands, RollOfANarrowImageDoesNothing)
{
    OpenImage(6, 6, Pattern);
    const size_t before = RightListLines().size();
    // A 6 x 6 image gets no roll dialog in either direction, and no step is added.
    SendCommand(ID_EFFECT_ROLL_HORIZONTAL);   // an opened dialog would fail the test
    SendCommand(ID_EFFECT_ROLL_VERTICAL);
    EXPECT_EQ(RightListLines().size(), before);
    EXPECT_EQ(doc->m_image->width, 6);
}

// The random shapes: the dialog gets the fineness bounds min(W, H) div 25 ..
// min(W, H) div 2 and starts halfway; the image gets F cells across and
// (F x H) div W down, progress F x ((F x H) div W) + H.
TEST_F(PilesCommands, RandomShapes)
{
    struct Case {
        UINT id;
        const char* line;
        void (CQzImage::*op)(int, int);
        int w, h;
        int lo, hi, start;
        // lo, hi and start are the slider's expected range and start position.
        int fineness;   // set on the slider (-1: left at its start)
        // The whole cells down: (F x H) div W.
        int down;
    };
    const std::vector<Case> cases = {
        {ID_EFFECT_RANDOM_TRIANGLES, "ランダムな三角形", &CQzImage::RandomTriangles, 60, 40, 1, 20, 10, 13, 8},
        {ID_EFFECT_RANDOM_RECTANGLES, "ランダムな四角形", &CQzImage::RandomRectangles, 60, 40, 1, 20, 10, 13, 8},
        {ID_EFFECT_RANDOM_TRIANGLES, "ランダムな三角形", &CQzImage::RandomTriangles, 40, 60, 1, 20, 10, -1, 15},
        // A wide image at the lowest fineness has no whole cell down.
        {ID_EFFECT_RANDOM_TRIANGLES, "ランダムな三角形", &CQzImage::RandomTriangles, 1000, 100, 4, 50, 27, 4, 0},
        {ID_EFFECT_RANDOM_RECTANGLES, "ランダムな四角形", &CQzImage::RandomRectangles, 3, 2, 0, 1, 0, -1, 0},
        {ID_EFFECT_RANDOM_TRIANGLES, "ランダムな三角形", &CQzImage::RandomTriangles, 3, 2, 0, 1, 0, 1, 0},
        {ID_EFFECT_RANDOM_TRIANGLES, "ランダムな三角形", &CQzImage::RandomTriangles, 1, 1, 0, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        OpenImage(c.w, c.h, Pattern);
        // F is the fineness the command actually runs with: the set value, or the slider's start
        // value.
        const int F = c.fineness < 0 ? c.start : c.fineness;
        const auto answer = [&](CDialog& d) {
            auto* slider = static_cast<CSliderCtrl*>(d.GetDlgItem(1066));
            EXPECT_EQ(slider->GetRangeMin(), c.lo);
            EXPECT_EQ(slider->GetRangeMax(), c.hi);
            EXPECT_EQ(slider->GetPos(), c.start);
            if (c.fineness >= 0)
                UiDriver::SetSliderPos(d, 1066, c.fineness);
        };
        // A single pixel stays as it is.
        RunCommands({{c.id, c.line, 182, answer, [&](CQzImage& i) { (i.*c.op)(F, c.down); }, F * c.down + c.h}},
                    {.undo = true, .titles = true, .changes = false});
    }
}

TEST_F(PilesCommands, RandomShapesCancelledChangeNothing)
{
    OpenImage(30, 20, Pattern);
    const std::vector<int> original = Current();
    const size_t before = RightListLines().size();
    for (UINT id : {ID_EFFECT_RANDOM_TRIANGLES, ID_EFFECT_RANDOM_RECTANGLES}) {
        UiDriver ui;
        ui.OnDialog(182, [](CDialog& d) {
            // The slider is moved before the cancel, to show that a moved slider alone applies
            // nothing.
            UiDriver::SetSliderPos(d, 1066, 3);
            UiDriver::PressCancel(d);
        });
        ASSERT_TRUE(SendCommand(id));
    }
    EXPECT_EQ(Current(), original);
    EXPECT_EQ(RightListLines().size(), before);
}

TEST_F(PilesCommands, NothingWithoutAnImage)
{
    // With no image loaded, every listed command, including those with a dialog or colour choice,
    // returns without effect.
    for (UINT id : {ID_EFFECT_PRINT_MONO_ORDERED, ID_EFFECT_ROTATE_90_CW, ID_EFFECT_EDGE_WHITE_BASE,
                    ID_EFFECT_STRIPE_HORIZONTAL, ID_EFFECT_RANDOM_TRIANGLES, ID_EFFECT_RANDOM_RECTANGLES})
        SendCommand(id);
    EXPECT_EQ(doc->m_image, nullptr);
    EXPECT_TRUE(RightListLines().empty());
}

}  // namespace
