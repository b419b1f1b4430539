// Blinds, button bevel, picture frame, plate chocolate, cylinders and the
// pyramid on the stored rows (row 0 the bottom): values worked out from the
// rules, progress steps, edges and the pyramid's face partition.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "effects/Reliefs.h"
#include "platform/gdi/Rgn.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

// A grey image whose value is f(x, y).
std::unique_ptr<CQzImage> Pattern(int w, int h, const std::function<int(int, int)>& f)
{
    // Each value is masked with & 255, so any formula stays within a byte.
    return GreyRows(GreyOf(w, h, [&](int x, int y) { return f(x, y) & 255; }));
}

}  // namespace

TEST(Blinds, CrossClampsAfterEachPassAndChangesTheSource)
{
    auto img = Solid(20, 3, Rgb{128, 128, 128});
    CountingSink sink;
    // The first step, +25.5, runs along columns, and its clamped result becomes the source of the
    // second pass, -25.5, along rows.
    img->BlindCross(20, 255 * 0.1, -255 * 0.1);
    // Stored row 2 is the top row, phase 0: -25.5 x (0 - 10) = +255, which saturates every column.
    EXPECT_EQ(RedRow(*img, img->pixels, 2), std::vector<int>(20, 255));
    // Phase 1 adds 229.5 to the first pass's result. Column 0 had been clamped to 0, so it gives
    // 229 rather than 128 - 255 + 229.5, and column 5, at 1, gives 230.
    EXPECT_EQ(RedRow(*img, img->pixels, 1),
              (std::vector<int>{229, 229, 229, 229, 229, 230, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                255, 255, 255}));
    // The first pass's output is left in srcPixels: 128 + 25.5 x (x - 10), clamped. Column 5 gives
    // 0.5, which rounds to 1.
    EXPECT_EQ(RedRow(*img, img->srcPixels, 2),
              (std::vector<int>{0, 0, 0, 0, 0, 1, 26, 52, 77, 103, 128, 153, 179, 204, 230, 255, 255, 255, 255, 255}));
    // 6 is two passes over 3 rows each.
    EXPECT_EQ(sink.pos, 6);
}

TEST(Blinds, OffsetsByPhase)
{
    // 128 grey; the offset of a pixel is its value minus 128.
    struct Case {
        const char* name;
        // This is a pointer to any one-pass blind member taking (width, step), called through ->*
        // below.
        void (CQzImage::*op)(int, double);
        int w;
        double s;
        int x, y, offset;
    } cases[] = {
        {"vertical col 0", &CQzImage::BlindVertical, 30, 3.0, 0, 5, -45},
        {"vertical col 15", &CQzImage::BlindVertical, 30, 3.0, 15, 5, 0},
        {"vertical col 29", &CQzImage::BlindVertical, 30, 3.0, 29, 5, 42},
        {"vertical col 30", &CQzImage::BlindVertical, 30, 3.0, 30, 5, -45},
        {"vertical col 59", &CQzImage::BlindVertical, 30, 3.0, 59, 0, 42},
        {"small step start", &CQzImage::BlindVertical, 30, 0.1, 0, 0, -1},
        {"small step end", &CQzImage::BlindVertical, 30, 0.1, 29, 0, 1},
        {"small step middle", &CQzImage::BlindVertical, 30, 0.1, 20, 0, 0},
        {"negative step", &CQzImage::BlindVertical, 30, -3.0, 0, 0, 45},
        {"horizontal top row", &CQzImage::BlindHorizontal, 30, 3.0, 7, 39, -45},
        {"horizontal bottom row", &CQzImage::BlindHorizontal, 30, 3.0, 7, 0, 3 * (39 % 30 - 15)},
        {"left diagonal", &CQzImage::BlindLeftDiagonal, 30, 3.0, 10, 25, 3 * (35 % 30 - 15)},
        {"right diagonal", &CQzImage::BlindRightDiagonal, 30, 3.0, 10, 25, 3 * ((59 - 10 + 25) % 30 - 15)},
        {"right diagonal corner", &CQzImage::BlindRightDiagonal, 30, 3.0, 59, 0, -45},
    };
    for (const Case& c : cases) {
        auto img = Solid(60, 40, Rgb{128, 128, 128});
        CountingSink sink;
        (img.get()->*c.op)(c.w, c.s);
        EXPECT_EQ(Get(*img, img->pixels, c.x, c.y).g, 128 + c.offset) << c.name;
        // 40 is one count per row of the 40-high image, for every blind direction.
        EXPECT_EQ(sink.pos, 40) << c.name;
    }
}

