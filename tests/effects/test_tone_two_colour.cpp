// Two-colour filter, gradients, stripes and half mirrors on small fixtures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EffectTestUtil.h"

using namespace fxtest;

namespace {

// Packs an Rgb into the COLORREF that the gradient calls take.
COLORREF Ref(Rgb c) { return RGB(c.r, c.g, c.b); }

const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

}  // namespace

TEST(TwoColourFilter, MapsLumaBetweenTheColours)
{
    struct Case {
        Rgb pixel, c1, c2, want;
    } cases[] = {
        {kWhite, kWhite, kBlack, kWhite},
        {kBlack, kWhite, kBlack, kBlack},
        {{128, 128, 128}, kWhite, kBlack, {127, 127, 127}},   // luma a hair below 128
        {kWhite, {10, 20, 30}, {200, 100, 50}, {10, 20, 30}},  // white takes colour 1
        {kBlack, {10, 20, 30}, {200, 100, 50}, {200, 100, 50}},
    };
    // Every pixel of a solid maps the same way, so a 3 x 2 picture with one checked pixel at (2,
    // 1) is enough.
    for (const Case& c : cases) {
        auto img = Solid(3, 2, c.pixel);
        img->ColorFilterTwoColors(c.c1.r, c.c1.g, c.c1.b, c.c2.r, c.c2.g, c.c2.b);
        EXPECT_EQ(Get(*img, img->pixels, 2, 1), c.want) << "pixel " << c.pixel;
    }
}

TEST(TwoColourFilter, UniformGreyStaysUniformAndAdvancesPerRow)
{
    CountingSink sink;
    auto img = Solid(4, 3, {90, 90, 90});
    // Yellow is colour 1 and blue is colour 2. The result for grey 90 at (0, 0) must repeat at
    // every pixel.
    img->ColorFilterTwoColors(255, 255, 0, 0, 0, 255);
    const Rgb first = Get(*img, img->pixels, 0, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Get(*img, img->pixels, x, y), first);
    // One progress step for each of the 3 rows.
    EXPECT_EQ(sink.pos, 3);
}

