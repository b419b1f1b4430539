#include "dialogs/tone/PreviewArea.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace previewarea {

namespace {

// Rows of a 24-bit device-independent bitmap are padded to 4 bytes.
std::ptrdiff_t DibStride(int w) { return (3 * static_cast<std::ptrdiff_t>(w) + 3) & ~std::ptrdiff_t{3}; }

// The block a write hands over when the caller's rows are not laid out as a
// device-independent bitmap; kept between calls, as a preview runs at every
// paint.
BYTE* WriteBlock(std::size_t bytes)
{
    thread_local std::vector<BYTE> block;
    if (block.size() < bytes)
        block.resize(bytes);
    return block.data();
}

// Copies the w x h bitmap 1:1 to (0, y0) of the context: `bits` is its top
// row when topDown, else its bottom row.
void Transfer(CDC* dc, int y0, int w, int h, const BYTE* bits, bool topDown)
{
    BITMAPINFO info{};
    info.bmiHeader = BitmapHeader(w, topDown ? -h : h, 24);
    dc->StretchDIBits(0, y0, w, h, 0, 0, w, h, bits, &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

template <typename T>
void ReadRows(CDC* dc, int y0, int w, int h, T* rows, std::ptrdiff_t stride)
{
    if (w <= 0 || h <= 0)
        return;
    // The drawable part of the area (bitmap and clip, in logical pixels):
    // an empty box when the context has no bitmap to read.
    CRect box;
    dc->GetClipBox(&box);
    const CBitmap* bitmap = dc->GetCurrentBitmap();
    const std::uint32_t* bits = bitmap ? bitmap->Bits() : nullptr;
    const CPoint origin = dc->GetViewportOrg();
    const int x0 = std::clamp(static_cast<int>(box.left), 0, w);
    const int x1 = std::clamp(static_cast<int>(box.right), x0, w);
    const T outside = 255;
    for (int y = y0; y < y0 + h; ++y) {
        T* d = rows + (y - y0) * stride;
        if (!bits || y < box.top || y >= box.bottom || x0 == x1) {
            std::fill(d, d + 3 * static_cast<std::ptrdiff_t>(w), outside);
            continue;
        }
        std::fill(d, d + 3 * x0, outside);
        // Stored pixels are 0xFFRRGGBB.
        const std::uint32_t* s =
            bits + static_cast<std::ptrdiff_t>(y + origin.y) * bitmap->Width() + origin.x;
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = s[x];
            d[3 * x] = static_cast<T>(p & 0xFFu);
            d[3 * x + 1] = static_cast<T>((p >> 8) & 0xFFu);
            d[3 * x + 2] = static_cast<T>((p >> 16) & 0xFFu);
        }
        std::fill(d + 3 * x1, d + 3 * static_cast<std::ptrdiff_t>(w), outside);
    }
}

template <typename T>
void WriteRows(CDC* dc, int y0, int w, int h, const T* rows, std::ptrdiff_t stride)
{
    if (w <= 0 || h <= 0)
        return;
    const std::ptrdiff_t dib = DibStride(w);
    if constexpr (std::is_same_v<T, BYTE>) {
        if (stride == dib) {
            Transfer(dc, y0, w, h, rows, true);
            return;
        }
        if (stride == -dib) {
            Transfer(dc, y0, w, h, rows + (h - 1) * stride, false);
            return;
        }
    }
    BYTE* block = WriteBlock(static_cast<std::size_t>(dib) * h);
    for (int y = 0; y < h; ++y) {
        const T* s = rows + y * stride;
        BYTE* d = block + y * dib;
        if constexpr (std::is_same_v<T, BYTE>) {
            std::memcpy(d, s, 3 * static_cast<std::size_t>(w));
        } else {
            for (int i = 0; i < 3 * w; ++i)
                d[i] = static_cast<BYTE>(s[i]);
        }
    }
    Transfer(dc, y0, w, h, block, true);
}

template <typename T>
void ReadArea(CDC* dc, int w, int h, T* rows, std::ptrdiff_t stride)
{
    ReadRows(dc, 0, w, h, rows, stride);
}

template <typename T>
void WriteArea(CDC* dc, int w, int h, const T* rows, std::ptrdiff_t stride)
{
    WriteRows(dc, 0, w, h, rows, stride);
}

template void ReadRows<BYTE>(CDC*, int, int, int, BYTE*, std::ptrdiff_t);
template void WriteRows<BYTE>(CDC*, int, int, int, const BYTE*, std::ptrdiff_t);
template void ReadRows<int>(CDC*, int, int, int, int*, std::ptrdiff_t);
template void WriteRows<int>(CDC*, int, int, int, const int*, std::ptrdiff_t);
template void ReadArea<BYTE>(CDC*, int, int, BYTE*, std::ptrdiff_t);
template void ReadArea<int>(CDC*, int, int, int*, std::ptrdiff_t);
template void WriteArea<BYTE>(CDC*, int, int, const BYTE*, std::ptrdiff_t);
template void WriteArea<int>(CDC*, int, int, const int*, std::ptrdiff_t);

std::vector<BYTE> ReadArea(CDC* dc, int w, int h)
{
    std::vector<BYTE> out(w > 0 && h > 0 ? static_cast<std::size_t>(w) * h * 3 : 0);
    ReadArea(dc, w, h, out.data(), 3 * static_cast<std::ptrdiff_t>(w));
    return out;
}

void WriteArea(CDC* dc, const std::vector<BYTE>& pixels, int w, int h)
{
    WriteArea(dc, w, h, pixels.data(), 3 * static_cast<std::ptrdiff_t>(w));
}

}  // namespace previewarea
