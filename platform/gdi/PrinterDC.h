#pragma once
// A context that prints. Each page is drawn, exactly as into a memory
// context, on a white page bitmap of the device's printable area, one
// bitmap pixel per device pixel; EndPage hands the bitmap to the device
// without loss (a PDF keeps every pixel as drawn). The device's resolution
// is its own business: at 96 dots per inch a page shows pictures and text
// at their size on the screen.
//
//     QPdfWriter pdf(path);              // or a QPrinter
//     pdf.setResolution(96);
//     CPrinterDC dc(&pdf);
//     dc.StartDoc();
//     dc.StartPage();
//     dc.FillSolidRect(0, 0, 100, 50, RGB(255, 0, 0));
//     dc.EndPage();
//     dc.EndDoc();
//
// Between pages drawing goes nowhere. The context's state (objects,
// colours, origin) carries over from page to page. GetDeviceCaps gives the
// device's printable area and resolution even before StartDoc.
#include <memory>

#include "platform/gdi/DC.h"

class QPagedPaintDevice;
class QPainter;

class CPrinterDC : public CDC {
public:
    // The device must outlive the context.
    explicit CPrinterDC(QPagedPaintDevice* device);
    // An open document is ended (its open page included).
    ~CPrinterDC() override;

    // Opens the device; SP_ERROR when it cannot be opened (a PDF file that
    // cannot be written, a printer that is gone), else a positive number.
    int StartDoc();
    // A new white page (a new sheet of the device after the first).
    int StartPage();
    // Sends the page to the device.
    int EndPage();
    // Ends the open page, if any, and closes the device.
    int EndDoc();

    int GetDeviceCaps(int index) const override;
    // Pages sent so far.
    int GetPageCount() const { return m_pagesDone; }

private:
    QPagedPaintDevice* m_device;
    std::unique_ptr<QPainter> m_painter;
    CBitmap m_page;
    bool m_inPage = false;
    int m_pagesDone = 0;
};
