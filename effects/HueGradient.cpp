// Hue gradients: every pixel takes a hue that depends on its position only
// (bands, rings, a wheel, or a wheel inside each hexagon cell) and keeps its
// luma and saturation.
#include "effects/HexLattice.h"
#include "effects/ToneRules.h"

using namespace qzfx;

namespace {

// Rows in storage order with a progress step each; hue(x, y) gives the hue
// expression of a pixel in degrees.
template <typename HueFn>
void HueMap(CQzImage& img, HueFn&& hue)
{
    HueTrig trig;
    MapSourcePixels(img, [&](const BYTE* p, BYTE* o, int x, int y) {
        HueReplace(p[2], p[1], p[0], hue(x, y), o[2], o[1], o[0], &trig);
    });
}

}  // namespace

void CQzImage::HueGradientHorizontal(int interval, int baseHue)
{
    // The hue is the same along a row.
    HueMap(*this, [&](int, int y) { return baseHue + interval * y * 0.1; });
}

void CQzImage::HueGradientVertical(int interval, int baseHue)
{
    HueMap(*this, [&](int x, int) { return baseHue + interval * x * 0.1; });
}

void CQzImage::HueGradientLeftDiagonal(int interval, int baseHue)
{
    HueMap(*this, [&](int x, int y) { return baseHue + interval * (x + y) * 0.1; });
}

void CQzImage::HueGradientRightDiagonal(int interval, int baseHue)
{
    HueMap(*this, [&](int x, int y) { return baseHue + interval * (x - y) * 0.1; });
}

void CQzImage::HueGradientConcentric(int interval, int baseHue)
{
    const int cx = width / 2, cy = height / 2;
    HueMap(*this, [&](int x, int y) {
        const double dx = cx - x, dy = cy - y;
        const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        return baseHue + interval * d * 0.1;
    });
}

void CQzImage::HueGradientRotation(int factor, int baseHue)
{
    const int cx = width / 2, cy = height / 2;
    HueMap(*this, [&](int x, int y) {
        return baseHue + factor * WheelAngle(cx - x, cy - y) * 0.1;
    });
}

COLORREF CQzImage::HueRotatePixel(int factor, int baseHue, BYTE red, BYTE green, BYTE blue, int centreX,
                                  int centreY, int x, int y)
{
    const double hue = baseHue + factor * WheelAngle(centreX - x, centreY - y) * 0.1;
    BYTE r, g, b;
    HueReplace(red, green, blue, hue, r, g, b);
    return RGB(r, g, b);
}

void CQzImage::HueGradientHexagon(int side, int factor, int baseHue)
{
    EnsureLayer(*this, pixels);
    const HexLattice lattice(side, width, height);
    if (!srcPixels || !lattice.Valid())
        return;  // a side below 2 has no row step: nothing to tile
    const Layer src = LayerOf(*this, srcPixels);
    const Layer out = LayerOf(*this, pixels);
    const int W = width, H = height;
    const int step = lattice.RowStep();
    lattice.ForEachCell([&](int) { AdvanceProgressBy(step); },
                        [&](const HexLattice::Cell& cell) {
                            HexLattice::ForEachPixel(cell, W, H, [&](int x, int y) {
                                const BYTE* s = src.Row(y) + 3 * x;
                                const COLORREF c = HueRotatePixel(factor, baseHue, s[2], s[1], s[0],
                                                                  cell.centre.x, cell.centre.y, x, y);
                                BYTE* o = out.Row(y) + 3 * x;
                                o[0] = GetBValue(c);
                                o[1] = GetGValue(c);
                                o[2] = GetRValue(c);
                            });
                        });
}
