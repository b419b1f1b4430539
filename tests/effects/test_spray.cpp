// The spray family and the brightness edges on small fixtures: exact values
// of the rules (draws from the seeded generator, candidate order, sum orders),
// the arguments that leave the image alone, and the progress steps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/CRand.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

// Fixture A: 4 x 3 grey, stored rows bottom first.
Rows FixtureA() { return {{1, 2, 3, 4}, {11, 12, 13, 14}, {21, 22, 23, 24}}; }

// W x H grey with value 10y + x + 1 (y the stored row).
Rows Ramp(int w, int h)
{
    // Stored row 0 holds 1 to w and stored row 2 starts at 21. Each value shows at once which
    // pixel of the source a result came from.
    return GreyOf(w, h, [](int x, int y) { return 10 * y + x + 1; });
}

class SprayGrey : public ::testing::TestWithParam<GreyCase> {};

TEST_P(SprayGrey, GivesTheRuleValues)
{
    ExpectGreyCase(GetParam());
}

// Each case names the operation, its input rows, the call and the expected rows, all stored bottom
// first like the fixtures. The test name comes from the case name.
INSTANTIATE_TEST_SUITE_P(
    Values, SprayGrey,
    ::testing::Values(
        GreyCase{"SprayEven3", FixtureA(), [](CQzImage& i) { i.SprayEven(3); },
                 {{12, 2, 13, 3}, {12, 3, 24, 23}, {12, 12, 13, 24}}},
        GreyCase{"RisingRight5", FixtureA(), [](CQzImage& i) { i.SprayRisingRight(5); },
                 {{12, 24, 14, 4}, {11, 12, 13, 14}, {3, 22, 14, 2}}},
        GreyCase{"RisingLeft5", FixtureA(), [](CQzImage& i) { i.SprayRisingLeft(5); },
                 {{12, 24, 12, 4}, {11, 12, 13, 14}, {3, 22, 12, 2}}},
        GreyCase{"StreaksHorizontal4x2", Ramp(7, 3), [](CQzImage& i) { i.StreaksHorizontal(4, 2); },
                 {{1, 1, 3, 3, 5, 6, 6}, {1, 1, 3, 3, 5, 6, 6}, {22, 22, 23, 23, 25, 26, 26}}}),
    [](const auto& info) { return std::string(info.param.name); });


// ---- every operation ------------------------------------------------------------------

struct Op {
    const char* name;
    // The radius a is the first argument that every call passes on.
    std::function<void(CQzImage&, int)> run;   // with the radius a
    // Only operations marked true are checked by DisplacementsMoveNothing.
    bool displacement;                          // a = 1 leaves the image alone
};

