// Device contexts over in-memory bitmaps.
#include "platform/gdi/DC.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/FontImpl.h"
#include "platform/gdi/Rgn.h"

namespace {

// COLORREF 0x00BBGGRR <-> stored pixel 0xFFRRGGBB.
inline std::uint32_t ToPixel(COLORREF c)
{
    // Example: COLORREF 0x00336699 (red 0x99, green 0x66, blue 0x33) becomes 0xFF996633; the alpha
    // byte is always set to opaque.
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ToColorRef(std::uint32_t p)
{
    // The inverse drops the alpha byte: 0xFF996633 gives back 0x00336699.
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// The mix modes are the sixteen bitwise functions of pen P and pixel D:
// bit (2P + D) of (mode - 1) is the result for that pair of bits.
inline std::uint32_t Mix(int mode, std::uint32_t p, std::uint32_t d)
{
    // Masking with 15 keeps any mode among the sixteen functions. Mode 7 gives table 6, bits 1 and
    // 2, so r = (~p & d) | (p & ~d), the exclusive or; mode 13 gives table 12, which is p alone.
    // The result is forced opaque.
    const unsigned table = static_cast<unsigned>(mode - 1) & 15u;
    std::uint32_t r = 0;
    if (table & 1u) r |= ~p & ~d;
    if (table & 2u) r |= ~p & d;
    if (table & 4u) r |= p & ~d;
    if (table & 8u) r |= p & d;
    return 0xFF000000u | (r & 0x00FFFFFFu);
}

CPen& StockPen(int index)
{
    // The three stock pens are made once and shared by every context; any index other than
    // WHITE_PEN or NULL_PEN gets the black pen.
    static CPen white(PS_SOLID, 1, 0xFFFFFF), black(PS_SOLID, 1, 0), null(PS_NULL, 1, 0);
    return index == WHITE_PEN ? white : index == NULL_PEN ? null : black;
}

CBrush* StockBrush(int index)
{
    // Stock brushes 0 to 5 are made on the first call; other indices return null, so
    // SelectStockObject goes on to try fonts.
    static CBrush brushes[6];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 6; ++i)
            brushes[i].CreateStockObject(i);
        made = true;
    }
    return index >= 0 && index < 6 ? &brushes[index] : nullptr;
}

CFont* StockFont(int index)
{
    static CFont system, gui;
    static bool made = false;
    if (!made) {
        system.CreateStockObject(SYSTEM_FONT);
        gui.CreateStockObject(DEFAULT_GUI_FONT);
        made = true;
    }
    if (index == SYSTEM_FONT)
        return &system;
    // ANSI_VAR_FONT shares the DEFAULT_GUI_FONT object.
    if (index == DEFAULT_GUI_FONT || index == ANSI_VAR_FONT)
        return &gui;
    return nullptr;
}

} // namespace

// ---- life cycle -------------------------------------------------------------

CDC::CDC()
{
    // These are the objects a fresh context and every reset go back to: a one-pixel black solid
    // pen, a white brush and the system font. They belong to the context, so pointers to them stay
    // valid as long as it lives.
    m_defaultPen.CreatePen(PS_SOLID, 1, 0);
    m_defaultBrush.CreateSolidBrush(0xFFFFFF);
    m_defaultFont.CreateStockObject(SYSTEM_FONT);
    ResetDefaults();
}

CDC::~CDC() = default;

void CDC::ResetDefaults()
{
    // Puts every selection and drawing state back to the defaults; m_bitmap and m_hDC are left for
    // the callers to set.
    m_pen = &m_defaultPen;
    m_brush = &m_defaultBrush;
    m_font = &m_defaultFont;
    m_pos = CPoint();
    m_origin = CPoint();
    // An empty clip means no clipping beyond the bitmap (see DrawableDeviceRect).
    m_clip.SetRectEmpty();
    m_textColor = 0;
    m_bkColor = 0xFFFFFF;
    m_bkMode = OPAQUE;
    m_rop2 = R2_COPYPEN;
    m_stretchMode = BLACKONWHITE;
    m_styleStep = 0;
    // The pending dirty area is dropped, so DeleteDC flushes before it resets.
    m_dirty.SetRectEmpty();
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // A context that already has a handle cannot become a memory context again.
    if (m_hDC)
        return FALSE;
    // A memory context starts with its own 1×1 bitmap, so drawing has a target until SelectObject
    // puts a real one in; m_hDC pointing at the context itself marks it live.
    m_defaultBitmap.CreateCompatibleBitmap(nullptr, 1, 1);
    m_bitmap = &m_defaultBitmap;
    m_window = false;
    ResetDefaults();
    m_hDC = this;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // The pending changed area reaches the callback before the callback is dropped.
    Flush();
    m_hDC = nullptr;
    m_bitmap = nullptr;
    m_changed = nullptr;
    m_window = false;
    ResetDefaults();
    return TRUE;
}

void CDC::AttachBacking(CBitmap* backing, std::function<void(const CRect&)> changed)
{
    // A window context draws into the window's backing bitmap and reports drawn areas to `changed`
    // at Flush; SelectObject refuses to swap its bitmap.
    m_bitmap = backing;
    m_changed = std::move(changed);
    m_window = true;
    ResetDefaults();
    m_hDC = this;
}

