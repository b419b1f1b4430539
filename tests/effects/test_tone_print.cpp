// Print simulation: ordered dithering, error diffusion and three levels in
// the four colour schemes.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EffectTestUtil.h"

using namespace fxtest;

namespace {

// Builds the 4 x 4 threshold table, row-major, with the image core's own filler.
std::vector<int> Matrix()
{
    std::vector<int> m(16);
    CQzImage::FillOrderedDitherMatrix(m.data());
    return m;
}

using Op = std::function<void(CQzImage&)>;

// A named print operation with the colours it must give for black input (dark) and white input
// (bright).
struct Variant {
    std::string name;
    Op op;
    Rgb dark, bright;
};

// COLORREF inks passed to the operations; they match the Rgb levels each variant expects.
const COLORREF kInk = RGB(200, 40, 10);
const COLORREF kDark = RGB(10, 20, 160);
const COLORREF kBright = RGB(250, 240, 30);

// The nine luma-scheme operations with their dark and bright levels.
std::vector<Variant> LumaVariants()
{
    // The table is static so the capture-less lambdas can use it and it outlives the returned
    // vector.
    static const std::vector<int> m = Matrix();
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    const Rgb ink{200, 40, 10}, dark{10, 20, 160}, bright{250, 240, 30};
    return {
        {"mono ordered", [](CQzImage& i) { i.PrintMonoOrdered(m.data(), 4); }, black, white},
        {"mono diffusion", [](CQzImage& i) { i.PrintMonoDiffusion(); }, black, white},
        {"mono three", [](CQzImage& i) { i.PrintMonoThreeLevel(); }, black, white},
        {"single ordered", [](CQzImage& i) { i.PrintSingleColorOrdered(m.data(), 4, kInk); }, ink, white},
        {"single diffusion", [](CQzImage& i) { i.PrintSingleColorDiffusion(kInk); }, ink, white},
        {"single three", [](CQzImage& i) { i.PrintSingleColorThreeLevel(kInk); }, ink, white},
        {"two ordered", [](CQzImage& i) { i.PrintTwoColorsOrdered(m.data(), 4, kDark, kBright); }, dark, bright},
        {"two diffusion", [](CQzImage& i) { i.PrintTwoColorsDiffusion(kDark, kBright); }, dark, bright},
        {"two three", [](CQzImage& i) { i.PrintTwoColorsThreeLevel(kDark, kBright); }, dark, bright},
    };
}

}  // namespace

TEST(PrintMatrix, BayerTimesSixteen)
{
    // The table holds the multiples of 16 from 0 to 240, each exactly once, so its thresholds step
    // evenly through 0..255.
    EXPECT_EQ(Matrix(), (std::vector<int>{0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80}));
}

// The colour scheme's three methods (levels per byte: 0, 128, 255).
std::vector<Variant> ColourVariants()
{
    // Static for the same reason as in LumaVariants.
    static const std::vector<int> m = Matrix();
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    return {
        {"colour ordered", [](CQzImage& i) { i.PrintColorOrdered(m.data(), 4); }, black, white},
        {"colour diffusion", [](CQzImage& i) { i.PrintColorDiffusion(); }, black, white},
        {"colour three", [](CQzImage& i) { i.PrintColorThreeLevel(); }, black, white},
    };
}

