// The spray family: sprays, the moving sprays, block and cut glass, the three
// sand pictures, the streaks and the two whole-area noises. The rules are
// written once over a plane (SprayRules.h) and shared with the spray
// dialog's previews; the image operations run them on the image's layers,
// rows counted from the bottom of the picture.
#include <algorithm>
#include <cmath>

#include "effects/EffectCommon.h"
#include "effects/SprayRules.h"

namespace qzfx::spray {
namespace {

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

// The walk of every displacement rule: offset(x, y, dx, dy) makes the pixel's
// draws and gives its offset; it returns false for a pixel that keeps its
// colour whatever the candidates.
template <typename Offset>
void Displace(const Plane& p, Candidates which, Offset&& offset)
{
    for (int y = 0; y < p.h; ++y) {
        StartRow(p);
        BYTE* d = p.dst + y * p.stride;
        for (int x = 0; x < p.w; ++x) {
            int dx = 0, dy = 0;
            if (!offset(x, y, dx, dy))
                continue;
            if (const BYTE* s = Choose(p, which, x, y, dx, dy))
                Copy3(d + 3 * x, s);
        }
    }
}

inline int Draw(int a) { return crt::rand() % a - a / 2; }

}  // namespace

void Even(const Plane& p, int a)
{
    SeedEffectRandom();
    Displace(p, Candidates::Four, [a](int, int, int& dx, int& dy) {
        dy = Draw(a);
        dx = Draw(a);
        return true;
    });
}

void BlockGlass(const Plane& p, int a)
{
    SeedEffectRandom();
    Displace(p, Candidates::Four, [a](int x, int y, int& dx, int& dy) {
        const int e = crt::rand() % ((y + 1) % a + 1);
        const int f = crt::rand() % ((x + 1) % a + 1);
        dy = e - e / 2;
        dx = f - f / 2;
        return true;
    });
}

void CutGlass(const Plane& p, int a, Candidates which)
{
    Displace(p, which, [a](int x, int y, int& dx, int& dy) {
        dx = Trunc(a * std::sin(static_cast<double>(x)));
        dy = Trunc(a * std::sin(static_cast<double>(y)));
        return true;
    });
}

void SprayLine(const Plane& p, int a, int sx, int sy, Candidates which)
{
    SeedEffectRandom();
    Displace(p, which, [=](int, int, int& dx, int& dy) {
        const int c = Draw(a);
        dx = sx * c;
        dy = sy * c;
        return true;
    });
}

void SprayAngle(const Plane& p, int a, double t)
{
    SeedEffectRandom();
    const bool steep = std::fabs(t) >= 1.0;
    Displace(p, Candidates::Four, [=](int, int, int& dx, int& dy) {
        const int v = Draw(a);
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
    SeedEffectRandom();
    for (int y = 0; y < p.h; ++y) {
        StartRow(p);
        BYTE* d = p.dst + y * p.stride;
        for (int x = 0; x < p.w; ++x) {
            const int dy = Draw(a);
            const int dx = Draw(a);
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
    }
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

void NoiseColor(const Plane& p, int a)
{
    SeedEffectRandom();
    int s = a;
    for (int y = 0; y < p.h; ++y) {
        StartRow(p);
        const BYTE* in = p.src + y * p.stride;
        BYTE* out = p.dst + y * p.stride;
        for (int i = 0; i < 3 * p.w; ++i) {
            if ((crt::rand() % a) & 1)
                s = -s;
            out[i] = ClampInt(in[i] + s);
        }
    }
}

void NoiseGray(const Plane& p, int a)
{
    SeedEffectRandom();
    int s = a;
    for (int y = 0; y < p.h; ++y) {
        StartRow(p);
        const BYTE* in = p.src + y * p.stride;
        BYTE* out = p.dst + y * p.stride;
        for (int x = 0; x < p.w; ++x) {
            if ((crt::rand() % a) & 1)
                s = -s;
            out[3 * x + 0] = ClampInt(in[3 * x + 0] + s);
            out[3 * x + 1] = ClampInt(in[3 * x + 1] + s);
            out[3 * x + 2] = ClampInt(in[3 * x + 2] + s);
        }
    }
}

namespace {

inline double EdgeLuma(const BYTE* q) { return 0.11 * q[0] + 0.59 * q[1] + 0.33 * q[2]; }

// fn(d, P, Q, lp, lq) for every pixel whose brightness differs from its
// diagonal neighbour's by at least the threshold.
template <typename Fn>
void Edges(const Plane& p, int threshold, Fn&& fn)
{
    for (int y = 0; y + 1 < p.h; ++y) {
        StartRow(p);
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
    }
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

// The image's plane with progress; null when the source layer is missing
// (pixels is allocated all the same).
bool ImagePlane(CQzImage& img, Plane& p)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels || img.width <= 0 || img.height <= 0)
        return false;
    p = Plane{img.srcPixels, img.pixels, img.Stride(), img.width, img.height, true};
    return true;
}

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
    SeedEffectRandom();
    for (int y = 0; y < p.h; ++y) {
        if (p.progress)
            AdvanceProgress();
        BYTE* d = p.dst + y * p.stride;
        for (int x = 0; x < p.w; ++x) {
            const long long v = crt::rand() % a - a / 2;
            const int off = static_cast<int>((v * factor(x, y)) / reach);
            const int dx = horizontal ? off : 0;
            const int dy = horizontal ? 0 : off;
            const int sx[2] = {x + dx, x - dx};
            const int sy[2] = {y + dy, y - dy};
            for (int k = 0; k < 2; ++k) {
                if (sx[k] >= 0 && sx[k] < p.w && sy[k] >= 0 && sy[k] < p.h) {
                    const BYTE* s = p.src + sy[k] * p.stride + 3 * static_cast<std::ptrdiff_t>(sx[k]);
                    BYTE* o = d + 3 * x;
                    o[0] = s[0];
                    o[1] = s[1];
                    o[2] = s[2];
                    break;
                }
            }
        }
    }
}

// Radial spray about (cx, cy) with reach R: the offset v L / R along the line
// through the centre, L the pixel's truncated distance from it.
void SprayMoveRadial(const Plane& p, int a, int cx, int cy, int R)
{
    SeedEffectRandom();
    for (int y = 0; y < p.h; ++y) {
        if (p.progress)
            AdvanceProgress();
        BYTE* d = p.dst + y * p.stride;
        for (int x = 0; x < p.w; ++x) {
            const long long v = crt::rand() % a - a / 2;
            const double ux = static_cast<double>(cx) - x;
            const double uy = static_cast<double>(cy) - y;
            if (ux == 0.0 && uy == 0.0)
                continue;   // the centre itself keeps its colour
            const long long L = static_cast<long long>(std::sqrt(ux * ux + uy * uy));
            const int P = static_cast<int>((v * L) / R);
            const double q = uy / ux;
            int dx, dy;
            if (std::fabs(q) >= 1.0) {
                dy = P;
                dx = Trunc((1.0 / q) * P);
            } else {
                dx = P;
                dy = Trunc(q * P);
            }
            const int cand[4][2] = {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}};
            for (const auto& c : cand) {
                if (c[0] >= 0 && c[0] < p.w && c[1] >= 0 && c[1] < p.h) {
                    const BYTE* s = p.src + c[1] * p.stride + 3 * static_cast<std::ptrdiff_t>(c[0]);
                    BYTE* o = d + 3 * x;
                    o[0] = s[0];
                    o[1] = s[1];
                    o[2] = s[2];
                    break;
                }
            }
        }
    }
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
