// The molten-metal commands run from their ids through the liquid dialog:
// known pixels, uniform images through the curve, the progress range, the
// history line with undo, Cancel, and tiny images.
#include <functional>
#include <vector>

#include "drawstyle/ContourIds.h"
#include "editing/EditorIds.h"
#include "platform/ui/Controls.h"
#include "tests/editing/EditorFixture.h"
#include "tests/support/CountingSink.h"
#include "tests/support/TestPictures.h"

using namespace editor_test;

namespace {

// Drives the effect commands through the editor fixture, answering their dialogs with UiDriver.
class ContourCommands : public EditorTest {
protected:
    // Runs a command whose liquid dialog takes the positions (0: as opened) and OK.
    void Run(UINT id, int softness = 0, int gloss = 0)
    {
        // A position of 0 means "leave the slider as opened", so this helper can never set a
        // slider to 0.
        RunWithDialog(id, 177, [&](CDialog& d) {
            if (softness)
                UiDriver::SetSliderPos(d, 1066, softness);
            if (gloss)
                UiDriver::SetSliderPos(d, 1067, gloss);
        });
    }
    // Runs the draw-contour command; `answer` sets the dialog before OK.
    void RunContour(const Answer& answer = {}) { RunWithDialog(ID_EFFECT_DRAW_CONTOUR, 162, answer); }
    // Checked after each command: both working layers must be released, whether the command ran or
    // was cancelled.
    bool LayersFreed() { return doc->m_image->IsSourceEmpty() && doc->m_image->overPixels == nullptr; }
};

}  // namespace

TEST_F(ContourCommands, GreyMoltenMetalAtTheOpeningSettingsGivesTheKnownPixels)
{
    // Busy is a patterned picture, so the known pixels below depend on neighbouring values.
    OpenImage(15, 13, Busy);
    Run(ID_EFFECT_MOLTEN_METAL_GRAY);
    EXPECT_EQ(Rgb(4, 6), (std::vector<int>{171, 171, 171}));
    EXPECT_EQ(Rgb(8, 6), (std::vector<int>{248, 248, 248}));
    EXPECT_EQ(Rgb(0, 0), (std::vector<int>{87, 87, 87}));
    EXPECT_TRUE(LayersFreed());
    EXPECT_EQ(RightListLines().back(), "溶けた金属（グレー）");
}

TEST_F(ContourCommands, UniformImagesGoThroughTheCurve)
{
    struct Case {
        UINT id;
        COLORREF in;
        int gloss;   // 0: the opening 10 (factor 70)
        std::vector<int> out;
    };
    // At opening, black goes through the curve to 3 and white stays 255. A gloss of 70 lifts black
    // to 219. Pure red in grey gives 24, while the colour command keeps red at 255 and its zeros
    // go to 3.
    const std::vector<Case> cases = {
        {ID_EFFECT_MOLTEN_METAL_GRAY, RGB(0, 0, 0), 0, {3, 3, 3}},
        {ID_EFFECT_MOLTEN_METAL_COLOR, RGB(0, 0, 0), 0, {3, 3, 3}},
        {ID_EFFECT_MOLTEN_METAL_COLOR, RGB(255, 255, 255), 0, {255, 255, 255}},
        {ID_EFFECT_MOLTEN_METAL_GRAY, RGB(0, 0, 0), 70, {219, 219, 219}},
        {ID_EFFECT_MOLTEN_METAL_COLOR, RGB(36, 72, 36), 70, {255, 219, 255}},
        {ID_EFFECT_MOLTEN_METAL_GRAY, RGB(255, 0, 0), 0, {24, 24, 24}},
        {ID_EFFECT_MOLTEN_METAL_COLOR, RGB(255, 0, 0), 0, {255, 3, 3}},
        // 128 greys to 127 (green, red, blue order): T[127] = 237, factor 10.
        {ID_EFFECT_MOLTEN_METAL_GRAY, RGB(128, 128, 128), 70, {237, 237, 237}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " gloss " << c.gloss << " in " << std::hex << c.in);
        // Each case reopens a fresh uniform image, so the earlier results never feed the next
        // case.
        OpenImage(14, 12, [&](int, int) { return c.in; });
        Run(c.id, 0, c.gloss);
        // Every pixel is asserted, because a uniform input must give a uniform output, edges
        // included.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(Rgb(x, y), c.out) << x << "," << y;
        EXPECT_TRUE(LayersFreed());
    }
}

TEST_F(ContourCommands, ProgressRangeFollowsTheSoftness)
{
    // The draw contour shows its bar at 0 .. 2 x height and never advances it.
    struct Case {
        UINT id;
        UINT dialog;
        int range, end;
    };
    // At height 100 and softness 5, the grey command ranges 800 and the colour one 700; both stop
    // 150 below their range, and the contour stays at 0 of 2 x 100.
    for (const Case& c : std::vector<Case>{{ID_EFFECT_MOLTEN_METAL_GRAY, 177, 800, 650},
                                           {ID_EFFECT_MOLTEN_METAL_COLOR, 177, 700, 550},
                                           {ID_EFFECT_DRAW_CONTOUR, 162, 200, 0}}) {
        SCOPED_TRACE(c.id);
        OpenImage(20, 100, Busy);
        // The counter records the progress bar's last position while it is in scope.
        CountingSink counter;
        // ASSERT_NO_FATAL_FAILURE stops the case if the dialog helper itself failed, before the
        // bar is read.
        ASSERT_NO_FATAL_FAILURE(RunWithDialog(c.id, c.dialog, [](CDialog& d) { UiDriver::SetSliderPos(d, 1066, 5); }));
        EXPECT_EQ(ProgressUpper(), c.range);
        EXPECT_EQ(counter.pos, c.end);
    }
}

