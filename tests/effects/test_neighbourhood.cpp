// Neighbourhood filters against plain per-pixel models (window gathering,
// sorting, counting), with the worked edge cases and the progress steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <random>
#include <vector>

#include "effects/EffectCommon.h"
#include "platform/sys/CRand.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

// Reads one source byte, stepping rows by Stride and pixels by 3 bytes.
int Src(const CQzImage& img, int x, int y, int ch) { return img.srcPixels[y * img.Stride() + 3 * x + ch]; }

// Maps shape codes to window masks: 0 disc, 1 square, 2 diamond, 3 row, 4 column, 5 and 6 the two
// diagonals, 7 plus, 8 X. Every shape contains (0, 0), so radius 0 leaves only the centre. Any
// other code matches nothing.
bool InShape(int shape, int dx, int dy, int r)
{
    switch (shape) {
    case 0: return dx * dx + dy * dy <= r * r;
    case 1: return true;
    case 2: return std::abs(dx) + std::abs(dy) <= r;
    case 3: return dy == 0;
    case 4: return dx == 0;
    case 5: return dy == dx;
    case 6: return dy == -dx;
    case 7: return dx == 0 || dy == 0;
    case 8: return std::abs(dx) == std::abs(dy);
    }
    return false;
}

// Takes the per-channel maximum or minimum over the shaped window. Cells outside the picture are
// skipped, not mirrored. The start value 0 or 255 is the identity, so it never wins over a real
// sample. The output is packed at width * 3 bytes per row, matching Bytes.
std::vector<BYTE> RefExtreme(const CQzImage& img, int r, int shape, bool isMax)
{
    std::vector<BYTE> out;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                int v = isMax ? 0 : 255;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (!InShape(shape, dx, dy, r) || sx < 0 || sy < 0 || sx >= img.width || sy >= img.height)
                            continue;
                        v = isMax ? std::max(v, Src(img, sx, sy, ch)) : std::min(v, Src(img, sx, sy, ch));
                    }
                out.push_back(static_cast<BYTE>(v));
            }
    return out;
}

// Picks the rank-th of the (2r+1)^2 sorted window values per channel: rank 0 is the minimum, N - 1
// the maximum. An outside cell is first reflected through the centre on both axes. If that is
// still outside, only x is reflected, otherwise only y. Example: at (0, 0) with r 1, (-1, 1)
// reflects to (1, -1), which is outside, so it reads (1, 1).
std::vector<BYTE> RefRank(const CQzImage& img, int r, int rank)
{
    const int W = img.width, H = img.height;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; };
    std::vector<BYTE> out;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                std::vector<BYTE> w;
                for (int m = y - r; m <= y + r; ++m)
                    for (int g = x - r; g <= x + r; ++g) {
                        int sx = g, sy = m;
                        if (!inside(sx, sy)) {
                            if (inside(2 * x - g, 2 * y - m)) {
                                sx = 2 * x - g;
                                sy = 2 * y - m;
                            } else if (inside(2 * x - g, m)) {
                                sx = 2 * x - g;
                            } else {
                                sy = 2 * y - m;
                            }
                        }
                        w.push_back(static_cast<BYTE>(Src(img, sx, sy, ch)));
                    }
                std::sort(w.begin(), w.end());
                out.push_back(w[rank]);
            }
    return out;
}

// Unlike the rank model, rows and columns are reflected separately here. Each window cell's level
// is its truncated weighted luminance divided by step.
std::vector<BYTE> RefOil(const CQzImage& img, int r, int step)
{
    const int W = img.width, H = img.height;
    std::vector<BYTE> out;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::vector<std::pair<int, int>> pos;   // (x, y)
            std::vector<int> lv;
            for (int m = y - r; m <= y + r; ++m)
                for (int g = x - r; g <= x + r; ++g) {
                    const int sy = (m < 0 || m >= H) ? 2 * y - m : m;
                    const int sx = (g < 0 || g >= W) ? 2 * x - g : g;
                    pos.push_back({sx, sy});
                    const double l = 0.59 * Src(img, sx, sy, 1) + 0.30 * Src(img, sx, sy, 2) + 0.11 * Src(img, sx, sy, 0);
                    lv.push_back(static_cast<int>(l) / step);
                }
            const int N = static_cast<int>(lv.size());
            // The count of a position: equal levels after it. The first
            // position with the largest count wins.
            int best = 0, bestCount = -1;
            // A position's count is the number of equal levels after it, so the first occurrence
            // of the most common level scores highest, and ties go to the earliest cell in window
            // order. Example: levels 3 5 3 5 give counts 1 1 0 0, and index 0 wins.
            for (int i = 0; i < N; ++i) {
                int count = 0;
                for (int j = i + 1; j < N; ++j)
                    count += lv[j] == lv[i];
                if (count > bestCount) {
                    best = i;
                    bestCount = count;
                }
            }
            // If no level repeats, including radius 0 where N is 1, the centre pixel is kept.
            auto [sx, sy] = bestCount == 0 ? std::pair{x, y} : pos[best];
            for (int ch = 0; ch < 3; ++ch)
                out.push_back(static_cast<BYTE>(Src(img, sx, sy, ch)));
        }
    return out;
}

