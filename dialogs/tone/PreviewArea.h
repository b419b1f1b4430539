#pragma once
// The preview routines' way in and out of a device context: the w x h area
// at the context's top-left corner read into rows of blue, green, red values
// (row 0 the top row), and such rows written back.
//
// The read gives exactly what GetPixel would give pixel by pixel, and the
// write leaves the context exactly as SetPixelV pixel by pixel would (the
// same pixels set, the same area handed to a window for repainting), but
// both work a row at a time: the read takes the rows of the context's bitmap
// directly, the write hands the whole area over in one transfer. A pixel
// outside the context's bitmap or clip reads as 255, 255, 255 (GetPixel's
// CLR_INVALID) and is not written.
//
// Rows are three values a pixel, blue first; row y starts at
// rows + y * stride, so a negative stride walks a picture stored bottom row
// first (pass the address of its top row). The values are bytes or ints; an
// int is written as its low byte, as RGB() takes it.
#include <cstddef>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/sys/Types.h"

namespace previewarea {

template <typename T>
void ReadArea(CDC* dc, int w, int h, T* rows, std::ptrdiff_t stride);
template <typename T>
void WriteArea(CDC* dc, int w, int h, const T* rows, std::ptrdiff_t stride);

// The same for a band of the area: its h rows from row y0 down (rows[0] is
// row y0), so that a large area can be read a band at a time on several
// threads (the read only reads the context) or written as its rows are
// made. Band by band they give exactly what the whole area gives at once.
template <typename T>
void ReadRows(CDC* dc, int y0, int w, int h, T* rows, std::ptrdiff_t stride);
template <typename T>
void WriteRows(CDC* dc, int y0, int w, int h, const T* rows, std::ptrdiff_t stride);

// The area as bytes stored back to back (3 * w a row), and back.
std::vector<BYTE> ReadArea(CDC* dc, int w, int h);
void WriteArea(CDC* dc, const std::vector<BYTE>& pixels, int w, int h);

// A preview routine's frame around a rule on the area's bytes: the w x h
// area of `mem` read into a source buffer, the result buffer starting as a
// copy of it (or zeroed, for a rule that writes every pixel itself),
// rule(src, dst) run on the two (rows from the top, 3 * w bytes apart) and the
// result written into `area`. An empty area does nothing.
enum class Result { CopyOfSource, Zeroed };
template <typename Rule>
void RunOnArea(CDC* mem, CDC* area, int w, int h, Result start, Rule&& rule)
{
    if (w <= 0 || h <= 0)
        return;
    std::vector<BYTE> src = ReadArea(mem, w, h);
    std::vector<BYTE> dst = start == Result::CopyOfSource ? src : std::vector<BYTE>(src.size());
    rule(src.data(), dst.data());
    WriteArea(area, dst, w, h);
}

// An effect family's plane (src, dst, stride, w, h; its other members as
// their defaults) over the two buffers: row 0 the area's top row, or its
// bottom row as in the image's own row order.
template <typename Plane>
Plane TopDown(const BYTE* src, BYTE* dst, int w, int h)
{
    Plane p{};
    p.src = src;
    p.dst = dst;
    p.stride = 3 * static_cast<std::ptrdiff_t>(w);
    p.w = w;
    p.h = h;
    return p;
}
template <typename Plane>
Plane BottomUp(const BYTE* src, BYTE* dst, int w, int h)
{
    const std::ptrdiff_t last = 3 * static_cast<std::ptrdiff_t>(w) * (h - 1);
    Plane p = TopDown<Plane>(src + last, dst + last, w, h);
    p.stride = -p.stride;
    return p;
}

extern template void ReadRows<BYTE>(CDC*, int, int, int, BYTE*, std::ptrdiff_t);
extern template void WriteRows<BYTE>(CDC*, int, int, int, const BYTE*, std::ptrdiff_t);
extern template void ReadRows<int>(CDC*, int, int, int, int*, std::ptrdiff_t);
extern template void WriteRows<int>(CDC*, int, int, int, const int*, std::ptrdiff_t);
extern template void ReadArea<BYTE>(CDC*, int, int, BYTE*, std::ptrdiff_t);
extern template void ReadArea<int>(CDC*, int, int, int*, std::ptrdiff_t);
extern template void WriteArea<BYTE>(CDC*, int, int, const BYTE*, std::ptrdiff_t);
extern template void WriteArea<int>(CDC*, int, int, const int*, std::ptrdiff_t);

}  // namespace previewarea
