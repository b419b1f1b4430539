// The relief commands through SendCommand: each dialog answered, the image
// equal to the operation's result, the history line, progress range, undo,
// Cancel and the commands without an image.
#include <functional>
#include <string>
#include <vector>

#include "editing/ReliefIds.h"
#include "tests/editing/EditorFixture.h"

using namespace editor_test;

namespace {

using ReliefCommands = EditorTest;

TEST_F(ReliefCommands, EveryCommandRecordsItsStep)
{
    const std::vector<CommandCase> cases = {
        {ID_EFFECT_BLIND_VERTICAL, "ブラインド（縦方向）", 179, Sliders({{1066, 12}, {1067, -40}}),
         [](CQzImage& i) { i.BlindVertical(12, -40 * 0.1); }, 2 * 20},
        {ID_EFFECT_BLIND_HORIZONTAL, "ブラインド（横方向）", 179, Sliders({{1066, 10}, {1067, 77}}),
         [](CQzImage& i) { i.BlindHorizontal(10, 77 * 0.1); }, 2 * 20},
        {ID_EFFECT_BLIND_LEFT_DIAGONAL, "ブラインド（左斜め)", 179, Sliders({{1066, 11}}),
         [](CQzImage& i) { i.BlindLeftDiagonal(11, 30 * 0.1); }, 2 * 20},
        {ID_EFFECT_BLIND_RIGHT_DIAGONAL, "ブラインド（右斜め)", 179, Sliders({{1066, 13}, {1067, 255}}),
         [](CQzImage& i) { i.BlindRightDiagonal(13, 255 * 0.1); }, 2 * 20},
        {ID_EFFECT_BLIND_CROSS, "ブラインド（縦横）", 179, Sliders({{1066, 10}, {1067, 90}, {1068, -120}}),
         [](CQzImage& i) { i.BlindCross(10, 90 * 0.1, -120 * 0.1); }, 2 * 20},
        {ID_EFFECT_BLIND_BOTH_DIAGONALS, "ブラインド（両斜め）", 179, Sliders({{1066, 14}, {1067, 33}, {1068, 45}}),
         [](CQzImage& i) { i.BlindBothDiagonals(14, 33 * 0.1, 45 * 0.1); }, 2 * 20},
        {ID_EFFECT_BUTTON, "ボタン", 180, Sliders({{1066, 5}, {1067, 60}, {1068, -70}}),
         [](CQzImage& i) { i.ButtonBevel(5, 60, -70); }, 2 * 20},
        {ID_EFFECT_PYRAMID, "四角錘", 161,
         [](CDialog& d) {
             // The block sliders re-range the apex sliders when released.
             UiDriver::SetSliderPos(d, 1066, 2);
             // The block sliders set to 2 and 3 lead to the 8 and 12 in the expected Pyramid call
             // on this 30 x 20 image.
             UiDriver::SetSliderPos(d, 1067, 3);
             // Sends the release notification to the dialog, which re-ranges the apex sliders
             // before 1068 and 1069 are set.
             d.GetDlgItem(1067)->NotifyParent(NM_RELEASEDCAPTURE);
             Sliders({{1068, 5}, {1069, 4}})(d);
         },
         [](CQzImage& i) { i.Pyramid(8, 12, 5, 4); }, 2 * 20},
        {ID_EFFECT_CHOCOLATE_BAR, "板チョコ", 150, Sliders({{1066, 7}, {1067, 5}, {1068, 2}, {1069, -30}, {1070, 3}}),
         [](CQzImage& i) { i.PlateChocolateHorizontalFeed(7, 5, 2, -30, -30, 3); }, 2 * 20},
        {ID_EFFECT_CHOCOLATE_BAR, "板チョコ", 150, Sliders({{1066, 6}, {1067, 8}, {1069, 40}, {1070, 2}}, {1060}),
         [](CQzImage& i) { i.PlateChocolateVerticalFeed(6, 8, 10, 40, 40, 2); }, 2 * 20},
        {ID_EFFECT_CYLINDER, "円筒", 151, Sliders({{1066, 9}, {1067, 6}, {1068, 20}, {1069, 33}, {1070, 3}}),
         [](CQzImage& i) { i.CylinderHorizontalFeed(9, 6, 20.0, 33 * 0.1, 0, 3); }, 2 * 20},
        {ID_EFFECT_CYLINDER, "円筒", 151, Sliders({{1066, 5}, {1067, 7}, {1069, 70}}, {1060, 1073}),
         [](CQzImage& i) { i.CylinderVerticalFeed(5, 7, 100.0, 70 * 0.1, 1, 1); }, 2 * 20},
    };
    OpenImage(30, 20, Varied);
    RunCommands(cases);
}

TEST_F(ReliefCommands, DefaultsPassTheDialogsStartValues)
{
    // 64 x 48 so the Button's start value can be checked against the image height.
    OpenImage(64, 48, Varied);
    const std::vector<CommandCase> cases = {
        {ID_EFFECT_PYRAMID, "四角錘", 161, {}, [](CQzImage& i) { i.Pyramid(40, 40, 20, 20); }},
        {ID_EFFECT_CHOCOLATE_BAR, "板チョコ", 150, {},
         [](CQzImage& i) { i.PlateChocolateHorizontalFeed(50, 40, 10, 50, 50, 1); }},
        {ID_EFFECT_CYLINDER, "円筒", 151, {},
         [](CQzImage& i) { i.CylinderHorizontalFeed(100, 50, 100.0, 5.0, 0, 1); }},
        {ID_EFFECT_BUTTON, "ボタン", 180, {}, [](CQzImage& i) { i.ButtonBevel(48 / 20, 128, 128); }},
        {ID_EFFECT_BLIND_CROSS, "ブラインド（縦横）", 179, {},
         [](CQzImage& i) { i.BlindCross(30, 30 * 0.1, 30 * 0.1); }},
    };
    RunCommands(cases);
}

TEST_F(ReliefCommands, TinyImagesRunEveryCommandAtTheDefaults)
{
    const std::vector<std::pair<UINT, UINT>> commands = {
        {ID_EFFECT_BLIND_VERTICAL, 179},  {ID_EFFECT_BLIND_HORIZONTAL, 179}, {ID_EFFECT_BLIND_LEFT_DIAGONAL, 179},
        {ID_EFFECT_BLIND_RIGHT_DIAGONAL, 179}, {ID_EFFECT_BLIND_CROSS, 179}, {ID_EFFECT_BLIND_BOTH_DIAGONALS, 179},
        {ID_EFFECT_BUTTON, 180},          {ID_EFFECT_PYRAMID, 161},          {ID_EFFECT_CHOCOLATE_BAR, 150},
        {ID_EFFECT_CYLINDER, 151},
    };
    // Each command at its defaults must still record a step on 1 x 1 and 3 x 2 images.
    ExpectEachRecordsAStepAtSizes(commands, {{1, 1}, {3, 2}}, Varied);
}

TEST_F(ReliefCommands, CancelChangesNothing)
{
    OpenImage(16, 12, Varied);
    ExpectCancelChangesNothing({
        {ID_EFFECT_BLIND_VERTICAL, 179}, {ID_EFFECT_BLIND_BOTH_DIAGONALS, 179}, {ID_EFFECT_BUTTON, 180},
        {ID_EFFECT_PYRAMID, 161},        {ID_EFFECT_CHOCOLATE_BAR, 150},        {ID_EFFECT_CYLINDER, 151},
    });
    // After each cancelled dialog, the main frame must be enabled again.
    EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
}

TEST_F(ReliefCommands, WithoutImageNothingOpens)
{
    // Called directly with no image loaded, these handlers must open no dialog.
    ExpectHandlersIdleWithoutImage({&CVelmoraDoc::OnEffectBlindVertical, &CVelmoraDoc::OnEffectBlindBothDiagonals,
                                    &CVelmoraDoc::OnEffectButton, &CVelmoraDoc::OnEffectPyramid,
                                    &CVelmoraDoc::OnEffectChocolateBar, &CVelmoraDoc::OnEffectCylinder});
}

}  // namespace