CWindowDC::CWindowDC(CBitmap* backing, std::function<void(const CRect&)> changed)
{
    AttachBacking(backing, std::move(changed));
}

CWindowDC::~CWindowDC()
{
    // Reports whatever was drawn since the last flush when the context goes out of scope.
    Flush();
}

// ---- selection --------------------------------------------------------------

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Window and printer contexts keep their bitmap; only a live memory context takes a bitmap
    // that has been made. The previous bitmap is returned so the caller can put it back.
    if (!m_hDC || m_window || m_bPrinting || !bitmap || !bitmap->GetSafeHandle())
        return nullptr;
    CBitmap* previous = m_bitmap;
    m_bitmap = bitmap;
    // The dirty area referred to the previous bitmap.
    m_dirty.SetRectEmpty();
    return previous;
}

namespace {

// Puts a made object in its slot and returns the one it replaces; an object
// not made (or none) changes nothing and returns null.
template <class T>
T* Exchange(T*& slot, T* object)
{
    if (!object || !object->GetSafeHandle())
        return nullptr;
    T* previous = slot;
    slot = object;
    return previous;
}

}  // namespace

CPen* CDC::SelectObject(CPen* pen)
{
    // A new pen starts its dash pattern afresh.
    if (pen && pen->GetSafeHandle())
        m_styleStep = 0;
    return Exchange(m_pen, pen);
}

CBrush* CDC::SelectObject(CBrush* brush) { return Exchange(m_brush, brush); }

CFont* CDC::SelectObject(CFont* font) { return Exchange(m_font, font); }

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    switch (object->GetKind()) {
    case CGdiObject::Kind::bitmap: return SelectObject(static_cast<CBitmap*>(object));
    case CGdiObject::Kind::pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::font: return SelectObject(static_cast<CFont*>(object));
    // Objects of any other kind select nothing.
    default: return nullptr;
    }
}

CGdiObject* CDC::SelectStockObject(int index)
{
    // Pen indices go to the stock pens, then brush indices 0 to 5, then the two font indices; any
    // other index selects nothing and returns null.
    if (index == WHITE_PEN || index == BLACK_PEN || index == NULL_PEN)
        return SelectObject(&StockPen(index));
    if (CBrush* brush = StockBrush(index))
        return SelectObject(brush);
    if (CFont* font = StockFont(index))
        return SelectObject(font);
    return nullptr;
}

// ---- coordinates, clipping, repaint -----------------------------------------

CRect CDC::DrawableDeviceRect() const
{
    // No bitmap or no pixel memory gives an empty area, so drawing calls that clip to it draw
    // nothing.
    if (!m_bitmap || !m_bitmap->Bits())
        return CRect();
    CRect r(0, 0, m_bitmap->Width(), m_bitmap->Height());
    // Example: a 100×50 bitmap with clip (80, 40, 200, 90) gives (80, 40, 100, 50).
    if (!m_clip.IsRectEmpty())
        r &= m_clip;
    return r;
}

void CDC::MarkDirty(const CRect& deviceRect)
{
    // Contexts not attached through AttachBacking keep no dirty area.
    if (!m_window || deviceRect.IsRectEmpty())
        return;
    // The dirty area is the bounding box of all marks: (0, 0, 1, 1) and (9, 9, 10, 10) give (0, 0,
    // 10, 10).
    if (m_dirty.IsRectEmpty())
        m_dirty = deviceRect;
    else
        m_dirty |= deviceRect;
}

void CDC::Flush()
{
    if (m_dirty.IsRectEmpty())
        return;
    const CRect area = m_dirty;
    // Cleared before the callback, so anything the callback draws starts a fresh area instead of
    // being wiped afterwards.
    m_dirty.SetRectEmpty();
    if (m_changed)
        m_changed(area);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint previous = m_origin;
    // The origin is added to logical coordinates to get device pixels.
    m_origin = CPoint(x, y);
    return previous;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint previous = m_origin;
    m_origin.Offset(dx, dy);
    return previous;
}

