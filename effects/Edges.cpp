// The edges drawn by brightness: every pixel but the top row and the right
// column is compared with its diagonal neighbour one row up the picture and
// one column right. The rule is shared with the spray dialog's previews
// (SprayRules.h).
#include "effects/EffectCommon.h"
#include "effects/SprayRules.h"

using namespace qzfx;

namespace {

bool EdgePlane(CQzImage& img, spray::Plane& p)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels || img.width <= 0 || img.height <= 0)
        return false;
    p = spray::Plane{img.srcPixels, img.pixels, img.Stride(), img.width, img.height, true};
    return true;
}

}  // namespace

void CQzImage::EdgeShaded(int threshold, int shade)
{
    spray::Plane p;
    if (EdgePlane(*this, p))
        spray::EdgeShaded(p, threshold, shade);
}

void CQzImage::EdgeColored(int threshold, int color)
{
    spray::Plane p;
    if (EdgePlane(*this, p))
        spray::EdgeColored(p, threshold, static_cast<COLORREF>(color));
}
