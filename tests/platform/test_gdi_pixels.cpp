// Pixels, fills, selection, block transfers and stretches of our device
// contexts, and the window context's repaint report.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

// A memory context with a width x height bitmap selected.
struct MemDC {
    CDC dc;
    CBitmap bitmap;
    // Holds whatever object the context had selected before `bitmap`, as `SelectObject` returned
    // it.
    CBitmap* old = nullptr;
    MemDC(int w, int h)
    {
        // The context is created first because the next line makes the bitmap compatible with it.
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        // Once the bitmap is selected, every draw and `GetPixel` on `dc` writes and reads the
        // pixels of `bitmap`.
        old = dc.SelectObject(&bitmap);
    }
};

// A 24-bit bottom-up DIB whose pixel (x, row-from-bottom r) is colour(x, r).
struct Dib {
    // Value-initialised, so every header field not set below, such as the image size and the
    // resolution, is zero.
    BITMAPINFO info{};
    std::vector<BYTE> bits;
    // The number of bytes in one stored row, padding included.
    int stride = 0;
    // `colour` receives the column and the row counted from the bottom. Its result is written in
    // the three bytes of that pixel.
    Dib(int w, int h, COLORREF (*colour)(int, int))
    {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        // Rounds the row's byte count up to a multiple of 4. With w = 3, 9 bytes become (9 + 3) &
        // ~3 = 12. With w = 4, 12 stays 12.
        stride = (w * 3 + 3) & ~3;
        // Padding filled with 0xEE rather than zero means any read of a padding byte shows up as a
        // wrong colour.
        bits.assign(static_cast<size_t>(stride) * h, 0xEE);  // padding bytes are junk
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = colour(x, r);
                // The height is positive, so the DIB is bottom-up: stored row 0 is the bottom line
                // of the picture.
                BYTE* p = &bits[static_cast<size_t>(r) * stride + x * 3];
                // DIB pixels are stored blue, green, red, the reverse of a COLORREF's low three
                // bytes.
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
    }
};

// Gives each source pixel its own colour, so a test can tell which pixel landed where. For
// example, Code(2, 1) = RGB(21, 22, 3).
COLORREF Code(int x, int r)
{
    return RGB(10 * x + 1, 20 * r + 2, 3);
}

} // namespace

// The six colours go in row-major order at (i % 5, i / 5). They fill row 0 and then pixel (0, 1),
// and each is read back unchanged.
TEST(GdiPixels, SetPixelVGetPixelExactAndOutside)
{
    MemDC m(5, 4);
    EXPECT_EQ(m.dc.GetPixel(0, 0), 0u);  // a new bitmap is black
    const COLORREF colours[] = {0x00000000, 0x00FFFFFF, 0x00123456, 0x00FF0000, 0x000000FF, 0x0000FF00};
    int i = 0;
    for (COLORREF c : colours) {
        EXPECT_TRUE(m.dc.SetPixelV(i % 5, i / 5, c));
        ++i;
    }
    i = 0;
    for (COLORREF c : colours) {
        EXPECT_EQ(m.dc.GetPixel(i % 5, i / 5), c) << i;
        ++i;
    }
    // Stored as 0x..RRGGBB in the bitmap's own memory.
    EXPECT_EQ(m.bitmap.Bits()[2] & 0xFFFFFF, 0x563412u);
    // The bitmap is 5 x 4, so x = 5 and y = 4 are each one past the last pixel.
    EXPECT_EQ(m.dc.GetPixel(5, 0), CLR_INVALID);
    EXPECT_EQ(m.dc.GetPixel(0, 4), CLR_INVALID);
    EXPECT_EQ(m.dc.GetPixel(-1, 0), CLR_INVALID);
    // Writing outside the bitmap fails rather than being silently dropped.
    EXPECT_FALSE(m.dc.SetPixelV(5, 0, 0));
    CDC none;
    // A context that was never created reads as `CLR_INVALID`.
    EXPECT_EQ(none.GetPixel(0, 0), CLR_INVALID);
}

