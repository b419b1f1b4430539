// The spray family: sprays, the moving sprays, block and cut glass, the three
// sand pictures, the streaks and the two whole-area noises. The rules are
// written once over a plane (SprayRules.h) and shared with the spray
// dialog's previews; the image operations run them on the image's layers,
// rows counted from the bottom of the picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/EffectCommon.h"
#include "effects/SprayRules.h"
#include "image/RowThreads.h"

namespace qzfx::spray {
namespace {

// The process generator's rule, inlined: the random rules seed it with 0, so
// the state of any draw is known in advance and a row can start its draws at
// once on any thread. When a rule is done the process generator is left
// where drawing one by one would have left it.
struct Lcg {
    std::uint32_t s;
    int Next()
    {
        s = s * 214013u + 2531011u;
        return static_cast<int>((s >> 16) & 0x7FFFu);
    }
};

// The state n draws after state s.
std::uint32_t LcgJump(std::uint32_t s, std::uint64_t n)
{
    std::uint32_t accMul = 1, accAdd = 0, mul = 214013u, add = 2531011u;
    while (n) {
        if (n & 1) {
            accMul *= mul;
            accAdd = accAdd * mul + add;
        }
        add = (mul + 1) * add;
        mul *= mul;
        n >>= 1;
    }
    return accMul * s + accAdd;
}

// r mod a for a draw r (0..32767) and a fixed a >= 1, by multiplication.
struct Modulo {
    explicit Modulo(int a) : a_(a), div_(a) {}
    int operator()(int r) const { return r - div_.Div(r) * a_; }
    int a_;
    Divider div_;
};

// Rows of a plane shared among the row threads. Each row makes
// `drawsPerRow` draws starting from the state after the rows before it;
// row(y, g) does row y with its generator. With draws, the process generator
// ends where a sequential run leaves it; without, it is not touched. The
// progress bar advances by one per row on the calling thread.
template <typename Row>
void Rows(const Plane& p, std::uint64_t drawsPerRow, Row&& row)
{
    const auto work = [&](int y0, int y1) {
        Lcg g{LcgJump(0, static_cast<std::uint64_t>(y0) * drawsPerRow)};
        for (int y = y0; y < y1; ++y)
            row(y, g);
    };
    if (p.progress)
        ParallelRows(p.h, work, 32);
    else
        work(0, p.h);
    if (drawsPerRow)
        crt::srand(LcgJump(0, static_cast<std::uint64_t>(p.h) * drawsPerRow));
    if (p.progress)
        AdvanceProgressBy(p.h);
}

inline bool Inside(const Plane& p, int x, int y) { return x >= 0 && x < p.w && y >= 0 && y < p.h; }

inline const BYTE* PixelOf(const BYTE* base, std::ptrdiff_t stride, int x, int y)
{
    return base + y * stride + 3 * static_cast<std::ptrdiff_t>(x);
}

// The source pixel for the offset: the first candidate inside the plane, or
// null when none is.
inline const BYTE* Choose(const Plane& p, Candidates which, int x, int y, int dx, int dy)
{
    switch (which) {
    case Candidates::Four:
        if (Inside(p, x + dx, y + dy))
            return PixelOf(p.src, p.stride, x + dx, y + dy);
        if (Inside(p, x + dx, y - dy))
            return PixelOf(p.src, p.stride, x + dx, y - dy);
        if (Inside(p, x - dx, y + dy))
            return PixelOf(p.src, p.stride, x - dx, y + dy);
        if (Inside(p, x - dx, y - dy))
            return PixelOf(p.src, p.stride, x - dx, y - dy);
        return nullptr;
    case Candidates::Horizontal:
        if (Inside(p, x + dx, y))
            return PixelOf(p.src, p.stride, x + dx, y);
        if (Inside(p, x - dx, y))
            return PixelOf(p.src, p.stride, x - dx, y);
        return nullptr;
    case Candidates::Vertical:
        if (Inside(p, x, y + dy))
            return PixelOf(p.src, p.stride, x, y + dy);
        if (Inside(p, x, y - dy))
            return PixelOf(p.src, p.stride, x, y - dy);
        return nullptr;
    }
    return nullptr;
}

inline void Copy3(BYTE* d, const BYTE* s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

inline void Put(BYTE* d, COLORREF c)
{
    d[0] = GetBValue(c);
    d[1] = GetGValue(c);
    d[2] = GetRValue(c);
}

inline void StartRow(const Plane& p)
{
    if (p.progress)
        AdvanceProgress();
}

// The walk of every displacement rule: offset(x, y, g, dx, dy) makes the
// pixel's draws from g and gives its offset; it returns false for a pixel
// that keeps its colour whatever the candidates.
template <typename Offset>
void Displace(const Plane& p, Candidates which, std::uint64_t drawsPerPixel, Offset&& offset)
{
    Rows(p, drawsPerPixel * static_cast<std::uint64_t>(p.w), [&](int y, Lcg& g) {
        BYTE* d = p.dst + y * p.stride;
        for (int x = 0; x < p.w; ++x) {
            int dx = 0, dy = 0;
            if (!offset(x, y, g, dx, dy))
                continue;
            if (const BYTE* s = Choose(p, which, x, y, dx, dy))
                Copy3(d + 3 * x, s);
        }
    });
}

}  // namespace

void Even(const Plane& p, int a)
{
    const Modulo mod(a);
    const int half = a / 2;
    Displace(p, Candidates::Four, 2, [&](int, int, Lcg& g, int& dx, int& dy) {
        dy = mod(g.Next()) - half;
        dx = mod(g.Next()) - half;
        return true;
    });
}

void BlockGlass(const Plane& p, int a)
{
    Displace(p, Candidates::Four, 2, [a](int x, int y, Lcg& g, int& dx, int& dy) {
        const int e = g.Next() % ((y + 1) % a + 1);
        const int f = g.Next() % ((x + 1) % a + 1);
        dy = e - e / 2;
        dx = f - f / 2;
        return true;
    });
}

void CutGlass(const Plane& p, int a, Candidates which)
{
    // The offsets depend on the column alone (and the row): a table per call.
    std::vector<int> colOff(p.w);
    for (int x = 0; x < p.w; ++x)
        colOff[x] = Trunc(a * std::sin(static_cast<double>(x)));
    Displace(p, which, 0, [&](int x, int y, Lcg&, int& dx, int& dy) {
        dx = colOff[x];
        dy = Trunc(a * std::sin(static_cast<double>(y)));
        return true;
    });
}

void SprayLine(const Plane& p, int a, int sx, int sy, Candidates which)
{
    const Modulo mod(a);
    const int half = a / 2;
    Displace(p, which, 1, [&](int, int, Lcg& g, int& dx, int& dy) {
        const int c = mod(g.Next()) - half;
        dx = sx * c;
        dy = sy * c;
        return true;
    });
}

void SprayAngle(const Plane& p, int a, double t)
{
    const Modulo mod(a);
    const int half = a / 2;
    const bool steep = std::fabs(t) >= 1.0;
    Displace(p, Candidates::Four, 1, [&](int, int, Lcg& g, int& dx, int& dy) {
        const int v = mod(g.Next()) - half;
        if (steep) {
            dy = v;
            dx = Trunc((1.0 / t) * v);
        } else {
            dx = v;
            dy = Trunc(t * v);
        }
        return true;
    });
}

void Sand(const Plane& p, int a, SandKind kind, COLORREF color, LumaFn lumaOwn, LumaFn lumaCandidate)
{
    const Modulo mod(a);
    const int half = a / 2;
    Rows(p, 2 * static_cast<std::uint64_t>(p.w), [&](int y, Lcg& g) {
        BYTE* d = p.dst + y * p.stride;
        for (int x = 0; x < p.w; ++x) {
            const int dy = mod(g.Next()) - half;
            const int dx = mod(g.Next()) - half;
            BYTE* c = d + 3 * x;
            const BYTE* s = Choose(p, Candidates::Four, x, y, dx, dy);
            if (!s) {
                if (kind == SandKind::SingleWhite)
                    Put(c, 0xFFFFFF);
                else if (kind == SandKind::SingleBlack)
                    Put(c, 0);
                continue;
            }
            const bool brighter = lumaCandidate(s[2], s[1], s[0]) > lumaOwn(c[2], c[1], c[0]);
            switch (kind) {
            case SandKind::Plain:
                if (brighter)
                    Copy3(c, s);
                else
                    Put(c, 0xFFFFFF);
                break;
            case SandKind::SingleWhite:
                Put(c, brighter ? color : 0xFFFFFF);
                break;
            case SandKind::SingleBlack:
                Put(c, brighter ? 0 : color);
                break;
            }
        }
    });
}

void StreaksHorizontal(const Plane& p, int a, int thickness)
{
    SeedEffectRandom();
    for (int b = 0; b < p.h; b += thickness) {
        if (p.progress)
            AdvanceProgressBy(thickness);
        const int rows = std::min(thickness, p.h - b);
        const BYTE* ref = p.src + b * p.stride;
        int e = 0;
        while (e < p.w) {
            const int n = crt::rand() % a;
            const BYTE* colour = nullptr;
            int from = e;
            if (e == 0) {
                const int s = crt::rand() % (n + 1);
                if (s < p.w)
                    colour = ref + 3 * s;
                from = 0;
            } else {
                colour = ref + 3 * e;
            }
            if (colour) {
                const int to = std::min(from + n, p.w);
                for (int r = 0; r < rows; ++r) {
                    BYTE* d = p.dst + (b + r) * p.stride;
                    for (int x = from; x < to; ++x)
                        Copy3(d + 3 * x, colour);
                }
            }
            e += n;
        }
    }
}

void StreaksVertical(const Plane& p, int a, int thickness)
{
    SeedEffectRandom();
    for (int b = 0; b < p.w; b += thickness) {
        if (p.progress)
            AdvanceProgressBy(thickness);
        const int cols = std::min(thickness, p.w - b);
        int e = 0;
        while (e < p.h) {
            const int n = crt::rand() % a;
            const BYTE* colour = nullptr;
            int from = e;
            if (e == 0) {
                const int s = crt::rand() % (n + 1);
                if (s < p.h)
                    colour = PixelOf(p.src, p.stride, b, s);
                from = 0;
            } else {
                colour = PixelOf(p.src, p.stride, b, e);
            }
            if (colour) {
                const int to = std::min(from + n, p.h);
                for (int y = from; y < to; ++y) {
                    BYTE* d = p.dst + y * p.stride + 3 * b;
                    for (int c = 0; c < cols; ++c)
                        Copy3(d + 3 * c, colour);
                }
            }
            e += n;
        }
    }
}

namespace {

// The noise: a running amount s = +-a whose sign flips on every odd draw
// remainder and carries over from channel to channel, pixel to pixel and row
// to row. The sign a row starts with depends only on the draws before it, so
// a first pass over the rows (on the row threads) counts each row's flips and
// the second applies the amounts from each row's starting sign. apply(row
// start sign, y, g) does row y with its generator.
template <typename Apply>
void Noise(const Plane& p, int a, int drawsPerPixel, Apply&& apply)
{
    const Modulo mod(a);
    const std::uint64_t perRow = static_cast<std::uint64_t>(drawsPerPixel) * p.w;
    std::vector<signed char> start(p.h > 0 ? p.h : 0, 1);
    if (p.progress && p.h > 1) {
        std::vector<BYTE> flips(p.h);
        ParallelRows(p.h, [&](int y0, int y1) {
            Lcg g{LcgJump(0, y0 * perRow)};
            for (int y = y0; y < y1; ++y) {
                int odd = 0;
                for (std::uint64_t i = 0; i < perRow; ++i)
                    odd ^= mod(g.Next()) & 1;
                flips[y] = static_cast<BYTE>(odd);
            }
        }, 32);
        for (int y = 1; y < p.h; ++y)
            start[y] = static_cast<signed char>(flips[y - 1] ? -start[y - 1] : start[y - 1]);
    } else {
        // Small planes: one pass in order, carrying the sign.
        Lcg g{0};
        int sign = 1;
        for (int y = 0; y < p.h; ++y) {
            start[y] = static_cast<signed char>(sign);
            for (std::uint64_t i = 0; i < perRow; ++i)
                if (mod(g.Next()) & 1)
                    sign = -sign;
        }
    }
    Rows(p, perRow, [&](int y, Lcg& g) { apply(start[y] * a, y, g, mod); });
}

}  // namespace

void NoiseColor(const Plane& p, int a)
{
    Noise(p, a, 3, [&](int s, int y, Lcg& g, const Modulo& mod) {
        const BYTE* in = p.src + y * p.stride;
        BYTE* out = p.dst + y * p.stride;
        for (int i = 0; i < 3 * p.w; ++i) {
            if (mod(g.Next()) & 1)
                s = -s;
            out[i] = ClampInt(in[i] + s);
        }
    });
}

void NoiseGray(const Plane& p, int a)
{
    Noise(p, a, 1, [&](int s, int y, Lcg& g, const Modulo& mod) {
        const BYTE* in = p.src + y * p.stride;
        BYTE* out = p.dst + y * p.stride;
        for (int x = 0; x < p.w; ++x) {
            if (mod(g.Next()) & 1)
                s = -s;
            out[3 * x + 0] = ClampInt(in[3 * x + 0] + s);
            out[3 * x + 1] = ClampInt(in[3 * x + 1] + s);
            out[3 * x + 2] = ClampInt(in[3 * x + 2] + s);
        }
    });
}

namespace {

inline double EdgeLuma(const BYTE* q) { return 0.11 * q[0] + 0.59 * q[1] + 0.33 * q[2]; }

// fn(d, P, Q, lp, lq) for every pixel whose brightness differs from its
// diagonal neighbour's by at least the threshold.
template <typename Fn>
void Edges(const Plane& p, int threshold, Fn&& fn)
{
    // The last row is compared with nothing: h - 1 rows (and steps).
    Plane rows = p;
    rows.h = std::max(p.h - 1, 0);
    Rows(rows, 0, [&](int y, Lcg&) {
        const BYTE* row = p.src + y * p.stride;
        const BYTE* next = row + p.stride;
        BYTE* d = p.dst + y * p.stride;
        for (int x = 0; x + 1 < p.w; ++x) {
            const BYTE* P = row + 3 * x;
            const BYTE* Q = next + 3 * (x + 1);
            const double lp = EdgeLuma(P);
            const double lq = EdgeLuma(Q);
            if (std::fabs(lp - lq) >= threshold)
                fn(d + 3 * x, P, Q, lp, lq);
        }
    });
}

}  // namespace

void EdgeShaded(const Plane& p, int threshold, int shade)
{
    Edges(p, threshold, [shade](BYTE* d, const BYTE* P, const BYTE* Q, double lp, double lq) {
        const BYTE* dark = lp > lq ? Q : P;
        d[0] = ClampInt(dark[0] + shade);
        d[1] = ClampInt(dark[1] + shade);
        d[2] = ClampInt(dark[2] + shade);
    });
}

void EdgeColored(const Plane& p, int threshold, COLORREF color)
{
    Edges(p, threshold, [color](BYTE* d, const BYTE*, const BYTE*, double, double) { Put(d, color); });
}

}  // namespace qzfx::spray

// ---------------------------------------------------------------------------
// The operations on the image

using namespace qzfx;
using spray::Candidates;
using spray::Plane;

namespace {

double SandLumaOwn(int r, int g, int b) { return (g * 0.59 + r * 0.3) + b * 0.11; }
double SandLumaBlueFirst(int r, int g, int b) { return (b * 0.11 + g * 0.59) + r * 0.3; }

constexpr double kPiAsWritten = 3.14159265358979;
constexpr double kOver180 = 0.005555555555555556;

}  // namespace

// A radius below 1 has no draw range: those calls leave the image as it is.

void CQzImage::SprayEven(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::Even(p, a);
}

void CQzImage::CutGlassGrid(int a)
{
    Plane p;
    if (ImagePlane(*this, p))
        spray::CutGlass(p, a, Candidates::Four);
}

void CQzImage::CutGlassHorizontal(int a)
{
    Plane p;
    if (ImagePlane(*this, p))
        spray::CutGlass(p, a, Candidates::Vertical);
}

void CQzImage::CutGlassVertical(int a)
{
    Plane p;
    if (ImagePlane(*this, p))
        spray::CutGlass(p, a, Candidates::Horizontal);
}

void CQzImage::BlockGlass(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::BlockGlass(p, a);
}

void CQzImage::SandArt(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::Sand(p, a, spray::SandKind::Plain, 0, SandLumaOwn, SandLumaBlueFirst);
}

void CQzImage::SandArtSingleColorWhite(int a, int color)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::Sand(p, a, spray::SandKind::SingleWhite, static_cast<COLORREF>(color), SandLumaOwn, SandLumaOwn);
}

