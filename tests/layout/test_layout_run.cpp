// The main road end to end, headless: the source folder picked through the
// file dialog, the settings dialog answered, the sheets written, listed and
// named, the stop button, unreadable files and unwritable sheets.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/ProcessingDlg.h"
#include "app/ReSizeView.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "layout/ResizeSettingsDlg.h"
#include "layout/SheetLayoutHooks.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Command.h"
#include "tests/app/ShellFixture.h"
#include "tests/layout/LayoutShellFixture.h"
#include "tests/support/SandboxFolders.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace {

QColor PhotoColor(int k) { return QColor::fromHsv((k * 47) % 360, 200, 200); }

// A landscape photo in one colour (or, with twoTone, red on the left and
// blue on the right).
void WritePhoto(const std::string& path, int k, int w = 90, int h = 60, bool twoTone = false)
{
    QImage img(w, h, QImage::Format_RGB888);
    if (twoTone) {
        QPainter p(&img);
        p.fillRect(0, 0, w / 2, h, QColor(255, 0, 0));
        p.fillRect(w / 2, 0, w - w / 2, h, QColor(0, 0, 255));
    } else {
        img.fill(PhotoColor(k));
    }
    ASSERT_TRUE(img.save(QString::fromStdString(path), "JPG", 95)) << path;
}

std::string PhotoName(int k)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "IMG_%03d_%03d.jpg", k / 10, k);
    return buf;
}

// Colour of a sheet pixel given from the sheet's bottom-left corner.
QColor SheetPixel(const QImage& sheet, int x, int yFromBottom)
{
    return sheet.pixelColor(x, sheet.height() - 1 - yFromBottom);
}

