// The light and material commands through SendCommand: each dialog
// answered, the image equal to the operation's result, the history line,
// progress range, undo and redo, Cancel, the light sources' argument order
// and far positions, and tiny and larger images at the defaults.
#include <functional>
#include <string>
#include <vector>

#include "dialogs/texture/LightDlgs.h"
#include "editing/LightIds.h"
#include "platform/sys/Profile.h"
#include "tests/editing/EditorFixture.h"

using namespace editor_test;

namespace {

double Theta(int deg) { return deg * 3.14159265358979 * 0.005555555555555556; }

// Bright dots over a pattern, so that the glows have lights to spread.
COLORREF Pattern(int x, int y)
{
    if ((x * 7 + y * 5) % 13 == 0)
        return RGB(255, 230, 180);
    return RGB((20 + 37 * x) & 255, (200 - 31 * y) & 127, (x * y * 29 + 60) & 127);
}

// Each command with a dialog, and its dialog.
const std::vector<std::pair<UINT, UINT>> kDialogCommands = {
    {ID_EFFECT_LIGHT_DIFFUSION_LINE, 157}, {ID_EFFECT_LIGHT_DIFFUSION_CROSS, 158},
    {ID_EFFECT_LIGHT_DIFFUSION_SNOW, 159}, {ID_EFFECT_LIGHT_DIFFUSION_CLOUD, 160},
    {ID_EFFECT_LIGHT_SPHERE, 174},         {ID_EFFECT_LIGHT_CROSS_LASER, 174},
    {ID_EFFECT_PICTURE_FRAME, 174},        {ID_EFFECT_METAL_GRAY, 176},
    {ID_EFFECT_METAL_COLOR, 176},
};

class LightCommands : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        WriteProfileInt("color", "Light1_kyu", static_cast<int>(RGB(250, 200, 20)));
        WriteProfileInt("color", "Light1_cross", static_cast<int>(RGB(20, 250, 200)));
        WriteProfileInt("color", "Light1_gaku", static_cast<int>(RGB(90, 10, 160)));
    }
};

TEST_F(LightCommands, EveryCommandRecordsItsStep)
{
    // 30 x 20: D = 36, size 0..3 at 1, spread 0..36 at 18, light (15, 10);
    // the frame 0..10 at 1.
    const std::vector<CommandCase> cases = {
        {ID_EFFECT_LIGHT_DIFFUSION_LINE, "光の拡散（ライン）", 157, Sliders({{1066, 6}, {1067, 30}, {1068, 200}}),
         [](CQzImage& i) { i.LightLine(6, Theta(30), 200); }, 2 * 20},
        {ID_EFFECT_LIGHT_DIFFUSION_CROSS, "光の拡散（クロス）", 158, Sliders({{1066, 5}, {1069, 250}}),
         [](CQzImage& i) { i.LightCross(5, Theta(45), Theta(-45), 250); }, 2 * 20},
        {ID_EFFECT_LIGHT_DIFFUSION_SNOW, "光の拡散（スノー）", 159, Sliders({{1066, 4}, {1069, -90}}),
         [](CQzImage& i) { i.LightSnow(4, Theta(-30), Theta(30), Theta(-90), 255); }, 2 * 20},
        {ID_EFFECT_LIGHT_DIFFUSION_CLOUD, "光の拡散（クラウド）", 160, Sliders({{1066, 3}, {1067, 220}}),
         [](CQzImage& i) { i.LightCloud(3, 220); }, 2 * 20},
        {ID_EFFECT_LIGHT_SPHERE, "光源を追加（球体）", 174, Sliders({{1066, 3}, {1067, 12}}),
         [](CQzImage& i) { i.LightSourceSphere(15, 10, 12, 3, 250, 200, 20); }, 2 * 20},
        {ID_EFFECT_LIGHT_CROSS_LASER, "光源を追加（クロスレーザー）", 174, Sliders({}),
         [](CQzImage& i) { i.LightSourceCrossLaser(15, 10, 18, 1, 20, 250, 200); }, 2 * 20},
        {ID_EFFECT_PICTURE_FRAME, "額縁", 174, Sliders({{1066, 4}}),
         [](CQzImage& i) { i.PictureFrame(4, 90, 10, 160); }, 2 * 20},
        {ID_EFFECT_PICTURE_FRAME, "額縁", 174, Sliders({{1066, 0}}), nullptr, 2 * 20},   // no frame
        {ID_EFFECT_METAL_GRAY, "金属（グレー）", 176, Sliders({}), [](CQzImage& i) { i.MetalGray(70); }, 3 * 20},
        {ID_EFFECT_METAL_COLOR, "金属（カラー）", 176, Sliders({{1066, 45}}), [](CQzImage& i) { i.MetalColor(35); }, 2 * 20},
        // The illustration runs in the molten-metal dialog's third form.
        {ID_EFFECT_ILLUSTRATION, "イラスト", 177, Sliders({{1066, 50}, {1067, 40}}),
         [](CQzImage& i) { i.Illustration(40, 50); }, 3 * 20},
    };
    OpenImage(30, 20, Pattern);
    RunCommands(cases);
}