// Every gradient on both bases: the values at chosen pixels.
TEST(Gradients, ValuesFromTheRules)
{
    using Op = std::function<void(CQzImage&)>;
    // Each case gives a size, a fill, the operation and one checked pixel with its expected
    // colour.
    struct Case {
        std::string name;
        // Top to bottom over 4 rows, weight 3 of 4 gives 255 * 3 / 4 = 191. The white variant
        // fills the missing quarter with white, so red and green get 63 and blue reaches 255.
        int w, h;
        Rgb fill;
        Op op;
        // The centre and square cases pick points halfway along, where each colour gets 127.
        int x, y;
        // The radial cases have a reach of 70. At distance 50, red gets 255 * 50 / 70 = 182 and
        // blue 255 * 20 / 70 = 72; the corner, more than 70 away, clamps to pure red.
        Rgb want;
    } cases[] = {
        // Left to right: weights x and W - 1 - x over W.
        {"lr black 100 wide", 100, 1, kWhite,
         [](CQzImage& i) { i.GradientLeftRightBlack(Ref(kWhite), Ref(kWhite)); }, 37, 0, {252, 252, 252}},
        {"lr white 100 wide", 100, 1, kBlack,
         [](CQzImage& i) { i.GradientLeftRightWhite(Ref(kBlack), Ref(kBlack)); }, 37, 0, {2, 2, 2}},
        {"lr black one column", 1, 3, kWhite,
         [](CQzImage& i) { i.GradientLeftRightBlack(Ref(kRed), Ref(kBlue)); }, 0, 1, kBlack},
        {"lr white one column", 1, 3, kBlack,
         [](CQzImage& i) { i.GradientLeftRightWhite(Ref(kRed), Ref(kBlue)); }, 0, 1, kWhite},
        {"lr black right end", 5, 1, kWhite,
         [](CQzImage& i) { i.GradientLeftRightBlack(Ref(kRed), Ref(kBlue)); }, 4, 0, {204, 0, 0}},
        {"lr white left end", 5, 1, kBlack,
         [](CQzImage& i) { i.GradientLeftRightWhite(Ref(kRed), Ref(kBlue)); }, 0, 0, {51, 51, 255}},
        // Top to bottom: the end colour on the bottom stored row.
        {"tb black bottom", 2, 4, kWhite,
         [](CQzImage& i) { i.GradientTopBottomBlack(Ref(kRed), Ref(kBlue)); }, 0, 0, {191, 0, 0}},
        {"tb black top", 2, 4, kWhite,
         [](CQzImage& i) { i.GradientTopBottomBlack(Ref(kRed), Ref(kBlue)); }, 1, 3, {0, 0, 191}},
        {"tb white top", 2, 4, kBlack,
         [](CQzImage& i) { i.GradientTopBottomWhite(Ref(kRed), Ref(kBlue)); }, 1, 3, {63, 63, 255}},
        // Radial on 101 x 101 around (50, 50): reach 70.
        {"radial centre", 101, 101, kWhite,
         [](CQzImage& i) { i.GradientRadialBlack(Ref(kRed), Ref(kBlue), 50, 50); }, 50, 50, kBlue},
        {"radial corner clamps", 101, 101, kWhite,
         [](CQzImage& i) { i.GradientRadialBlack(Ref(kRed), Ref(kBlue), 50, 50); }, 0, 0, kRed},
        {"radial distance 50", 101, 101, kWhite,
         [](CQzImage& i) { i.GradientRadialBlack(Ref(kRed), Ref(kBlue), 50, 50); }, 0, 50, {182, 0, 72}},
        {"radial white centre", 101, 101, kBlack,
         [](CQzImage& i) { i.GradientRadialWhite(Ref(kRed), Ref(kBlue), 50, 50); }, 50, 50, kBlue},
        // Centre horizontal and vertical, square.
        {"centre h black", 5, 3, kWhite,
         [](CQzImage& i) { i.GradientCentreHorizontalBlack(Ref(kRed), Ref(kBlue), 2, 1); }, 0, 2, kRed},
        {"centre h white mid", 5, 3, kBlack,
         [](CQzImage& i) { i.GradientCentreHorizontalWhite(Ref(kRed), Ref(kBlue), 2, 1); }, 2, 0, kBlue},
        {"centre v black", 3, 5, kWhite,
         [](CQzImage& i) { i.GradientCentreVerticalBlack(Ref(kRed), Ref(kBlue), 1, 2); }, 0, 3, {127, 0, 127}},
        {"centre v white", 3, 5, kBlack,
         [](CQzImage& i) { i.GradientCentreVerticalWhite(Ref(kRed), Ref(kBlue), 1, 2); }, 0, 4, kRed},
        {"square black", 5, 5, kWhite,
         [](CQzImage& i) { i.GradientSquareBlack(Ref(kRed), Ref(kBlue), 0, 0); }, 2, 1, {127, 0, 127}},
        {"square white", 5, 5, kBlack,
         [](CQzImage& i) { i.GradientSquareWhite(Ref(kRed), Ref(kBlue), 0, 0); }, 4, 1, kRed},
        // A reach of 0 blackens the pixel on either base.
        {"reach 0 black", 1, 1, kWhite,
         [](CQzImage& i) { i.GradientRadialBlack(Ref(kRed), Ref(kBlue), 0, 0); }, 0, 0, kBlack},
        {"reach 0 white", 1, 1, kWhite,
         [](CQzImage& i) { i.GradientSquareWhite(Ref(kRed), Ref(kBlue), 0, 0); }, 0, 0, kBlack},
        {"centre h one column", 1, 4, kWhite,
         [](CQzImage& i) { i.GradientCentreHorizontalWhite(Ref(kRed), Ref(kBlue), 0, 0); }, 0, 2, kBlack},
    };
    // Left to right at x = 37 of 100, the weights are 37 and 62, so white ends give 255 * 99 / 100
    // = 252. The white variant with black ends adds the missing 1/100 of white, giving 2. At x = 4
    // of 5, red gets 255 * 4 / 5 = 204 and blue 0.
    for (const Case& c : cases) {
        auto img = Solid(c.w, c.h, c.fill);
        c.op(*img);
        EXPECT_EQ(Get(*img, img->pixels, c.x, c.y), c.want) << c.name;
    }
}

