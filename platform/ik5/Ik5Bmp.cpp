// BMP reading and writing of the file module.
#include <cstdio>
#include <cstring>

#include "platform/ik5/Ik5Codecs.h"
#include "platform/ik5/Ik5Dib.h"

namespace ik5 {
namespace {

std::uint32_t U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

namespace {

struct BmpLayout {
    std::int32_t w = 0, h = 0;
    int bits = 0;
    bool topDown = false;
    size_t stride = 0;
    std::uint32_t offBits = 0;
    size_t palOff = 0;
    std::uint32_t clrUsed = 0;
};

// Uncompressed 8-bit and 24-bit files, bottom-up or top-down. Every offset
// and size is checked against the file before anything is read through it.
bool ParseBmp(const BYTE* data, size_t size, BmpLayout& b)
{
    if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M')
        return false;
    b.offBits = U32(data + 10);
    const BYTE* ih = data + 14;
    const std::uint32_t infoSize = U32(ih);
    if (infoSize < 40 || infoSize > size - 14)
        return false;
    b.w = static_cast<std::int32_t>(U32(ih + 4));
    const std::int32_t rawH = static_cast<std::int32_t>(U32(ih + 8));
    b.bits = U16(ih + 14);
    const std::uint32_t compression = U32(ih + 16);
    b.clrUsed = U32(ih + 32);
    if (rawH == INT32_MIN || compression != BI_RGB || (b.bits != 8 && b.bits != 24))
        return false;
    b.topDown = rawH < 0;
    b.h = b.topDown ? -rawH : rawH;
    if (!SizeAllowed(b.w, b.h))
        return false;
    b.stride = b.bits == 8 ? Stride8(b.w) : Stride24(b.w);
    if (b.offBits > size || b.stride * static_cast<size_t>(b.h) > size - b.offBits)
        return false;
    if (b.bits == 8) {
        if (b.clrUsed == 0 || b.clrUsed > 256)
            b.clrUsed = 256;
        b.palOff = 14 + static_cast<size_t>(infoSize);
        if (b.palOff > size || static_cast<size_t>(b.clrUsed) * 4 > size - b.palOff)
            return false;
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

void* LoadBmp(const BYTE* data, size_t size)
{
    BmpLayout b;
    if (!ParseBmp(data, size, b))
        return nullptr;
    void* dib = AllocDib(b.w, b.h, b.bits);
    if (!dib)
        return nullptr;
    if (b.bits == 8)
        std::memcpy(Palette(dib), data + b.palOff, static_cast<size_t>(b.clrUsed) * 4);
    for (std::int32_t y = 0; y < b.h; ++y) {
        const std::int32_t src = b.topDown ? b.h - 1 - y : y;
        std::memcpy(Row(dib, y), data + b.offBits + static_cast<size_t>(src) * b.stride, b.stride);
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
