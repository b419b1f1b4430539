// The batch resizer's commands run end to end through the command routing on
// small folders of real JPEG photos: produced files, lists, marks, index
// page, montage, stop, unreadable photos and unwritable outputs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <string>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/ProcessingDlg.h"
#include "app/ReSizeView.h"
#include "app/VelmoraDoc.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "layout/BatchResize.h"
#include "layout/ResizeSettingsDlg.h"
#include "platform/frame/DocTemplate.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Command.h"
#include "tests/layout/DocumentFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace {

struct Photo {
    std::string name;
    int w, h;
};

class BatchRunTest : public DocumentTest {
protected:
    void SetUp() override
    {
        OpenDocument("batch-run-test", "photos");
        SetShellOpenHook([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
        SetBatchPhotoPause(0);
        // Stored settings the runs start from: output folder "out", the
        // page or montage "index", nothing opened by the shell.
        WriteProfileString("edit", "edit123", "index");
        WriteProfileString("edit", "edit124", "out");
        WriteProfileInt("check", "check6", 0);
    }

    void TearDown() override
    {
        SetBatchPhotoObserver(nullptr);
        SetBatchPhotoPause(100);
        SetShellOpenHook(nullptr);
        CloseDocument();
    }

    // Writes solid JPEG photos (colour by index) and lists the folder.
    void MakeFolder(const std::vector<Photo>& photos)
    {
        int i = 0;
        for (const Photo& p : photos) {
            CQzImage image(p.w, p.h, 40 * i % 256, 200, 255 - 30 * i);
            ASSERT_TRUE(image.SaveImageFileQuality(folder + "/" + p.name, 0, 95)) << p.name;
            ++i;
        }
        doc->m_source_folder = folder + "/";
        doc->ScanSourceFolder();
    }

    std::string Out(const std::string& name) const { return folder + "/out/" + name; }

    static CSize SizeOf(const std::string& path)
    {
        CQzImage image;
        return image.GetImageFileSize(path);
    }

    std::vector<std::string> LeftList()
    {
        std::vector<std::string> items;
        CListBox* list = g_pMainFrame->GetLeftList();
        for (int i = 0; list && i < list->GetCount(); ++i)
            items.push_back(list->GetText(i));
        return items;
    }

    std::vector<std::string> OutputFolderFiles() const
    {
        std::vector<std::string> names;
        for (const QString& n : QDir(QString::fromStdString(folder + "/out")).entryList(QDir::Files, QDir::Name))
            names.push_back(n.toStdString());
        return names;
    }

    std::vector<std::string> opened;
};

// The first entry of the first quantisation table of a JPEG file: 1 at
// quality 100, 6 at quality 80 (the standard tables scaled).
int FirstQuantValue(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    const int at = bytes.indexOf(QByteArray("\xFF\xDB", 2));
    return at < 0 || at + 5 >= bytes.size() ? -1 : static_cast<unsigned char>(bytes[at + 5]);
}

} // namespace

TEST_F(BatchRunTest, ResizeAndProcessSkipsExcludedPhotos)
{
    MakeFolder({{"a.jpg", 400, 300}, {"b.JPG", 300, 400}, {"c.jpeg", 200, 200}, {"d.jpg", 100, 50}});
    ASSERT_EQ(doc->m_file_names, (std::vector<std::string>{"a.jpg", "b.JPG", "d.jpg", "c.jpeg"}));
    doc->m_marks[2] = 0;   // d.jpg: ×
    WriteProfileInt("check", "check6", 1);
    std::vector<int> seen;
    SetBatchPhotoObserver([&](int index) { seen.push_back(index); });

    UiDriver ui;
    // The batch faces pass OK with their stored defaults.
    ASSERT_TRUE(Run(ID_RESIZE_AND_PROCESS, ui));
    EXPECT_EQ(ui.OpenedDialogs(), (std::vector<UINT>{IDD_RESIZE_SETTINGS}));
    EXPECT_EQ(doc->m_settings_page, 1);

    // Long side 100 (the stored size step 10); the output name is the stem + ".jpg".
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(OutputFolderFiles(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(SizeOf(Out("a.jpg")), CSize(100, 75));
    EXPECT_EQ(SizeOf(Out("b.jpg")), CSize(75, 100));
    EXPECT_EQ(SizeOf(Out("c.jpg")), CSize(100, 100));
    EXPECT_EQ(FirstQuantValue(Out("a.jpg")), 1);   // stored quality step 10: 100
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(doc->m_output_files, (std::vector<std::string>{Out("a.jpg"), Out("b.jpg"), Out("c.jpg")}));
    EXPECT_EQ(g_pMainFrame->GetLeftList()->GetCurSel(), 2);
    // Every listed photo has a relative path, the excluded one too.
    EXPECT_EQ(doc->m_relative_paths,
              (std::vector<std::string>{"out/a.jpg", "out/b.jpg", "out/d.jpg", "out/c.jpg"}));
    EXPECT_EQ(doc->m_output_folder, folder + "/out");
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{folder + "/\nの画像をリサイズし、\n" + folder + "/out\nに保存しました。"}));
    EXPECT_EQ(opened, (std::vector<std::string>{folder + "/out"}));
    EXPECT_EQ(doc->m_busy, 0);
    EXPECT_TRUE(g_pRightView->IsWindowEnabled());
    EXPECT_TRUE(g_pLeftView->IsWindowEnabled());
}

TEST_F(BatchRunTest, PlainResizeSavesAtQuality80WithoutTurning)
{
    MakeFolder({{"a.jpg", 300, 400}});
    WriteProfileInt("radio", "kaiten", 6);      // all landscape: ignored by the plain resize
    WriteProfileInt("radio", "sharpness", 13);  // sharpen: ignored as well
    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE, ui));
    EXPECT_EQ(doc->m_settings_page, 4);
    EXPECT_EQ(SizeOf(Out("a.jpg")), CSize(75, 100));
    EXPECT_EQ(FirstQuantValue(Out("a.jpg")), 6);

    // The same photo through the processing command is turned to landscape.
    ASSERT_TRUE(Run(ID_RESIZE_AND_PROCESS, ui));
    EXPECT_EQ(SizeOf(Out("a.jpg")), CSize(100, 75));
}

