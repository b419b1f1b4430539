// Glows, glints, light sources, metal and illustration on the stored rows
// (row 0 the bottom, so a positive dy points up in the picture): values
// worked out from the rules, progress steps, thresholds, edges, and the
// half-turn symmetry of every light effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "effects/LightRules.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

double Theta(int deg) { return deg * 3.14159265358979 * 0.005555555555555556; }

// A black w x h image with one pixel of the colour.
std::unique_ptr<CQzImage> Dot(int w, int h, int x, int y, Rgb c = Rgb{255, 255, 255})
{
    auto img = Solid(w, h, Rgb{0, 0, 0});
    Set(*img, img->pixels, x, y, c);
    Set(*img, img->srcPixels, x, y, c);
    return img;
}

// The pixels that differ from black, with their red value.
std::map<std::pair<int, int>, int> Lit(const CQzImage& img)
{
    std::map<std::pair<int, int>, int> out;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (int r = Get(img, img.pixels, x, y).r)
                out[{x, y}] = r;
    return out;
}

// The image turned half round (pixels and source alike).
std::unique_ptr<CQzImage> HalfTurn(const CQzImage& img, BYTE* layer)
{
    auto out = Solid(img.width, img.height, Rgb{0, 0, 0});
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgb c = Get(img, layer, x, y);
            Set(*out, out->pixels, img.width - 1 - x, img.height - 1 - y, c);
            Set(*out, out->srcPixels, img.width - 1 - x, img.height - 1 - y, c);
        }
    return out;
}

}  // namespace

TEST(MetalCurve, ValuesOfTheBandsAndStrengths)
{
    struct Case {
        int s, v, expected;
    } cases[] = {
        {10, 0, 219},  {10, 36, 255}, {10, 37, 254}, {10, 72, 219}, {10, 73, 219}, {10, 109, 255},
        {10, 145, 219}, {10, 146, 219}, {10, 218, 219}, {10, 219, 219}, {10, 255, 255},
        {70, 0, 3},    {70, 36, 255}, {40, 0, 111},  {0, 0, 255},   {70, 127, 129},
    };
    for (const Case& c : cases) {
        BYTE curve[256];
        qzfx::light::MetalCurve(c.s, curve);
        EXPECT_EQ(curve[c.v], c.expected) << "s " << c.s << " v " << c.v;
    }
}

TEST(Glow, CrossOfFortyFiveDegreesMissesTheDiagonal)
{
    // theta(45) does not exceed pi/4 in double: both lines take
    // dy = trunc(dx tan a) with tan = +-0.9999999999999983, so (1, 1) and
    // (2, 2) stay dark.
    auto img = Dot(11, 11, 5, 5);
    img->LightCross(5, Theta(45), Theta(-45), 255);
    std::map<std::pair<int, int>, int> expected{{{5, 5}, 255}};
    for (int s : {-1, 1}) {
        expected[{5 + s, 5}] = 204;
        for (int t : {-1, 1}) {
            expected[{5 + 2 * s, 5 + t}] = 140;
            expected[{5 + 3 * s, 5 + 2 * t}] = 71;
        }
    }
    EXPECT_EQ(Lit(*img), expected);
}

