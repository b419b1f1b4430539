// The application shell driven headless: start-up and exit, the work folder,
// the bars and their profile keys, list sizing, the panes' pages, the view
// commands, the lists and marks, progress, the processing dialog and closing
// during a run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/PanePage.h"
#include "app/ProcessingDlg.h"
#include "app/ReSizeView.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "platform/frame/AfxIds.h"
#include "platform/frame/View.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Shell.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/Command.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/SandboxFolders.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace {

// This returns "<missing>" when the file can't be opened, so a comparison with an expected page
// fails with a visible value.
std::string ReadFile(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

// The folder key matches entry 57344 of the base string table.
std::string WorkFolder() { return WorkFolderPath("QuilloraStudio"); }

// ASSERT inside a helper only returns from the helper, so the calling test carries on after a
// failed write.
void Touch(const std::string& path) { ASSERT_TRUE(WriteFileBytes(path, "x")) << path; }

// Starts the program's shell in this process and ends it again.
class Shell : public ShellTest {
protected:
    // Other tests (BarKeysOfTheProfile) write HIDE into the profile. Resetting all three keys
    // keeps that from hiding bars in the next test.
    void SetUp() override
    {
        // Every test starts with all bars shown.
        for (const char* key : {"re_bar", "dlg_bar", "right_bar"})
            WriteProfileString("frame", key, "SHOW");
    }
    // The open hook is cleared first, because a lambda capturing a test's locals must not stay
    // installed once that test has ended.
    void TearDown() override
    {
        SetShellOpenHook({});
        StopShell();
    }

    // Lists photos in the right list as a folder scan would.
    void ListSources(const std::string& folder, const std::vector<std::string>& names)
    {
        // The trailing slash lets a name be appended directly. Entries are inserted in index
        // order, so list row i shows m_file_names[i], and every photo starts marked 1.
        g_pDoc->m_source_folder = folder + "/";
        g_pDoc->m_file_names = names;
        g_pDoc->m_marks.assign(names.size(), 1);
        for (size_t i = 0; i < names.size(); ++i)
            g_pMainFrame->InsertSourceEntry(static_cast<int>(i));
    }
};

} // namespace

TEST_F(Shell, StartUpMakesWorkFolderAndBlankPagesAndExitRemovesThem)
{
    StartShell();
    const std::string wf = WorkFolder();
    // The work folder exists from start-up on. Both panes' pages are written blank there, and the
    // left pane navigates to its file.
    EXPECT_EQ(g_pDoc->GetWorkFolder(), wf);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(wf)).isDir());
    const std::string blank = BuildPanePage(PanePageForm::Blank);
    EXPECT_EQ(ReadFile(wf + "/ReSizeLeftView.htm"), blank);
    EXPECT_EQ(ReadFile(wf + "/ReSizeRightView.htm"), blank);
    EXPECT_EQ(g_pLeftView->GetLocationURL(), wf + "/ReSizeLeftView.htm");
    EXPECT_EQ(g_pMainFrame->GetSafeHwnd()->windowTitle().toStdString(), "Quillora");
    EXPECT_TRUE(g_pMainFrame->GetSafeHwnd()->isMaximized());
    EXPECT_EQ(GetProgressSink(), static_cast<ProgressSink*>(g_pMainFrame));
    EXPECT_EQ(g_pView, nullptr);
    // No history before any editing: the count starts at -1, and snapshot -1 is named like the
    // others, for example kvz_temp_-1.tmp.
    EXPECT_EQ(g_pDoc->m_history_count, -1);
    EXPECT_EQ(g_pDoc->m_tile_size, 30);
    EXPECT_EQ(g_pDoc->m_final_size, 3000);
    EXPECT_EQ(g_pDoc->GetSnapshotPath(-1), wf + "/kvz_temp_-1.tmp");
    // Tile files take the zq_ prefix before the snapshot prefix, for example zq_kvz_temp_4.tmp.
    EXPECT_EQ(g_pDoc->GetTilePath(4), wf + "/zq_kvz_temp_4.tmp");

    // Files of this run: a snapshot, the scratch file and tiles of more
    // photos than are listed now.
    g_pDoc->m_history_count = 0;
    // Snapshot 0, the -1 scratch file and tile 5 are made, although no photos are listed. Closing
    // must still remove them all together with the folder.
    Touch(g_pDoc->GetSnapshotPath(0));
    Touch(g_pDoc->GetSnapshotPath(-1));
    Touch(g_pDoc->GetTilePath(5));
    StopShell();
    EXPECT_EQ(g_pDoc, nullptr);
    EXPECT_EQ(g_pMainFrame, nullptr);
    EXPECT_EQ(GetProgressSink(), nullptr);
    EXPECT_FALSE(Exists(wf)) << "work folder left behind";
}

TEST_F(Shell, StartUpDeletesLeftoversByNameAndKeepsForeignFiles)
{
    const std::string wf = WorkFolder();
    QDir().mkpath(QString::fromStdString(wf));
    // Leftovers are matched by name and not by the stored counter, so an absurd counter value
    // changes nothing.
    WriteProfileInt("counter", "temp_file", 2000000000);   // a damaged counter must not matter
    for (const char* n : {"kvz_temp_0.tmp", "kvz_temp_7.tmp", "kvz_temp_-1.tmp", "zq_kvz_temp_12.tmp",
                          "ReSizeLeftView.htm", "ReSizeRightView.htm", "notes.txt", "kvz_temp_x.tmp"})
        Touch(wf + "/" + n);
    StartShell();
    // Every name of the form prefix, integer, .tmp goes, including -1 and tile names.
    for (const char* n : {"kvz_temp_0.tmp", "kvz_temp_7.tmp", "kvz_temp_-1.tmp", "zq_kvz_temp_12.tmp"})
        EXPECT_FALSE(Exists(wf + "/" + n)) << n;
    EXPECT_TRUE(Exists(wf + "/notes.txt"));
    // kvz_temp_x.tmp stays because x is not a number, and notes.txt is not the program's.
    EXPECT_TRUE(Exists(wf + "/kvz_temp_x.tmp"));
    StopShell();
    // Foreign files keep the folder.
    EXPECT_TRUE(Exists(wf + "/notes.txt"));
    // The foreign file keeps the folder alive through closing, so it is removed here to leave the
    // sandbox clean.
    QDir(QString::fromStdString(wf)).removeRecursively();
}

