#pragma once
// Cell tiles and polygon cells over a plane (see effects/CellReliefs.h): the
// flat triangle, diamond and hexagon tiles, the five disc effects on the
// hexagon lattice, the glass facets and the random cells. The image
// operations pass the stored rows; the dialog previews pass their area with
// row 0 at the top, so the same procedure lays its cells from the area's
// top-left corner.
#include "effects/CellReliefs.h"
#include "platform/sys/Types.h"

namespace qzfx::cells {

enum class TileShape { Triangles, Diamonds, Hexagons };
// The disc effects: what a hexagon's pixels take inside and outside the disc.
enum class DiscKind { Disc, Sphere, RaisedRound, PatternedSphere, PatternedDisc };

// Each cell of the lattice of side a in its mean colour (nothing for a < 2).
void TileFlat(const Plane& p, int a, TileShape shape);

struct DiscSettings {
    DiscKind kind = DiscKind::Disc;
    int shade = 0;
    int brightness = 0;
    double ratio = 0.0;
    BYTE red = 0, green = 0, blue = 0;   // background
    int light = 0;                        // 0 centre, 1..6 the corner pairs; others 0
};

// The disc effects on the hexagon lattice of side a (nothing for a < 2).
void TileDiscs(const Plane& p, int a, const DiscSettings& s);

// The glass facets of width a and length b (nothing for a or b below 1, or a
// hexagon block row step below 1).
void Glass(const Plane& p, int a, int b, TileShape shape);

// The random cells of a grid of a columns and m rows (each at least 1).
void RandomCells(const Plane& p, int a, int m, bool triangles);

}  // namespace qzfx::cells