TEST(Glow, ShapesAroundOneLight)
{
    struct Case {
        const char* name;
        std::function<void(CQzImage&)> run;
        std::map<std::pair<int, int>, int> lit;   // offsets from the light
    } cases[] = {
        {"cloud radius 2: the eight neighbours",
         [](CQzImage& i) { i.LightCloud(2, 255); },
         {{{0, 0}, 255}, {{1, 0}, 127}, {{-1, 0}, 127}, {{0, 1}, 127}, {{0, -1}, 127},
          {{1, 1}, 74}, {{-1, 1}, 74}, {{1, -1}, 74}, {{-1, -1}, 74}}},
        {"line angle 0 radius 3: the row to 2",
         [](CQzImage& i) { i.LightLine(3, 0.0, 255); },
         {{{0, 0}, 255}, {{1, 0}, 170}, {{-1, 0}, 170}, {{2, 0}, 85}, {{-2, 0}, 85}}},
        {"line angle 90 radius 3: the column to 2",
         [](CQzImage& i) { i.LightLine(3, Theta(90), 255); },
         {{{0, 0}, 255}, {{0, 1}, 170}, {{0, -1}, 170}, {{0, 2}, 85}, {{0, -2}, 85}}},
        {"line angle 30 radius 4 rises to the right",
         [](CQzImage& i) { i.LightLine(4, Theta(30), 255); },
         // dy = trunc(dx tan 30): 0 for |dx| = 1, 1 for 2, 1 for 3
         {{{0, 0}, 255}, {{1, 0}, 191}, {{-1, 0}, 191}, {{2, 1}, 112}, {{-2, -1}, 112},
          {{3, 1}, 53}, {{-3, -1}, 53}}},
        {"snow -30, 30, 90 radius 2",
         [](CQzImage& i) { i.LightSnow(2, Theta(-30), Theta(30), Theta(90), 255); },
         {{{0, 0}, 255}, {{1, 0}, 127}, {{-1, 0}, 127}, {{0, 1}, 127}, {{0, -1}, 127}}},
        {"radius 1 changes nothing", [](CQzImage& i) { i.LightCloud(1, 0); }, {{{0, 0}, 255}}},
        {"radius 0 changes nothing", [](CQzImage& i) { i.LightSnow(0, 0, 1, 2, 0); }, {{{0, 0}, 255}}},
    };
    for (const Case& c : cases) {
        auto img = Dot(9, 9, 4, 4);
        CountingSink sink;
        c.run(*img);
        std::map<std::pair<int, int>, int> expected;
        for (const auto& [o, v] : c.lit)
            expected[{4 + o.first, 4 + o.second}] = v;
        EXPECT_EQ(Lit(*img), expected) << c.name;
        EXPECT_EQ(sink.pos, 9) << c.name;
    }
}

TEST(Glow, ThresholdAnyChannelAndOnlyBrighter)
{
    // (200, 0, 0) is a light at t = 200; (199, 199, 199) is not.
    auto img = Dot(5, 5, 1, 2, Rgb{200, 0, 0});
    Set(*img, img->pixels, 3, 2, Rgb{199, 199, 199});
    Set(*img, img->srcPixels, 3, 2, Rgb{199, 199, 199});
    img->LightLine(3, 0.0, 200);
    // From (1, 2): red 133 at distance 1; the grey pixel at distance 2 gets
    // trunc(200 / 3 + 199 / 3 x 2) = 199 in red, its own value.
    EXPECT_EQ(Get(*img, img->pixels, 0, 2), (Rgb{133, 0, 0}));
    EXPECT_EQ(Get(*img, img->pixels, 2, 2), (Rgb{133, 0, 0}));
    EXPECT_EQ(Get(*img, img->pixels, 3, 2), (Rgb{199, 199, 199}));
    EXPECT_EQ(Get(*img, img->pixels, 4, 2), (Rgb{0, 0, 0}));
    // The image never gets darker: a bright pixel in pixels but not in the
    // source keeps its value.
    auto keep = Dot(5, 5, 2, 2, Rgb{100, 100, 100});
    Set(*keep, keep->pixels, 3, 2, Rgb{250, 250, 250});
    keep->LightCloud(3, 50);
    EXPECT_EQ(Get(*keep, keep->pixels, 3, 2), (Rgb{250, 250, 250}));
}

TEST(LightSource, CrossLaserRows)
{
    auto img = Solid(9, 9, Rgb{0, 0, 0});
    CountingSink sink;
    img->LightSourceCrossLaser(4, 4, 6, 1, 255, 255, 255);
    EXPECT_EQ(RedRows(*img, img->pixels)[4], (std::vector<int>{102, 153, 204, 255, 255, 255, 204, 153, 102}));
    EXPECT_EQ(RedRows(*img, img->pixels)[0], (std::vector<int>{255, 171, 129, 108, 102, 108, 129, 171, 255}));
    EXPECT_EQ(sink.pos, 9);
}

