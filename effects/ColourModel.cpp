// The operations of the hue, saturation and brightness model: shifting hue,
// saturation and brightness of the image or the over layer, and the
// single-hue filter.
#include <cstdint>
#include <vector>

#include "effects/EffectCommon.h"
#include "platform/sys/MessageBox.h"

using namespace qzfx;

namespace {

// The model costs a square root, an arc tangent, a sine and a cosine per
// pixel; photos repeat colours, so recent results are kept in a small table
// keyed by the input colour (the same colour always maps to the same result).
class ColourCache {
public:
    ColourCache() : key_(kSize, kEmpty), value_(kSize, 0) {}

    // d = f(s) for the pixel s (blue, green, red); s and d may coincide.
    template <typename F>
    void Map(const BYTE* s, BYTE* d, F&& f)
    {
        const std::uint32_t c = s[0] | (s[1] << 8) | (static_cast<std::uint32_t>(s[2]) << 16);
        const std::uint32_t slot = (c * 2654435761u) >> (32 - kBits);
        if (key_[slot] == c) {
            const std::uint32_t v = value_[slot];
            d[0] = static_cast<BYTE>(v);
            d[1] = static_cast<BYTE>(v >> 8);
            d[2] = static_cast<BYTE>(v >> 16);
            return;
        }
        f(s, d);
        key_[slot] = c;
        value_[slot] = d[0] | (d[1] << 8) | (static_cast<std::uint32_t>(d[2]) << 16);
    }

private:
    static constexpr int kBits = 14;
    static constexpr std::uint32_t kSize = 1u << kBits;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    std::vector<std::uint32_t> key_;
    std::vector<std::uint32_t> value_;
};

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

// Every pixel of the layers through f, the rows shared among the row
// threads; each run of rows keeps its own table of recent results (a colour
// maps to the same result in any table).
template <typename F>
void MapColours(const CQzImage& img, const BYTE* src, BYTE* dst, bool progress, const F& f)
{
    const int W = img.width;
    const std::ptrdiff_t stride = img.Stride();
    MapRowRangesShared(img, src, dst, progress, [&](const BYTE* s, BYTE* d, int y0, int y1) {
        ColourCache cache;
        for (int y = y0; y < y1; ++y, s += stride, d += stride)
            for (int x = 0; x < W; ++x)
                cache.Map(s + 3 * x, d + 3 * x, f);
    });
}

void ShiftHsbLayer(const CQzImage& img, const BYTE* src, BYTE* dst, bool progress, short hue, short sat, short bri)
{
    MapColours(img, src, dst, progress, [&](const BYTE* s, BYTE* d) { ShiftHsb(s, d, hue, sat, bri); });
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
    // The hue is the same for every pixel: its sine and cosine once.
    const double h = hue * kPi * kDegToRad;
    const double sn = std::sin(h);
    const double cs = std::cos(h);
    const double gk = (-0.30 * sn - 0.11 * cs);
    auto filter = [&](const BYTE* sp, BYTE* dp) {
        // Brightness and saturation of the model; the pixel's own hue is not needed.
        const int r = sp[2], g = sp[1], b = sp[0];
        double y = LumaRGB(r, g, b);
        const double u = 0.89 * b - (0.30 * r + 0.59 * g);
        const double v = 0.70 * r - 0.59 * g - 0.11 * b;
        double sv = std::sqrt(u * u + v * v);
        if (y > 255.0)
            y = 255.0;
        else if (y < 0.0)
            y = 0.0;
        if (sv > 255.0)
            sv = 255.0;
        dp[2] = TruncClamp(y + sv * sn);
        dp[0] = TruncClamp(y + sv * cs);
        dp[1] = TruncClamp(y + sv * gk * kInvGreen);
    };
    MapColours(*this, srcPixels, pixels, true, filter);
}
