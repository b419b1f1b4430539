// A view's print job: the steps in order, which pages print (page count,
// range, the view ending early), a scrolled view printed from its drawing's
// origin, Cancel, printing directly, a printer that cannot be opened, and
// the preview with its pages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <string>
#include <vector>

#include "platform/frame/ScrollView.h"
#include "platform/frame/ViewPrint.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Command.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace {

// Each page gets its own colour: the red channel grows by 40 per page, so page 1 is RGB(40, 0,
// 200) and page 3 is RGB(120, 0, 200). This lets a printed or previewed image be matched to its
// page number.
COLORREF PageColour(UINT page) { return RGB(40 * page, 0, 200); }

// Draws a 40 x 30 block at its drawing's origin in the colour of the page
// being printed (black on the screen) and logs every printing step.
class CPagedView : public CScrollView {
public:
    UINT maxPage = 0;     // 0: no page count
    UINT stopAfter = 0;   // OnPrepareDC ends the job after this page (0: never)
    // Each printing step is appended as "prepare", "begin", "page N" or "end", and the tests
    // compare the whole sequence, so both order and count matter.
    std::vector<std::string> log;
    // Holds m_rectDraw of each printed page in print order; the tests compare entry i with the
    // size of PDF page i.
    std::vector<CRect> drawRects;
    // Starts true and is only ever ANDed, never reset, so it stays true only if every job so far
    // began on a DC that reports printing.
    bool printingDC = true;

    // The maximum page is set only when maxPage is non-zero; otherwise the job runs with the
    // framework's default and prints a single page. The result of DoPreparePrinting decides
    // whether the job goes on, so a cancelled dialog leaves only "prepare" in the log.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        log.push_back("prepare");
        if (maxPage)
            pInfo->SetMaxPage(maxPage);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override
    {
        log.push_back("begin");
        printingDC = printingDC && pDC->IsPrinting();
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { log.push_back("end"); }
    // The base class runs first so the scroll mapping is in place. With stopAfter 2, page 3's call
    // clears m_bContinuePrinting and the log ends at "page 2". The page-8 check stops a job that
    // never ends and records a failure.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        CScrollView::OnPrepareDC(pDC, pInfo);
        if (pInfo && stopAfter && pInfo->m_nCurPage > stopAfter)
            pInfo->m_bContinuePrinting = FALSE;
        if (pInfo && pInfo->m_bContinuePrinting && pInfo->m_nCurPage > 8) {
            ADD_FAILURE() << "the job goes on past page 8";
            pInfo->m_bContinuePrinting = FALSE;
        }
    }
    // m_page is non-zero only while the base OnPrint draws, so OnDraw paints the page colour on
    // paper and black on screen.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        log.push_back("page " + std::to_string(pInfo->m_nCurPage));
        drawRects.push_back(pInfo->m_rectDraw);
        m_page = pInfo->m_nCurPage;
        CScrollView::OnPrint(pDC, pInfo);
        m_page = 0;
    }
    // The block sits at logical (0, 0); on a page printed from the drawing's origin despite the
    // scroll, it lands in the page's top-left corner.
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(0, 0, 40, 30, m_page ? PageColour(m_page) : 0); }

    DECLARE_MESSAGE_MAP()

private:
    UINT m_page = 0;
};

// Routes the three print commands to CView's own handlers, which are the code under test.
BEGIN_MESSAGE_MAP(CPagedView, CScrollView)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class FramePrint : public ::testing::Test {
protected:
    // Scrolling to (50, 40) before every test checks that the scroll offset does not carry over to
    // paper. Removing the old PDF makes the later existence checks meaningful.
    void SetUp() override
    {
        ASSERT_TRUE(view.CreateChild(nullptr, CRect(0, 0, 100, 80), 0));
        // Scrolled on the screen; a printed page still starts at the origin.
        view.SetScrollSizes(MM_TEXT, CSize(400, 300));
        view.ScrollToPosition(CPoint(50, 40));
        ASSERT_EQ(view.GetScrollPosition(), CPoint(50, 40));
        QFile::remove(QString::fromStdString(pdf));
    }
    void TearDown() override { view.DestroyWindow(); }

    CPagedView view;
    const std::string pdf = (TestSandboxPath() + "/job.pdf").toStdString();
};

