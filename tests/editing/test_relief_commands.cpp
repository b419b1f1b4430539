// The relief commands through SendCommand: each dialog answered, the image
// equal to the operation's result, the history line, progress range, undo,
// Cancel and the commands without an image.
#include <functional>
#include <string>
#include <vector>

#include "editing/ReliefIds.h"
#include "tests/editing/SprayCommandFixture.h"

using namespace spray_cmd_test;

namespace {

using Answer = std::function<void(CDialog&)>;
using Operation = std::function<void(CQzImage&)>;

COLORREF Pattern(int x, int y) { return RGB((20 + 37 * x) & 255, (200 - 31 * y) & 255, (x * y * 29 + 60) & 255); }

// Slider positions, then radio clicks, then OK.
Answer Set(std::vector<std::pair<int, int>> positions, std::vector<int> clicks = {})
{
    return [positions, clicks](CDialog& d) {
        for (auto [id, pos] : positions)
            UiDriver::SetSliderPos(d, id, pos);
        for (int id : clicks)
            UiDriver::Click(d, id);
        UiDriver::PressOK(d);
    };
}

struct Case {
    UINT id;
    const char* line;
    UINT dialog;
    Answer answer;
    Operation op;
};

class ReliefCommands : public SprayCommandTest {};

TEST_F(ReliefCommands, EveryCommandRecordsItsStep)
{
    const std::vector<Case> cases = {
        {ID_EFFECT_BLIND_VERTICAL, "ブラインド（縦方向）", 179, Set({{1066, 12}, {1067, -40}}),
         [](CQzImage& i) { i.BlindVertical(12, -40 * 0.1); }},
        {ID_EFFECT_BLIND_HORIZONTAL, "ブラインド（横方向）", 179, Set({{1066, 10}, {1067, 77}}),
         [](CQzImage& i) { i.BlindHorizontal(10, 77 * 0.1); }},
        {ID_EFFECT_BLIND_LEFT_DIAGONAL, "ブラインド（左斜め)", 179, Set({{1066, 11}}),
         [](CQzImage& i) { i.BlindLeftDiagonal(11, 30 * 0.1); }},
        {ID_EFFECT_BLIND_RIGHT_DIAGONAL, "ブラインド（右斜め)", 179, Set({{1066, 13}, {1067, 255}}),
         [](CQzImage& i) { i.BlindRightDiagonal(13, 255 * 0.1); }},
        {ID_EFFECT_BLIND_CROSS, "ブラインド（縦横）", 179, Set({{1066, 10}, {1067, 90}, {1068, -120}}),
         [](CQzImage& i) { i.BlindCross(10, 90 * 0.1, -120 * 0.1); }},
        {ID_EFFECT_BLIND_BOTH_DIAGONALS, "ブラインド（両斜め）", 179, Set({{1066, 14}, {1067, 33}, {1068, 45}}),
         [](CQzImage& i) { i.BlindBothDiagonals(14, 33 * 0.1, 45 * 0.1); }},
        {ID_EFFECT_BUTTON, "ボタン", 180, Set({{1066, 5}, {1067, 60}, {1068, -70}}),
         [](CQzImage& i) { i.ButtonBevel(5, 60, -70); }},
        {ID_EFFECT_PYRAMID, "四角錘", 161,
         [](CDialog& d) {
             // The block sliders re-range the apex sliders when released.
             UiDriver::SetSliderPos(d, 1066, 2);
             UiDriver::SetSliderPos(d, 1067, 3);
             d.GetDlgItem(1067)->NotifyParent(NM_RELEASEDCAPTURE);
             Set({{1068, 5}, {1069, 4}})(d);
         },
         [](CQzImage& i) { i.Pyramid(8, 12, 5, 4); }},
        {ID_EFFECT_CHOCOLATE_BAR, "板チョコ", 150, Set({{1066, 7}, {1067, 5}, {1068, 2}, {1069, -30}, {1070, 3}}),
         [](CQzImage& i) { i.PlateChocolateHorizontalFeed(7, 5, 2, -30, -30, 3); }},
        {ID_EFFECT_CHOCOLATE_BAR, "板チョコ", 150, Set({{1066, 6}, {1067, 8}, {1069, 40}, {1070, 2}}, {1060}),
         [](CQzImage& i) { i.PlateChocolateVerticalFeed(6, 8, 10, 40, 40, 2); }},
        {ID_EFFECT_CYLINDER, "円筒", 151, Set({{1066, 9}, {1067, 6}, {1068, 20}, {1069, 33}, {1070, 3}}),
         [](CQzImage& i) { i.CylinderHorizontalFeed(9, 6, 20.0, 33 * 0.1, 0, 3); }},
        {ID_EFFECT_CYLINDER, "円筒", 151, Set({{1066, 5}, {1067, 7}, {1069, 70}}, {1060, 1073}),
         [](CQzImage& i) { i.CylinderVerticalFeed(5, 7, 100.0, 70 * 0.1, 1, 1); }},
    };
    OpenImage(30, 20, Pattern);
    std::vector<std::string> lines = Lines();
    int step = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const std::vector<int> before = Current();
        const std::vector<int> expected = Expected(k.op);
        UiDriver ui;
        bool shown = false;
        ui.OnDialog(k.dialog, [&](CDialog& d) {
            shown = true;
            k.answer(d);
        });
        ASSERT_TRUE(SendCommand(k.id));
        EXPECT_TRUE(shown);
        EXPECT_EQ(Current(), expected);
        ++step;
        lines.push_back(k.line);
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(doc->m_history_count, step);
        EXPECT_TRUE(doc->m_image->IsSourceEmpty());
        int lower = -1, upper = -1;
        g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
        EXPECT_EQ(upper, 2 * 20);
        doc->OnUndo();
        EXPECT_EQ(Current(), before);
        doc->OnRedo();
        EXPECT_EQ(Current(), expected);
    }
}

