// The cell and texture commands through SendCommand: each dialog answered,
// the image equal to the operations' result, history lines, undo and redo,
// progress ranges, the twill pattern table, Cancel and no image.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "editing/CellsIds.h"
#include "tests/editing/SprayCommandFixture.h"

using namespace spray_cmd_test;

namespace {

using Answer = std::function<void(CDialog&)>;
using Operation = std::function<void(CQzImage&)>;

COLORREF Pattern(int x, int y) { return RGB((20 + 37 * x) & 255, (200 - 31 * y) & 255, (x * y * 29 + 60) & 255); }

// Slider positions (with the radius slider's release where asked), radio
// clicks, then OK.
Answer Set(std::vector<std::pair<int, int>> sliders, std::vector<int> clicks = {}, bool releaseRadius = false)
{
    return [=](CDialog& d) {
        for (auto [id, pos] : sliders)
            UiDriver::SetSliderPos(d, id, pos);
        if (releaseRadius)
            d.GetDlgItem(1066)->NotifyParent(NM_RELEASEDCAPTURE);
        for (int id : clicks)
            UiDriver::Click(d, id);
        UiDriver::PressOK(d);
    };
}

struct Case {
    UINT id;
    UINT dialog;
    const char* line;
    const char* title;
    Answer answer;
    Operation op;
    int progressK;   // 0: (radius + 5) for washi, given in `washiRadius`
};

class CellsCommands : public SprayCommandTest {};

TEST_F(CellsCommands, EveryCommandRecordsItsStep)
{
    const double weaveStep = 120 * 0.00392156862745098;
    std::vector<Case> cases = {
        {ID_EFFECT_BEADS, 148, "ビーズ", "ビーズ", Set({{1066, 3}, {1067, 0}}),
         [](CQzImage& i) { i.BeadsSingle(3, 0.0, 10.0, 0); }, 2},
        {ID_EFFECT_BEADS, 148, "ビーズ", "ビーズ", Set({{1066, 4}, {1067, 5}, {1068, 33}, {1069, 2}}, {1060}),
         [](CQzImage& i) { i.BeadsDouble(4, 5.0, 33 * 0.1, 2); }, 2},
        {ID_EFFECT_CIRCLE, 149, "円形", "円形", Set({{1066, 4}, {1067, 2}}), [](CQzImage& i) { i.CircleTiles(4, 2); },
         3},
        {ID_EFFECT_CRYSTAL, 152, "結晶", "結晶", Set({{1066, 3}, {1067, 0}}),
         [](CQzImage& i) { i.CrystalUp(3, 0.0, 10.0); },
         2},
        {ID_EFFECT_CRYSTAL, 152, "結晶", "結晶", Set({{1066, 3}, {1067, 60}, {1068, 200}}, {1061}),
         [](CQzImage& i) { i.CrystalDown(3, 60.0, 20.0); }, 2},
        {ID_EFFECT_TWILL_CROSS, 154, "縦横組織", "縦横組織", Set({{1066, 3}, {1067, 0}}, {1195}),
         [](CQzImage& i) { i.TwillCross(3, 0.0, 10.0, 10); }, 2},
        {ID_EFFECT_TWILL_OBLIQUE, 154, "斜め組織", "斜め組織", Set({{1066, 3}, {1067, 0}, {1068, 120}}, {1188}),
         [weaveStep](CQzImage& i) { i.TwillOblique(3, 0.0, weaveStep, 6); }, 2},
        {ID_EFFECT_PAINTING, 155, "絵画", "絵画", Set({{1066, 1}}, {}, true),
         [](CQzImage& i) { i.ApplyRankFilter(1, 4); }, 2},
        {ID_EFFECT_PAINTING, 155, "絵画", "絵画", Set({{1066, 2}, {1067, 3}}),
         [](CQzImage& i) { i.ApplyRankFilter(2, 3); }, 2},
        {ID_EFFECT_WASHI, 181, "和紙", "和紙", Set({{1066, 2}, {1068, 3}}, {}, true),
         [](CQzImage& i) {
             i.SprayEven(3);
             i.CopyPixelsToSource();
             i.ApplyRankFilter(2, 12);
         },
         2 + 5},
    };
    for (auto [id, mode, line] : {std::tuple{ID_EFFECT_TRIANGLE_TILES, 0, "正三角形"},
                                  std::tuple{ID_EFFECT_DIAMOND_TILES, 1, "ひし形"},
                                  std::tuple{ID_EFFECT_HEXAGON_TILES, 2, "正六角形"}}) {
        cases.push_back({id, 186, line, line, Set({{1066, 6 + mode}}), [mode](CQzImage& i) {
                             if (mode == 0)
                                 i.TileTriangles(6);
                             else if (mode == 1)
                                 i.TileDiamonds(7);
                             else
                                 i.TileHexagons(8);
                         }, 2});
    }
    cases.push_back({ID_EFFECT_GLASS, 156, "ガラス効果", "ガラス効果", Set({{1066, 4}, {1067, 5}}),
                     [](CQzImage& i) { i.GlassTriangles(4, 5); }, 2});
    cases.push_back({ID_EFFECT_GLASS, 156, "ガラス効果", "ガラス効果", Set({{1066, 6}}, {1060}),
                     [](CQzImage& i) { i.GlassDiamonds(6, 10); }, 2});
    cases.push_back({ID_EFFECT_GLASS, 156, "ガラス効果", "ガラス効果", Set({{1067, 7}}, {1061}),
                     [](CQzImage& i) { i.GlassHexagons(10, 7); }, 2});
    // The disc family: spacing 12, radius 8 (q = 8 / 12), brightness 30,
    // shading 2, light 3, background from the profile.
    WriteProfileInt("color", "CircleNew", static_cast<int>(RGB(200, 10, 20)));
    const double q = 8.0 / 12.0;
    const Answer discs = Set({{1066, 12}, {1067, 8}, {1068, 30}, {1069, 2}, {1070, 3}});
    cases.push_back({ID_EFFECT_DISC, 185, "円板", "円板", discs,
                     [q](CQzImage& i) { i.TileDisc(12, q, 200, 10, 20); }, 2});
    cases.push_back({ID_EFFECT_SPHERE, 185, "球", "球", discs,
                     [q](CQzImage& i) { i.TileSphere(12, 2, 30, q, 200, 10, 20, 3); }, 2});
    cases.push_back({ID_EFFECT_RAISED_ROUND, 185, "丸く盛上げる", "丸く盛上げる", discs,
                     [q](CQzImage& i) { i.TileRaisedRound(12, 2, 30, q); }, 2});
    cases.push_back({ID_EFFECT_PATTERNED_DISC, 185, "柄入りの円板", "柄入りの円板", Set({{1066, 12}, {1067, 5}}),
                     [](CQzImage& i) { i.TilePatternedDisc(12, 5.0 / 12.0, 200, 10, 20); }, 2});
    cases.push_back({ID_EFFECT_PATTERNED_SPHERE, 185, "柄入りの球", "柄入りの球", discs,
                     [q](CQzImage& i) { i.TilePatternedSphere(12, 2, 30, q, 200, 10, 20, 3); }, 2});
    // The honeycombs lay cells of side 半径 whatever the hidden spacing shows.
    cases.push_back({ID_EFFECT_HONEYCOMB, 185, "蜂の巣", "蜂の巣", Set({{1067, 30}, {1068, 20}, {1069, 1}}),
                     [](CQzImage& i) { i.TileSphere(30, 1, 20, 1.1, 200, 10, 20, 0); }, 2});
    cases.push_back({ID_EFFECT_PATTERNED_HONEYCOMB, 185, "柄入りの蜂の巣", "柄入りの蜂の巣",
                     Set({{1067, 9}, {1068, 20}, {1069, 1}}),
                     [](CQzImage& i) { i.TilePatternedSphere(9, 1, 20, 1.1, 200, 10, 20, 0); }, 2});
    OpenImage(31, 23, Pattern);
    std::vector<std::string> lines = Lines();
    int step = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const std::vector<int> before = Current();
        const std::vector<int> expected = Expected(k.op);
        ASSERT_NE(expected, before);
        UiDriver ui;
        std::string title;
        ui.OnDialog(k.dialog, [&](CDialog& d) {
            d.GetWindowText(title);
            k.answer(d);
        });
        ASSERT_TRUE(SendCommand(k.id));
        EXPECT_EQ(title, k.title);
        EXPECT_EQ(Current(), expected);
        int lower = -1, upper = -1;
        g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, k.progressK * 23);
        ++step;
        lines.push_back(k.line);
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(doc->m_history_count, step);
        EXPECT_TRUE(doc->m_image->IsSourceEmpty());
        doc->OnUndo();
        EXPECT_EQ(Current(), before);
        doc->OnRedo();
        EXPECT_EQ(Current(), expected);
    }
}

