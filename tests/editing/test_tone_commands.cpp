// The tone, colour, two-colour, gradient, print and hue commands through
// SendCommand: dialog answers, the result against the operation, history
// lines, undo, Cancel and the missing image.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editing/ToneIds.h"
#include "platform/frame/AfxIds.h"
#include "tests/editing/EditorFixture.h"

using namespace editor_test;

namespace {

class ToneCommands : public EditorTest {
protected:
    // Every test here except NothingWithoutAnImage opens its image through this helper, named
    // tone.bmp. With no arguments it gives a 6 x 5 image in the Varied pattern.
    void OpenPattern(int w = 6, int h = 5, std::function<COLORREF(int, int)> colour = Varied)
    {
        OpenImage(w, h, colour, "tone.bmp");
    }
};

}  // namespace

// Every standard command of the table: its dialog answered, the image equal
// to the operation's result, the history line, and undo.
TEST_F(ToneCommands, StandardCommandsRecordTheirStep)
{
    // Template 0 means the command opens no dialog. Rows without slider values pin the dialog
    // defaults: 4 for posterize, 128 for two-tone, 10 and 0 for maximum brightness, 5 and 0 for
    // the rotation gradient. Gamma's sliders are tenths (20, 5, 50 give 2.0, 0.5, 5.0). Contrast
    // 100 becomes levels 100 to 255 - 100 = 155. The concentric gradient's slider values reach the
    // call in reverse order.
    const std::vector<CommandCase> cases = {
        {ID_EFFECT_HUE_SATURATION, "色相・彩度", 136, Sliders({{1066, 40}, {1067, -30}, {1068, 12}}),
         [](CQzImage& i) { i.ChangeHSB(40, -30, 12); }},
        {ID_EFFECT_COLOR_BALANCE, "カラーバランス", 136, Sliders({{1066, 255}}),
         [](CQzImage& i) { i.ChangeRGB(255, 0, 0); }},
        {ID_EFFECT_GAMMA, "ガンマ補正", 136, Sliders({{1066, 20}, {1067, 5}, {1068, 50}}),
         [](CQzImage& i) { i.ChangeGamma(2.0, 0.5, 5.0); }},
        {ID_EFFECT_LEVELS, "ヒストグラム補正", 141, Sliders({{1066, 24}, {1067, 231}}, {1061}),
         [](CQzImage& i) { i.ChangeLevels(0, 255, 24, 231, 2); }},
        {ID_EFFECT_CONTRAST, "コントラスト", 143, Sliders({{1066, 100}}),
         [](CQzImage& i) { i.ChangeLevels(0, 255, 100, 155, 0); }},
        {ID_EFFECT_BRIGHTNESS, "明るさ", 143, Sliders({{1066, -60}}), [](CQzImage& i) { i.ChangeBrightness(-60); }},
        {ID_EFFECT_POSTERIZE, "ポスタリゼーション", 143, {}, [](CQzImage& i) { i.Posterize(4); }},
        {ID_EFFECT_TWO_TONE, "二階調", 143, {}, [](CQzImage& i) { i.ToBinary(128); }},
        {ID_EFFECT_INVERT, "反転", 0, {}, [](CQzImage& i) { i.Invert(); }},
        {ID_EFFECT_GRAYSCALE, "グレースケール", 0, {}, [](CQzImage& i) { i.ToGray(); }},
        {ID_EFFECT_REMOVE_NOISE, "ノイズを除去", 0, {}, [](CQzImage& i) { i.RemoveNoise(); }},
        {ID_EFFECT_BRIGHTNESS_MAX, "明るさの最大値", 147, {}, [](CQzImage& i) { i.BrightnessMax(10, 0); }},
        {ID_EFFECT_BRIGHTNESS_MIN, "明るさの最小値", 147, Sliders({{1066, 2}}),
         [](CQzImage& i) { i.BrightnessMin(2, 0); }},
        {ID_EFFECT_FLIP_VERTICAL, "垂直方向に反転", 0, {}, [](CQzImage& i) { i.FlipVertical(); }},
        {ID_EFFECT_FLIP_HORIZONTAL, "水平方向に反転", 0, {}, [](CQzImage& i) { i.FlipHorizontal(); }},
        {ID_EFFECT_FLIP_BOTH, "水平・垂直に反転", 0, {}, [](CQzImage& i) { i.Rotate180(); }},
        {ID_EFFECT_COLOR_FILTER_SINGLE_HUE, "カラーフィルタ（単一色相）", 188, Sliders({{1066, 90}}),
         [](CQzImage& i) { i.ColorFilterSingleHue(90); }},
        {ID_EFFECT_HUE_GRADIENT_CONCENTRIC, "色相グラデーション（同心円）", 190, Sliders({{1066, -20}, {1067, 25}}),
         [](CQzImage& i) { i.HueGradientConcentric(25, -20); }},
        {ID_EFFECT_HUE_GRADIENT_ROTATION, "色相グラデーション（回転）", 190, {},
         [](CQzImage& i) { i.HueGradientRotation(5, 0); }},
        {ID_EFFECT_HUE_GRADIENT_HEXAGON, "色相グラデーション（正六角形回転）", 190, Sliders({{1068, 5}, {1067, 2}}),
         [](CQzImage& i) { i.HueGradientHexagon(5, 10, 0); }},
    };
    OpenPattern();
    RunCommands(cases, {.undo = true});
}

