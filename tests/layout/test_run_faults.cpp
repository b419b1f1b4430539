// The main road under faults and odd input: special files among the photos,
// sheets that fail while written, hostile names in the index page, memory
// held by the panes over a long run, a sheet larger than Qt's image limit,
// output folder and page names that are not one name, names that are not
// UTF-8.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/ReSizeView.h"
#include "app/VelmoraDoc.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "layout/BatchResize.h"
#include "layout/HtmlIndex.h"
#include "layout/LayoutSettings.h"
#include "layout/ResizeSettingsDlg.h"
#include "layout/SheetLayoutHooks.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/HtmlView.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Command.h"
#include "tests/image/test_image_support.h"
#include "tests/layout/DocumentFixture.h"
#include "tests/support/FailingArrays.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace {

class RunFaults : public DocumentTest {
protected:
    static void SetUpTestSuite()
    {
        DocumentTest::SetUpTestSuite();
        // The JPEG saver lives in the codec module.
        s_inject = CodecFaultSwitch();
    }

    void SetUp() override
    {
        // The sheets' names end in the folder's last three bytes: "rip".
        OpenDocument("run-faults-test", "faults", "/trip");
        SetShellOpenHook([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
        SetBatchPhotoPause(0);
        SetLayoutPhotoPause(0);
        WriteProfileString("edit", "edit124", "out");
        WriteProfileInt("check", "check6", 1);   // open the output folder at the end
    }

    void TearDown() override
    {
        if (s_inject)
            s_inject(0, 0, 0);
        SetBatchPhotoObserver(nullptr);
        SetLayoutPhotoObserver(nullptr);
        SetBatchPhotoPause(100);
        SetLayoutPhotoPause(100);
        SetShellOpenHook(nullptr);
        CloseDocument();
    }

    // A solid JPEG photo; colour by index.
    void WritePhoto(const std::string& name, int k, int w = 90, int h = 60)
    {
        CQzImage image(w, h, (40 * k) % 256, 200, (255 - 30 * k) & 255);
        ASSERT_TRUE(image.SaveImageFileQuality(folder + "/" + name, 0, 95)) << name;
    }

    void List()
    {
        doc->m_source_folder = folder + "/";
        doc->ScanSourceFolder();
    }


    static QByteArray ReadBytes(const std::string& path)
    {
        QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // Documents the pane's browser keeps alive.
    static int LiveDocuments(CHtmlView* view)
    {
        return static_cast<int>(
            view->GetBrowser()->findChildren<QTextDocument*>(QString(), Qt::FindDirectChildrenOnly).size());
    }


    static InjectFaultsFn s_inject;
    std::vector<std::string> opened;
};

InjectFaultsFn RunFaults::s_inject = nullptr;

} // namespace

// A named pipe and a link to /dev/zero among good photos: the run ends, the
// good photos are used, the two are named as unreadable.
TEST_F(RunFaults, PipeAndDeviceLinkAmongPhotosAreNamedUnreadable)
{
    struct Case {
        UINT command;
        std::vector<std::string> produced;   // left list after the run
    };
    const Case cases[] = {
        {ID_RUN_LAYOUT, {"000-003___rip.jpg"}},
        {ID_RESIZE, {"a.jpg", "d.jpg"}},
    };
    WritePhoto("a.jpg", 0);
    ASSERT_EQ(mkfifo((folder + "/b.jpg").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (folder + "/c.jpg").c_str()), 0);
    WritePhoto("d.jpg", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        List();
        ASSERT_EQ(doc->m_file_names, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
        // Showing them in the pane is harmless too.
        for (int i = 0; i < 4; ++i) {
            g_pMainFrame->SelectRightListItem(i);
            g_pMainFrame->ShowSourceSelection();
        }
        UiDriver ui;
        ASSERT_TRUE(Run(c.command, ui));
        std::vector<std::string> left;
        for (int i = 0; i < g_pMainFrame->GetLeftList()->GetCount(); ++i)
            left.push_back(g_pMainFrame->GetLeftList()->GetText(i));
        EXPECT_EQ(left, c.produced);
        const std::vector<std::string> texts = ui.MessageTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], "次のファイルを読み込めませんでした。\nb.jpg\nc.jpg");
        EXPECT_NE(texts[1].find("保存しました。"), std::string::npos) << texts[1];
        EXPECT_EQ(doc->m_busy, 0);
    }
}

// A sheet whose writing fails (a full disk, injected in the codec module's
// writer) is not listed, keeps the sheet of an earlier run byte for byte and
// leaves no temporary file; the run says how many sheets were not written
// and opens nothing.
TEST_F(RunFaults, FailedSheetWritesKeepEarlierSheets)
{
    ASSERT_NE(s_inject, nullptr);
    for (int k = 0; k < 13; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "p%02d.jpg", k);
        WritePhoto(name, k);
    }
    List();
    UiDriver ui;
    // A first, healthy run: 6 + 6 + 1 photos on L sheets.
    ASSERT_TRUE(Run(ID_RUN_LAYOUT, ui));
    const std::string out = folder + "/out";
    const std::vector<std::string> sheets = {"000-005___rip.jpg", "006-011___rip.jpg", "012-012___rip.jpg"};
    ASSERT_EQ(SortedEntries(out), sheets);
    std::vector<QByteArray> earlier;
    for (const std::string& s : sheets)
        earlier.push_back(ReadBytes(out + "/" + s));

