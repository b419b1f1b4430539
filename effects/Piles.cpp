// Piles: the image is cut into bands and each band into runs of random
// length; a brightness ramp is laid along every run. The piles paint a run in
// the colour of one source pixel, the brightness piles keep each pixel's own
// colour. One routine serves all eight operations: the vertical ones walk
// columns where the horizontal ones walk rows.
#include <algorithm>

#include "effects/EffectCommon.h"
#include "effects/PileRules.h"

using namespace qzfx;

namespace qzfx::piles {

namespace {

inline BYTE RampChannel(int c, double step, int index, int flag)
{
    const double d = step * index;
    const double v = flag ? c + d : c - d;
    if (v >= 255.0)
        return 255;
    if (v <= 0.0)
        return 0;
    return static_cast<BYTE>(static_cast<int>(v));
}

}  // namespace

void Run(const Plane& p, int a, double step, int thickness, int flag, Kind kind, bool progress)
{
    if (a < 2 || thickness < 1 || p.width <= 0 || p.height <= 0)
        return;
    SeedEffectRandom();
    const int runLen = kind.vertical ? p.height : p.width;     // along a run
    const int bandLen = kind.vertical ? p.width : p.height;    // across the bands
    auto offset = [&](int along, int across) -> std::ptrdiff_t {
        return kind.vertical ? along * p.stride + 3 * across : across * p.stride + 3 * along;
    };
    // Writes the run over positions first .. first + n - 1 of the band starting
    // at b; the ramp index of position k is rampAt(k); the run's colour is the
    // source pixel at (srcAlong, b) for the piles.
    auto writeRun = [&](int b, int first, int n, int srcAlong, auto rampAt) {
        const int bandEnd = std::min(b + thickness, bandLen);
        const BYTE* runColour = p.src + offset(srcAlong, b);
        for (int m = 0; m < n; ++m) {
            const int k = kind.fromEnd ? first + n - 1 - m : first + m;
            if (k >= runLen)
                continue;
            const int index = rampAt(k);
            for (int q = b; q < bandEnd; ++q) {
                const std::ptrdiff_t at = offset(k, q);
                const BYTE* c = kind.brightness ? p.src + at : runColour;
                BYTE* d = p.dst + at;
                d[0] = RampChannel(c[0], step, index, flag);
                d[1] = RampChannel(c[1], step, index, flag);
                d[2] = RampChannel(c[2], step, index, flag);
            }
        }
    };
    for (int b = 0; b < bandLen; b += thickness) {
        if (progress)
            AdvanceProgressBy(thickness);
        int e = 0;
        while (e < runLen) {
            const int n = crt::rand() % a;
            if (e == 0) {
                const int r2 = crt::rand();
                if (n > 0) {
                    const int s = r2 % (n / 2 + 1);
                    if (s < runLen)
                        writeRun(b, 0, n, s, [&](int k) { return kind.fromEnd ? s + (n - 1 - k) : s + k; });
                }
            } else {
                const int first = e;
                writeRun(b, first, n, first,
                         [&](int k) { return kind.fromEnd ? first + n - 1 - k : k - first; });
            }
            e += n;
        }
    }
}

}  // namespace qzfx::piles

namespace {

using qzfx::piles::Kind;

void Pile(CQzImage& img, int a, double step, int thickness, int flag, Kind kind)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels || img.width <= 0 || img.height <= 0)
        return;
    qzfx::piles::Run({img.srcPixels, img.pixels, img.Stride(), img.width, img.height}, a, step, thickness, flag,
                     kind, true);
}

}  // namespace

void CQzImage::PileHorizontalFromStart(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, Kind{false, false, false});
}

void CQzImage::PileHorizontalFromEnd(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, Kind{false, true, false});
}

void CQzImage::PileVerticalFromStart(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, Kind{true, false, false});
}

void CQzImage::PileVerticalFromEnd(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, Kind{true, true, false});
}

void CQzImage::BrightnessPileHorizontalFromStart(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, Kind{false, false, true});
}

void CQzImage::BrightnessPileHorizontalFromEnd(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, Kind{false, true, true});
}

void CQzImage::BrightnessPileVerticalFromStart(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, Kind{true, false, true});
}

void CQzImage::BrightnessPileVerticalFromEnd(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, Kind{true, true, true});
}
