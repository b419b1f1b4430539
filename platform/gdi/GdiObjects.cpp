// Bitmaps, pens and brushes (fonts live in Font.cpp).
#include "platform/gdi/GdiObjects.h"

#include <new>

// The base refuses every stock index; only the pen and brush overrides in this file create stock
// objects.
BOOL CGdiObject::CreateStockObject(int)
{
    return FALSE;
}

BOOL CGdiObject::DeleteObject()
{
    // Deleting an object that was never created, or was already deleted, reports FALSE; the base
    // holds nothing else to free.
    if (!m_created)
        return FALSE;
    m_created = false;
    return TRUE;
}

// ---- CBitmap ----------------------------------------------------------------

CBitmap::~CBitmap() = default;

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    // Negative sizes are refused and leave the object as it was.
    if (width < 0 || height < 0)
        return FALSE;
    // A zero-sized request gives the 1 x 1 bitmap, as the system does.
    if (width == 0 || height == 0)
        width = height = 1;
    try {
        // The size_t product keeps large sizes from overflowing int: 50000 x 50000 is 2.5e9
        // pixels. Each pixel starts black with the 0xFF high byte the class requires.
        m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    } catch (const std::bad_alloc&) {
        // On a failed allocation the object ends up empty and not created, even if it held a
        // bitmap before this call.
        m_pixels = std::vector<std::uint32_t>();
        m_width = m_height = 0;
        m_created = false;
        return FALSE;
    }
    m_width = width;
    m_height = height;
    m_created = true;
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    if (!m_created)
        return FALSE;
    m_pixels.clear();
    // clear alone keeps the capacity; shrink_to_fit gives the memory back.
    m_pixels.shrink_to_fit();
    m_width = m_height = 0;
    m_created = false;
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bm) const
{
    if (!bm || !m_created)
        return 0;
    bm->bmType = 0;
    bm->bmWidth = m_width;
    bm->bmHeight = m_height;
    // Rows carry no padding, so a row is exactly four bytes per pixel.
    bm->bmWidthBytes = m_width * 4;
    bm->bmPlanes = 1;
    bm->bmBitsPixel = 32;
    // Pixel memory is not handed out here; Bits gives it.
    bm->bmBits = nullptr;
    return static_cast<int>(sizeof(BITMAP));
}

QImage CBitmap::AsQImage()
{
    if (m_pixels.empty())
        return QImage();
    // No copy is made: drawing through this image writes straight into the bitmap's pixels. An
    // empty bitmap gives a null QImage.
    return QImage(reinterpret_cast<uchar*>(m_pixels.data()), m_width, m_height, m_width * 4, QImage::Format_RGB32);
}

QImage CBitmap::AsQImage() const
{
    if (m_pixels.empty())
        return QImage();
    // Built on const memory, so Qt copies the pixels before any write instead of changing the
    // bitmap.
    return QImage(reinterpret_cast<const uchar*>(m_pixels.data()), m_width, m_height, m_width * 4,
                  QImage::Format_RGB32);
}

// ---- CPen -------------------------------------------------------------------

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    // Any unknown style silently becomes solid.
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL)
        style = PS_SOLID;
    m_style = style;
    // Widths of 0 or below become 1.
    m_width = width < 1 ? 1 : width;
    // Only the low 24 colour bits are kept.
    m_color = color & 0xFFFFFF;
    m_created = true;
    return TRUE;
}

BOOL CPen::CreateStockObject(int index)
{
    switch (index) {
    case WHITE_PEN: return CreatePen(PS_SOLID, 1, 0xFFFFFF);
    case BLACK_PEN: return CreatePen(PS_SOLID, 1, 0x000000);
    case NULL_PEN: return CreatePen(PS_NULL, 1, 0);
    // An unknown index leaves the pen unchanged.
    default: return FALSE;
    }
}

// ---- CBrush -----------------------------------------------------------------

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    // Recreating a former null brush as solid clears the null mark.
    m_null = false;
    m_color = color & 0xFFFFFF;
    m_created = true;
    return TRUE;
}

BOOL CBrush::CreateStockObject(int index)
{
    switch (index) {
    case WHITE_BRUSH: return CreateSolidBrush(0xFFFFFF);
    case LTGRAY_BRUSH: return CreateSolidBrush(0xC0C0C0);
    case GRAY_BRUSH: return CreateSolidBrush(0x808080);
    case DKGRAY_BRUSH: return CreateSolidBrush(0x404040);
    case BLACK_BRUSH: return CreateSolidBrush(0x000000);
    // A null brush still counts as created, so its handle is non-null.
    case NULL_BRUSH:
        m_null = true;
        m_color = 0;
        m_created = true;
        return TRUE;
    default: return FALSE;
    }
}