bool Near(const QColor& a, const QColor& b, int tol = 12)
{
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

bool IsWhite(const QColor& c) { return Near(c, QColor(255, 255, 255), 6); }

class LayoutRun : public LayoutShellTest {
protected:
    void SetUp() override
    {
        StartLayoutShell("layout-run-test", [this](const std::string& p) {
            opened.push_back(p);
            return true;
        });
    }

    // A fresh folder <sandbox>/<serial>/trip holding n photos.
    std::string MakeFolder(int n)
    {
        const std::string folder =
            TestSandboxPath().toStdString() + "/" + std::to_string(serial) + "/trip";
        QDir().mkpath(QString::fromStdString(folder));
        for (int k = 0; k < n; ++k)
            WritePhoto(folder + "/" + PhotoName(k), k);
        return folder;
    }

    // 編集元フォルダを開く with the file dialog answered.
    void OpenFolder(UiDriver& ui, const std::string& photo)
    {
        ui.AnswerFileDialog(photo);
        ASSERT_TRUE(SendCommand(ID_OPEN_SOURCE_FOLDER));
    }

    // レイアウト実行 with the settings dialog answered after `set`.
    void RunLayout(UiDriver& ui, const std::function<void(CDialog&)>& set = {})
    {
        ui.OnDialog(IDD_RESIZE_SETTINGS, [set](CDialog& dlg) {
            if (set)
                set(dlg);
            UiDriver::PressOK(dlg);
        });
        ASSERT_TRUE(SendCommand(ID_RUN_LAYOUT));
    }

    std::vector<std::string> LeftList()
    {
        std::vector<std::string> out;
        CListBox* list = g_pMainFrame->GetLeftList();
        for (int i = 0; i < list->GetCount(); ++i) {
            std::string t;
            list->GetText(i, t);
            out.push_back(t);
        }
        return out;
    }

    std::vector<std::string> opened;
};

TEST_F(LayoutRun, OpeningTheSourceFolderListsItsJpegFiles)
{
    UiDriver ui;
    const std::string folder = MakeFolder(0);
    WritePhoto(folder + "/b.JPEG", 1);
    WritePhoto(folder + "/a.jpg", 2);
    WritePhoto(folder + "/c.JPG", 3);
    QDir().mkpath(QString::fromStdString(folder + "/old.jpg"));
    WritePhoto(folder + "/notes.png", 4);

    // Nothing listed yet: the layout and batch commands are off.
    for (UINT id : {ID_RUN_LAYOUT, ID_RESIZE, ID_RESIZE_TO_HTML, ID_RESIZE_AND_PROCESS, ID_RESIZE_TO_MONTAGE})
        EXPECT_FALSE(QueryCommandState(id).enabled) << id;
    EXPECT_TRUE(QueryCommandState(ID_OPEN_SOURCE_FOLDER).enabled);

    // Cancel changes nothing.
    ui.AnswerFileDialog(std::nullopt);
    SendCommand(ID_OPEN_SOURCE_FOLDER);
    EXPECT_TRUE(g_pDoc->m_file_names.empty());
    EXPECT_EQ(g_pDoc->m_source_folder, "");

    OpenFolder(ui, folder + "/c.JPG");
    ASSERT_EQ(ui.FileRequests().size(), 2u);
    EXPECT_TRUE(ui.FileRequests()[1].open);
    EXPECT_EQ(ui.FileRequests()[1].filter, "jpgファイル(*.jpg , *jpeg)|*.jp*g||");
    EXPECT_EQ(g_pDoc->m_source_folder, folder + "/");
    EXPECT_EQ(g_pDoc->m_file_names, (std::vector<std::string>{"a.jpg", "c.JPG", "old.jpg", "b.JPEG"}));
    EXPECT_EQ(g_pDoc->m_marks, (std::vector<int>{1, 1, 1, 1}));
    ASSERT_EQ(g_pMainFrame->GetRightListCount(), 4);
    EXPECT_EQ(g_pMainFrame->GetRightListText(3), "b.JPEG");
    EXPECT_TRUE(g_pMainFrame->IsRightListItemSelected(1));
    for (UINT id : {ID_RUN_LAYOUT, ID_RESIZE, ID_RESIZE_TO_HTML, ID_RESIZE_AND_PROCESS, ID_RESIZE_TO_MONTAGE})
        EXPECT_TRUE(QueryCommandState(id).enabled) << id;

    int w = -1, h = -1;
    g_pDoc->GetSourceImageSize(0, w, h);
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 60);
    g_pDoc->GetSourceImageSize(2, w, h);   // the folder
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    // A name typed in another case lists the folder but selects nothing.
    g_pDoc->m_marks[0] = 0;
    OpenFolder(ui, folder + "/C.jpg");
    EXPECT_EQ(g_pDoc->m_marks, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(g_pMainFrame->GetRightListCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(g_pMainFrame->IsRightListItemSelected(i)) << i;

    // While a run is busy both commands are off, and the command does nothing.
    g_pDoc->m_busy = 1;
    EXPECT_FALSE(QueryCommandState(ID_OPEN_SOURCE_FOLDER).enabled);
    EXPECT_FALSE(QueryCommandState(ID_RUN_LAYOUT).enabled);
    g_pDoc->OnOpenSourceFolder();
    g_pDoc->OnRunLayout();
    g_pDoc->m_busy = 0;

    // A folder without photos leaves the commands off.
    const std::string empty = folder + "/../empty";
    QDir().mkpath(QString::fromStdString(empty));
    OpenFolder(ui, empty + "/none.jpg");
    EXPECT_TRUE(g_pDoc->m_file_names.empty());
    EXPECT_EQ(g_pMainFrame->GetRightListCount(), 0);
    EXPECT_FALSE(QueryCommandState(ID_RUN_LAYOUT).enabled);
}

TEST_F(LayoutRun, ThirteenPhotosOnLSheetsAt600Dpi)
{
    SetLayoutPhotoPause(100);   // as the program runs
    UiDriver ui;
    const std::string folder = MakeFolder(13);
    OpenFolder(ui, folder + "/" + PhotoName(5));
    g_pDoc->m_marks[3] = 0;   // marks do not matter to the layout
    RunLayout(ui);

    const std::string out = folder + "/レイアウト";
    EXPECT_EQ(g_pDoc->m_output_folder, out);
    const std::vector<std::string> names = {"000-005___rip.jpg", "006-011___rip.jpg", "012-012___rip.jpg"};
    EXPECT_EQ(LeftList(), names);
    ASSERT_EQ(g_pDoc->m_output_files.size(), 3u);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(g_pDoc->m_output_files[i], out + "/" + names[i]);
    EXPECT_EQ(g_pMainFrame->GetLeftList()->GetCurSel(), 2);
    EXPECT_TRUE(g_pMainFrame->IsRightListItemSelected(12));
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{folder + "/" + "\nの画像をレイアウトし、\n" + out + "\nに保存しました。"}));
    EXPECT_EQ(opened, (std::vector<std::string>{out}));
    EXPECT_EQ(g_pDoc->m_busy, 0);
    EXPECT_TRUE(g_pLeftView->IsWindowEnabled());
    EXPECT_TRUE(g_pRightView->IsWindowEnabled());
    EXPECT_DOUBLE_EQ(GetProfileDouble("edit", "koma_size_double", 0.0), 30.0);
    EXPECT_DOUBLE_EQ(GetProfileDouble("edit", "koma_size2_double", 0.0), 20.0);

    // Slot k has its bottom-left corner at (368 + 778 (k mod 3), 308 + 778 (k div 3)).
    const QImage first(QString::fromStdString(out + "/" + names[0]));
    ASSERT_EQ(first.width(), 3000);
    ASSERT_EQ(first.height(), 2102);
    for (int k = 0; k < 6; ++k) {
        const int x = 368 + 778 * (k % 3), y = 308 + 778 * (k / 3);
        // The picture fills the top 472 rows of the 708 square.
        EXPECT_TRUE(Near(SheetPixel(first, x + 20, y + 700), PhotoColor(k))) << k;
        EXPECT_TRUE(Near(SheetPixel(first, x + 3, y + 704), PhotoColor(k))) << k;
        EXPECT_TRUE(Near(SheetPixel(first, x + 704, y + 240), PhotoColor(k))) << k;
        // White outside the square and in the band below the picture's left part.
        EXPECT_TRUE(IsWhite(SheetPixel(first, x - 4, y + 300))) << k;
        EXPECT_TRUE(IsWhite(SheetPixel(first, x + 300, y - 4))) << k;
        EXPECT_TRUE(IsWhite(SheetPixel(first, x + 20, y + 100))) << k;
    }
    // The last sheet holds one photo, in the bottom-left slot.
    const QImage last(QString::fromStdString(out + "/" + names[2]));
    EXPECT_TRUE(Near(SheetPixel(last, 368 + 20, 308 + 700), PhotoColor(12)));
    EXPECT_TRUE(IsWhite(SheetPixel(last, 368 + 778 + 20, 308 + 700)));
    EXPECT_TRUE(IsWhite(SheetPixel(last, 368 + 20, 308 + 778 + 700)));
}

