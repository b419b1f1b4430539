// The light and material rules on a plane (see LightRules.h).
#include "effects/LightRules.h"

#include <cmath>
#include <cstdlib>

#include "effects/EffectCommon.h"

namespace qzfx::light {

namespace {

inline void Step(const Plane& p)
{
    if (p.step)
        p.step(p.ctx);
}

inline BYTE* DstRow(const Plane& p, int y) { return p.dst + static_cast<std::ptrdiff_t>(y) * p.stride; }
inline const BYTE* SrcRow(const Plane& p, int y) { return p.src + static_cast<std::ptrdiff_t>(y) * p.stride; }

}  // namespace

BYTE MetalTone(int v)
{
    return static_cast<BYTE>(255 - std::abs((v % 73) - 36));
}

void MetalCurve(int s, BYTE out[256])
{
    for (int i = 0; i < 256; ++i)
        out[i] = static_cast<BYTE>(255 - ((255 - MetalTone(i)) * s / 10));
}

BYTE MetalGrey(const BYTE* bgr)
{
    return ClampChannel(Trunc(LumaGRB(bgr[2], bgr[1], bgr[0])));
}

bool OnLine(int dx, int dy, double a)
{
    if (std::fabs(a) <= kPi * 0.25)
        return dy == Trunc(dx * std::tan(a));
    return dx == Trunc(dy * std::tan(kPi * 0.5 - a));
}

std::vector<Offset> GlowOffsets(int r, const double* angles, int count)
{
    std::vector<Offset> out;
    if (r < 2)
        return out;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy >= r * r)
                continue;
            bool in = count == 0;
            for (int k = 0; k < count && !in; ++k)
                in = OnLine(dx, dy, angles[k]);
            if (!in)
                continue;
            const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            out.push_back(Offset{dx, dy, d, r - d});
        }
    return out;
}

void Diffuse(const Plane& p, int r, BYTE t, const std::vector<Offset>& offsets)
{
    // k / r for every channel value: the same double as the division.
    double kr[256];
    for (int k = 0; k < 256; ++k)
        kr[k] = r != 0 ? static_cast<double>(k) / r : 0.0;
    for (int y = 0; y < p.h; ++y) {
        Step(p);
        if (offsets.empty())
            continue;
        const BYTE* srow = SrcRow(p, y);
        for (int x = 0; x < p.w; ++x) {
            const BYTE* c = srow + 3 * x;
            if (c[0] < t && c[1] < t && c[2] < t)
                continue;
            for (const Offset& o : offsets) {
                const int tx = x + o.dx;
                const int ty = y + o.dy;
                if (tx < 0 || tx >= p.w || ty < 0 || ty >= p.h)
                    continue;
                const BYTE* n = SrcRow(p, ty) + 3 * tx;
                BYTE* out = DstRow(p, ty) + 3 * tx;
                for (int ch = 0; ch < 3; ++ch) {
                    // v never exceeds the larger of C and N (beyond its
                    // truncation): nothing to do when both are at or below
                    // the target.
                    if (c[ch] <= out[ch] && n[ch] <= out[ch])
                        continue;
                    const BYTE v = ClampChannel(Trunc(kr[c[ch]] * o.rd + kr[n[ch]] * o.d));
                    if (v > out[ch])
                        out[ch] = v;
                }
            }
        }
    }
}

void LightSource(const Plane& p, bool crossLaser, std::int64_t cx, std::int64_t cy, int spread, int size, BYTE red,
                 BYTE green, BYTE blue)
{
    const BYTE colour[3] = {blue, green, red};
    const double span = static_cast<double>(spread - size);
    for (int y = 0; y < p.h; ++y) {
        Step(p);
        const BYTE* s = SrcRow(p, y);
        BYTE* d = DstRow(p, y);
        const std::int64_t dy = y - cy;
        const std::int64_t dy2 = dy * dy;
        for (int x = 0; x < p.w; ++x, s += 3, d += 3) {
            const std::int64_t dx = x - cx;
            const std::int64_t dx2 = dx * dx;
            const std::int64_t q = crossLaser ? (dx2 > dy2 ? dx2 - dy2 : dy2 - dx2) : dx2 + dy2;
            const double m = std::sqrt(static_cast<double>(q));
            if (size - m > 0) {
                d[0] = colour[0];
                d[1] = colour[1];
                d[2] = colour[2];
            } else if (spread - m > 0) {
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = static_cast<BYTE>(Trunc((m - size) * s[ch] / span + (spread - m) * colour[ch] / span));
            } else {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
    }
}

}  // namespace qzfx::light