TEST_F(Shell, RefusedWorkFolderStopsStartUpWithItsMessage)
{
    const std::string wf = WorkFolder();
    const std::string elsewhere = (TestSandboxPath() + "/elsewhere").toStdString();
    QDir().mkpath(QString::fromStdString(elsewhere));
    Touch(elsewhere + "/kvz_temp_0.tmp");
    // The work folder path is made a symbolic link to another folder holding a snapshot-like file.
    std::filesystem::create_directory_symlink(elsewhere, wf);
    UiDriver ui;
    app = std::make_unique<CVelmoraApp>();
    EXPECT_FALSE(app->InitInstance());
    // Start-up fails with exactly one message box naming the symbolic link.
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("シンボリックリンク"), std::string::npos);
    EXPECT_EQ(g_pMainFrame, nullptr);
    EXPECT_EQ(g_pDoc, nullptr);
    // The file behind the link survives, so no leftover deletion ran through the link.
    EXPECT_TRUE(Exists(elsewhere + "/kvz_temp_0.tmp")) << "nothing is deleted through a refused folder";
    // ExitInstance still runs after a failed InitInstance.
    app->ExitInstance();
    app.reset();
    // std::filesystem::remove on a symlink removes the link itself, not the target folder.
    std::filesystem::remove(wf);
}

TEST_F(Shell, BarKeysOfTheProfile)
{
    WriteProfileString("frame", "re_bar", "HIDE");
    // The comparison is case-sensitive: "hide" leaves the bar shown.
    WriteProfileString("frame", "dlg_bar", "hide");   // only "HIDE" hides
    StartShell();
    EXPECT_TRUE(g_pMainFrame->m_wndReBar.GetSafeHwnd()->isHidden());
    EXPECT_FALSE(g_pMainFrame->m_wndDlgBar.GetSafeHwnd()->isHidden());
    // A missing key counts as shown.
    EXPECT_FALSE(g_pMainFrame->m_wndRightBar.GetSafeHwnd()->isHidden());   // absent key
    EXPECT_EQ(QueryCommandState(ID_VIEW_REBAR).check, 0);

    // ID_VIEW_REBAR toggles the bar and stores the new state in the profile.
    ASSERT_TRUE(SendCommand(ID_VIEW_REBAR));
    EXPECT_FALSE(g_pMainFrame->m_wndReBar.GetSafeHwnd()->isHidden());
    EXPECT_EQ(GetProfileString("frame", "re_bar"), "SHOW");
    EXPECT_EQ(QueryCommandState(ID_VIEW_REBAR).check, 1);

    ASSERT_TRUE(SendCommand(ID_VIEW_RIGHTBAR));
    EXPECT_TRUE(g_pMainFrame->m_wndRightBar.GetSafeHwnd()->isHidden());
    EXPECT_EQ(GetProfileString("frame", "right_bar"), "HIDE");

    // The list commands show and hide for the run only.
    ASSERT_TRUE(SendCommand(ID_SHOW_RIGHT_LIST));
    // ID_SHOW_RIGHT_LIST shows the bar, yet the profile keeps HIDE. The list commands change only
    // this run.
    EXPECT_FALSE(g_pMainFrame->m_wndRightBar.GetSafeHwnd()->isHidden());
    EXPECT_EQ(GetProfileString("frame", "right_bar"), "HIDE");
    EXPECT_EQ(QueryCommandState(ID_SHOW_RIGHT_LIST).check, 1);
    EXPECT_EQ(QueryCommandState(ID_HIDE_RIGHT_LIST).check, 0);
    ASSERT_TRUE(SendCommand(ID_HIDE_LEFT_LIST));
    EXPECT_TRUE(g_pMainFrame->m_wndLeftBar.GetSafeHwnd()->isHidden());
    EXPECT_EQ(QueryCommandState(ID_HIDE_LEFT_LIST).check, 1);
}

TEST(ShellFrame, ListsAreSizedAfterTheFirstSizeMessageOnly)
{
    // The frame is built without the application, so the test owns the document.
    auto* doc = new CVelmoraDoc;
    CCreateContext ctx;
    ctx.m_pCurrentDoc = doc;
    auto* frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, &ctx));
    // The creation's own size message has passed: lists as the template made them.
    EXPECT_EQ(frame->m_bSized, 0);
    EXPECT_EQ(frame->GetRightList()->GetSafeHwnd()->width(), DluToPixelX(40));
    frame->GetSafeHwnd()->resize(1000, 700);
    frame->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    // The first size message after showing sets m_bSized and sizes the lists. Here that gives 264
    // and 263 wide and client height minus 42.
    EXPECT_EQ(frame->m_bSized, 1);
    const int client = frame->GetFrameClientRect().Height();
    EXPECT_EQ(frame->GetRightList()->GetSafeHwnd()->width(), 264);
    EXPECT_EQ(frame->GetLeftList()->GetSafeHwnd()->width(), 263);
    EXPECT_EQ(frame->GetRightList()->GetSafeHwnd()->height(), client - 42);
    EXPECT_EQ(frame->GetLeftList()->GetSafeHwnd()->height(), client - 42);
    // DestroyWindow deletes the frame itself, so only the document is deleted by hand.
    frame->DestroyWindow();   // deletes the frame
    EXPECT_EQ(g_pMainFrame, nullptr);
    delete doc;
}