// The lower-right radial gradient of the command on a white 5 x 4 image,
// black base, start colour blue and end colour red.
TEST(Gradients, RadialFromTheLowerRightPixel)
{
    auto img = Solid(5, 4, kWhite);
    // The farthest pixel, (0, 3), lies sqrt(16 + 9) = 5 from (4, 0) and is pure red. (0, 0), 4
    // away, gets red 255 * 4 / 5 = 204 and blue 51.
    img->GradientRadialBlack(Ref(kRed), Ref(kBlue), 4, 0);
    struct P {
        int x, y;
        Rgb want;
    } points[] = {
        {0, 3, {255, 0, 0}}, {1, 3, {216, 0, 38}}, {2, 1, {114, 0, 140}}, {0, 0, {204, 0, 51}}, {4, 0, {0, 0, 255}},
    };
    // (1, 3) lies sqrt(18) = 4.24 away, giving red 216 and blue 38. (2, 1) lies sqrt(5) = 2.24
    // away, giving red 114 and blue 140.
    for (const P& p : points)
        EXPECT_EQ(Get(*img, img->pixels, p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST(Gradients, AllocatePixelsAndStepPerRow)
{
    CountingSink sink;
    auto img = Solid(3, 5, kWhite);
    // Freeing the pixel layer first means the gradient must allocate its own.
    CQzImage::FreeLayer(img->pixels);
    ASSERT_EQ(img->pixels, nullptr);
    img->GradientSquareBlack(Ref(kRed), Ref(kBlue), 1, 1);
    ASSERT_NE(img->pixels, nullptr);
    // Five rows give five progress steps.
    EXPECT_EQ(sink.pos, 5);
}

TEST(Stripes, OddRowsOrColumnsTakeTheColour)
{
    auto img = Noise(4, 4, 7);
    const auto src = Bytes(*img, img->srcPixels);
    // Odd rows take the colour, and even rows keep the source.
    img->StripesHorizontal(RGB(1, 2, 3));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (y % 2)
                EXPECT_EQ(Get(*img, img->pixels, x, y), (Rgb{1, 2, 3}));
            else
                EXPECT_EQ(Get(*img, img->pixels, x, y), Get(*img, img->srcPixels, x, y));
        }
    // The vertical stripes also start from srcPixels, so no horizontal stripe shows through on
    // even columns.
    img->StripesVertical(RGB(9, 8, 7));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (x % 2)
                EXPECT_EQ(Get(*img, img->pixels, x, y), (Rgb{9, 8, 7}));
            else
                EXPECT_EQ(Get(*img, img->pixels, x, y), Get(*img, img->srcPixels, x, y));
        }
}

TEST(HalfMirrors, CheckerboardTakesTheMirroredPixel)
{
    struct Case {
        const char* name;
        // A pointer to a member function that takes no arguments.
        void (CQzImage::*op)();
        bool mx, my;
    } cases[] = {
        {"horizontal", &CQzImage::HalfMirrorHorizontal, true, false},
        {"vertical", &CQzImage::HalfMirrorVertical, false, true},
        {"both", &CQzImage::HalfMirrorBoth, true, true},
    };
    for (const Case& c : cases) {
        // On a 1 x 3 picture the horizontal mirror maps x to itself, since W - 1 - x = 0 = x.
        for (auto size : {std::pair{5, 4}, std::pair{1, 3}, std::pair{2, 2}}) {
            const int W = size.first, H = size.second;
            auto img = Noise(W, H, 3);
            (img.get()->*c.op)();
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Pixels where x + y is even keep the source; the others read the mirrored
                    // position.
                    const bool keep = ((x + y) % 2) == 0;
                    // For example, on 5 x 4 under both mirrors, (1, 0) reads source (3, 3).
                    const int sx = keep || !c.mx ? x : W - 1 - x;
                    const int sy = keep || !c.my ? y : H - 1 - y;
                    EXPECT_EQ(Get(*img, img->pixels, x, y), Get(*img, img->srcPixels, sx, sy))
                        << c.name << " " << W << "x" << H << " at " << x << "," << y;
                }
        }
    }
}