TEST(GdiPixels, SelectObjectReturnsPrevious)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // The context object serves as its own handle.
    EXPECT_EQ(dc.GetSafeHdc(), &dc);
    CBitmap a, b;
    a.CreateCompatibleBitmap(&dc, 3, 3);
    b.CreateCompatibleBitmap(&dc, 4, 4);
    CBitmap* initial = dc.SelectObject(&a);
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->Width(), 1);  // a fresh context holds a 1 x 1 bitmap
    EXPECT_EQ(dc.SelectObject(&b), &a);
    EXPECT_EQ(dc.SelectObject(initial), &b);

    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&red);
    ASSERT_NE(oldPen, nullptr);
    // The first pen a context returns is black, and the first brush, below, is white.
    EXPECT_EQ(oldPen->Color(), 0u);
    EXPECT_EQ(dc.SelectObject(oldPen), &red);

    CBrush blue(RGB(0, 0, 255));
    CBrush* oldBrush = dc.SelectObject(&blue);
    ASSERT_NE(oldBrush, nullptr);
    EXPECT_EQ(oldBrush->Color(), 0xFFFFFFu);
    // Selecting the stock null brush returns the brush it replaced.
    CGdiObject* viaStock = dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(viaStock, &blue);
    EXPECT_TRUE(dc.GetCurrentBrush()->IsNull());
    dc.SelectObject(oldBrush);

    CFont font;
    font.CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS P明朝");
    CFont* oldFont = dc.SelectObject(&font);
    ASSERT_NE(oldFont, nullptr);
    // Going through the `CGdiObject*` overload still hands back the font that was selected.
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(oldFont)), &font);

    CBitmap uncreated;
    // A bitmap that was never created cannot be selected.
    EXPECT_EQ(dc.SelectObject(&uncreated), nullptr);

    // A zero-sized request gives a 1 x 1 bitmap; a negative one fails.
    CBitmap zero, negative;
    EXPECT_TRUE(zero.CreateCompatibleBitmap(&dc, 0, 5));
    EXPECT_EQ(zero.GetBitmapDimension(), CSize(1, 1));
    EXPECT_FALSE(negative.CreateCompatibleBitmap(&dc, -1, 5));
    // A failed creation leaves no handle behind.
    EXPECT_EQ(negative.GetSafeHandle(), nullptr);
}

TEST(GdiPixels, FillsClipToTheBitmap)
{
    MemDC m(6, 5);
    // Clipped to the bitmap, this fills x 0..2 and y 0..1, matching the first case of the check
    // below.
    m.dc.FillSolidRect(CRect(-2, -2, 3, 2), RGB(1, 2, 3));
    EXPECT_EQ(m.dc.GetBkColor(), RGB(1, 2, 3));  // as the framework's fill does
    // This overload takes x, y, width and height. The 10 x 10 request is clipped to x 4..5 and y
    // 3..4.
    m.dc.FillSolidRect(4, 3, 10, 10, RGB(9, 8, 7));
    CBrush brush(RGB(200, 100, 50));
    CRect r(2, 2, 4, 4);
    // The right and bottom edges are excluded, so the brush covers x 2..3 and y 2..3.
    m.dc.FillRect(&r, &brush);
    CBrush hollow;
    hollow.CreateStockObject(NULL_BRUSH);
    CRect all(0, 0, 6, 5);
    m.dc.FillRect(&all, &hollow);  // fills nothing
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // Pixels that no fill reached keep the black of a new bitmap.
            COLORREF expect = 0;
            if (x < 3 && y < 2) expect = RGB(1, 2, 3);
            if (x >= 4 && y >= 3) expect = RGB(9, 8, 7);
            if (x >= 2 && x < 4 && y >= 2 && y < 4) expect = RGB(200, 100, 50);
            EXPECT_EQ(m.dc.GetPixel(x, y), expect) << x << "," << y;
        }
}