// The streak calls pass a + 1. A first argument of 1 is among the calls that leave the image alone
// in NoDrawRangeOrEndlessBandLeavesTheImage, and a + 1 keeps it at 2 or more.
std::vector<Op> AllOps()
{
    return {
        {"SprayEven", [](CQzImage& i, int a) { i.SprayEven(a); }, true},
        {"CutGlassGrid", [](CQzImage& i, int a) { i.CutGlassGrid(a); }, false},
        {"BlockGlass", [](CQzImage& i, int a) { i.BlockGlass(a); }, true},
        {"SandArt", [](CQzImage& i, int a) { i.SandArt(a); }, false},
        {"SprayHorizontal", [](CQzImage& i, int a) { i.SprayHorizontal(a); }, true},
        {"SprayVertical", [](CQzImage& i, int a) { i.SprayVertical(a); }, true},
        {"SprayRisingRight", [](CQzImage& i, int a) { i.SprayRisingRight(a); }, true},
        {"SprayRisingLeft", [](CQzImage& i, int a) { i.SprayRisingLeft(a); }, true},
        {"SprayAngle30", [](CQzImage& i, int a) { i.SprayAngle(a, 30); }, true},
        {"SprayAngleM70", [](CQzImage& i, int a) { i.SprayAngle(a, -70); }, true},
        {"MoveRightToLeft", [](CQzImage& i, int a) { i.SprayMoveRightToLeft(a); }, true},
        {"MoveLeftToRight", [](CQzImage& i, int a) { i.SprayMoveLeftToRight(a); }, true},
        {"MoveTopToBottom", [](CQzImage& i, int a) { i.SprayMoveTopToBottom(a); }, true},
        {"MoveBottomToTop", [](CQzImage& i, int a) { i.SprayMoveBottomToTop(a); }, true},
        {"MoveFromCentre", [](CQzImage& i, int a) { i.SprayMoveFromCentre(a); }, true},
        {"MoveFromPoint", [](CQzImage& i, int a) { i.SprayMoveFromPoint(a, 1, 1); }, true},
        {"MoveFromFarPoint", [](CQzImage& i, int a) { i.SprayMoveFromPoint(a, -500, 900); }, true},
        {"StreaksHorizontal", [](CQzImage& i, int a) { i.StreaksHorizontal(a + 1, 3); }, false},
        {"StreaksVertical", [](CQzImage& i, int a) { i.StreaksVertical(a + 1, 2); }, false},
        {"CutGlassHorizontal", [](CQzImage& i, int a) { i.CutGlassHorizontal(a); }, false},
        {"CutGlassVertical", [](CQzImage& i, int a) { i.CutGlassVertical(a); }, false},
        {"NoiseColor", [](CQzImage& i, int a) { i.NoiseColor(a); }, false},
        {"NoiseGray", [](CQzImage& i, int a) { i.NoiseGray(a); }, false},
        {"SandWhite", [](CQzImage& i, int a) { i.SandArtSingleColorWhite(a, 0x123456); }, false},
        {"SandBlack", [](CQzImage& i, int a) { i.SandArtSingleColorBlack(a, 0x123456); }, false},
        {"EdgeShaded", [](CQzImage& i, int a) { i.EdgeShaded(a, -50); }, false},
        {"EdgeColored", [](CQzImage& i, int a) { i.EdgeColored(a, 0x00FF00); }, false},
    };
}

class SprayOps : public ::testing::TestWithParam<Op> {};

// 1 x 1, 3 x 2 and 640 x 480 with the largest radius the dialogs offer: the
// operation stays inside its buffers (see the sanitizer build). The same call
// on the same picture repeats it exactly.
TEST_P(SprayOps, RunsOnEverySizeAndRepeats)
{
    const Op& op = GetParam();
    // At radius 299 every draw can reach far past all three sizes. The result is not checked here:
    // the run itself must stay inside the buffers.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{640, 480}}) {
        auto img = Noise(w, h, 7);
        // The same radius is used on every size. The 640 x 480 image is the only one where not
        // every draw lands outside the picture.
        op.run(*img, 299);
    }
    // Both images come from seed 7 and are run one after the other in the same process. Equal
    // bytes need each run to start its draws from the same generator state, which
    // GeneratorEndsWhereASequentialRunEnds checks.
    for (int a : {2, 10, 299}) {
        auto first = Noise(37, 23, 7);
        auto second = Noise(37, 23, 7);
        op.run(*first, a);
        op.run(*second, a);
        EXPECT_EQ(Bytes(*first, first->pixels), Bytes(*second, second->pixels)) << "a=" << a;
    }
}

TEST_P(SprayOps, WithoutSourceLayerAllocatesPixelsAndStops)
{
    // The pixel layer is freed before the call. The only expectation is that the operation leaves
    // a non-null pixel buffer behind.
    CQzImage img(4, 3, 9, 9, 9);
    CQzImage::FreeLayer(img.pixels);
    GetParam().run(img, 5);
    ASSERT_NE(img.pixels, nullptr);
}

// In PlainSprayEven's rule, a = 1 makes each draw rand() % 1 - 1 / 2 = 0. Every candidate is then
// the pixel itself, so the result must equal the source layer.
TEST(SprayRadiusOne, DisplacementsMoveNothing)
{
    for (const Op& op : AllOps()) {
        if (!op.displacement)
            continue;
        auto img = Noise(9, 7, 3);
        // The snapshot is taken from the source layer rather than the pixel layer, because the
        // operations read from the source.
        const auto before = Bytes(*img, img->srcPixels);
        op.run(*img, 1);
        EXPECT_EQ(Bytes(*img, img->pixels), before) << op.name;
    }
}