void CQzImage::SandArtSingleColorBlack(int a, int color)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::Sand(p, a, spray::SandKind::SingleBlack, static_cast<COLORREF>(color), SandLumaOwn, SandLumaOwn);
}

void CQzImage::SprayHorizontal(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::SprayLine(p, a, 1, 0, Candidates::Horizontal);
}

void CQzImage::SprayVertical(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::SprayLine(p, a, 0, 1, Candidates::Vertical);
}

// Rows count upward here, so equal offsets climb to the right.
void CQzImage::SprayRisingRight(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::SprayLine(p, a, 1, 1, Candidates::Four);
}

void CQzImage::SprayRisingLeft(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::SprayLine(p, a, -1, 1, Candidates::Four);
}

void CQzImage::SprayAngle(int a, int angle)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::SprayAngle(p, a, std::tan(angle * kPiAsWritten * kOver180));
}

// ---- moving sprays ---------------------------------------------------------------------

namespace {

// One draw v per pixel; the offset grows linearly from a start edge:
// factor(x, y) / reach of v, as an integer quotient.
template <typename Factor>
void SprayMoveLinear(const Plane& p, int a, int reach, bool horizontal, Factor&& factor)
{
    const spray::Modulo mod(a);
    const int half = a / 2;
    spray::Displace(p, horizontal ? Candidates::Horizontal : Candidates::Vertical, 1,
                    [&](int x, int y, spray::Lcg& g, int& dx, int& dy) {
                        const long long v = mod(g.Next()) - half;
                        const int off = static_cast<int>((v * factor(x, y)) / reach);
                        dx = horizontal ? off : 0;
                        dy = horizontal ? 0 : off;
                        return true;
                    });
}

// Radial spray about (cx, cy) with reach R: the offset v L / R along the line
// through the centre, L the pixel's truncated distance from it.
void SprayMoveRadial(const Plane& p, int a, int cx, int cy, int R)
{
    const spray::Modulo mod(a);
    const int half = a / 2;
    spray::Displace(p, Candidates::Four, 1, [&](int x, int y, spray::Lcg& g, int& dx, int& dy) {
        const long long v = mod(g.Next()) - half;
        const double ux = static_cast<double>(cx) - x;
        const double uy = static_cast<double>(cy) - y;
        if (ux == 0.0 && uy == 0.0)
            return false;   // the centre itself keeps its colour
        const long long L = static_cast<long long>(std::sqrt(ux * ux + uy * uy));
        const int P = static_cast<int>((v * L) / R);
        const double q = uy / ux;
        if (std::fabs(q) >= 1.0) {
            dy = P;
            dx = Trunc((1.0 / q) * P);
        } else {
            dx = P;
            dy = Trunc(q * P);
        }
        return true;
    });
}

int TruncDistance(double dx, double dy) { return static_cast<int>(std::sqrt(dx * dx + dy * dy)); }

}  // namespace

