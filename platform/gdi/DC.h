#pragma once
// Device contexts. Every context draws into a CBitmap in memory: a memory
// context into the bitmap selected into it, a window context into the
// backing bitmap of a window. Pixel reads and writes, fills, block transfers
// and stretches are exact; only text goes through Qt's raster engine (without
// antialiasing).
//
// Coordinates are logical: the device pixel is (x + viewport origin x,
// y + viewport origin y); drawing is clipped to the bitmap and to the clip
// rectangle the owner set.
#include <functional>
#include <string>

#include "platform/gdi/GdiObjects.h"

class CRgn;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory context (the other context only names the kind; it may be
    // null). It starts with a 1 x 1 black bitmap, the black pen, the white
    // brush, the system font, black text on an opaque white background,
    // R2_COPYPEN.
    BOOL CreateCompatibleDC(CDC* other);
    BOOL DeleteDC();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC dc) { return dc; }
    HDC m_hDC = nullptr;  // this context once it can draw, else null

    // Selection; each returns the object selected before (null on failure).
    // A window or printer context has a fixed bitmap: selecting one there
    // fails.
    CBitmap* SelectObject(CBitmap* bitmap);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CGdiObject* SelectObject(CGdiObject* object);  // by the object's kind
    CGdiObject* SelectStockObject(int index);
    CBitmap* GetCurrentBitmap() const { return m_bitmap; }
    CPen* GetCurrentPen() const { return m_pen; }
    CBrush* GetCurrentBrush() const { return m_brush; }
    CFont* GetCurrentFont() const { return m_font; }

    // Pixels. GetPixel gives 0x00BBGGRR, or CLR_INVALID outside the bitmap
    // or the clip.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    BOOL SetPixelV(int x, int y, COLORREF color);
    BOOL SetPixelV(POINT p, COLORREF color) { return SetPixelV(p.x, p.y, color); }
    COLORREF SetPixel(int x, int y, COLORREF color);  // returns the colour set, or CLR_INVALID
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }

    // Fills (not affected by the mix mode). FillSolidRect leaves the
    // background colour set to the fill colour, as the framework's own does.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillRect(LPCRECT rect, CBrush* brush);  // a null brush fills nothing

    // Block transfers. BitBlt copies from another context (or this one;
    // overlapping copies are safe). Operations: SRCCOPY, SRCPAINT, SRCAND,
    // SRCINVERT, NOTSRCCOPY, DSTINVERT, BLACKNESS, WHITENESS.
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    // Stretches the source rectangle of a device-independent bitmap (24 or
    // 32 bits, or 8 bits with its colour table; bottom-up when biHeight > 0,
    // top-down when negative; rows padded to 4 bytes) onto the destination
    // rectangle with SRCCOPY. The source origin (xSrc, ySrc) counts from the
    // bitmap's lower-left corner for a bottom-up bitmap, as the Windows call
    // does. Nearest rule, whatever the stretch mode: destination column i
    // (0 <= i < |destWidth|, counted from the destination's left edge) shows
    // source column floor(i * |srcWidth| / |destWidth|) counted from the
    // source rectangle's left edge, in 64-bit integers; rows alike, counted
    // from the top of both rectangles. So enlarging repeats each pixel and
    // reducing drops evenly spread pixels, always keeping the first. Source
    // pixels outside the bitmap leave their destination pixels alone. Sizes
    // must be positive (no mirroring). Returns the number of source rows
    // (srcHeight) or 0 on failure (bad header, compression, size or rop).
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_stretchMode; }

    // Lines with the selected pen. LineTo draws from the current position to
    // (x, y) leaving out the end pixel and moves the current position there.
    // The pixels are those of a Bresenham walk: one pixel per step along the
    // major axis, the minor coordinate being the exact one rounded to the
    // nearest integer (exact halves round toward the start point). Dotted
    // and dashed patterns restart at MoveTo and continue across LineTo.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_pos; }
    BOOL Polyline(const POINT* points, int count);

    // Shapes in the box (l, t, r, b) (normalised), pixels l..r-1, t..b-1:
    // the pen draws the outline (rectangle: the box's border pixels;
    // ellipse: the pixels of the elliptic region of the box that have a
    // 4-neighbour outside it), the brush fills the rest; a null brush leaves
    // the inside alone. With the null pen the brush fills l..r-2, t..b-2 for
    // a rectangle and the whole elliptic region for an ellipse.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    // Fills a region with a brush (mix mode applies).
    BOOL FillRgn(CRgn* region, CBrush* brush);

    // Mix mode of lines and shapes (R2_COPYPEN, R2_XORPEN, R2_NOT, …);
    // pixels, fills, blits and text ignore it.
    int SetROP2(int mode);
    int GetROP2() const { return m_rop2; }

    // Text with the selected font; (x, y) is the top-left corner of the text
    // cell. In OPAQUE mode the cell (x, y, x + extent.cx, y + extent.cy) is
    // first filled with the background colour. Text is UTF-8. The same text
    // in the same font sets the same pixels wherever it is drawn (moved by
    // whole pixels, by the origin or on another bitmap), clipped alike.
    BOOL TextOut(int x, int y, const std::string& text);
    BOOL TextOut(int x, int y, const char* text, int count);
    CSize GetTextExtent(const std::string& text) const;
    CSize GetTextExtent(const char* text, int count) const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }

    // Logical origin (the scroll views move it) and clipping.
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const { return m_origin; }
    // The drawable rectangle in logical coordinates (bitmap ∩ clip).
    int GetClipBox(LPRECT rect) const;
    // Owner-side clip in device pixels (e.g. a paint's invalid rectangle);
    // an empty rectangle removes it.
    void SetDeviceClip(const CRect& deviceRect);

    // Hands the area drawn since the last flush to the owner (window
    // contexts); memory contexts have no owner and only forget the area.
    void Flush();

    // HORZRES and VERTRES: the drawing surface in pixels (here the selected
    // bitmap); LOGPIXELSX and LOGPIXELSY: 96, the resolution our fonts are
    // made for. Other indices give 0.
    virtual int GetDeviceCaps(int index) const;
    // True for a context that prints (see CPrinterDC).
    BOOL IsPrinting() const { return m_bPrinting; }
    BOOL m_bPrinting = FALSE;

