#pragma once
// Packed bitmaps inside the codec modules.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/sys/HugePages.h"
#include "platform/sys/Types.h"

namespace ik5 {

// Largest image accepted from a file or asked for: 2^28 pixels, no side
// beyond 2^20. Checked before anything is allocated.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;
constexpr std::int64_t kMaxSide = std::int64_t(1) << 20;

inline bool SizeAllowed(std::int64_t w, std::int64_t h)
{
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

inline size_t Stride24(int w) { return (static_cast<size_t>(w) * 3 + 3) & ~size_t(3); }
inline size_t Stride8(int w) { return (static_cast<size_t>(w) + 3) & ~size_t(3); }

constexpr size_t kHeaderSize = 40;
constexpr size_t kPaletteSize = 256 * 4;

inline BITMAPINFOHEADER* Header(void* dib) { return static_cast<BITMAPINFOHEADER*>(dib); }

inline size_t BitsOffset(int bits) { return bits == 8 ? kHeaderSize + kPaletteSize : kHeaderSize; }

inline BYTE* Bits(void* dib)
{
    return static_cast<BYTE*>(dib) + BitsOffset(Header(dib)->biBitCount);
}

// Row y of the bitmap in memory order (0 = bottom row of the picture).
inline BYTE* Row(void* dib, int y)
{
    const BITMAPINFOHEADER* h = Header(dib);
    size_t stride = h->biBitCount == 8 ? Stride8(h->biWidth) : Stride24(h->biWidth);
    return Bits(dib) + static_cast<size_t>(y) * stride;
}

// A zero-filled packed bitmap of 8 or 24 bits, header filled in; null when
// the size is refused or memory is short.
inline void* AllocDib(int w, int h, int bits)
{
    if (!SizeAllowed(w, h) || (bits != 8 && bits != 24))
        return nullptr;
    size_t stride = bits == 8 ? Stride8(w) : Stride24(w);
    size_t image = stride * static_cast<size_t>(h);
    void* dib = std::calloc(1, BitsOffset(bits) + image);
    if (!dib)
        return nullptr;
    ::AdviseHugePages(dib, BitsOffset(bits) + image);
    BITMAPINFOHEADER* hd = Header(dib);
    *hd = BitmapHeader(w, h, static_cast<WORD>(bits));
    hd->biSizeImage = static_cast<DWORD>(image);
    hd->biClrUsed = bits == 8 ? 256 : 0;
    return dib;
}

inline RGBQUAD* Palette(void* dib)
{
    return reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(dib) + kHeaderSize);
}

inline void SetGreyPalette(void* dib)
{
    RGBQUAD* p = Palette(dib);
    for (int i = 0; i < 256; ++i)
        p[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
}

// A handle the savers accept: a 24-bit bitmap of a sane size.
inline bool IsSavable(const void* dib)
{
    if (!dib)
        return false;
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(dib);
    return h->biSize == 40 && h->biBitCount == 24 && SizeAllowed(h->biWidth, h->biHeight);
}

}  // namespace ik5