// Each command has a handler of its own under its own name, bound to its id
// alone; through the map and called by name it runs the same row: the same
// dialog, the row's history line and the same picture.
TEST_F(ToneCommands, EveryCommandHasItsOwnNamedHandler)
{
    using Handler = void (CVelmoraDoc::*)();
    // A null line marks a command whose history line this test does not check. The handler member
    // is called directly in the second pass, beside the map-routed first pass.
    struct Binding {
        UINT id;
        Handler handler;
        UINT tpl;   // 0: no dialog
        const char* line;
    } bindings[] = {
        {ID_EFFECT_HUE_SATURATION, &CVelmoraDoc::OnEffectHueSaturation, 136, "色相・彩度"},
        {ID_EFFECT_COLOR_BALANCE, &CVelmoraDoc::OnEffectColorBalance, 136, "カラーバランス"},
        {ID_EFFECT_CMY_ADJUST, &CVelmoraDoc::OnEffectCmyAdjust, 136, nullptr},
        {ID_EFFECT_AVERAGE_COLOR, &CVelmoraDoc::OnEffectAverageColor, 136, nullptr},
        {ID_EFFECT_GAMMA, &CVelmoraDoc::OnEffectGamma, 136, "ガンマ補正"},
        {ID_EFFECT_LEVELS, &CVelmoraDoc::OnEffectLevels, 141, "ヒストグラム補正"},
        {ID_EFFECT_CONTRAST, &CVelmoraDoc::OnEffectContrast, 143, "コントラスト"},
        {ID_EFFECT_BRIGHTNESS, &CVelmoraDoc::OnEffectBrightness, 143, "明るさ"},
        {ID_EFFECT_POSTERIZE, &CVelmoraDoc::OnEffectPosterize, 143, "ポスタリゼーション"},
        {ID_EFFECT_TWO_TONE, &CVelmoraDoc::OnEffectTwoTone, 143, "二階調"},
        {ID_EFFECT_INVERT, &CVelmoraDoc::OnEffectInvert, 0, "反転"},
        {ID_EFFECT_GRAYSCALE, &CVelmoraDoc::OnEffectGrayscale, 0, "グレースケール"},
        {ID_EFFECT_REMOVE_NOISE, &CVelmoraDoc::OnEffectRemoveNoise, 0, "ノイズを除去"},
        {ID_EFFECT_BRIGHTNESS_MAX, &CVelmoraDoc::OnEffectBrightnessMax, 147, "明るさの最大値"},
        {ID_EFFECT_BRIGHTNESS_MIN, &CVelmoraDoc::OnEffectBrightnessMin, 147, "明るさの最小値"},
        {ID_EFFECT_LIGHTEN_MERGE, &CVelmoraDoc::OnEffectLightenMerge, 0, nullptr},
        {ID_EFFECT_FLIP_VERTICAL, &CVelmoraDoc::OnEffectFlipVertical, 0, "垂直方向に反転"},
        {ID_EFFECT_FLIP_HORIZONTAL, &CVelmoraDoc::OnEffectFlipHorizontal, 0, "水平方向に反転"},
        {ID_EFFECT_FLIP_BOTH, &CVelmoraDoc::OnEffectFlipBoth, 0, "水平・垂直に反転"},
        {ID_EFFECT_COLOR_FILTER_TWO_COLORS, &CVelmoraDoc::OnEffectColorFilterTwoColors, 187, "カラーフィルタ（２色指定）"},
        {ID_EFFECT_COLOR_FILTER_SINGLE_HUE, &CVelmoraDoc::OnEffectColorFilterSingleHue, 188, "カラーフィルタ（単一色相）"},
        {ID_EFFECT_HUE_GRADIENT_HORIZONTAL, &CVelmoraDoc::OnEffectHueGradientHorizontal, 190, "色相グラデーション（水平）"},
        {ID_EFFECT_HUE_GRADIENT_VERTICAL, &CVelmoraDoc::OnEffectHueGradientVertical, 190, "色相グラデーション（垂直）"},
        {ID_EFFECT_HUE_GRADIENT_LEFT_DIAGONAL, &CVelmoraDoc::OnEffectHueGradientLeftDiagonal, 190, "色相グラデーション（左斜め）"},
        {ID_EFFECT_HUE_GRADIENT_CONCENTRIC, &CVelmoraDoc::OnEffectHueGradientConcentric, 190, "色相グラデーション（同心円）"},
        {ID_EFFECT_HUE_GRADIENT_ROTATION, &CVelmoraDoc::OnEffectHueGradientRotation, 190, "色相グラデーション（回転）"},
        {ID_EFFECT_HUE_GRADIENT_RIGHT_DIAGONAL, &CVelmoraDoc::OnEffectHueGradientRightDiagonal, 190, "色相グラデーション（右斜め）"},
        {ID_EFFECT_HUE_GRADIENT_HEXAGON, &CVelmoraDoc::OnEffectHueGradientHexagon, 190, "色相グラデーション（正六角形回転）"},
        {ID_EFFECT_GRADIENT_1, &CVelmoraDoc::OnEffectGradient1, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_2, &CVelmoraDoc::OnEffectGradient2, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_3, &CVelmoraDoc::OnEffectGradient3, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_4, &CVelmoraDoc::OnEffectGradient4, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_5, &CVelmoraDoc::OnEffectGradient5, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_6, &CVelmoraDoc::OnEffectGradient6, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_7, &CVelmoraDoc::OnEffectGradient7, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_8, &CVelmoraDoc::OnEffectGradient8, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_9, &CVelmoraDoc::OnEffectGradient9, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_10, &CVelmoraDoc::OnEffectGradient10, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_11, &CVelmoraDoc::OnEffectGradient11, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_12, &CVelmoraDoc::OnEffectGradient12, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_13, &CVelmoraDoc::OnEffectGradient13, 187, "グラデーション"},
        {ID_EFFECT_GRADIENT_14, &CVelmoraDoc::OnEffectGradient14, 187, "グラデーション"},
        {ID_EFFECT_PRINT_TWO_COLOR_ORDERED, &CVelmoraDoc::OnEffectPrintTwoColorOrdered, 187, "２色の印刷物（組織的）"},
        {ID_EFFECT_PRINT_TWO_COLOR_DIFFUSION, &CVelmoraDoc::OnEffectPrintTwoColorDiffusion, 187, "２色の印刷物（誤差拡散）"},
        {ID_EFFECT_PRINT_TWO_COLOR_THREE_LEVEL, &CVelmoraDoc::OnEffectPrintTwoColorThreeLevel, 187, "２色の印刷物（３値化）"},
    };
    OpenPattern();
    // Collects each entry's thunk across all bindings, so two ids sharing one handler are caught.
    std::set<AfxThunk> thunks;
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.id);
        // Looks up the WM_COMMAND entry for this id in the document's own message map.
        const AFX_MSGMAP_ENTRY* entry =
            AfxFindMessageEntry(CVelmoraDoc::GetThisMessageMap(), AfxEntryCommand, WM_COMMAND, CN_COMMAND, b.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->id, b.id);
        // An id equal to idLast rules out a range entry that would cover several commands with one
        // handler.
        EXPECT_EQ(entry->idLast, b.id);
        // insert returns false for a thunk already seen, which fails for any id bound to an
        // earlier id's handler.
        EXPECT_TRUE(thunks.insert(entry->thunk).second);

        // Index 0 holds the picture after SendCommand, index 1 the picture after the handler is
        // called by name.
        std::vector<int> pictures[2];
        for (int byName = 0; byName < 2; ++byName) {
            // Taken before each pass, so undo follows only a pass that added a step.
            const int count = doc->m_history_count;
            {
                UiDriver ui;
                // Dialog commands get a plain OK on their defaults, so both passes run with the
                // same settings.
                if (b.tpl)
                    ui.OnDialog(b.tpl, UiDriver::PressOK);
                if (byName) {
                    std::invoke(b.handler, *doc);
                } else {
                    ASSERT_TRUE(SendCommand(b.id));
                }
                // Exactly the expected dialog opens on either path, or none when the template is
                // 0.
                EXPECT_EQ(ui.OpenedDialogs(), b.tpl ? std::vector<UINT>{b.tpl} : std::vector<UINT>{});
            }
            pictures[byName] = Current();
            if (b.line) {
                EXPECT_EQ(RightListLines().back(), b.line);
            }
            // Commands that record nothing, such as the lighten merge, are not undone.
            if (doc->m_history_count > count)
                doc->OnUndo();
        }
        // Both paths must give the same picture. For step-recording commands, the undo between
        // passes makes both start from the same image.
        EXPECT_EQ(pictures[1], pictures[0]);
    }
}