int CDC::GetDeviceCaps(int index) const
{
    switch (index) {
    // The page size is the bitmap's size, and both resolutions are 96 whatever the bitmap; RunJob
    // sizes m_rectDraw from HORZRES and VERTRES.
    case HORZRES: return m_bitmap ? m_bitmap->Width() : 0;
    case VERTRES: return m_bitmap ? m_bitmap->Height() : 0;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

int CDC::GetClipBox(LPRECT rect) const
{
    CRect r = DrawableDeviceRect();
    // The area is returned in logical coordinates: origin (10, 5) on a 100×50 bitmap gives (-10,
    // -5, 90, 45).
    r.OffsetRect(-m_origin.x, -m_origin.y);
    if (rect)
        *rect = r;
    return r.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

void CDC::SetDeviceClip(const CRect& deviceRect)
{
    m_clip = deviceRect;
    // Normalized, so reversed corners still clip; an empty rectangle removes clipping.
    m_clip.NormalizeRect();
}

// ---- pixels -----------------------------------------------------------------

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_bitmap)
        return CLR_INVALID;
    // Logical to device by adding the origin; points outside the bitmap or the clip read as
    // CLR_INVALID.
    const int dx = x + m_origin.x, dy = y + m_origin.y;
    if (!DrawableDeviceRect().PtInRect(CPoint(dx, dy)))
        return CLR_INVALID;
    // Pixels are stored row by row, Width() per row.
    return ToColorRef(m_bitmap->Bits()[static_cast<size_t>(dy) * m_bitmap->Width() + dx]);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color)
{
    if (!m_bitmap)
        return FALSE;
    const int dx = x + m_origin.x, dy = y + m_origin.y;
    if (!DrawableDeviceRect().PtInRect(CPoint(dx, dy)))
        return FALSE;
    m_bitmap->Bits()[static_cast<size_t>(dy) * m_bitmap->Width() + dx] = ToPixel(color);
    MarkDirty(CRect(dx, dy, dx + 1, dy + 1));
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    // Returns the colour with its top byte dropped, or CLR_INVALID when the point lies outside.
    return SetPixelV(x, y, color) ? (color & 0xFFFFFF) : CLR_INVALID;
}

// ---- fills ------------------------------------------------------------------

// Fills the logical rectangle, clipped, with one stored pixel value.
static void FillDevice(CBitmap* bitmap, const CRect& deviceRect, std::uint32_t pixel)
{
    // Rows are written without bounds checks, so callers pass a rectangle already clipped to the
    // drawable area.
    const int w = bitmap->Width();
    std::uint32_t* bits = bitmap->Bits();
    for (int y = deviceRect.top; y < deviceRect.bottom; ++y)
        std::fill(bits + static_cast<size_t>(y) * w + deviceRect.left, bits + static_cast<size_t>(y) * w + deviceRect.right,
                  pixel);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // As the framework's own FillSolidRect, this leaves the background
    // colour set to the fill colour.
    SetBkColor(color);
    // The background colour changes even when nothing is drawn.
    if (!rect || !m_bitmap)
        return;
    CRect r(*rect);
    // Normalizing lets a negative width or height fill leftward or upward: FillSolidRect(10, 10,
    // -5, -5, c) fills (5, 5, 10, 10).
    r.NormalizeRect();
    r.OffsetRect(m_origin.x, m_origin.y);
    r &= DrawableDeviceRect();
    if (r.IsRectEmpty())
        return;
    FillDevice(m_bitmap, r, ToPixel(color));
    MarkDirty(r);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    // A null brush draws nothing. The rectangle is not normalized here, so reversed corners count
    // as empty and fill nothing; the fill ignores the mix mode and uses only the brush's colour.
    if (!rect || !brush || brush->IsNull() || !m_bitmap)
        return;
    CRect r(*rect);
    if (r.IsRectEmpty())
        return;
    r.OffsetRect(m_origin.x, m_origin.y);
    r &= DrawableDeviceRect();
    if (r.IsRectEmpty())
        return;
    FillDevice(m_bitmap, r, ToPixel(brush->Color()));
    MarkDirty(r);
}

// ---- block transfers ---------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    if (!m_bitmap || width <= 0 || height <= 0)
        return FALSE;
    // Five raster operations read the source, three others use only the destination, and any other
    // code fails.
    const bool needsSource = rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT ||
                             rop == NOTSRCCOPY;
    if (!needsSource && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS)
        return FALSE;
    if (needsSource && (!src || !src->m_bitmap))
        return FALSE;

    // Destination rectangle in device pixels, clipped; the source moves with it.
    CRect dst(x + m_origin.x, y + m_origin.y, x + m_origin.x + width, y + m_origin.y + height);
    // Example: x 0, width 10, xSrc -3: the source span (-3, 7) clips to (0, 7), which shifted by
    // +3 gives destination columns (3, 10), so the first three stay untouched.
    int sx0 = 0, sy0 = 0;  // source device pixel of dst's top-left
    if (needsSource) {
        sx0 = xSrc + src->m_origin.x;
        sy0 = ySrc + src->m_origin.y;
        // Clip against the source bitmap too.
        const CRect srcBounds(0, 0, src->m_bitmap->Width(), src->m_bitmap->Height());
        CRect srcRect(sx0, sy0, sx0 + width, sy0 + height);
        CRect srcClip = srcRect & srcBounds;
        srcClip.OffsetRect(dst.left - sx0, dst.top - sy0);
        dst &= srcClip;
    }
    // The unclipped destination: source row and column offsets are measured from its corner.
    const CRect full(x + m_origin.x, y + m_origin.y, x + m_origin.x + width, y + m_origin.y + height);
    dst &= DrawableDeviceRect();
    // A transfer clipped away entirely still succeeds.
    if (dst.IsRectEmpty())
        return TRUE;

    const int dw = m_bitmap->Width();
    std::uint32_t* dbits = m_bitmap->Bits();
    const int cols = dst.Width();
    std::vector<std::uint32_t> row(static_cast<size_t>(cols));
    // Copy from the bottom up when the source lies above in the same bitmap.
    const bool same = needsSource && src->m_bitmap == m_bitmap;
    // When source and destination share a bitmap and the source lies above, walking the rows
    // bottom-up reads each source row before it is overwritten, as when content moves down.
    const bool upward = same && (sy0 + (dst.top - full.top)) < dst.top;
    for (int i = 0; i < dst.Height(); ++i) {
        const int dy = upward ? dst.bottom - 1 - i : dst.top + i;
        std::uint32_t* d = dbits + static_cast<size_t>(dy) * dw + dst.left;
        if (needsSource) {
            // Source row and column follow the destination pixel's offset from the unclipped
            // corner, so clipping on either side keeps both aligned.
            const int sy = sy0 + (dy - full.top);
            const int sx = sx0 + (dst.left - full.left);
            const std::uint32_t* s = src->m_bitmap->Bits() + static_cast<size_t>(sy) * src->m_bitmap->Width() + sx;
            // Copying each source row into its own buffer first means a horizontal overlap within
            // one row still reads the original pixels.
            std::memcpy(row.data(), s, row.size() * sizeof(std::uint32_t));  // safe for overlap
            for (int c = 0; c < cols; ++c) {
                const std::uint32_t sp = row[c];
                switch (rop) {
                case SRCCOPY: d[c] = sp; break;
                case SRCPAINT: d[c] = sp | d[c]; break;
                case SRCAND: d[c] = sp & d[c]; break;
                // XOR and NOT results are forced opaque; OR and AND of two opaque pixels stay
                // opaque.
                case SRCINVERT: d[c] = 0xFF000000u | (sp ^ d[c]); break;
                default: d[c] = 0xFF000000u | ~sp; break;  // NOTSRCCOPY
                }
            }
        } else {
            for (int c = 0; c < cols; ++c)
                d[c] = rop == BLACKNESS ? 0xFF000000u : rop == WHITENESS ? 0xFFFFFFFFu : (0xFF000000u | ~d[c]);
        }
    }
    MarkDirty(dst);
    return TRUE;
}