// The caption: dark pixels in the white band, in its right part only.
TEST_F(LayoutRun, CaptionSitsInTheLowerRightOfEachFramePhoto)
{
    UiDriver ui;
    const std::string folder = MakeFolder(2);
    OpenFolder(ui, folder + "/" + PhotoName(0));
    RunLayout(ui);
    const QImage sheet(QString::fromStdString(folder + "/レイアウト/000-001___rip.jpg"));
    ASSERT_FALSE(sheet.isNull());
    for (int k = 0; k < 2; ++k) {
        const int x0 = 368 + 778 * k, y0 = 308;
        int darkLeft = 0, darkRight = 0, darkAbove = 0;
        for (int y = 0; y < 708; ++y)
            for (int x = 0; x < 708; ++x) {
                const QColor c = SheetPixel(sheet, x0 + x, y0 + y);
                if (c.red() > 100 || c.green() > 100 || c.blue() > 100)
                    continue;
                if (y >= 236)
                    ++darkAbove;   // inside the picture (colour, never black)
                else if (x < 708 / 6)
                    ++darkLeft;
                else
                    ++darkRight;
            }
        EXPECT_GT(darkRight, 2000) << k;   // the caption's strokes
        EXPECT_EQ(darkLeft, 0) << k;
        EXPECT_EQ(darkAbove, 0) << k;
    }
}

