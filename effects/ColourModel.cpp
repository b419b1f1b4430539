// The operations of the hue, saturation and brightness model: shifting hue,
// saturation and brightness of the image or the over layer, and the
// single-hue filter.
#include "effects/EffectCommon.h"
#include "platform/sys/MessageBox.h"

using namespace qzfx;

namespace {

// One pixel: brightness shifted and clamped (not truncated), saturation
// shifted and limited to 0..255, hue rotated and wrapped once each way.
inline void ShiftHsb(const BYTE* s, BYTE* d, double hue, double sat, double bri)
{
    const Hsb c = HsbFromRGB(s[2], s[1], s[0]);
    double y = c.y + bri;
    if (y > 255.0)
        y = 255.0;
    else if (y < 0.0)
        y = 0.0;
    double sv = c.s + sat;
    if (sv <= 0.0)
        sv = 0.0;
    else if (sv > 255.0)
        sv = 255.0;
    double h = c.h + hue;
    if (h < 0.0)
        h += 360.0;
    if (h > 360.0)
        h -= 360.0;
    HsbToRGB(y, sv, h, d[2], d[1], d[0]);
}

void ShiftHsbLayer(const CQzImage& img, const BYTE* src, BYTE* dst, bool progress, short hue, short sat, short bri)
{
    const int W = img.width;
    MapRows(img, src, dst, progress, [&](const BYTE* s, BYTE* d, int) {
        for (int x = 0; x < W; ++x)
            ShiftHsb(s + 3 * x, d + 3 * x, hue, sat, bri);
    });
}

}  // namespace

void CQzImage::ChangeHSB(short hue, short sat, short bri)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    ShiftHsbLayer(*this, srcPixels, pixels, true, hue, sat, bri);
}

void CQzImage::ChangeOverHSB(short hue, short sat, short bri)
{
    if (!overPixels) {
        AfxMessageBox("void CQzImage::ChangeOverHSB(short hue, short sat, short bri) overPixelsが存在しません。", MB_OK);
        return;
    }
    ShiftHsbLayer(*this, overPixels, overPixels, false, hue, sat, bri);
    overChanged = 1;
}

void CQzImage::ColorFilterSingleHue(short hue)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    const int W = width;
    // The hue is the same for every pixel: its sine and cosine once.
    const double h = hue * kPi * kDegToRad;
    const double sn = std::sin(h);
    const double cs = std::cos(h);
    const double gk = (-0.30 * sn - 0.11 * cs);
    MapRows(*this, srcPixels, pixels, true, [&](const BYTE* s, BYTE* d, int) {
        for (int x = 0; x < W; ++x) {
            const BYTE* sp = s + 3 * x;
            const Hsb c = HsbFromRGB(sp[2], sp[1], sp[0]);
            double y = c.y;
            if (y > 255.0)
                y = 255.0;
            else if (y < 0.0)
                y = 0.0;
            double sv = c.s;
            if (sv > 255.0)
                sv = 255.0;
            BYTE* dp = d + 3 * x;
            dp[2] = TruncClamp(y + sv * sn);
            dp[0] = TruncClamp(y + sv * cs);
            dp[1] = TruncClamp(y + sv * gk * kInvGreen);
        }
    });
}
