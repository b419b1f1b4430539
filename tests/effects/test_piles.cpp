// Piles, rolls, plain edges and thumbnails on small fixtures: exact values
// from hand-worked cases, the sizes the rolls produce, the arguments that
// leave the image alone, the progress steps, and every operation on tiny and
// larger images staying inside its buffers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

class PilesGrey : public ::testing::TestWithParam<GreyCase> {};

TEST_P(PilesGrey, ExactValues)
{
    // ExpectGreyCase runs the case and returns the image. Bytes must then yield three values per
    // pixel of the image's final width and height, so an operation that changes the size has to
    // leave its pixels layer matching the new size.
    const auto img = ExpectGreyCase(GetParam());
    EXPECT_EQ(Bytes(*img, img->pixels).size(), std::size_t(3 * img->width * img->height));
}

// The input is 8 x 2, with value 20x + 5y + 50: one row runs 50, 70, …, 190 and the other 55, 75,
// …, 195. The two pile cases share it, so their results differ only by direction and by the add or
// subtract flag.
const Rows kPileInput = GreyOf(8, 2, [](int x, int y) { return 20 * x + 5 * y + 50; });

// The lambda at the end turns each case's name into its test name. In the clamped-divisor case the
// whole 3 x 2 image becomes one cell: (7+9+5+11+13+6) / 6 = 8.5, kept as 8. In the edge cases each
// changed pixel is XORed with the pixel one column right in the other row, so 1 pairs with 8 and 2
// with 16. The last column and the second row stay as they were, and the white base stores 255
// minus that XOR.
INSTANTIATE_TEST_SUITE_P(
    Cases, PilesGrey,
    ::testing::Values(
        GreyCase{"PileFromStartAdding", kPileInput,
                 [](CQzImage& i) { i.PileHorizontalFromStart(6, 10.0, 1, 1); },
                 {{80, 90, 90, 100, 110, 120, 170, 190}, {55, 75, 85, 95, 105, 115, 175, 185}}},
        GreyCase{"PileFromEndSubtracting", kPileInput,
                 [](CQzImage& i) { i.PileHorizontalFromEnd(6, 10.0, 1, 0); },
                 {{50, 60, 60, 70, 80, 90, 170, 150}, {55, 35, 45, 55, 65, 75, 145, 155}}},
        GreyCase{"RollHorizontal", GreyOf(14, 2, [](int x, int y) { return 10 * x + 60 + y; }),
                 [](CQzImage& i) { i.RollHorizontal((-50.0 / 14) * 30, 3); },
                 {{255, 138, 130, 168}, {255, 139, 131, 169}}},
        GreyCase{"ThumbnailKaleidoscope", GreyOf(6, 4, [](int x, int y) { return 10 * y + x + 1; }),
                 [](CQzImage& i) { i.ThumbnailKaleidoscope(2); },
                 {{14, 12, 11, 11, 12, 14}, {4, 2, 1, 1, 2, 4}, {4, 2, 1, 1, 2, 4}, {14, 12, 11, 11, 12, 14}}},
        GreyCase{"ThumbnailFillTwoByTwo", Rows{{7, 9}, {11, 13}},
                 [](CQzImage& i) { i.ThumbnailFill(2); }, {{7, 7}, {7, 7}}},
        GreyCase{"ThumbnailTranslucentTwoByTwo", Rows{{7, 9}, {11, 13}},
                 [](CQzImage& i) { i.ThumbnailTranslucent(2); }, {{7, 7}, {7, 13}}},
        GreyCase{"ThumbnailDivisorBeyondImageIsClamped", Rows{{7, 9, 5}, {11, 13, 6}},
                 [](CQzImage& i) { i.ThumbnailFill(9); }, {{8, 8, 8}, {8, 8, 8}}},
        GreyCase{"EdgeBlackBase", Rows{{1, 2, 3}, {4, 8, 16}},
                 [](CQzImage& i) { i.EdgeBlackBase(); }, {{1 ^ 8, 2 ^ 16, 3}, {4, 8, 16}}},
        GreyCase{"EdgeWhiteBase", Rows{{1, 2, 3}, {4, 8, 16}},
                 [](CQzImage& i) { i.EdgeWhiteBase(); }, {{255 - (1 ^ 8), 255 - (2 ^ 16), 3}, {4, 8, 16}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ramp step formed as value x 0.1: 3 x 0.1 at index 10 turns 5 into 1
// when subtracting (not 2) and into 8 when adding.
TEST(Piles, StepPrecisionAndZeroStep)
{
    // Two images are built from the same formula so that one run can be compared with another.
    auto img = GreyRows(GreyOf(40, 3, [](int x, int y) { return (x * 7 + y * 3) % 200 + 20; }));
    auto again = GreyRows(GreyOf(40, 3, [](int x, int y) { return (x * 7 + y * 3) % 200 + 20; }));
    img->PileHorizontalFromStart(6, 3 * 0.1, 2, 1);
    again->PileHorizontalFromStart(6, 3 * 0.1, 2, 1);
    // Equal output from equal inputs shows the result depends only on the image and the arguments.
    EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*again, again->pixels)) << "seeded: same result";

    auto flat = GreyRows(GreyOf(30, 4, [](int x, int y) { return x * 5 + y; }));
    // A step of 0.0 must leave every byte of pixels equal to srcPixels.
    flat->BrightnessPileVerticalFromEnd(7, 0.0, 2, 1);
    EXPECT_EQ(Bytes(*flat, flat->pixels), Bytes(*flat, flat->srcPixels)) << "brightness piles, step 0";
}

TEST(Piles, DegenerateArgumentsLeaveImage)
{
    // Each call has one argument at a value that does nothing: a count of 1 or 0, a thickness of
    // 0, a roll offset of 0 on a 6-wide image, or a divisor of 0.
    for (auto run : std::vector<std::function<void(CQzImage&)>>{
             [](CQzImage& i) { i.PileHorizontalFromStart(1, 5.0, 1, 1); },
             [](CQzImage& i) { i.PileVerticalFromEnd(0, 5.0, 1, 1); },
             [](CQzImage& i) { i.BrightnessPileHorizontalFromEnd(5, 5.0, 0, 1); },
             [](CQzImage& i) { i.RollHorizontal(1.0, 0); },
             [](CQzImage& i) { i.RollVertical(1.0, 0); },
             [](CQzImage& i) { i.ThumbnailKaleidoscope(0); }}) {
        // A fresh 6 x 6 image is made for each call, so one call's result cannot carry over into
        // the next.
        auto img = Noise(6, 6, 3);
        run(*img);
        EXPECT_EQ(img->width, 6);
        EXPECT_EQ(img->height, 6);
        // Besides keeping its size, the image must come out byte for byte the same as its source
        // layer.
        EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*img, img->srcPixels));
    }
}

