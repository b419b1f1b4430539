// The printer context: pages drawn as into a memory context and handed to
// the device pixel for pixel, page after page, and a device that cannot be
// opened.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <functional>

#include "platform/gdi/Gdi.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/TestEnv.h"

namespace {

// 150 x 90 points: 200 x 120 pixels at 96 dots per inch.
constexpr int kPageW = 200;
constexpr int kPageH = 120;

void SetUpWriter(QPdfWriter& pdf)
{
    pdf.setResolution(96);
    pdf.setPageSize(QPageSize(QSizeF(150, 90), QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// What each page draws: fills, pixels, an XOR line, an ellipse and text, in
// the context's state as the previous page left it.
void DrawPage(CDC& dc, int page)
{
    if (page == 1) {
        dc.SetPixelV(0, 0, RGB(0, 0, 255));
        dc.FillSolidRect(10, 20, 30, 40, RGB(255, 0, 0));
        dc.SetViewportOrg(5, 5);   // kept for page 2
    }
    dc.FillSolidRect(0, 0, 2, 2, RGB(0, page * 100, 0));
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, 50);
    dc.LineTo(150, 90);
    dc.SetROP2(R2_COPYPEN);
    dc.Ellipse(100 + page * 10, 10, 160, 60);
    dc.SelectObject(oldPen);
    dc.TextOut(60, 70, page == 1 ? "Page 一" : "Page 二");
}

// The same drawing in a memory context on a white bitmap of the page's size.
QImage Expected(const std::function<void(CDC&)>& draw)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, kPageW, kPageH);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kPageW, kPageH, RGB(255, 255, 255));
    draw(dc);
    QImage image = bitmap.AsQImage().copy();
    dc.SelectObject(old);
    return image;
}

}  // namespace

TEST(GdiPrint, PagesReachTheDevicePixelForPixel)
{
    const std::string path = (TestSandboxPath() + "/pages.pdf").toStdString();
    QPdfWriter pdf(QString::fromStdString(path));
    SetUpWriter(pdf);
    CPrinterDC dc(&pdf);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), kPageW);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), kPageH);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    CBitmap other;
    other.CreateCompatibleBitmap(nullptr, 4, 4);
    EXPECT_EQ(dc.SelectObject(&other), nullptr);   // the page is the only surface

    ASSERT_GT(dc.StartDoc(), 0);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        DrawPage(dc, page);
        ASSERT_GT(dc.EndPage(), 0);
    }
    EXPECT_EQ(dc.GetPageCount(), 2);
    ASSERT_GT(dc.EndDoc(), 0);

    EXPECT_TRUE(IsPdfFile(path));
    EXPECT_EQ(PdfPageCount(path), 2);
    const std::vector<QImage> pages = PdfImages(path);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], Expected([](CDC& m) { DrawPage(m, 1); }));
    EXPECT_EQ(pages[1], Expected([](CDC& m) {
                  m.SetViewportOrg(5, 5);
                  DrawPage(m, 2);
              }));
}

TEST(GdiPrint, ADeviceThatCannotBeOpenedFailsEveryStep)
{
    QPdfWriter pdf(TestSandboxPath() + "/no such folder/x.pdf");
    SetUpWriter(pdf);
    CPrinterDC dc(&pdf);
    EXPECT_EQ(dc.StartDoc(), SP_ERROR);
    EXPECT_EQ(dc.StartPage(), SP_ERROR);
    EXPECT_EQ(dc.EndPage(), SP_ERROR);
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    EXPECT_EQ(dc.GetPageCount(), 0);
}