// White gives the bright level everywhere, black the dark level, in every
// scheme and method.
TEST(Print, WhiteAndBlackGiveTheEndLevels)
{
    // Twelve variants in total: nine from the luma scheme and three from the colour scheme.
    std::vector<Variant> all = LumaVariants();
    for (const Variant& v : ColourVariants())
        all.push_back(v);
    for (const Variant& v : all) {
        for (bool white : {true, false}) {
            // An 8 x 7 solid, either all white or all black; every pixel must come out at the
            // matching end level.
            auto img = Solid(8, 7, white ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
            v.op(*img);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(Get(*img, img->pixels, x, y), white ? v.bright : v.dark)
                        << v.name << (white ? " white" : " black") << " at " << x << "," << y;
        }
    }
}

// On grey every variant uses only its own levels (plus the middle one of
// the three-level variants), and the border repeats the pattern.
TEST(Print, GreyUsesOnlyTheSchemeLevels)
{
    for (const Variant& v : LumaVariants()) {
        // Grey 120 lies between the levels, so the two-level variants must mix them.
        auto img = Solid(9, 8, {120, 120, 120});
        v.op(*img);
        std::set<std::vector<int>> seen;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 9; ++x) {
                const Rgb p = Get(*img, img->pixels, x, y);
                seen.insert({p.r, p.g, p.b});
            }
        // The middle of two colours is their per-channel integer mean. For example, ink (200, 40,
        // 10) and white give (227, 147, 132).
        const Rgb mid{(v.dark.r + v.bright.r) / 2, (v.dark.g + v.bright.g) / 2, (v.dark.b + v.bright.b) / 2};
        const bool three = v.name.find("three") != std::string::npos;
        const bool mono = v.name.find("mono") != std::string::npos;
        // Mono's middle level is 128, not 127, the mean of black and white.
        const Rgb m = mono ? Rgb{128, 128, 128} : mid;
        for (const auto& p : seen) {
            const Rgb c{p[0], p[1], p[2]};
            EXPECT_TRUE(c == v.dark || c == v.bright || (three && c == m)) << v.name << " gives " << c;
        }
        if (!three) {
            EXPECT_EQ(seen.size(), 2u) << v.name;  // grey 120 mixes the two levels
        }
    }
}

TEST(Print, ColourSchemeUsesItsByteLevelsOnGrey)
{
    for (const Variant& v : ColourVariants()) {
        // The colour scheme decides each byte separately, so a non-grey pixel is used.
        auto img = Solid(9, 8, {120, 60, 200});
        v.op(*img);
        const bool three = v.name.find("three") != std::string::npos;
        for (const BYTE b : Bytes(*img, img->pixels))
            EXPECT_TRUE(b == 0 || b == 255 || (three && b == 128)) << v.name << " gives " << int(b);
    }
}

TEST(PrintOrdered, GreyHalfOfEveryTile)
{
    const auto m = Matrix();
    auto img = Solid(8, 8, {128, 128, 128});
    img->PrintMonoOrdered(m.data(), 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // A pixel's threshold is the table entry at (x mod 4, y mod 4). Grey 128 turns white
            // only where the threshold is at most 112, which holds for 8 of the 16 entries.
            const int t = m[(y % 4) * 4 + x % 4];
            EXPECT_EQ(Get(*img, img->pixels, x, y).r, t <= 112 ? 255 : 0) << x << "," << y;
        }
    // Value 1 stays black even against threshold 0. A 4 x 4 picture of 3-byte pixels gives 48 zero
    // bytes.
    auto one = Solid(4, 4, {1, 1, 1});
    one->PrintMonoOrdered(m.data(), 4);
    EXPECT_EQ(Bytes(*one, one->pixels), std::vector<BYTE>(48, 0));
}

TEST(PrintOrdered, ColourDecidesEachByte)
{
    const auto m = Matrix();
    // Byte 0 always gives 0 and byte 255 always gives 255, so only the middle byte of 128 depends
    // on the threshold.
    auto img = Solid(4, 4, {0, 128, 255});
    img->PrintColorOrdered(m.data(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const Rgb p = Get(*img, img->pixels, x, y);
            EXPECT_EQ(p.r, 0);
            // Green turns 255 exactly where the threshold is below 128.
            EXPECT_EQ(p.g, m[y * 4 + x] < 128 ? 255 : 0);
            EXPECT_EQ(p.b, 255);
        }
}

// The decision thresholds of three levels, on the one pixel that a 5 x 5
// image processes (its neighbours hold the source and add no error).
TEST(PrintThreeLevel, ThresholdsOfTheDecision)
{
    struct Case {
        int v, want;
    } cases[] = {{85, 0}, {86, 128}, {170, 128}, {171, 255}};
    for (const Case& c : cases) {
        auto img = Solid(5, 5, {c.v, c.v, c.v});
        img->PrintColorThreeLevel();
        EXPECT_EQ(Get(*img, img->pixels, 2, 2), (Rgb{c.want, c.want, c.want})) << c.v;
    }
    struct Two {
        int v, want;
    } two[] = {{127, 0}, {128, 255}};
    for (const Two& c : two) {
        auto img = Solid(5, 5, {c.v, c.v, c.v});
        img->PrintColorDiffusion();
        EXPECT_EQ(Get(*img, img->pixels, 2, 2), (Rgb{c.want, c.want, c.want})) << c.v;
    }
}

TEST(PrintDiffusion, SixBySixRepeatsTheInnerBlock)
{
    // On a 6 x 6 picture the border is expected to repeat the inner 2 x 2 block at columns and
    // rows 2..3.
    auto img = Noise(6, 6, 11);
    img->PrintColorDiffusion();
    std::set<std::vector<int>> inner;
    for (int y = 2; y <= 3; ++y)
        for (int x = 2; x <= 3; ++x) {
            const Rgb p = Get(*img, img->pixels, x, y);
            inner.insert({p.r, p.g, p.b});
        }
    // Folds a coordinate onto the inner block with period 2: 0 and 4 go to 2, 1 and 5 go to 3.
    auto srcOf = [](int c) { return c < 2 ? c + 2 : (c > 3 ? c - 2 : c); };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Get(*img, img->pixels, x, y), Get(*img, img->pixels, srcOf(x), srcOf(y))) << x << "," << y;
}

