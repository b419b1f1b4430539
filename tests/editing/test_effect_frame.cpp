// The effect command frame and its variants, run without an editor view:
// settings, progress, source copy, snapshot and line, the frame enabled
// again on every path, failures.
#include <QDir>
#include <new>
#include <stdexcept>

#include "editing/EffectFrame.h"
#include "platform/sys/File.h"
#include "platform/sys/Progress.h"
#include "platform/ui/Controls.h"
#include "tests/editing/EditorFixture.h"

using namespace editor_test;

namespace {

// Fixture whose SetUp leaves doc holding a 4 x 3 grey image of level 10 with no history step, so
// each test starts at history position 0 of count 0.
class EffectFrame : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    }
    // Reads the dialog bar item that carries the progress line; it holds the step name while an
    // effect runs and must be empty afterwards.
    std::string ProgressText() { return g_pMainFrame->m_wndDlgBar.GetDlgItemTextString(1048); }
    bool ProgressShown() { return g_pMainFrame->GetProgressCtrl()->IsWindowVisible() != FALSE; }
    // What a command leaves behind on every path.
    void ExpectFrameReleased()
    {
        // Each check undoes one thing the frame sets up: the disabled main window, the wait
        // cursor, the shown progress control and its text; a path that skips any of them fails
        // here.
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
        EXPECT_FALSE(ProgressShown());
        EXPECT_EQ(ProgressText(), "");
    }
};

TEST_F(EffectFrame, StandardEffectRunsUnderTheLockAndRecordsAStep)
{
    // The operation records what it sees while it runs, because the lock, the source copy and the
    // progress state exist only during the call and are gone once RunStandardEffect returns.
    bool sawLock = false, sawSource = false;
    int lower = -1, upper = -1;
    std::string textDuring;
    RunStandardEffect(
        *doc, {"効果", 3}, [] { return true; },
        [&](CQzImage& im) {
            sawLock = !g_pMainFrame->IsWindowEnabled() && AfxWaitCursorDepth() > 0;
            // The source copy is taken before the operation runs: pixel (1,1) still reads 10 from
            // SetUp, though the operation then fills the image.
            sawSource = !im.IsSourceEmpty() && At(im.srcPixels, 4, 1, 1) == 10;
            g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
            textDuring = ProgressText();
            im.FillColor(50, 60, 70);
        });
    EXPECT_TRUE(sawLock);
    EXPECT_TRUE(sawSource);
    // The step's factor 3 times the 3-row image gives the upper bound 9, with the lower bound at
    // 0.
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 9);   // 3 x height
    EXPECT_EQ(textDuring, "効果");
    // After a recorded step the source copy is released, so later commands start with an empty
    // source.
    EXPECT_TRUE(doc->m_image->IsSourceEmpty());
    EXPECT_EQ(doc->m_history_count, 1);
    EXPECT_EQ(doc->m_history_pos, 1);
    EXPECT_EQ(RightListLines(), (std::vector<std::string>{"a.bmp", "効果"}));
    EXPECT_EQ(SelectedLine(), 1);
    // The temp_file counter in the profile advances to 1 with the one snapshot written; the failed
    // write in the failure test leaves it at 0.
    EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 1);
    CQzImage snap;
    snap.LoadSnapshot(doc->GetSnapshotPath(1));
    // Channel 2 of pixel (0,0) in snapshot 1 holds 50, the first FillColor argument, so the
    // snapshot is written after the operation, not before.
    EXPECT_EQ(At(snap.pixels, 4, 0, 0, 2), 50);
    // No editor view: the command ends the progress display itself.
    ExpectFrameReleased();
}