TEST_F(ContourCommands, RecordsItsLineUndoesAndCancelChangesNothing)
{
    OpenImage(16, 12, Busy);
    const std::vector<int> before = Current();
    {
        UiDriver ui;
        ui.OnDialog(177, [](CDialog& d) { UiDriver::PressCancel(d); });
        // Cancel must leave the pixels and the history count untouched, before any step exists.
        ASSERT_TRUE(SendCommand(ID_EFFECT_MOLTEN_METAL_COLOR));
    }
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(doc->m_history_count, 0);
    // Softness 3 and gloss 40, so the result surely differs from the input.
    Run(ID_EFFECT_MOLTEN_METAL_COLOR, 3, 40);
    EXPECT_NE(Current(), before);
    EXPECT_EQ(doc->m_history_count, 1);
    EXPECT_EQ(RightListLines().back(), "溶けた金属（カラー）");
    const std::vector<int> after = Current();
    // Undo restores the exact pixels, and redo restores the exact result.
    ASSERT_TRUE(SendCommand(ID_UNDO));
    EXPECT_EQ(Current(), before);
    ASSERT_TRUE(SendCommand(ID_REDO));
    EXPECT_EQ(Current(), after);
}

TEST_F(ContourCommands, TinyImagesRunBothCommands)
{
    // 1x1 and 3x2 are smaller than a softness of 5, which tests the edges of the filter.
    for (const CSize size : {CSize(1, 1), CSize(3, 2), CSize(10, 10)}) {
        OpenImage(size.cx, size.cy, Busy);
        for (UINT id : {ID_EFFECT_MOLTEN_METAL_GRAY, ID_EFFECT_MOLTEN_METAL_COLOR}) {
            SCOPED_TRACE(::testing::Message() << id << " " << size.cx << "x" << size.cy);
            Run(id, 5);
            EXPECT_TRUE(LayersFreed());
            // Undo after each command, so both commands start from the same image.
            ASSERT_TRUE(SendCommand(ID_UNDO));
        }
    }
}


TEST_F(ContourCommands, DrawContourAtTheOpeningSettingsGivesTheKnownPixels)
{
    OpenImage(15, 13, Busy);
    RunContour();
    // On Busy the result keeps colour, so the contour is not a grey map.
    EXPECT_EQ(Rgb(0, 6), (std::vector<int>{30, 0, 70}));
    EXPECT_EQ(Rgb(13, 0), (std::vector<int>{0, 0, 164}));
    EXPECT_TRUE(LayersFreed());
    EXPECT_EQ(RightListLines().back(), "輪郭を描く");
    EXPECT_EQ(doc->m_history_count, 1);
}