TEST_F(LightCommands, MetalDialogModeAndLightReleasedOutsideTheImage)
{
    OpenImage(40, 30, Pattern);
    // The grey metal opens the dialog in mode 1, the colour metal in mode 0.
    for (auto [id, title] : {std::pair{ID_EFFECT_METAL_GRAY, "金属（グレー）"}, std::pair{ID_EFFECT_METAL_COLOR, "金属（カラー）"}}) {
        UiDriver ui;
        ui.OnDialog(176, [title = std::string(title)](CDialog& d) {
            std::string t;
            d.GetWindowText(t);
            EXPECT_EQ(t, title);
            UiDriver::PressCancel(d);
        });
        ASSERT_TRUE(SendCommand(id));
    }
    // A light released left of the thumbnail runs with its outside position.
    int lightX = 0, lightY = 0;
    UiDriver ui;
    ui.OnDialog(174, [&](CDialog& d) {
        CRect rc;
        d.GetDlgItem(1064)->GetWindowRect(&rc);
        d.ScreenToClient(&rc);
        UiDriver::MouseDown(d, rc.left + 2, rc.top + 2);
        UiDriver::MouseUp(d, rc.left - 30, rc.top + 2);
        auto& dlg = static_cast<CLightSourceDlg&>(d);
        lightX = dlg.m_lightX;
        lightY = dlg.m_lightY;
        UiDriver::PressOK(d);
    });
    const std::vector<int> before = Current();
    ASSERT_TRUE(SendCommand(ID_EFFECT_LIGHT_SPHERE));
    EXPECT_LT(lightX, 0);
    const std::vector<int> expected = [&] {
        // The operation on the image before the command.
        doc->OnUndo();
        std::vector<int> e = Expected([&](CQzImage& i) { i.LightSourceSphere(lightX, lightY, 25, 2, 250, 200, 20); });
        doc->OnRedo();
        return e;
    }();
    EXPECT_EQ(Current(), expected);
    EXPECT_NE(Current(), before);
}

TEST_F(LightCommands, CancelChangesNothingButTheChosenColourStays)
{
    OpenImage(16, 12, Pattern);
    const std::vector<int> before = Current();
    AnswerEach(kDialogCommands, UiDriver::PressCancel);
    {
        UiDriver ui;
        ui.AnswerColorDialog(RGB(1, 2, 3));
        ui.OnDialog(174, [](CDialog& d) {
            UiDriver::Click(d, 1057);
            UiDriver::PressCancel(d);
        });
        ASSERT_TRUE(SendCommand(ID_EFFECT_PICTURE_FRAME));
    }
    EXPECT_EQ(GetProfileInt("color", "Light1_gaku", 0), static_cast<int>(RGB(1, 2, 3)));
    EXPECT_EQ(GetProfileInt("color", "Light1_kyu", 0), static_cast<int>(RGB(250, 200, 20)));
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(doc->m_history_count, 0);
    EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
}

TEST_F(LightCommands, SizesRunEveryCommandAtTheDefaults)
{
    ExpectEachRecordsAStepAtSizes(kDialogCommands, {{1, 1}, {3, 2}, {640, 480}}, Pattern);
}

TEST_F(LightCommands, WithoutImageNothingOpens)
{
    ExpectHandlersIdleWithoutImage({&CVelmoraDoc::OnEffectLightDiffusionLine, &CVelmoraDoc::OnEffectLightDiffusionCloud,
                                    &CVelmoraDoc::OnEffectLightSphere, &CVelmoraDoc::OnEffectPictureFrame,
                                    &CVelmoraDoc::OnEffectMetalGray, &CVelmoraDoc::OnEffectMetalColor});
}

}  // namespace