    struct Case {
        const char* what;
        int failingWrite, failingSync;
        int unwritten;   // sheets of the three that fail
    };
    const Case cases[] = {
        {"the disk is full at the first sheet's first write", 1, 0, 1},
        {"the flush to disk of the second sheet fails", 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.ClearMessageBoxes();
        opened.clear();
        s_inject(c.failingWrite, c.failingSync, ENOSPC);
        ASSERT_TRUE(Run(ID_RUN_LAYOUT, ui));
        s_inject(0, 0, 0);
        EXPECT_EQ(SortedEntries(out), sheets);   // no temporary file left
        for (size_t k = 0; k < sheets.size(); ++k)
            EXPECT_TRUE(ReadBytes(out + "/" + sheets[k]) == earlier[k]) << sheets[k];
        EXPECT_EQ(g_pMainFrame->GetLeftList()->GetCount(), 3 - c.unwritten);
        const std::vector<std::string> texts = ui.MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind(std::to_string(c.unwritten) + "枚のシートを保存できませんでした。", 0), 0u) << texts[0];
        EXPECT_EQ(texts[0].find("保存しました"), std::string::npos);
        EXPECT_TRUE(opened.empty());
    }
}

// Memory running out while the decode workers make frame photos stops the
// run with the message: nothing half made is saved, the panes come back,
// and the next run works.
TEST_F(RunFaults, MemoryRunningOutWhileFramingStopsTheRun)
{
    for (int k = 0; k < 8; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "p%02d.jpg", k);
        WritePhoto(name, k, 1200, 800);   // larger than the frame
    }
    List();
    UiDriver ui;
    g_failingArraysFrom = std::size_t(1) << 20;
    ASSERT_TRUE(Run(ID_RUN_LAYOUT, ui));
    g_failingArraysFrom = 0;
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"メモリが不足しています。"});
    EXPECT_TRUE(SortedEntries(folder + "/out").empty());
    EXPECT_TRUE(g_pRightView->IsWindowEnabled());
    EXPECT_TRUE(g_pLeftView->IsWindowEnabled());
    EXPECT_TRUE(opened.empty());

    ui.ClearMessageBoxes();
    ASSERT_TRUE(Run(ID_RUN_LAYOUT, ui));
    EXPECT_EQ(SortedEntries(folder + "/out"), (std::vector<std::string>{"000-005___rip.jpg", "006-007___rip.jpg"}));
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("保存しました"), std::string::npos);
}

