#pragma once
// The rules of the spray family, written once over a plane of 24-bit pixels
// so that the image operations (rows from the bottom of the picture, padded
// strides) and the spray dialog's previews (rows from the top of the preview
// area, packed) run the same arithmetic. Row y of a plane is whatever the
// caller counts as row y; offsets dy count toward larger y.
//
// Every routine reads `src` and writes `dst` (both of the plane's size and
// stride; dst holds the picture's own colours before the call, so a pixel
// that is not written keeps its colour). The random rules seed the process
// generator with 0 first. With `progress`, the main progress bar advances by
// one at the start of every row (the streaks: by the band's thickness at the
// start of every band).
#include "effects/PixelPlane.h"

namespace qzfx::spray {

using Plane = PixelPlane;

// Luma sums of the sand rules, each evaluated left to right in double.
using LumaFn = double (*)(int r, int g, int b);

// Candidates tried for an offset (dx, dy).
enum class Candidates { Four, Horizontal, Vertical };

// Spray: two draws per pixel (row offset first), rand() % a - a/2 each.
void Even(const Plane& p, int a);
// Block glass: e = rand() % ((y+1) % a + 1), f = rand() % ((x+1) % a + 1);
// offsets e - e/2 (rows) and f - f/2 (columns).
void BlockGlass(const Plane& p, int a);
// Cut glass: trunc(a sin y) rows, trunc(a sin x) columns; no draws, no seed.
void CutGlass(const Plane& p, int a, Candidates which);
// One draw c = rand() % a - a/2 per pixel, moved by (sx c, sy c) with the
// candidates given: horizontal (1, 0), vertical (0, 1), diagonals (+-1, 1).
void SprayLine(const Plane& p, int a, int sx, int sy, Candidates which);
// One draw v per pixel along the slope t = tan(angle): |t| >= 1 moves v
// rows and trunc(v / t) columns, otherwise v columns and trunc(t v) rows.
void SprayAngle(const Plane& p, int a, double t);

// Sand: the chosen candidate s (two draws as Even) against the pixel's own
// colour c, read from dst before it is written.
enum class SandKind { Plain, SingleWhite, SingleBlack };
void Sand(const Plane& p, int a, SandKind kind, COLORREF color, LumaFn lumaOwn, LumaFn lumaCandidate);

// Runs along the rows of bands of `thickness` rows (horizontal) or down the
// columns of bands of `thickness` columns (vertical); see the whole-image
// streak operations.
void StreaksHorizontal(const Plane& p, int a, int thickness);
void StreaksVertical(const Plane& p, int a, int thickness);

// Noise of amount a whose sign wanders: three draws per pixel (blue, green,
// red) or one draw for all three channels.
void NoiseColor(const Plane& p, int a);
void NoiseGray(const Plane& p, int a);

// Edges: each pixel but the last row and column against its diagonal
// neighbour (x + 1, y + 1), brightness 0.11 B + 0.59 G + 0.33 R. Where they
// differ by at least the threshold, the darker of the two shifted by `shade`
// (or the colour) is written.
void EdgeShaded(const Plane& p, int threshold, int shade);
void EdgeColored(const Plane& p, int threshold, COLORREF color);

}  // namespace qzfx::spray