std::vector<BYTE> RefMedian(const CQzImage& img)
{
    // Starts from the current pixels, because the outermost rows and columns are never written and
    // keep whatever the layer held.
    std::vector<BYTE> out = Bytes(img, img.pixels);
    for (int y = 1; y < img.height - 1; ++y)
        for (int x = 1; x < img.width - 1; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                std::vector<int> w;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        w.push_back(Src(img, x + dx, y + dy, ch));
                std::sort(w.begin(), w.end());
                // w[4] is the middle of the nine sorted values: the 3 x 3 median.
                out[(y * img.width + x) * 3 + ch] = static_cast<BYTE>(w[4]);
            }
    return out;
}

// Low-contrast noise, so that windows share values and ties matter.
std::unique_ptr<CQzImage> Speckle(int w, int h, unsigned seed, int levels)
{
    auto img = Noise(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = Get(*img, img->pixels, x, y);
            // With a small levels, each channel takes only that many values (levels 3 gives 0, 40
            // and 80), so windows tie often.
            c = Rgb{c.r % levels * 40, c.g % levels * 40, c.b % levels * 40};
            Set(*img, img->pixels, x, y, c);
            // Both layers get the same colour, so a filter reading either one sees the same
            // picture.
            Set(*img, img->srcPixels, x, y, c);
        }
    return img;
}

}  // namespace

TEST(Neighbourhood, ShapedExtremesMatchModel)
{
    auto img = Noise(29, 23, 5);
    // The same img is filtered again and again. This works only because each filter reads
    // srcPixels and the model reads srcPixels too, so earlier results never feed later ones.
    for (int shape = 0; shape <= 8; ++shape)
        for (int r : {0, 1, 2, 4, 7}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " radius " << r);
            img->BrightnessMax(r, shape);
            EXPECT_EQ(Bytes(*img, img->pixels), RefExtreme(*img, r, shape, true));
            img->BrightnessMin(r, shape);
            EXPECT_EQ(Bytes(*img, img->pixels), RefExtreme(*img, r, shape, false));
        }
}

TEST(Neighbourhood, ShapedExtremeCases)
{
    // Shape 5, radius 1, one white pixel: lower left and upper right turn white.
    auto img = Solid(3, 3, Rgb{0, 0, 0});
    Set(*img, img->srcPixels, 1, 1, Rgb{255, 255, 255});
    img->BrightnessMax(1, 5);
    EXPECT_EQ(RedRows(*img, img->pixels), (std::vector<std::vector<int>>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}));
    // A shape number outside 0..8 writes nothing.
    auto keep = Noise(4, 4, 1);
    const auto before = Bytes(*keep, keep->pixels);
    // Shape 9 is outside 0..8, so the pixels must keep their earlier bytes.
    keep->BrightnessMin(2, 9);
    EXPECT_EQ(Bytes(*keep, keep->pixels), before);
}

TEST(Neighbourhood, RankFilterMatchesModel)
{
    // Windows of up to 255 and of more values; the last image is large
    // enough for the row threads.
    for (auto [w, h, r, levels] : {std::tuple{17, 13, 1, 256}, {19, 16, 2, 5}, {15, 15, 3, 256}, {16, 20, 7, 3},
                                   {21, 19, 8, 256}, {256, 256, 2, 256}}) {
        auto img = Speckle(w, h, w * 7 + r, levels);
        const int N = (2 * r + 1) * (2 * r + 1);
        // Covers the minimum, median, maximum and an uneven rank N / 3.
        for (int rank : {0, N / 2, N - 1, N / 3}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " r=" << r << " rank=" << rank);
            img->ApplyRankFilter(r, rank);
            EXPECT_EQ(Bytes(*img, img->pixels), RefRank(*img, r, rank));
        }
    }
}