TEST(Blinds, BothDiagonalsIsTwoPasses)
{
    auto img = Noise(23, 17, 5);
    auto ref = Noise(23, 17, 5);
    CountingSink sink;
    img->BlindBothDiagonals(10, 4.0, -2.5);
    // 34 is two passes of 17 rows each.
    EXPECT_EQ(sink.pos, 34);
    ref->BlindLeftDiagonal(10, 4.0);
    // Swapping makes the left pass's output the right pass's source, which is how the combined
    // call must chain its passes.
    std::swap(ref->pixels, ref->srcPixels);
    ref->BlindRightDiagonal(10, -2.5);
    EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*ref, ref->pixels));
}

TEST(ButtonBevel, BandsAndCorners)
{
    struct Case {
        // Each case gives a bevel width h and a pixel whose blue channel should be 100 plus
        // offset. The cases expect +20 in the left band, -30 at the bottom (low y), +30 at the top
        // and -20 on the right, with corners going to one band or the other per case. h = 0 leaves
        // every pixel unchanged.
        int h, x, y, offset;
    } cases[] = {
        {0, 0, 0, 0},      {1, 0, 5, 20},      {1, 5, 0, -30},    {1, 19, 5, 0},    {1, 5, 14, 0},
        {4, 0, 0, 20},     {4, 1, 0, -30},     {4, 1, 1, -30},    {4, 1, 2, 20},    {4, 3, 10, 20},
        {4, 10, 3, -30},   {4, 10, 14, 30},    {4, 10, 11, 0},    {4, 19, 10, -20}, {4, 16, 10, 0},
        {4, 19, 14, 30},   {4, 17, 14, 30},    {4, 0, 14, 20},    {4, 3, 14, 30},   {4, 19, 0, -30},
        {4, 18, 3, -20},   {4, 18, 1, -30},
    };
    for (const Case& c : cases) {
        auto img = Solid(20, 15, Rgb{100, 100, 100});
        CountingSink sink;
        img->ButtonBevel(c.h, 20, 30);
        EXPECT_EQ(Get(*img, img->pixels, c.x, c.y).b, 100 + c.offset) << "h " << c.h << " at " << c.x << "," << c.y;
        // 15 is one count per row.
        EXPECT_EQ(sink.pos, 15);
    }
}

TEST(PictureFrame, WidthsAndColour)
{
    struct Case {
        // f = 1 paints one full row plus 7 pixels of one column. f = 2 leaves a 7 x 5 interior
        // unpainted, and f = 3 leaves 5 x 3.
        int f, painted;   // painted pixels of a 10 x 8 image
    } cases[] = {{0, 0}, {1, 10 + 7}, {2, 80 - 7 * 5}, {3, 80 - 5 * 3}};
    for (const Case& c : cases) {
        auto img = Solid(10, 8, Rgb{1, 2, 3});
        CountingSink sink;
        img->PictureFrame(c.f, 200, 100, 50);
        int painted = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                const Rgb p = Get(*img, img->pixels, x, y);
                // Every pixel must be either the frame colour or the untouched (1,2,3).
                if (p == Rgb{200, 100, 50})
                    ++painted;
                else
                    EXPECT_EQ(p, (Rgb{1, 2, 3}));
            }
        EXPECT_EQ(painted, c.painted) << "f " << c.f;
        EXPECT_EQ(sink.pos, 8);
    }
    auto img = Solid(10, 8, Rgb{1, 2, 3});
    img->PictureFrame(1, 9, 9, 9);
    // With f = 1, stored row 7, the top, is painted, while column 9 keeps its colour at row 1.
    EXPECT_EQ(Get(*img, img->pixels, 0, 7), (Rgb{9, 9, 9}));
    EXPECT_EQ(Get(*img, img->pixels, 9, 1), (Rgb{1, 2, 3}));
}

