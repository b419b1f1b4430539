#pragma once
// The oil painting's window vote written once over a plane of 24-bit pixels,
// so that the image operation (rows from the bottom of the picture, padded
// strides) and the spray dialog's preview (its area read from the top) run
// the same arithmetic. Row y of a plane is whatever the caller counts as row
// y, and the vote's ties follow that order.
#include "effects/PixelPlane.h"

namespace qzfx::neighbourhood {

// Every source pixel gets the level luma(r, g, b), truncated into 0..255, divided
// by step. In the (2r + 1)² window of each pixel (offsets mirrored about the
// pixel per axis, then kept inside a plane narrower than the window) the cell of
// the most frequent level that comes first, row by row, gives the pixel its
// colour; when every level differs the pixel keeps its own. Every pixel of dst
// is written; src and dst must not overlap. With progress the bar advances
// three times before each row. Needs r >= 0 and step >= 1.
void OilPainting(const PixelPlane& p, int r, int step, double (*luma)(int r, int g, int b));

}  // namespace qzfx::neighbourhood