int CDC::SetStretchBltMode(int mode)
{
    const int previous = m_stretchMode;
    m_stretchMode = mode;
    return previous;
}

int CDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD rop)
{
    // Only SRCCOPY is handled; the colour-usage argument is not read, so 8-bit pixels always index
    // the RGBQUAD table.
    if (!m_bitmap || !bits || !info || rop != SRCCOPY)
        return 0;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bpp = h.biBitCount;
    if ((bpp != 8 && bpp != 24 && bpp != 32) || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0)
        return 0;
    const int W = h.biWidth;
    const bool topDown = h.biHeight < 0;
    const int H = topDown ? -h.biHeight : h.biHeight;
    // Rows are padded to four bytes: a 24-bit bitmap 5 pixels wide has 15 bytes of pixels and a
    // stride of 16.
    const size_t stride = ((static_cast<size_t>(W) * bpp + 31) / 32) * 4;
    // An 8-bit palette has biClrUsed entries when that is 1 to 255, else 256; indices past it draw
    // black.
    const int paletteSize = bpp == 8 ? (h.biClrUsed > 0 && h.biClrUsed < 256 ? static_cast<int>(h.biClrUsed) : 256) : 0;
    const auto* data = static_cast<const BYTE*>(bits);

    // Source rectangle's top row counted from the bitmap's top.
    const long long srcTop = topDown ? ySrc : static_cast<long long>(H) - ySrc - srcHeight;

    CRect dst(xDest + m_origin.x, yDest + m_origin.y, xDest + m_origin.x + destWidth, yDest + m_origin.y + destHeight);
    const CRect full = dst;
    dst &= DrawableDeviceRect();
    // A copy clipped away entirely still reports srcHeight rows.
    if (dst.IsRectEmpty())
        return srcHeight;

    // Column map of the clipped destination: -1 where the source column
    // falls outside the bitmap.
    std::vector<int> colMap(static_cast<size_t>(dst.Width()));
    for (int dx = dst.left; dx < dst.right; ++dx) {
        const long long i = dx - full.left;
        // Each destination column takes the source column at or below its proportional place:
        // stretching 2 columns to 4 maps columns 0, 1, 2, 3 to 0, 0, 1, 1.
        const long long sc = xSrc + (i * srcWidth) / destWidth;
        colMap[dx - dst.left] = (sc >= 0 && sc < W) ? static_cast<int>(sc) : -1;
    }
    const int dw = m_bitmap->Width();
    std::uint32_t* dbits = m_bitmap->Bits();
    for (int dy = dst.top; dy < dst.bottom; ++dy) {
        const long long j = dy - full.top;
        const long long r = srcTop + (j * srcHeight) / destHeight;  // from the top
        // Rows that fall outside the bitmap are skipped and leave the destination as it was.
        if (r < 0 || r >= H)
            continue;
        // Bottom-up bitmaps store the top row last in memory.
        const long long memRow = topDown ? r : H - 1 - r;
        const BYTE* srow = data + static_cast<size_t>(memRow) * stride;
        std::uint32_t* d = dbits + static_cast<size_t>(dy) * dw;
        for (int dx = dst.left; dx < dst.right; ++dx) {
            const int sc = colMap[dx - dst.left];
            if (sc < 0)
                continue;
            std::uint32_t p;
            if (bpp == 24) {
                const BYTE* s = srow + static_cast<size_t>(sc) * 3;
                // 24- and 32-bit pixels are both stored blue, green, red; the fourth byte of a
                // 32-bit pixel is not read and alpha is forced opaque.
                p = 0xFF000000u | (static_cast<std::uint32_t>(s[2]) << 16) | (static_cast<std::uint32_t>(s[1]) << 8) | s[0];
            } else if (bpp == 32) {
                const BYTE* s = srow + static_cast<size_t>(sc) * 4;
                p = 0xFF000000u | (static_cast<std::uint32_t>(s[2]) << 16) | (static_cast<std::uint32_t>(s[1]) << 8) | s[0];
            } else {
                const int index = srow[sc];
                if (index < paletteSize) {
                    const RGBQUAD& q = info->bmiColors[index];
                    p = 0xFF000000u | (static_cast<std::uint32_t>(q.rgbRed) << 16) |
                        (static_cast<std::uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
                } else {
                    p = 0xFF000000u;
                }
            }
            d[dx] = p;
        }
    }
    MarkDirty(dst);
    return srcHeight;
}

// ---- lines and shapes ---------------------------------------------------------

void CDC::PutMix(int dx, int dy, std::uint32_t pen)
{
    std::uint32_t& d = m_bitmap->Bits()[static_cast<size_t>(dy) * m_bitmap->Width() + dx];
    // R2_COPYPEN writes the pen as it is; other modes combine it with the stored pixel through
    // Mix.
    d = m_rop2 == R2_COPYPEN ? pen : Mix(m_rop2, pen, d);
}

void CDC::FillSpanMix(int dy, int dx0, int dx1, std::uint32_t rgb)
{
    // Takes a device row and a half-open column range, clips them to the drawable area and applies
    // the mix mode.
    const CRect area = DrawableDeviceRect();
    if (dy < area.top || dy >= area.bottom)
        return;
    dx0 = std::max(dx0, static_cast<int>(area.left));
    dx1 = std::min(dx1, static_cast<int>(area.right));
    if (dx0 >= dx1)
        return;
    for (int x = dx0; x < dx1; ++x)
        PutMix(x, dy, rgb);
    MarkDirty(CRect(dx0, dy, dx1, dy + 1));
}

// One pixel of a line or outline with the selected pen: its style pattern
// advances by one per pixel (PS_DOT 3 on 3 off, PS_DASH 18 on 6 off); the
// gaps take the background colour in OPAQUE mode.
void CDC::DrawPenPixel(int x, int y)
{
    const int style = m_pen->Style();
    if (style == PS_NULL)
        return;
    bool on = true;
    if (style == PS_DOT)
        on = (m_styleStep % 6) < 3;
    else if (style == PS_DASH)
        on = (m_styleStep % 24) < 18;
    m_styleStep = (m_styleStep + 1) % 24;  // 24 is a whole number of both patterns
    // Gaps advance the pattern in both modes but are drawn only in OPAQUE mode; clipped pixels
    // advance it too.
    if (!on && m_bkMode != OPAQUE)
        return;
    const int dx = x + m_origin.x, dy = y + m_origin.y;
    if (!DrawableDeviceRect().PtInRect(CPoint(dx, dy)))
        return;
    PutMix(dx, dy, ToPixel(on ? m_pen->Color() : m_bkColor));
    MarkDirty(CRect(dx, dy, dx + 1, dy + 1));
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint previous = m_pos;
    m_pos = CPoint(x, y);
    // Moving restarts the dash pattern, so each new line begins with ink.
    m_styleStep = 0;
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_bitmap)
        return FALSE;
    const int x0 = m_pos.x, y0 = m_pos.y;
    // The pen moves to the end point whatever is drawn; the end point itself is not drawn, since
    // the steps run over [0, major).
    m_pos = CPoint(x, y);
    const long long ddx = static_cast<long long>(x) - x0, ddy = static_cast<long long>(y) - y0;
    const long long adx = std::llabs(ddx), ady = std::llabs(ddy);
    const long long major = std::max(adx, ady);
    const long long minor = std::min(adx, ady);
    // Example: from (0, 0) to (10, -4), adx 10 is at least ady 4, so x is the major axis, with
    // sMajor +1 and sMinor -1.
    const int sMajor = adx >= ady ? (ddx < 0 ? -1 : 1) : (ddy < 0 ? -1 : 1);
    const int sMinor = adx >= ady ? (ddy < 0 ? -1 : 1) : (ddx < 0 ? -1 : 1);
    // Step i along the major axis; the minor offset is i * minor / major
    // rounded to the nearest integer, exact halves toward the start. Steps
    // whose major coordinate lies outside the drawable area are skipped
    // (the pen pattern still counts them).
    const CRect area = DrawableDeviceRect();
    const bool xMajor = adx >= ady;
    const long long start = xMajor ? x0 + m_origin.x : y0 + m_origin.y;
    const long long lo = xMajor ? area.left : area.top, hi = xMajor ? area.right : area.bottom;
    long long first = 0, last = major;  // steps [first, last)
    if (area.IsRectEmpty()) {
        first = last;
    } else if (sMajor > 0) {
        // Example: x major, start 5 heading right, area columns 0 to 20, major 30: first 0 and
        // last 15, so steps 0 to 14 reach x 5 to 19.
        first = std::clamp(lo - start, 0LL, major);
        last = std::clamp(hi - start, 0LL, major);
    } else {
        // Heading left, the visible steps bring start down into [lo, hi): start 25 with hi 20
        // gives first 6, at x 19.
        first = std::clamp(start - (hi - 1), 0LL, major);
        last = std::clamp(start - lo + 1, 0LL, major);
    }
    if (last < first)
        last = first;
    // The pattern is advanced past the skipped steps at both ends, so visible dashes fall where
    // they would unclipped.
    m_styleStep = static_cast<int>((m_styleStep + first) % 24);
    for (long long i = first; i < last; ++i) {
        // This is (2i·minor + major − 1) / (2·major), nearest with halves down: minor 1, major 2,
        // step 1 sits exactly at 0.5 and (2 + 1) / 4 gives 0. The 128-bit product cannot overflow,
        // and a zero-length line runs no steps, so the divisor is never zero.
        const long long m = static_cast<long long>((static_cast<__int128>(2 * i) * minor + major - 1) / (2 * major));
        const long long a = sMajor * i, b = sMinor * m;
        if (xMajor)
            DrawPenPixel(static_cast<int>(x0 + a), static_cast<int>(y0 + b));
        else
            DrawPenPixel(static_cast<int>(x0 + b), static_cast<int>(y0 + a));
    }
    m_styleStep = static_cast<int>((m_styleStep + (major - last)) % 24);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    // Each LineTo leaves its end point out and the next one starts there, so every joint is drawn
    // once and the final point not at all; the pattern runs on across segments, and the current
    // position is put back afterwards.
    const CPoint saved = m_pos;
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        LineTo(points[i].x, points[i].y);
    m_pos = saved;
    return TRUE;
}