TEST(PlateChocolate, BevelOfOneBar)
{
    // One 10 x 8 bar on a 10 x 8 grey 100 image, d = 2, a = 30, b = 40.
    auto img = Solid(10, 8, Rgb{100, 100, 100});
    CountingSink sink;
    img->PlateChocolateHorizontalFeed(10, 8, 2, 30, 40, 1);
    // Bevel colours are 100 - b = 60 and 100 + a = 130. Stored row 0, the bottom, is all dark. The
    // light bevel widens upward while the dark one keeps the right-hand columns, and the interior
    // stays at the mean of 100.
    EXPECT_EQ(RedRow(*img, img->pixels, 0), std::vector<int>(10, 60));
    EXPECT_EQ(RedRow(*img, img->pixels, 1), (std::vector<int>{130, 60, 60, 60, 60, 60, 60, 60, 60, 60}));
    EXPECT_EQ(RedRow(*img, img->pixels, 3), (std::vector<int>{130, 130, 100, 100, 100, 100, 100, 60, 60, 60}));
    EXPECT_EQ(RedRow(*img, img->pixels, 6), (std::vector<int>{130, 130, 130, 130, 130, 130, 130, 130, 60, 60}));
    EXPECT_EQ(RedRow(*img, img->pixels, 7), (std::vector<int>{130, 130, 130, 130, 130, 130, 130, 130, 130, 60}));
    EXPECT_EQ(sink.pos, 8);
}

TEST(PlateChocolate, DepthZeroShadeNegativeAndStagger)
{
    auto img = Pattern(12, 6, [](int x, int) { return 10 * x; });
    img->PlateChocolateHorizontalFeed(4, 3, 0, 50, 50, 1);
    // Means 15, 55, 95; the last column of each bar gets M - b.
    EXPECT_EQ(RedRow(*img, img->pixels, 4), (std::vector<int>{15, 15, 15, 0, 55, 55, 55, 5, 95, 95, 95, 45}));

    auto inv = Solid(10, 8, Rgb{100, 100, 100});
    // Negative a and b swap the shades: 100 - (-50) = 150 and 100 + (-50) = 50.
    inv->PlateChocolateHorizontalFeed(10, 8, 2, -50, -50, 1);
    EXPECT_EQ(RedRow(*inv, inv->pixels, 0), std::vector<int>(10, 150));
    EXPECT_EQ(RedRow(*inv, inv->pixels, 7), (std::vector<int>{50, 50, 50, 50, 50, 50, 50, 50, 50, 150}));

    // Fraction 2, width 4, length 3: the second row of bars starts at -2,
    // so columns 0-1 form a half bar (mean of x 0, 1 = 5).
    auto st = Pattern(12, 6, [](int x, int) { return 10 * x; });
    st->PlateChocolateHorizontalFeed(4, 3, 0, 0, 0, 2);
    EXPECT_EQ(RedRow(*st, st->pixels, 4), (std::vector<int>{5, 5, 35, 35, 35, 35, 75, 75, 75, 75, 105, 105}));
    EXPECT_EQ(RedRow(*st, st->pixels, 1), (std::vector<int>{15, 15, 15, 15, 55, 55, 55, 55, 95, 95, 95, 95}));

    // Vertical feed: columns of bars, the second moved down by n div c.
    auto v = Pattern(8, 6, [](int, int y) { return 10 * y; });
    CountingSink sink;
    v->PlateChocolateVerticalFeed(4, 4, 0, 0, 0, 2);
    std::vector<int> col;
    for (int y = 0; y < 6; ++y)
        col.push_back(Get(*v, v->pixels, 5, y).r);
    EXPECT_EQ(col, (std::vector<int>{5, 5, 35, 35, 35, 35}));
    // The expected count is written as 2 x (6 x 4 / 8), which is 6.
    EXPECT_EQ(sink.pos, 2 * (6 * 4 / 8));
}

TEST(PlateChocolate, DeepBandsStayInTheirBar)
{
    // Depth beyond half the bar: bands are clipped to the bar's own box, so
    // the neighbour bar (x 4..7) keeps its flat mean where no band reaches.
    auto img = Pattern(8, 4, [](int x, int) { return x < 4 ? 100 : 200; });
    img->PlateChocolateHorizontalFeed(4, 4, 9, 10, 10, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) {
            const int r = Get(*img, img->pixels, x, y).r;
            // The neighbour bar's mean is 200, so each of its pixels is 200 shifted by a = 10 or b
            // = 10, never another value.
            EXPECT_TRUE(r == 190 || r == 210) << x << "," << y;
        }
}

