// The relief rules over a plane: blinds, button bevel, picture frame,
// plate-chocolate and cylinder bars, pyramid blocks.
#include "effects/Reliefs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/Rgn.h"

namespace qzfx::relief {

namespace {

inline void RowStep(const Plane& p)
{
    if (p.progress)
        AdvanceProgress();
}

inline void AddClamped(const BYTE* s, BYTE* d, int v)
{
    d[0] = ClampChannel(s[0] + v);
    d[1] = ClampChannel(s[1] + v);
    d[2] = ClampChannel(s[2] + v);
}

// A box clipped to the plane: columns [x0, x1), rows [y0, y1).
struct Box {
    int x0, x1, y0, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

inline Box Clip(const Plane& p, int x0, int y0, int w, int n)
{
    Box b{x0, x0 + w, y0, y0 + n};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, p.w);
    b.y1 = std::min(b.y1, p.h);
    return b;
}

// Per-channel sums over the box of the source, as doubles divided by the
// pixel count.
inline void BoxMean(const Plane& p, const Box& box, double* mean)
{
    long long sum[3] = {0, 0, 0};
    for (int y = box.y0; y < box.y1; ++y) {
        const BYTE* s = p.src + y * p.stride + 3 * box.x0;
        for (int x = box.x0; x < box.x1; ++x, s += 3) {
            sum[0] += s[0];
            sum[1] += s[1];
            sum[2] += s[2];
        }
    }
    const double count = static_cast<double>(static_cast<long long>(box.x1 - box.x0) * (box.y1 - box.y0));
    for (int c = 0; c < 3; ++c)
        mean[c] = static_cast<double>(sum[c]) / count;
}

// Columns [xa, xb) of row y, clipped to the box, set to the colour.
inline void PaintSpan(const Plane& p, const Box& box, int y, int xa, int xb, const BYTE* colour)
{
    if (y < box.y0 || y >= box.y1)
        return;
    xa = std::max(xa, box.x0);
    xb = std::min(xb, box.x1);
    BYTE* d = p.dst + y * p.stride + 3 * xa;
    for (int x = xa; x < xb; ++x, d += 3) {
        d[0] = colour[0];
        d[1] = colour[1];
        d[2] = colour[2];
    }
}

}  // namespace

// ---- blinds -------------------------------------------------------------------------------

void Blind(const Plane& p, int period, double s, BlindPhase phase)
{
    if (period < 1)
        return;
    // The offset of each phase residue.
    std::vector<int> offset(period);
    for (int t = 0; t < period; ++t)
        offset[t] = Trunc(s * static_cast<double>(t - period / 2));
    for (int y = 0; y < p.h; ++y) {
        RowStep(p);
        const BYTE* src = p.src + y * p.stride;
        BYTE* dst = p.dst + y * p.stride;
        int t = 0;       // phase of x = 0, reduced
        int dt = 1;      // +1 or -1 per column
        switch (phase) {
        case BlindPhase::Column: t = 0; break;
        case BlindPhase::RowFromTop: t = (p.h - 1 - y) % period; dt = 0; break;
        case BlindPhase::LeftDiagonal: t = y % period; break;
        case BlindPhase::RightDiagonal: t = (p.w - 1 + y) % period; dt = -1; break;
        }
        for (int x = 0; x < p.w; ++x) {
            AddClamped(src + 3 * x, dst + 3 * x, offset[t]);
            t += dt;
            if (t == period)
                t = 0;
            else if (t < 0)
                t = period - 1;
        }
    }
}

// ---- button bevel -------------------------------------------------------------------------

void ButtonBevel(const Plane& p, int bh, int lr, int tb)
{
    const int W = p.w;
    const int H = p.h;
    for (int y = 0; y < H; ++y) {
        RowStep(p);
        const BYTE* src = p.src + y * p.stride;
        BYTE* dst = p.dst + y * p.stride;
        const bool D = y < bh;
        const bool T = H - y < bh;
        for (int x = 0; x < W; ++x) {
            const bool L = x < bh;
            const bool R = W - x < bh;
            int v = 0;
            if (L && D)
                v = (x < y || (x == 0 && y == 0)) ? lr : -tb;
            else if (R && T)
                v = (W - x) < (H - y) ? -lr : tb;
            else if (L && T)
                v = x < (H - y) ? lr : tb;
            else if (R && D)
                v = (W - x) < y ? -lr : -tb;
            else if (L)
                v = lr;
            else if (T)
                v = tb;
            else if (D)
                v = -tb;
            else if (R)
                v = -lr;
            else {
                dst[3 * x] = src[3 * x];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x + 2];
                continue;
            }
            AddClamped(src + 3 * x, dst + 3 * x, v);
        }
    }
}