// The drawable area in logical coordinates: shape loops walk only this.
static CRect VisibleLogical(const CRect& device, const CPoint& origin)
{
    CRect r = device;
    r.OffsetRect(-origin.x, -origin.y);
    return r;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_bitmap)
        return FALSE;
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    // An empty rectangle draws nothing but succeeds.
    if (r.IsRectEmpty())
        return TRUE;
    const CRect vis = VisibleLogical(DrawableDeviceRect(), m_origin);
    if (vis.IsRectEmpty())
        return TRUE;
    const bool pen = m_pen->Style() != PS_NULL;
    if (!m_brush->IsNull()) {
        // With a pen the fill stays inside the one-pixel border, (1, 1, 9, 9) for (0, 0, 10, 10);
        // without one it leaves out the right column and bottom row, giving (0, 0, 9, 9).
        const CRect inner = pen ? CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1)
                                : CRect(r.left, r.top, r.right - 1, r.bottom - 1);
        CRect part;
        if (part.IntersectRect(&inner, &vis)) {
            const std::uint32_t color = ToPixel(m_brush->Color());
            for (int y = part.top; y < part.bottom; ++y)
                FillSpanMix(y + m_origin.y, part.left + m_origin.x, part.right + m_origin.x, color);
        }
    }
    if (pen) {
        // Each border pixel once, clockwise from the top-left corner; only
        // the visible stretch of each side is walked.
        const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;  // inclusive corners
        const int x0 = std::max(l, static_cast<int>(vis.left)), x1 = std::min(rr, static_cast<int>(vis.right) - 1);
        const int y0 = std::max(t, static_cast<int>(vis.top)), y1 = std::min(b, static_cast<int>(vis.bottom) - 1);
        // The dash pattern starts afresh at the top-left corner.
        m_styleStep = 0;
        if (t >= vis.top && t < vis.bottom)
            for (int x = x0; x <= x1; ++x)
                DrawPenPixel(x, t);
        // A one-row rectangle draws only its top side, and a one-column one stops after its right
        // side, so no pixel is drawn twice.
        if (b > t) {
            if (rr >= vis.left && rr < vis.right)
                for (int y = std::max(t + 1, y0); y <= y1; ++y)
                    DrawPenPixel(rr, y);
            if (rr > l) {
                if (b >= vis.top && b < vis.bottom)
                    for (int x = std::min(rr - 1, x1); x >= x0; --x)
                        DrawPenPixel(x, b);
                if (l >= vis.left && l < vis.right)
                    for (int y = std::min(b - 1, y1); y > t && y >= y0; --y)
                        DrawPenPixel(l, y);
            }
        }
    }
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_bitmap)
        return FALSE;
    CRect box(left, top, right, bottom);
    box.NormalizeRect();
    const CRect vis = VisibleLogical(DrawableDeviceRect(), m_origin);
    CRect part;
    if (box.IsRectEmpty() || !part.IntersectRect(&box, &vis))
        return TRUE;
    // Spans of the visible rows and of one row above and below them (an
    // edge pixel has a 4-neighbour outside the ellipse).
    const int rows = part.Height() + 2;
    std::vector<std::pair<int, int>> spans(static_cast<size_t>(rows), {0, 0});
    for (int i = 0; i < rows; ++i) {
        const long long y = static_cast<long long>(part.top) - 1 + i;
        if (y < box.top || y >= box.bottom)
            continue;
        int x0, x1;
        // Spans are half-open [x0, x1); rows without one stay {0, 0}, which contains no column.
        if (CRgn::EllipseRowSpan(box, static_cast<int>(y), &x0, &x1))
            spans[i] = {x0, x1};
    }
    auto in = [&](int i, int x) { return x >= spans[i].first && x < spans[i].second; };
    const bool pen = m_pen->Style() != PS_NULL;
    const bool brush = !m_brush->IsNull();
    const std::uint32_t fill = ToPixel(m_brush->Color());
    m_styleStep = 0;
    for (int y = part.top; y < part.bottom; ++y) {
        const int i = y - part.top + 1;
        const int x0 = std::max(spans[i].first, static_cast<int>(part.left));
        const int x1 = std::min(spans[i].second, static_cast<int>(part.right));
        for (int x = x0; x < x1; ++x) {
            // A pixel is on the edge when it ends its row's span or the row above or below does
            // not cover its column. With a pen, edge pixels take the pen; the others, and edges
            // with no pen, are filled with the brush through the mix mode.
            const bool edge = x == spans[i].first || x == spans[i].second - 1 || !in(i - 1, x) || !in(i + 1, x);
            if (pen && edge) {
                DrawPenPixel(x, y);
            } else if (brush) {
                const int dx = x + m_origin.x, dy = y + m_origin.y;
                PutMix(dx, dy, fill);
                MarkDirty(CRect(dx, dy, dx + 1, dy + 1));
            }
        }
    }
    return TRUE;
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    if (!m_bitmap || !region || !brush)
        return FALSE;
    if (brush->IsNull())
        return TRUE;
    CRect box;
    // A region whose box reports ERROR fails; a box outside the visible area succeeds and draws
    // nothing.
    if (region->GetRgnBox(&box) == ERROR)
        return FALSE;
    const CRect vis = VisibleLogical(DrawableDeviceRect(), m_origin);
    CRect part;
    if (!part.IntersectRect(&box, &vis))
        return TRUE;
    const std::uint32_t color = ToPixel(brush->Color());
    // Each visible row is scanned for runs of pixels inside the region, and each run is filled as
    // one span.
    for (int y = part.top; y < part.bottom; ++y) {
        int x = part.left;
        while (x < part.right) {
            if (!region->PtInRegion(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < part.right && region->PtInRegion(x, y))
                ++x;
            FillSpanMix(y + m_origin.y, start + m_origin.x, x + m_origin.x, color);
        }
    }
    return TRUE;
}