TEST_F(Shell, SelectionIsShownFittedOrAtItsOwnSize)
{
    StartShell();
    const std::string dir = (TestSandboxPath() + "/photos").toStdString();
    QDir().mkpath(QString::fromStdString(dir));
    // Ratios as 4000 x 3000, 3000 x 4000 and 4000 x 2000 photos.
    QImage(400, 300, QImage::Format_RGB32).save(QString::fromStdString(dir + "/a.jpg"), "JPEG");
    QImage(300, 400, QImage::Format_RGB32).save(QString::fromStdString(dir + "/b.jpg"), "JPEG");
    QImage(400, 200, QImage::Format_RGB32).save(QString::fromStdString(dir + "/c.jpg"), "JPEG");
    // missing.jpg has no file, so its size can't be read and the fit falls back to 783.
    ListSources(dir, {"a.jpg", "b.jpg", "c.jpg", "missing.jpg"});

    // Nothing selected: the view commands are disabled.
    EXPECT_FALSE(QueryCommandState(ID_RIGHT_PANE_ACTUAL).enabled);
    EXPECT_FALSE(QueryCommandState(ID_RIGHT_PANE_WHOLE).enabled);
    EXPECT_FALSE(QueryCommandState(ID_LEFT_PANE_WHOLE).enabled);

    g_pRightView->GetSafeHwnd()->resize(800, 600);
    const std::string page = g_pRightView->m_strPagePath;
    const int expected[] = {800, 450, 783, 783};
    for (int i = 0; i < 4; ++i) {
        UiDriver::SelectList(g_pMainFrame->m_wndRightBar, IDC_RIGHT_LIST, i);
        // The pane is sized before each show, so FitPaneWidth sees W=800 and H=600.
        g_pRightView->GetSafeHwnd()->resize(800, 600);
        g_pMainFrame->ShowSourceSelection();
        // Row i is fitted to expected[i]: 800, 450, 783 and 783.
        EXPECT_EQ(ReadFile(page), BuildPanePage(PanePageForm::Fit, dir + "/" + g_pDoc->m_file_names[i], expected[i])) << i;
    }

    const CommandState whole = QueryCommandState(ID_RIGHT_PANE_WHOLE);
    EXPECT_TRUE(whole.enabled);
    // Fit is the default, so the whole view is checked once something is selected.
    EXPECT_EQ(whole.check, 1);
    ASSERT_TRUE(SendCommand(ID_RIGHT_PANE_ACTUAL));
    EXPECT_EQ(g_pRightView->m_bFit, 0);
    EXPECT_EQ(QueryCommandState(ID_RIGHT_PANE_ACTUAL).check, 1);
    // The actual-size page is still written for an unreadable image; it just has no width.
    EXPECT_EQ(ReadFile(page), BuildPanePage(PanePageForm::ActualSize, dir + "/missing.jpg"));

    // Left list: the produced file under the output folder.
    g_pDoc->m_output_folder = dir;
    // A left-list entry is shown from the output folder plus the entry's text.
    g_pMainFrame->InsertLeftListItem("c.jpg", 0);
    UiDriver::SelectList(g_pMainFrame->m_wndLeftBar, IDC_LEFT_LIST, 0);
    EXPECT_TRUE(QueryCommandState(ID_LEFT_PANE_ACTUAL).enabled);
    ASSERT_TRUE(SendCommand(ID_LEFT_PANE_ACTUAL));
    EXPECT_EQ(ReadFile(g_pLeftView->m_strPagePath), BuildPanePage(PanePageForm::ActualSize, dir + "/c.jpg"));
    // The back and forward commands do nothing.
    EXPECT_TRUE(SendCommand(ID_GO_BACK));
    EXPECT_TRUE(SendCommand(ID_GO_FORWARD));
}

// The right pane's page written ahead of a photo's show is taken as on disk
// only while nothing else has written the pane's page file: a new document's
// blank page, written in between, is replaced by the photo's page.
TEST_F(Shell, PageWrittenAheadIsOnDiskOnlyUntilThePaneFileIsWrittenAgain)
{
    struct Case {
        const char* name;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"a new document", [] { ASSERT_TRUE(SendCommand(ID_FILE_NEW)); }},
    };
    const std::string dir = (TestSandboxPath() + "/ahead").toStdString();
    QDir().mkpath(QString::fromStdString(dir));
    for (const char* name : {"a.jpg", "b.jpg"})
        QImage(400, 300, QImage::Format_RGB32).save(QString::fromStdString(dir + "/" + name), "JPEG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShell();
        ListSources(dir, {"a.jpg", "b.jpg"});
        g_pRightView->GetSafeHwnd()->resize(800, 600);
        const std::string page = g_pRightView->m_strPagePath;
        // 400x300 in an 800x600 pane ties and takes the height branch: 400*600/300 = 800.
        const std::string shown = BuildPanePage(PanePageForm::Fit, dir + "/b.jpg", 800);
        const CSize size(400, 300);
        // The page is written before the selection changes. The later show passes the same size,
        // so it may skip a rewrite only while the file still holds this page.
        g_pMainFrame->WriteSourcePageAhead(1, size);
        ASSERT_EQ(ReadFile(page), shown);
        // File New writes the blank page in between. Showing must then write the photo's page
        // again and not trust the earlier write.
        c.between();
        g_pMainFrame->SelectRightListItem(1);
        g_pMainFrame->ShowSourceSelection(&size);
        EXPECT_EQ(ReadFile(page), shown);
        // Each case starts its own shell, so no case sees another's page state.
        StopShell();
    }
}