TEST(Cylinder, HorizontalFeedValues)
{
    auto img = Pattern(12, 6, [](int x, int y) { return 10 * x + y; });
    CountingSink sink;
    img->CylinderHorizontalFeed(5, 3, 10.0, 3.0, 1, 3);
    // In stored rows 0-2, each 5-wide bar rises by 3 per column toward its centre and falls back
    // symmetrically; for example 25, 28, 31, 28, 25. Rows 3-5 hold the next row of bars, shifted
    // sideways, so their first bar is cut short.
    const std::vector<int> low{25, 28, 31, 28, 25, 75, 78, 81, 78, 75, 110, 113};
    const std::vector<int> high{26, 29, 26, 23, 68, 71, 74, 71, 68, 108, 111, 114};
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(RedRow(*img, img->pixels, y), low) << y;
    for (int y = 3; y < 6; ++y)
        EXPECT_EQ(RedRow(*img, img->pixels, y), high) << y;
    // 9 is the count expected for this 12 x 6 call.
    EXPECT_EQ(sink.pos, 9);
}

TEST(Cylinder, ShadeAlongRowsAndFlatAndVertical)
{
    // Across flag 0: P = |i - n div 2|.
    auto img = Solid(4, 5, Rgb{100, 100, 100});
    img->CylinderHorizontalFeed(4, 5, 20.0, 7.0, 0, 1);
    std::vector<int> col;
    for (int y = 0; y < 5; ++y)
        col.push_back(Get(*img, img->pixels, 1, y).r);
    // The value is 100 + 20 - 7 x P. With P = 0 at the middle row this gives 120, and it drops by
    // 7 for each row away from the middle.
    EXPECT_EQ(col, (std::vector<int>{106, 113, 120, 113, 106}));

    auto flat = Noise(9, 7, 3);
    // A 9 x 7 bar covers the whole 9 x 7 image, and both shade amounts are 0, so only the bar mean
    // remains.
    flat->CylinderVerticalFeed(9, 7, 0.0, 0.0, 1, 1);
    for (int c = 0; c < 3; ++c) {
        long sum = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                sum += fxtest::At(*flat, flat->srcPixels, x, y)[c];
        // The pixel must equal the truncated mean of all 63 source values of that channel.
        EXPECT_EQ(fxtest::At(*flat, flat->pixels, 4, 3)[c], static_cast<int>(sum / 63.0));
    }

    // Narrower than a bar: no division by zero, every pixel written.
    auto narrow = Solid(3, 4, Rgb{50, 50, 50});
    CountingSink sink;
    narrow->CylinderVerticalFeed(5, 2, 10.0, 0.0, 0, 2);
    // 50 + 10 = 60 even though the image is narrower than the 5-wide bar.
    EXPECT_EQ(Get(*narrow, narrow->pixels, 2, 3), (Rgb{60, 60, 60}));
    EXPECT_EQ(sink.pos, 0);
}

TEST(Pyramid, ValuesOnEightByEight)
{
    auto img = Pattern(8, 8, [](int x, int y) { return 20 * x + 3 * y; });
    CountingSink sink;
    img->Pyramid(8, 8, 4, 4);
    EXPECT_EQ(RedRow(*img, img->pixels, 0), (std::vector<int>{26, 40, 43, 60, 140, 143, 146, 149}));
    EXPECT_EQ(RedRow(*img, img->pixels, 7), (std::vector<int>{38, 41, 61, 12, 92, 155, 158, 161}));
    // 16 is twice the 8 rows.
    EXPECT_EQ(sink.pos, 16);
}

TEST(Pyramid, KeepsEveryChannelsValuesAndWritesEveryPixel)
{
    struct Case {
        int w, h, a, b, ax, ay;
    } cases[] = {{37, 29, 12, 16, 3, 12}, {40, 40, 40, 40, 20, 20}, {25, 31, 8, 20, 6, 5}, {5, 3, 4, 4, 1, 3}};
    for (const Case& c : cases) {
        auto img = Noise(c.w, c.h, 11);
        // Zeroing pixels and raising any source 0 to 1 makes a 0 left in the output mark a pixel
        // that was never written.
        std::fill(img->pixels, img->pixels + img->Stride() * c.h, BYTE{0});
        // Mark: no value 0 in the source, so an unwritten pixel shows.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < 3; ++k) {
                    BYTE& v = fxtest::At(*img, img->srcPixels, x, y)[k];
                    if (v == 0)
                        v = 1;
                }
        img->Pyramid(c.a, c.b, c.ax, c.ay);
        for (int k = 0; k < 3; ++k) {
            std::vector<int> in, out;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    in.push_back(fxtest::At(*img, img->srcPixels, x, y)[k]);
                    out.push_back(fxtest::At(*img, img->pixels, x, y)[k]);
                }
            EXPECT_EQ(std::count(out.begin(), out.end(), 0), 0) << c.w << "x" << c.h;
            std::sort(in.begin(), in.end());
            std::sort(out.begin(), out.end());
            // Sorted per channel, the output must be the same multiset as the input: the pyramid
            // only moves values around.
            EXPECT_EQ(in, out) << c.w << "x" << c.h << " channel " << k;
        }
    }
    auto uni = Solid(30, 20, Rgb{10, 20, 30});
    // On a single-colour image, rearranging values cannot change any pixel.
    uni->Pyramid(12, 12, 6, 6);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(Get(*uni, uni->pixels, x, y), (Rgb{10, 20, 30}));
}

