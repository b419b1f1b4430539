#pragma once
// Printing and print preview of a view. A view that prints binds the
// commands to the handlers of CView and prepares the printer in
// OnPreparePrinting:
//
//     ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
//     ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
//     ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
//
//     BOOL CMyView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
//
// A print job runs OnPreparePrinting (which shows the print dialog, or takes
// the default printer when printing directly or previewing), then
// OnBeginPrinting, then for each page OnPrepareDC, OnPrint (by default
// OnDraw) on a printer context (CPrinterDC, 96 pixels per inch, so a page
// shows the view's drawing at its size on the screen), and last
// OnEndPrinting. Without a page count (SetMaxPage) one page is printed;
// OnPrepareDC may clear m_bContinuePrinting to end the job early.
//
// Preview runs the same job into the preview dialog's pages.
#include <functional>
#include <memory>

#include "platform/frame/AfxIds.h"
#include "platform/ui/DocView.h"

class QPrinter;
class QPrintPreviewDialog;

class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    // The document's pages (1 to 0xFFFF: not known).
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages to print: the range chosen in the print dialog, else all.
    UINT GetFromPage() const;
    UINT GetToPage() const;

    // The printer DoPreparePrinting prepared (null before).
    QPrinter* GetPrinter() const { return m_pPrinter.get(); }
    std::unique_ptr<QPrinter> m_pPrinter;

    BOOL m_bDirect = FALSE;            // print without the print dialog
    BOOL m_bPreview = FALSE;           // pages go to the preview
    BOOL m_bContinuePrinting = TRUE;   // cleared by OnPrepareDC to end the job
    UINT m_nCurPage = 1;               // the page being printed
    CRect m_rectDraw;                  // the page's printable area, in its pixels
    void* m_lpUserData = nullptr;      // the view's own

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};

// What the print hook sees: the printer the job will use, as the print
// dialog leaves it or, when printing directly, the default printer.
struct PrintDialogRequest {
    QPrinter* printer = nullptr;
    bool dialog = true;          // false: printing directly, no dialog shown
    CPrintInfo* info = nullptr;  // the job's page range and flags
};
// Tests choose the printer through this hook instead of the print dialog:
// it may set the printer up as a person would in the dialog (print to a PDF
// file, pages) and returns true to print, false for Cancel. An empty hook
// removes it. Without a hook on a headless platform every print job is
// cancelled (it would need a person or a real printer).
using PrintDialogHook = std::function<bool(const PrintDialogRequest&)>;
void SetPrintDialogHook(PrintDialogHook hook);

// Tests see the preview dialog through this hook once it shows its pages;
// the dialog closes when the hook returns. Without a hook on a headless
// platform the preview closes at once.
using PrintPreviewHook = std::function<void(QPrintPreviewDialog& preview)>;
void SetPrintPreviewHook(PrintPreviewHook hook);

// The message shown when the printer cannot be opened.
extern const char* const kPrintFailedText;
