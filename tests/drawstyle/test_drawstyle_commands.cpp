// The ten drawing-style commands run from their ids through the dialog:
// results at known pixels, the trace steps on a two-band image, history
// lines with undo, Cancel, the progress range, and tiny images.
#include <cstring>
#include <functional>
#include <vector>

#include "drawstyle/ContourIds.h"
#include "drawstyle/DrawStyleIds.h"
#include "editing/EditorIds.h"
#include "platform/ui/Controls.h"
#include "tests/editing/EditorFixture.h"
#include "tests/support/CountingSink.h"
#include "tests/support/TestPictures.h"

using namespace editor_test;

namespace {

// Stored rows from half the height up (200, 100, 50), below white.
std::function<COLORREF(int, int)> TwoBand(int h)
{
    // Stored rows run from 0 at the bottom, so with h = 10 rows 5 to 9 are coloured and rows 0 to
    // 4 white; the boundary lies between rows 4 and 5.
    return [h](int, int y) { return y >= h / 2 ? RGB(200, 100, 50) : RGB(255, 255, 255); };
}

// One drawing-style command: its id, a number the tests compare (5 and 8 must give grey results),
// and the history line it records.
struct Style {
    UINT id;
    int mode;
    const char* line;
};

const Style kStyles[10] = {
    {ID_EFFECT_COLOR_INK, 0, "カラーインク"}, {ID_EFFECT_INK_PAINTING, 1, "水墨画"},
    {ID_EFFECT_BLACK_INK, 2, "黒インク"},     {ID_EFFECT_TRACE, 3, "トレース"},
    {ID_EFFECT_COLOR_PENCIL, 4, "色鉛筆"},    {ID_EFFECT_PENCIL, 5, "鉛筆"},
    {ID_EFFECT_PEN, 6, "ペン"},               {ID_EFFECT_PASTEL, 7, "パステル画"},
    {ID_EFFECT_CHARCOAL, 8, "木炭画"},        {ID_EFFECT_CONTE, 9, "コンテ画"},
};

// Every style here opens dialog template 178, so Run always answers that template and then presses
// OK.
class DrawStyleCommands : public EditorTest {
protected:
    // Runs a command whose dialog answers with `answer` and then OK.
    void Run(UINT id, const Answer& answer = {}) { RunWithDialog(id, 178, answer); }
    // True when the command has released its working layers: an empty source layer, and no over or
    // mask layer.
    bool LayersFreed()
    {
        return doc->m_image->IsSourceEmpty() && doc->m_image->overPixels == nullptr &&
               doc->m_image->maskPixels == nullptr;
    }
};

// Used as a dialog answer before OK: picks radio button `radio`, then moves sliders 1066 and 1067.
void Contour(CDialog& d, int radio, int s, int t)
{
    UiDriver::Click(d, radio);
    UiDriver::SetSliderPos(d, 1066, s);
    UiDriver::SetSliderPos(d, 1067, t);
}

}  // namespace

TEST_F(DrawStyleCommands, TraceKeepsTheColourAlongTheContourOnly)
{
    OpenImage(12, 10, TwoBand(10));
    Run(ID_EFFECT_TRACE, [](CDialog& d) { Contour(d, 1194, 1, 1); });   // 下
    // Only stored row 5, the first coloured row at the band boundary, keeps a tint; the white rows
    // and the coloured rows above row 5 all turn white.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            if (y == 5)
                EXPECT_EQ(Rgb(x, y), (std::vector<int>{226, 175, 149}));
            else
                EXPECT_EQ(Rgb(x, y), (std::vector<int>{255, 255, 255}));
        }
    EXPECT_TRUE(LayersFreed());
    // Undo brings back the two-band picture, so the second trace runs on the same input as the
    // first.
    ASSERT_TRUE(SendCommand(ID_UNDO));
    // With radio 1060 and the same sliders, the trace leaves no pixel coloured at all.
    Run(ID_EFFECT_TRACE, [](CDialog& d) { Contour(d, 1060, 1, 1); });   // 上
    for (int v : Current())
        ASSERT_EQ(v, 255);
}

