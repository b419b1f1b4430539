#pragma once
// The pile rule on a plane of blue, green, red bytes, shared by the pile
// operations (rows from the bottom of the picture) and the pile dialog's
// previews (rows from the top of the area): bands of `thickness` rows
// (vertical: columns) from row (column) 0, runs of rand() mod a pixels from
// column (row) 0, the first run of a band drawing twice and starting its ramp
// at s. Seeds the generator with 0. With progress, the main bar advances by
// the thickness at the start of each band.
#include <cstddef>

#include "platform/sys/Types.h"

namespace qzfx::piles {

struct Plane {
    const BYTE* src;
    BYTE* dst;
    std::ptrdiff_t stride;
    int width;
    int height;
};

struct Kind {
    bool vertical;     // runs along columns
    bool fromEnd;      // ramp counted from the run's last pixel
    bool brightness;   // each pixel keeps its own colour
};

// a < 2 or thickness < 1 change nothing (a band would never end).
void Run(const Plane& p, int a, double step, int thickness, int flag, Kind kind, bool progress);

}  // namespace qzfx::piles
