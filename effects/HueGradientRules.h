#pragma once
// The hue gradients' rules, so that the operations and their dialog's
// preview take the same expressions: the hue of every position of the bands,
// rings and wheel, and the walk of the hexagon cells over a plane.
#include <cmath>

#include "effects/PixelPlane.h"
#include "effects/ToneRules.h"

namespace qzfx {

// In the order of the dialog's modes.
enum class HueBand { Horizontal, Vertical, LeftDiagonal, Concentric, Rotation, RightDiagonal };

// The hue in degrees of (x, y): the base hue plus a tenth of the interval (the
// wheel's factor) times the position term, in double precision. cx, cy are
// the centre of the rings and the wheel, in the caller's rows.
inline double BandHue(HueBand band, int interval, int baseHue, int x, int y, int cx, int cy)
{
    switch (band) {
    case HueBand::Horizontal: return baseHue + interval * y * 0.1;
    case HueBand::Vertical: return baseHue + interval * x * 0.1;
    case HueBand::LeftDiagonal: return baseHue + interval * (x + y) * 0.1;
    case HueBand::Concentric: {
        const double dx = cx - x, dy = cy - y;
        const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        return baseHue + interval * d * 0.1;
    }
    case HueBand::Rotation: return baseHue + interval * WheelAngle(cx - x, cy - y) * 0.1;
    case HueBand::RightDiagonal: return baseHue + interval * (x - y) * 0.1;
    }
    return baseHue;
}

// The hexagon cells of the side laid over the plane from its row 0, column 0:
// every pixel a cell takes keeps its luma and saturation and takes the wheel's
// hue around the cell's centre for the factor; pixels no cell takes are not
// written. With progress the bar advances by the lattice's row step at the
// start of every band. A side below 2 writes nothing.
void HueHexagons(const PixelPlane& p, int side, int factor, int baseHue);

}  // namespace qzfx
