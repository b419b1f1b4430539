// The preview area read and write against GetPixel and SetPixelV pixel by
// pixel, on contexts of odd sizes, with areas that leave the bitmap, moved
// origins and clips, memory and window contexts, and every row layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/tone/PreviewArea.h"
#include "platform/gdi/Gdi.h"

namespace {

struct Case {
    const char* name;
    int bitmapW, bitmapH;  // the context's bitmap
    int w, h;              // the area
    CPoint origin;         // viewport origin
    CRect clip;            // device clip, empty for none
    bool window;           // a window context over a backing bitmap
};

const Case kCases[] = {
    {"odd", 7, 5, 7, 5, {0, 0}, {}, false},
    {"beyond bitmap", 7, 5, 10, 8, {0, 0}, {}, false},
    {"inside a larger bitmap", 12, 9, 5, 3, {0, 0}, {}, false},
    {"four wide", 12, 9, 4, 3, {0, 0}, {}, false},
    {"moved origin", 9, 7, 9, 7, {-2, 1}, {}, false},
    {"clipped", 9, 7, 9, 7, {0, 0}, {1, 2, 6, 5}, false},
    {"window, clipped and moved", 6, 5, 8, 6, {1, 0}, {0, 1, 5, 4}, true},
    {"window", 11, 6, 11, 6, {0, 0}, {}, true},
};

std::uint32_t Noise(int i) { return 0xFF000000u | (static_cast<std::uint32_t>(i) * 2654435761u >> 8); }

// A context as a setup describes it, its bitmap filled with noise; a window
// context collects the areas it hands over for repainting.
struct Context {
    CBitmap bitmap;
    std::unique_ptr<CDC> dc;
    CRect handedOver;
    explicit Context(const Case& s, int seed = 0)
    {
        bitmap.CreateCompatibleBitmap(nullptr, s.bitmapW, s.bitmapH);
        for (int i = 0; i < s.bitmapW * s.bitmapH; ++i)
            bitmap.Bits()[i] = Noise(i + seed);
        if (s.window) {
            dc = std::make_unique<CWindowDC>(&bitmap, [this](const CRect& r) { handedOver |= r; });
        } else {
            dc = std::make_unique<CDC>();
            dc->CreateCompatibleDC(nullptr);
            dc->SelectObject(&bitmap);
        }
        dc->SetViewportOrg(s.origin);
        dc->SetDeviceClip(s.clip);
    }
    std::vector<std::uint32_t> Pixels() const
    {
        return std::vector<std::uint32_t>(bitmap.Bits(), bitmap.Bits() + bitmap.Width() * bitmap.Height());
    }
};

// Row layouts: row y at rows + y * stride, the buffer's first row at `first`.
enum class Layout { Packed, PaddedTopDown, PaddedBottomUp, PackedInts };
const Layout kLayouts[] = {Layout::Packed, Layout::PaddedTopDown, Layout::PaddedBottomUp, Layout::PackedInts};

template <typename T>
struct Rows {
    std::vector<T> buffer;
    std::ptrdiff_t stride;
    T* top;
    Rows(int w, int h, Layout layout)
    {
        const std::ptrdiff_t padded = (3 * w + 3) & ~3;
        const std::ptrdiff_t row = layout == Layout::PaddedTopDown || layout == Layout::PaddedBottomUp ? padded : 3 * w;
        buffer.assign(static_cast<size_t>(row) * h, T(7));
        stride = layout == Layout::PaddedBottomUp ? -row : row;
        top = layout == Layout::PaddedBottomUp ? buffer.data() + row * (h - 1) : buffer.data();
    }
    const T* At(int x, int y) const { return top + y * stride + 3 * x; }
    T* At(int x, int y) { return top + y * stride + 3 * x; }
};

template <typename T>
void CheckRead(const Case& s, Layout layout)
{
    Context ctx(s);
    Rows<T> rows(s.w, s.h, layout);
    previewarea::ReadArea(ctx.dc.get(), s.w, s.h, rows.top, rows.stride);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const COLORREF c = ctx.dc->GetPixel(x, y);
            const T* p = rows.At(x, y);
            ASSERT_EQ(p[0], T(GetBValue(c))) << x << "," << y;
            ASSERT_EQ(p[1], T(GetGValue(c))) << x << "," << y;
            ASSERT_EQ(p[2], T(GetRValue(c))) << x << "," << y;
        }
}

