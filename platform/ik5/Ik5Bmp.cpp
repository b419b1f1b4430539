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

// Uncompressed 8-bit and 24-bit files, bottom-up or top-down. Every offset
// and size is checked against the file before it is used.
void* LoadBmp(const BYTE* data, size_t size)
{
    if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M')
        return nullptr;
    const std::uint32_t offBits = U32(data + 10);
    const BYTE* ih = data + 14;
    const std::uint32_t infoSize = U32(ih);
    if (infoSize < 40 || infoSize > size - 14)
        return nullptr;
    const std::int32_t w = static_cast<std::int32_t>(U32(ih + 4));
    const std::int32_t rawH = static_cast<std::int32_t>(U32(ih + 8));
    const int bits = U16(ih + 14);
    const std::uint32_t compression = U32(ih + 16);
    std::uint32_t clrUsed = U32(ih + 32);
    if (rawH == INT32_MIN || compression != BI_RGB || (bits != 8 && bits != 24))
        return nullptr;
    const bool topDown = rawH < 0;
    const std::int32_t h = topDown ? -rawH : rawH;
    if (!SizeAllowed(w, h))
        return nullptr;
    const size_t stride = bits == 8 ? Stride8(w) : Stride24(w);
    if (offBits > size || stride * static_cast<size_t>(h) > size - offBits)
        return nullptr;
    void* dib = AllocDib(w, h, bits);
    if (!dib)
        return nullptr;
    if (bits == 8) {
        if (clrUsed == 0 || clrUsed > 256)
            clrUsed = 256;
        const size_t palOff = 14 + static_cast<size_t>(infoSize);
        if (palOff > size || static_cast<size_t>(clrUsed) * 4 > size - palOff) {
            std::free(dib);
            return nullptr;
        }
        std::memcpy(Palette(dib), data + palOff, static_cast<size_t>(clrUsed) * 4);
    }
    for (std::int32_t y = 0; y < h; ++y) {
        const std::int32_t src = topDown ? h - 1 - y : y;
        std::memcpy(Row(dib, y), data + offBits + static_cast<size_t>(src) * stride, stride);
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