// The block of a printed page in its colour at the origin, white around it.
void ExpectPage(const QImage& page, UINT number)
{
    // Checks two opposite corners of the 40 x 30 block, the pixels just past its right and bottom
    // edges, and the page's far corner.
    const COLORREF c = PageColour(number);
    const QRgb block = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    for (const auto& [x, y, rgb] : std::vector<std::tuple<int, int, QRgb>>{
             {0, 0, block}, {39, 29, block}, {40, 0, qRgb(255, 255, 255)}, {0, 30, qRgb(255, 255, 255)},
             {page.width() - 1, page.height() - 1, qRgb(255, 255, 255)}})
        EXPECT_EQ(page.pixel(x, y), rgb) << "page " << number << " at " << x << "," << y;
}

}  // namespace

TEST_F(FramePrint, PagesFollowTheCountTheRangeAndTheView)
{
    struct Case {
        const char* what;
        UINT maxPage;
        int from, to;   // range chosen in the dialog (0: all)
        UINT stopAfter;
        std::vector<UINT> pages;
    };
    // Each case gives the pages expected after combining the page count, the dialog range and
    // stopAfter; for example, a count of 5 stopped after page 2 prints {1, 2}.
    for (const Case& c : std::vector<Case>{
             {"no page count: one page", 0, 0, 0, 0, {1}},
             {"three pages", 3, 0, 0, 0, {1, 2, 3}},
             {"pages 2 to 3 chosen", 3, 2, 3, 0, {2, 3}},
             {"the view ends after page 2", 5, 0, 0, 2, {1, 2}},
         }) {
        SCOPED_TRACE(c.what);
        view.maxPage = c.maxPage;
        view.stopAfter = c.stopAfter;
        view.log.clear();
        view.drawRects.clear();
        UiDriver ui;
        const PrintDialogHook toPdf = UiDriver::PrintToPdf(pdf);
        // The page range is set on the dialog's printer only when the case names one; the rest of
        // the answer is left to the PDF hook.
        ui.AnswerPrintDialog([&](const PrintDialogRequest& req) {
            if (c.from) {
                req.printer->setPrintRange(QPrinter::PageRange);
                req.printer->setFromTo(c.from, c.to);
            }
            return toPdf(req);
        });
        ASSERT_TRUE(SendCommand(ID_FILE_PRINT, &view));

        std::vector<std::string> expected{"prepare", "begin"};
        for (UINT p : c.pages)
            expected.push_back("page " + std::to_string(p));
        expected.push_back("end");
        EXPECT_EQ(view.log, expected);
        EXPECT_TRUE(view.printingDC);
        // One print-dialog request, recorded as true here; direct printing below records false.
        EXPECT_EQ(ui.PrintDialogsShown(), std::vector<bool>{true});
        EXPECT_TRUE(ui.MessageBoxes().empty());

        EXPECT_TRUE(IsPdfFile(pdf));
        EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(c.pages.size()));
        const std::vector<QImage> images = PdfImages(pdf);
        ASSERT_EQ(images.size(), c.pages.size());
        for (size_t i = 0; i < images.size(); ++i) {
            ExpectPage(images[i], c.pages[i]);
            // The draw rectangle is the page's printable area.
            EXPECT_EQ(view.drawRects[i], CRect(0, 0, images[i].width(), images[i].height()));
        }
    }
}