INSTANTIATE_TEST_SUITE_P(All, SprayOps, ::testing::ValuesIn(AllOps()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- arguments no caller passes ----------------------------------------------------------

TEST(SprayArguments, NoDrawRangeOrEndlessBandLeavesTheImage)
{
    // An amount of 0 or below leaves no range for the rand() % a draws. A streak first argument of
    // 1, or a second argument of 0 or below, also belongs here. Each of these calls must leave the
    // pixels exactly as they were.
    const std::vector<std::function<void(CQzImage&)>> calls = {
        [](CQzImage& i) { i.SprayEven(0); },
        [](CQzImage& i) { i.SandArt(-3); },
        [](CQzImage& i) { i.BlockGlass(0); },
        [](CQzImage& i) { i.SprayAngle(0, 45); },
        [](CQzImage& i) { i.SprayMoveFromPoint(0, 1, 1); },
        [](CQzImage& i) { i.NoiseColor(0); },
        [](CQzImage& i) { i.NoiseGray(0); },
        [](CQzImage& i) { i.StreaksHorizontal(1, 1); },
        [](CQzImage& i) { i.StreaksHorizontal(5, 0); },
        [](CQzImage& i) { i.StreaksVertical(1, 3); },
        [](CQzImage& i) { i.StreaksVertical(5, -2); },
    };
    // Each call runs on its own fresh 6 x 5 picture, and k is reported so a failure names the
    // call.
    for (size_t k = 0; k < calls.size(); ++k) {
        auto img = Noise(6, 5, 11);
        const auto before = Bytes(*img, img->pixels);
        calls[k](*img);
        EXPECT_EQ(Bytes(*img, img->pixels), before) << "call " << k;
    }
}

TEST(SprayArguments, CentreSprayOnOnePixelHasNoReach)
{
    // On a 1 x 1 picture the only pixel is the centre, so any spray from the centre has zero
    // distance and must keep the pixel's colour.
    auto img = Solid(1, 1, Rgb{1, 2, 3});
    img->SprayMoveFromCentre(50);
    EXPECT_EQ(Get(*img, img->pixels, 0, 0), (Rgb{1, 2, 3}));
}

// ---- noise ----------------------------------------------------------------------------

// The sign of the amount as the generator gives it: it changes on every odd
// remainder and carries over channels, pixels and rows.
std::vector<int> Signs(int draws, int a)
{
    // The generator is reseeded with 0, the same starting state the other tests here expect the
    // operations to use.
    crt::srand(0);
    std::vector<int> out;
    // s starts at +a. Each odd remainder flips its sign, and the current s is recorded after every
    // draw. For example, with a = 50, remainders 17, 4, 8 give -50, -50, -50. With a = 1 every
    // remainder is 0, so s stays +1.
    int s = a;
    for (int i = 0; i < draws; ++i) {
        if ((crt::rand() % a) & 1)
            s = -s;
        out.push_back(s);
    }
    return out;
}

TEST(SprayNoise, ColorMovesEveryChannelByTheWanderingAmount)
{
    auto img = Solid(5, 3, Rgb{128, 100, 240});
    img->NoiseColor(50);
    // There are three draws per pixel across 5 x 3 pixels, taken in stored byte order blue, green,
    // red, and rows from y = 0 upward.
    const auto signs = Signs(5 * 3 * 3, 50);
    int k = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const int b = signs[k++], g = signs[k++], r = signs[k++];
            // With a = 50, blue 240 + 50 = 290 clamps to 255, while 240 - 50 = 190 is kept. Red
            // and green stay inside 0 to 255 either way.
            EXPECT_EQ(Get(*img, img->pixels, x, y), (Rgb{128 + r, 100 + g, std::min(240 + b, 255)}))
                << x << "," << y;
        }
}

TEST(SprayNoise, GrayMovesAllChannelsTogether)
{
    auto img = Solid(4, 4, Rgb{0, 128, 255});
    img->NoiseGray(30);
    // NoiseGray takes one draw per pixel and adds the same s to all three channels.
    const auto signs = Signs(16, 30);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int s = signs[y * 4 + x];
            // With a = 30, s = -30 gives (0, 98, 225) and s = +30 gives (30, 158, 255), clamped at
            // both ends.
            EXPECT_EQ(Get(*img, img->pixels, x, y), (Rgb{std::max(s, 0), 128 + s, std::min(255 + s, 255)}));
        }
}