TEST_F(LayoutRun, TwoLAndA4Grids)
{
    QImageReader::setAllocationLimit(512);   // an A4 sheet is 139 MB as 32-bit pixels
    UiDriver ui;
    const std::string folder = MakeFolder(49);
    OpenFolder(ui, folder + "/" + PhotoName(0));

    RunLayout(ui, [](CDialog& dlg) { UiDriver::Click(dlg, IDC_SET_PAPER_2L); });
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-014___rip.jpg", "015-029___rip.jpg", "030-044___rip.jpg",
                                                    "045-048___rip.jpg"}));
    QImage sheet(QString::fromStdString(folder + "/レイアウト/000-014___rip.jpg"));
    ASSERT_EQ(sheet.width(), 4205);
    ASSERT_EQ(sheet.height(), 3000);
    {
        // R = 70, C = 5, L = 3: x0 = 70 + (3995 - 3890) div 2, y0 = 70 + (2790 - 2334) div 2.
        const int x0 = 70 + (4205 - 210 - 778 * 5) / 2, y0 = 70 + (3000 - 210 - 778 * 3) / 2;
        for (int k : {0, 4, 5, 14}) {
            const int x = x0 + 778 * (k % 5) + 70, y = y0 + 778 * (k / 5) + 70;
            EXPECT_TRUE(Near(SheetPixel(sheet, x + 3, y + 704), PhotoColor(k))) << k;
            EXPECT_TRUE(IsWhite(SheetPixel(sheet, x - 4, y + 704))) << k;
        }
    }

    ui.ClearMessageBoxes();
    RunLayout(ui, [](CDialog& dlg) { UiDriver::Click(dlg, IDC_SET_PAPER_A4); });
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-047___rip.jpg", "048-048___rip.jpg"}));
    sheet = QImage(QString::fromStdString(folder + "/レイアウト/000-047___rip.jpg"));
    ASSERT_EQ(sheet.width(), 7016);
    ASSERT_EQ(sheet.height(), 4960);
    const int x0 = 70 + (7016 - 210 - 778 * 8) / 2, y0 = 70 + (4960 - 210 - 778 * 6) / 2;
    for (int k : {0, 7, 8, 47}) {
        const int x = x0 + 778 * (k % 8) + 70, y = y0 + 778 * (k / 8) + 70;
        EXPECT_TRUE(Near(SheetPixel(sheet, x + 3, y + 704), PhotoColor(k))) << k;
    }
    EXPECT_EQ(GetProfileInt("radio", "youshi", 0), 20);
}

TEST_F(LayoutRun, PortraitFrameTurnsEveryPhoto)
{
    UiDriver ui;
    const std::string folder = MakeFolder(0);
    for (int k = 0; k < 3; ++k)
        WritePhoto(folder + "/" + PhotoName(k), k, 90, 60, true);
    OpenFolder(ui, folder + "/" + PhotoName(0));
    RunLayout(ui, [](CDialog& dlg) {
        UiDriver::SetText(dlg, IDC_SET_FRAME_MM_W, "20");
        UiDriver::SetText(dlg, IDC_SET_FRAME_MM_H, "30");
    });
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-002___rip.jpg"}));
    const QImage sheet(QString::fromStdString(folder + "/レイアウト/000-002___rip.jpg"));
    ASSERT_FALSE(sheet.isNull());
    for (int k = 0; k < 3; ++k) {
        const int x = 368 + 778 * k, y = 308;
        // Turned anticlockwise: the right half (blue) on top, the left half
        // (red) below it, the white band at the bottom; squares of 708.
        EXPECT_TRUE(Near(SheetPixel(sheet, x + 354, y + 650), QColor(0, 0, 255), 40)) << k;
        EXPECT_TRUE(Near(SheetPixel(sheet, x + 354, y + 330), QColor(255, 0, 0), 40)) << k;
        EXPECT_TRUE(IsWhite(SheetPixel(sheet, x + 20, y + 100))) << k;
        EXPECT_TRUE(IsWhite(SheetPixel(sheet, x - 4, y + 650))) << k;
        EXPECT_FALSE(IsWhite(SheetPixel(sheet, x + 2, y + 705))) << k;
    }
    EXPECT_DOUBLE_EQ(GetProfileDouble("edit", "koma_size_double", 0.0), 20.0);
    EXPECT_DOUBLE_EQ(GetProfileDouble("edit", "koma_size2_double", 0.0), 30.0);
}

