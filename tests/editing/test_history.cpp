// The snapshot history: snapshot files and lines, dropping the redo tail,
// undo and redo, their messages and failures.
#include <QDir>
#include <QFile>

#include "app/AppIds.h"
#include "editing/EffectFrame.h"
#include "editing/VelmoraView.h"
#include "tests/editing/EditorFixture.h"
#include "tests/editing/ViewTestUtil.h"

using namespace editor_test;

namespace {

// Fixture for the history tests. Fill runs a standard effect whose operation paints the whole
// image one grey level, so Level() shows which step's image is loaded; the name it is given
// becomes that step's history line. Snap(n) is the document's path for snapshot n.
class History : public EditorTest {
protected:
    // A standard effect that fills the image with one grey level.
    void Fill(int level, const char* name = "塗り")
    {
        // The lambda captures level by value, so the operation paints the level passed to this
        // call even though the effect runner calls it later.
        RunStandardEffect(*doc, {name, 2}, {}, [level](CQzImage& im) {
            // The same byte goes to all three channels, which keeps the image grey so that one
            // level describes every pixel.
            im.FillColor(static_cast<BYTE>(level), static_cast<BYTE>(level), static_cast<BYTE>(level));
        });
    }
    std::string Snap(int n) { return doc->GetSnapshotPath(n); }
};

TEST_F(History, SnapshotPathsNameTheScratchFileAndHaveNoLeadingZeros)
{
    // The path is the work folder, then "/kvz_temp_", then n as a plain decimal, then ".tmp": -1
    // keeps its sign and 10 is "10", not "010".
    EXPECT_EQ(Snap(-1), doc->m_work_folder + "/kvz_temp_-1.tmp");
    EXPECT_EQ(Snap(10), doc->m_work_folder + "/kvz_temp_10.tmp");
}

TEST_F(History, OpeningWritesSnapshotZeroAndItsLine)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    // Opening an image is position 0 of an empty history: zero steps recorded and nothing to undo
    // or redo.
    EXPECT_EQ(doc->m_history_count, 0);
    EXPECT_EQ(doc->m_history_pos, 0);
    // The 12 bytes are 4 pixels times 3 bytes, with no padding added to the rows.
    EXPECT_EQ(ReadBytes(Snap(0)).size(), 44u);   // 8 + 3 rows of 12 bytes
    EXPECT_EQ(RightListLines(), (std::vector<std::string>{"a.bmp"}));
    EXPECT_EQ(doc->m_history_lines, (std::vector<std::string>{"a.bmp"}));
    EXPECT_EQ(SelectedLine(), 0);
    // The stored counter follows the newest snapshot number in use, so it becomes 1 again in the
    // redo-tail test after a new step drops snapshot 2.
    EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 0);
}

// The history lines share the right list with the source photos: marking
// every photo, or opening another folder, leaves each history line as it
// stands, also a line named like one of the photos (the photo opened in the
// editor names its line).
class SourceCommandsAndHistory : public History {
protected:
    // One scenario for Check: what is opened, and what the right list must show before and after
    // the second folder is scanned.
    struct Case {
        bool openAPhoto;   // else a picture of its own, pic.bmp
        std::vector<std::string> lines;         // after the open and the step
        std::vector<int> photoOfLine;           // each line's source photo, -1 for none
        // The right list after the other folder is scanned: c.jpg first, then the history lines in
        // their order.
        std::vector<std::string> afterRescan;
    };

    // Writes a.jpg and b.jpg into a fresh folder and scans it. It then opens either a.jpg with one
    // Fill step, or pic.bmp. Next it runs both mark-all commands and checks after each that the
    // lines, their photo indices, the marks and the selection are as expected. Last it scans a
    // folder holding only c.jpg.
    void Check(const Case& c)
    {
        const std::string photos = Sandbox("photos");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(photos)));
        for (const char* name : {"a.jpg", "b.jpg"})
            ASSERT_TRUE(CQzImage(8, 6, 10, 20, 30).SaveImageFileQuality(photos + "/" + name, 0, 90)) << name;
        doc->m_source_folder = photos + "/";
        doc->ScanSourceFolder();
        if (c.openAPhoto) {
            OpenImage(photos + "/a.jpg");
            Fill(20);
        } else {
            OpenImage(WriteGreyBmp("pic.bmp", 4, 3, 10));
        }
        // The history lines come first and the scanned photos after them, for example {"pic.bmp",
        // "a.jpg", "b.jpg"}.
        ASSERT_EQ(RightListLines(), c.lines);
        const int selected = SelectedLine();
        // Exclude runs first, then include. m_marks has one entry for each of the two photos: all
        // 0 after exclude and all 1 after include. The lines, their photo indices and the selected
        // line must stay the same.
        for (UINT id : {ID_MARK_ALL_EXCLUDE, ID_MARK_ALL_INCLUDE}) {
            ASSERT_TRUE(SendCommand(id));
            EXPECT_EQ(RightListLines(), c.lines) << id;
            std::vector<int> photoOfLine;
            for (int i = 0; i < g_pMainFrame->GetRightListCount(); ++i)
                photoOfLine.push_back(g_pMainFrame->SourceIndexOfEntry(i));
            EXPECT_EQ(photoOfLine, c.photoOfLine) << id;
            EXPECT_EQ(doc->m_marks, std::vector<int>(2, id == ID_MARK_ALL_INCLUDE ? 1 : 0));
            EXPECT_EQ(SelectedLine(), selected);
        }
        // Another folder: its photo replaces the old photos' entries; the
        // history lines stay, in their order.
        const std::string other = Sandbox("other");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
        ASSERT_TRUE(CQzImage(8, 6, 10, 20, 30).SaveImageFileQuality(other + "/c.jpg", 0, 90));
        doc->m_source_folder = other + "/";
        doc->ScanSourceFolder();
        EXPECT_EQ(RightListLines(), c.afterRescan);
        // The new folder's only photo, c.jpg, is entry 0 and maps to photo 0 of that folder.
        EXPECT_EQ(g_pMainFrame->SourceIndexOfEntry(0), 0);
    }
};