TEST_F(ContourCommands, DrawContourOfAFlatImageIsBlackAndAnEdgeGivesTwoBrightRows)
{
    OpenImage(12, 10, [](int, int) { return RGB(90, 140, 200); });
    RunContour();
    // A flat image has no edges, so every byte is 0.
    for (int v : Current())
        ASSERT_EQ(v, 0);
    // Upper half on screen (stored rows 5..9) white, the rest black; 上, s 1, t 1.
    OpenImage(12, 10, [](int, int y) { return y >= 5 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    RunContour([](CDialog& d) {
        // The click on 1060 and slider values of 1 pick the upward contour with the smallest
        // settings.
        UiDriver::Click(d, 1060);
        UiDriver::SetSliderPos(d, 1066, 1);
        UiDriver::SetSliderPos(d, 1067, 1);
    });
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Only stored rows 4 and 5, the rows on either side of the edge, turn white.
            const int v = (y == 4 || y == 5) ? 255 : 0;
            ASSERT_EQ(Rgb(x, y), (std::vector<int>{v, v, v})) << x << "," << y;
        }
}

TEST_F(ContourCommands, DrawContourWithoutAKernelStillRecordsAnUnchangedStep)
{
    OpenImage(12, 10, Busy);
    const std::vector<int> before = Current();
    RunContour([](CDialog& d) {
        // 1067 is set before 1066 on purpose. With these values the image stays the same, but a
        // history step and a line are still added.
        UiDriver::SetSliderPos(d, 1067, 3);
        UiDriver::SetSliderPos(d, 1066, 2);
    });
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(doc->m_history_count, 1);
    EXPECT_EQ(RightListLines().back(), "輪郭を描く");
    {
        UiDriver ui;
        // Cancel afterwards adds no further step.
        ui.OnDialog(162, [](CDialog& d) { UiDriver::PressCancel(d); });
        ASSERT_TRUE(SendCommand(ID_EFFECT_DRAW_CONTOUR));
    }
    EXPECT_EQ(doc->m_history_count, 1);
}

TEST_F(ContourCommands, TinyImagesRunTheDrawContour)
{
    for (const CSize size : {CSize(1, 1), CSize(3, 2), CSize(10, 10)}) {
        SCOPED_TRACE(::testing::Message() << size.cx << "x" << size.cy);
        OpenImage(size.cx, size.cy, Busy);
        RunContour([](CDialog& d) { UiDriver::SetSliderPos(d, 1066, 5); });
        EXPECT_TRUE(LayersFreed());
        ASSERT_TRUE(SendCommand(ID_UNDO));
    }
}

namespace {

// A command id and the template of the dialog it opens.
struct Command {
    UINT id;
    UINT dialog;
};

const Command kCommands[3] = {
    {ID_EFFECT_DRAW_CONTOUR, 162}, {ID_EFFECT_MOLTEN_METAL_GRAY, 177}, {ID_EFFECT_MOLTEN_METAL_COLOR, 177}};

}  // namespace

TEST_F(ContourCommands, NoImageCancelAndAFailedDialogChangeNothing)
{
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.id);
        // No image: the command is disabled, and its handler opens no dialog.
        UiDriver ui;
        // With no image, SendCommand reports the command as not handled.
        EXPECT_FALSE(SendCommand(c.id));
        // Each handler is also called directly, to show it returns before opening a dialog.
        if (c.id == ID_EFFECT_DRAW_CONTOUR)
            doc->OnEffectDrawContour();
        else if (c.id == ID_EFFECT_MOLTEN_METAL_GRAY)
            doc->OnEffectMoltenMetalGray();
        else
            doc->OnEffectMoltenMetalColor();
        EXPECT_TRUE(ui.OpenedDialogs().empty());
        EXPECT_EQ(doc->m_image, nullptr);
    }
    OpenImage(16, 12, Busy);
    const std::vector<int> before = Current();
    // Cancel, and an end code of -1 such as a dialog failing to open; both must leave everything
    // as before.
    const std::function<void(CDialog&)> answers[2] = {[](CDialog& d) { UiDriver::PressCancel(d); },
                                                      [](CDialog& d) { d.EndDialog(-1); }};
    for (const Command& c : kCommands)
        for (int a = 0; a < 2; ++a) {
            SCOPED_TRACE(::testing::Message() << c.id << (a ? " -1" : " Cancel"));
            {
                UiDriver ui;
                ui.OnDialog(c.dialog, answers[a]);
                ASSERT_TRUE(SendCommand(c.id));
            }
            EXPECT_EQ(Current(), before);
            EXPECT_EQ(doc->m_history_count, 0);
            EXPECT_EQ(doc->m_history_pos, 0);
            // The right list keeps its single line, so no history line was added.
            EXPECT_EQ(RightListLines().size(), 1u);
            EXPECT_TRUE(LayersFreed());
            // The main frame is enabled again and the wait cursor is back at 0 after every path.
            EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
            EXPECT_EQ(AfxWaitCursorDepth(), 0);
        }
}

TEST_F(ContourCommands, AnUnwritableSnapshotRecordsNoStepAndFreesTheLayers)
{
    // Flat (90, 140, 200) draws black; black through the opening metal curve is 3.
    struct Case {
        Command command;
        COLORREF in;
        int out;
    };
    const Case cases[] = {{kCommands[0], RGB(90, 140, 200), 0},
                          {kCommands[1], RGB(0, 0, 0), 3},
                          {kCommands[2], RGB(0, 0, 0), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.id);
        OpenImage(12, 10, [&](int, int) { return c.in; });
        const int count = doc->m_history_count, pos = doc->m_history_pos;
        const size_t lines = RightListLines().size();
        // The temp-file counter is read with -1 as its fallback, so a missing key still compares
        // equal afterwards.
        const int counter = GetProfileInt("counter", "temp_file", -1);
        // The next snapshot's name taken by a folder.
        const std::string next = doc->GetSnapshotPath(pos + 1);
        // A folder at the next snapshot path makes writing the snapshot fail.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(next)));
        {
            UiDriver ui;
            ui.OnDialog(c.command.dialog, [](CDialog& d) { UiDriver::PressOK(d); });
            ASSERT_TRUE(SendCommand(c.command.id));
            // Exactly one message is shown, naming the path that could not be written.
            EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"ファイルを保存できませんでした。\n" + next}));
        }
        EXPECT_EQ(doc->m_history_count, count);
        EXPECT_EQ(doc->m_history_pos, pos);
        EXPECT_EQ(RightListLines().size(), lines);
        // A failed snapshot leaves the temp-file counter where it was.
        EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), counter);
        // The image keeps the result, as after any snapshot that failed.
        for (int v : Current())
            ASSERT_EQ(v, c.out);
        EXPECT_TRUE(LayersFreed());
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
        // Removes the folder, so the next case starts with a writable snapshot path.
        QDir().rmdir(QString::fromStdString(next));
    }
}