// A frame a little higher than wide turns ordinary photos but not very
// narrow ones; each orientation has its own grid, so a change of orientation
// closes the sheet and no photo is lost.
TEST_F(LayoutRun, OrientationChangeStartsANewSheet)
{
    UiDriver ui;
    const std::string folder = MakeFolder(0);
    WritePhoto(folder + "/" + PhotoName(0), 0, 90, 60);
    WritePhoto(folder + "/" + PhotoName(1), 1, 90, 60);
    WritePhoto(folder + "/" + PhotoName(2), 2, 10, 60);   // 10 < 472 / (496 - 472): not turned
    WritePhoto(folder + "/" + PhotoName(3), 3, 90, 60);
    OpenFolder(ui, folder + "/" + PhotoName(0));
    RunLayout(ui, [](CDialog& dlg) {
        UiDriver::SetText(dlg, IDC_SET_FRAME_MM_W, "20");   // 472 pixels
        UiDriver::SetText(dlg, IDC_SET_FRAME_MM_H, "21");   // 496 pixels
    });
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-001___rip.jpg", "002-002___rip.jpg", "003-003___rip.jpg"}));
    // Turned photos are squares of 496, the upright one a square of 472,
    // each in the bottom-left slot of its own grid.
    const int gap = 70;
    for (const auto& [name, side, colour] : {std::tuple{"000-001___rip.jpg", 496, 0}, std::tuple{"002-002___rip.jpg", 472, 2},
                                             std::tuple{"003-003___rip.jpg", 496, 3}}) {
        const QImage sheet(QString::fromStdString(folder + "/レイアウト/" + name));
        ASSERT_FALSE(sheet.isNull()) << name;
        const int pitch = side + gap;
        const int columns = (3000 - 3 * gap) / pitch, rows = (2102 - 3 * gap) / pitch;
        const int x = gap + (3000 - 3 * gap - pitch * columns) / 2 + gap;
        const int y = gap + (2102 - 3 * gap - pitch * rows) / 2 + gap;
        EXPECT_TRUE(Near(SheetPixel(sheet, x + 2, y + side - 3), PhotoColor(colour))) << name;
        EXPECT_TRUE(IsWhite(SheetPixel(sheet, x - 3, y + side - 3))) << name;
        EXPECT_TRUE(IsWhite(SheetPixel(sheet, x + 2, y + side + 3))) << name;
    }
}

TEST_F(LayoutRun, StopWhilePhotoEightOfTwentyIsProcessed)
{
    UiDriver ui;
    const std::string folder = MakeFolder(20);
    OpenFolder(ui, folder + "/" + PhotoName(0));
    int seen = -1;
    SetLayoutPhotoObserver([&](int i) {
        seen = i;
        if (i == 8)
            UiDriver::Click(*g_pMainFrame->m_pProcessingDlg, IDC_ABORT);
    });
    RunLayout(ui);
    EXPECT_EQ(seen, 8);
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-005___rip.jpg"}));
    EXPECT_TRUE(Exists(folder + "/レイアウト/000-005___rip.jpg"));
    EXPECT_EQ(QDir(QString::fromStdString(folder + "/レイアウト")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"処理を中止しました。"}));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(g_pDoc->m_busy, 0);
    EXPECT_TRUE(g_pLeftView->IsWindowEnabled());
    EXPECT_TRUE(g_pRightView->IsWindowEnabled());
    EXPECT_FALSE(g_pMainFrame->m_pProcessingDlg->IsWindowVisible());
}