TEST_F(SourceCommandsAndHistory, APictureOfItsOwn)
{
    // pic.bmp is the only history line, so its photo index is -1. a.jpg and b.jpg follow as photos
    // 0 and 1.
    Check({false, {"pic.bmp", "a.jpg", "b.jpg"}, {-1, 0, 1}, {"c.jpg", "pic.bmp"}});
}

TEST_F(SourceCommandsAndHistory, OneOfThePhotosAndAStep)
{
    // Opening a.jpg and filling gives the history lines "a.jpg" and "塗り". Both have photo index
    // -1, although the first carries a photo's name. The photo entries a.jpg (0) and b.jpg (1)
    // follow them.
    Check({true, {"a.jpg", "塗り", "a.jpg", "b.jpg"}, {-1, -1, 0, 1}, {"c.jpg", "a.jpg", "塗り"}});
}

TEST_F(History, AStepAfterTwoUndosReplacesTheRedoTail)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    Fill(20, "一");
    Fill(30, "二");
    // Two steps: positions 0..2 exist, and snapshots 0, 1 and 2 are on disk.
    ASSERT_EQ(doc->m_history_count, 2);
    // Each of these two commands lowers the position by one (2 to 1, then 1 to 0), as the step
    // table in the next test shows.
    ASSERT_TRUE(SendCommand(32884));
    ASSERT_TRUE(SendCommand(32884));
    EXPECT_EQ(doc->m_history_pos, 0);
    EXPECT_EQ(doc->m_history_count, 2);
    EXPECT_EQ(Level(), 10);
    // Undo deletes nothing.
    EXPECT_TRUE(Exists(Snap(1)));
    EXPECT_TRUE(Exists(Snap(2)));

    // A step taken at position 0 sets the count to position + 1 = 1. Snapshot 2 is deleted and
    // snapshot 1 is written again with this step's image.
    Fill(40, "三");
    EXPECT_EQ(doc->m_history_count, 1);
    EXPECT_EQ(doc->m_history_pos, 1);
    EXPECT_TRUE(Exists(Snap(0)));
    EXPECT_TRUE(Exists(Snap(1)));
    EXPECT_FALSE(Exists(Snap(2)));
    EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 1);
    EXPECT_EQ(RightListLines(), (std::vector<std::string>{"a.bmp", "三"}));
    EXPECT_EQ(SelectedLine(), 1);
    // The new snapshot 1 holds the third effect's result.
    CQzImage check;
    check.LoadSnapshot(Snap(1));
    // Every byte of the filled grey snapshot is 40, so this read shows that the third effect's
    // image replaced the old snapshot 1, which held level 20.
    EXPECT_EQ(At(check.pixels, 4, 3, 2), 40);
}

TEST_F(History, UndoAndRedoMoveThePositionAndReloadTheImage)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    Fill(20);
    Fill(30);
    struct Step {
        UINT id;
        int pos;
        int level;
    };
    // Trace from position 2 (level 30): 32884 goes to 1 (20), then to 0 (10); 32885 goes to 1
    // (20), then to 2 (30); 32884 goes back to 1 (20). The count stays 2 throughout, and the
    // selected line follows the position.
    const Step steps[] = {{32884, 1, 20}, {32884, 0, 10}, {32885, 1, 20}, {32885, 2, 30}, {32884, 1, 20}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        ASSERT_TRUE(SendCommand(s.id));
        EXPECT_EQ(doc->m_history_pos, s.pos);
        EXPECT_EQ(doc->m_history_count, 2);
        EXPECT_EQ(Level(), s.level);
        EXPECT_EQ(SelectedLine(), s.pos);
        // The handler must balance every wait cursor it shows, including when it only reloads a
        // snapshot.
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
    }
}

