// Piles: the image is cut into bands and each band into runs of random
// length; a brightness ramp is laid along every run. The piles paint a run in
// the colour of one source pixel, the brightness piles keep each pixel's own
// colour. One routine serves all eight operations: the vertical ones walk
// columns where the horizontal ones walk rows.
#include <algorithm>

#include "effects/EffectCommon.h"

using namespace qzfx;

namespace {

struct PileKind {
    bool vertical;     // runs along columns
    bool fromEnd;      // ramp counted from the run's last pixel
    bool brightness;   // each pixel keeps its own colour
};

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

void Pile(CQzImage& img, int a, double step, int thickness, int flag, PileKind kind)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels || img.width <= 0 || img.height <= 0)
        return;
    // A run length bound under 2 or a band under one pixel never ends a band.
    if (a < 2 || thickness < 1)
        return;
    SeedEffectRandom();
    const Layer src = LayerOf(img, img.srcPixels);
    const Layer dst = LayerOf(img, img.pixels);
    const int runLen = kind.vertical ? img.height : img.width;     // along a run
    const int bandLen = kind.vertical ? img.width : img.height;    // across the bands
    auto px = [&](const Layer& l, int along, int across) -> BYTE* {
        return kind.vertical ? l.Row(along) + 3 * across : l.Row(across) + 3 * along;
    };
    // Writes the run over positions first .. first + n - 1 of the band starting
    // at b; the ramp index of position k is rampAt(k); the run's colour is the
    // source pixel at (srcAlong, b) for the piles.
    auto writeRun = [&](int b, int first, int n, int srcAlong, auto rampAt) {
        const int bandEnd = std::min(b + thickness, bandLen);
        const BYTE* runColour = px(src, srcAlong, b);
        for (int m = 0; m < n; ++m) {
            const int k = kind.fromEnd ? first + n - 1 - m : first + m;
            if (k >= runLen)
                continue;
            const int index = rampAt(k);
            for (int q = b; q < bandEnd; ++q) {
                const BYTE* c = kind.brightness ? px(src, k, q) : runColour;
                BYTE* d = px(dst, k, q);
                d[0] = RampChannel(c[0], step, index, flag);
                d[1] = RampChannel(c[1], step, index, flag);
                d[2] = RampChannel(c[2], step, index, flag);
            }
        }
    };
    for (int b = 0; b < bandLen; b += thickness) {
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

}  // namespace

void CQzImage::PileHorizontalFromStart(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, PileKind{false, false, false});
}

void CQzImage::PileHorizontalFromEnd(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, PileKind{false, true, false});
}

void CQzImage::PileVerticalFromStart(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, PileKind{true, false, false});
}

void CQzImage::PileVerticalFromEnd(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, PileKind{true, true, false});
}

void CQzImage::BrightnessPileHorizontalFromStart(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, PileKind{false, false, true});
}

void CQzImage::BrightnessPileHorizontalFromEnd(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, PileKind{false, true, true});
}

void CQzImage::BrightnessPileVerticalFromStart(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, PileKind{true, false, true});
}

void CQzImage::BrightnessPileVerticalFromEnd(int a, double step, int thickness, int flag)
{
    Pile(*this, a, step, thickness, flag, PileKind{true, true, true});
}
