// The panes during a layout run show the pictures the run already holds in
// memory: the photo it decoded (scaled to the pane) and the sheet it made,
// upright and in their colours. Outside a run a pane reads its file.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/ReSizeView.h"
#include "app/VelmoraDoc.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "layout/ResizeSettingsDlg.h"
#include "layout/SheetLayoutHooks.h"
#include "platform/frame/DocTemplate.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Command.h"
#include "tests/layout/DocumentFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace {

bool Near(const QColor& a, const QColor& b, int tol = 24)
{
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

class LayoutPanes : public DocumentTest {
protected:
    void SetUp() override
    {
        OpenDocument("layout-panes-test", "panes", "/trip");
        SetShellOpenHook([](const std::string&) { return true; });
        SetLayoutPhotoPause(0);
        g_pMainFrame->GetSafeHwnd()->resize(1600, 1000);
        g_pMainFrame->GetSafeHwnd()->show();
        UiDriver::Pump();
        g_pRightView->GetSafeHwnd()->resize(417, 300);
        g_pLeftView->GetSafeHwnd()->resize(617, 600);
    }
    void TearDown() override
    {
        SetLayoutPhotoObserver(nullptr);
        SetLayoutPhotoPause(100);
        SetShellOpenHook(nullptr);
        ForgetPaneImages();
        CloseDocument();
    }

    // A 900 x 600 photo, red in its upper half and blue in its lower half.
    void WriteTwoTone(const std::string& name)
    {
        CQzImage image(900, 600, 0, 0, 255);   // blue
        const int stride = image.Stride();
        for (int y = 300; y < 600; ++y)       // rows from the bottom: the upper half
            for (int x = 0; x < 900; ++x) {
                BYTE* p = image.pixels + static_cast<size_t>(y) * stride + x * 3;
                p[0] = 0;
                p[1] = 0;
                p[2] = 255;
            }
        ASSERT_TRUE(image.SaveImageFileQuality(folder + "/" + name, 0, 95));
    }

};

} // namespace

// During the run the right pane shows the photo before (upright, at the fit
// width 400 of a 417 x 300 pane); at the end the left pane shows the sheet,
// the photos in its bottom-left corner.
TEST_F(LayoutPanes, RunShowsItsPhotosAndSheetsUpright)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        WriteTwoTone(name);
    doc->m_source_folder = folder + "/";
    doc->ScanSourceFolder();
    std::vector<QImage> shown;
    SetLayoutPhotoObserver([&](int i) {
        if (i > 0)
            shown.push_back(PaneImage(g_pRightView));
    });
    UiDriver ui;
    ui.OnDialog(IDD_RESIZE_SETTINGS, [](CDialog& dlg) { UiDriver::PressOK(dlg); });
    ASSERT_TRUE(SendCommand(ID_RUN_LAYOUT));
    ASSERT_EQ(ui.MessageTexts().size(), 1u);

    ASSERT_EQ(shown.size(), 2u);
    for (const QImage& image : shown) {
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 400);
        EXPECT_EQ(image.height(), 267);
        EXPECT_TRUE(Near(image.pixelColor(200, 20), QColor(255, 0, 0)));
        EXPECT_TRUE(Near(image.pixelColor(200, 250), QColor(0, 0, 255)));
    }

    // L sheet 3000 x 2102 at the fit width 600 (617 - 17): scale 1 / 5.
    const QImage sheet = PaneImage(g_pLeftView);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.width(), 600);
    EXPECT_EQ(sheet.height(), 420);
    // Slot 0 spans x 368 .. 1075 and 308 .. 1015 from the bottom; the
    // picture fills the upper two thirds of the square, red above blue.
    const auto at = [&](int x, int yFromBottom) { return sheet.pixelColor(x / 5, (2101 - yFromBottom) / 5); };
    EXPECT_TRUE(Near(at(700, 980), QColor(255, 0, 0)));
    EXPECT_TRUE(Near(at(700, 600), QColor(0, 0, 255)));
    EXPECT_TRUE(Near(at(100, 2000), QColor(255, 255, 255)));
}

// An offered picture stands in for its file only on the page it was made
// for; any other page reads the file (here: missing, so nothing shows).
TEST_F(LayoutPanes, OfferedPictureServesOnlyItsOwnPage)
{
    const std::string path = folder + "/gone.jpg";
    QImage picture(400, 267, QImage::Format_RGB888);
    picture.fill(QColor(10, 200, 30));
    OfferPaneImage(1, path, 400, picture);

    struct Case {
        int pageWidth;
        bool shown;
    };
    for (const Case& c : {Case{400, true}, Case{300, false}, Case{0, false}}) {
        SCOPED_TRACE(c.pageWidth);
        if (c.pageWidth > 0)
            doc->WritePanePage(g_pRightView->m_strPagePath, path, c.pageWidth);
        else
            doc->WritePanePageActual(g_pRightView->m_strPagePath, path);
        g_pRightView->Navigate2(g_pRightView->m_strPagePath);
        const QImage image = PaneImage(g_pRightView);
        EXPECT_EQ(!image.isNull(), c.shown);
        if (c.shown) {
            EXPECT_EQ(image.pixelColor(5, 5), QColor(10, 200, 30));
        }
    }
    ForgetPaneImages();
    doc->WritePanePage(g_pRightView->m_strPagePath, path, 400);
    g_pRightView->Navigate2(g_pRightView->m_strPagePath);
    EXPECT_TRUE(PaneImage(g_pRightView).isNull());
}