// ---- picture frame ------------------------------------------------------------------------

void PictureFrame(const Plane& p, int f, BYTE r, BYTE g, BYTE b)
{
    const int W = p.w;
    const int H = p.h;
    for (int y = 0; y < H; ++y) {
        RowStep(p);
        const BYTE* src = p.src + y * p.stride;
        BYTE* dst = p.dst + y * p.stride;
        const bool band = y < f || H - y < f;
        for (int x = 0; x < W; ++x) {
            if (band || x < f || W - x < f) {
                dst[3 * x] = b;
                dst[3 * x + 1] = g;
                dst[3 * x + 2] = r;
            } else {
                dst[3 * x] = src[3 * x];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x + 2];
            }
        }
    }
}

// ---- bars ---------------------------------------------------------------------------------

void ChocolateBar(const Plane& p, int x0, int y0, int w, int n, int d, int a, int b, bool darkLast)
{
    const Box box = Clip(p, x0, y0, w, n);
    if (box.Empty())
        return;
    double mean[3];
    BoxMean(p, box, mean);
    BYTE flat[3], light[3], dark[3];
    for (int c = 0; c < 3; ++c) {
        const int m = Trunc(mean[c]);
        flat[c] = ClampChannel(m);
        light[c] = ClampChannel(m + a);
        dark[c] = ClampChannel(m - b);
    }
    for (int y = box.y0; y < box.y1; ++y) {
        PaintSpan(p, box, y, x0, x0 + w, flat);
        PaintSpan(p, box, y, x0, x0 + d, light);
        PaintSpan(p, box, y, x0 + w - d - 1, x0 + w, dark);
    }
    const auto darkBand = [&] {
        for (int i = 0; i < d; ++i)
            PaintSpan(p, box, y0 + i, x0 + i, x0 + w, dark);
    };
    const auto lightBand = [&] {
        for (int k = 0; k < d; ++k)
            PaintSpan(p, box, y0 + n - 1 - k, x0, x0 + w - 1 - k, light);
    };
    if (darkLast) {
        lightBand();
        darkBand();
    } else {
        darkBand();
        lightBand();
    }
}

void CylinderBar(const Plane& p, int x0, int y0, int w, int n, double light, double shade, bool across)
{
    const Box box = Clip(p, x0, y0, w, n);
    if (box.Empty())
        return;
    double mean[3];
    BoxMean(p, box, mean);
    double base[3];
    for (int c = 0; c < 3; ++c)
        base[c] = mean[c] + light;
    for (int y = box.y0; y < box.y1; ++y) {
        BYTE* dst = p.dst + y * p.stride;
        const int i = y - y0;
        for (int x = box.x0; x < box.x1; ++x) {
            const int P = across ? std::abs((x - x0) - w / 2) : std::abs(i - n / 2);
            const double dim = shade * static_cast<double>(P);
            BYTE* o = dst + 3 * x;
            o[0] = TruncClamp(base[0] - dim);
            o[1] = TruncClamp(base[1] - dim);
            o[2] = TruncClamp(base[2] - dim);
        }
    }
}

// Lays bars in bands: bands of `band` pixels from 0 up to bandEnd, and in
// band k bars of `bar` pixels from first(k) up to barEnd; bar(b, a) gets the
// band's start and the bar's. With progress, the main progress bar advances by
// `step` before each band. The horizontal lattices lay their bands down the
// rows, the vertical ones across the columns.
template <typename First, typename Bar>
void Lattice(int band, int bandEnd, int bar, int barEnd, First&& first, bool progress, int step, Bar&& paint)
{
    for (int b = 0; b < bandEnd; b += band) {
        if (progress)
            AdvanceProgressBy(step);
        for (int a = first(b / band); a < barEnd; a += bar)
            paint(b, a);
    }
}