// A stop taken while the run waits for a photo's decode ends the run there:
// the photo is not placed, the sheet it would close is not encoded, and its
// page is not written ahead; the sheets written before stay. After a new
// document has blanked the pane, selecting the photo shows it.
TEST_F(LayoutRun, StopWhileAPhotoIsAwaitedEndsTheRunThere)
{
    UiDriver ui;
    const std::string folder = MakeFolder(8);
    OpenFolder(ui, folder + "/" + PhotoName(0));
    const std::string out = folder + "/レイアウト";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(out)));
    // Every file made in the output folder, by name.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, out.c_str(), IN_CREATE | IN_MOVED_TO), 0);

    // Photo 7, the last, would close the second sheet. Its decode waits
    // until the stop has been taken while the run waits for it.
    constexpr int kAwaited = 7;
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
    SetLayoutDecodeObserver([&](int i) {
        if (i != kAwaited)
            return;
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return stopped; });
    });
    SetLayoutPhotoWaitObserver([&](int i) {
        if (i != kAwaited || g_pDoc->m_busy == 0)
            return;
        UiDriver::Click(*g_pMainFrame->m_pProcessingDlg, IDC_ABORT);
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
        changed.notify_all();
    });
    int lastSelected = -1;
    SetLayoutPhotoObserver([&](int i) { lastSelected = i; });
    RunLayout(ui);

    EXPECT_TRUE(stopped);
    EXPECT_EQ(lastSelected, kAwaited - 1);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"処理を中止しました。"}));
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-005___rip.jpg"}));
    EXPECT_EQ(FolderEntries(out), (std::vector<std::string>{"000-005___rip.jpg"}));
    std::vector<std::string> made;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
        for (char* p = events; p < events + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len > 0)
                made.emplace_back(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    }
    close(watch);
    for (const std::string& name : made)
        EXPECT_EQ(name.find("006"), std::string::npos) << name << " was made after the stop";
    // The pane's page is still the last shown photo's.
    const std::string pagePath = g_pRightView->m_strPagePath;
    const auto page = [&] {
        QFile f(QString::fromStdString(pagePath));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    };
    EXPECT_NE(page().find(PhotoName(kAwaited - 1)), std::string::npos);
    EXPECT_EQ(page().find(PhotoName(kAwaited)), std::string::npos);

    ASSERT_TRUE(SendCommand(ID_FILE_NEW));
    EXPECT_EQ(page().find(PhotoName(kAwaited - 1)), std::string::npos);
    UiDriver::SelectList(g_pMainFrame->m_wndRightBar, IDC_RIGHT_LIST, kAwaited);
    EXPECT_NE(page().find(PhotoName(kAwaited)), std::string::npos);
}

// What the run shows keeps its order: when photo k is selected the right
// pane still shows photo k - 1 (a photo shows only once it is selected, and
// every photo before it has shown), and no sheet is listed before its last
// photo has shown.
TEST_F(LayoutRun, PaneAndSheetListFollowTheSelection)
{
    UiDriver ui;
    const std::string folder = MakeFolder(13);
    OpenFolder(ui, folder + "/" + PhotoName(0));
    auto paneColour = [] {
        const QVariant v = g_pRightView->GetBrowser()->document()->resource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("quillora-pane:0")));
        const QImage image = v.value<QImage>();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    };
    struct Seen {
        int selected;
        QColor pane;
        std::vector<std::string> sheets;
    };
    std::vector<Seen> seen;
    SetLayoutPhotoObserver([&](int) {
        seen.push_back(Seen{g_pMainFrame->GetRightList()->GetCurSel(), paneColour(), LeftList()});
    });
    RunLayout(ui);
    ASSERT_EQ(seen.size(), 13u);
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(seen[k].selected, k);
        if (k > 0)
            EXPECT_TRUE(Near(seen[k].pane, PhotoColor(k - 1))) << k;
        for (const std::string& sheet : seen[k].sheets)
            EXPECT_LT(std::stoi(sheet.substr(4, 3)), k) << sheet << " listed when photo " << k << " was selected";
    }
    EXPECT_TRUE(Near(paneColour(), PhotoColor(12)));
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-005___rip.jpg", "006-011___rip.jpg", "012-012___rip.jpg"}));
}