TEST_F(Shell, ListOperationsAndMarks)
{
    StartShell();
    CMainFrame* f = g_pMainFrame;
    // The mark commands are disabled on an empty list.
    EXPECT_FALSE(QueryCommandState(ID_MARK_ALL_INCLUDE).enabled);   // empty list

    ListSources("/photos", {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
    EXPECT_EQ(f->GetRightListCount(), 5);
    EXPECT_EQ(f->GetRightListText(2), "c.jpg");
    // An out-of-range index reads as empty text. Inserting past the end returns LB_ERR, and
    // deleting past the end is ignored.
    EXPECT_EQ(f->GetRightListText(9), "");
    EXPECT_EQ(f->InsertRightListItem("x", 7), LB_ERR);
    f->DeleteRightListItem(9);
    EXPECT_EQ(f->GetRightListCount(), 5);

    f->SelectRightListItem(3);
    EXPECT_TRUE(QueryCommandState(ID_MARK_ALL_EXCLUDE).enabled);
    // Marking all keeps each row's text and the current selection.
    ASSERT_TRUE(SendCommand(ID_MARK_ALL_EXCLUDE));
    EXPECT_EQ(g_pDoc->m_marks, std::vector<int>(5, 0));
    EXPECT_TRUE(f->IsRightListItemSelected(3));
    EXPECT_EQ(f->GetRightListText(3), "d.jpg");
    // Index -1 clears the selection, and marking then leaves none (GetCurSel gives LB_ERR).
    f->SelectRightListItem(-1);
    ASSERT_TRUE(SendCommand(ID_MARK_ALL_INCLUDE));
    EXPECT_EQ(g_pDoc->m_marks, std::vector<int>(5, 1));
    EXPECT_EQ(f->GetRightList()->GetCurSel(), LB_ERR);

    // While m_busy is set, the mark commands and even the about box are disabled.
    g_pDoc->m_busy = 1;
    EXPECT_FALSE(QueryCommandState(ID_MARK_ALL_INCLUDE).enabled);
    EXPECT_FALSE(QueryCommandState(ID_APP_ABOUT).enabled);
    g_pDoc->m_busy = 0;
    EXPECT_TRUE(QueryCommandState(ID_APP_ABOUT).enabled);

    // Clearing an empty list does nothing. Each insert returns the index it was placed at.
    f->ClearLeftList();   // empty: nothing
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f->InsertLeftListItem("s" + std::to_string(i), i), i);
    f->ClearLeftList();
    EXPECT_EQ(f->GetLeftList()->GetCount(), 0);
}

TEST_F(Shell, MarkAllKeepsTheTextOfEntriesWithoutAMark)
{
    // The editor's history lines share the right list, before or after the
    // source names; only the entries of source names carry a mark, and
    // every line keeps its text and place.
    struct Case {
        const char* name;
        std::vector<std::string> before;   // lines before the sources
        std::vector<std::string> sources;
        std::vector<std::string> after;    // lines after them
    };
    const Case cases[] = {
        {"history lines alone", {}, {}, {"a.bmp", "ぼかし", "シャープ"}},
        {"source names, then a history line", {}, {"a.jpg", "b.jpg"}, {"ぼかし"}},
        {"a history line, then source names", {"pic.bmp"}, {"a.jpg", "b.jpg"}, {}},
        {"lines on both sides, one named like a photo", {"b.jpg", "ぼかし"}, {"a.jpg", "b.jpg", "c.jpg"}, {"a.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShell();
        CMainFrame* f = g_pMainFrame;
        ListSources("/photos", c.sources);
        std::vector<std::string> texts = c.sources;
        // Lines after the sources are appended at the end, and texts follows the same order.
        for (const std::string& line : c.after) {
            g_pDoc->m_history_lines.push_back(line);
            f->InsertRightListItem(line, static_cast<int>(texts.size()));
            texts.push_back(line);
        }
        // Lines before the sources are inserted at the top one by one, at indices 0, 1 and so on,
        // which keeps their given order.
        for (size_t i = 0; i < c.before.size(); ++i) {
            g_pDoc->m_history_lines.push_back(c.before[i]);
            f->InsertRightListItem(c.before[i], static_cast<int>(i));
            texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(i), c.before[i]);
        }
        f->SelectRightListItem(1);
        for (UINT id : {ID_MARK_ALL_EXCLUDE, ID_MARK_ALL_INCLUDE}) {
            ASSERT_TRUE(QueryCommandState(id).enabled);
            ASSERT_TRUE(SendCommand(id));
            std::vector<std::string> shown;
            for (int i = 0; i < f->GetRightListCount(); ++i)
                shown.push_back(f->GetRightListText(i));
            EXPECT_EQ(shown, texts) << id;
            // m_marks has one entry per source only, never per history line.
            EXPECT_EQ(g_pDoc->m_marks, std::vector<int>(c.sources.size(), id == ID_MARK_ALL_INCLUDE ? 1 : 0));
            EXPECT_TRUE(f->IsRightListItemSelected(1));
        }
        StopShell();
    }
}

TEST_F(Shell, ProgressServices)
{
    StartShell();
    CMainFrame* f = g_pMainFrame;
    f->UpdateFolderStatus();
    // With neither folder set, both halves report 設定されていません, separated by two tabs.
    EXPECT_EQ(f->m_wndDlgBar.GetDlgItemTextString(IDC_FOLDER_STATUS),
              "保存先フォルダ：設定されていません。\t\t編集元フォルダ：設定されていません。");
    f->SetProgressRange(0, 100);
    f->SetProgressPos(40);
    EXPECT_EQ(f->GetProgressPos(), 40);
    // AdvanceProgress steps the frame's bar by one each call: 40 becomes 42.
    AdvanceProgress();
    AdvanceProgress();
    EXPECT_EQ(f->GetProgressPos(), 42);
    // A position past the upper end is clamped to 100.
    f->SetProgressPos(150);   // past the range: clamped
    EXPECT_EQ(f->GetProgressPos(), 100);

    // BeginProgress shows the bar and clears the folder status. It is called twice and ended twice
    // here.
    f->BeginProgress();
    f->BeginProgress();
    EXPECT_FALSE(f->GetProgressCtrl()->GetSafeHwnd()->isHidden());
    EXPECT_EQ(f->m_wndDlgBar.GetDlgItemTextString(IDC_FOLDER_STATUS), "");
    f->SetProgressText("ぼかし");
    EXPECT_EQ(f->m_wndDlgBar.GetDlgItemTextString(IDC_PROGRESS_TEXT), "ぼかし");
    f->EndProgress();
    // EndProgress hides the bar and clears the progress text.
    f->EndProgress();
    EXPECT_TRUE(f->GetProgressCtrl()->GetSafeHwnd()->isHidden());
    EXPECT_EQ(f->m_wndDlgBar.GetDlgItemTextString(IDC_PROGRESS_TEXT), "");
}

// The image core shows the bar and names what it does with a mask file
// through the main frame's progress display.
TEST_F(Shell, MaskFilesShowTheirProgressInTheMainFrame)
{
    StartShell();
    CMainFrame* f = g_pMainFrame;
    // The frame registers itself as the image core's progress display.
    ASSERT_EQ(GetProgressDisplay(), static_cast<ProgressDisplay*>(f));
    CQzImage image(8, 6, 10, 20, 30);
    image.SetMaskLevel(128);
    const std::string path = (TestSandboxPath() + "/mask.bmp").toStdString();
    struct Case {
        const char* name;
        std::function<bool()> run;
        std::string text;
        int upper;
    };
    const Case cases[] = {
        {"save", [&] { return image.SaveMaskFile(path, 1); }, "マスクを保存　：　”" + path + "”", 6},
        {"load", [&] { return image.LoadMaskBmp(path); }, "マスクを開く", 6},
        {"open and join", [&] { return image.OpenMaskFile(path, true); }, "マスクを開く", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a hidden bar and a filled folder status, so the checks see only
        // that case's effects.
        f->EndProgress();
        f->UpdateFolderStatus();
        // The text quotes the path between full-width marks. Saving and loading set an upper end
        // of 6, and open-and-join sets twice that, 12.
        ASSERT_TRUE(c.run());
        // The bar stays shown with its text for the command to end.
        EXPECT_FALSE(f->GetProgressCtrl()->GetSafeHwnd()->isHidden());
        EXPECT_EQ(f->m_wndDlgBar.GetDlgItemTextString(IDC_PROGRESS_TEXT), c.text);
        EXPECT_EQ(f->m_wndDlgBar.GetDlgItemTextString(IDC_FOLDER_STATUS), "");
        int lower = -1, upper = -1;
        f->GetProgressCtrl()->GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, c.upper);
    }
}

TEST_F(Shell, StopButtonClearsBusyAndHidesTheDialog)
{
    StartShell();
    CMainFrame* f = g_pMainFrame;
    // The processing dialog has no window until it is first shown.
    EXPECT_EQ(f->m_pProcessingDlg->GetSafeHwnd(), nullptr);
    g_pDoc->m_busy = 1;
    f->ShowProcessingDialog();
    QWidget* w = f->m_pProcessingDlg->GetSafeHwnd();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "処理中");
    // The abort button clears m_busy and hides the dialog. A second click does the same again and
    // nothing more.
    UiDriver::Click(*f->m_pProcessingDlg, IDC_ABORT);
    EXPECT_EQ(g_pDoc->m_busy, 0);
    EXPECT_FALSE(w->isVisible());
    UiDriver::Click(*f->m_pProcessingDlg, IDC_ABORT);   // again: still only clears and hides
    EXPECT_EQ(g_pDoc->m_busy, 0);

    g_pDoc->m_busy = 1;
    f->ShowProcessingDialog();
    // The window is created once and reused for each run.
    EXPECT_EQ(f->m_pProcessingDlg->GetSafeHwnd(), w) << "the same window is shown again";
    EXPECT_TRUE(w->isVisible());
    // EndProcessing clears busy and hides the dialog, as abort does.
    f->EndProcessing();
    EXPECT_EQ(g_pDoc->m_busy, 0);
    EXPECT_FALSE(w->isVisible());

    // Esc and the window's close box stop the run as the button does: the
    // dialog never disappears while the run goes on.
    struct Way {
        const char* name;
        std::function<void(QWidget*)> act;
    };
    const Way ways[] = {
        {"Esc",
         [](QWidget* dlg) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(dlg, &esc);
         }},
        {"close box", [](QWidget* dlg) { dlg->close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        g_pDoc->m_busy = 1;
        f->ShowProcessingDialog();
        ASSERT_TRUE(w->isVisible());
        // Esc and closing the window take the same path as abort. The dialog is never just hidden
        // while m_busy stays set.
        way.act(w);
        EXPECT_EQ(g_pDoc->m_busy, 0);
        EXPECT_FALSE(w->isVisible());
    }
}

namespace {
// A stand-in for a photo run: busy, then the main window is closed while the
// run still works; the run sees the flag cleared and returns.
constexpr UINT kFakeRun = 40001;
// The handler records what it sees during the run, because the test can only look after
// SendCommand returns. The value -1 shows that the handler never ran.
bool g_frameAliveDuringRun = false;
int g_busyAfterClose = -1;
} // namespace

// kFakeRun is routed to the document. The handler sets busy, shows the dialog, then sends WM_CLOSE
// synchronously, as a user closing mid-run would.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, ShellTestRun)
    {AfxEntryCommand, WM_COMMAND, CN_COMMAND, kFakeRun, kFakeRun, +[](CCmdTarget* t, AfxMsgArgs&) -> LRESULT {
         auto* doc = static_cast<CVelmoraDoc*>(t);
         doc->m_busy = 1;
         g_pMainFrame->ShowProcessingDialog();
         g_pMainFrame->SendMessage(WM_CLOSE);
         g_frameAliveDuringRun = g_pMainFrame != nullptr;
         g_busyAfterClose = doc->m_busy;
         return 1;
     }},
END_EXTRA_MESSAGE_MAP()

TEST_F(Shell, ClosingDuringARunStopsItAndClosesAfterItReturns)
{
    StartShell();
    ASSERT_TRUE(SendCommand(kFakeRun));
    // Closing during a run does not destroy the frame at once; it clears m_busy so the run can
    // stop.
    EXPECT_TRUE(g_frameAliveDuringRun);
    EXPECT_EQ(g_busyAfterClose, 0);
    ASSERT_NE(g_pMainFrame, nullptr);
    // The frame and the document go away only once pending events are processed after the run
    // returns.
    QCoreApplication::processEvents();
    EXPECT_EQ(g_pMainFrame, nullptr);
    EXPECT_EQ(g_pDoc, nullptr);
}

TEST_F(Shell, MaskToolsFollowCompositeMode)
{
    StartShell();
    // With composite mode off, the mask tools are disabled.
    EXPECT_FALSE(QueryCommandState(ID_TOOL_REGION_RECT).enabled);
    g_pDoc->m_composite_mode = 1;
    const UINT tools[] = {ID_TOOL_GRADIENT_HORZ, ID_TOOL_GRADIENT_VERT, ID_TOOL_GRADIENT_LINE,
                          ID_TOOL_GRADIENT_RADIAL, ID_TOOL_REGION_RECT, ID_TOOL_REGION_ELLIPSE,
                          ID_TOOL_ADD_GRADIENT_RADIAL, ID_TOOL_ADD_REGION_RECT, ID_TOOL_ADD_REGION_ELLIPSE};
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(SendCommand(tools[i]));
        // Each tool sets m_nToolMode to its 1-based place in the list and checks only itself.
        // (i+1)%9 wraps the last tool back to the first.
        EXPECT_EQ(g_pMainFrame->m_nToolMode, i + 1);
        const CommandState s = QueryCommandState(tools[i]);
        EXPECT_TRUE(s.enabled);
        EXPECT_EQ(s.check, 1);
        EXPECT_EQ(QueryCommandState(tools[(i + 1) % 9]).check, 0);
    }
}

TEST_F(Shell, HelpAndPagesOpenedByTheShell)
{
    StartShell();
    UiDriver ui;
    std::vector<std::string> asked;
    // A hook returning false acts as the desktop refusing the request, and every requested path is
    // recorded.
    SetShellOpenHook([&](const std::string& p) { asked.push_back(p); return false; });
    ASSERT_TRUE(SendCommand(ID_HELP_HTML));
    g_pMainFrame->OpenHtml("/tmp/index.html");
    ASSERT_TRUE(SendCommand(ID_HELP_HTML_RELATIVE));   // reports nothing
    // Both help commands open the page beside the program.
    const std::string page = app->m_strStartFolder + "/help/help.html";
    // Both help commands ask for help/help.html under the start folder, the same path as entry
    // 61464 of the base string table.
    EXPECT_EQ(asked, (std::vector<std::string>{page, "/tmp/index.html", page}));
    // ID_HELP_HTML and OpenHtml each report their own message on refusal. The relative help
    // command reports none.
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"起動できません。", "HTMLを表示できません。"}));
    SetShellOpenHook([](const std::string&) { return true; });
    ASSERT_TRUE(SendCommand(ID_HELP_HTML));
    // Once the hook accepts, no further box appears.
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
}

