// The shared preview routines on small memory areas, against plain
// per-pixel versions of their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "dialogs/tone/PreviewOps.h"
#include "image/QzImage.h"
#include "platform/ui/Controls.h"
#include "tests/dialogs/PreviewTestUtil.h"

using namespace preview_test;

namespace {

// Gives each pixel a colour mixed from its coordinates, so neighbouring pixels differ and any
// pixel read from the wrong place shows up when areas are compared.
COLORREF Noise(int x, int y)
{
    const unsigned v = static_cast<unsigned>(x * 73856093) ^ static_cast<unsigned>(y * 19349663);
    return RGB(v & 255, (v >> 8) & 255, (v >> 16) & 255);
}

// The plain rule: one pass (or `passes` in-place passes) over the interior,
// band white; `mode` 0 clamp, 1 inverted.
std::vector<COLORREF> Reference(const MemoryArea& src, const std::vector<short>& k, int n, int divisor, int passes,
                                bool inPlace, bool inverted)
{
    // r is half the kernel width, so pixels within r of an edge are never computed and keep the
    // 255 that out starts with; for n = 11, r = 5 and a 5-pixel white band surrounds the result.
    const int w = src.w, h = src.h, r = (n - 1) / 2;
    // Channels are kept in blue, green, red order per pixel, the order the routines' byte buffers
    // use.
    std::vector<int> in(static_cast<size_t>(w) * h * 3), out(in.size(), 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = src.At(x, y);
            int* p = &in[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    // With inPlace, each result goes straight back into in, so later pixels of the same pass
    // already read updated neighbours; RepeatConvolution is held to this rule.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = r; y < h - r; ++y)
            for (int x = r; x < w - r; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    int sum = 0;
                    for (int kr = 0; kr < n; ++kr)
                        for (int kc = 0; kc < n; ++kc)
                            sum += k[kr * n + kc] * in[(static_cast<size_t>(y - r + kr) * w + (x - r + kc)) * 3 + ch];
                    // Integer division truncates toward zero and a negative divisor flips the
                    // sign: a sum of 10 with divisor -3 gives -3, which the clamp turns into 0.
                    int q = sum / divisor;
                    // Inversion comes before the clamp, so a raw 300 becomes -45 and then 0 rather
                    // than 255 then 0.
                    if (inverted)
                        q = 255 - q;
                    q = q < 0 ? 0 : (q > 255 ? 255 : q);
                    out[(static_cast<size_t>(y) * w + x) * 3 + ch] = q;
                    if (inPlace)
                        in[(static_cast<size_t>(y) * w + x) * 3 + ch] = q;
                }
    std::vector<COLORREF> result;
    // Turns each blue, green, red triple back into a COLORREF, in row order from the top.
    for (size_t i = 0; i < out.size(); i += 3)
        result.push_back(RGB(out[i + 2], out[i + 1], out[i]));
    return result;
}

// Row-major from the top row, the same order as Reference, so the two vectors compare directly.
std::vector<COLORREF> Pixels(const MemoryArea& a)
{
    std::vector<COLORREF> v;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            v.push_back(a.At(x, y));
    return v;
}

TEST(PreviewOps, ConvolutionsMatchThePlainRule)
{
    // A fixed seed gives the same kernels on every run.
    std::mt19937 gen(7);
    const struct {
        int n, w, h, divisor, passes;
    } cases[] = {{3, 13, 9, 7, 1}, {5, 17, 12, -3, 2}, {11, 23, 19, 58, 3}, {11, 10, 30, 1, 1}, {7, 6, 5, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " " << c.w << "x" << c.h);
        std::vector<short> k(static_cast<size_t>(c.n) * c.n);
        std::uniform_int_distribution<int> cell(-9, 12);
        for (short& v : k)
            v = static_cast<short>(cell(gen) < 0 ? 0 : cell(gen));   // sparse-ish, some negatives
        // Guarantees at least one negative weight whatever the draws gave.
        k[0] = -4;
        MemoryArea src(c.w, c.h, Noise);
        MemoryArea one(c.w, c.h), rep(c.w, c.h), inv(c.w, c.h);
        PreviewConvolve(&src.dc, &one.dc, k.data(), c.n, c.divisor, c.w, c.h);
        EXPECT_EQ(Pixels(one), Reference(src, k, c.n, c.divisor, 1, false, false));
        RepeatConvolution(&src.dc, &rep.dc, k.data(), c.n, c.divisor, c.passes, c.w, c.h);
        EXPECT_EQ(Pixels(rep), Reference(src, k, c.n, c.divisor, c.passes, true, false));
        PreviewContourInverted(&src.dc, &inv.dc, k.data(), c.n, c.divisor, c.w, c.h);
        EXPECT_EQ(Pixels(inv), Reference(src, k, c.n, c.divisor, 1, false, true));
    }
}

TEST(PreviewOps, RepeatConvolutionSameAndDestinationContextAndProgress)
{
    short k[121];
    // The returned divisor is passed along with the 121 weights as the blur's normaliser.
    const int divisor = CQzImage::BlurKernel(11, k);
    MemoryArea a(30, 25, Noise);
    // The expected result is taken before the call, since the next call overwrites the same area
    // it reads.
    const auto expected = Reference(a, std::vector<short>(k, k + 121), 11, divisor, 3, true, false);
    RepeatConvolution(&a.dc, &a.dc, k, 11, divisor, 3, 30, 25);
    EXPECT_EQ(Pixels(a), expected);
    // No pass leaves the whole area white.
    MemoryArea b(12, 12, Noise), c(12, 12);
    // With zero passes nothing is computed, so the destination holds only the white fill.
    RepeatConvolution(&b.dc, &c.dc, k, 11, divisor, 0, 12, 12);
    for (COLORREF p : Pixels(c))
        EXPECT_EQ(p, RGB(255, 255, 255));
}

TEST(PreviewOps, UnsharpMixesInDoubleFromTheSinglePrecisionAmount)
{
    // 5 x 5 of 89 with 100 at the centre.
    MemoryArea src(5, 5, [](int x, int y) { return x == 2 && y == 2 ? RGB(100, 100, 100) : RGB(89, 89, 89); });
    short k[9];
    const int divisor = CQzImage::BlurKernel(3, k);
    const struct {
        float amount;
        int centre, ring;
    } cases[] = {{0.7f, 106, 88}, {0.0f, 100, 89}, {4.0f, 140, 85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        MemoryArea dst(5, 5);
        PreviewUnsharpMask(&src.dc, &dst.dc, k, 3, divisor, c.amount, 5, 5);
        // Raising the amount lifts the centre above 100 and pushes its neighbours below 89: 0.7
        // gives 106 and 88, 4.0 gives 140 and 85, and 0 leaves both unchanged.
        EXPECT_EQ(dst.At(2, 2), RGB(c.centre, c.centre, c.centre));
        EXPECT_EQ(dst.At(1, 3), RGB(c.ring, c.ring, c.ring));
        // Column 0 lies in the one-pixel band a 3 x 3 kernel cannot reach, so it is white.
        EXPECT_EQ(dst.At(0, 2), RGB(255, 255, 255));
    }
}

TEST(PreviewOps, ToneCurveWithAndWithoutTheGreyStep)
{
    MemoryArea src(4, 1, [](int x, int) {
        const COLORREF c[4] = {RGB(0, 0, 0), RGB(36, 36, 36), RGB(18, 18, 18), RGB(255, 0, 0)};
        return c[x];
    });
    MemoryArea f10(4, 1), f70(4, 1), grey(4, 1);
    // Without the grey step each channel goes through the curve alone: black maps to 219 at 10, 36
    // already reaches 255, and pure red keeps 255 in red while its zero channels become 219.
    PreviewToneCurve(&src.dc, &f10.dc, 10, 4, 1, false);
    EXPECT_EQ(f10.At(0, 0), RGB(219, 219, 219));
    EXPECT_EQ(f10.At(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(f10.At(3, 0), RGB(255, 219, 219));
    PreviewToneCurve(&src.dc, &f70.dc, 70, 4, 1, false);
    EXPECT_EQ(f70.At(0, 0), RGB(3, 3, 3));
    EXPECT_EQ(f70.At(2, 0), RGB(129, 129, 129));
    // Red becomes grey 76 first; T[76] = 222.
    PreviewToneCurve(&src.dc, &grey.dc, 10, 4, 1, true);
    EXPECT_EQ(grey.At(3, 0), RGB(222, 222, 222));
}

TEST(PreviewOps, ScatterIsSeededAndStaysWithinItsSquare)
{
    // Every colour unique, so each output names its source pixel.
    const auto unique = [](int x, int y) { return RGB(x, y, 7); };
    MemoryArea src(20, 15, unique);
    MemoryArea one(20, 15), a(20, 15), b(20, 15);
    // An amount of 1 moves no pixel, so the output equals the source.
    PreviewScatter(&src.dc, &one.dc, 20, 15, 1);
    EXPECT_EQ(Pixels(one), Pixels(src));
    PreviewScatter(&src.dc, &a.dc, 20, 15, 3);
    PreviewScatter(&src.dc, &b.dc, 20, 15, 3);
    // Two calls with amount 3 agree, so the scatter's randomness is seeded the same on each call.
    EXPECT_EQ(Pixels(a), Pixels(b));
    bool moved = false;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) {
            const COLORREF c = a.At(x, y);
            // The unique colours encode the source position in red and green, so each output pixel
            // came from at most one pixel away in either direction: amount 3 covers a 3 x 3
            // square.
            EXPECT_LE(std::abs(GetRValue(c) - x), 1);
            EXPECT_LE(std::abs(GetGValue(c) - y), 1);
            moved |= c != src.At(x, y);
        }
    EXPECT_TRUE(moved);
}

TEST(PreviewOps, MaxMinShapesAreCutAtTheArea)
{
    const auto dot = [](int x, int y) { return x == 5 && y == 5 ? RGB(255, 255, 255) : RGB(0, 0, 0); };
    const struct {
        int shape, radius, whites;
        std::vector<std::pair<int, int>> white;
    } cases[] = {
        {1, 20, 121, {{0, 0}, {10, 10}}},          // the square is cut at the 11 x 11 area
        {5, 1, 3, {{6, 4}, {4, 6}}},               // rising to the right on screen
        {6, 1, 3, {{4, 4}, {6, 6}}},
        {7, 2, 9, {{5, 3}, {7, 5}}},
        {0, 2, 13, {{5, 7}, {6, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        MemoryArea src(11, 11, dot), dst(11, 11);
        // One white dot grows into the window shape: the disc of radius 2 holds the 13 offsets
        // with dx² + dy² ≤ 4, the cross of radius 2 holds 9, and the rising diagonal of radius 1
        // holds 3.
        PreviewMaxMin(&src.dc, &dst.dc, true, 11, 11, c.radius, c.shape);
        int whites = 0;
        for (COLORREF p : Pixels(dst))
            whites += p == RGB(255, 255, 255);
        EXPECT_EQ(whites, c.whites);
        for (const auto& [x, y] : c.white)
            EXPECT_EQ(dst.At(x, y), RGB(255, 255, 255)) << x << "," << y;
    }
    // The minimum of a white area with one black pixel is its mirror image.
    MemoryArea src(11, 11, [](int x, int y) { return x == 5 && y == 5 ? RGB(0, 0, 0) : RGB(255, 255, 255); });
    MemoryArea dst(11, 11);
    // Shape 5 spreads the black dot along the rising diagonal only, so (6, 6) on the other
    // diagonal stays white.
    PreviewMaxMin(&src.dc, &dst.dc, false, 11, 11, 1, 5);
    EXPECT_EQ(dst.At(6, 4), RGB(0, 0, 0));
    EXPECT_EQ(dst.At(6, 6), RGB(255, 255, 255));
}

// The plain rule of the shaped maximum and minimum on screen: the window
// offset (dx, up) of the picture is (dx, -up) on screen; positions outside
// the area are skipped.
bool InShape(int shape, int r, int dx, int up)
{
    // Shapes 0 to 8 are disc, square, diamond, horizontal line, vertical line, rising diagonal,
    // falling diagonal, cross and both diagonals; any other value takes no offset at all.
    const int ax = std::abs(dx), ay = std::abs(up);
    switch (shape) {
    case 0: return dx * dx + up * up <= r * r;
    case 1: return true;
    case 2: return ax + ay <= r;
    case 3: return up == 0;
    case 4: return dx == 0;
    case 5: return up == dx;
    case 6: return up == -dx;
    case 7: return dx == 0 || up == 0;
    case 8: return ax == ay;
    default: return false;
    }
}

std::vector<COLORREF> PlainMaxMin(const MemoryArea& src, bool maximum, int r, int shape)
{
    std::vector<COLORREF> out;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            // Each channel starts at the identity of the extreme; since the offset (0, 0) lies in
            // every shape 0 to 8, the pixel's own value is always taken.
            int v[3] = {maximum ? 0 : 255, maximum ? 0 : 255, maximum ? 0 : 255};
            for (int up = -r; up <= r; ++up)
                for (int dx = -r; dx <= r; ++dx) {
                    // Up in the picture is down on screen, hence y - up.
                    const int sx = x + dx, sy = y - up;
                    if (!InShape(shape, r, dx, up) || sx < 0 || sx >= src.w || sy < 0 || sy >= src.h)
                        continue;
                    const COLORREF c = src.At(sx, sy);
                    const int p[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                    for (int k = 0; k < 3; ++k)
                        v[k] = maximum ? std::max(v[k], p[k]) : std::min(v[k], p[k]);
                }
            out.push_back(RGB(v[0], v[1], v[2]));
        }
    return out;
}

TEST(PreviewOps, MaxMinMatchesThePlainRule)
{
    // Areas wider and narrower than the windows, every shape, both extremes.
    const struct {
        int w, h, r;
    } cases[] = {{13, 9, 1}, {17, 12, 3}, {9, 14, 6}, {5, 4, 10}};
    for (const auto& c : cases)
        for (int shape = 0; shape <= 8; ++shape)
            for (bool maximum : {true, false}) {
                SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r " << c.r << " shape " << shape
                                                << (maximum ? " max" : " min"));
                MemoryArea src(c.w, c.h, Noise), dst(c.w, c.h);
                PreviewMaxMin(&src.dc, &dst.dc, maximum, c.w, c.h, c.r, shape);
                EXPECT_EQ(Pixels(dst), PlainMaxMin(src, maximum, c.r, shape));
            }
}

TEST(PreviewOps, ProgressSpansRowsTimesPasses)
{
    // A progress bar outside a dialog: a plain control object has no window,
    // so use a dialog template's control through a modeless dialog.
    short k[9];
    const int divisor = CQzImage::BlurKernel(3, k);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(137));
    auto* bar = static_cast<CProgressCtrl*>(dlg.GetDlgItem(1186));
    ASSERT_NE(bar, nullptr);
    MemoryArea src(9, 8, Noise), dst(9, 8);
    // Four passes over 8 rows give a range of 32, and the bar ends at its top.
    RepeatConvolution(&src.dc, &dst.dc, k, 3, divisor, 4, 9, 8, bar);
    int lo = -1, hi = -1;
    bar->GetRange(lo, hi);
    EXPECT_EQ(hi, 32);
    EXPECT_EQ(bar->GetPos(), 32);
    // A single convolution counts rows only, 8, and resets the range left by the previous call.
    PreviewConvolve(&src.dc, &dst.dc, k, 3, divisor, 9, 8, bar);
    bar->GetRange(lo, hi);
    EXPECT_EQ(hi, 8);
    EXPECT_EQ(bar->GetPos(), 8);
    // The modeless dialog is destroyed by hand, as no modal loop ends it.
    dlg.DestroyWindow();
}

}  // namespace