TEST_F(BatchRunTest, HtmlIndexOfOnePhotoByteForByte)
{
    MakeFolder({{"a.jpg", 640, 480}});
    WriteProfileInt("slider", "slider1value", 64);   // 640 pixels
    WriteProfileString("edit", "edit126", "T");
    for (const char* key : {"check1", "check2", "check4", "check5", "check6", "check7"})
        WriteProfileInt("check", key, 1);
    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE_TO_HTML, ui));

    QFile page(QString::fromStdString(folder + "/index.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll().toStdString(),
              "<html>\r\n\t<head>\r\n\t\t<meta charset=\"utf-8\">\r\n\t\t<title>T</title>\r\n\t</head>\r\n\t<body>\r\n\t\t<table cellpadding= "
              "\"5\"cellspacing=\"0\">\r\n\t\t\t<tr>\r\n\t\t\t\t<td align=\"center\"valign=\"center\"><a href = "
              "\"a.jpg\"target=\"blank\"><img src=\"out/a.jpg\" border=\"0\" alt=\"a.jpg\" height=\"480\" "
              "width=\"640\"></a></td>\r\n\t\t\t</tr>\r\n\t\t</table>\r\n\t</body>\r\n</html>");
    EXPECT_EQ(SizeOf(Out("a.jpg")), CSize(640, 480));
    EXPECT_EQ(doc->m_link_names, (std::vector<std::string>{"a.jpg"}));
    EXPECT_EQ(doc->m_image_paths, (std::vector<std::string>{"out/a.jpg"}));
    EXPECT_EQ(doc->m_columns, 1);   // per_row 5 limited to one photo
    const std::string saved = folder + "/\nの画像をリサイズし、\n" + folder + "/out\nに保存しました。";
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{saved + "\n\n" + folder + "/に、\nHTML形式のファイルindex.htmを作成しました。"}));
    // The page first, then the output folder.
    EXPECT_EQ(opened, (std::vector<std::string>{folder + "/index.htm", folder + "/out"}));
}