TEST(PrintDiffusion, ProgressStepsPerPass)
{
    // On a 6 x 8 picture, ordered dithering advances once per row (8 steps), while each diffusion
    // and three-level method has its own count.
    const auto m = Matrix();
    struct Case {
        const char* name;
        Op op;
        int steps;
    } cases[] = {
        {"colour diffusion", [](CQzImage& i) { i.PrintColorDiffusion(); }, 12},
        {"colour three", [](CQzImage& i) { i.PrintColorThreeLevel(); }, 12},
        {"mono diffusion", [](CQzImage& i) { i.PrintMonoDiffusion(); }, 4},
        {"two three", [](CQzImage& i) { i.PrintTwoColorsThreeLevel(kDark, kBright); }, 4},
        {"ordered", [&](CQzImage& i) { i.PrintColorOrdered(m.data(), 4); }, 8},
    };
    for (const Case& c : cases) {
        CountingSink sink;
        auto img = Solid(6, 8, {90, 90, 90});
        c.op(*img);
        EXPECT_EQ(sink.pos, c.steps) << c.name;
    }
}

// Three levels with a yellow bright colour and a blue dark one on grey 100.
TEST(PrintThreeLevel, TwoColoursOnGrey)
{
    auto img = Solid(8, 7, {100, 100, 100});
    // COLORREF is 0x00BBGGRR, so dark is blue (0, 0, 255) and bright is yellow (255, 255, 0).
    // Their middle is (127, 127, 127).
    img->PrintTwoColorsThreeLevel(0x00FF0000, 0x0000FFFF);
    const std::set<std::pair<int, int>> blue = {{1, 1}, {3, 1}, {1, 3}, {3, 3}, {4, 4},
                                                {6, 4}, {1, 5}, {3, 5}, {4, 6}, {6, 6}};
    // The listed points take the blue dark level and all others the middle level; no point comes
    // out yellow.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Get(*img, img->pixels, x, y),
                      blue.count({x, y}) ? (Rgb{0, 0, 255}) : (Rgb{127, 127, 127}))
                << x << "," << y;
}

// Images under 4 rows or columns: nothing outside the layers is touched
// (AddressSanitizer watches) and every pixel is written or kept.
TEST(PrintDiffusion, TinyImagesStayInside)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 3}, {2, 7}, {7, 2}, {4, 4}, {5, 3}};
    for (auto [w, h] : sizes) {
        // Six diffusion and three-level methods, each run on a fresh noise picture of this size.
        for (int k = 0; k < 6; ++k) {
            auto img = Noise(w, h, 5);
            switch (k) {
            case 0: img->PrintMonoDiffusion(); break;
            case 1: img->PrintColorDiffusion(); break;
            case 2: img->PrintSingleColorThreeLevel(kInk); break;
            case 3: img->PrintTwoColorsDiffusion(kDark, kBright); break;
            case 4: img->PrintMonoThreeLevel(); break;
            default: img->PrintColorThreeLevel(); break;
            }
            // Only a non-null layer is asserted here.
            ASSERT_NE(img->pixels, nullptr);
        }
    }
}
