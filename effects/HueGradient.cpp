// Hue gradients: every pixel takes a hue that depends on its position only
// (bands, rings, a wheel, or a wheel inside each hexagon cell) and keeps its
// luma and saturation.
#include "effects/HexLattice.h"
#include "effects/HueGradientRules.h"
#include "effects/ToneRules.h"

using namespace qzfx;

namespace {

// Rows in storage order with a progress step each; every pixel takes the hue
// of its band around the image's centre (width div 2, height div 2).
template <HueBand band>
void HueMap(CQzImage& img, int interval, int baseHue)
{
    const int cx = img.width / 2, cy = img.height / 2;
    HueTrig trig;
    MapSourcePixels(img, [&](const BYTE* p, BYTE* o, int x, int y) {
        HueReplace(p[2], p[1], p[0], BandHue(band, interval, baseHue, x, y, cx, cy), o[2], o[1], o[0], &trig);
    });
}

}  // namespace

void CQzImage::HueGradientHorizontal(int interval, int baseHue)
{
    HueMap<HueBand::Horizontal>(*this, interval, baseHue);
}

void CQzImage::HueGradientVertical(int interval, int baseHue)
{
    HueMap<HueBand::Vertical>(*this, interval, baseHue);
}

void CQzImage::HueGradientLeftDiagonal(int interval, int baseHue)
{
    HueMap<HueBand::LeftDiagonal>(*this, interval, baseHue);
}

void CQzImage::HueGradientRightDiagonal(int interval, int baseHue)
{
    HueMap<HueBand::RightDiagonal>(*this, interval, baseHue);
}

void CQzImage::HueGradientConcentric(int interval, int baseHue)
{
    HueMap<HueBand::Concentric>(*this, interval, baseHue);
}

void CQzImage::HueGradientRotation(int factor, int baseHue)
{
    HueMap<HueBand::Rotation>(*this, factor, baseHue);
}

COLORREF CQzImage::HueRotatePixel(int factor, int baseHue, BYTE red, BYTE green, BYTE blue, int centreX,
                                  int centreY, int x, int y)
{
    BYTE r, g, b;
    HueReplace(red, green, blue, BandHue(HueBand::Rotation, factor, baseHue, x, y, centreX, centreY), r, g, b);
    return RGB(r, g, b);
}

void qzfx::HueHexagons(const PixelPlane& p, int side, int factor, int baseHue)
{
    const HexLattice lattice(side, p.w, p.h);
    const int step = lattice.RowStep();
    lattice.ForEachCell(
        [&](int) {
            if (p.progress)
                AdvanceProgressBy(step);
        },
        [&](const HexLattice::Cell& cell) {
            HexLattice::ForEachPixel(cell, p.w, p.h, [&](int x, int y) {
                const BYTE* s = p.src + static_cast<std::ptrdiff_t>(y) * p.stride + 3 * x;
                const COLORREF c =
                    CQzImage::HueRotatePixel(factor, baseHue, s[2], s[1], s[0], cell.centre.x, cell.centre.y, x, y);
                BYTE* o = p.dst + static_cast<std::ptrdiff_t>(y) * p.stride + 3 * x;
                o[0] = GetBValue(c);
                o[1] = GetGValue(c);
                o[2] = GetRValue(c);
            });
        });
}

void CQzImage::HueGradientHexagon(int side, int factor, int baseHue)
{
    EnsureLayer(*this, pixels);
    if (srcPixels)
        HueHexagons(PixelPlane{srcPixels, pixels, Stride(), width, height, true}, side, factor, baseHue);
}