TEST_F(CellsCommands, TwillPatternTable)
{
    // Each radio passes its code; the weaves 編目 a 255th of the shade.
    const int codes[12] = {5, 4, 10, 9, 2, 3, 7, 8, 1, 6, 11, 12};
    const int radios[12] = {1187, 1062, 1195, 1072, 1060, 1061, 1193, 1194, 1059, 1188, 1073, 1075};
    OpenImage(12, 9, Pattern);
    for (int p = 0; p < 12; ++p) {
        SCOPED_TRACE(p);
        const double step = (p == 8 || p == 9) ? 100 * 0.00392156862745098 : 100 * 0.1;
        const UINT id = p % 2 ? ID_EFFECT_TWILL_OBLIQUE : ID_EFFECT_TWILL_CROSS;
        const std::vector<int> expected = Expected([&](CQzImage& i) {
            if (id == ID_EFFECT_TWILL_CROSS)
                i.TwillCross(3, 100.0, step, codes[p]);
            else
                i.TwillOblique(3, 100.0, step, codes[p]);
        });
        UiDriver ui;
        ui.OnDialog(154, Set({{1066, 3}}, {radios[p]}));
        ASSERT_TRUE(SendCommand(id));
        EXPECT_EQ(Current(), expected);
    }
}

TEST_F(CellsCommands, CancelChangesNothing)
{
    OpenImage(8, 6, Pattern);
    const std::vector<int> before = Current();
    const std::pair<UINT, UINT> commands[] = {
        {ID_EFFECT_BEADS, 148},         {ID_EFFECT_CIRCLE, 149},   {ID_EFFECT_CRYSTAL, 152},
        {ID_EFFECT_TWILL_OBLIQUE, 154}, {ID_EFFECT_TWILL_CROSS, 154}, {ID_EFFECT_PAINTING, 155},
        {ID_EFFECT_WASHI, 181},        {ID_EFFECT_GLASS, 156},       {ID_EFFECT_TRIANGLE_TILES, 186},
        {ID_EFFECT_DIAMOND_TILES, 186}, {ID_EFFECT_HEXAGON_TILES, 186}, {ID_EFFECT_DISC, 185},
        {ID_EFFECT_HONEYCOMB, 185},
    };
    for (auto [id, tpl] : commands) {
        UiDriver ui;
        ui.OnDialog(tpl, [](CDialog& d) { UiDriver::PressCancel(d); });
        ASSERT_TRUE(SendCommand(id));
    }
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(doc->m_history_count, 0);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(CellsCommands, WithoutImageNothingOpens)
{
    UiDriver ui;
    for (UINT id : {ID_EFFECT_BEADS, ID_EFFECT_CIRCLE, ID_EFFECT_CRYSTAL, ID_EFFECT_TWILL_OBLIQUE,
                    ID_EFFECT_TWILL_CROSS, ID_EFFECT_PAINTING, ID_EFFECT_WASHI, ID_EFFECT_GLASS,
                    ID_EFFECT_TRIANGLE_TILES, ID_EFFECT_DIAMOND_TILES, ID_EFFECT_HEXAGON_TILES, ID_EFFECT_DISC,
                    ID_EFFECT_SPHERE, ID_EFFECT_RAISED_ROUND, ID_EFFECT_PATTERNED_SPHERE, ID_EFFECT_PATTERNED_DISC,
                    ID_EFFECT_HONEYCOMB, ID_EFFECT_PATTERNED_HONEYCOMB}) {
        SendCommand(id);
        EXPECT_FALSE(QueryCommandState(id).enabled) << id;
    }
    EXPECT_TRUE(ui.OpenedDialogs().empty());
}

}  // namespace
