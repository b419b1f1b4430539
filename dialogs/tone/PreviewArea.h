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

// The area as bytes stored back to back (3 * w a row), and back.
std::vector<BYTE> ReadArea(CDC* dc, int w, int h);
void WriteArea(CDC* dc, const std::vector<BYTE>& pixels, int w, int h);

extern template void ReadArea<BYTE>(CDC*, int, int, BYTE*, std::ptrdiff_t);
extern template void ReadArea<int>(CDC*, int, int, int*, std::ptrdiff_t);
extern template void WriteArea<BYTE>(CDC*, int, int, const BYTE*, std::ptrdiff_t);
extern template void WriteArea<int>(CDC*, int, int, const int*, std::ptrdiff_t);

}  // namespace previewarea
