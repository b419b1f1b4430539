#pragma once
// What the cell and texture dialogs' previews share: the area read into a
// source buffer and a result buffer (blue, green, red bytes, rows from the
// top), a cell rule run on them as a plane, and the per-channel rank filter
// and scatter of the painting and washi previews.
#include <vector>

#include "dialogs/tone/PreviewArea.h"
#include "dialogs/tone/PreviewOps.h"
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

// The scatter of the washi preview: that of the shared previews
// (ScatterPixels), a the side of its square. Nothing for a < 1.
inline std::vector<BYTE> Scatter(const std::vector<BYTE>& in, int w, int h, int a)
{
    return ScatterPixels(in, w, h, a);
}

template <typename Rule>
void RunCells(CDC* mem, CDC* area, int w, int h, Rule&& rule)
{
    previewarea::RunOnArea(mem, area, w, h, previewarea::Result::CopyOfSource, [&](BYTE* src, BYTE* dst) {
        rule(previewarea::TopDown<qzfx::cells::Plane>(src, dst, w, h));
    });
}

}  // namespace cellpreview
