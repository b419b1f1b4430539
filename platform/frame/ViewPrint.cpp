// The print job of a view: printer, print dialog, pages, preview.
#include "platform/frame/ViewPrint.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/gdi/PrinterDC.h"
#include "platform/sys/MessageBox.h"

const char* const kPrintFailedText = "印刷できませんでした。";

namespace {

// Pages are drawn at the screen's resolution: a page shows the view's
// drawing at its size on the screen, and a page bitmap stays small.
constexpr int kPrintResolution = 96;
constexpr UINT kUnknownPageCount = 0xFFFF;

PrintDialogHook& PrintHook()
{
    static PrintDialogHook hook;
    return hook;
}

PrintPreviewHook& PreviewHook()
{
    static PrintPreviewHook hook;
    return hook;
}

QWidget* DialogParent(const CView& view)
{
    if (view.m_hWnd)
        return view.m_hWnd->window();
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        return main->m_hWnd->window();
    return nullptr;
}

// One print job into `printer`: begin, the pages, end. False when the
// printer could not be opened or closed.
bool RunJob(CView& view, CPrintInfo& info, QPrinter& printer)
{
    CPrinterDC dc(&printer);
    view.OnBeginPrinting(&dc, &info);
    if (dc.StartDoc() == SP_ERROR) {
        view.OnEndPrinting(&dc, &info);
        return false;
    }
    const UINT from = info.GetFromPage();
    const UINT to = info.GetToPage();
    for (UINT page = from; page >= from && page <= to; ++page) {
        info.m_nCurPage = page;
        // Without a page count the view has one page; OnPrepareDC may say
        // otherwise.
        info.m_bContinuePrinting = info.GetMaxPage() != kUnknownPageCount || page == 1;
        view.OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting || dc.StartPage() == SP_ERROR)
            break;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        view.OnPrint(&dc, &info);
        dc.EndPage();
    }
    const bool ended = dc.EndDoc() != SP_ERROR;
    view.OnEndPrinting(&dc, &info);
    return ended;
}

void PrintView(CView& view, BOOL direct)
{
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!view.OnPreparePrinting(&info) || !info.GetPrinter())
        return;
    if (!RunJob(view, info, *info.GetPrinter()))
        AfxMessageBox(kPrintFailedText, MB_ICONEXCLAMATION);
}

}  // namespace

void SetPrintDialogHook(PrintDialogHook hook) { PrintHook() = std::move(hook); }

void SetPrintPreviewHook(PrintPreviewHook hook) { PreviewHook() = std::move(hook); }

// ---- page information -----------------------------------------------------------

CPrintInfo::CPrintInfo() = default;

CPrintInfo::~CPrintInfo() = default;

UINT CPrintInfo::GetFromPage() const
{
    if (m_pPrinter && m_pPrinter->printRange() == QPrinter::PageRange && m_pPrinter->fromPage() > 0)
        return static_cast<UINT>(m_pPrinter->fromPage());
    return m_nMinPage;
}

UINT CPrintInfo::GetToPage() const
{
    if (m_pPrinter && m_pPrinter->printRange() == QPrinter::PageRange && m_pPrinter->toPage() > 0)
        return static_cast<UINT>(m_pPrinter->toPage());
    return m_nMaxPage;
}

// ---- the view's printing ----------------------------------------------------------

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    auto printer = std::make_unique<QPrinter>();
    if (m_pDocument)
        printer->setDocName(QString::fromStdString(m_pDocument->GetTitle()));
    if (!pInfo->m_bPreview) {
        PrintDialogRequest request;
        request.printer = printer.get();
        request.dialog = !pInfo->m_bDirect;
        request.info = pInfo;
        if (PrintHook()) {
            if (!PrintHook()(request))
                return FALSE;
        } else if (IsHeadlessPlatform()) {
            std::fprintf(stderr, "print: no answer on a headless platform; cancelled\n");
            return FALSE;
        } else if (!pInfo->m_bDirect) {
            QPrintDialog dlg(printer.get(), DialogParent(*this));
            dlg.setMinMax(static_cast<int>(pInfo->GetMinPage()), static_cast<int>(pInfo->GetMaxPage()));
            if (dlg.exec() != QDialog::Accepted)
                return FALSE;
        }
    }
    printer->setResolution(kPrintResolution);
    pInfo->m_pPrinter = std::move(printer);
    return TRUE;
}

void CView::OnFilePrint() { PrintView(*this, FALSE); }

void CView::OnFilePrintDirect() { PrintView(*this, TRUE); }

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info) || !info.GetPrinter())
        return;
    QPrintPreviewDialog preview(info.GetPrinter(), DialogParent(*this));
    // The preview asks for its pages when it opens and again after a change
    // of page set-up; each time the whole job runs into them.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this, &info](QPrinter* printer) { RunJob(*this, info, *printer); });
    const PrintPreviewHook hook = PreviewHook();
    if (hook || IsHeadlessPlatform()) {
        QTimer::singleShot(0, &preview, [&preview, hook] {
            QCoreApplication::processEvents();
            if (hook)
                hook(preview);
            else
                std::fprintf(stderr, "print preview: no answer on a headless platform; closed\n");
            if (preview.isVisible())
                preview.reject();
        });
    }
    preview.exec();
}
