// The light operations of the image object: the four glows and the two light
// sources, the rules of LightRules.h on the stored rows.
#include "effects/EffectCommon.h"
#include "effects/LightRules.h"
#include "image/QzImage.h"

using namespace qzfx;

namespace {

void StepMainBar(void*) { AdvanceProgress(); }

// The image's plane (source copy to image); false when there is nothing to
// read.
bool ImagePlane(CQzImage& img, light::Plane& p)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels || img.width < 1 || img.height < 1)
        return false;
    p = light::Plane{img.srcPixels, img.pixels, img.Stride(), img.width, img.height, &StepMainBar, nullptr};
    return true;
}

void Glow(CQzImage& img, int r, BYTE t, const double* angles, int count)
{
    light::Plane p{};
    if (!ImagePlane(img, p))
        return;
    light::Diffuse(p, r, t, light::GlowOffsets(r, angles, count));
}

}  // namespace

void CQzImage::LightCloud(int r, BYTE t)
{
    Glow(*this, r, t, nullptr, 0);
}

void CQzImage::LightLine(int r, double a, BYTE t)
{
    Glow(*this, r, t, &a, 1);
}

void CQzImage::LightCross(int r, double a1, double a2, BYTE t)
{
    const double a[2] = {a1, a2};
    Glow(*this, r, t, a, 2);
}

void CQzImage::LightSnow(int r, double a1, double a2, double a3, BYTE t)
{
    const double a[3] = {a1, a2, a3};
    Glow(*this, r, t, a, 3);
}

void CQzImage::LightSourceSphere(int x, int y, int spread, int size, BYTE red, BYTE green, BYTE blue)
{
    light::Plane p{};
    if (ImagePlane(*this, p))
        light::LightSource(p, false, x, y, spread, size, red, green, blue);
}

void CQzImage::LightSourceCrossLaser(int x, int y, int spread, int size, BYTE red, BYTE green, BYTE blue)
{
    light::Plane p{};
    if (ImagePlane(*this, p))
        light::LightSource(p, true, x, y, spread, size, red, green, blue);
}