TEST_F(DrawStyleCommands, OpeningSettingsGiveTheKnownPixels)
{
    OpenImage(15, 13, Busy);
    Run(ID_EFFECT_COLOR_INK);
    EXPECT_EQ(Rgb(3, 6), (std::vector<int>{24, 255, 255}));
    EXPECT_EQ(Rgb(4, 6), (std::vector<int>{65, 238, 255}));
    EXPECT_TRUE(LayersFreed());
    // Undo so that the pencil style also starts from the opened picture and not from the
    // colour-ink result.
    ASSERT_TRUE(SendCommand(ID_UNDO));
    Run(ID_EFFECT_PENCIL);
    EXPECT_EQ(Rgb(8, 6), (std::vector<int>{178, 178, 178}));
    EXPECT_EQ(Rgb(14, 6), (std::vector<int>{47, 47, 47}));
    EXPECT_TRUE(LayersFreed());
}

TEST_F(DrawStyleCommands, ColorInkProgressRangeFollowsTheVagueness)
{
    OpenImage(64, 100, Busy);
    // Without an editor view the frame ends the progress display at once, so
    // the steps are counted by a sink of the test's own.
    CountingSink counter;
    Run(ID_EFFECT_COLOR_INK);
    // The range's upper end is 600, while the positions counted reach only 374, so the run ends
    // below the top of the range.
    EXPECT_EQ(ProgressUpper(), 600);
    EXPECT_EQ(counter.pos, 374);
}

// The styles built on the in-place soften passes, and the grey molten metal,
// move the main bar one step at a time through their positions, from the
// thread that runs them, on a picture large enough for the row threads.
TEST_F(DrawStyleCommands, MainBarKeepsEveryPositionTheSoftenedStylesSet)
{
    OpenImage(331, 211, Busy);
    // Each run starts at 0 and moves one step at a time, so the last kept position equals the
    // number of positions set; for example 1029 positions end at 1029, as long as that is within
    // the bar's range.
    const BarRun runs[] = {
        {ID_EFFECT_INK_PAINTING, 178, 1, 1029, 1029},
        {ID_EFFECT_BLACK_INK, 178, 1, 1240, 1240},
        {ID_EFFECT_PENCIL, 178, 1, 838, 838},
        {ID_EFFECT_MOLTEN_METAL_GRAY, 177, 1, 623, 623},
    };
    for (const BarRun& run : runs)
        ExpectBarSteps(run);
}

TEST_F(DrawStyleCommands, EveryStyleRecordsItsLineUndoesAndRedoes)
{
    OpenImage(24, 20, Busy);
    const std::vector<int> original = Current();
    for (const Style& s : kStyles) {
        SCOPED_TRACE(s.line);
        // The list holds the opened image's line at index 0, so the new step must be both the
        // history position pos + 1 and the selected line pos + 1.
        const int pos = doc->m_history_pos;
        Run(s.id);
        const std::vector<int> result = Current();
        EXPECT_NE(result, original);
        EXPECT_TRUE(LayersFreed());
        EXPECT_EQ(doc->m_history_count, pos + 1);
        EXPECT_EQ(doc->m_history_pos, pos + 1);
        EXPECT_EQ(RightListLines().back(), s.line);
        EXPECT_EQ(SelectedLine(), pos + 1);
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        // Modes 5 and 8 must give grey pixels, with R = G = B at every pixel.
        if (s.mode == 5 || s.mode == 8)
            for (size_t i = 0; i < result.size(); i += 3) {
                ASSERT_EQ(result[i], result[i + 1]);
                ASSERT_EQ(result[i], result[i + 2]);
            }
        ASSERT_TRUE(SendCommand(ID_UNDO));
        EXPECT_EQ(Current(), original);
        ASSERT_TRUE(SendCommand(ID_REDO));
        EXPECT_EQ(Current(), result);
        // The final undo returns the position to where it was, so each style starts from the
        // original picture and adds exactly one step.
        ASSERT_TRUE(SendCommand(ID_UNDO));
    }
}

TEST_F(DrawStyleCommands, FlatImageTurnsWhiteInEveryStyle)
{
    OpenImage(16, 14, [](int, int) { return RGB(90, 140, 30); });
    for (const Style& s : kStyles) {
        SCOPED_TRACE(s.line);
        Run(s.id);
        for (int v : Current())
            ASSERT_EQ(v, 255);
        ASSERT_TRUE(SendCommand(ID_UNDO));
    }
}