TEST_F(History, UndoAtTheFirstStepAndRedoAtTheNewestSayWhyAndChangeNothing)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    UiDriver ui;
    // The update handler disables undo at position 0; the handler itself
    // still answers when reached.
    EXPECT_FALSE(QueryCommandState(32884).enabled);
    EXPECT_FALSE(QueryCommandState(32885).enabled);
    // Both handlers are called directly, which skips the disabled command state. Each shows its
    // message and leaves position, count and image as they were.
    doc->OnUndo();
    doc->OnRedo();
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"初期状態です。元に戻せません。", "最新状態です。やり直せません。"}));
    EXPECT_EQ(doc->m_history_pos, 0);
    EXPECT_EQ(doc->m_history_count, 0);
    EXPECT_EQ(Level(), 10);
}

TEST_F(History, UndoReloadsASnapshotOfAnotherSizeAndReleasesOldLayers)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    // The rotation records a step and turns the 4 x 3 image into 3 x 4.
    RotateAsAStep(*doc);
    ASSERT_EQ(doc->m_image->width, 3);
    ASSERT_EQ(doc->m_image->height, 4);
    // This mask is set only on the rotated image. If it is gone after stepping back, the reload
    // replaced the image together with its layers.
    doc->m_image->SetMaskLevel(5);
    ASSERT_TRUE(SendCommand(32884));
    EXPECT_EQ(doc->m_image->width, 4);
    EXPECT_EQ(doc->m_image->height, 3);
    EXPECT_TRUE(doc->m_image->IsMaskEmpty());
    ASSERT_TRUE(SendCommand(32885));
    EXPECT_EQ(doc->m_image->width, 3);
    EXPECT_EQ(doc->m_image->height, 4);
}

TEST_F(History, UnreadableSnapshotKeepsPositionAndImage)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    Fill(20);
    Fill(30);
    struct Case {
        const char* what;
        UINT id;
        int missing;
        int fromPos;
    };
    // Stepping back from position 2 reads snapshot 1; stepping forward from position 1 reads
    // snapshot 2. Each case deletes the snapshot its command needs.
    const Case cases[] = {{"undo", 32884, 1, 2}, {"redo", 32885, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.id == 32885) {
            // Moves from position 2 to 1 so the forward case starts at its fromPos.
            ASSERT_TRUE(SendCommand(32884));
        }
        ASSERT_EQ(doc->m_history_pos, c.fromPos);
        const int level = Level();
        QFile::remove(QString::fromStdString(Snap(c.missing)));
        UiDriver ui;
        ASSERT_TRUE(SendCommand(c.id));
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"ファイルを開けませんでした。"}));
        EXPECT_EQ(doc->m_history_pos, c.fromPos);
        EXPECT_EQ(Level(), level);
        EXPECT_EQ(SelectedLine(), c.fromPos);
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
        // Put the file back for the next case.
        doc->m_image->SaveSnapshot(Snap(c.missing));
    }
}

TEST_F(History, UndoAndRedoAreDisabledInCompositeModeAndWithoutAnImage)
{
    EXPECT_FALSE(QueryCommandState(32884).enabled);
    EXPECT_FALSE(QueryCommandState(32885).enabled);
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    Fill(20);
    EXPECT_TRUE(QueryCommandState(32884).enabled);
    ASSERT_TRUE(SendCommand(32884));
    EXPECT_TRUE(QueryCommandState(32885).enabled);
    // Setting the document's composite mode to 1 disables both commands, even though the history
    // has steps in both directions.
    doc->m_composite_mode = 1;
    EXPECT_FALSE(QueryCommandState(32884).enabled);
    EXPECT_FALSE(QueryCommandState(32885).enabled);
    // The document is set back to its normal mode before the test ends.
    doc->m_composite_mode = 0;
}

// Fixture that shows a real CVelmoraView, so the view's fit scale and display mode can be checked.
class HistoryWithView : public ShellWithView<CVelmoraView> {};

TEST_F(HistoryWithView, UndoAndRedoRefreshTheFitScaleForAnotherSize)
{
    WriteProfileString("view", "sFit", "TRUE");
    StartShell();
    CreateView(200, 100);
    ASSERT_NO_FATAL_FAILURE(OpenFileWith(32899, WriteGreyBmp("wide.bmp", 400, 200, 10)));
    // With fit on, a 200 x 100 view and a 400 x 200 image give the scale min(200/400, 100/200) =
    // 0.5.
    EXPECT_FLOAT_EQ(view->m_fScale, 0.5f);
    RotateAsAStep(*g_pDoc);
    // After rotation the image is 200 x 400, so the scale is min(200/200, 100/400) = 0.25.
    EXPECT_FLOAT_EQ(view->m_fScale, 0.25f);
    view->m_nDisplayMode = 1;
    ASSERT_TRUE(SendCommand(32884));
    EXPECT_FLOAT_EQ(view->m_fScale, 0.5f);
    // Stepping back restores 400 x 200 and the scale 0.5, and it also sets the display mode from 1
    // to 4.
    EXPECT_EQ(view->m_nDisplayMode, 4);
    ASSERT_TRUE(SendCommand(32885));
    EXPECT_FLOAT_EQ(view->m_fScale, 0.25f);
    // The view's paint ends the progress display the effect left shown.
    Paint();
    EXPECT_FALSE(g_pMainFrame->GetProgressCtrl()->IsWindowVisible());
}

} // namespace