TEST_F(ToneCommands, GrayscaleGivesTheCaptionBack)
{
    OpenPattern();
    // The caption must be present before the command, so the check after it shows the command
    // leaves or restores it.
    ASSERT_TRUE(g_pMainFrame->GetStyle() & WS_CAPTION);
    ASSERT_TRUE(SendCommand(ID_EFFECT_GRAYSCALE));
    EXPECT_TRUE(g_pMainFrame->GetStyle() & WS_CAPTION);
    // Grayscale records exactly one step.
    EXPECT_EQ(doc->m_history_count, 1);
}

// CMY and average colour adjust the over layer; the composite with the mask
// at 255 makes it the image before the step is written.
TEST_F(ToneCommands, ScratchCommandsRecordTheAdjustedImage)
{
    // answer sets the sliders and ThenOk presses OK after them. op is applied to a reference image
    // built from the current one.
    struct Case {
        UINT id;
        Answer answer;
        Operation op;
    } cases[] = {
        {ID_EFFECT_CMY_ADJUST, Sliders({{1066, 10}, {1067, -20}, {1068, 30}}),
         [](CQzImage& i) { i.ChangeCMY(10, -20, 30); }},
        {ID_EFFECT_AVERAGE_COLOR, Sliders({{1066, 100}, {1067, 90}, {1068, 200}}),
         [](CQzImage& i) { i.ColorAverage(100, 90, 200); }},
    };
    OpenPattern();
    int step = 0;
    for (const Case& c : cases) {
        std::vector<int> want;
        {
            // The reference copies the current pixels and then the source, as the command's image
            // would have them. The expected result is read from overPixels, the layer these two
            // operations write.
            const CQzImage& cur = *doc->m_image;
            CQzImage ref(cur.width, cur.height, 0, 0, 0);
            std::copy(cur.pixels, cur.pixels + cur.LayerSize(), ref.pixels);
            ref.CopyPixelsToSource();
            c.op(ref);
            want = Channels(ref.overPixels, ref.width, ref.height);
        }
        UiDriver ui;
        ui.OnDialog(136, ThenOk(c.answer));
        ASSERT_TRUE(SendCommand(c.id));
        // Steps count from 1, so the second case expects a history count of 2 and reads snapshot
        // 2.
        ++step;
        EXPECT_EQ(doc->m_history_count, step);
        EXPECT_EQ(Current(), want);
        CQzImage snap;
        // The snapshot written for the step must already hold the adjusted image, not the image
        // from before the adjustment.
        snap.LoadSnapshot(doc->GetSnapshotPath(step));
        EXPECT_EQ(Channels(snap.pixels, snap.width, snap.height), want);
        // No source copy may be left behind after the step.
        EXPECT_TRUE(doc->m_image->IsSourceEmpty());
    }
}