int CDC::SetROP2(int mode)
{
    const int previous = m_rop2;
    // Out-of-range modes are ignored, but the previous mode is still returned.
    if (mode >= R2_BLACK && mode <= R2_WHITE)
        m_rop2 = mode;
    return previous;
}

// ---- text -------------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_textColor;
    m_textColor = color & 0xFFFFFF;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF previous = m_bkColor;
    m_bkColor = color & 0xFFFFFF;
    return previous;
}

int CDC::SetBkMode(int mode)
{
    const int previous = m_bkMode;
    if (mode == OPAQUE || mode == TRANSPARENT)
        m_bkMode = mode;
    return previous;
}

CSize CDC::GetTextExtent(const std::string& text) const
{
    const CFont::Impl* impl = m_font ? m_font->GetImpl() : nullptr;
    if (!impl)
        return CSize();
    // The width is Qt's advance for the text; the height is the font's cell height whatever glyphs
    // the text holds.
    const QFontMetrics metrics(impl->font);
    return CSize(metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size()))),
                 impl->cellHeight);
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    if (!text)
        return CSize();
    // A negative count means the text runs to its terminating NUL.
    return GetTextExtent(count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count)));
}

// Text is drawn so that the same text in the same font gives the same
// pixels wherever it lands. The font engine fills large glyphs as outlines in
// the target's own pixel coordinates, and that fill sets a few different edge
// pixels when the text is moved by whole pixels. So every text is filled at
// one fixed place relative to its cell: into a mask of its own, whose top-left
// pixel is the cell's top-left corner unless ink reaches left of or above the
// cell, and the mask's ink is then copied to the target. Where the target
// already holds the cell at that place (a context whose text starts at its
// top-left corner), the glyphs are filled there directly: the same fill.
namespace {

// Where a text's ink can fall, relative to its cell's top-left corner.
struct InkBox {
    CPoint corner;  // the mask's top-left pixel
    CSize size;     // the mask's size; empty when the text has no ink
};

InkBox InkBoxOf(const CFont::Impl& impl, const QString& s)
{
    // The glyphs' outlines lie within their control points, and the fill
    // sets only pixels whose centres are inside the outlines; small glyphs
    // come from hinted bitmaps, which may reach up to a pixel further. Two
    // pixels of margin hold both.
    QPainterPath outline;
    // The baseline sits at the ascent, so y 0 is the cell's top edge.
    outline.addText(QPointF(0, impl.ascent), impl.font, s);
    InkBox box;
    if (outline.isEmpty())
        return box;
    const QRectF bounds = outline.controlPointRect();
    constexpr int kMargin = 2;
    const int left = static_cast<int>(std::floor(bounds.left())) - kMargin;
    const int top = static_cast<int>(std::floor(bounds.top())) - kMargin;
    const int right = static_cast<int>(std::ceil(bounds.right())) + kMargin;
    const int bottom = static_cast<int>(std::ceil(bounds.bottom())) + kMargin;
    // Example: control bounds (1.3, 2.0, 20.1, 15.0) give left -1, top 0, right 23, bottom 17, so
    // corner (-1, 0) and size 24×17; the corner never lies right of or below the cell's corner.
    box.corner = CPoint(std::min(0, left), std::min(0, top));
    box.size = CSize(std::max(0, right - box.corner.x), std::max(0, bottom - box.corner.y));
    return box;
}

// Fills the glyphs of s with the pen's baseline origin at `origin`, within
// `clip`, without antialiasing.
void FillGlyphs(QImage& target, const QRect& clip, const CFont::Impl& impl, const QString& s, const QPoint& origin,
                const QColor& color)
{
    QPainter painter(&target);
    // Without antialiasing each pixel is either ink or not, which the mask copy below relies on.
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(clip);
    painter.setFont(impl.font);
    painter.setPen(color);
    painter.drawText(origin, s);
}

} // namespace