// The index page links every photo to itself, whatever its name: each href
// and src, resolved against the folder as a browser would, is a file in the
// folder with exactly that name, never another scheme, query or fragment.
TEST_F(RunFaults, IndexLinksOfHostileNamesResolveToTheirOwnFiles)
{
    const std::vector<std::string> names = {
        "javascript:alert(1)+{}.jpg", "a#b.jpg", "q?x=1.jpg", "100%.jpg", "50%41.jpg", "two  spaces .jpg",
        "line\nbreak.jpg", "tab\there.jpg", "写真 1.jpg", "a&b\"<c>.jpg", "http:x.jpg",
        "\\back.jpg", "semi;colon,=.jpg", "'quote'.jpg", "\xE9t\xE9.jpg"};
    // (Names never hold "/": they are file names, and the output folder is
    // one folder name.)
    HtmlIndexPage page;
    page.per_row = 3;
    page.page_title = "T";
    page.link_images = 1;
    page.alt_names = 1;
    for (const std::string& n : names) {
        page.link_names.push_back(n);
        page.image_paths.push_back("out/" + n);
        page.widths.push_back(10);
        page.heights.push_back(10);
    }
    const QString html = QString::fromUtf8(QByteArray::fromStdString(BuildHtmlIndex(page)));
    const QUrl base = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(folder)) + "/index.htm");
    const QRegularExpression attr(QStringLiteral("(href|src) ?= ?\"([^\"]*)\""));
    std::vector<std::string> hrefs, srcs;
    for (auto it = attr.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString value = m.captured(2);
        // Entities as a browser reads them.
        value.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        const QUrl ref(value, QUrl::StrictMode);
        ASSERT_TRUE(ref.isValid()) << value.toStdString();
        EXPECT_TRUE(ref.isRelative()) << value.toStdString();
        const QUrl target = base.resolved(ref);
        EXPECT_EQ(target.scheme(), "file") << value.toStdString();
        EXPECT_FALSE(target.hasQuery()) << value.toStdString();
        EXPECT_FALSE(target.hasFragment()) << value.toStdString();
        const std::string path = target.path(QUrl::FullyEncoded).toStdString();
        const std::string decoded = QByteArray::fromPercentEncoding(QByteArray::fromStdString(path)).toStdString();
        (m.captured(1) == "href" ? hrefs : srcs).push_back(decoded);
    }
    ASSERT_EQ(hrefs.size(), names.size());
    ASSERT_EQ(srcs.size(), names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        EXPECT_EQ(hrefs[k], folder + "/" + names[k]);
        EXPECT_EQ(srcs[k], folder + "/out/" + names[k]);
    }
    // The page says it is UTF-8; the names stay readable as alternative text.
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("alt=\"javascript:alert(1)+{}.jpg\""));
}

// A long run keeps one document per pane alive, not one per page shown.
TEST_F(RunFaults, LongRunKeepsOneDocumentPerPane)
{
    for (int k = 0; k < 300; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "p%03d.jpg", k);
        QImage photo(16, 12, QImage::Format_RGB888);
        photo.fill(QColor::fromHsv(k % 360, 200, 200));
        ASSERT_TRUE(photo.save(QString::fromStdString(folder + "/" + name), "JPG"));
    }
    List();
    int most = 0;
    SetBatchPhotoObserver([&](int) {
        most = std::max({most, LiveDocuments(g_pRightView), LiveDocuments(g_pLeftView)});
    });
    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE, ui, [](CDialog& dlg) { UiDriver::SetSliderPos(dlg, IDC_SET_SIZE_SLIDER, 1); }));
    ASSERT_EQ(g_pMainFrame->GetLeftList()->GetCount(), 300);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(LiveDocuments(g_pRightView), 1);
    EXPECT_EQ(LiveDocuments(g_pLeftView), 1);
}

// An A4 sheet at 600 dpi (7016 x 4960, above Qt's 128 MB image limit) shows
// in the left pane as its own pixels, decoded at the width shown.
TEST_F(RunFaults, A4SheetShowsInTheLeftPane)
{
    QImageReader::setAllocationLimit(128);   // Qt's own default
    const std::string out = folder + "/out";
    QDir().mkpath(QString::fromStdString(out));
    {
        QImage sheet(7016, 4960, QImage::Format_RGB888);
        sheet.fill(QColor(200, 30, 30));
        for (int y = 2480; y < 4960; ++y)
            std::memset(sheet.scanLine(y), 0x20, 7016 * 3);   // dark lower half
        ASSERT_TRUE(sheet.save(QString::fromStdString(out + "/000-023___rip.jpg"), "JPG", 50));
    }
    doc->m_output_folder = out;
    doc->m_output_files = {out + "/000-023___rip.jpg"};
    g_pMainFrame->InsertLeftListItem("000-023___rip.jpg", 0);
    g_pMainFrame->GetSafeHwnd()->resize(1600, 1000);
    g_pMainFrame->GetSafeHwnd()->show();
    UiDriver::Pump();
    g_pLeftView->GetSafeHwnd()->resize(617, 600);
    g_pMainFrame->GetLeftList()->SetCurSel(0);
    g_pMainFrame->ShowOutputSelection();

    const QImage shown = PaneImage(g_pLeftView);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.width(), 600);   // the fit width, 617 - 17
    EXPECT_EQ(shown.height(), 424);
    const QColor top = shown.pixelColor(300, 100), bottom = shown.pixelColor(300, 320);
    EXPECT_NEAR(top.red(), 200, 12);
    EXPECT_NEAR(top.green(), 30, 12);
    EXPECT_NEAR(bottom.red(), 32, 12);

    // And on screen, at whatever width the pane has once laid out: the
    // pane's own pixels are the sheet's.
    UiDriver::Pump();
    const QImage now = PaneImage(g_pLeftView);
    ASSERT_FALSE(now.isNull());
    const QImage pane = g_pLeftView->GetBrowser()->viewport()->grab().toImage();
    ASSERT_GE(pane.width(), now.width());
    ASSERT_GE(pane.height(), now.height());
    const int x = now.width() / 2;
    EXPECT_NEAR(pane.pixelColor(x, now.height() / 4).red(), 200, 12);
    EXPECT_NEAR(pane.pixelColor(x, now.height() / 4).green(), 30, 12);
    EXPECT_NEAR(pane.pixelColor(x, now.height() * 3 / 4).red(), 32, 12);
}

