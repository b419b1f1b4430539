#pragma once
// The cell reliefs: beads, circle tiles, crystals and twill weaves. Each cell
// is a (2r + 1) x (2r + 1) box around a centre; its mean colour is taken from
// the source over the box's mean support and painted into the destination
// over its paint support as trunc(mean + light - shade x f), f a function of
// the offset (dx, dy) from the centre, clamped to 0..255.
//
// The rules work on a plane: a source and a destination of w x h pixels
// (blue, green, red bytes) whose row y starts at y x stride. The image
// operations pass the image's stored rows (row 0 at the bottom); the dialog
// previews pass their area with row 0 at the top, so a preview lays the same
// lattice from the area's top-left corner.
#include <cmath>
#include <cstddef>

#include "effects/EffectCommon.h"
#include "platform/sys/Types.h"

namespace qzfx::cells {

struct Plane {
    const BYTE* src;
    BYTE* dst;
    std::ptrdiff_t stride;
    int w, h;
    bool progress;   // advance the main progress bar per band
};

// The image as a plane: the source copy into the pixels, stored rows, with
// progress. False (after making the pixels) when there is no source copy.
inline bool ImagePlane(CQzImage& img, Plane& p)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels)
        return false;
    p = Plane{img.srcPixels, img.pixels, img.Stride(), img.width, img.height, true};
    return true;
}

inline bool InDisc(int dx, int dy, int t2) { return dx * dx + dy * dy < t2; }
inline bool InDiamond(int dx, int dy, int r) { return std::abs(dx) + std::abs(dy) <= r; }

// One cell at (cx, cy): the mean over the pixels with meanIn(dx, dy), then
// paint(dx, dy, mean, out) for the pixels with paintIn(dx, dy). Pixels
// outside the plane are neither read nor written. A cell without a mean
// pixel has the mean (0, 0, 0).
template <typename MeanIn, typename PaintIn, typename Paint>
inline void Cell(const Plane& p, int cx, int cy, int r, MeanIn&& meanIn, PaintIn&& paintIn, Paint&& paint)
{
    const int y0 = cy - r < 0 ? 0 : cy - r;
    const int y1 = cy + r > p.h - 1 ? p.h - 1 : cy + r;
    const int x0 = cx - r < 0 ? 0 : cx - r;
    const int x1 = cx + r > p.w - 1 ? p.w - 1 : cx + r;
    if (y0 > y1 || x0 > x1)
        return;
    long long sum[3] = {0, 0, 0};
    long long n = 0;
    for (int y = y0; y <= y1; ++y) {
        const BYTE* row = p.src + y * p.stride;
        for (int x = x0; x <= x1; ++x) {
            if (!meanIn(x - cx, y - cy))
                continue;
            const BYTE* s = row + 3 * x;
            sum[0] += s[0];
            sum[1] += s[1];
            sum[2] += s[2];
            ++n;
        }
    }
    double mean[3] = {0.0, 0.0, 0.0};
    if (n > 0)
        for (int c = 0; c < 3; ++c)
            mean[c] = static_cast<double>(sum[c]) / static_cast<double>(n);
    for (int y = y0; y <= y1; ++y) {
        BYTE* row = p.dst + y * p.stride;
        for (int x = x0; x <= x1; ++x)
            if (paintIn(x - cx, y - cy))
                paint(x - cx, y - cy, mean, row + 3 * x);
    }
}

// trunc(mean + light - shade x f) per channel, clamped.
inline void PaintRelief(const double* mean, double light, double shade, double f, BYTE* out)
{
    for (int c = 0; c < 3; ++c)
        out[c] = TruncClamp(mean[c] + light - shade * f);
}

inline void Band(const Plane& p, int amount)
{
    if (p.progress)
        AdvanceProgressBy(amount);
}

// Beads: a main layer of discs on rows firstRow, firstRow + 2r, ... (the
// image: -r), each row starting at r x ((y div 2r) mod 2); mean over the
// disc r, paint over the disc r + c. The double form lays a first layer of
// discs r on rows 0, 2r, ... starting at r div 2 under it.
void Beads(const Plane& p, int r, double light, double shade, int c, bool doubled);

// Circle tiles: squares in their mean colour on rows firstRow, firstRow + 2r,
// ... starting at r x ((y div 2r) mod 2 - 1), then discs on rows secondRow,
// secondRow + 2r, ... starting at r x ((y div 2r) mod 2); both means over the
// disc r + c. The image passes -r and 0, the preview 0 and r.
void CircleTiles(const Plane& p, int r, int c, int firstRow, int secondRow);

// Crystals: pass 1 on rows -r, r, 3r ... starting at -r x ((y div 2r) mod 2
// + 1); pass 2 every r rows, upward from -r (fromBelow) or downward from
// h + 2r - (h mod r) - 1, starting at -r x ((y div 2r) mod 2). Means over the
// box, diamonds painted with f = |dx| + |dy|.
void Crystal(const Plane& p, int r, double light, double shade, bool fromBelow);

// The twill relief f of pattern code 1..12 (0 outside), u and e the band and
// cell numbers of the cross weave (oblique: u = e = 0 and oblique true).
double TwillRelief(int code, int dx, int dy, int u, int e, bool oblique);

// Twill weaves: cross (squares on rows 0, 2r, ... from r div 2) or oblique
// (diamonds on rows 0, r, ... from r x ((y div r) mod 2)).
void Twill(const Plane& p, int r, double light, double shade, int code, bool oblique);

}  // namespace qzfx::cells