namespace {

// The pyramid as written: a region test per pixel, twelve 255-filled lists
// sorted whole with QuickSortBytes, laid back in the two row orders.
void PlainPyramid(CQzImage& img, int a, int b, int ax, int ay)
{
    // Diamond rows are b high and start every b/2 rows. With b = 1, half is 0, which would both
    // divide by zero below and never advance y0.
    const int half = b / 2;
    const int W = img.width, H = img.height;
    for (int y0 = -b; y0 < H; y0 += half) {
        const int q = y0 / (-half);
        // s alternates 0, 1, 0, -1, …, shifting odd rows of diamonds by a/2. For example, with a =
        // 12 and b = 16, y0 = -16 gives q = 2, s = 0, x0 starting at -12. y0 = -8 gives q = 1, s =
        // 1, start -6. y0 = 8 gives q = -1, s = -1, start -18.
        const int s = q - 2 * (q / 2);
        for (int x0 = s * (a / 2) - a; x0 < W; x0 += a) {
            const POINT B{x0 + a / 2, y0}, R{x0 + a, y0 + half}, T{x0 + a / 2, y0 + b}, L{x0, y0 + half};
            // The four faces join the diamond's bottom, right, top and left corners to the apex A,
            // placed at (ax, ay) inside the box.
            const POINT A{x0 + ax, y0 + ay};
            const POINT tri[4][3] = {{B, R, A}, {L, B, A}, {R, T, A}, {T, L, A}};   // F1, F4, F2, F3
            CRgn rgn[4];
            for (int f = 0; f < 4; ++f)
                rgn[f].CreatePolygonRgn(tri[f], 3, ALTERNATE);
            // There are twelve lists, one per face and channel. They are filled with 255 so that
            // unused entries sort to the end, and each has room for a whole a x b box.
            std::vector<std::vector<BYTE>> lists(12, std::vector<BYTE>(static_cast<size_t>(a) * b, 255));
            int count[4] = {0, 0, 0, 0};
            auto inside = [&](int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; };
            for (int y = y0; y < y0 + b; ++y)
                for (int x = x0; x < x0 + a; ++x) {
                    if (!inside(x, y))
                        continue;
                    for (int f = 0; f < 4; ++f)
                        if (rgn[f].PtInRegion(x, y)) {
                            const BYTE* p = fxtest::At(img, img.srcPixels, x, y);
                            for (int c = 0; c < 3; ++c)
                                lists[3 * f + c][count[f]] = p[c];
                            ++count[f];
                            break;
                        }
                }
            for (auto& l : lists)
                CQzImage::QuickSortBytes(l.data(), 0, static_cast<int>(l.size()) - 1);
            int next[4] = {0, 0, 0, 0};
            // next[f] tracks how many sorted values face f has laid so far, so values go out
            // smallest first.
            auto lay = [&](int x, int y, int f) {
                BYTE* p = fxtest::At(img, img.pixels, x, y);
                for (int c = 0; c < 3; ++c)
                    p[c] = lists[3 * f + c][next[f]];
                ++next[f];
            };
            for (int y = y0; y < y0 + b; ++y)
                for (int x = x0; x < x0 + a; ++x)
                    if (inside(x, y)) {
                        // F1 and F4 are laid scanning stored rows upward from y0, while F2 and F3
                        // below are laid from the top row down. Together they set where the small
                        // values end up.
                        if (rgn[0].PtInRegion(x, y))
                            lay(x, y, 0);
                        else if (rgn[1].PtInRegion(x, y))
                            lay(x, y, 1);
                    }
            for (int y = y0 + b - 1; y >= y0; --y)
                for (int x = x0; x < x0 + a; ++x)
                    if (inside(x, y)) {
                        if (rgn[2].PtInRegion(x, y))
                            lay(x, y, 2);
                        else if (rgn[3].PtInRegion(x, y))
                            lay(x, y, 3);
                    }
        }
    }
}

}  // namespace