void CQzImage::SprayMoveRightToLeft(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1) {
        const int W = width;
        SprayMoveLinear(p, a, W, true, [W](int x, int) { return static_cast<long long>(W - x); });
    }
}

void CQzImage::SprayMoveLeftToRight(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        SprayMoveLinear(p, a, width, true, [](int x, int) { return static_cast<long long>(x); });
}

void CQzImage::SprayMoveTopToBottom(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1) {
        const int H = height;
        SprayMoveLinear(p, a, H, false, [H](int, int y) { return static_cast<long long>(H - y); });
    }
}

void CQzImage::SprayMoveBottomToTop(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        SprayMoveLinear(p, a, height, false, [](int, int y) { return static_cast<long long>(y); });
}

void CQzImage::SprayMoveFromCentre(int a)
{
    Plane p;
    if (!ImagePlane(*this, p) || a < 1)
        return;
    const int hw = width / 2;
    const int hh = height / 2;
    const int R = TruncDistance(hw, hh);
    if (R < 1)
        return;   // a one-pixel image has no reach to spread over
    SprayMoveRadial(p, a, hw, hh, R);
}

void CQzImage::SprayMoveFromPoint(int a, int px, int py)
{
    Plane p;
    if (!ImagePlane(*this, p) || a < 1)
        return;
    const double x = px, y = py, W = width, H = height;
    const int R = std::max(std::max(TruncDistance(x, y), TruncDistance(W - x, y)),
                           std::max(TruncDistance(x, H - y), TruncDistance(W - x, H - y)));
    if (R < 1)
        return;
    SprayMoveRadial(p, a, px, py, R);
}

// ---- streaks and noise -----------------------------------------------------------------

// A run length below 1 or a band thinner than one row would never end a band:
// those calls leave the image as it is.
void CQzImage::StreaksHorizontal(int a, int thickness)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 2 && thickness >= 1)
        spray::StreaksHorizontal(p, a, thickness);
}

void CQzImage::StreaksVertical(int a, int thickness)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 2 && thickness >= 1)
        spray::StreaksVertical(p, a, thickness);
}

void CQzImage::NoiseColor(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::NoiseColor(p, a);
}

void CQzImage::NoiseGray(int a)
{
    Plane p;
    if (ImagePlane(*this, p) && a >= 1)
        spray::NoiseGray(p, a);
}