// The output folder name is one folder name: anything else is refused by
// the dialog, and a stored one is shown as the default.
TEST_F(RunFaults, OutputFolderNameMustBeOneFolder)
{
    WritePhoto("a.jpg", 0);
    List();
    for (const char* bad : {"", "/", ".", "..", "../x", "a/b", "/tmp"}) {
        SCOPED_TRACE(bad);
        UiDriver ui;
        bool stayedOpen = false;
        ui.OnDialog(IDD_RESIZE_SETTINGS, [&](CDialog& dlg) {
            UiDriver::SetText(dlg, IDC_SET_FOLDER, bad);
            // An empty name leaves OK disabled; the others are refused by it.
            if (*bad)
                UiDriver::PressOK(dlg);
            else
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
            stayedOpen = dlg.GetSafeHwnd() && dlg.GetSafeHwnd()->isVisible();
            UiDriver::PressCancel(dlg);
        });
        ASSERT_TRUE(SendCommand(ID_RESIZE));
        EXPECT_TRUE(stayedOpen);
        if (*bad) {
            EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kFolderNameRefusal}));
        }
        EXPECT_EQ(GetProfileString("edit", "edit124", ""), "out");
    }
    // A stored name that is not one folder: the dialog offers the default.
    WriteProfileString("edit", "edit124", "../../x");
    UiDriver ui;
    std::string offered;
    ASSERT_TRUE(Run(ID_RESIZE, ui, [&](CDialog& dlg) { offered = UiDriver::Text(dlg, IDC_SET_FOLDER); }));
    EXPECT_EQ(offered, "レイアウト");
    EXPECT_EQ(SortedEntries(folder + "/レイアウト"), (std::vector<std::string>{"a.jpg"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/../../x")));
}

// The index page's and the montage's file name is one name too: a path would
// write beside the source folder or replace another file. A stored one is
// not offered.
TEST_F(RunFaults, PageNameMustStayInItsFolder)
{
    WritePhoto("a.jpg", 0);
    List();
    // A file the page must never replace.
    const std::string parent = folder + "/..";
    ASSERT_TRUE(QFile(QString::fromStdString(parent + "/keep.htm")).open(QIODevice::WriteOnly));
    WriteProfileString("edit", "edit123", "index");
    for (UINT command : {ID_RESIZE_TO_HTML, ID_RESIZE_TO_MONTAGE}) {
        for (const char* bad : {"/", ".", "..", "../outside", "../keep", "a/b", "/tmp/x"}) {
            SCOPED_TRACE(std::to_string(command) + " " + bad);
            UiDriver ui;
            bool stayedOpen = false;
            ui.OnDialog(IDD_RESIZE_SETTINGS, [&](CDialog& dlg) {
                UiDriver::SetText(dlg, IDC_SET_PAGE_FILE, bad);
                UiDriver::PressOK(dlg);
                stayedOpen = dlg.GetSafeHwnd() && dlg.GetSafeHwnd()->isVisible();
                UiDriver::PressCancel(dlg);
            });
            ASSERT_TRUE(SendCommand(command));
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kPageNameRefusal}));
            EXPECT_EQ(GetProfileString("edit", "edit123", ""), "index");
        }
    }
    EXPECT_EQ(SortedEntries(parent), (std::vector<std::string>{"keep.htm", "trip"}));
    EXPECT_EQ(QFile(QString::fromStdString(parent + "/keep.htm")).size(), 0);

    // A stored name that is not one name: the dialog offers the default.
    WriteProfileString("edit", "edit123", "../outside");
    UiDriver ui;
    std::string offered;
    ASSERT_TRUE(Run(ID_RESIZE_TO_HTML, ui, [&](CDialog& dlg) { offered = UiDriver::Text(dlg, IDC_SET_PAGE_FILE); }));
    EXPECT_EQ(offered, "image");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/image.htm")));
    EXPECT_EQ(SortedEntries(parent), (std::vector<std::string>{"keep.htm", "trip"}));
}