template <typename T>
void CheckWrite(const Case& s, Layout layout)
{
    Rows<T> rows(s.w, s.h, layout);
    int i = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            for (int ch = 0; ch < 3; ++ch, ++i)
                // Ints run from -128 to 383: only their low byte is written.
                rows.At(x, y)[ch] = sizeof(T) == 1 ? static_cast<T>(Noise(i))
                                                   : static_cast<T>(static_cast<int>(Noise(i) & 0x1FF) - 128);
    Context bySetPixel(s), byWrite(s);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const T* p = rows.At(x, y);
            bySetPixel.dc->SetPixelV(x, y, RGB(p[2], p[1], p[0]));
        }
    previewarea::WriteArea(byWrite.dc.get(), s.w, s.h, rows.top, rows.stride);
    EXPECT_EQ(byWrite.Pixels(), bySetPixel.Pixels());
    bySetPixel.dc->Flush();
    byWrite.dc->Flush();
    EXPECT_EQ(byWrite.handedOver, bySetPixel.handedOver);
}

// Runs check(case, layout, element) for every case and layout, element a
// value of the layout's element type.
template <typename Check>
void ForEveryCaseAndLayout(const Check& check)
{
    for (const Case& s : kCases)
        for (Layout layout : kLayouts) {
            SCOPED_TRACE(testing::Message() << s.name << ", layout " << static_cast<int>(layout));
            if (layout == Layout::PackedInts)
                check(s, layout, int{});
            else
                check(s, layout, BYTE{});
        }
}

TEST(PreviewArea, ReadsWhatGetPixelReadsAndWritesWhatSetPixelWrites)
{
    ForEveryCaseAndLayout([](const Case& s, Layout layout, auto element) {
        CheckRead<decltype(element)>(s, layout);
        CheckWrite<decltype(element)>(s, layout);
    });
}

// Read and written two rows at a time (the last band shorter where the
// height is odd), an area gives what it gives whole.
template <typename T>
void CheckBands(const Case& s, Layout layout)
{
    Context ctx(s);
    Rows<T> whole(s.w, s.h, layout), bands(s.w, s.h, layout);
    previewarea::ReadArea(ctx.dc.get(), s.w, s.h, whole.top, whole.stride);
    for (int y = 0; y < s.h; y += 2)
        previewarea::ReadRows(ctx.dc.get(), y, s.w, std::min(2, s.h - y), bands.At(0, y), bands.stride);
    EXPECT_EQ(bands.buffer, whole.buffer);

    for (size_t i = 0; i < whole.buffer.size(); ++i)
        whole.buffer[i] = static_cast<T>(Noise(static_cast<int>(i)) & 0xFF);
    Context byArea(s, 1), byBands(s, 1);
    previewarea::WriteArea(byArea.dc.get(), s.w, s.h, whole.top, whole.stride);
    for (int y = 0; y < s.h; y += 2)
        previewarea::WriteRows(byBands.dc.get(), y, s.w, std::min(2, s.h - y), whole.At(0, y), whole.stride);
    EXPECT_EQ(byBands.Pixels(), byArea.Pixels());
    byArea.dc->Flush();
    byBands.dc->Flush();
    EXPECT_EQ(byBands.handedOver, byArea.handedOver);
}

TEST(PreviewArea, BandsGiveWhatTheWholeAreaGives)
{
    ForEveryCaseAndLayout(
        [](const Case& s, Layout layout, auto element) { CheckBands<decltype(element)>(s, layout); });
}

TEST(PreviewArea, BufferFormsAreRowsOfThreeBytesBackToBack)
{
    const Case& s = kCases[0];  // the area is the whole bitmap
    Context ctx(s);
    const std::vector<BYTE> px = previewarea::ReadArea(ctx.dc.get(), s.w, s.h);
    ASSERT_EQ(px.size(), static_cast<size_t>(s.w) * s.h * 3);
    Rows<BYTE> rows(s.w, s.h, Layout::Packed);
    previewarea::ReadArea(ctx.dc.get(), s.w, s.h, rows.top, rows.stride);
    EXPECT_EQ(px, rows.buffer);

    Context other(s, 1);
    ASSERT_NE(other.Pixels(), ctx.Pixels());
    previewarea::WriteArea(other.dc.get(), px, s.w, s.h);
    EXPECT_EQ(other.Pixels(), ctx.Pixels());
    EXPECT_TRUE(previewarea::ReadArea(ctx.dc.get(), 0, 4).empty());
}

}  // namespace