void ChocolateHorizontal(const Plane& p, int w, int n, int d, int a, int b, int c)
{
    if (w < 1 || n < 1 || c < 1)
        return;
    Lattice(
        n, p.h, w, p.w, [&](int k) { return -(k % c) * (w / c); }, p.progress, n,
        [&](int y0, int x0) { ChocolateBar(p, x0, y0, w, n, d, a, b); });
}

void ChocolateVertical(const Plane& p, int w, int n, int d, int a, int b, int c)
{
    if (w < 1 || n < 1 || c < 1)
        return;
    const int step = p.w > 0 ? static_cast<int>(static_cast<long long>(p.h) * w / p.w) : 0;
    Lattice(
        w, p.w, n, p.h, [&](int k) { return -(k % c) * (n / c); }, p.progress, step,
        [&](int x0, int y0) { ChocolateBar(p, x0, y0, w, n, d, a, b); });
}

// The cylinders also lay the bars that start within one bar past the plane.
void CylinderHorizontal(const Plane& p, int w, int n, double light, double shade, bool across, int c)
{
    if (w < 1 || n < 1 || c < 1)
        return;
    Lattice(
        n, p.h + n, w, p.w + w, [&](int k) { return (-(k % c) * w) / c; }, p.progress, n,
        [&](int y0, int x0) { CylinderBar(p, x0, y0, w, n, light, shade, across); });
}

void CylinderVertical(const Plane& p, int w, int n, double light, double shade, bool across, int c)
{
    if (w < 1 || n < 1 || c < 1)
        return;
    // Narrower than one bar: no whole column of bars, step 0.
    const int columns = p.w / w;
    const int step = columns > 0 ? p.h / columns : 0;
    Lattice(
        w, p.w + w, n, p.h + n, [&](int k) { return -(k % c) * (n / c); }, p.progress, step,
        [&](int x0, int y0) { CylinderBar(p, x0, y0, w, n, light, shade, across); });
}

void PreviewChocolateLattice(const Plane& bottomUp, int w, int n, int d, int a, int b, int N, bool vertical)
{
    if (w < 1 || n < 1 || N < 1)
        return;
    const int h = bottomUp.h;
    // A bar whose top is row Y of the area has its lowest row at h - Y - n.
    const auto bar = [&](int X, int Y) { ChocolateBar(bottomUp, X, h - Y - n, w, n, d, a, b, true); };
    if (!vertical)
        Lattice(
            n, h, w, bottomUp.w, [&](int k) { return (k % N) * (w / N) - w; }, false, 0,
            [&](int Y, int X) { bar(X, Y); });
    else
        Lattice(w, bottomUp.w, n, h, [&](int k) { return (k % N) * (n / N) - n; }, false, 0, bar);
}

void PreviewCylinderLattice(const Plane& topDown, int w, int n, double light, double shade, bool across, int N,
                            bool vertical)
{
    if (w < 1 || n < 1 || N < 1)
        return;
    const auto bar = [&](int X, int Y) { CylinderBar(topDown, X, Y, w, n, light, shade, across); };
    if (!vertical)
        Lattice(
            n, topDown.h + n, w, topDown.w + w, [&](int k) { return (w * (k % N)) / N - w; }, false, 0,
            [&](int Y, int X) { bar(X, Y); });
    else
        Lattice(
            w, topDown.w + w, n, topDown.h + n, [&](int k) { return (k % N) * (n / N) - n; }, false, 0, bar);
}

// ---- pyramid ------------------------------------------------------------------------------