TEST(GdiPixels, BitBltCopiesAndClips)
{
    MemDC src(4, 3), dst(5, 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            src.dc.SetPixelV(x, y, RGB(x, y, 7));
    dst.dc.FillSolidRect(0, 0, 5, 5, 0xFFFFFF);
    // The block lands at columns 1..4 and rows 2..4, and source pixel (x, y) goes to (x + 1, y +
    // 2). So source (3, 2) appears at (4, 4).
    EXPECT_TRUE(dst.dc.BitBlt(1, 2, 4, 3, &src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.dc.GetPixel(0, 2), 0xFFFFFFu);
    EXPECT_EQ(dst.dc.GetPixel(1, 2), RGB(0, 0, 7));
    EXPECT_EQ(dst.dc.GetPixel(4, 4), RGB(3, 2, 7));
    EXPECT_EQ(dst.dc.GetPixel(2, 1), 0xFFFFFFu);
    // Source partly outside: only the part that exists is copied.
    dst.dc.FillSolidRect(0, 0, 5, 5, 0xFFFFFF);
    // From source origin (2, 1) only columns 2..3 and rows 1..2 exist. So only the destination's
    // top-left 2 x 2 changes.
    EXPECT_TRUE(dst.dc.BitBlt(0, 0, 5, 5, &src.dc, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(2, 1, 7));
    EXPECT_EQ(dst.dc.GetPixel(1, 1), RGB(3, 2, 7));
    EXPECT_EQ(dst.dc.GetPixel(2, 0), 0xFFFFFFu);
    EXPECT_EQ(dst.dc.GetPixel(0, 2), 0xFFFFFFu);
    // Overlapping copy inside one bitmap moves the block intact.
    MemDC one(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            one.dc.SetPixelV(x, y, RGB(x, y, 0));
    EXPECT_TRUE(one.dc.BitBlt(1, 1, 3, 3, &one.dc, 0, 0, SRCCOPY));
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(one.dc.GetPixel(x, y), RGB(x - 1, y - 1, 0));
}

TEST(GdiPixels, StretchDIBitsOneToOneBottomUpAndPadded)
{
    // 3 pixels = 9 bytes per row, padded to 12.
    const Dib dib(3, 2, Code);
    ASSERT_EQ(dib.stride, 12);
    MemDC m(3, 2);
    // This form takes the context as its first argument and returns the number of rows copied, 2
    // here.
    EXPECT_EQ(StretchDIBits(&m.dc, 0, 0, 3, 2, 0, 0, 3, 2, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(m.dc.GetPixel(x, y), Code(x, 1 - y)) << x << "," << y;  // the bottom row is last on screen
}

TEST(GdiPixels, StretchDIBitsNearestEnlargeAndReduce)
{
    const Dib dib(4, 3, Code);
    // Enlarge 4 x 3 -> 8 x 6: each pixel doubled.
    MemDC big(8, 6);
    // Scaling by 2 sends device (x, y) to source column x / 2. Counted from the bottom, that is
    // row r = 2 - y / 2.
    big.dc.StretchDIBits(0, 0, 8, 6, 0, 0, 4, 3, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(big.dc.GetPixel(x, y), Code(x / 2, 2 - y / 2)) << x << "," << y;
    // Enlarge 4 -> 10 columns: column i shows source floor(i * 4 / 10).
    MemDC odd(10, 3);
    odd.dc.StretchDIBits(0, 0, 10, 3, 0, 0, 4, 3, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
    // floor(i * 4 / 10) gives 1.2 -> 1 at i = 3, 2 at i = 5 and 3.2 -> 3 at i = 8.
    const int expectCols[10] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(odd.dc.GetPixel(x, 0), Code(expectCols[x], 2)) << x;
    // Reduce 4 x 3 -> 2 x 1: columns 0 and 2, the top row.
    MemDC small(2, 1);
    // Halving the width takes columns 0 and 2. The single row takes the source's top row, r = 2.
    small.dc.StretchDIBits(0, 0, 2, 1, 0, 0, 4, 3, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(small.dc.GetPixel(0, 0), Code(0, 2));
    EXPECT_EQ(small.dc.GetPixel(1, 0), Code(2, 2));
}

TEST(GdiPixels, StretchDIBitsPlacementAndSourceOrigin)
{
    const Dib dib(4, 3, Code);
    MemDC m(6, 6);
    // The white background shows which pixels the stretch left untouched.
    m.dc.FillSolidRect(0, 0, 6, 6, 0xFFFFFF);
    // Source rectangle (1, 1) 2 x 2 counted from the lower-left corner:
    // columns 1..2 of the rows 1..2 from the bottom.
    m.dc.StretchDIBits(3, 4, 2, 2, 1, 1, 2, 2, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
    // The destination's top row shows the upper row of the source rectangle, r = 2. Device row 5
    // shows r = 1.
    EXPECT_EQ(m.dc.GetPixel(3, 4), Code(1, 2));
    EXPECT_EQ(m.dc.GetPixel(4, 4), Code(2, 2));
    EXPECT_EQ(m.dc.GetPixel(3, 5), Code(1, 1));
    EXPECT_EQ(m.dc.GetPixel(4, 5), Code(2, 1));
    EXPECT_EQ(m.dc.GetPixel(2, 4), 0xFFFFFFu);
    EXPECT_EQ(m.dc.GetPixel(5, 5), 0xFFFFFFu);
    // Destination partly outside the bitmap: the visible part only.
    MemDC c(2, 2);
    // The destination starts at (-2, -1). So device (0, 0) shows source column 2, one row below
    // the top (r = 1), and device (1, 1) shows column 3, r = 0.
    c.dc.StretchDIBits(-2, -1, 4, 3, 0, 0, 4, 3, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.dc.GetPixel(0, 0), Code(2, 1));
    EXPECT_EQ(c.dc.GetPixel(1, 1), Code(3, 0));
    // A 32-bit source is not padded.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    // The compression field stays at its value-initialised zero, which is `BI_RGB`.
    info.bmiHeader.biBitCount = 32;
    // Each pixel is blue, green, red and one unused byte. A 1-wide row is 4 bytes, already
    // aligned. The first row is the bottom one on screen, so device y = 1 gets RGB(3, 2, 1).
    const BYTE bits32[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    MemDC d(1, 2);
    EXPECT_EQ(d.dc.StretchDIBits(0, 0, 1, 2, 0, 0, 1, 2, bits32, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(d.dc.GetPixel(0, 0), RGB(6, 5, 4));
    EXPECT_EQ(d.dc.GetPixel(0, 1), RGB(3, 2, 1));
}

TEST(GdiPixels, WindowContextReportsTheDrawnArea)
{
    CBitmap backing;
    backing.CreateCompatibleBitmap(nullptr, 20, 10);
    std::vector<CRect> reports;
    {
        // The context draws straight into `backing` and passes each changed rectangle to the
        // callback.
        CWindowDC dc(&backing, [&](const CRect& r) { reports.push_back(r); });
        EXPECT_EQ(dc.GetSafeHdc(), &dc);
        CBitmap other;
        other.CreateCompatibleBitmap(nullptr, 2, 2);
        EXPECT_EQ(dc.SelectObject(&other), nullptr);  // the window's bitmap stays
        dc.SetPixelV(3, 4, RGB(1, 1, 1));
        dc.SetPixelV(7, 2, RGB(1, 1, 1));
        // Changes are held back until `Flush`.
        EXPECT_TRUE(reports.empty());
        dc.Flush();
        ASSERT_EQ(reports.size(), 1u);
        // The box around pixels (3, 4) and (7, 2), with the right and bottom edges exclusive.
        EXPECT_EQ(reports[0], CRect(3, 2, 8, 5));
        dc.FillSolidRect(15, 8, 10, 10, 0);  // clipped to the bitmap
        EXPECT_EQ(dc.GetPixel(7, 2), RGB(1, 1, 1));
    }
    // Leaving the scope reported the pending fill, clipped to 15..20 by 8..10.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], CRect(15, 8, 20, 10));
    // Index 4 * 20 + 3 is pixel (3, 4): one value per pixel, rows top-down, 20 per row.
    EXPECT_EQ(backing.Bits()[4 * 20 + 3] & 0xFFFFFF, 0x010101u);
    // The backing image as Qt sees it.
    const QImage image = backing.AsQImage();
    EXPECT_EQ(image.pixel(3, 4), qRgb(1, 1, 1));
}

TEST(GdiPixels, ViewportOriginAndDeviceClip)
{
    CBitmap backing;
    backing.CreateCompatibleBitmap(nullptr, 10, 10);
    CWindowDC dc(&backing, nullptr);
    dc.SetViewportOrg(-5, -3);  // as a view scrolled to (5, 3)
    dc.SetPixelV(6, 4, RGB(9, 9, 9));
    EXPECT_EQ(backing.Bits()[1 * 10 + 1] & 0xFFFFFF, 0x090909u);
    EXPECT_EQ(dc.GetPixel(6, 4), RGB(9, 9, 9));
    CRect box;
    dc.GetClipBox(&box);
    // The clip box is in logical units: the device's 0..10 shifted by +5 and +3.
    EXPECT_EQ(box, CRect(5, 3, 15, 13));
    dc.SetViewportOrg(0, 0);
    // The device clip confines drawing to x 2..3 and y 2..3.
    dc.SetDeviceClip(CRect(2, 2, 4, 4));
    dc.FillSolidRect(0, 0, 10, 10, RGB(5, 5, 5));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(5, 5, 5));
    // Reads outside the device clip return `CLR_INVALID` too.
    EXPECT_EQ(dc.GetPixel(4, 4), CLR_INVALID);
    // Pixel (5, 5) lies outside the clip, so the fill left it black.
    EXPECT_EQ(backing.Bits()[5 * 10 + 5] & 0xFFFFFF, 0u);
}
