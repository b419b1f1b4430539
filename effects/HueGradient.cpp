// Hue gradients: every pixel takes a hue that depends on its position only
// (bands, rings, a wheel, or a wheel inside each hexagon cell) and keeps its
// luma and saturation.
#include "effects/HexLattice.h"
#include "effects/HueGradientRules.h"
#include "effects/ToneRules.h"

using namespace qzfx;

namespace {

// Every pixel takes the hue of its band around the image's centre (width
// div 2, height div 2). The pixels are made when absent; nothing is done
// without a source copy. The rows are shared among the row threads, each
// run with its own table of sines and cosines; a progress step per row.
template <HueBand band>
void HueMap(CQzImage& img, int interval, int baseHue)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels)
        return;
    const int W = img.width;
    const int cx = img.width / 2, cy = img.height / 2;
    const std::ptrdiff_t stride = img.Stride();
    MapRowRangesShared(img, img.srcPixels, img.pixels, true, [&](const BYTE* s, BYTE* d, int y0, int y1) {
        HueTrig trig;
        for (int y = y0; y < y1; ++y, s += stride, d += stride)
            for (int x = 0; x < W; ++x) {
                const BYTE* p = s + 3 * x;
                BYTE* o = d + 3 * x;
                HueReplace(p[2], p[1], p[0], BandHue(band, interval, baseHue, x, y, cx, cy), o[2], o[1], o[0], &trig);
            }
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
    if (!lattice.Valid())
        return;
    // The rows are shared among the row threads: each run walks every cell
    // that meets its rows in the lattice's order and writes the cell's pixels
    // on those rows only, so a pixel is written by the same cells in the same
    // order as in one walk over the whole plane.
    auto rowRange = [&](int y0, int y1) {
        HueTrig trig;
        lattice.ForEachCellMeetingRows(y0, y1, [&](const HexLattice::Cell& cell) {
            HexLattice::ForEachPixelInRows(cell, p.w, y0, y1, [&](int x, int y) {
                const BYTE* s = p.src + static_cast<std::ptrdiff_t>(y) * p.stride + 3 * x;
                BYTE* o = p.dst + static_cast<std::ptrdiff_t>(y) * p.stride + 3 * x;
                // The wheel's hue around the cell's centre, as HueRotatePixel
                // takes it.
                const double hue =
                    BandHue(HueBand::Rotation, factor, baseHue, x, y, cell.centre.x, cell.centre.y);
                HueReplace(s[2], s[1], s[0], hue, o[2], o[1], o[0], &trig);
            });
        });
    };
    // With progress the bar advances by the row step once per band of the
    // two passes.
    const bool parallel = rowblocks::Worthwhile(p.w, p.h);
    if (p.progress) {
        const int step = lattice.RowStep();
        rowblocks::RunStepped(p.h, parallel, lattice.BandCount(), [step] { AdvanceProgressBy(step); }, rowRange);
    } else {
        rowblocks::RunQuiet(p.h, parallel, rowRange);
    }
}

void CQzImage::HueGradientHexagon(int side, int factor, int baseHue)
{
    EnsureLayer(*this, pixels);
    if (srcPixels)
        HueHexagons(PixelPlane{srcPixels, pixels, Stride(), width, height, true}, side, factor, baseHue);
}