TEST_F(ToneCommands, LightenMergeAddsNoStep)
{
    OpenPattern();
    CQzImage& im = *doc->m_image;
    // A source layer of all 128 makes the merge a per-channel maximum that is easy to predict: a
    // channel of 90 becomes 128, one of 200 stays 200.
    im.CopyPixelsToSource();
    for (size_t i = 0; i < im.LayerSize(); ++i)
        im.srcPixels[i] = 128;
    std::vector<int> want = Current();
    for (int& v : want)
        v = std::max(v, 128);
    ASSERT_TRUE(SendCommand(ID_EFFECT_LIGHTEN_MERGE));
    EXPECT_EQ(Current(), want);
    // The picture changes, yet no step is recorded and the right list keeps its single line.
    EXPECT_EQ(doc->m_history_count, 0);
    EXPECT_EQ(RightListLines().size(), 1u);
}

// The lower-right radial gradient, black base, start blue, end red.
TEST_F(ToneCommands, GradientFromTheLowerRightOnBlackBase)
{
    WriteProfileInt("color", "ColorGra1", 0x00FF0000);   // blue
    WriteProfileInt("color", "ColorGra2", 0x000000FF);   // red
    // A 5 x 4 white image, so the black-base result depends only on the two colours and the
    // position.
    OpenPattern(5, 4, [](int, int) { return RGB(255, 255, 255); });
    UiDriver ui;
    ui.OnDialog(187, [](CDialog& d) {
        UiDriver::Click(d, 1060);
        UiDriver::PressOK(d);
    });
    ASSERT_TRUE(SendCommand(ID_EFFECT_GRADIENT_1 + 3));
    const BYTE* p = doc->m_image->pixels;
    struct P {
        int x, y, r, g, b;
    } points[] = {{0, 3, 255, 0, 0}, {1, 3, 216, 0, 38}, {2, 1, 114, 0, 140}, {0, 0, 204, 0, 51}, {4, 0, 0, 0, 255}};
    for (const P& q : points) {
        EXPECT_EQ(At(p, 5, q.x, q.y, 2), q.r) << q.x << "," << q.y;
        EXPECT_EQ(At(p, 5, q.x, q.y, 1), q.g) << q.x << "," << q.y;
        EXPECT_EQ(At(p, 5, q.x, q.y, 0), q.b) << q.x << "," << q.y;
    }
    EXPECT_EQ(RightListLines().back(), "グラデーション");
}