TEST(LightSource, SphereColourFadeAndPicture)
{
    auto img = Solid(40, 40, Rgb{0, 100, 200});
    img->LightSourceSphere(5, 5, 20, 10, 255, 0, 100);
    struct Case {
        int x, y;
        Rgb expected;
    } cases[] = {
        {5, 5, {255, 0, 100}},     // centre
        {14, 5, {255, 0, 100}},    // distance 9
        {5 + 9, 5 + 12, {127, 50, 150}},   // distance 15: half and half
        {25, 5, {0, 100, 200}},    // distance 20: the picture
        {39, 39, {0, 100, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(*img, img->pixels, c.x, c.y), c.expected) << c.x << "," << c.y;
    // Outer radius not above the inner one: a solid disc, no fade.
    auto solid = Solid(9, 1, Rgb{0, 0, 0});
    solid->LightSourceSphere(0, 0, 2, 4, 255, 255, 255);
    EXPECT_EQ(RedRows(*solid, solid->pixels)[0], (std::vector<int>{255, 255, 255, 255, 0, 0, 0, 0, 0}));
}

TEST(LightSource, FarOutsideTheImageLeavesThePicture)
{
    // (-100000 - j)^2 overflows 32 bits near the difference of two squares;
    // in 64 bits the light is simply far away.
    for (bool cross : {false, true}) {
        auto img = Noise(6, 4, 3);
        const std::vector<BYTE> before = Bytes(*img, img->srcPixels);
        if (cross)
            img->LightSourceCrossLaser(-100000, 5, 300, 100, 255, 255, 255);
        else
            img->LightSourceSphere(-100000, 5, 300, 100, 255, 255, 255);
        EXPECT_EQ(Bytes(*img, img->pixels), before) << cross;
    }
    // The cross laser's diagonal passes through the far centre: the rows at
    // |dx| = |dy| get the colour even from 100000 away.
    auto diag = Solid(3, 3, Rgb{0, 0, 0});
    diag->LightSourceCrossLaser(-100000, -100000, 2, 1, 255, 255, 255);
    EXPECT_EQ(RedRows(*diag, diag->pixels)[1][1], 255);
}

// On a plain image: one result pixel, what the source layer holds after it,
// and the steps. The grey metal greys the source and takes two passes, the
// coloured one follows each channel, and the illustration blends the grey
// metal over the colours.
TEST(Metal, PlainImageResultSourceAndSteps)
{
    struct Case {
        const char* name;
        int w, h;
        Rgb colour;
        std::function<void(CQzImage&)> run;
        int x, y;
        Rgb result, source;
        int steps;
    };
    const Case cases[] = {
        {"grey", 3, 2, Rgb{128, 128, 128}, [](CQzImage& i) { i.MetalGray(70); }, 2, 1, Rgb{129, 129, 129},
         Rgb{127, 127, 127}, 4},
        {"colour", 2, 3, Rgb{0, 36, 37}, [](CQzImage& i) { i.MetalColor(10); }, 1, 2, Rgb{219, 255, 254},
         Rgb{0, 36, 37}, 3},
        {"illustration", 2, 2, Rgb{200, 100, 50}, [](CQzImage& i) { i.Illustration(50, 100); }, 0, 0,
         Rgb{192, 131, 100}, Rgb{200, 100, 50}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto img = Solid(c.w, c.h, c.colour);
        CountingSink sink;
        c.run(*img);
        EXPECT_EQ(Get(*img, img->pixels, c.x, c.y), c.result);
        EXPECT_EQ(Get(*img, img->srcPixels, c.x, c.y), c.source);
        EXPECT_EQ(sink.pos, c.steps);
    }
}

TEST(Illustration, BlendsTheGreyMetalOverTheColours)
{
    // Weight 0 copies the source, 255 gives the grey metal.
    auto noise = Noise(7, 5, 11);
    noise->Illustration(40, 0);
    EXPECT_EQ(Bytes(*noise, noise->pixels), Bytes(*noise, noise->srcPixels));
    auto a = Noise(7, 5, 12);
    auto b = Noise(7, 5, 12);
    a->Illustration(40, 255);
    b->MetalGray(40);
    EXPECT_EQ(Bytes(*a, a->pixels), Bytes(*b, b->pixels));
}

TEST(LightEffects, CommuteWithAHalfTurn)
{
    // Every rule is symmetric through the light: turning the picture half
    // round before or after gives the same image (a rule that read the
    // layer it writes would see its own earlier output in another order).
    struct Case {
        const char* name;
        std::function<void(CQzImage&, bool turned)> run;
    } cases[] = {
        {"cloud", [](CQzImage& i, bool) { i.LightCloud(4, 180); }},
        {"line", [](CQzImage& i, bool) { i.LightLine(5, Theta(-45), 180); }},
        {"cross", [](CQzImage& i, bool) { i.LightCross(5, Theta(45), Theta(-45), 180); }},
        {"snow", [](CQzImage& i, bool) { i.LightSnow(6, Theta(-30), Theta(30), Theta(90), 180); }},
        {"sphere", [](CQzImage& i, bool t) { t ? i.LightSourceSphere(11 - 1 - 3, 9 - 1 - 2, 6, 2, 10, 250, 90)
                                               : i.LightSourceSphere(3, 2, 6, 2, 10, 250, 90); }},
        {"cross laser", [](CQzImage& i, bool t) { t ? i.LightSourceCrossLaser(11 - 1 - 3, 9 - 1 - 2, 6, 2, 10, 250, 90)
                                                    : i.LightSourceCrossLaser(3, 2, 6, 2, 10, 250, 90); }},
    };
    for (const Case& c : cases) {
        auto img = Noise(11, 9, 5);
        auto turned = HalfTurn(*img, img->pixels);
        c.run(*img, false);
        c.run(*turned, true);
        auto back = HalfTurn(*turned, turned->pixels);
        EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*back, back->pixels)) << c.name;
    }
}

// Every light pixel spreads over its offsets, taken one source row after
// another: the plain form of the rule, to hold the fast walk to it on a
// picture tall enough to span several blocks of rows and with many lights.
TEST(Glow, MatchesEveryLightSpreadRowByRow)
{
    struct Case {
        const char* name;
        int r, t;
        std::vector<double> angles;
    } cases[] = {
        {"cloud", 7, 200, {}},
        {"cloud, wide", 20, 250, {}},
        {"line", 9, 180, {Theta(30)}},
        {"cross", 6, 220, {Theta(45), Theta(-45)}},
        {"snow", 12, 200, {Theta(-30), Theta(30), Theta(90)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto img = Noise(61, 590, 11);
        std::vector<BYTE> want(img->pixels, img->pixels + static_cast<size_t>(img->Stride()) * img->height);
        const auto offsets = qzfx::light::GlowOffsets(c.r, c.angles.empty() ? nullptr : c.angles.data(),
                                                      static_cast<int>(c.angles.size()));
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const BYTE* l = img->srcPixels + y * img->Stride() + 3 * x;
                if (l[0] < c.t && l[1] < c.t && l[2] < c.t)
                    continue;
                for (const auto& o : offsets) {
                    const int tx = x + o.dx, ty = y + o.dy;
                    if (tx < 0 || tx >= img->width || ty < 0 || ty >= img->height)
                        continue;
                    const BYTE* n = img->srcPixels + ty * img->Stride() + 3 * tx;
                    BYTE* out = want.data() + ty * img->Stride() + 3 * tx;
                    for (int ch = 0; ch < 3; ++ch) {
                        const double v = static_cast<double>(l[ch]) / c.r * o.rd + static_cast<double>(n[ch]) / c.r * o.d;
                        const int b = std::clamp(static_cast<int>(v), 0, 255);
                        out[ch] = std::max<BYTE>(out[ch], static_cast<BYTE>(b));
                    }
                }
            }
        CountingSink sink;
        switch (c.angles.size()) {
        case 0: img->LightCloud(c.r, static_cast<BYTE>(c.t)); break;
        case 1: img->LightLine(c.r, c.angles[0], static_cast<BYTE>(c.t)); break;
        case 2: img->LightCross(c.r, c.angles[0], c.angles[1], static_cast<BYTE>(c.t)); break;
        default: img->LightSnow(c.r, c.angles[0], c.angles[1], c.angles[2], static_cast<BYTE>(c.t)); break;
        }
        EXPECT_EQ(sink.pos, img->height);   // one step per source row
        EXPECT_TRUE(std::equal(want.begin(), want.end(), img->pixels));
    }
}

TEST(LightEffects, AllocateAndHandleTinyImages)
{
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {3, 2}};
    for (const Size& s : sizes) {
        std::vector<std::function<void(CQzImage&)>> ops = {
            [](CQzImage& i) { i.LightCloud(150, 0); },
            [](CQzImage& i) { i.LightSnow(150, 0.3, -1.2, 1.5, 0); },
            [](CQzImage& i) { i.LightSourceSphere(0, 0, 5, 2, 1, 2, 3); },
            [](CQzImage& i) { i.LightSourceCrossLaser(9, -9, 5, 2, 1, 2, 3); },
            [](CQzImage& i) { i.MetalGray(70); },
            [](CQzImage& i) { i.MetalColor(10); },
            [](CQzImage& i) { i.Illustration(30, 150); },
        };
        for (auto& op : ops) {
            auto img = Noise(s.w, s.h, 1);
            delete[] img->pixels;
            img->pixels = nullptr;
            op(*img);
            ASSERT_NE(img->pixels, nullptr);
        }
    }
}