TEST_F(ReliefCommands, DefaultsPassTheDialogsStartValues)
{
    OpenImage(64, 48, Pattern);
    const std::vector<Case> cases = {
        {ID_EFFECT_PYRAMID, "四角錘", 161, Set({}), [](CQzImage& i) { i.Pyramid(40, 40, 20, 20); }},
        {ID_EFFECT_CHOCOLATE_BAR, "板チョコ", 150, Set({}),
         [](CQzImage& i) { i.PlateChocolateHorizontalFeed(50, 40, 10, 50, 50, 1); }},
        {ID_EFFECT_CYLINDER, "円筒", 151, Set({}),
         [](CQzImage& i) { i.CylinderHorizontalFeed(100, 50, 100.0, 5.0, 0, 1); }},
        {ID_EFFECT_BUTTON, "ボタン", 180, Set({}), [](CQzImage& i) { i.ButtonBevel(48 / 20, 128, 128); }},
        {ID_EFFECT_BLIND_CROSS, "ブラインド（縦横）", 179, Set({}),
         [](CQzImage& i) { i.BlindCross(30, 30 * 0.1, 30 * 0.1); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const std::vector<int> expected = Expected(k.op);
        UiDriver ui;
        ui.OnDialog(k.dialog, k.answer);
        ASSERT_TRUE(SendCommand(k.id));
        EXPECT_EQ(Current(), expected);
    }
}

TEST_F(ReliefCommands, TinyImagesRunEveryCommandAtTheDefaults)
{
    const std::pair<UINT, UINT> commands[] = {
        {ID_EFFECT_BLIND_VERTICAL, 179},  {ID_EFFECT_BLIND_HORIZONTAL, 179}, {ID_EFFECT_BLIND_LEFT_DIAGONAL, 179},
        {ID_EFFECT_BLIND_RIGHT_DIAGONAL, 179}, {ID_EFFECT_BLIND_CROSS, 179}, {ID_EFFECT_BLIND_BOTH_DIAGONALS, 179},
        {ID_EFFECT_BUTTON, 180},          {ID_EFFECT_PYRAMID, 161},          {ID_EFFECT_CHOCOLATE_BAR, 150},
        {ID_EFFECT_CYLINDER, 151},
    };
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}}) {
        OpenImage(w, h, Pattern);
        const int before = doc->m_history_count;
        for (auto [id, tpl] : commands) {
            UiDriver ui;
            ui.OnDialog(tpl, [](CDialog& d) { UiDriver::PressOK(d); });
            ASSERT_TRUE(SendCommand(id));
        }
        EXPECT_EQ(doc->m_history_count, before + 10);
        EXPECT_EQ(doc->m_image->width, w);
    }
}

TEST_F(ReliefCommands, CancelChangesNothing)
{
    OpenImage(16, 12, Pattern);
    const std::vector<int> before = Current();
    const std::pair<UINT, UINT> commands[] = {
        {ID_EFFECT_BLIND_VERTICAL, 179}, {ID_EFFECT_BLIND_BOTH_DIAGONALS, 179}, {ID_EFFECT_BUTTON, 180},
        {ID_EFFECT_PYRAMID, 161},        {ID_EFFECT_CHOCOLATE_BAR, 150},        {ID_EFFECT_CYLINDER, 151},
    };
    for (auto [id, tpl] : commands) {
        UiDriver ui;
        ui.OnDialog(tpl, [](CDialog& d) { UiDriver::PressCancel(d); });
        ASSERT_TRUE(SendCommand(id));
    }
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(doc->m_history_count, 0);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
}

TEST_F(ReliefCommands, WithoutImageNothingOpens)
{
    // The handlers themselves, past the update handler that disables them.
    UiDriver ui;
    const int count = doc->m_history_count;
    doc->OnEffectBlindVertical();
    doc->OnEffectBlindBothDiagonals();
    doc->OnEffectButton();
    doc->OnEffectPyramid();
    doc->OnEffectChocolateBar();
    doc->OnEffectCylinder();
    EXPECT_TRUE(ui.OpenedDialogs().empty());
    EXPECT_EQ(doc->m_image, nullptr);
    EXPECT_EQ(doc->m_history_count, count);
}

}  // namespace