BOOL CDC::TextOut(int x, int y, const std::string& text)
{
    if (!m_bitmap || !m_bitmap->Bits())
        return FALSE;
    const CFont::Impl* impl = m_font ? m_font->GetImpl() : nullptr;
    if (!impl)
        return FALSE;
    const QString s = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    const CSize extent = GetTextExtent(text);
    const CRect area = DrawableDeviceRect();
    const int dx = x + m_origin.x, dy = y + m_origin.y;
    CRect cell(dx, dy, dx + extent.cx, dy + extent.cy);
    // In OPAQUE mode the whole cell from GetTextExtent takes the background colour before any
    // glyph is drawn.
    if (m_bkMode == OPAQUE) {
        CRect fill = cell & area;
        if (!fill.IsRectEmpty()) {
            FillDevice(m_bitmap, fill, ToPixel(m_bkColor));
            MarkDirty(fill);
        }
    }
    // Empty text still paints its background.
    if (s.isEmpty() || area.IsRectEmpty())
        return TRUE;
    const InkBox box = InkBoxOf(*impl, s);
    const CRect placed(dx + box.corner.x, dy + box.corner.y, dx + box.corner.x + box.size.cx,
                       dy + box.corner.y + box.size.cy);
    const CRect touched = placed & area;
    if (touched.IsRectEmpty())
        return TRUE;
    const QColor color(GetRValue(m_textColor), GetGValue(m_textColor), GetBValue(m_textColor));
    // At (0, 0) the mask's pixel grid and the bitmap's coincide, so filling straight into the
    // bitmap, clipped to the touched area, gives the same pixels.
    if (placed.left == 0 && placed.top == 0) {
        QImage image = m_bitmap->AsQImage();
        FillGlyphs(image, QRect(touched.left, touched.top, touched.Width(), touched.Height()), *impl, s,
                   QPoint(dx, dy + impl->ascent), color);
        MarkDirty(touched);
        return TRUE;
    }
    // A mask that cannot be allocated is reported as FALSE, after the background may already be
    // painted.
    QImage mask(box.size.cx, box.size.cy, QImage::Format_Alpha8);
    if (mask.isNull())
        return FALSE;
    mask.fill(0);
    // The cell's corner sits at -box.corner inside the mask, so ink left of or above the cell
    // lands at non-negative mask pixels.
    FillGlyphs(mask, mask.rect(), *impl, s, QPoint(-box.corner.x, impl->ascent - box.corner.y), Qt::black);
    const std::uint32_t pen = ToPixel(m_textColor);
    const int bw = m_bitmap->Width();
    std::uint32_t* bits = m_bitmap->Bits();
    const int cols = touched.Width();
    for (int py = touched.top; py < touched.bottom; ++py) {
        // The touched area lies within placed, so row and column offsets into the mask are never
        // negative.
        const uchar* m = mask.constScanLine(py - placed.top) + (touched.left - placed.left);
        std::uint32_t* d = bits + static_cast<size_t>(py) * bw + touched.left;
        int i = 0;
        // Runs of eight empty mask bytes are passed over at once.
        for (; i + 8 <= cols; i += 8) {
            // Copying into a word reads eight bytes without an unaligned access.
            std::uint64_t word;
            std::memcpy(&word, m + i, sizeof word);
            if (word == 0)
                continue;
            for (int k = i; k < i + 8; ++k)
                if (m[k])
                    d[k] = pen;
        }
        for (; i < cols; ++i)
            if (m[i])
                d[i] = pen;
    }
    MarkDirty(touched);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const char* text, int count)
{
    if (!text)
        return FALSE;
    return TextOut(x, y, count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count)));
}

// ---- free-function forms --------------------------------------------------------

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    // Each free function forwards to the context's method, and a null context gives the method's
    // failure value.
    return dc ? dc->StretchDIBits(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, info,
                                  usage, rop)
              : 0;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    return dest ? dest->BitBlt(x, y, width, height, src, xSrc, ySrc, rop) : FALSE;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    return dc ? dc->GetPixel(x, y) : CLR_INVALID;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color)
{
    return dc ? dc->SetPixelV(x, y, color) : FALSE;
}