// Enough rows for the row threads: each row starts with the sign the rows
// before it left.
TEST(SprayNoise, SignCarriesAcrossRowsSharedAmongThreads)
{
    // At a = 50, 128 ± 50 never clamps, so each channel shows its sign directly. Ninety-seven rows
    // give the row threads several rows each.
    for (int a : {9, 50}) {
        auto img = Solid(7, 97, Rgb{128, 128, 128});
        img->NoiseColor(a);
        const auto signs = Signs(7 * 97 * 3, a);
        auto grey = Solid(7, 97, Rgb{128, 128, 128});
        grey->NoiseGray(a);
        const auto greySigns = Signs(7 * 97, a);
        for (int y = 0; y < 97; ++y)
            for (int x = 0; x < 7; ++x) {
                // The pixel's three draws start at k: blue takes k, green k + 1 and red k + 2.
                const int k = 3 * (y * 7 + x);
                ASSERT_EQ(Get(*img, img->pixels, x, y), (Rgb{128 + signs[k + 2], 128 + signs[k + 1], 128 + signs[k]}))
                    << x << "," << y;
                const int g = 128 + greySigns[y * 7 + x];
                ASSERT_EQ(Get(*grey, grey->pixels, x, y), (Rgb{g, g, g})) << x << "," << y;
            }
    }
}

TEST(SprayNoise, AmountOneLightensByOne)
{
    // With a = 1 no draw flips the sign, so every channel gains 1. Blue is already 255 and stays
    // there.
    auto img = Solid(3, 2, Rgb{10, 20, 255});
    img->NoiseColor(1);
    EXPECT_EQ(Get(*img, img->pixels, 2, 1), (Rgb{11, 21, 255}));
    auto grey = Solid(3, 2, Rgb{10, 20, 30});
    grey->NoiseGray(1);
    EXPECT_EQ(Get(*grey, grey->pixels, 0, 0), (Rgb{11, 21, 31}));
}

// ---- sand -----------------------------------------------------------------------------

double OwnLuma(const Rgb& c) { return (c.g * 0.59 + c.r * 0.3) + c.b * 0.11; }
// This uses the same weights as OwnLuma, added in another order. In floating point the two sums
// can differ in the last bit, which is all that separates kept from whitened colours below.
double BlueFirstLuma(const Rgb& c) { return (c.b * 0.11 + c.g * 0.59) + c.r * 0.3; }

// On a flat picture every candidate has the pixel's own colour: only the sum
// orders decide.
TEST(SpraySand, FlatColoursFollowTheSumOrders)
{
    int kept = 0, whitened = 0;
    // Steps of 3 give 86 colours. Green and blue are spread with the masks, for example v = 3
    // gives (3, 21, 39).
    for (int v = 0; v < 256; v += 3) {
        const Rgb c{v, (v * 7) & 255, (v * 13) & 255};
        // On a flat picture the candidate and the pixel have the same colour. The colour is kept
        // only when the blue-first sum beats the pixel's own sum; otherwise the pixel turns white.
        const bool brighter = BlueFirstLuma(c) > OwnLuma(c);
        auto img = Solid(3, 3, c);
        img->SandArt(3);   // offsets -1..1: the centre always finds a candidate
        EXPECT_EQ(Get(*img, img->pixels, 1, 1), brighter ? c : (Rgb{255, 255, 255})) << c;
        (brighter ? kept : whitened)++;
        auto white = Solid(2, 2, c);
        // Whatever the colour, the white variant turns this pixel white.
        white->SandArtSingleColorWhite(3, 0x0000FF);
        EXPECT_EQ(Get(*white, white->pixels, 0, 0), (Rgb{255, 255, 255}));
        auto black = Solid(2, 2, c);
        black->SandArtSingleColorBlack(3, 0x0000FF);
        // Whatever the colour, the black variant gives the given colour 0x0000FF. As a COLORREF it
        // has red in its low byte, hence red 255.
        EXPECT_EQ(Get(*black, black->pixels, 1, 1), (Rgb{255, 0, 0}));
    }
    // Both outcomes must occur at least once, so the sweep really reaches both sides of the
    // sum-order test.
    EXPECT_GT(kept, 0);
    EXPECT_GT(whitened, 0);
}