void Pyramid(const Plane& p, int a, int b, int ax, int ay)
{
    const int half = b / 2;
    if (a < 1 || b < 1 || half == 0)
        return;
    // The faces in collecting order F1 (B, R, A), F4 (L, B, A), F2 (R, T, A),
    // F3 (T, L, A); owner[] marks, per box pixel, the first face holding it.
    const std::size_t area = static_cast<std::size_t>(a) * static_cast<std::size_t>(b);
    std::vector<BYTE> lists(12 * area);
    std::vector<BYTE> owner(area);
    std::vector<int> hist(4 * 3 * 256);
    constexpr BYTE kNone = 4;
    for (int y0 = -b; y0 < p.h; y0 += half) {
        if (p.progress)
            AdvanceProgressBy(half);
        const int q = y0 / (-half);
        const int s = q - 2 * (q / 2);
        for (int x0 = s * (a / 2) - a; x0 < p.w; x0 += a) {
            const Box box = Clip(p, x0, y0, a, b);
            if (box.Empty())
                continue;
            const POINT B{x0 + a / 2, y0}, R{x0 + a, y0 + half}, T{x0 + a / 2, y0 + b}, L{x0, y0 + half};
            const POINT A{x0 + ax, y0 + ay};
            const POINT tri[4][3] = {{B, R, A}, {L, B, A}, {R, T, A}, {T, L, A}};
            std::memset(owner.data(), kNone, area);
            // Lower priority first, so the first face in the order wins.
            for (int f = 3; f >= 0; --f) {
                CRgn rgn;
                if (!rgn.CreatePolygonRgn(tri[f], 3, ALTERNATE))
                    continue;
                for (int y = box.y0; y < box.y1; ++y) {
                    BYTE* orow = owner.data() + static_cast<std::size_t>(y - y0) * a;
                    rgn.ForEachRowSpan(y, [&](int xa, int xb) {
                        xa = std::max(xa, box.x0);
                        xb = std::min(xb, box.x1);
                        if (xa < xb)
                            std::memset(orow + (xa - x0), f, static_cast<std::size_t>(xb - xa));
                    });
                }
            }
            // Collect, rows from the lowest up, left to right: each face and
            // channel counts its values. Writing the counts out in ascending
            // order gives exactly the list the byte sort (QuickSortBytes) makes
            // of the collected values, which the 255 fill of a whole-list sort
            // leaves in front.
            std::memset(hist.data(), 0, hist.size() * sizeof(int));
            int count[4] = {0, 0, 0, 0};
            for (int y = box.y0; y < box.y1; ++y) {
                const BYTE* orow = owner.data() + static_cast<std::size_t>(y - y0) * a;
                const BYTE* src = p.src + y * p.stride;
                for (int x = box.x0; x < box.x1; ++x) {
                    const int f = orow[x - x0];
                    if (f == kNone)
                        continue;
                    int* hf = hist.data() + 3 * 256 * f;
                    ++count[f];
                    ++hf[src[3 * x]];
                    ++hf[256 + src[3 * x + 1]];
                    ++hf[512 + src[3 * x + 2]];
                }
            }
            for (int f = 0; f < 4; ++f)
                for (int c = 0; c < 3; ++c) {
                    const int* hc = hist.data() + 3 * 256 * f + 256 * c;
                    BYTE* l = lists.data() + 3 * area * f + area * c;
                    for (int v = 0; v < 256; ++v)
                        if (hc[v]) {
                            std::memset(l, v, static_cast<std::size_t>(hc[v]));
                            l += hc[v];
                        }
                }
            // Lay back: the lower faces from the lowest row up, the upper
            // faces from the highest row down.
            int next[4] = {0, 0, 0, 0};
            auto lay = [&](int y, int f0, int f1) {
                const BYTE* orow = owner.data() + static_cast<std::size_t>(y - y0) * a;
                BYTE* dst = p.dst + y * p.stride;
                for (int x = box.x0; x < box.x1; ++x) {
                    const int f = orow[x - x0];
                    if (f != f0 && f != f1)
                        continue;
                    const BYTE* l = lists.data() + 3 * area * f;
                    const int i = next[f]++;
                    dst[3 * x] = l[i];
                    dst[3 * x + 1] = l[area + i];
                    dst[3 * x + 2] = l[2 * area + i];
                }
            };
            for (int y = box.y0; y < box.y1; ++y)
                lay(y, 0, 1);
            for (int y = box.y1 - 1; y >= box.y0; --y)
                lay(y, 2, 3);
        }
    }
}

}  // namespace qzfx::relief