TEST(Neighbourhood, RankFilterCases)
{
    // Rank >= N changes nothing and allocates nothing.
    auto img = Noise(5, 5, 2);
    CQzImage::FreeLayer(img->pixels);
    // With radius 1, N is 9, so rank 9 is out of range.
    img->ApplyRankFilter(1, 9);
    EXPECT_EQ(img->pixels, nullptr);
    // A flat area stays flat under the median.
    auto flat = Solid(6, 5, Rgb{7, 8, 9});
    flat->ApplyRankFilter(1, 4);
    EXPECT_EQ(Get(*flat, flat->pixels, 0, 0), (Rgb{7, 8, 9}));
    // At the corner, (-1, -1) reads (1, 1): the maximum there sees it.
    auto corner = Solid(4, 4, Rgb{0, 0, 0});
    Set(*corner, corner->srcPixels, 1, 1, Rgb{200, 0, 0});
    // Rank 8 of 9 is the window maximum, which sees the reflected (1, 1).
    corner->ApplyRankFilter(1, 8);
    EXPECT_EQ(Get(*corner, corner->pixels, 0, 0).r, 200);
}

TEST(Neighbourhood, QuickSortBytes)
{
    std::mt19937 gen(1);
    for (int n : {1, 2, 3, 9, 25, 49, 225, 1000}) {
        std::vector<BYTE> a(n);
        // Short arrays draw from only four values, so duplicates are certain. A fixed seed repeats
        // the same arrays on every run.
        for (auto& v : a)
            v = static_cast<BYTE>(gen() % (n < 30 ? 4 : 256));
        std::vector<BYTE> b = a;
        // Bounds are inclusive: 0 to n - 1 sorts the whole array, and n 1 sorts the single range
        // 0..0.
        CQzImage::QuickSortBytes(a.data(), 0, n - 1);
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << n;
    }
    BYTE part[] = {9, 5, 3, 1, 0};
    // Sorting indices 1..3 turns 5 3 1 into 1 3 5 and leaves the 9 and the 0 in place.
    CQzImage::QuickSortBytes(part, 1, 3);   // only bytes 1..3
    EXPECT_EQ(std::vector<BYTE>(part, part + 5), (std::vector<BYTE>{9, 1, 3, 5, 0}));
}

TEST(Neighbourhood, MedianMatchesModel)
{
    auto img = Noise(31, 17, 8);
    img->RemoveNoise();
    EXPECT_EQ(Bytes(*img, img->pixels), RefMedian(*img));
    auto speck = Speckle(23, 9, 4, 3);
    speck->RemoveNoise();
    EXPECT_EQ(Bytes(*speck, speck->pixels), RefMedian(*speck));

    // A single white pixel on black disappears; the frame keeps its values.
    auto dot = Solid(5, 5, Rgb{0, 0, 0});
    Set(*dot, dot->srcPixels, 2, 2, Rgb{255, 255, 255});
    Set(*dot, dot->pixels, 0, 0, Rgb{9, 9, 9});
    dot->RemoveNoise();
    EXPECT_EQ(Get(*dot, dot->pixels, 2, 2), (Rgb{0, 0, 0}));
    // The frame pixel keeps the 9 written to pixels, not the source's 0, so border pixels are
    // never written.
    EXPECT_EQ(Get(*dot, dot->pixels, 0, 0), (Rgb{9, 9, 9}));
}

TEST(Neighbourhood, OilPaintingMatchesModel)
{
    // Step 1 compares exact luminances, while step 50 merges them into a few coarse levels.
    for (auto [r, step, levels] : {std::tuple{1, 1, 256}, {2, 16, 256}, {3, 8, 4}, {2, 50, 256}}) {
        SCOPED_TRACE(testing::Message() << "r=" << r << " step=" << step);
        auto img = Speckle(14, 11, r * 3 + step, levels);
        img->OilPainting(r, step);
        EXPECT_EQ(Bytes(*img, img->pixels), RefOil(*img, r, step));
    }
    // All levels are equal, so the first window cell wins, and it has the same colour as every
    // other cell: the output equals the source.
    auto flat = Solid(7, 7, Rgb{30, 60, 90});
    flat->OilPainting(2, 4);
    EXPECT_EQ(Bytes(*flat, flat->pixels), Bytes(*flat, flat->srcPixels));
}