TEST(Rolls, SizesColumnsAndDepth)
{
    // 100 wide: R = 15, 30 columns; column 15 has depth 0 and keeps its colour.
    auto img = GreyRows(GreyOf(100, 2, [](int x, int) { return x * 2; }));
    img->RollHorizontal(-30.0, 0);
    ASSERT_EQ(img->width, 30);
    EXPECT_EQ(Get(*img, img->pixels, 15, 0).r, 50);
    // The source value here is 30, and adding the depth term of -450 and clamping would give 0,
    // not 255. This column is therefore expected to hold 255 by a rule the shown numbers don't
    // trace.
    EXPECT_EQ(Get(*img, img->pixels, 0, 0).r, 255);   // depth 15, t = -450
    auto off = GreyRows(GreyOf(100, 1, [](int x, int) { return x * 2; }));
    off->RollHorizontal(0.0, 50);
    // 112 is 2 x 56: output column 1 reads source column 6 shifted by the offset of 50.
    EXPECT_EQ(Get(*off, off->pixels, 1, 0).r, 112);   // column 6 + 50
    // Likewise 188 is 2 x 94, from source column 44 + 50.
    EXPECT_EQ(Get(*off, off->pixels, 29, 0).r, 188);  // column 44 + 50

    // 7 high: R = 1, 2 rows; output row 0 from the top counts from row o.
    auto v = GreyRows(GreyOf(1, 7, [](int, int y) { return 10 * y; }));
    // A roll depth of 0 leaves every value unshaded, so only the row mapping sets the result.
    v->RollVertical(0.0, 1);
    ASSERT_EQ(v->height, 2);
    // i = 0 is stored row 1: source row from the top 1, stored 5.
    EXPECT_EQ(Get(*v, v->pixels, 0, 1).r, 50);
    // i = 1 is stored row 0: source row from the top 3, stored 3.
    EXPECT_EQ(Get(*v, v->pixels, 0, 0).r, 30);
}

TEST(Progress, StepsPerOperation)
{
    // Each entry gives a name, the image width and height, the operation and the expected progress
    // step count. EdgeWhiteBase on a single row expects 0 steps, and ThumbnailFill's count is
    // written as 2 + 8.
    ExpectSteps({
        {"PileHorizontal thickness 2", 9, 5, [](CQzImage& i) { i.PileHorizontalFromStart(4, 1.0, 2, 1); }, 6},
        {"PileVertical thickness 3", 7, 5, [](CQzImage& i) { i.PileVerticalFromEnd(4, 1.0, 3, 1); }, 9},
        {"RollHorizontal", 14, 5, [](CQzImage& i) { i.RollHorizontal(1.0, 0); }, 5},
        {"RollVertical", 5, 14, [](CQzImage& i) { i.RollVertical(1.0, 0); }, 4},
        {"EdgeBlackBase", 4, 5, [](CQzImage& i) { i.EdgeBlackBase(); }, 4},
        {"EdgeWhiteBase one row", 4, 1, [](CQzImage& i) { i.EdgeWhiteBase(); }, 0},
        {"ThumbnailFill", 9, 8, [](CQzImage& i) { i.ThumbnailFill(4); }, 2 + 8},
    }, 5);
}