// The desktop's opener finds no program for the page: the help command and
// the produced page say so as a refused request does; the relative help
// command reports nothing.
TEST_F(Shell, PageThatNoProgramOpensIsReported)
{
    StartShell();
    const std::string index = TestSandboxPath().toStdString() + "/index.html";
    Touch(index);
    ASSERT_TRUE(Exists(app->m_strStartFolder + "/help/help.html")) << "the build puts the help page beside the program";
    struct Case {
        int exitStatus;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {3, {"起動できません。", "HTMLを表示できません。"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitStatus);
        // Exit status 3 stands for the opener finding no program, and 0 for success. Each request
        // is answered before the next one is sent.
        FakeOpener opener(c.exitStatus);
        UiDriver ui;
        ASSERT_TRUE(SendCommand(ID_HELP_HTML));
        ASSERT_TRUE(FakeOpener::WaitForAnswers());
        g_pMainFrame->OpenHtml(index);
        ASSERT_TRUE(FakeOpener::WaitForAnswers());
        ASSERT_TRUE(SendCommand(ID_HELP_HTML_RELATIVE));
        ASSERT_TRUE(FakeOpener::WaitForAnswers());
        EXPECT_EQ(ui.MessageTexts(), c.messages);
    }
}

TEST_F(Shell, EnterInASideListAndRightClicksChangeNothing)
{
    StartShell();
    ListSources("/photos", {"a.jpg"});
    QWidget* list = g_pMainFrame->GetRightList()->GetSafeHwnd();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);
    EXPECT_EQ(g_pMainFrame->GetRightListCount(), 1);
    // Enter in a side list changes nothing. IDOK stays enabled because the document handles it
    // with no effect.
    EXPECT_TRUE(QueryCommandState(IDOK).enabled);   // the document takes it and does nothing
    // PreTranslateMessage returns true for right-button messages, so the panes swallow them.
    // Left-button messages pass through.
    EXPECT_TRUE(g_pRightView->PreTranslateMessage(WM_RBUTTONDOWN));
    EXPECT_TRUE(g_pLeftView->PreTranslateMessage(WM_RBUTTONDBLCLK));
    EXPECT_FALSE(g_pLeftView->PreTranslateMessage(WM_LBUTTONDOWN));
}