// On Cancel the job stops after "prepare": no "begin" or "end" is logged, no PDF is written and no
// message appears.
TEST_F(FramePrint, CancelDirectPrintingAndAPrinterThatCannotBeOpened)
{
    {
        UiDriver ui;
        ui.AnswerPrintDialog(UiDriver::CancelPrint);
        ASSERT_TRUE(SendCommand(ID_FILE_PRINT, &view));
        EXPECT_EQ(view.log, std::vector<std::string>{"prepare"});
        EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
        EXPECT_TRUE(ui.MessageBoxes().empty());
    }
    {
        view.log.clear();
        UiDriver ui;
        ui.AnswerPrintDialog(UiDriver::PrintToPdf(pdf));
        ASSERT_TRUE(SendCommand(ID_FILE_PRINT_DIRECT, &view));
        EXPECT_EQ(ui.PrintDialogsShown(), std::vector<bool>{false});
        EXPECT_EQ(view.log, (std::vector<std::string>{"prepare", "begin", "page 1", "end"}));
        const std::vector<QImage> images = PdfImages(pdf);
        ASSERT_EQ(images.size(), 1u);
        ExpectPage(images[0], 1);
    }
    {
        view.log.clear();
        UiDriver ui;
        // A path inside a missing folder cannot be opened: the job still begins and ends but
        // prints no page, and exactly one message box shows kPrintFailedText.
        ui.AnswerPrintDialog(UiDriver::PrintToPdf(TestSandboxPath().toStdString() + "/no such folder/x.pdf"));
        ASSERT_TRUE(SendCommand(ID_FILE_PRINT, &view));
        EXPECT_EQ(view.log, (std::vector<std::string>{"prepare", "begin", "end"}));
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kPrintFailedText});
    }
}

TEST_F(FramePrint, PreviewShowsThePagesAndCloses)
{
    view.maxPage = 3;
    {
        UiDriver ui;
        int shown = -1;
        std::vector<int> blockPixels;
        ui.OnPrintPreview([&](QPrintPreviewDialog& preview) {
            auto* pages = preview.findChild<QPrintPreviewWidget*>();
            ASSERT_NE(pages, nullptr);
            shown = pages->pageCount();
            // Small pages at 100 %: every page in sight, pixel for pixel.
            preview.printer()->setPageSize(
                QPageSize(QSizeF(150, 90), QPageSize::Point, QString(), QPageSize::ExactMatch));
            preview.printer()->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
            pages->setZoomMode(QPrintPreviewWidget::CustomZoom);
            pages->setZoomFactor(1.0);
            pages->updatePreview();
            preview.resize(600, 800);
            QCoreApplication::processEvents();
            const QImage seen = pages->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Counts every grabbed pixel that matches each page's colour; pages sharing or losing
            // a block would change the counts.
            for (UINT p = 1; p <= 3; ++p) {
                const COLORREF c = PageColour(p);
                const QRgb block = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
                int n = 0;
                for (int y = 0; y < seen.height(); ++y)
                    for (int x = 0; x < seen.width(); ++x)
                        n += seen.pixel(x, y) == block;
                blockPixels.push_back(n);
            }
        });
        ASSERT_TRUE(SendCommand(ID_FILE_PRINT_PREVIEW, &view));
        EXPECT_EQ(shown, 3);
        // Each page shows its own 40 x 30 block, kept after the job ended.
        EXPECT_EQ(blockPixels, (std::vector<int>{1200, 1200, 1200}));
        EXPECT_TRUE(ui.PrintDialogsShown().empty());   // a preview prints nothing
        // Only the first six entries are compared; anything logged after them is not checked.
        ASSERT_GE(view.log.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(view.log.begin(), view.log.begin() + 6),
                  (std::vector<std::string>{"prepare", "begin", "page 1", "page 2", "page 3", "end"}));
    }
    // Nobody to look at it: a headless preview closes at once.
    view.log.clear();
    // Called directly, with no UiDriver hook installed; a non-empty log shows the preview job
    // still ran before closing.
    view.OnFilePrintPreview();
    EXPECT_FALSE(view.log.empty());
}