TEST(SpraySand, BrighterCandidateWins)
{
    // Column 0 dark, column 1 bright: with a = 2 the offsets are -1 or 0, so
    // the bright column's pixels only see themselves or the dark column.
    auto img = GreyRows({{10, 200}, {10, 200}});
    // The given colour is green, 0x00FF00.
    img->SandArtSingleColorWhite(2, 0x00FF00);
    auto pix = [&](int x, int y) { return Get(*img, img->pixels, x, y); };
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(pix(1, y), (Rgb{255, 255, 255}));
        const Rgb p = pix(0, y);
        // Column 0 becomes green or white depending on its draws, so either result passes.
        EXPECT_TRUE(p == (Rgb{0, 255, 0}) || p == (Rgb{255, 255, 255})) << p;
    }
}

// ---- cut glass, angle, radial ------------------------------------------------------------

TEST(SprayGlass, CutGlassHorizontalFollowsTheSine)
{
    // The input is one column, 14 rows high, holding 10 to 23, so a value names its source row.
    Rows col(14, std::vector<int>(1));
    for (int y = 0; y < 14; ++y)
        col[y][0] = 10 + y;
    auto img = GreyRows(col);
    img->CutGlassHorizontal(10);
    for (int y = 0; y < 14; ++y) {
        // The shift is d = trunc(10 sin y). The rule tries y + d first, then y - d, and otherwise
        // keeps its own row. For example, y = 4 gives d = -7: -3 is out of range, so the row comes
        // from 11.
        const int d = static_cast<int>(10 * std::sin(static_cast<double>(y)));
        int src = y;
        if (y + d >= 0 && y + d < 14)
            src = y + d;
        else if (y - d >= 0 && y - d < 14)
            src = y - d;
        EXPECT_EQ(Get(*img, img->pixels, 0, y).r, 10 + src) << "row " << y;
    }
    EXPECT_EQ(Get(*img, img->pixels, 0, 1).r, 10 + 1 + 8);   // trunc(10 sin 1) = 8
}

TEST(SprayAngleRule, FlatAndSteepAnglesStayOnTheirLines)
{
    // The reference is the same seed-5 noise the sprayed image starts from.
    auto src = Noise(12, 9, 5);
    // At 0 degrees every pixel comes from its own row, at 90 degrees from its
    // own column.
    for (auto [angle, alongRow] : {std::pair{0, true}, std::pair{90, false}}) {
        auto img = Noise(12, 9, 5);
        img->SprayAngle(9, angle);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                const Rgb p = Get(*img, img->pixels, x, y);
                bool found = false;
                // The exact source pixel depends on the draws, so it is enough that the colour
                // appears somewhere on the pixel's row, or on its column at 90 degrees.
                for (int k = 0; k < (alongRow ? 12 : 9); ++k)
                    found = found || (alongRow ? Get(*src, src->pixels, k, y) : Get(*src, src->pixels, x, k)) == p;
                EXPECT_TRUE(found) << angle << "° " << x << "," << y;
            }
    }
}

TEST(SprayAngleRule, FortyFiveDegreesIsJustBelowOne)
{
    // 0.00555... is 1/180, turning 45 degrees into radians. The computed tangent lands just below
    // 1, so truncating t * 5 gives 4 and t * 1 gives 0 rather than 5 and 1.
    const double t = std::tan(45 * 3.14159265358979 * 0.005555555555555556);
    EXPECT_LT(t, 1.0);
    EXPECT_EQ(static_cast<int>(t * 5), 4);
    EXPECT_EQ(static_cast<int>(t * 1), 0);
}