TEST_F(BatchRunTest, HtmlIndexLinksSourceNamesAndOutputStems)
{
    // Sources ending in ".JPEG": the link keeps the source name, the image
    // and the written file use the one output name.
    MakeFolder({{"b.JPEG", 200, 100}});
    WriteProfileString("edit", "edit125", "s_");
    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE_TO_HTML, ui));
    EXPECT_EQ(OutputFolderFiles(), (std::vector<std::string>{"s_b.jpg"}));
    QFile page(QString::fromStdString(folder + "/index.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_NE(page.readAll().toStdString().find("<a href = \"b.JPEG\"target=\"blank\"><img src=\"out/s_b.jpg\""),
              std::string::npos);
}

TEST_F(BatchRunTest, MontageOfTurnedPhotos)
{
    MakeFolder({{"a.jpg", 400, 300}, {"b.jpg", 300, 400}, {"c.jpg", 200, 200}});
    WriteProfileInt("radio", "kaiten", 7);          // all portrait
    WriteProfileInt("slider", "slider2value", 2);   // two to a row
    WriteProfileInt("slider", "slider5value", 4);   // gap 4
    WriteProfileInt("check", "check7", 1);
    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE_TO_MONTAGE, ui));

    EXPECT_EQ(SizeOf(Out("a.jpg")), CSize(75, 100));   // turned
    EXPECT_EQ(SizeOf(Out("b.jpg")), CSize(75, 100));
    // Columns 100 and 75 wide, rows 100 and 100 high, gap 4.
    EXPECT_EQ(SizeOf(Out("index.jpg")), CSize(187, 212));
    // The raw copies are gone; the montage is not a listed photo.
    EXPECT_EQ(OutputFolderFiles(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "index.jpg"}));
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(doc->m_montage, nullptr);
    const std::string saved = folder + "/\nの画像をリサイズし、\n" + folder + "/out\nに保存しました。";
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{saved + "\n\n" + folder +
                                                           "/outに、\nJpeg形式のファイルindex.jpgを作成しました。"}));
    EXPECT_EQ(opened, (std::vector<std::string>{folder + "/out/index.jpg"}));
}

