// The sheets of the layout command, byte for byte: a folder of photos of
// mixed sizes, shapes and file kinds (one of them unreadable) laid out in
// wide and in tall frames, and a run stopped in the middle. The expected
// digests were taken from the sheets as the command wrote them before its
// work was spread over threads; any change of one pixel or one byte of a
// sheet shows here.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/ProcessingDlg.h"
#include "app/ReSizeView.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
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

// A photo with detail everywhere (gradients and a fine pattern), so that
// every resampling step shows in the result. type: 0 JPEG, 1 BMP.
void WritePatterned(const std::string& path, int w, int h, int seed, int type = 0, bool grey = false)
{
    CQzImage image(w, h, 0, 0, 0);
    const int stride = image.Stride();
    for (int y = 0; y < h; ++y) {
        BYTE* row = image.pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            int b = (x * 255) / w;
            int g = (y * 255) / h;
            int r = ((x / 7 + y / 5 + seed) % 3) * 100 + ((x * y + seed * 31) % 41);
            if (grey)
                b = g = r = (b + g + r) / 3;
            row[x * 3 + 0] = static_cast<BYTE>(b);
            row[x * 3 + 1] = static_cast<BYTE>(g);
            row[x * 3 + 2] = static_cast<BYTE>(r & 255);
        }
    }
    ASSERT_TRUE(image.SaveImageFileQuality(path, type, 92)) << path;
}

std::string Sha256(const std::string& path)
{
    QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

// name -> digest of every file in a folder, sorted by name.
std::vector<std::pair<std::string, std::string>> Digests(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> out;
    const QDir dir(QString::fromStdString(folder));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        out.emplace_back(name.toStdString(), Sha256(folder + "/" + name.toStdString()));
    return out;
}

class LayoutIdentity : public LayoutShellTest {
protected:
    void SetUp() override
    {
        StartLayoutShell("layout-identity-test", [](const std::string&) { return true; });

        folder = TestSandboxPath().toStdString() + "/identity" + std::to_string(serial) + "/trip";
        QDir().mkpath(QString::fromStdString(folder));
        // Wide, tall, square, larger and smaller than a frame, grey, a BMP
        // under a JPEG name, a damaged file and a Japanese name.
        WritePatterned(folder + "/IMG_0001.jpg", 900, 600, 1);
        WritePatterned(folder + "/IMG_0002.jpg", 500, 800, 2);
        WritePatterned(folder + "/IMG_0003.jpg", 760, 760, 3);
        ASSERT_TRUE(WriteFileBytes(folder + "/IMG_0004.jpg", "\xFF\xD8\xFF\xE0 not a picture at all"));
        WritePatterned(folder + "/IMG_0005.jpg", 1000, 700, 5, 0, true);
        WritePatterned(folder + "/IMG_0006.jpg", 1600, 1000, 6);
        WritePatterned(folder + "/IMG_0007.jpg", 730, 1100, 7, 1);
        WritePatterned(folder + "/IMG_0008.jpg", 60, 40, 8);
        WritePatterned(folder + "/写真_0009.jpg", 800, 500, 9);
    }

    // Opens the folder and runs the layout into `out` with the frame given
    // in millimetres; the message boxes of the run come back.
    std::vector<std::string> Run(const char* out, const char* frameW, const char* frameH)
    {
        UiDriver ui;
        ui.AnswerFileDialog(folder + "/IMG_0001.jpg");
        EXPECT_TRUE(SendCommand(ID_OPEN_SOURCE_FOLDER));
        EXPECT_EQ(g_pDoc->m_file_names.size(), 9u);
        ui.OnDialog(IDD_RESIZE_SETTINGS, [&](CDialog& dlg) {
            UiDriver::SetText(dlg, IDC_SET_FOLDER, out);
            UiDriver::SetText(dlg, IDC_SET_FRAME_MM_W, frameW);
            UiDriver::SetText(dlg, IDC_SET_FRAME_MM_H, frameH);
            UiDriver::PressOK(dlg);
        });
        EXPECT_TRUE(SendCommand(ID_RUN_LAYOUT));
        EXPECT_EQ(g_pDoc->m_busy, 0);
        return ui.MessageTexts();
    }

    std::vector<std::string> LeftList()
    {
        std::vector<std::string> out;
        CListBox* list = g_pMainFrame->GetLeftList();
        for (int i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetText(i));
        return out;
    }

    std::string folder;
};

using Sheets = std::vector<std::pair<std::string, std::string>>;

// Wide frames (30 x 20 mm) and tall ones (20 x 30 mm, every photo turned)
// on L sheets at 600 dpi, six photos a sheet.
TEST_F(LayoutIdentity, SheetsAreByteIdentical)
{
    struct Case {
        const char* out;
        const char* frameW;
        const char* frameH;
        Sheets sheets;
    };
    const Case cases[] = {
        {"wide", "30", "20",
         {{"000-006___rip.jpg", "c84abae456f3156975b80355fea643462f696296bc277f71b1bb95bdf0ac99d8"},
          {"007-008___rip.jpg", "6d9070e56b3b230a5ea6729f2e94392ddfb74bfee3f7d9423b065bc3e7c86d04"}}},
        {"tall", "20", "30",
         {{"000-006___rip.jpg", "9607b91b1bfda307c605aa62918840bd939e51e551d89cfd7028ba65f7fd00f6"},
          {"007-008___rip.jpg", "c65435970f9be5e549911b7eb2012e07adfb894d8e6fcecefa2a1fa0658a6516"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const std::vector<std::string> texts = Run(c.out, c.frameW, c.frameH);
        const std::string out = folder + "/" + c.out;
        EXPECT_EQ(Digests(out), c.sheets);
        EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-006___rip.jpg", "007-008___rip.jpg"}));
        EXPECT_EQ(g_pDoc->m_output_files,
                  (std::vector<std::string>{out + "/000-006___rip.jpg", out + "/007-008___rip.jpg"}));
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], "次のファイルを読み込めませんでした。\nIMG_0004.jpg");
        EXPECT_EQ(texts[1], folder + "/\nの画像をレイアウトし、\n" + out + "\nに保存しました。");
    }
}

// Stopped while photo 7 is on its way: the full first sheet is written as in
// a whole run, the second is never written.
TEST_F(LayoutIdentity, SheetsWrittenBeforeAStopAreByteIdentical)
{
    int seen = -1;
    SetLayoutPhotoObserver([&](int i) {
        seen = i;
        if (i == 7)
            UiDriver::Click(*g_pMainFrame->m_pProcessingDlg, IDC_ABORT);
    });
    const std::vector<std::string> texts = Run("stopped", "30", "20");
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(Digests(folder + "/stopped"),
              (Sheets{{"000-006___rip.jpg", "c84abae456f3156975b80355fea643462f696296bc277f71b1bb95bdf0ac99d8"}}));
    EXPECT_EQ(LeftList(), (std::vector<std::string>{"000-006___rip.jpg"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"処理を中止しました。"}));
    EXPECT_TRUE(g_pLeftView->IsWindowEnabled());
    EXPECT_TRUE(g_pRightView->IsWindowEnabled());
}

} // namespace
