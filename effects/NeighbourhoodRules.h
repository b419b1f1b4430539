#pragma once
// The shaped maximum and minimum written once over a plane of 24-bit pixels,
// so that the image operation (rows from the bottom of the picture, padded
// strides) and the dialog's preview (the preview area read from the top and
// walked with a negative stride) run the same arithmetic. Row y of a plane is
// whatever the caller counts as row y; window offsets dy count toward larger
// y, so a caller whose rows go up the picture gets the picture's diagonals.
#include "effects/PixelPlane.h"

namespace qzfx::neighbourhood {

using Plane = PixelPlane;

// Per channel the maximum (or minimum) of src over the window positions
// (x + dx, y + dy), |dx| <= r, |dy| <= r, of the shape (0 disc dx^2 + dy^2 <=
// r^2, 1 square, 2 diamond, 3 horizontal, 4 vertical, 5 dy = dx, 6 dy = -dx,
// 7 cross, 8 both diagonals) that lie inside the plane; positions outside
// are skipped. Every pixel of dst is written; src and dst must not overlap.
// A shape outside 0..8 writes nothing and advances nothing; r < 0 counts as 0.
void ShapedExtreme(const Plane& p, bool maximum, int r, int shape);

}  // namespace qzfx::neighbourhood
