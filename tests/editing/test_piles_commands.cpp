// The geometry, print, edge, stripe, colour-filter and half-mirror commands
// through SendCommand: the image equal to the operation's result, the history
// line, undo, the quarter turns' sizes, the progress ranges and the stored
// colours of the colour-choice commands.
#include <gtest/gtest.h>

#include "editing/PilesIds.h"
#include "tests/editing/SprayCommandFixture.h"

using namespace spray_cmd_test;

namespace {

using PilesCommands = SprayCommandTest;
using Operation = std::function<void(CQzImage&)>;

COLORREF Pattern(int x, int y) { return RGB((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * y * 7 + 90) & 255); }

const int* Matrix()
{
    static int m[16];
    CQzImage::FillOrderedDitherMatrix(m);
    return m;
}

TEST(PilesDither, MatrixIsSixteenTimesBayer)
{
    const int want[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Matrix()[i], want[i]) << i;
}

TEST_F(PilesCommands, PlainCommandsRunTheirOperation)
{
    struct Case {
        UINT id;
        const char* line;
        Operation op;
        int upper;   // progress range on the 9 x 6 image
    };
    const std::vector<Case> cases = {
        {ID_EFFECT_PRINT_MONO_ORDERED, "モノクロの印刷物（組織的）", [](CQzImage& i) { i.PrintMonoOrdered(Matrix(), 4); }, 12},
        {ID_EFFECT_PRINT_COLOR_ORDERED, "カラーの印刷物（組織的）", [](CQzImage& i) { i.PrintColorOrdered(Matrix(), 4); }, 12},
        {ID_EFFECT_PRINT_MONO_DIFFUSION, "モノクロの印刷物（誤差拡散）", [](CQzImage& i) { i.PrintMonoDiffusion(); }, 12},
        {ID_EFFECT_PRINT_COLOR_DIFFUSION, "カラーの印刷物（誤差拡散）", [](CQzImage& i) { i.PrintColorDiffusion(); }, 24},
        {ID_EFFECT_PRINT_COLOR_THREE_LEVEL, "カラーの印刷物（３値化）", [](CQzImage& i) { i.PrintColorThreeLevel(); }, 24},
        {ID_EFFECT_PRINT_MONO_THREE_LEVEL, "モノクロの印刷物（３値化）", [](CQzImage& i) { i.PrintMonoThreeLevel(); }, 12},
        {ID_EFFECT_ROTATE_180, "180度回転", [](CQzImage& i) { i.Rotate180(); }, 12},
        {ID_EFFECT_EDGE_BLACK_BASE, "エッジ（黒ベース）", [](CQzImage& i) { i.EdgeBlackBase(); }, 12},
        {ID_EFFECT_EDGE_WHITE_BASE, "エッジ（白ベース）", [](CQzImage& i) { i.EdgeWhiteBase(); }, 12},
        {ID_EFFECT_HALF_MIRROR_HORIZONTAL, "水平に半分を反転", [](CQzImage& i) { i.HalfMirrorHorizontal(); }, 12},
        {ID_EFFECT_HALF_MIRROR_VERTICAL, "垂直に半分を反転", [](CQzImage& i) { i.HalfMirrorVertical(); }, 12},
        {ID_EFFECT_HALF_MIRROR_BOTH, "水平・垂直に半分を反転", [](CQzImage& i) { i.HalfMirrorBoth(); }, 12},
    };
    OpenImage(9, 6, Pattern);
    const std::vector<int> original = Current();
    for (const Case& c : cases) {
        const std::vector<int> expected = Expected(c.op);
        ASSERT_TRUE(SendCommand(c.id)) << c.line;
        EXPECT_EQ(Current(), expected) << c.line;
        EXPECT_EQ(Lines().back(), c.line);
        int lower = -1, upper = -1;
        g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
        EXPECT_EQ(upper, c.upper) << c.line;
        doc->OnUndo();
        EXPECT_EQ(Current(), original) << c.line << " undone";
    }
}

TEST_F(PilesCommands, QuarterTurnsChangeTheSizeAndComeBack)
{
    OpenImage(9, 6, Pattern);
    const std::vector<int> original = Current();
    ASSERT_TRUE(SendCommand(ID_EFFECT_ROTATE_90_CW));
    EXPECT_EQ(doc->m_image->width, 6);
    EXPECT_EQ(doc->m_image->height, 9);
    int lower = -1, upper = -1;
    g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
    EXPECT_EQ(upper, 9 + 6);
    ASSERT_TRUE(SendCommand(ID_EFFECT_ROTATE_90_CCW));
    EXPECT_EQ(doc->m_image->width, 9);
    EXPECT_EQ(doc->m_image->height, 6);
    EXPECT_EQ(Current(), original);
    const std::vector<std::string> lines = Lines();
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
        const size_t before = Lines().size();
        const std::vector<int> unchanged = Current();
        {
            UiDriver ui;
            COLORREF initial = 0;
            ui.AnswerColorDialog(std::nullopt, [&](COLORREF i) { initial = i; });
            ASSERT_TRUE(SendCommand(c.id));
            EXPECT_EQ(initial, RGB(255, 255, 255)) << c.key;
        }
        EXPECT_EQ(GetProfileInt("color", c.key, -7), -7) << c.key << ": nothing stored on cancel";
        EXPECT_EQ(Lines().size(), before);
        EXPECT_EQ(Current(), unchanged);

        const COLORREF chosen = RGB(200, 40, 90);
        const std::vector<int> expected = Expected([&](CQzImage& i) { c.op(i, chosen); });
        {
            UiDriver ui;
            ui.AnswerColorDialog(chosen);
            ASSERT_TRUE(SendCommand(c.id));
        }
        EXPECT_EQ(static_cast<COLORREF>(GetProfileInt("color", c.key, -7)), chosen) << c.key;
        EXPECT_EQ(Current(), expected) << c.key;
        EXPECT_EQ(Lines().back(), c.line);
        doc->OnUndo();
    }
}

TEST_F(PilesCommands, NothingWithoutAnImage)
{
    for (UINT id : {ID_EFFECT_PRINT_MONO_ORDERED, ID_EFFECT_ROTATE_90_CW, ID_EFFECT_EDGE_WHITE_BASE,
                    ID_EFFECT_STRIPE_HORIZONTAL})
        SendCommand(id);
    EXPECT_EQ(doc->m_image, nullptr);
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
