// The light and material rules on a plane (see LightRules.h).
#include "effects/LightRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/EffectCommon.h"
#include "image/RowBlocks.h"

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

namespace {

// One run of offsets of one row (dy) at consecutive columns dx0, dx0 + 1, ...:
// their weights r - d and d, each repeated for the three channels.
struct OffsetRun {
    int dy, dx0, len;
    std::vector<double> rd3, d3;
};

// The values one light gives a run of targets, channel by channel:
// trunc(k_c x (r - d) + k_n x d) with k = value / r, each target keeping the
// larger of its own and the given value.
QZFX_CLONES
void SpreadRun(const double* __restrict kc3, const double* __restrict rd3, const double* __restrict kn,
               const double* __restrict d3, BYTE* __restrict out, int len)
{
    for (int j = 0; j < len; ++j) {
        int v = static_cast<int>(kc3[j] * rd3[j] + kn[j] * d3[j]);
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        out[j] = static_cast<BYTE>(v > out[j] ? v : out[j]);
    }
}

}  // namespace

void Diffuse(const Plane& p, int r, BYTE t, const std::vector<Offset>& offsets)
{
    // k / r for every channel value: the same double as the division.
    double kr[256];
    for (int k = 0; k < 256; ++k)
        kr[k] = r != 0 ? static_cast<double>(k) / r : 0.0;

    // A target only ever keeps the largest value any light gives it, so the
    // lights may be spread in any order: the rows of targets are shared
    // among the row threads, each gathering what the lights of a block of
    // source rows give its own rows. The source rows' steps are taken on the
    // calling thread before their block.
    std::vector<OffsetRun> runs;   // GlowOffsets gives the offsets row by row
    int reach = 0, widest = 0;
    for (const Offset& o : offsets) {
        if (runs.empty() || runs.back().dy != o.dy || runs.back().dx0 + runs.back().len != o.dx)
            runs.push_back(OffsetRun{o.dy, o.dx, 0, {}, {}});
        OffsetRun& run = runs.back();
        ++run.len;
        for (int ch = 0; ch < 3; ++ch) {
            run.rd3.push_back(o.rd);
            run.d3.push_back(o.d);
        }
        reach = std::max(reach, std::abs(o.dy));
        widest = std::max(widest, run.len);
    }

    std::vector<std::vector<int>> lights(static_cast<size_t>(std::max(0, std::min(p.h, rowblocks::kBlockRows))));
    for (int s0 = 0; s0 < p.h; s0 += rowblocks::kBlockRows) {
        const int s1 = std::min(p.h, s0 + rowblocks::kBlockRows);
        for (int y = s0; y < s1; ++y)
            Step(p);
        if (runs.empty())
            continue;
        const bool parallel =
            rowblocks::Worthwhile(static_cast<long long>(p.w) * (s1 - s0), static_cast<long long>(offsets.size()));
        // The columns of the light pixels of each source row of the block.
        rowblocks::RunQuiet(s1 - s0, parallel, [&](int b, int e) {
            for (int i = b; i < e; ++i) {
                std::vector<int>& xs = lights[static_cast<size_t>(i)];
                xs.clear();
                const BYTE* c = SrcRow(p, s0 + i);
                for (int x = 0; x < p.w; ++x, c += 3)
                    if (c[0] >= t || c[1] >= t || c[2] >= t)
                        xs.push_back(x);
            }
        });
        const int t0 = std::max(0, s0 - reach);
        const int t1 = std::min(p.h, s1 + reach);
        rowblocks::RunQuiet(
            t1 - t0, parallel,
            [&](int b, int e) {
                std::vector<double> kn(static_cast<size_t>(p.w) * 3);
                std::vector<double> kc3(static_cast<size_t>(widest) * 3);
                for (int ty = t0 + b; ty < t0 + e; ++ty) {
                    const BYTE* nrow = SrcRow(p, ty);
                    for (size_t k = 0; k < kn.size(); ++k)
                        kn[k] = kr[nrow[k]];
                    BYTE* orow = DstRow(p, ty);
                    for (const OffsetRun& run : runs) {
                        const int sy = ty - run.dy;
                        if (sy < s0 || sy >= s1)
                            continue;
                        const BYTE* srow = SrcRow(p, sy);
                        for (const int x : lights[static_cast<size_t>(sy - s0)]) {
                            // The run's targets inside the picture.
                            const int first = std::max(0, -(x + run.dx0));
                            const int last = std::min(run.len, p.w - (x + run.dx0));
                            if (first >= last)
                                continue;
                            const BYTE* c = srow + 3 * x;
                            for (int k = 3 * first; k < 3 * last; k += 3) {
                                kc3[static_cast<size_t>(k)] = kr[c[0]];
                                kc3[static_cast<size_t>(k) + 1] = kr[c[1]];
                                kc3[static_cast<size_t>(k) + 2] = kr[c[2]];
                            }
                            const int at = 3 * (x + run.dx0 + first);
                            SpreadRun(kc3.data() + 3 * first, run.rd3.data() + 3 * first, kn.data() + at,
                                      run.d3.data() + 3 * first, orow + at, 3 * (last - first));
                        }
                    }
                }
            },
            8);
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