TEST_F(Shell, AboutBoxOpensAndClosesWithOK)
{
    StartShell();
    UiDriver ui;
    std::string text;
    // The callback runs while the about box is up. It reads the title and presses OK, so
    // SendCommand can return.
    ui.OnDialog(IDD_ABOUTBOX, [&](CDialog& dlg) {
        text = dlg.GetSafeHwnd()->windowTitle().toStdString();
        UiDriver::PressOK(dlg);
    });
    ASSERT_TRUE(SendCommand(ID_APP_ABOUT));
    EXPECT_EQ(text, "ﾊﾞｰｼﾞｮﾝ情報");
}

#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

namespace {
std::vector<std::string> MenuTexts(const QList<QAction*>& actions)
{
    std::vector<std::string> out;
    for (QAction* a : actions)
        out.push_back(a->isSeparator() ? "-" : a->text().toStdString() + (a->data().toUInt() ? ":" + std::to_string(a->data().toUInt()) : ""));
    return out;
}

std::vector<UINT> ButtonIds(CToolBar& bar)
{
    std::vector<UINT> ids;
    // Separator buttons come back as id 0.
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    return ids;
}
} // namespace

TEST_F(Shell, MenusToolBarsAndKeys)
{
    StartShell();
    QMenuBar* bar = g_pMainFrame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(MenuTexts(bar->actions()), (std::vector<std::string>{"ﾌｧｲﾙ(&F)", "編集", "表示", "ﾍﾙﾌﾟ(&H)"}));
    EXPECT_EQ(MenuTexts(bar->actions()[0]->menu()->actions()),
              (std::vector<std::string>{"編集元フォルダを開く:33062", "-", "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X):57665"}));
    QMenu* view = bar->actions()[2]->menu();
    EXPECT_EQ(MenuTexts(view->actions()), (std::vector<std::string>{"右画面", "左画面"}));
    EXPECT_EQ(MenuTexts(view->actions()[0]->menu()->actions()),
              (std::vector<std::string>{"等倍で表示:33086", "全体を表示:33087", "-", "右リストを表示:33093", "右リストを隠す:33094"}));
    EXPECT_EQ(MenuTexts(bar->actions()[3]->menu()->actions()),
              (std::vector<std::string>{"ﾊﾞｰｼﾞｮﾝ情報(&A)...:57664", "ヘルプ:32904"}));

    EXPECT_EQ(ButtonIds(g_pMainFrame->m_wndToolBar), (std::vector<UINT>{33062, 33108}));
    EXPECT_EQ(ButtonIds(g_pMainFrame->m_wndRightToolBar), (std::vector<UINT>{33093, 33094, 0, 33087, 33086}));
    EXPECT_EQ(ButtonIds(g_pMainFrame->m_wndLeftToolBar), (std::vector<UINT>{33095, 33096, 0, 33110, 33109}));
    // Buttons take the icons named in kRightBar.
    EXPECT_FALSE(g_pMainFrame->m_wndRightToolBar.GetToolBarWidget()->actions()[0]->icon().isNull());
    // Tool tips: the second part of the command's string, none where the
    // string table has none (never the command's number).
    struct Tip {
        CToolBar* bar;
        UINT id;
        const char* tip;
    };
    // 33108, 33110 and 33109 have no entry in the application string table, so their tips must be
    // empty, not the number.
    const Tip tips[] = {
        {&g_pMainFrame->m_wndToolBar, 33062, "編集元フォルダを開く"},
        {&g_pMainFrame->m_wndToolBar, 33108, ""},
        {&g_pMainFrame->m_wndRightToolBar, 33093, "右リストを表示"},
        {&g_pMainFrame->m_wndRightToolBar, 33094, "右リストを隠す"},
        {&g_pMainFrame->m_wndRightToolBar, 33087, "全体を表示"},
        {&g_pMainFrame->m_wndRightToolBar, 33086, "等倍で表示"},
        {&g_pMainFrame->m_wndLeftToolBar, 33095, "左リストを表示"},
        {&g_pMainFrame->m_wndLeftToolBar, 33096, "左リストを隠す"},
        {&g_pMainFrame->m_wndLeftToolBar, 33110, ""},
        {&g_pMainFrame->m_wndLeftToolBar, 33109, ""},
    };
    for (const Tip& t : tips) {
        SCOPED_TRACE(t.id);
        QToolBar* tb = t.bar->GetToolBarWidget();
        QAction* action = nullptr;
        for (QAction* a : tb->actions())
            if (a->data().toUInt() == t.id)
                action = a;
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->toolTip().toStdString(), t.tip);
        ASSERT_NE(tb->widgetForAction(action), nullptr);
        // Both the action and the button widget for it must carry the tip.
        EXPECT_EQ(tb->widgetForAction(action)->toolTip().toStdString(), t.tip);
    }

    // Tool-bar buttons follow their update handlers.
    g_pMainFrame->UpdateControlBarButtons();
    EXPECT_FALSE(g_pMainFrame->m_wndRightToolBar.IsButtonEnabled(33087));   // no selection
    EXPECT_TRUE(g_pMainFrame->m_wndRightToolBar.IsButtonEnabled(33093));
    EXPECT_TRUE(g_pMainFrame->m_wndRightToolBar.IsButtonChecked(33093));
    // Pressing the hide button sends 33094 and hides the bar.
    g_pMainFrame->m_wndRightToolBar.PressButton(33094);
    EXPECT_TRUE(g_pMainFrame->m_wndRightBar.GetSafeHwnd()->isHidden());

    // The accelerator keys of table 128 (no save or print keys).
    std::vector<std::string> keys;
    for (QShortcut* s : g_pMainFrame->GetSafeHwnd()->findChildren<QShortcut*>())
        keys.push_back(s->key().toString().toStdString());
    // Shortcuts are sorted, so their creation order does not matter.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Alt+Backspace", "Ctrl+C", "Ctrl+Ins", "Ctrl+N", "Ctrl+O", "Ctrl+V",
                                              "Ctrl+X", "Ctrl+Z", "F6", "Shift+Del", "Shift+F6", "Shift+Ins"}));
    // F6 and Shift+F6 switch between the panes.
    ASSERT_TRUE(SendCommand(ID_NEXT_PANE));
    // Either pane may be active first. The next step must switch panes, and the previous step must
    // switch back.
    CView* first = g_pMainFrame->GetActiveView();
    ASSERT_TRUE(first == g_pLeftView || first == g_pRightView);
    ASSERT_TRUE(SendCommand(ID_NEXT_PANE));
    CView* second = g_pMainFrame->GetActiveView();
    EXPECT_TRUE(second == g_pLeftView || second == g_pRightView);
    EXPECT_NE(second, first);
    ASSERT_TRUE(SendCommand(ID_PREV_PANE));
    EXPECT_EQ(g_pMainFrame->GetActiveView(), first);
}