// A photo whose name is not UTF-8 is listed, shown in the pane and laid out.
TEST_F(RunFaults, NameThatIsNotUtf8IsListedShownAndLaidOut)
{
    const std::string odd = "caf\xE9.jpg";   // Latin-1
    WritePhoto("a.jpg", 0);
    WritePhoto(odd, 1);
    List();
    ASSERT_EQ(doc->m_file_names, (std::vector<std::string>{"a.jpg", odd}));
    EXPECT_EQ(g_pMainFrame->GetRightList()->GetCount(), 2);
    g_pMainFrame->SelectRightListItem(1);
    g_pRightView->GetSafeHwnd()->resize(400, 300);
    g_pMainFrame->ShowSourceSelection();
    const QImage shown = PaneImage(g_pRightView);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.width(), 90);   // shown larger than it is: decoded at its own size

    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE, ui));
    EXPECT_EQ(SortedEntries(folder + "/out"), (std::vector<std::string>{"a.jpg", odd}));
    EXPECT_EQ(ui.MessageTexts().size(), 1u);   // no unreadable photo
    // The produced photo shows in the left pane by its own path.
    g_pMainFrame->GetLeftList()->SetCurSel(1);
    g_pMainFrame->ShowOutputSelection();
    EXPECT_FALSE(PaneImage(g_pLeftView).isNull());
}


// A name that is not UTF-8 (Shift-JIS, as older cameras and archives write
// them) reads back changed from the list; its entry is still known as the
// photo's: scanning the folder again keeps one entry a photo, marking all
// keeps them, and another folder's scan removes it.
TEST_F(RunFaults, EntriesOfNamesThatAreNotUtf8AreKnownAsThePhotos)
{
    const std::string sjis = "\x8E\xCA\x90\x5E.jpg";   // 写真.jpg
    WritePhoto(sjis, 0);
    WritePhoto("b.jpg", 1);
    CMainFrame* f = g_pMainFrame;
    // Each entry, by the photo it holds.
    const auto photos = [f] {
        std::vector<int> out;
        for (int i = 0; i < f->GetRightListCount(); ++i)
            out.push_back(f->SourceIndexOfEntry(i));
        return out;
    };
    for (int scan = 1; scan <= 3; ++scan) {
        List();
        std::vector<std::string> names = doc->m_file_names;
        std::sort(names.begin(), names.end());
        ASSERT_EQ(names, (std::vector<std::string>{"b.jpg", sjis})) << scan;
        EXPECT_EQ(photos(), (std::vector<int>{0, 1})) << scan;
    }
    for (UINT id : {ID_MARK_ALL_EXCLUDE, ID_MARK_ALL_INCLUDE}) {
        ASSERT_TRUE(SendCommand(id));
        EXPECT_EQ(photos(), (std::vector<int>{0, 1})) << id;
        EXPECT_EQ(doc->m_marks, std::vector<int>(2, id == ID_MARK_ALL_INCLUDE ? 1 : 0)) << id;
    }
    // Another folder.
    const std::string other = folder + "/other";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
    ASSERT_TRUE(CQzImage(90, 60, 1, 2, 3).SaveImageFileQuality(other + "/c.jpg", 0, 95));
    doc->m_source_folder = other + "/";
    doc->ScanSourceFolder();
    ASSERT_EQ(f->GetRightListCount(), 1);
    EXPECT_EQ(f->GetRightListText(0), "c.jpg");
    EXPECT_EQ(photos(), (std::vector<int>{0}));
}
