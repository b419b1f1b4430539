#pragma once
// A plane of 24-bit pixels that a rule reads and writes, so that the image
// operations (rows from the bottom of the picture, padded strides) and the
// dialogs' previews (rows of their area, packed, walked either way) run the
// same arithmetic. Row y of a plane is whatever the caller counts as row y.
#include <cstddef>

#include "platform/sys/Types.h"

namespace qzfx {

struct PixelPlane {
    const BYTE* src;
    BYTE* dst;
    std::ptrdiff_t stride;   // bytes from one row to the next, in both buffers
    int w;
    int h;
    bool progress;   // advance the main progress bar as the rule says
};

}  // namespace qzfx