TEST_F(Shell, FittedPageFollowsPaneSizeOnlyWhenFitIsOn)
{
    StartShell();
    ListSources("/photos", {"a.jpg"});
    g_pMainFrame->SelectRightListItem(0);
    const std::string page = g_pRightView->m_strPagePath;
    // The page's content is replaced with "x", so a rewrite can be detected.
    Touch(page);   // "x"
    g_pRightView->SendMessage(WM_SIZE, 0, MAKELPARAM(640, 480));
    EXPECT_NE(ReadFile(page), "x") << "a fitted page is written again on resize";
    g_pRightView->m_bFit = 0;
    Touch(page);
    // With fit off, resizing leaves the page file untouched.
    g_pRightView->SendMessage(WM_SIZE, 0, MAKELPARAM(600, 480));
    EXPECT_EQ(ReadFile(page), "x");
}

TEST_F(Shell, FullScreenTwiceGivesTheCaptionBack)
{
    StartShell();
    QWidget* w = g_pMainFrame->GetSafeHwnd();
    ASSERT_TRUE(SendCommand(ID_VIEW_FULLSCREEN));
    EXPECT_EQ(g_pMainFrame->m_bFullScreen, 1);
    // Full screen drops the caption and the sizing frame and makes the window frameless.
    EXPECT_EQ(g_pMainFrame->GetStyle() & (WS_CAPTION | WS_THICKFRAME), 0u);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(QueryCommandState(ID_VIEW_FULLSCREEN).check, 1);
    ASSERT_TRUE(SendCommand(ID_VIEW_FULLSCREEN));
    EXPECT_EQ(g_pMainFrame->m_bFullScreen, 0);
    EXPECT_EQ(g_pMainFrame->GetStyle() & (WS_CAPTION | WS_THICKFRAME), WS_CAPTION | WS_THICKFRAME);
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->isVisible());
    // Leaving full screen restores both styles and brings the window back visible and maximized.
    EXPECT_TRUE(w->isMaximized());
}

