// Printing through page bitmaps.
#include "platform/gdi/PrinterDC.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

CPrinterDC::CPrinterDC(QPagedPaintDevice* device) : m_device(device)
{
    CreateCompatibleDC(nullptr);
    m_bPrinting = TRUE;
}

CPrinterDC::~CPrinterDC()
{
    EndDoc();
    // The page bitmap goes before the base forgets it.
    m_bitmap = &m_defaultBitmap;
}

int CPrinterDC::StartDoc()
{
    if (!m_device || m_painter)
        return SP_ERROR;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_device))
        return SP_ERROR;
    // Pixels go out as drawn: no smoothing and no lossy image compression.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::LosslessImageRendering, true);
    m_painter = std::move(painter);
    m_pagesDone = 0;
    return 1;
}

int CPrinterDC::StartPage()
{
    if (!m_painter || m_inPage)
        return SP_ERROR;
    if (m_pagesDone > 0 && !m_device->newPage())
        return SP_ERROR;
    const int w = std::max(1, m_device->width());
    const int h = std::max(1, m_device->height());
    if (m_page.Width() != w || m_page.Height() != h) {
        m_bitmap = &m_defaultBitmap;
        m_page.DeleteObject();
        if (!m_page.CreateCompatibleBitmap(nullptr, w, h))
            return SP_ERROR;
    }
    std::fill_n(m_page.Bits(), static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu);
    m_bitmap = &m_page;
    m_inPage = true;
    return 1;
}

int CPrinterDC::EndPage()
{
    if (!m_painter || !m_inPage)
        return SP_ERROR;
    // A copy of its own: a device may keep the image until long after the
    // page bitmap is drawn over or gone (a preview keeps its pages).
    m_painter->drawImage(QPoint(0, 0), m_page.AsQImage().copy());
    m_bitmap = &m_defaultBitmap;
    m_inPage = false;
    ++m_pagesDone;
    return 1;
}

int CPrinterDC::EndDoc()
{
    if (!m_painter)
        return SP_ERROR;
    if (m_inPage)
        EndPage();
    const bool ended = m_painter->end();
    m_painter.reset();
    return ended ? 1 : SP_ERROR;
}

int CPrinterDC::GetDeviceCaps(int index) const
{
    if (!m_device)
        return CDC::GetDeviceCaps(index);
    switch (index) {
    case HORZRES: return m_device->width();
    case VERTRES: return m_device->height();
    case LOGPIXELSX: return m_device->logicalDpiX();
    case LOGPIXELSY: return m_device->logicalDpiY();
    default: return CDC::GetDeviceCaps(index);
    }
}