TEST_F(EffectFrame, SettingsOtherThanOkRunNothing)
{
    // Both cases feed the same false result; the frame sees only the predicate's value, so a
    // cancel and a dialog that failed to open must leave the same state.
    const struct {
        const char* what;
        bool ok;
    } cases[] = {{"cancel", false}, {"dialog failed to open", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        RunStandardEffect(*doc, {"効果", 2}, [&] { return c.ok; }, [&](CQzImage&) { ran = true; });
        EXPECT_FALSE(ran);
        EXPECT_EQ(doc->m_history_count, 0);
        // Level() still reads the SetUp value 10, so the operation never touched the pixels.
        EXPECT_EQ(Level(), 10);
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
    }
}

TEST_F(EffectFrame, CancelAfterUndoKeepsTheRedoTail)
{
    // Passing {} as the settings predicate runs the step without asking, giving count 1 and
    // position 1; the undo command then moves the position back to 0 and leaves step 1 as a redo
    // tail.
    RunStandardEffect(*doc, {"一", 2}, {}, [](CQzImage& im) { im.FillColor(20, 20, 20); });
    ASSERT_TRUE(SendCommand(32884));
    RunStandardEffect(*doc, {"二", 2}, [] { return false; }, [](CQzImage&) {});
    // The cancelled second effect keeps that tail: count stays 1, snapshot 1 stays on disk and the
    // right list still shows the file line plus one step.
    EXPECT_EQ(doc->m_history_count, 1);
    EXPECT_TRUE(Exists(doc->GetSnapshotPath(1)));
    EXPECT_EQ(RightListLines().size(), 2u);
}

TEST_F(EffectFrame, OptionsGiveTheLineAndTheRange)
{
    EffectFrameOptions opts;
    opts.historyLine = "別の行";
    // The range callback replaces the factor-times-height range: with the 3-row image it gives 7 x
    // 3 + 1 = 22, and the step's own factor 2 is not used.
    opts.progressRange = [](const CQzImage& im) { return 7 * im.height + 1; };
    // noSourceCopy stops the frame from filling the source before the operation, which the lambda
    // checks through IsSourceEmpty.
    opts.noSourceCopy = true;
    int upper = -1, lower = -1;
    bool sourceMade = true;
    RunStandardEffect(
        *doc, {"効果", 2}, {},
        [&](CQzImage& im) {
            g_pMainFrame->GetProgressCtrl()->GetRange(lower, upper);
            sourceMade = !im.IsSourceEmpty();
        },
        opts);
    EXPECT_EQ(upper, 22);
    EXPECT_FALSE(sourceMade);
    // historyLine replaces the step name as the text recorded at the end of the right list.
    EXPECT_EQ(RightListLines().back(), "別の行");
}

// Effects move the main bar once per row (or per band of rows); the bar keeps
// every position they set, whatever it draws, and ends where the effect left
// it. The positions come one step at a time, all of them from the thread
// that runs the command, also where the rows are shared among the row
// threads (pictures of 331 x 211 are large enough for that).
TEST_F(EffectFrame, MainBarKeepsEveryPositionAnEffectSets)
{
    // The larger picture replaces the 4 x 3 one so the bar has 48 rows to step through.
    OpenImage(WriteGreyBmp("b.bmp", 64, 48, 10));
    ExpectBarSteps({32833, 0, 1, 48, 48});   // grayscale: one step per row
    OpenImage(WriteGreyBmp("c.bmp", 331, 211, 10));
    // In the band entry 14 x 17 = 238, and in the oil painting entry 633 = 3 x 211 rows while its
    // last figure 422 = 2 x 211.
    const BarRun runs[] = {
        {32803, 136, 1, 211, 211},   // hue and saturation: one step per row
        {32988, 190, 17, 14, 238},   // hexagon hue gradient: the row step per band
        {33000, 175, 1, 633, 422},   // oil painting: three per row, past the bar's end
        {32838, 0, 1, 0, -1},        // edge extraction: its stages, no steps
    };
    for (const BarRun& run : runs)
        ExpectBarSteps(run);
}

TEST_F(EffectFrame, ColourChoiceStoresTheColourOnlyOnOk)
{
    // The profile value seeds the colour dialog's starting colour; the first block checks that
    // white arrives there unchanged.
    WriteProfileInt("color", "TestKey", 0x00FFFFFF);
    COLORREF got = 0;
    {
        UiDriver ui;
        COLORREF initial = 0;
        // std::nullopt answers the colour dialog as cancelled, and the callback captures the
        // colour the dialog opened with.
        ui.AnswerColorDialog(std::nullopt, [&](COLORREF c) { initial = c; });
        RunColorChoiceEffect(*doc, {"色", 2}, "TestKey", [&](CQzImage&, COLORREF c) { got = c; });
        EXPECT_EQ(initial, 0x00FFFFFFu);
        // got stays 0 because the operation does not run after a cancelled choice; no step is
        // recorded and the stored colour stays white.
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(doc->m_history_count, 0);
        EXPECT_EQ(GetProfileInt("color", "TestKey", 0), 0x00FFFFFF);
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
    }
    {
        UiDriver ui;
        ui.AnswerColorDialog(RGB(1, 2, 3));
        RunColorChoiceEffect(*doc, {"色", 2}, "TestKey",
                             [&](CQzImage& im, COLORREF c) { got = c; im.FillColor(GetRValue(c), 0, 0); });
        EXPECT_EQ(got, RGB(1, 2, 3));
        // After OK the chosen colour is written under the key, and the third block sees it as the
        // dialog's new starting colour.
        EXPECT_EQ(GetProfileInt("color", "TestKey", 0), static_cast<int>(RGB(1, 2, 3)));
        EXPECT_EQ(doc->m_history_count, 1);
        EXPECT_EQ(RightListLines().back(), "色");
    }
    {
        UiDriver ui;
        COLORREF initial = 0;
        ui.AnswerColorDialog(std::nullopt, [&](COLORREF c) { initial = c; });
        RunColorChoiceEffect(*doc, {"色", 2}, "TestKey", [](CQzImage&, COLORREF) {});
        EXPECT_EQ(initial, RGB(1, 2, 3));
    }
    ExpectFrameReleased();
}

TEST_F(EffectFrame, ScratchFileVariantsKeepAnExistingSourceCopyAndNameTheirStep)
{
    // staged picks RunStagedScratchFileEffect with its own step name; withSource fills the source
    // copy before the run, which decides whether a scratch file exists during the operation.
    struct Case {
        const char* what;
        bool staged;
        bool withSource;
        const char* line;
    };
    const Case cases[] = {
        {"plain, no source copy", false, false, "編集"},
        {"plain, source copy", false, true, "編集"},
        {"staged, source copy", true, true, "段階"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withSource)
            doc->m_image->CopyPixelsToSource();
        const int before = doc->m_history_count;
        bool sawMask = false, sawScratch = false;
        std::string text;
        auto ops = [&](CQzImage& im) {
            // The operation is handed a mask, here reading 255 at pixel (2,1).
            sawMask = !im.IsMaskEmpty() && At(im.maskPixels, 4, 2, 1) == 255;
            // GetSnapshotPath(-1) is the scratch file; it exists during the operation only when a
            // source copy existed before the run.
            sawScratch = Exists(doc->GetSnapshotPath(-1));
            text = ProgressText();
            im.FillColor(77, 77, 77);
        };
        if (c.staged)
            RunStagedScratchFileEffect(*doc, {"段階", 2}, {}, ops);
        else
            RunScratchFileEffect(*doc, {}, ops);
        EXPECT_TRUE(sawMask);
        EXPECT_EQ(sawScratch, c.withSource);
        if (c.staged) {
            EXPECT_EQ(text, "段階");
        }
        // In every case the scratch file is gone and the source copy emptied once the command
        // returns, and exactly one step is added at the end of the history.
        EXPECT_FALSE(Exists(doc->GetSnapshotPath(-1)));
        EXPECT_TRUE(doc->m_image->IsSourceEmpty());
        EXPECT_EQ(doc->m_history_count, before + 1);
        EXPECT_EQ(doc->m_history_pos, before + 1);
        EXPECT_EQ(RightListLines().back(), c.line);
        EXPECT_EQ(doc->m_history_lines.back(), c.line);
        ExpectFrameReleased();
    }
}

TEST_F(EffectFrame, ScratchFileVariantDropsTheRedoTailFirst)
{
    // Two steps then an undo leave position 1 of count 2, with step 2 as a redo tail.
    RunStandardEffect(*doc, {"一", 2}, {}, [](CQzImage& im) { im.FillColor(20, 20, 20); });
    RunStandardEffect(*doc, {"二", 2}, {}, [](CQzImage& im) { im.FillColor(30, 30, 30); });
    ASSERT_TRUE(SendCommand(32884));
    // The scratch variant drops step 2 before recording, so count stays 2 and the new snapshot 2
    // holds the 40 fill, not the 30 of the dropped step.
    RunScratchFileEffect(*doc, {}, [](CQzImage& im) { im.FillColor(40, 40, 40); });
    EXPECT_EQ(doc->m_history_count, 2);
    EXPECT_EQ(doc->m_history_pos, 2);
    EXPECT_EQ(RightListLines(), (std::vector<std::string>{"a.bmp", "一", "編集"}));
    CQzImage snap;
    snap.LoadSnapshot(doc->GetSnapshotPath(2));
    EXPECT_EQ(At(snap.pixels, 4, 0, 0), 40);
}

TEST_F(EffectFrame, NoSnapshotVariantTouchesNoHistory)
{
    // This variant makes a source copy for the operation and releases it, but records no step, so
    // the right list keeps only the file line.
    bool sourceSeen = false;
    RunNoSnapshotEffect(*doc, [] { return false; },   // the result is not tested
                        [&](CQzImage& im) {
                            sourceSeen = !im.IsSourceEmpty();
                            im.FillColor(90, 90, 90);
                        });
    EXPECT_TRUE(sourceSeen);
    EXPECT_TRUE(doc->m_image->IsSourceEmpty());
    EXPECT_EQ(Level(), 90);
    EXPECT_EQ(doc->m_history_count, 0);
    EXPECT_EQ(RightListLines().size(), 1u);
    // An existing source copy stays.
    doc->m_image->CopyPixelsToSource();
    RunNoSnapshotEffect(*doc, {}, [](CQzImage&) {});
    // The variant releases only a source copy it made itself; one that existed before the run
    // survives.
    EXPECT_FALSE(doc->m_image->IsSourceEmpty());
}

TEST_F(EffectFrame, NothingRunsWithoutAnImageOrInCompositeMode)
{
    int runs = 0;
    auto ops = [&](CQzImage&) { ++runs; };
    // Pass 0 clears m_image, pass 1 keeps the image but sets composite mode; both are restored at
    // the end of each pass so the next pass starts from the normal state.
    for (int composite = 0; composite < 2; ++composite) {
        CQzImage* kept = doc->m_image;
        if (composite)
            doc->m_composite_mode = 1;
        else
            doc->m_image = nullptr;
        RunStandardEffect(*doc, {"x", 2}, {}, ops);
        RunScratchFileEffect(*doc, {}, ops);
        RunStagedScratchFileEffect(*doc, {"x", 2}, {}, ops);
        RunNoSnapshotEffect(*doc, {}, ops);
        doc->m_image = kept;
        doc->m_composite_mode = 0;
    }
    // None of the four variants runs its operation in either state, and no history is written.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(doc->m_history_count, 0);
}

TEST_F(EffectFrame, FailuresLeaveTheFrameEnabledAndTheHistoryConsistent)
{
    // The next snapshot's name taken by a folder: the step is not recorded,
    // the image keeps the result.
    const std::string next = doc->GetSnapshotPath(1);
    // A folder at snapshot 1's path makes the snapshot write fail, and that path appears in the
    // message.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(next)));
    {
        UiDriver ui;
        RunStandardEffect(*doc, {"効果", 2}, {}, [](CQzImage& im) { im.FillColor(60, 60, 60); });
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"ファイルを保存できませんでした。\n" + next}));
        EXPECT_EQ(doc->m_history_count, 0);
        EXPECT_EQ(doc->m_history_pos, 0);
        EXPECT_EQ(RightListLines().size(), 1u);
        // The counter stays 0 and the history untouched, yet Level() reads 60: the operation's
        // pixels stay even though the step could not be recorded.
        EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 0);
        EXPECT_EQ(Level(), 60);
        EXPECT_TRUE(QFileInfo(QString::fromStdString(next)).isDir());
        ExpectFrameReleased();
    }
    QDir().rmdir(QString::fromStdString(next));

    // Operations that throw: the shown step comes back.
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string message;
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "メモリが不足しています。"},
        {"file error", [] { throw CFileException(CFileException::fileNotFound, "/x/y"); },
         "ファイルを開けませんでした。\n/x/y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDriver ui;
        // The fill runs before the throw, so a Level() of 10 afterwards shows the frame put back
        // the image shown before the step.
        RunStandardEffect(*doc, {"効果", 2}, {}, [&](CQzImage& im) {
            im.FillColor(99, 99, 99);
            c.fail();
        });
        // Each exception type maps to its own single message; the file error's message carries the
        // file name given to the exception.
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(Level(), 10);
        EXPECT_TRUE(doc->m_image->IsSourceEmpty());
        EXPECT_EQ(doc->m_history_count, 0);
        ExpectFrameReleased();
    }
}

} // namespace
