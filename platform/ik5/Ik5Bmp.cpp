// BMP reading and writing of the file module.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ik5/Ik5Codecs.h"
#include "platform/ik5/Ik5Dib.h"

namespace ik5 {
namespace {

std::uint32_t U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

namespace {

constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;

struct BmpLayout {
    std::int32_t w = 0, h = 0;
    int bits = 0;                  // bits a pixel in the file
    std::uint32_t compression = 0;
    bool topDown = false;
    size_t stride = 0;             // file row size of an uncompressed file
    std::uint32_t offBits = 0;
    std::uint32_t infoSize = 0;
    size_t palOff = 0;
    std::uint32_t clrUsed = 0;     // palette entries read (palette files)
    size_t maskOff = 0;            // where the red, green, blue masks are

    bool Paletted() const { return bits <= 8; }
};

// Everything that can be checked from the two headers (the first 54 bytes)
// and the file's size: the combination of bit count and compression, a sane
// size, and that the pixel rows, the palette and the masks lie inside the
// file. Uncompressed 1-, 4-, 8-, 16-, 24- and 32-bit files, bottom-up or
// top-down; RLE8 and RLE4 (bottom-up only); 16- and 32-bit bit fields with
// the masks after a 40-byte header or inside a larger one (V2 to V5).
bool ParseBmp(const BYTE* head, size_t fileSize, BmpLayout& b)
{
    if (fileSize < 14 + 40 || head[0] != 'B' || head[1] != 'M')
        return false;
    b.offBits = U32(head + 10);
    const BYTE* ih = head + 14;
    b.infoSize = U32(ih);
    if (b.infoSize < 40 || b.infoSize > fileSize - 14)
        return false;
    b.w = static_cast<std::int32_t>(U32(ih + 4));
    const std::int32_t rawH = static_cast<std::int32_t>(U32(ih + 8));
    b.bits = U16(ih + 14);
    b.compression = U32(ih + 16);
    b.clrUsed = U32(ih + 32);
    if (rawH == INT32_MIN)
        return false;
    b.topDown = rawH < 0;
    b.h = b.topDown ? -rawH : rawH;
    if (!SizeAllowed(b.w, b.h))
        return false;
    switch (b.compression) {
    case BI_RGB:
        if (b.bits != 1 && b.bits != 4 && b.bits != 8 && b.bits != 16 && b.bits != 24 && b.bits != 32)
            return false;
        break;
    case kRle8:
    case kRle4:
        // Compressed rows run from the bottom up only.
        if (b.bits != (b.compression == kRle8 ? 8 : 4) || b.topDown)
            return false;
        break;
    case kBitfields:
        if (b.bits != 16 && b.bits != 32)
            return false;
        b.maskOff = 14 + (b.infoSize >= 52 ? 40 : static_cast<size_t>(b.infoSize));
        if (b.maskOff + 12 > fileSize)
            return false;
        break;
    default:
        return false;
    }
    if (b.offBits > fileSize)
        return false;
    if (b.compression == BI_RGB || b.compression == kBitfields) {
        b.stride = (static_cast<size_t>(b.w) * static_cast<size_t>(b.bits) + 31) / 32 * 4;
        if (b.stride * static_cast<size_t>(b.h) > fileSize - b.offBits)
            return false;
    }
    if (b.Paletted()) {
        const std::uint32_t entries = 1u << b.bits;
        if (b.clrUsed == 0 || b.clrUsed > entries)
            b.clrUsed = entries;
        b.palOff = 14 + static_cast<size_t>(b.infoSize);
        if (b.palOff > fileSize || static_cast<size_t>(b.clrUsed) * 4 > fileSize - b.palOff)
            return false;
    }
    return true;
}

// One colour channel of a bit-field pixel: the bits under the mask scaled
// to 0..255 (rounded); an empty mask gives 0.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Channel(std::uint32_t m) : mask(m)
    {
        if (!mask)
            return;
        while (!((mask >> shift) & 1u))
            ++shift;
        max = mask >> shift;
    }
    BYTE operator()(std::uint32_t pixel) const
    {
        if (!max)
            return 0;
        const std::uint64_t v = (pixel & mask) >> shift;
        return static_cast<BYTE>((v * 255 + max / 2) / max);
    }
};

// Decodes RLE8 or RLE4 data into the index rows of an 8-bit bitmap (row 0
// at the bottom, as in the file). Runs past the right edge are clipped,
// skipped pixels keep index 0. False when the data ends before the
// end-of-bitmap escape and before the top row is done.
bool DecodeRle(const BYTE* p, const BYTE* end, const BmpLayout& b, void* dib)
{
    const bool four = b.compression == kRle4;
    std::int64_t x = 0, y = 0;
    auto put = [&](int index) {
        if (x < b.w && y < b.h)
            Row(dib, static_cast<int>(y))[x] = static_cast<BYTE>(index);
        ++x;
    };
    while (y < b.h) {
        if (end - p < 2)
            return false;
        const int n = p[0];
        const int c = p[1];
        p += 2;
        if (n > 0) {
            // A run of n pixels; RLE4 alternates the two nibbles of c.
            for (int i = 0; i < n && x < b.w; ++i)
                put(four ? ((i & 1) ? (c & 0x0F) : (c >> 4)) : c);
            continue;
        }
        if (c == 0) {          // end of line
            x = 0;
            ++y;
        } else if (c == 1) {   // end of bitmap
            return true;
        } else if (c == 2) {   // delta: right and up
            if (end - p < 2)
                return false;
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            // c pixels given one by one, padded to an even byte count.
            const size_t bytes = four ? (static_cast<size_t>(c) + 1) / 2 : static_cast<size_t>(c);
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (static_cast<size_t>(end - p) < bytes)
                return false;
            for (int i = 0; i < c; ++i)
                put(four ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
            p += std::min(padded, static_cast<size_t>(end - p));
        }
    }
    return true;
}

}  // namespace

// ParseBmp reads no byte beyond the first 54; the rest is only compared
// with the file's size.
bool SizeBmp(const BYTE* head, size_t fileSize, int& w, int& h)
{
    BmpLayout b;
    if (fileSize < 54 || !ParseBmp(head, fileSize, b))
        return false;
    w = b.w;
    h = b.h;
    return true;
}

// Palette files (1, 4, 8 bits, RLE) come out as 8-bit bitmaps with their
// colour table, the others as 24 bits.
void* LoadBmp(const BYTE* data, size_t size)
{
    BmpLayout b;
    if (!ParseBmp(data, size, b))
        return nullptr;
    void* dib = AllocDib(b.w, b.h, b.Paletted() ? 8 : 24);
    if (!dib)
        return nullptr;
    const BYTE* pixels = data + b.offBits;
    if (b.Paletted())
        std::memcpy(Palette(dib), data + b.palOff, static_cast<size_t>(b.clrUsed) * 4);
    if (b.compression == kRle8 || b.compression == kRle4) {
        if (!DecodeRle(pixels, data + size, b, dib)) {
            std::free(dib);
            return nullptr;
        }
        return dib;
    }
    const size_t w = static_cast<size_t>(b.w);
    if (b.bits == 8 || b.bits == 24) {
        const size_t n = w * static_cast<size_t>(b.bits / 8);
        for (std::int32_t y = 0; y < b.h; ++y) {
            const std::int32_t src = b.topDown ? b.h - 1 - y : y;
            std::memcpy(Row(dib, y), pixels + static_cast<size_t>(src) * b.stride, n);
        }
        return dib;
    }
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};   // 16 bits: 5-5-5
    if (b.bits == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (b.compression == kBitfields)
        for (int i = 0; i < 3; ++i)
            masks[i] = U32(data + b.maskOff + 4 * i);
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (std::int32_t y = 0; y < b.h; ++y) {
        const std::int32_t src = b.topDown ? b.h - 1 - y : y;
        const BYTE* s = pixels + static_cast<size_t>(src) * b.stride;
        BYTE* d = Row(dib, y);
        for (size_t x = 0; x < w; ++x) {
            switch (b.bits) {
            case 1:
                d[x] = (s[x / 8] >> (7 - x % 8)) & 1;
                break;
            case 4:
                d[x] = (x & 1) ? (s[x / 2] & 0x0F) : (s[x / 2] >> 4);
                break;
            default: {
                const std::uint32_t v = b.bits == 16 ? U16(s + x * 2) : U32(s + x * 4);
                d[x * 3 + 0] = blue(v);
                d[x * 3 + 1] = green(v);
                d[x * 3 + 2] = red(v);
                break;
            }
            }
        }
    }
    return dib;
}

bool SaveBmp(std::FILE* f, void* dib)
{
    const BITMAPINFOHEADER* hd = Header(dib);
    const size_t image = Stride24(hd->biWidth) * static_cast<size_t>(hd->biHeight);
    if (image + 54 > 0xFFFFFFFFu)
        return false;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfSize = static_cast<DWORD>(54 + image);
    fh.bfOffBits = 54;
    BITMAPINFOHEADER ih = *hd;
    ih.biSize = 40;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = static_cast<DWORD>(image);
    ih.biClrUsed = 0;
    return std::fwrite(&fh, sizeof fh, 1, f) == 1 && std::fwrite(&ih, sizeof ih, 1, f) == 1 &&
           std::fwrite(Bits(dib), 1, image, f) == image;
}

}  // namespace ik5
