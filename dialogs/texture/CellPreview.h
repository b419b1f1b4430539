#pragma once
// What the cell and texture dialogs' previews share: the area read into a
// source buffer and a result buffer (blue, green, red bytes, rows from the
// top), a cell rule run on them as a plane, and the per-channel rank filter
// and scatter of the painting and washi previews.
#include <vector>

#include "dialogs/tone/PreviewArea.h"
#include "effects/CellReliefs.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Types.h"

namespace cellpreview {

// Reads the w x h area of `mem`, runs rule(plane) with the result starting as
// a copy of the source, and writes the result into `area`.
template <typename Rule>
void RunCells(CDC* mem, CDC* area, int w, int h, Rule&& rule);

using previewarea::ReadArea;
using previewarea::WriteArea;

// The rank filter over a w x h buffer: per pixel and channel the value of
// rank k among the (2r + 1)^2 window values, positions outside the area
// taken from the first inside candidate of (x + dx, y + dy), (x - dx, y - dy),
// (x - dx, y + dy), (x + dx, y - dy); a position without one keeps the value
// the previous pixel's window left (0 at first). Nothing when k is not below
// (2r + 1)^2 or r < 0: the result is the input.
std::vector<BYTE> RankFilter(const std::vector<BYTE>& in, int w, int h, int r, int k);

// The scatter of the washi preview: seed 0, per pixel from the top dy then dx
// = rand() mod a - a / 2; the pixel takes the first inside candidate of
// (x + dx, y + dy), (x + dx, y - dy), (x - dx, y + dy), (x - dx, y - dy), else
// keeps its colour. Nothing for a < 1.
std::vector<BYTE> Scatter(const std::vector<BYTE>& in, int w, int h, int a);

template <typename Rule>
void RunCells(CDC* mem, CDC* area, int w, int h, Rule&& rule)
{
    if (w <= 0 || h <= 0)
        return;
    const std::vector<BYTE> src = ReadArea(mem, w, h);
    std::vector<BYTE> dst = src;
    const qzfx::cells::Plane plane{src.data(), dst.data(), 3 * static_cast<std::ptrdiff_t>(w), w, h, false};
    rule(plane);
    WriteArea(area, dst, w, h);
}

}  // namespace cellpreview
