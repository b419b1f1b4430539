// The edges drawn by brightness: every pixel but the top row and the right
// column is compared with its diagonal neighbour one row up the picture and
// one column right. The rule is shared with the spray dialog's previews
// (SprayRules.h).
#include "effects/EffectCommon.h"
#include "effects/SprayRules.h"

using namespace qzfx;

void CQzImage::EdgeShaded(int threshold, int shade)
{
    spray::Plane p;
    if (ImagePlane(*this, p))
        spray::EdgeShaded(p, threshold, shade);
}

void CQzImage::EdgeColored(int threshold, int color)
{
    spray::Plane p;
    if (ImagePlane(*this, p))
        spray::EdgeColored(p, threshold, static_cast<COLORREF>(color));
}

// The plain edges: each pixel but the top row and the right column becomes
// the bitwise difference of itself and its diagonal neighbour (black base), or
// that difference inverted in eight bits (white base).
namespace {

void EdgeXor(CQzImage& img, BYTE invert)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels || img.width <= 0 || img.height <= 0)
        return;
    const Layer src = LayerOf(img, img.srcPixels);
    const Layer dst = LayerOf(img, img.pixels);
    const int W = img.width;
    ForEachRow(img.height - 1, [&](int y) {
        const BYTE* p = src.Row(y);
        const BYTE* q = src.Row(y + 1) + 3;
        BYTE* d = dst.Row(y);
        for (int k = 0; k < 3 * (W - 1); ++k)
            d[k] = static_cast<BYTE>((p[k] ^ q[k]) ^ invert);
    });
}

}  // namespace

void CQzImage::EdgeBlackBase() { EdgeXor(*this, 0); }

void CQzImage::EdgeWhiteBase() { EdgeXor(*this, 0xFF); }
