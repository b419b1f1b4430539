// The metal operations of the image object: grey metal, colour metal and the
// illustration look, all on the banded tone curve of LightRules.h.
#include <vector>

#include "effects/EffectCommon.h"
#include "effects/LightRules.h"
#include "image/QzImage.h"

using namespace qzfx;

// Grey metal in two passes, in this order: the first overwrites the source rows themselves with
// their grey, so the second can read one byte per pixel and spread the curve value over all three
// channels.
void CQzImage::MetalGray(int s)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    BYTE curve[256];
    // Curve of strength s: 255 - (255 - tone) x s / 10; for input 0 (tone 219) and s = 5 that is
    // 255 - 36 x 5 / 10 = 237.
    light::MetalCurve(s, curve);
    // Each pixel on its own: the rows are shared among the row threads.
    MapRowsShared(*this, srcPixels, srcPixels, true, [&](const BYTE* src, BYTE* dst, int) {
        for (int x = 0; x < width; ++x, src += 3, dst += 3) {
            const BYTE g = light::MetalGrey(src);
            dst[0] = dst[1] = dst[2] = g;
        }
    });
    // Reads the grey the first pass just wrote, so it must run second.
    MapRowsShared(*this, srcPixels, pixels, true, [&](const BYTE* src, BYTE* dst, int) {
        for (int x = 0; x < width; ++x, src += 3, dst += 3)
            dst[0] = dst[1] = dst[2] = curve[src[0]];
    });
}

void CQzImage::MetalColor(int s)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    BYTE curve[256];
    light::MetalCurve(s, curve);
    MapRowsShared(*this, srcPixels, pixels, true, [&](const BYTE* src, BYTE* dst, int) {
        // Every channel byte goes through the curve on its own, so the hues stay apart.
        for (int i = 0; i < 3 * width; ++i)
            dst[i] = curve[src[i]];
    });
}

void CQzImage::Illustration(int s, int w)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    BYTE curve[256];
    light::MetalCurve(s, curve);
    // The grey is kept in its own buffer (row y at y x width) so the source rows are left as they
    // are.
    std::vector<BYTE> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    MapRows(*this, srcPixels, pixels, true, [&](const BYTE* src, BYTE*, int y) {
        BYTE* g = grey.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x, src += 3)
            g[x] = light::MetalGrey(src);
    });
    MapRows(*this, srcPixels, pixels, true, [&](const BYTE* src, BYTE* dst, int y) {
        const BYTE* g = grey.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x, src += 3, dst += 3) {
            // Weights w and 255 - w always sum to 255, blending the metal tone with each source
            // channel before the scale and truncation.
            const int metal = w * curve[g[x]];
            for (int ch = 0; ch < 3; ++ch)
                dst[ch] = static_cast<BYTE>(Trunc((metal + (255 - w) * src[ch]) * 0.00392156862745098));
        }
    });
}