TEST_F(LayoutRun, UnreadableFilesAreSkippedAndNamed)
{
    UiDriver ui;
    const std::string folder = MakeFolder(0);
    WritePhoto(folder + "/a.jpg", 0);
    ASSERT_TRUE(WriteFileBytes(folder + "/b.jpg", "\xFF\xD8\xFF\xE0 this is not a picture"));
    WritePhoto(folder + "/c.jpg", 2);
    QDir().mkpath(QString::fromStdString(folder + "/old.jpg"));
    WritePhoto(folder + "/z.jpg", 4);
    OpenFolder(ui, folder + "/a.jpg");
    ASSERT_EQ(g_pDoc->m_file_names.size(), 5u);
    RunLayout(ui);

    // Three photos on one sheet, named by their list indexes 0 and 4.
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-004___rip.jpg"}));
    const QImage sheet(QString::fromStdString(folder + "/レイアウト/000-004___rip.jpg"));
    ASSERT_FALSE(sheet.isNull());
    const int expected[] = {0, 2, 4};
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Near(SheetPixel(sheet, 368 + 778 * k + 20, 308 + 700), PhotoColor(expected[k]))) << k;
    EXPECT_TRUE(IsWhite(SheetPixel(sheet, 368 + 20, 308 + 778 + 700)));
    // The skipped files are named before the success is reported.
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"次のファイルを読み込めませんでした。\nb.jpg\nold.jpg",
                                        folder + "/" + "\nの画像をレイアウトし、\n" + folder + "/レイアウト" +
                                            "\nに保存しました。"}));
    EXPECT_EQ(opened, (std::vector<std::string>{folder + "/レイアウト"}));
}

TEST_F(LayoutRun, RunThatPlacedNoPhotoSaysNoSheetWasWritten)
{
    UiDriver ui;
    const std::string folder = MakeFolder(0);
    for (const char* name : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(WriteFileBytes(folder + "/" + name, "not a picture"));
    OpenFolder(ui, folder + "/a.jpg");
    RunLayout(ui);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"次のファイルを読み込めませんでした。\na.jpg\nb.jpg",
                                                           "読み込める画像がないため、シートは作成しませんでした。"}));
    EXPECT_TRUE(opened.empty()) << "the empty output folder was opened";
    EXPECT_TRUE(LeftList().empty());
    EXPECT_TRUE(QDir(QString::fromStdString(folder + "/レイアウト")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(g_pDoc->m_busy, 0);
    EXPECT_TRUE(g_pLeftView->IsWindowEnabled());
    EXPECT_TRUE(g_pRightView->IsWindowEnabled());
}

TEST_F(LayoutRun, OutputFolderThatCannotBeMadeStopsBeforeTheLoop)
{
    UiDriver ui;
    const std::string folder = MakeFolder(2);
    {
        // A file where the output folder should be.
        QFile blocker(QString::fromStdString(folder + "/レイアウト"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    OpenFolder(ui, folder + "/" + PhotoName(0));
    int photosSeen = 0;
    SetLayoutPhotoObserver([&](int) { ++photosSeen; });
    RunLayout(ui);
    EXPECT_EQ(photosSeen, 0);
    EXPECT_TRUE(LeftList().empty());
    EXPECT_TRUE(g_pDoc->m_output_files.empty());
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"フォルダを作成できませんでした。\n" + folder + "/レイアウト"}));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(g_pDoc->m_busy, 0);
    EXPECT_TRUE(g_pLeftView->IsWindowEnabled());
}

TEST_F(LayoutRun, SheetsThatCannotBeWrittenAreCountedNotListed)
{
    UiDriver ui;
    // Seven photos in 30 x 20 mm frames on L: 6 on the first sheet, 1 on the
    // second. A folder stands where the first sheet goes.
    const std::string folder = MakeFolder(7);
    QDir().mkpath(QString::fromStdString(folder + "/レイアウト/000-005___rip.jpg"));
    OpenFolder(ui, folder + "/" + PhotoName(0));
    WriteProfileInt("check", "check6", 1);   // open the folder at the end
    RunLayout(ui);
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"006-006___rip.jpg"}));
    EXPECT_EQ(g_pDoc->m_output_files, (std::vector<std::string>{folder + "/レイアウト/006-006___rip.jpg"}));
    const std::vector<std::string> texts = ui.MessageTexts();
    // No success message and no folder opened.
    EXPECT_EQ(texts, (std::vector<std::string>{"1枚のシートを保存できませんでした。\n" + folder +
                                               "/レイアウト/000-005___rip.jpg"}));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(g_pDoc->m_busy, 0);
}