TEST_F(BatchRunTest, MontageComposition)
{
    // Raw copies of 640 x 480, 480 x 640, 600 x 400 and 300 x 300, turned to
    // portrait: 1376 x 952 with the photos at (4,4), (488,4), (972,24), (94,648).
    const std::string out = folder + "/out";
    QDir().mkpath(QString::fromStdString(out));
    doc->m_output_folder = out;
    const int sizes[4][2] = {{640, 480}, {480, 640}, {600, 400}, {300, 300}};
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
    for (int k = 0; k < 4; ++k) {
        // Stored as written: the landscape ones already turned.
        int w = sizes[k][0], h = sizes[k][1];
        if (w > h)
            std::swap(w, h);
        CQzImage photo(w, h, GetRValue(colours[k]), GetGValue(colours[k]), GetBValue(colours[k]));
        if (k == 0) {
            // Photo 0's top 16 rows are yellow: rows are stored bottom first.
            for (int row = h - 16; row < h; ++row)
                for (int x = 0; x < w; ++x) {
                    BYTE* p = photo.pixels + static_cast<size_t>(row) * photo.Stride() + x * 3;
                    p[0] = 0, p[1] = 255, p[2] = 255;
                }
        }
        const std::string raw = out + "/p" + std::to_string(k) + ".tmp";
        photo.SaveSnapshot(raw);
        doc->m_montage_files.push_back(raw);
        doc->m_link_names.push_back("p" + std::to_string(k) + ".jpg");
    }
    std::vector<int> widths = {640, 480, 600, 300}, heights = {480, 640, 400, 300};
    ASSERT_TRUE(doc->ComposeMontage(3, "m", 4, 2, widths, heights, 100));
    EXPECT_EQ(doc->m_columns, 3);
    EXPECT_EQ(widths, (std::vector<int>{480, 480, 400, 300}));

    CQzImage montage;
    ASSERT_TRUE(montage.LoadImageFile(out + "/m.jpg"));
    ASSERT_EQ(montage.width, 1376);
    ASSERT_EQ(montage.height, 952);
    // Colour at (x, y) from the top left, within JPEG error.
    auto at = [&](int x, int y) {
        const BYTE* p = montage.pixels + static_cast<size_t>(montage.height - 1 - y) * montage.Stride() + x * 3;
        return RGB(p[2], p[1], p[0]);
    };
    auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) < 24 && std::abs(GetGValue(a) - GetGValue(b)) < 24 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 24;
    };
    const int corners[4][2] = {{4, 4}, {488, 4}, {972, 24}, {94, 648}};
    for (int k = 0; k < 4; ++k) {
        const int x = corners[k][0], y = corners[k][1];
        int w = sizes[k][0], h = sizes[k][1];
        if (w > h)
            std::swap(w, h);
        EXPECT_TRUE(near(at(x + 8, y + 8 + (k == 0 ? 24 : 0)), colours[k])) << k;
        EXPECT_TRUE(near(at(x + w - 8, y + h - 8), colours[k])) << k;
        // White just outside the photo's left and bottom edges.
        EXPECT_TRUE(near(at(x - 2, y + h / 2), RGB(255, 255, 255))) << k;
        EXPECT_TRUE(near(at(x + w / 2, y + h + 2), RGB(255, 255, 255))) << k;
    }
    EXPECT_TRUE(near(at(200, 8), RGB(255, 255, 0)));   // photo 0 upright
    EXPECT_TRUE(near(at(1100, 800), RGB(255, 255, 255)));   // missing cells stay white
    EXPECT_EQ(doc->m_montage, nullptr);

    // No photo: no montage.
    std::vector<int> none;
    doc->m_montage_files.clear();
    EXPECT_FALSE(doc->ComposeMontage(0, "empty", 4, 0, none, none, 100));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out + "/empty.jpg")));
}

TEST_F(BatchRunTest, MontageRunWithNothingMarkedMakesNoMontage)
{
    MakeFolder({{"a.jpg", 100, 100}});
    doc->m_marks[0] = 0;
    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE_TO_MONTAGE, ui));
    EXPECT_TRUE(QDir(QString::fromStdString(folder + "/out")).exists());
    EXPECT_TRUE(OutputFolderFiles().empty());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("まとめる画像がないため"), std::string::npos);
}