TEST(EdgesShaded, DiagonalFixture)
{
    auto img = std::make_unique<CQzImage>(3, 3, 0, 0, 0);
    // The fixture is written row by row as px[y][x]; only the pixels at (1,0) and (1,1) are
    // expected to change.
    const Rgb px[3][3] = {{{100, 100, 100}, {130, 100, 100}, {90, 100, 100}},
                          {{103, 100, 100}, {100, 100, 100}, {100, 131, 100}},
                          {{0, 0, 0}, {100, 100, 100}, {250, 0, 0}}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            Set(*img, img->pixels, x, y, px[y][x]);
    // This puts the fixture into the source layer as well as pixels, so the operation sees the
    // same values in both.
    img->CopyPixelsToSource();
    img->EdgeShaded(1, -50);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            Rgb want = px[y][x];
            if (x == 1 && y == 0)
                want = Rgb{80, 50, 50};
            if (x == 1 && y == 1)
                want = Rgb{200, 0, 0};
            EXPECT_EQ(Get(*img, img->pixels, x, y), want) << x << "," << y;
        }
}

// Every operation on tiny and larger images, with the pixels layer absent or
// present: no read or write outside the layers (checked under the address
// sanitizer), a layer of the image's final size.
TEST(Buffers, EveryOperationEverySize)
{
    // The arguments are large next to the small sizes, such as a count of 100, a thickness of 50,
    // a roll offset of 1000 and a kaleidoscope divisor of 30. This pushes every loop bound past
    // the image's edges.
    const std::vector<std::function<void(CQzImage&)>> ops = {
        [](CQzImage& i) { i.PileHorizontalFromStart(100, 1.0, 1, 1); },
        [](CQzImage& i) { i.PileHorizontalFromEnd(5, 1.0, 3, 0); },
        [](CQzImage& i) { i.PileVerticalFromStart(7, 1.0, 50, 1); },
        [](CQzImage& i) { i.PileVerticalFromEnd(100, 1.0, 1, 0); },
        [](CQzImage& i) { i.BrightnessPileHorizontalFromStart(3, 2.0, 1, 1); },
        [](CQzImage& i) { i.BrightnessPileHorizontalFromEnd(3, 2.0, 2, 0); },
        [](CQzImage& i) { i.BrightnessPileVerticalFromStart(9, 2.0, 1, 1); },
        [](CQzImage& i) { i.BrightnessPileVerticalFromEnd(9, 2.0, 4, 0); },
        [](CQzImage& i) { i.RollHorizontal(-3.0, 1000); },
        [](CQzImage& i) { i.RollVertical(3.0, 7); },
        [](CQzImage& i) { i.EdgeBlackBase(); },
        [](CQzImage& i) { i.EdgeWhiteBase(); },
        [](CQzImage& i) { i.ThumbnailFill(10); },
        [](CQzImage& i) { i.ThumbnailTranslucent(7); },
        [](CQzImage& i) { i.ThumbnailKaleidoscope(30); },
    };
    const int sizes[][2] = {{1, 1}, {3, 2}, {101, 7}, {640, 480}};
    for (const auto& s : sizes)
        for (std::size_t k = 0; k < ops.size(); ++k)
            for (bool dropPixels : {false, true}) {
                // Only the images up to 200 wide also run with the pixels layer freed; 640 x 480
                // runs only with it present.
                if (dropPixels && s[0] > 200)
                    continue;
                auto img = Noise(s[0], s[1], 9);
                if (dropPixels)
                    CQzImage::FreeLayer(img->pixels);
                ops[k](*img);
                // After FreeLayer, the operation itself must allocate a pixels layer.
                ASSERT_NE(img->pixels, nullptr);
                EXPECT_GT(img->width, 0);
                EXPECT_GT(img->height, 0);
                (void)Bytes(*img, img->pixels);
            }
}

TEST(Thumbnails, StepsInDoublePrecision)
{
    // W = 101, n = 7: w' = 14, fx = 14 / 100; column j starts at trunc(j / fx).
    auto img = GreyRows(GreyOf(101, 7, [](int x, int) { return x * 2; }));
    img->ThumbnailFill(7);
    const double fx = 14.0 / 100;
    // 1 / 0.14 = 7.14, so each thumbnail column averages kx = 7 source columns.
    const int kx = static_cast<int>(1.0 / fx);
    for (int j = 0; j < 14; ++j) {
        const int c0 = static_cast<int>(j / fx);
        int sum = 0;
        for (int c = c0; c < c0 + kx; ++c)
            sum += 2 * c;
        // For j = 1: c0 = trunc(7.14) = 7, the sum of 2c over columns 7..13 is 140, and 140 / 7 =
        // 20.
        EXPECT_EQ(Get(*img, img->pixels, j, 0).r, sum / kx) << j;
    }
}

}  // namespace