TEST_F(LayoutRun, CancelledSettingsChangeNothing)
{
    UiDriver ui;
    const std::string folder = MakeFolder(3);
    OpenFolder(ui, folder + "/" + PhotoName(0));
    ui.OnDialog(IDD_RESIZE_SETTINGS, [](CDialog& dlg) {
        UiDriver::SetText(dlg, IDC_SET_FRAME_MM_W, "40");
        UiDriver::PressCancel(dlg);
    });
    ASSERT_TRUE(SendCommand(ID_RUN_LAYOUT));
    EXPECT_FALSE(Exists(folder + "/レイアウト"));
    EXPECT_TRUE(ui.MessageTexts().empty());
    EXPECT_EQ(g_pDoc->m_busy, 0);
    EXPECT_DOUBLE_EQ(GetProfileDouble("edit", "koma_size_double", -1.0), -1.0);
    EXPECT_EQ(GetProfileInt("radio", "youshi", -1), -1);
    EXPECT_EQ(g_pDoc->m_output_folder, "");
}

} // namespace

namespace {
// A shown text as the help page quotes it: without its mnemonic ("(&F)", "&").
std::string Plain(const QString& text)
{
    QString t = text;
    t.remove(QRegularExpression("\\(&.\\)"));
    t.remove('&');
    return t.trimmed().toStdString();
}

void CollectMenu(const QList<QAction*>& actions, std::set<std::string>& out)
{
    for (QAction* a : actions) {
        out.insert(Plain(a->text()));
        if (a->menu())
            CollectMenu(a->menu()->actions(), out);
    }
}

// The caption and the visible texts of a window: labels, buttons, group titles.
void CollectWindow(QWidget* w, std::set<std::string>& out, std::set<std::string>* groups = nullptr)
{
    out.insert(Plain(w->windowTitle()));
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w))
            continue;
        if (auto* l = qobject_cast<QLabel*>(c))
            out.insert(Plain(l->text()));
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            out.insert(Plain(b->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            out.insert(Plain(g->title()));
            if (groups)
                groups->insert(Plain(g->title()));
        }
    }
}
} // namespace

// The help page speaks of what the program shows: every name it quotes is a
// menu item, or a text of the layout settings or the processing dialog, and
// it describes every group the layout settings show.
TEST_F(LayoutRun, HelpPageNamesWhatTheProgramShows)
{
    QFile help(QString::fromStdString(app->m_strStartFolder + "/help/help.html"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << "the build puts the help page beside the program";
    const QString page = QString::fromUtf8(help.readAll());
    std::set<std::string> quoted;
    const QRegularExpression quote(QString::fromUtf8("「([^」]+)」"));
    for (auto it = quote.globalMatch(page); it.hasNext();)
        quoted.insert(it.next().captured(1).toStdString());

    std::set<std::string> shown, groups;
    CollectMenu(g_pMainFrame->GetMenuBar()->actions(), shown);
    UiDriver ui;
    const std::string folder = MakeFolder(1);
    OpenFolder(ui, folder + "/" + PhotoName(0));
    ui.OnDialog(IDD_RESIZE_SETTINGS, [&](CDialog& dlg) {
        CollectWindow(dlg.GetSafeHwnd(), shown, &groups);
        UiDriver::PressCancel(dlg);
    });
    ASSERT_TRUE(SendCommand(ID_RUN_LAYOUT));
    g_pMainFrame->ShowProcessingDialog();
    CollectWindow(g_pMainFrame->m_pProcessingDlg->GetSafeHwnd(), shown);
    g_pMainFrame->EndProcessing();

    ASSERT_FALSE(groups.empty());
    for (const std::string& name : quoted)
        EXPECT_TRUE(shown.count(name)) << "the help names 「" << name << "」, which the program does not show";
    for (const std::string& group : groups)
        EXPECT_TRUE(quoted.count(group)) << "the help does not describe 「" << group << "」";
}
