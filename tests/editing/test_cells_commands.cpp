// The cell and texture commands through SendCommand: each dialog answered,
// the image equal to the operations' result, history lines, undo and redo,
// progress ranges, the twill pattern table, Cancel and no image.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "editing/CellsIds.h"
#include "tests/editing/EditorFixture.h"

using namespace editor_test;

namespace {

// The sliders set, then the radius slider released (which re-ranges the
// others).
Answer Released(std::vector<std::pair<int, int>> sliders)
{
    // The release notification is sent only after every slider position is set, so the re-ranging
    // that control 1066 triggers sees the final values of all the sliders.
    return [sliders](CDialog& d) {
        Sliders(sliders)(d);
        d.GetDlgItem(1066)->NotifyParent(NM_RELEASEDCAPTURE);
    };
}

using CellsCommands = EditorTest;

TEST_F(CellsCommands, EveryCommandRecordsItsStep)
{
    // Slider 1068 at 120, scaled by the same factor that TwillPatternTable uses for patterns 8 and
    // 9; the other twill patterns scale their step by 0.1 instead.
    const double weaveStep = 120 * 0.00392156862745098;
    // Each case gives the command id, the expected history line, the dialog id, the dialog answer,
    // the operations run on a copy for comparison, and the progress range as a multiple of the
    // 23-row height opened below.
    std::vector<CommandCase> cases = {
        {ID_EFFECT_BEADS, "ビーズ", 148, Sliders({{1066, 3}, {1067, 0}}),
         [](CQzImage& i) { i.BeadsSingle(3, 0.0, 10.0, 0); }, 2 * 23},
        {ID_EFFECT_BEADS, "ビーズ", 148, Sliders({{1066, 4}, {1067, 5}, {1068, 33}, {1069, 2}}, {1060}),
         [](CQzImage& i) { i.BeadsDouble(4, 5.0, 33 * 0.1, 2); }, 2 * 23},
        {ID_EFFECT_CIRCLE, "円形", 149, Sliders({{1066, 4}, {1067, 2}}), [](CQzImage& i) { i.CircleTiles(4, 2); },
         3 * 23},
        {ID_EFFECT_CRYSTAL, "結晶", 152, Sliders({{1066, 3}, {1067, 0}}),
         [](CQzImage& i) { i.CrystalUp(3, 0.0, 10.0); },
         2 * 23},
        {ID_EFFECT_CRYSTAL, "結晶", 152, Sliders({{1066, 3}, {1067, 60}, {1068, 200}}, {1061}),
         [](CQzImage& i) { i.CrystalDown(3, 60.0, 20.0); }, 2 * 23},
        {ID_EFFECT_TWILL_CROSS, "縦横組織", 154, Sliders({{1066, 3}, {1067, 0}}, {1195}),
         [](CQzImage& i) { i.TwillCross(3, 0.0, 10.0, 10); }, 2 * 23},
        {ID_EFFECT_TWILL_OBLIQUE, "斜め組織", 154, Sliders({{1066, 3}, {1067, 0}, {1068, 120}}, {1188}),
         [weaveStep](CQzImage& i) { i.TwillOblique(3, 0.0, weaveStep, 6); }, 2 * 23},
        {ID_EFFECT_PAINTING, "絵画", 155, Released({{1066, 1}}),
         [](CQzImage& i) { i.ApplyRankFilter(1, 4); }, 2 * 23},
        {ID_EFFECT_PAINTING, "絵画", 155, Sliders({{1066, 2}, {1067, 3}}),
         [](CQzImage& i) { i.ApplyRankFilter(2, 3); }, 2 * 23},
        {ID_EFFECT_WASHI, "和紙", 181, Released({{1066, 2}, {1068, 3}}),
         [](CQzImage& i) {
             // The washi result is built in three steps: spray with the 1068 value 3, copy the
             // sprayed pixels into the source so the rank filter reads them, then apply the rank
             // filter with radius 2 from 1066; its range is (2 + 5) * 23 = 161.
             i.SprayEven(3);
             i.CopyPixelsToSource();
             i.ApplyRankFilter(2, 12);
         },
         (2 + 5) * 23},
    };
    // The three tile commands share dialog 186 and line number 186. Adding mode to the slider
    // gives each command its own size (6, 7 and 8), so a command that ran the wrong tiler would
    // not match.
    for (auto [id, mode, line] : {std::tuple{ID_EFFECT_TRIANGLE_TILES, 0, "正三角形"},
                                  std::tuple{ID_EFFECT_DIAMOND_TILES, 1, "ひし形"},
                                  std::tuple{ID_EFFECT_HEXAGON_TILES, 2, "正六角形"}}) {
        cases.push_back({id, line, 186, Sliders({{1066, 6 + mode}}), [mode](CQzImage& i) {
                             if (mode == 0)
                                 i.TileTriangles(6);
                             else if (mode == 1)
                                 i.TileDiamonds(7);
                             else
                                 i.TileHexagons(8);
                         }, 2 * 23});
    }
    // With no radio clicked, both sliders reach the triangles.
    cases.push_back({ID_EFFECT_GLASS, "ガラス効果", 156, Sliders({{1066, 4}, {1067, 5}}),
                     [](CQzImage& i) { i.GlassTriangles(4, 5); }, 2 * 23});
    // With radio 1060, only 1066 is set; the untouched 1067 is expected to enter as 10. With 1061
    // it is the other way round.
    cases.push_back({ID_EFFECT_GLASS, "ガラス効果", 156, Sliders({{1066, 6}}, {1060}),
                     [](CQzImage& i) { i.GlassDiamonds(6, 10); }, 2 * 23});
    cases.push_back({ID_EFFECT_GLASS, "ガラス効果", 156, Sliders({{1067, 7}}, {1061}),
                     [](CQzImage& i) { i.GlassHexagons(10, 7); }, 2 * 23});
    // The disc family: spacing 12, radius 8 (q = 8 / 12), brightness 30,
    // shading 2, light 3, background from the profile.
    WriteProfileInt("color", "CircleNew", static_cast<int>(RGB(200, 10, 20)));
    // The ratio of radius to spacing, 8 / 12 ≈ 0.667. The patterned disc below uses its own radius
    // 5 instead, which gives 5 / 12.
    const double q = 8.0 / 12.0;
    // One answer is shared by four commands. Each expected call takes only the slider values it
    // uses: the sphere takes shading 2, brightness 30 and light 3, the raised round takes no
    // colour, and the plain disc takes only spacing, ratio and background.
    const Answer discs = Sliders({{1066, 12}, {1067, 8}, {1068, 30}, {1069, 2}, {1070, 3}});
    cases.push_back({ID_EFFECT_DISC, "円板", 185, discs,
                     [q](CQzImage& i) { i.TileDisc(12, q, 200, 10, 20); }, 2 * 23});
    cases.push_back({ID_EFFECT_SPHERE, "球", 185, discs,
                     [q](CQzImage& i) { i.TileSphere(12, 2, 30, q, 200, 10, 20, 3); }, 2 * 23});
    cases.push_back({ID_EFFECT_RAISED_ROUND, "丸く盛上げる", 185, discs,
                     [q](CQzImage& i) { i.TileRaisedRound(12, 2, 30, q); }, 2 * 23});
    cases.push_back({ID_EFFECT_PATTERNED_DISC, "柄入りの円板", 185, Sliders({{1066, 12}, {1067, 5}}),
                     [](CQzImage& i) { i.TilePatternedDisc(12, 5.0 / 12.0, 200, 10, 20); }, 2 * 23});
    cases.push_back({ID_EFFECT_PATTERNED_SPHERE, "柄入りの球", 185, discs,
                     [q](CQzImage& i) { i.TilePatternedSphere(12, 2, 30, q, 200, 10, 20, 3); }, 2 * 23});
    // The honeycombs lay cells of side 半径 whatever the hidden spacing shows.
    cases.push_back({ID_EFFECT_HONEYCOMB, "蜂の巣", 185, Sliders({{1067, 30}, {1068, 20}, {1069, 1}}),
                     [](CQzImage& i) { i.TileSphere(30, 1, 20, 1.1, 200, 10, 20, 0); }, 2 * 23});
    // As with the plain honeycomb, the radius 9 becomes the spacing, the ratio is fixed at 1.1 and
    // the light is 0.
    cases.push_back({ID_EFFECT_PATTERNED_HONEYCOMB, "柄入りの蜂の巣", 185,
                     Sliders({{1067, 9}, {1068, 20}, {1069, 1}}),
                     [](CQzImage& i) { i.TilePatternedSphere(9, 1, 20, 1.1, 200, 10, 20, 0); }, 2 * 23});
    // The height of 23 is the factor in every progress range above.
    OpenImage(31, 23, Varied);
    RunCommands(cases, {.titles = true});
}

TEST_F(CellsCommands, TwillPatternTable)
{
    // Each radio passes its code; the weaves 編目 a 255th of the shade.
    const int codes[12] = {5, 4, 10, 9, 2, 3, 7, 8, 1, 6, 11, 12};
    // radios[p] selects pattern p, and the dialog is expected to pass codes[p] to the operation;
    // for example, p = 2 clicks 1195 and expects code 10.
    const int radios[12] = {1187, 1062, 1195, 1072, 1060, 1061, 1193, 1194, 1059, 1188, 1073, 1075};
    std::vector<CommandCase> cases;
    for (int p = 0; p < 12; ++p) {
        // Patterns 8 and 9 step by 100 * 0.00392156862745098 ≈ 0.392, while the others step by 100
        // * 0.1 = 10.
        const double step = (p == 8 || p == 9) ? 100 * 0.00392156862745098 : 100 * 0.1;
        const int code = codes[p];
        // Odd indices go to the oblique command and even indices to the cross command, so both
        // twill dialogs see six radios each.
        if (p % 2)
            cases.push_back({ID_EFFECT_TWILL_OBLIQUE, "斜め組織", 154, Sliders({{1066, 3}}, {radios[p]}),
                             [step, code](CQzImage& i) { i.TwillOblique(3, 100.0, step, code); }});
        else
            cases.push_back({ID_EFFECT_TWILL_CROSS, "縦横組織", 154, Sliders({{1066, 3}}, {radios[p]}),
                             [step, code](CQzImage& i) { i.TwillCross(3, 100.0, step, code); }});
    }
    OpenImage(12, 9, Varied);
    RunCommands(cases, {.undo = true});
}

TEST_F(CellsCommands, CancelChangesNothing)
{
    OpenImage(8, 6, Varied);
    // Each pair gives a command and the dialog it opens; the sphere and patterned variants are
    // covered only by the disc and honeycomb entries sharing dialog 185.
    ExpectCancelChangesNothing({
        {ID_EFFECT_BEADS, 148},         {ID_EFFECT_CIRCLE, 149},        {ID_EFFECT_CRYSTAL, 152},
        {ID_EFFECT_TWILL_OBLIQUE, 154}, {ID_EFFECT_TWILL_CROSS, 154},   {ID_EFFECT_PAINTING, 155},
        {ID_EFFECT_WASHI, 181},         {ID_EFFECT_GLASS, 156},         {ID_EFFECT_TRIANGLE_TILES, 186},
        {ID_EFFECT_DIAMOND_TILES, 186}, {ID_EFFECT_HEXAGON_TILES, 186}, {ID_EFFECT_DISC, 185},
        {ID_EFFECT_HONEYCOMB, 185},
    });
}

TEST_F(CellsCommands, WithoutImageNothingOpens)
{
    UiDriver ui;
    for (UINT id : {ID_EFFECT_BEADS, ID_EFFECT_CIRCLE, ID_EFFECT_CRYSTAL, ID_EFFECT_TWILL_OBLIQUE,
                    ID_EFFECT_TWILL_CROSS, ID_EFFECT_PAINTING, ID_EFFECT_WASHI, ID_EFFECT_GLASS,
                    ID_EFFECT_TRIANGLE_TILES, ID_EFFECT_DIAMOND_TILES, ID_EFFECT_HEXAGON_TILES, ID_EFFECT_DISC,
                    ID_EFFECT_SPHERE, ID_EFFECT_RAISED_ROUND, ID_EFFECT_PATTERNED_SPHERE, ID_EFFECT_PATTERNED_DISC,
                    ID_EFFECT_HONEYCOMB, ID_EFFECT_PATTERNED_HONEYCOMB}) {
        // The return value is not checked. Without an image, the command must report itself
        // disabled and open nothing.
        SendCommand(id);
        EXPECT_FALSE(QueryCommandState(id).enabled) << id;
    }
    // A single UiDriver spans all eighteen commands, so any dialog from any of them fails this
    // check.
    EXPECT_TRUE(ui.OpenedDialogs().empty());
}

}  // namespace
