// Beads, circle tiles, crystals and twill weaves on the image's stored rows:
// values worked out from the lattices, progress steps, coverage and edges.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/CellReliefs.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

TEST(CellReliefs, TwillCrossWeaveOnGrey)
{
    auto img = Solid(14, 4, Rgb{100, 100, 100});
    CountingSink sink;
    img->TwillCross(3, 0.0, 10.0, 1);
    EXPECT_EQ(RedRow(*img, img->pixels, 0), (std::vector<int>{90, 100, 90, 60, 190, 140, 110, 100, 110, 140, 10, 60, 90, 100}));
    EXPECT_EQ(RedRow(*img, img->pixels, 3), (std::vector<int>{20, 10, 20, 50, 100, 150, 180, 190, 180, 150, 100, 50, 20, 10}));
    EXPECT_EQ(sink.pos, 12);
}

TEST(CellReliefs, TwillReliefTable)
{
    struct Case {
        int code, dx, dy, u, e;
        bool oblique;
        double f;
    } cases[] = {
        {1, 2, 1, 1, 1, false, 3},  {1, 2, 1, 1, 2, false, -3}, {1, 2, 1, 1, 2, true, 3},
        {2, -2, 1, 0, 0, false, 2}, {3, -2, 1, 0, 0, false, -2}, {4, -2, 1, 0, 0, false, -2},
        {5, -2, 1, 0, 0, false, 2}, {6, 2, 1, 3, 3, false, 3},  {6, 2, 1, 3, 1, false, -3},
        {6, 2, 1, 1, 2, false, 3},  {6, 2, 1, 0, 0, true, -3},  {7, 1, -2, 0, 0, false, 2},
        {8, 1, -2, 0, 0, false, -2}, {9, 1, -2, 0, 0, false, -2}, {10, 1, -2, 0, 0, false, 2},
        {11, 3, 4, 0, 0, false, 5}, {12, 3, -4, 0, 0, true, 7},  {0, 3, 4, 0, 0, false, 0},
        {13, 3, 4, 0, 0, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(qzfx::cells::TwillRelief(c.code, c.dx, c.dy, c.u, c.e, c.oblique), c.f)
            << "code " << c.code << " dx " << c.dx << " dy " << c.dy;
}

TEST(CellReliefs, BeadsSingleCentreAndDistance)
{
    auto img = Solid(40, 40, Rgb{50, 60, 70});
    img->BeadsSingle(10, 100.0, 10.0, 0);
    // The cell of band y = 10 at x = 0: its centre, a pixel 5 away, then
    // distance 10 (not painted by it, keeps the band -10 cell's value).
    EXPECT_EQ(Get(*img, img->pixels, 0, 10), (Rgb{150, 160, 170}));
    EXPECT_EQ(Get(*img, img->pixels, 5, 10), (Rgb{100, 110, 120}));
    EXPECT_EQ(Get(*img, img->pixels, 3, 14), (Rgb{100, 110, 120}));
    // Band y = 30 starts at x = 10.
    EXPECT_EQ(Get(*img, img->pixels, 10, 30), (Rgb{150, 160, 170}));
}

TEST(CellReliefs, ProgressPerBand)
{
    ExpectSteps({
        // bands -10, 10, ..., 110: 7 x 20
        {"beads single", 30, 100, [](CQzImage& im) { im.BeadsSingle(10, 100, 10, 0); }, 140},
        // 6 x 10 (first layer) + 7 x 10
        {"beads double", 30, 100, [](CQzImage& im) { im.BeadsDouble(10, 100, 10, 0); }, 130},
        // 7 x 20 + 6 x 20
        {"circle", 30, 100, [](CQzImage& im) { im.CircleTiles(10, 0); }, 260},
        // 7 x 10 + 13 x 10
        {"crystal up", 30, 100, [](CQzImage& im) { im.CrystalUp(10, 100, 10); }, 200},
        {"crystal down", 30, 100, [](CQzImage& im) { im.CrystalDown(10, 100, 10); }, 200},
        // 6 x 20
        {"twill cross", 30, 100, [](CQzImage& im) { im.TwillCross(10, 100, 10, 11); }, 120},
        // rows 0, 10, ..., 110: 12 x 10
        {"twill oblique", 30, 100, [](CQzImage& im) { im.TwillOblique(10, 100, 10, 11); }, 120},
    }, 1);
}

TEST(CellReliefs, CrystalTypesDifferInTheSecondPass)
{
    // Uniform 100, light 0, shade 10: a pixel shows 100 - 10 d of the cell
    // painted last. At (0, 5) the up type ends with the cell at row -1
    // (d = 6), the down type with the cell at row 10 (d = 5).
    auto up = Solid(40, 40, Rgb{100, 100, 100});
    up->CrystalUp(10, 0.0, 10.0);
    EXPECT_EQ(Get(*up, up->pixels, 0, 5).r, 40);
    auto down = Solid(40, 40, Rgb{100, 100, 100});
    down->CrystalDown(10, 0.0, 10.0);
    EXPECT_EQ(Get(*down, down->pixels, 0, 5).r, 50);
}

TEST(CellReliefs, CircleTilesWriteEveryPixelFromTheSource)
{
    for (int c : {0, 3, 50}) {
        auto a = Noise(37, 23, 5);
        auto b = Noise(37, 23, 5);
        std::fill(a->pixels, a->pixels + a->LayerSize(), BYTE{0});
        std::fill(b->pixels, b->pixels + b->LayerSize(), BYTE{255});
        a->CircleTiles(4, c);
        b->CircleTiles(4, c);
        EXPECT_EQ(Bytes(*a, a->pixels), Bytes(*b, b->pixels)) << "c " << c;
    }
    auto grey = Solid(20, 20, Rgb{77, 77, 77});
    grey->CircleTiles(3, 0);
    EXPECT_EQ(Bytes(*grey, grey->pixels), Bytes(*grey, grey->srcPixels));
}

TEST(CellReliefs, FlatCellsWithoutShade)
{
    // Shade 0: every painted pixel is its cell's mean plus the light; on a
    // uniform image that is the colour plus the light, clamped.
    struct Case {
        const char* name;
        std::function<void(CQzImage&)> run;
    } cases[] = {
        {"beads", [](CQzImage& im) { im.BeadsDouble(4, 20, 0, 0); }},
        {"crystal", [](CQzImage& im) { im.CrystalUp(4, 20, 0); }},
        {"twill cross", [](CQzImage& im) { im.TwillCross(4, 20, 0, 1); }},
        {"twill oblique", [](CQzImage& im) { im.TwillOblique(4, 20, 0, 6); }},
    };
    for (const Case& c : cases) {
        auto img = Solid(25, 19, Rgb{100, 240, 0});
        c.run(*img);
        EXPECT_EQ(Get(*img, img->pixels, 12, 9), (Rgb{120, 255, 20})) << c.name;
    }
    // Twill covers every pixel (cross squares, oblique diamonds).
    auto cross = Solid(25, 19, Rgb{100, 100, 100});
    cross->TwillCross(4, 20, 0, 1);
    auto oblique = Solid(25, 19, Rgb{100, 100, 100});
    oblique->TwillOblique(4, 20, 0, 1);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 25; ++x) {
            ASSERT_EQ(Get(*cross, cross->pixels, x, y).r, 120) << x << "," << y;
            ASSERT_EQ(Get(*oblique, oblique->pixels, x, y).r, 120) << x << "," << y;
        }
}

TEST(CellReliefs, BeadsSquarenessPaintsTheWholeBox)
{
    // c > r (sqrt 2 - 1) makes square beads: with light 255 every pixel of
    // every bead is white, and the beads cover the image.
    auto img = Noise(30, 30, 2);
    img->BeadsSingle(5, 255.0, 0.0, 3);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(Get(*img, img->pixels, x, y), (Rgb{255, 255, 255})) << x << "," << y;
}

TEST(CellReliefs, BadArgumentsAndSmallImages)
{
    auto img = Noise(9, 7, 3);
    const std::vector<BYTE> before = Bytes(*img, img->pixels);
    img->BeadsSingle(0, 100, 10, 0);
    img->BeadsDouble(-1, 100, 10, 0);
    img->CircleTiles(0, 0);
    img->CrystalUp(0, 100, 10);
    img->CrystalDown(0, 100, 10);
    img->TwillCross(0, 100, 10, 1);
    img->TwillOblique(0, 100, 10, 1);
    EXPECT_EQ(Bytes(*img, img->pixels), before);

    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{2, 5}}) {
        auto small = Noise(w, h, 4);
        small->BeadsSingle(10, 100, 10, 50);
        small->BeadsDouble(10, 100, 10, 0);
        small->CircleTiles(10, 0);
        small->CrystalUp(10, 100, 10);
        small->CrystalDown(3, 100, 10);
        small->TwillCross(10, 100, 10, 6);
        small->TwillOblique(1, 100, 10, 1);
    }
    // Without a source copy the operations only allocate the pixels.
    CQzImage bare(4, 4, 10, 10, 10);
    bare.TwillCross(2, 0, 0, 1);
    EXPECT_EQ(Get(bare, bare.pixels, 1, 1), (Rgb{10, 10, 10}));
}