TEST_F(Shell, SourceNamesOneBoxEach)
{
    StartShell();
    UiDriver ui;
    g_pDoc->m_file_names = {"a.jpg", "写真.jpeg"};
    ASSERT_TRUE(SendCommand(ID_SHOW_SOURCE_NAMES));
    // Each source name gets its own message box, in list order.
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"a.jpg", "写真.jpeg"}));
}

TEST_F(Shell, FileNamedOnTheCommandLineIsOpenedForNothingAndRemembered)
{
    const std::string file = (TestSandboxPath() + "/album.vlm").toStdString();
    Touch(file);
    app = std::make_unique<CVelmoraApp>();
    app->m_arguments = {file};
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(g_pDoc, nullptr);
    CVelmoraDoc* doc = g_pDoc;
    EXPECT_EQ(doc->GetPathName(), file);
    // The named file becomes the document's path, unmodified, while the panes stay blank.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadFile(doc->GetWorkFolder() + "/ReSizeRightView.htm"), BuildPanePage(PanePageForm::Blank));
    // Opening another file keeps the one document.
    const std::string other = (TestSandboxPath() + "/other.vlm").toStdString();
    Touch(other);
    // Opening a second file returns the same document object, so there is only ever one document.
    EXPECT_EQ(app->OpenDocumentFile(other), doc);
    EXPECT_EQ(g_pDoc, doc);
    StopShell();
    // The recent list is written on closing with the newest first.
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), other);
    EXPECT_EQ(GetProfileString("Recent File List", "File2"), file);
}

#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>

TEST_F(Shell, PaneShowsThePageWithItsColourMarginsAndImageWidth)
{
    StartShell();
    const std::string dir = TestSandboxPath().toStdString();
    // The & in the image path must reach the page escaped and still load.
    const std::string image = dir + "/p&q.jpg";
    QImage(400, 300, QImage::Format_RGB32).save(QString::fromStdString(image), "JPEG");
    const std::string page = g_pRightView->m_strPagePath;
    // The page has width 200 for a 400x300 image, so the laid-out height is about 150.
    g_pDoc->WritePanePage(page, image, 200);
    g_pRightView->Navigate2(page);
    QTextBrowser* b = g_pRightView->GetBrowser();
    ASSERT_NE(b, nullptr);
    QTextDocument* doc = b->document();
    EXPECT_EQ(b->palette().color(QPalette::Base).name().toStdString(), "#666666");
    EXPECT_EQ(doc->rootFrame()->frameFormat().topMargin(), 0);
    EXPECT_EQ(doc->rootFrame()->frameFormat().leftMargin(), 0);
    // The image is laid out 200 wide in a wider pane, its height following (150).
    b->resize(700, 500);
    doc->setTextWidth(680);
    EXPECT_GE(doc->idealWidth(), 200);
    // The line end after the image lays out as a blank, which adds a few pixels of width.
    EXPECT_LT(doc->idealWidth(), 206);   // the line end after the image is a blank
    EXPECT_GE(doc->size().height(), 150);
    EXPECT_LT(doc->size().height(), 170);
    EXPECT_EQ(b->contextMenuPolicy(), Qt::NoContextMenu);
}

// Taking the frame down resizes the panes on the way; a pane being destroyed
// must not lay out (and so read and decode) its picture once more.
TEST_F(Shell, ClosingTheFrameReadsNoPictureAgain)
{
    StartShell();
    const std::string dir = TestSandboxPath().toStdString();
    QImage(400, 300, QImage::Format_RGB32).save(QString::fromStdString(dir + "/a.jpg"), "JPEG");
    ListSources(dir, {"a.jpg"});
    g_pMainFrame->SelectRightListItem(0);
    g_pMainFrame->ShowSourceSelection();
    int asked = 0;
    // Image reads are counted through the pane's replaceable image source, which returns an empty
    // image.
    SetPaneImageSource([&](const std::string&, int) {
        ++asked;
        return QImage();
    });
    // While the frame lives, a fitted picture follows its pane's size.
    g_pRightView->SendMessage(WM_SIZE, 0, MAKELPARAM(640, 480));
    EXPECT_GT(asked, 0);
    asked = 0;
    StopShell();
    SetPaneImageSource({});
    // No read happens while the frame closes, although the panes are resized on the way down.
    EXPECT_EQ(asked, 0);
}