// Every gradient command: its mode's operation and point, both bases.
TEST_F(ToneCommands, EveryGradientCommandRunsItsOperation)
{
    WriteProfileInt("color", "ColorGra1", 0x0030A0F0);
    WriteProfileInt("color", "ColorGra2", 0x00F02010);
    OpenPattern(7, 4);
    // The same values as the profile entries just written. Every expected call passes ColorGra2's
    // colour first, as end.
    const COLORREF start = 0x0030A0F0, end = 0x00F02010;
    // W / 2 = 3 and H / 2 = 2 give the centre point; W - 1 = 6 and H - 1 = 3 give the far column
    // and row.
    const int W = 7, H = 4;
    using Op = std::function<void(CQzImage&, bool)>;
    struct Case {
        UINT id;
        Op op;
    } cases[] = {
        {33025, [&](CQzImage& i, bool w) { w ? i.GradientLeftRightWhite(end, start) : i.GradientLeftRightBlack(end, start); }},
        {33026, [&](CQzImage& i, bool w) { w ? i.GradientTopBottomWhite(end, start) : i.GradientTopBottomBlack(end, start); }},
        {33027, [&](CQzImage& i, bool w) { w ? i.GradientRadialWhite(end, start, W / 2, H / 2) : i.GradientRadialBlack(end, start, W / 2, H / 2); }},
        {33028, [&](CQzImage& i, bool w) { w ? i.GradientRadialWhite(end, start, W - 1, 0) : i.GradientRadialBlack(end, start, W - 1, 0); }},
        {33029, [&](CQzImage& i, bool w) { w ? i.GradientRadialWhite(end, start, 0, 0) : i.GradientRadialBlack(end, start, 0, 0); }},
        {33030, [&](CQzImage& i, bool w) { w ? i.GradientCentreHorizontalWhite(end, start, W / 2, H / 2) : i.GradientCentreHorizontalBlack(end, start, W / 2, H / 2); }},
        {33031, [&](CQzImage& i, bool w) { w ? i.GradientCentreVerticalWhite(end, start, W / 2, H / 2) : i.GradientCentreVerticalBlack(end, start, W / 2, H / 2); }},
        {33032, [&](CQzImage& i, bool w) { w ? i.GradientRadialWhite(end, start, W - 1, H - 1) : i.GradientRadialBlack(end, start, W - 1, H - 1); }},
        {33033, [&](CQzImage& i, bool w) { w ? i.GradientRadialWhite(end, start, 0, H - 1) : i.GradientRadialBlack(end, start, 0, H - 1); }},
        {33034, [&](CQzImage& i, bool w) { w ? i.GradientSquareWhite(end, start, W - 1, 0) : i.GradientSquareBlack(end, start, W - 1, 0); }},
        {33035, [&](CQzImage& i, bool w) { w ? i.GradientSquareWhite(end, start, W - 1, H - 1) : i.GradientSquareBlack(end, start, W - 1, H - 1); }},
        {33036, [&](CQzImage& i, bool w) { w ? i.GradientSquareWhite(end, start, 0, H - 1) : i.GradientSquareBlack(end, start, 0, H - 1); }},
        {33037, [&](CQzImage& i, bool w) { w ? i.GradientSquareWhite(end, start, 0, 0) : i.GradientSquareBlack(end, start, 0, 0); }},
        {33038, [&](CQzImage& i, bool w) { w ? i.GradientSquareWhite(end, start, W / 2, H / 2) : i.GradientSquareBlack(end, start, W / 2, H / 2); }},
    };
    // The shapes with one command run on both bases; the radial and square
    // commands alternate, which still runs each of their operations.
    int n = 0;
    for (const Case& c : cases) {
        const bool single = c.id == 33025 || c.id == 33026 || c.id == 33030 || c.id == 33031;
        for (bool white : {true, false}) {
            if (!single && white != (n++ % 2 == 0))
                continue;
            SCOPED_TRACE(std::to_string(c.id) + (white ? " white" : " black"));
            // Computed against the image as it stands. The undo at the end of each pass returns it
            // to the pattern before the next case.
            const std::vector<int> want = Expected([&](CQzImage& i) { c.op(i, white); });
            UiDriver ui;
            // White is the base when the dialog is left alone; clicking 1060 selects black, as in
            // the lower-right test above.
            ui.OnDialog(187, [white](CDialog& d) {
                if (!white)
                    UiDriver::Click(d, 1060);
                UiDriver::PressOK(d);
            });
            ASSERT_TRUE(SendCommand(c.id));
            EXPECT_EQ(Current(), want);
            EXPECT_EQ(RightListLines().back(), "グラデーション");
            doc->OnUndo();
        }
    }
}

