#pragma once
// The light and material rules written once over a plane, so that the image
// operations (stored rows, row 0 the bottom, padded strides) and the dialog
// previews (their area, packed) run the same arithmetic.
//
// A plane is a source and a destination of w x h pixels (blue, green, red
// bytes) whose row y starts at y x stride. Offsets dy count toward larger y.
// Before each row of each pass the plane's step function (when set) runs
// once: the image operations advance the main progress bar, the previews
// their dialog's bar.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sys/Types.h"

namespace qzfx::light {

struct Plane {
    const BYTE* src;
    BYTE* dst;
    std::ptrdiff_t stride;
    int w, h;
    void (*step)(void* ctx) = nullptr;
    void* ctx = nullptr;
};

// ---------------------------------------------------------------------------
// The metal tone curve: a triangle wave between 219 and 255 in seven runs
// (219 at 0, 72/73, 145/146, 218/219; 255 at 36, 109, 182, 255).
BYTE MetalTone(int v);
// The curve of strength s: (255 - ((255 - T[i]) x s / 10)) as a byte
// (integer arithmetic, quotient truncated toward zero, taken modulo 256).
void MetalCurve(int s, BYTE out[256]);

// ---------------------------------------------------------------------------
// Light diffusion.

// One offset of a glow shape with its distance d and r - d.
struct Offset {
    int dx, dy;
    double d, rd;
};

// The line of angle a (radians): |a| <= pi/4 takes dy = trunc(dx tan a),
// otherwise dx = trunc(dy tan(pi/2 - a)).
bool OnLine(int dx, int dy, double a);
// The offsets of the disc (no angles) or of the union of the lines of the
// angles: |dx|, |dy| <= r and dx^2 + dy^2 < r^2 (strict). Empty for r < 2
// but (0, 0), which changes nothing.
std::vector<Offset> GlowOffsets(int r, const double* angles, int count);
// Every source pixel with a channel >= t spreads each channel over the
// offsets: v = C / r x (r - d) + N / r x d (N the source at the target),
// truncated, clamped; dst keeps the larger of itself and v. One step per row.
void Diffuse(const Plane& p, int r, BYTE t, const std::vector<Offset>& offsets);

// ---------------------------------------------------------------------------
// Light sources: centre (cx, cy) in plane coordinates, outer radius `spread`,
// inner radius `size`. Below the inner radius the colour, below the outer
// a linear fade to the source, beyond it the source. Squares in 64 bits.
// Sphere: m = sqrt(dx^2 + dy^2); cross laser: m = sqrt(|dx^2 - dy^2|).
void LightSource(const Plane& p, bool crossLaser, std::int64_t cx, std::int64_t cy, int spread, int size,
                 BYTE red, BYTE green, BYTE blue);

// ---------------------------------------------------------------------------
// Grey of the metal effects: 0.59 G + 0.30 R + 0.11 B, truncated, clamped.
BYTE MetalGrey(const BYTE* bgr);

}  // namespace qzfx::light