TEST(SprayRadial, CentreKeepsItsColour)
{
    auto img = Noise(9, 7, 21);
    img->SprayMoveFromCentre(40);
    auto src = Noise(9, 7, 21);
    // (4, 3) is the centre of 9 x 7 by integer halving.
    EXPECT_EQ(Get(*img, img->pixels, 4, 3), Get(*src, src->pixels, 4, 3));
    auto pt = Noise(9, 7, 21);
    pt->SprayMoveFromPoint(40, 2, 5);
    // The chosen point itself also has zero distance and keeps its colour.
    EXPECT_EQ(Get(*pt, pt->pixels, 2, 5), Get(*src, src->pixels, 2, 5));
}

TEST(SprayLinear, TopRowOfTopToBottomStaysPut)
{
    // Factor H - y is 1 at the top row: |v| / H < 1 for a small radius.
    auto img = Noise(8, 20, 4);
    img->SprayMoveTopToBottom(30);
    auto src = Noise(8, 20, 4);
    // Rows are stored bottom first, so stored row 19 is the top row of the 20.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Get(*img, img->pixels, x, 19), Get(*src, src->pixels, x, 19));
}

// ---- edges ----------------------------------------------------------------------------

TEST(SprayEdges, ThresholdAgainstTheRedWeight)
{
    struct Case {
        int redDiff, threshold;
        bool written;
    };
    // Written means P becomes the darker of the pair moved by -20. The boundary cases sit between
    // red differences 3 and 4 at threshold 1, and between 30 and 31 at threshold 10.
    for (const Case c : {Case{3, 1, false}, Case{4, 1, true}, Case{31, 10, true}, Case{30, 10, false}}) {
        // P at (0, 0), Q at (1, 1): Q brighter by the red difference.
        auto img = Solid(2, 2, Rgb{100, 50, 50});
        Set(*img, img->pixels, 1, 1, Rgb{100 + c.redDiff, 50, 50});
        // Q is changed in the pixel layer and then copied to the source layer, which the edge
        // operation reads.
        img->CopyPixelsToSource();
        img->EdgeShaded(c.threshold, -20);
        // P (100, 50, 50) is the darker of the pair, and -20 on each channel gives (80, 30, 30).
        const Rgb expect = c.written ? Rgb{80, 30, 30} : Rgb{100, 50, 50};
        EXPECT_EQ(Get(*img, img->pixels, 0, 0), expect) << c.redDiff;
    }
}

TEST(SprayEdges, DarkerOfThePairAndColour)
{
    // Rows are stored bottom first, so P(0,0) = 200 and Q(1,1) = 40. The darker one, 40, plus 10
    // gives 50.
    auto img = GreyRows({{200, 0}, {0, 40}});   // P(0,0) = 200, Q(1,1) = 40
    img->EdgeShaded(1, 10);
    EXPECT_EQ(Get(*img, img->pixels, 0, 0), (Rgb{50, 50, 50}));   // Q + 10
    EXPECT_EQ(Get(*img, img->pixels, 1, 0), (Rgb{0, 0, 0}));      // right column untouched
    EXPECT_EQ(Get(*img, img->pixels, 0, 1), (Rgb{0, 0, 0}));      // top row untouched
    auto col = GreyRows({{20, 0}, {0, 200}});
    // The coloured variant writes the given colour where the shaded one writes the darker value.
    col->EdgeColored(1, RGB(1, 2, 3));
    EXPECT_EQ(Get(*col, col->pixels, 0, 0), (Rgb{1, 2, 3}));
}

// ---- rows shared among threads ------------------------------------------------------------

// The plain rule, one pixel after the other with the process generator.
std::vector<BYTE> PlainSprayEven(CQzImage& img, int a)
{
    const int W = img.width, H = img.height;
    // Every pixel starts as its source colour, so a pixel whose four candidates all fall outside
    // keeps its own.
    std::vector<BYTE> out = Bytes(img, img.srcPixels);
    crt::srand(0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // There are two draws per pixel, dy first, each in -a/2 to a-1-a/2. For example, a = 7
            // gives -3 to 3 and a = 2 gives -1 to 0.
            const int dy = crt::rand() % a - a / 2;
            const int dx = crt::rand() % a - a / 2;
            // The candidates are tried in this fixed order, and the first one inside the picture
            // wins.
            const int cand[4][2] = {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}};
            for (const auto& c : cand)
                if (c[0] >= 0 && c[0] < W && c[1] >= 0 && c[1] < H) {
                    const Rgb s = Get(img, img.srcPixels, c[0], c[1]);
                    // Pixels are 3 bytes each in blue, green, red order, with rows W pixels apart:
                    // the layout this comparison expects from Bytes.
                    BYTE* o = &out[3 * (static_cast<size_t>(y) * W + x)];
                    o[0] = static_cast<BYTE>(s.b);
                    o[1] = static_cast<BYTE>(s.g);
                    o[2] = static_cast<BYTE>(s.r);
                    break;
                }
        }
    return out;
}