TEST_F(DrawStyleCommands, CancelAndAFailedDialogChangeNothing)
{
    OpenImage(16, 12, Busy);
    const std::vector<int> original = Current();
    for (const Style& s : kStyles) {
        SCOPED_TRACE(s.line);
        {
            // Each UiDriver lives only in its block, so its dialog answer is gone before the next
            // answer is set.
            UiDriver ui;
            ui.OnDialog(178, [](CDialog& d) { UiDriver::PressCancel(d); });
            ASSERT_TRUE(SendCommand(s.id));
        }
        {
            UiDriver ui;
            // Ending the dialog with -1 stands for a dialog that failed to run; this must change
            // no more than Cancel does.
            ui.OnDialog(178, [](CDialog& d) { d.EndDialog(-1); });
            ASSERT_TRUE(SendCommand(s.id));
        }
        EXPECT_EQ(Current(), original);
        EXPECT_EQ(doc->m_history_count, 0);
        EXPECT_EQ(RightListLines().size(), 1u);
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        EXPECT_TRUE(LayersFreed());
    }
}

TEST_F(DrawStyleCommands, RedoTailIsDroppedBeforeTheNewStep)
{
    OpenImage(12, 10, Busy);
    // Five steps, then three undos, leave position 2 with steps 3 to 5 as the redo tail.
    for (int i = 0; i < 5; ++i)
        Run(ID_EFFECT_TRACE);
    ASSERT_EQ(doc->m_history_count, 5);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SendCommand(ID_UNDO));
    ASSERT_EQ(doc->m_history_pos, 2);
    // The new step drops steps 3 to 5 and is written as step 3, so only snapshot 3 exists, the
    // list has 4 lines, and the temp-file counter, set to 0 in SetUp, ends at 3.
    Run(ID_EFFECT_PEN);
    EXPECT_EQ(doc->m_history_count, 3);
    EXPECT_EQ(doc->m_history_pos, 3);
    EXPECT_TRUE(Exists(doc->GetSnapshotPath(3)));
    EXPECT_FALSE(Exists(doc->GetSnapshotPath(4)));
    EXPECT_FALSE(Exists(doc->GetSnapshotPath(5)));
    EXPECT_EQ(RightListLines().size(), 4u);
    EXPECT_EQ(RightListLines().back(), "ペン");
    EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 3);
}

TEST_F(DrawStyleCommands, TinyImagesRunEveryStyle)
{
    // The 1 x 1 image has no neighbours at all. Slider 1066 at 5 tries each style at a setting
    // other than its opening one.
    for (const CSize size : {CSize(1, 1), CSize(3, 2), CSize(10, 10)}) {
        OpenImage(size.cx, size.cy, Busy);
        for (const Style& s : kStyles) {
            SCOPED_TRACE(::testing::Message() << s.line << " " << size.cx << "x" << size.cy);
            Run(s.id, [](CDialog& d) { UiDriver::SetSliderPos(d, 1066, 5); });
            EXPECT_TRUE(LayersFreed());
            ASSERT_TRUE(SendCommand(ID_UNDO));
        }
    }
}

TEST_F(DrawStyleCommands, AnUnwritableSnapshotLeavesTheFrameEnabledAndTheCountersAlone)
{
    OpenImage(12, 10, Busy);
    // The next snapshot's name taken by a folder.
    const std::string next = doc->GetSnapshotPath(1);
    // A folder with the snapshot's own name makes writing that file fail.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(next)));
    {
        UiDriver ui;
        ui.OnDialog(178, [](CDialog& d) { UiDriver::PressOK(d); });
        ASSERT_TRUE(SendCommand(ID_EFFECT_CHARCOAL));
        // The only message is the save-failure text followed by the path that could not be
        // written.
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"ファイルを保存できませんでした。\n" + next}));
    }
    EXPECT_EQ(doc->m_history_count, 0);
    EXPECT_EQ(doc->m_history_pos, 0);
    EXPECT_EQ(RightListLines().size(), 1u);
    EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 0);
    EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
    EXPECT_EQ(AfxWaitCursorDepth(), 0);
    EXPECT_TRUE(LayersFreed());
    // Removes the folder made above, so it does not stay in the sandbox.
    QDir().rmdir(QString::fromStdString(next));
}
