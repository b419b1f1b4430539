#pragma once
// The relief effects as rules over a plane: blinds, the button bevel, the
// picture frame, plate-chocolate and cylinder bars and the pyramid blocks.
//
// A plane is a source and a destination of w x h pixels (blue, green, red
// bytes) whose row y starts at y x stride; they may be the same buffer. The
// image operations pass the image's stored rows (row 0 at the bottom); the
// dialog previews pass their area, with the rows in the order each preview
// needs (see the preview functions below).
#include <cstddef>

#include "effects/EffectCommon.h"
#include "platform/sys/Types.h"

namespace qzfx::relief {

struct Plane {
    const BYTE* src;
    BYTE* dst;
    std::ptrdiff_t stride;
    int w, h;
    bool progress;   // advance the main progress bar as the operation says
};

// ---------------------------------------------------------------------------
// Blinds: d = trunc(s x ((t mod period) - period div 2)) added to every
// channel, clamped, where t is the pixel's stripe phase:
enum class BlindPhase {
    Column,          // x
    RowFromTop,      // h - 1 - y
    LeftDiagonal,    // x + y
    RightDiagonal,   // (w - 1 - x) + y
};
// One pass, one progress step per row when the plane asks. Nothing for a
// period below 1.
void Blind(const Plane& p, int period, double s, BlindPhase phase);

// The button bevel with band height bh and brightness values lr, tb (rows
// counted from y = 0 as the bottom): left and bottom bands bh wide, right and
// top bands bh - 1, corners split on their diagonals. One step per row.
void ButtonBevel(const Plane& p, int bh, int lr, int tb);

// The picture frame of width f in the colour (b, g, r): left and bottom bands
// f wide, right and top bands f - 1. One step per row.
void PictureFrame(const Plane& p, int f, BYTE r, BYTE g, BYTE b);

// ---------------------------------------------------------------------------
// Bars. A bar's box is the columns x0 .. x0 + w - 1 and rows y0 .. y0 + n - 1
// clipped to the plane; everything it reads or writes lies in that box.

// A plate-chocolate bar: its truncated mean, a light left band d wide (+ a),
// a dark right band d + 1 wide (- b), a dark band along row y0 mitred at the
// x0 end and a light band along row y0 + n - 1 mitred at the far end, in that
// order (where the two overlap, light wins), or with darkLast the light band
// before the dark one (dark wins). A box with no pixel in the plane writes
// nothing.
void ChocolateBar(const Plane& p, int x0, int y0, int w, int n, int d, int a, int b, bool darkLast = false);

// A cylinder bar: every pixel gets trunc(mean + light - shade x P), clamped,
// with P = |j - w div 2| (across) or |i - n div 2|, j = x - x0, i = y - y0.
void CylinderBar(const Plane& p, int x0, int y0, int w, int n, double light, double shade, bool across);

// The operations' lattices (rows of bars from y = 0 upward, progress by the
// feed's unit when the plane asks). Nothing for w, n or c below 1.
void ChocolateHorizontal(const Plane& p, int w, int n, int d, int a, int b, int c);
void ChocolateVertical(const Plane& p, int w, int n, int d, int a, int b, int c);
void CylinderHorizontal(const Plane& p, int w, int n, double light, double shade, bool across, int c);
void CylinderVertical(const Plane& p, int w, int n, double light, double shade, bool across, int c);

// The pyramid blocks (a x b, apex (ax, ay) from the block's corner at its
// lowest row); bands of blocks from y = -b at steps of b div 2. Nothing for
// a or b below 1 or b div 2 = 0.
void Pyramid(const Plane& p, int a, int b, int ax, int ay);

// ---------------------------------------------------------------------------
// The previews' lattices, laid from the area's top-left corner. The planes
// hold the area's rows as said; N is the stagger count itself.

// Chocolate: the plane's row 0 is the area's bottom row (bars keep their
// light band at the top of the picture). Rows of bars (horizontal) or columns
// (vertical) from the top-left, the k-th shifted by (k mod N) x (size div N).
// The light top band is painted before the dark bottom band.
void PreviewChocolateLattice(const Plane& bottomUp, int w, int n, int d, int a, int b, int N, bool vertical);
// Cylinder: the plane's row 0 is the area's top row. Rows shifted by
// (w x (k mod N)) div N, columns by (k mod N) x (n div N).
void PreviewCylinderLattice(const Plane& topDown, int w, int n, double light, double shade, bool across, int N,
                            bool vertical);
// The pyramid preview is Pyramid() on the area with row 0 at the top and the
// apex height n - ay: its blocks then sit from the top-left, its first
// collected faces are the upper ones and its apex lies ay above a block's
// bottom edge.

}  // namespace qzfx::relief