protected:
    // Drawing target of a window context (see CWindowDC).
    void AttachBacking(CBitmap* backing, std::function<void(const CRect&)> changed);

    // Device-space helpers shared by the drawing code.
    CRect DrawableDeviceRect() const;
    void MarkDirty(const CRect& deviceRect);
    void PutMix(int dx, int dy, std::uint32_t pen);  // device pixel, mix mode, no clip test
    void DrawPenPixel(int x, int y);                 // logical pixel with the pen and its style
    void FillSpanMix(int dy, int dx0, int dx1, std::uint32_t rgb);  // device span, mix mode, clipped
    void ResetDefaults();

    CBitmap* m_bitmap = nullptr;
    CPen* m_pen = nullptr;
    CBrush* m_brush = nullptr;
    CFont* m_font = nullptr;
    bool m_window = false;
    std::function<void(const CRect&)> m_changed;

    CPoint m_pos;
    CPoint m_origin;
    CRect m_clip;  // device pixels; empty = none
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    int m_rop2 = R2_COPYPEN;
    int m_stretchMode = BLACKONWHITE;
    int m_styleStep = 0;  // position in the pen's dash pattern
    CRect m_dirty;        // device pixels drawn since the last flush

    // Objects a fresh context holds, owned by it.
    CBitmap m_defaultBitmap;
    CPen m_defaultPen;
    CBrush m_defaultBrush;
    CFont m_defaultFont;
};

// A context over a bitmap that someone else owns, typically a window's
// backing image. Drawing goes straight into `backing`; the area drawn is
// collected and handed to `changed` (in the bitmap's pixels) by Flush() and
// by the destructor, so the owner can repaint that part of the window. The
// bitmap must outlive the context and keep its size while the context draws
// (the owner re-creates a context after resizing its backing bitmap).
// A paint context is built on this one by the window layer: it derives from
// CWindowDC, passes the window's backing bitmap and repaint callback, may
// limit drawing with SetDeviceClip(invalid rectangle) and fills its
// PAINTSTRUCT.
class CWindowDC : public CDC {
public:
    CWindowDC(CBitmap* backing, std::function<void(const CRect&)> changed);
    ~CWindowDC() override;
};

// Free-function forms of the calls the image code makes on a context.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
COLORREF GetPixel(HDC dc, int x, int y);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