TEST(Pyramid, SameAsRegionTestsAndWholeListSorts)
{
    struct Case {
        int w, h, a, b, ax, ay;
    } cases[] = {{41, 33, 12, 16, 3, 12}, {40, 40, 40, 40, 20, 20}, {29, 31, 8, 20, 6, 5}, {50, 37, 20, 12, 15, 3}};
    for (const Case& c : cases) {
        auto img = Noise(c.w, c.h, 21);
        auto ref = Noise(c.w, c.h, 21);
        // The shapes include a pyramid as large as the 40 x 40 image and boxes wider than they are
        // high.
        img->Pyramid(c.a, c.b, c.ax, c.ay);
        PlainPyramid(*ref, c.a, c.b, c.ax, c.ay);
        // Pyramid must match this region-test version byte for byte.
        EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*ref, ref->pixels)) << c.a << "x" << c.b;
    }
}

TEST(Relief, GuardsAndSizes)
{
    // Arguments that would divide by zero or never end do nothing.
    auto img = Solid(4, 4, Rgb{9, 9, 9});
    // Setting pixels to 7 makes any write by the guarded calls show at (2,2).
    std::fill(img->pixels, img->pixels + img->Stride() * 4, BYTE{7});
    // Each call has a zero width, length, fraction or divisor, or a pyramid height of 1, so
    // nothing may be written.
    img->BlindVertical(0, 1.0);
    img->BlindCross(0, 1.0, 1.0);
    img->PlateChocolateHorizontalFeed(0, 3, 1, 1, 1, 1);
    img->PlateChocolateVerticalFeed(3, 3, 1, 1, 1, 0);
    img->CylinderHorizontalFeed(3, 0, 1.0, 1.0, 0, 1);
    img->CylinderVerticalFeed(3, 3, 1.0, 1.0, 0, 0);
    img->Pyramid(4, 1, 1, 1);
    img->Pyramid(0, 4, 1, 1);
    EXPECT_EQ(Get(*img, img->pixels, 2, 2), (Rgb{7, 7, 7}));

    // Every operation on 1 x 1, 3 x 2 and 640 x 480 (sanitizer runs check
    // the reads and writes), pixels allocated when absent.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{640, 480}}) {
        std::vector<std::function<void(CQzImage&)>> ops = {
            [](CQzImage& i) { i.BlindVertical(30, 3.0); },
            [](CQzImage& i) { i.BlindHorizontal(30, 3.0); },
            [](CQzImage& i) { i.BlindLeftDiagonal(30, 3.0); },
            [](CQzImage& i) { i.BlindRightDiagonal(30, 3.0); },
            [](CQzImage& i) { i.BlindCross(30, 3.0, 3.0); },
            [](CQzImage& i) { i.BlindBothDiagonals(30, 3.0, 3.0); },
            [](CQzImage& i) { i.ButtonBevel(i.width / 20 + 1, 128, 128); },
            [](CQzImage& i) { i.PictureFrame(5, 1, 2, 3); },
            [](CQzImage& i) { i.PlateChocolateHorizontalFeed(50, 40, 10, 50, 50, 3); },
            [](CQzImage& i) { i.PlateChocolateVerticalFeed(50, 40, 30, 50, 50, 3); },
            [](CQzImage& i) { i.CylinderHorizontalFeed(100, 50, 100.0, 5.0, 0, 3); },
            [](CQzImage& i) { i.CylinderVerticalFeed(100, 50, 100.0, 5.0, 1, 3); },
            [](CQzImage& i) { i.Pyramid(40, 40, 20, 20); },
        };
        for (auto& op : ops) {
            auto i = Noise(w, h, 1);
            // Freeing pixels checks that each operation allocates its output layer when none
            // exists.
            CQzImage::FreeLayer(i->pixels);
            op(*i);
            ASSERT_NE(i->pixels, nullptr);
        }
    }
}