// Pictures large enough for the row threads, whose rows do not divide into
// their runs, down to the narrowest and lowest the model reads inside: the
// plain model's bytes still.
TEST(Neighbourhood, OilPaintingOnSharedRowsMatchesModel)
{
    for (auto [w, h, r, step] :
         {std::tuple{331, 211, 2, 16}, {3, 22001, 1, 8}, {13201, 5, 2, 30}, {263, 257, 0, 1}, {1, 66001, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << " r=" << r << " step=" << step);
        auto img = Speckle(w, h, static_cast<unsigned>(w + h), 6);
        img->OilPainting(r, step);
        EXPECT_EQ(Bytes(*img, img->pixels), RefOil(*img, r, step));
    }
}

TEST(Neighbourhood, DoubleImage)
{
    auto img = Noise(6, 5, 3);
    img->DoubleImage(0, 0);
    EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*img, img->srcPixels));

    // Row 0, column 1: the average of its own 10 and the source at (x - 1, y + 1), which is 100,
    // gives 55. Column 2 pairs 20 with 110 to give 65.
    auto ramp = GreyRows({{0, 10, 20, 30}, {100, 110, 120, 130}, {200, 210, 220, 230}});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            Set(*ramp, ramp->pixels, x, y, Rgb{1, 1, 1});
    ramp->DoubleImage(1, 1);
    // Row 2 has no partner row: not written. Column 0 has no partner: copied.
    EXPECT_EQ(RedRows(*ramp, ramp->pixels),
              (std::vector<std::vector<int>>{{0, 55, 65, 75}, {100, 155, 165, 175}, {1, 1, 1, 1}}));

    CountingSink sink;
    auto far = Noise(4, 3, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            Set(*far, far->pixels, x, y, Rgb{1, 1, 1});
    // Even with no row written, the call still counts one step for each of the 3 rows.
    far->DoubleImage(0, 3);   // dy >= H: no row is written
    EXPECT_EQ(Bytes(*far, far->pixels), std::vector<BYTE>(36, 1));
    EXPECT_EQ(sink.pos, 3);
}

TEST(Neighbourhood, NoiseGridBlocks)
{
    CountingSink sink;
    auto img = Solid(25, 25, Rgb{0, 0, 0});
    // Paints 3 x 3 blocks at every 10 pixels. In 25 x 25 the origins are 0, 10 and 20 on each
    // axis, and blocks at 20 end at 22, inside the picture.
    img->AddNoiseGrid(255, 0, 0, 10, 10, 3, 3);
    int painted = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
            const bool in = x % 10 < 3 && y % 10 < 3;
            EXPECT_EQ(Get(*img, img->pixels, x, y).r, in ? 255 : 0) << x << "," << y;
            painted += in;
        }
    EXPECT_EQ(painted, 81);   // 9 whole blocks
    EXPECT_EQ(sink.pos, 25 + 3 * 10);
}

TEST(Neighbourhood, NoiseAtRandomPlaces)
{
    CountingSink sink;
    auto img = Solid(8, 6, Rgb{0, 0, 0});
    crt::srand(12345);
    // A last argument of 1 makes every draw's remainder zero, so every candidate is painted. Only
    // the last column and the last row stay blue-free.
    img->AddNoiseRandom(0, 0, 255, 2, 2, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Get(*img, img->pixels, x, y).b, (y < 5 && x < 7) ? 255 : 0) << x << "," << y;
    EXPECT_EQ(sink.pos, 6 + 4);

    // The same picture on every run, whatever the generator held before.
    auto a = Noise(40, 30, 6);
    auto b = Noise(40, 30, 6);
    crt::srand(99);
    a->AddNoiseRandom(1, 2, 3, 3, 2, 7);
    // An extra draw between the runs must not change the result, so the call sets its own seed
    // rather than using the generator's current state.
    crt::rand();
    b->AddNoiseRandom(1, 2, 3, 3, 2, 7);
    EXPECT_EQ(Bytes(*a, a->pixels), Bytes(*b, b->pixels));
    // The first candidate draws the generator's first number after seed 0.
    crt::srand(0);
    // The pixel at (0, 0) is painted exactly when the first draw after seed 0 leaves remainder 0
    // modulo 7.
    const bool first = crt::rand() % 7 == 0;
    auto c = Solid(10, 10, Rgb{0, 0, 0});
    c->AddNoiseRandom(255, 255, 255, 1, 1, 7);
    EXPECT_EQ(Get(*c, c->pixels, 0, 0).r == 255, first);
}

TEST(Neighbourhood, ProgressSteps)
{
    // On this picture, RemoveNoise counts 5 steps, the height less its two unfiltered rows. The
    // extremes and the rank filter count 7, and oil painting counts 21.
    ExpectSteps({
        {"RemoveNoise", 9, 7, [](CQzImage& i) { i.RemoveNoise(); }, 5},
        {"BrightnessMax", 9, 7, [](CQzImage& i) { i.BrightnessMax(2, 0); }, 7},
        {"BrightnessMin", 9, 7, [](CQzImage& i) { i.BrightnessMin(2, 7); }, 7},
        {"Rank", 9, 7, [](CQzImage& i) { i.ApplyRankFilter(1, 4); }, 7},
        {"Oil", 9, 7, [](CQzImage& i) { i.OilPainting(2, 8); }, 21},
    }, 1);
}