TEST_F(ToneCommands, TwoColourFilterAndPrints)
{
    // A flat grey of 100, so the results depend only on the chosen colours and the position.
    OpenPattern(8, 7, [](int, int) { return RGB(100, 100, 100); });
    // Nothing stored: colour 1 white, colour 2 blue.
    {
        const std::vector<int> want = Expected([](CQzImage& i) { i.ColorFilterTwoColors(255, 255, 255, 0, 0, 255); });
        UiDriver ui;
        ui.OnDialog(187, UiDriver::PressOK);
        ASSERT_TRUE(SendCommand(ID_EFFECT_COLOR_FILTER_TWO_COLORS));
        EXPECT_EQ(Current(), want);
        EXPECT_EQ(RightListLines().back(), "カラーフィルタ（２色指定）");
        doc->OnUndo();
    }
    // In COLORREF order 0x0000FFFF is yellow and 0x00FF0000 is blue. The ordered and diffusion
    // calls below take ColorGra2's value first.
    WriteProfileInt("color", "ColorGra1", 0x0000FFFF);
    WriteProfileInt("color", "ColorGra2", 0x00FF0000);
    // Three levels: blue dots on the mid grey.
    {
        UiDriver ui;
        // Set inside the dialog callback. While the dialog is up, the frame must be disabled and a
        // wait cursor active.
        bool lockedDuringDialog = false;
        ui.OnDialog(187, [&](CDialog& d) {
            lockedDuringDialog = !g_pMainFrame->IsWindowEnabled() && AfxWaitCursorDepth() > 0;
            UiDriver::PressOK(d);
        });
        ASSERT_TRUE(SendCommand(ID_EFFECT_PRINT_TWO_COLOR_THREE_LEVEL));
        EXPECT_TRUE(lockedDuringDialog);
        // Ten blue dots on the 8 x 7 image. Every other pixel must hold 127 in both its blue and
        // red channels.
        const std::vector<std::pair<int, int>> blue = {{1, 1}, {3, 1}, {1, 3}, {3, 3}, {4, 4},
                                                       {6, 4}, {1, 5}, {3, 5}, {4, 6}, {6, 6}};
        const BYTE* p = doc->m_image->pixels;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool isBlue = std::find(blue.begin(), blue.end(), std::make_pair(x, y)) != blue.end();
                EXPECT_EQ(At(p, 8, x, y, 0), isBlue ? 255 : 127) << x << "," << y;
                EXPECT_EQ(At(p, 8, x, y, 2), isBlue ? 0 : 127) << x << "," << y;
            }
        EXPECT_EQ(RightListLines().back(), "２色の印刷物（３値化）");
        doc->OnUndo();
    }
    // Ordered and diffusion against their operations.
    {
        int m[16];
        // Filled by the image class's own routine, so the expected call and the command use the
        // same 16-entry matrix, passed with 4.
        CQzImage::FillOrderedDitherMatrix(m);
        const std::vector<int> want = Expected([&](CQzImage& i) { i.PrintTwoColorsOrdered(m, 4, 0x00FF0000, 0x0000FFFF); });
        UiDriver ui;
        ui.OnDialog(187, UiDriver::PressOK);
        ASSERT_TRUE(SendCommand(ID_EFFECT_PRINT_TWO_COLOR_ORDERED));
        EXPECT_EQ(Current(), want);
        doc->OnUndo();
        const std::vector<int> want2 = Expected([&](CQzImage& i) { i.PrintTwoColorsDiffusion(0x00FF0000, 0x0000FFFF); });
        ui.OnDialog(187, UiDriver::PressOK);
        ASSERT_TRUE(SendCommand(ID_EFFECT_PRINT_TWO_COLOR_DIFFUSION));
        EXPECT_EQ(Current(), want2);
        EXPECT_EQ(RightListLines().back(), "２色の印刷物（誤差拡散）");
    }
}