TEST_F(BatchRunTest, StopBeforeTheThirdPhoto)
{
    for (UINT command : {ID_RESIZE_AND_PROCESS, ID_RESIZE_TO_MONTAGE}) {
        SCOPED_TRACE(command);
        QDir(QString::fromStdString(folder)).removeRecursively();
        QDir().mkpath(QString::fromStdString(folder));
        MakeFolder({{"a.jpg", 80, 60}, {"b.jpg", 80, 60}, {"c.jpg", 80, 60}, {"d.jpg", 80, 60}, {"e.jpg", 80, 60}});
        // The user presses 中止 while the second photo is handled.
        SetBatchPhotoObserver([&](int index) {
            if (index == 1)
                UiDriver::Click(*g_pMainFrame->m_pProcessingDlg, IDC_ABORT);
        });
        UiDriver ui;
        ASSERT_TRUE(Run(command, ui));
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"処理を中止しました。"}));
        // Two photos written and listed; no raw copies and no montage left.
        EXPECT_EQ(OutputFolderFiles(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
        EXPECT_EQ(LeftList(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
        EXPECT_EQ(doc->m_busy, 0);
        EXPECT_TRUE(g_pRightView->IsWindowEnabled());
        EXPECT_TRUE(g_pLeftView->IsWindowEnabled());
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(BatchRunTest, DamagedPhotoIsSkippedAndNamed)
{
    MakeFolder({{"a.jpg", 80, 60}, {"c.jpg", 60, 80}});
    ASSERT_TRUE(WriteFileBytes(folder + "/b.jpg", "\xFF\xD8 not really a photo"));
    doc->ScanSourceFolder();
    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE_TO_HTML, ui));
    EXPECT_EQ(OutputFolderFiles(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
    EXPECT_EQ(doc->m_link_names, (std::vector<std::string>{"a.jpg", "c.jpg"}));
    // The skipped photo is named before the run's own message.
    ASSERT_EQ(ui.MessageTexts().size(), 2u);
    EXPECT_EQ(ui.MessageTexts()[0], "次のファイルを読み込めませんでした。\nb.jpg");
    EXPECT_EQ(ui.MessageTexts()[1].rfind(folder + "/\nの画像をリサイズし、", 0), 0u) << ui.MessageTexts()[1];
    QFile page(QString::fromStdString(folder + "/index.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll().toStdString().find("b.jpg"), std::string::npos);
}

TEST_F(BatchRunTest, RunThatSavedNoPhotoSaysSoAndOpensNothing)
{
    MakeFolder({{"a.jpg", 80, 60}});
    ASSERT_TRUE(WriteFileBytes(folder + "/b.jpg", "\xFF\xD8 not really a photo"));
    doc->ScanSourceFolder();
    ASSERT_EQ(doc->m_file_names, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    doc->m_marks[0] = 0;   // only the damaged photo is marked
    // The output folder and the result would both be opened after a run
    // that saved something.
    WriteProfileInt("check", "check6", 1);
    WriteProfileInt("check", "check7", 1);
    const std::string nothingSaved = "保存できる画像がないため、リサイズした画像は保存しませんでした。";
    const struct {
        UINT command;
        std::string closing;
    } cases[] = {
        {ID_RESIZE_AND_PROCESS, nothingSaved},
        {ID_RESIZE_TO_HTML, nothingSaved + "\n\n並べる画像がないため、HTML形式のファイルは作成しませんでした。"},
        {ID_RESIZE_TO_MONTAGE, nothingSaved + "\n\nまとめる画像がないため、Jpeg形式のファイルは作成しませんでした。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        opened.clear();
        UiDriver ui;
        ASSERT_TRUE(Run(c.command, ui));
        EXPECT_TRUE(OutputFolderFiles().empty());
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"次のファイルを読み込めませんでした。\nb.jpg", c.closing}));
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/index.htm")));
        EXPECT_EQ(doc->m_busy, 0);
        EXPECT_TRUE(g_pLeftView->IsWindowEnabled());
    }
}

TEST_F(BatchRunTest, UnwritableOutputsAndClashingNames)
{
    MakeFolder({{"a.jpg", 80, 60}, {"b.jpg", 80, 60}, {"a.jpeg", 60, 80}});
    ASSERT_EQ(doc->m_file_names, (std::vector<std::string>{"a.jpg", "b.jpg", "a.jpeg"}));
    // A folder in the way of b's output file.
    QDir().mkpath(QString::fromStdString(folder + "/out/b.jpg"));
    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE_AND_PROCESS, ui));
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"a.jpg"}));
    EXPECT_EQ(SizeOf(Out("a.jpg")), CSize(100, 75));   // a.jpeg did not overwrite it
    ASSERT_EQ(ui.MessageTexts().size(), 2u);
    EXPECT_EQ(ui.MessageTexts()[0], "次のファイルを保存できませんでした。\n" + Out("b.jpg") +
                                        "\n\n次のファイルは保存名が他の画像と同じになるため保存しませんでした。\na.jpeg");

    // An output folder that cannot be made: said so, nothing written.
    ui.ClearMessageBoxes();
    QFile blocker(QString::fromStdString(folder + "/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WriteProfileString("edit", "edit124", "blocked");
    ASSERT_TRUE(Run(ID_RESIZE_TO_HTML, ui));
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"フォルダを作成できませんでした。\n" + folder + "/blocked"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/index.htm")));
    EXPECT_EQ(doc->m_busy, 0);
}

TEST_F(BatchRunTest, CommandsFollowTheSharedEnabling)
{
    // No photo listed: disabled; a cancelled dialog changes nothing.
    for (UINT id : {ID_RESIZE_AND_PROCESS, ID_RESIZE_TO_HTML, ID_RESIZE_TO_MONTAGE, ID_RESIZE})
        EXPECT_FALSE(QueryCommandState(id).enabled) << id;
    MakeFolder({{"a.jpg", 80, 60}});
    for (UINT id : {ID_RESIZE_AND_PROCESS, ID_RESIZE_TO_HTML, ID_RESIZE_TO_MONTAGE, ID_RESIZE})
        EXPECT_TRUE(QueryCommandState(id).enabled) << id;
    UiDriver ui;
    ui.OnDialog(IDD_RESIZE_SETTINGS, [](CDialog& dlg) { UiDriver::PressCancel(dlg); });
    ASSERT_TRUE(SendCommand(ID_RESIZE_TO_HTML));
    EXPECT_EQ(doc->m_settings_page, 2);
    EXPECT_FALSE(QDir(QString::fromStdString(folder + "/out")).exists());
    EXPECT_TRUE(ui.MessageTexts().empty());
    doc->m_busy = 1;
    EXPECT_FALSE(QueryCommandState(ID_RESIZE).enabled);
    doc->m_busy = 0;
}

TEST_F(BatchRunTest, SharpeningAndToneStretch)
{
    // Grey 100 on the left, 150 on the right of column 96; 200 x 100 kept
    // at its size.
    CQzImage photo(200, 100, 100, 100, 100);
    for (int row = 0; row < 100; ++row)
        for (int x = 96; x < 200; ++x)
            for (int c = 0; c < 3; ++c)
                photo.pixels[static_cast<size_t>(row) * photo.Stride() + x * 3 + c] = 150;
    ASSERT_TRUE(photo.SaveImageFileQuality(folder + "/edge.jpg", 0, 100));
    CQzImage dark(200, 100, 40, 40, 40);
    ASSERT_TRUE(dark.SaveImageFileQuality(folder + "/grey.jpg", 0, 100));
    doc->m_source_folder = folder + "/";
    doc->ScanSourceFolder();
    WriteProfileInt("slider", "slider1value", 20);   // 200 pixels

    auto grey = [&](const std::string& name, int x) {
        CQzImage image;
        EXPECT_TRUE(image.LoadImageFile(Out(name)));
        return image.pixels ? static_cast<int>(image.pixels[static_cast<size_t>(50) * image.Stride() + x * 3 + 1]) : -1;
    };
    // Without sharpening the edge keeps its one blended column (126) from
    // the bilinear pass.
    UiDriver ui;
    ASSERT_TRUE(Run(ID_RESIZE_AND_PROCESS, ui));
    EXPECT_NEAR(grey("edge.jpg", 95), 100, 3);
    EXPECT_NEAR(grey("edge.jpg", 96), 126, 3);
    EXPECT_NEAR(grey("edge.jpg", 97), 150, 3);

    // "処理する": centre 13, divisor 5. Flat parts stay; beside the edge
    // (13 * 100 - 5 * 100 - 3 * 126) / 5 = 84 and (13 * 150 - 5 * 150 - 3 * 126) / 5 = 164.
    WriteProfileInt("radio", "sharpness", 13);
    ASSERT_TRUE(Run(ID_RESIZE_AND_PROCESS, ui));
    EXPECT_NEAR(grey("edge.jpg", 40), 100, 3);
    EXPECT_NEAR(grey("edge.jpg", 95), 84, 3);
    EXPECT_NEAR(grey("edge.jpg", 97), 164, 3);
    EXPECT_NEAR(grey("edge.jpg", 160), 150, 3);
    EXPECT_NEAR(grey("grey.jpg", 100), 40, 3);

    // Contrast +30%: input 24..231 onto 0..255, so 40 becomes 19.
    WriteProfileInt("radio", "sharpness", 12);
    WriteProfileInt("radio", "contrast", 19);
    ASSERT_TRUE(Run(ID_RESIZE_AND_PROCESS, ui));
    EXPECT_NEAR(grey("grey.jpg", 100), 19, 3);
    EXPECT_NEAR(grey("edge.jpg", 40), 93, 3);   // (100 - 24) * 255 / 207
}
