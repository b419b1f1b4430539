#pragma once
// The framework's basic types and macros, as the program's code uses them.
#include <cstdint>
#include <cstddef>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using COLORREF = std::uint32_t;   // 0x00BBGGRR
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HGLOBAL = void*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// number * numerator / denominator in 64 bits, rounded half away from zero;
// -1 when the denominator is 0.
inline int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long p = static_cast<long long>(number) * numerator;
    long long d = denominator;
    bool neg = (p < 0) != (d < 0);
    if (p < 0) p = -p;
    if (d < 0) d = -d;
    long long q = (p + d / 2) / d;
    return static_cast<int>(neg ? -q : q);
}

// Window messages (numbers as the framework's).
constexpr UINT WM_USER = 0x0400;

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr DWORD BI_RGB = 0;

// The information header of an uncompressed w x h bitmap of `bits` bits a
// pixel (h negative: the top row first), the other fields zero.
inline BITMAPINFOHEADER BitmapHeader(int w, int h, WORD bits)
{
    BITMAPINFOHEADER hd{};
    hd.biSize = sizeof(BITMAPINFOHEADER);
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = bits;
    hd.biCompression = BI_RGB;
    return hd;
}

// A row of width 8-bit colour indices as blue, green, red bytes through a
// colour table. The walk runs from the right so that a row may be expanded in
// place (out == index): index x is read before pixel x (bytes 3x to 3x + 2)
// is written.
inline void ExpandIndexedRow(const BYTE* index, const RGBQUAD* palette, int width, BYTE* out)
{
    for (int x = width - 1; x >= 0; --x) {
        const RGBQUAD& q = palette[index[x]];
        out[x * 3 + 0] = q.rgbBlue;
        out[x * 3 + 1] = q.rgbGreen;
        out[x * 3 + 2] = q.rgbRed;
    }
}