TEST_F(ToneCommands, HueBandsFromTheDefaults)
{
    // A flat 3 x 4 colour, so any change across the rows comes from the gradient alone.
    OpenPattern(3, 4, [](int, int) { return RGB(200, 100, 50); });
    UiDriver ui;
    ui.OnDialog(190, UiDriver::PressOK);
    ASSERT_TRUE(SendCommand(ID_EFFECT_HUE_GRADIENT_HORIZONTAL));
    // Column 1, rows 0 to 3: red rises by 2 and green falls by 1 per row, while blue stays at 230.
    const int want[4][3] = {{124, 104, 230}, {126, 103, 230}, {128, 102, 230}, {130, 101, 230}};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(At(doc->m_image->pixels, 3, 1, y, 2), want[y][0]);
        EXPECT_EQ(At(doc->m_image->pixels, 3, 1, y, 1), want[y][1]);
        EXPECT_EQ(At(doc->m_image->pixels, 3, 1, y, 0), want[y][2]);
    }
    EXPECT_EQ(RightListLines().back(), "色相グラデーション（水平）");
}

// Cancel in any dialog changes nothing and leaves the frame free.
TEST_F(ToneCommands, CancelChangesNothing)
{
    // One command per dialog template used in this file. Template 136 appears twice, for a plain
    // command and for a scratch command.
    const struct {
        UINT id, tpl;
    } cases[] = {{ID_EFFECT_HUE_SATURATION, 136}, {ID_EFFECT_CMY_ADJUST, 136}, {ID_EFFECT_LEVELS, 141},
                 {ID_EFFECT_TWO_TONE, 143},       {ID_EFFECT_BRIGHTNESS_MAX, 147}, {ID_EFFECT_COLOR_FILTER_SINGLE_HUE, 188},
                 {ID_EFFECT_GRADIENT_14, 187},    {ID_EFFECT_PRINT_TWO_COLOR_ORDERED, 187},
                 {ID_EFFECT_HUE_GRADIENT_HEXAGON, 190}};
    OpenPattern();
    const std::vector<int> original = Current();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        UiDriver ui;
        ui.OnDialog(c.tpl, [](CDialog& d) { UiDriver::PressCancel(d); });
        ASSERT_TRUE(SendCommand(c.id));
        EXPECT_EQ(Current(), original);
        EXPECT_EQ(doc->m_history_count, 0);
        // After Cancel the frame is enabled again, undoing the lock seen during the dialog in
        // TwoColourFilterAndPrints.
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        // Every wait cursor begun for the dialog must be ended, bringing the depth back to 0.
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
    }
}

TEST_F(ToneCommands, NothingWithoutAnImage)
{
    UiDriver ui;   // any dialog opened would fail the test
    // Read once before the loop; each command sent without an image must leave it unchanged.
    const int count = doc->m_history_count;
    // A spread of plain, scratch, no-step, no-dialog, gradient, print, filter and hue-gradient
    // commands.
    for (UINT id : {ID_EFFECT_HUE_SATURATION, ID_EFFECT_CMY_ADJUST, ID_EFFECT_LIGHTEN_MERGE, ID_EFFECT_INVERT,
                    ID_EFFECT_GRAYSCALE, ID_EFFECT_GRADIENT_1, ID_EFFECT_PRINT_TWO_COLOR_DIFFUSION,
                    ID_EFFECT_COLOR_FILTER_SINGLE_HUE, ID_EFFECT_HUE_GRADIENT_VERTICAL}) {
        SendCommand(id);
        EXPECT_EQ(doc->m_history_count, count);
    }
    EXPECT_TRUE(ui.OpenedDialogs().empty());
    // The caption stays, although grayscale was among the commands sent.
    EXPECT_TRUE(g_pMainFrame->GetStyle() & WS_CAPTION);
}