TEST(SprayThreads, SameAsOnePixelAfterTheOther)
{
    // Two hundred and three rows are split among the row threads, yet the result must match the
    // one-pixel-at-a-time rule for every radius.
    for (int a : {2, 7, 40}) {
        auto img = Noise(61, 203, 9);
        const std::vector<BYTE> plain = PlainSprayEven(*img, a);
        img->SprayEven(a);
        EXPECT_EQ(Bytes(*img, img->pixels), plain) << a;
    }
}

// The process generator is left where drawing one by one leaves it.
TEST(SprayThreads, GeneratorEndsWhereASequentialRunEnds)
{
    struct Case {
        const char* name;
        std::function<void(CQzImage&)> run;
        int drawsPerPixel;
    };
    const std::vector<Case> cases = {
        {"SprayEven", [](CQzImage& i) { i.SprayEven(9); }, 2},
        {"SandArt", [](CQzImage& i) { i.SandArt(9); }, 2},
        {"BlockGlass", [](CQzImage& i) { i.BlockGlass(9); }, 2},
        {"SprayAngle", [](CQzImage& i) { i.SprayAngle(9, 20); }, 1},
        {"MoveFromPoint", [](CQzImage& i) { i.SprayMoveFromPoint(9, 3, 4); }, 1},
        {"NoiseColor", [](CQzImage& i) { i.NoiseColor(9); }, 3},
        {"NoiseGray", [](CQzImage& i) { i.NoiseGray(9); }, 1},
    };
    for (const auto& c : cases) {
        auto img = Noise(37, 90, 2);
        c.run(*img);
        // next is the first draw after the operation. The reference replays srand(0) plus
        // drawsPerPixel draws for each of the 37 x 90 pixels. Matching means the operation
        // reseeded with 0 and drew exactly that many times.
        const int next = crt::rand();
        crt::srand(0);
        for (int i = 0; i < c.drawsPerPixel * 37 * 90; ++i)
            crt::rand();
        EXPECT_EQ(next, crt::rand()) << c.name;
    }
    // Cut glass and the edges leave it alone.
    crt::srand(1234);
    auto img = Noise(37, 90, 2);
    img->CutGlassGrid(10);
    img->EdgeShaded(5, 0);
    const int next = crt::rand();
    crt::srand(1234);
    EXPECT_EQ(next, crt::rand());
}

// ---- progress --------------------------------------------------------------------------

TEST(SprayProgress, StepsPerRowBandAndEdgeRow)
{
    // On 5 x 7 the row-by-row operations expect 7 steps, one per row. EdgeShaded expects one
    // fewer, matching the top row the edge rule leaves. A one-row edge picture expects none.
    ExpectSteps({
        {"SprayEven", 5, 7, [](CQzImage& i) { i.SprayEven(4); }, 7},
        {"NoiseGray", 5, 7, [](CQzImage& i) { i.NoiseGray(4); }, 7},
        {"MoveFromCentre", 5, 7, [](CQzImage& i) { i.SprayMoveFromCentre(4); }, 7},
        {"StreaksHorizontal", 5, 7, [](CQzImage& i) { i.StreaksHorizontal(4, 3); }, 9},
        {"StreaksVertical", 5, 7, [](CQzImage& i) { i.StreaksVertical(4, 2); }, 6},
        {"LineVertical", 5, 7, [](CQzImage& i) { i.StreaksVertical(4, 1); }, 5},
        {"EdgeShaded", 5, 7, [](CQzImage& i) { i.EdgeShaded(1, 0); }, 6},
        {"EdgeOneRow", 5, 1, [](CQzImage& i) { i.EdgeColored(1, 0); }, 0},
    }, 1);
}

}  // namespace
