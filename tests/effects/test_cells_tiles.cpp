// Cell tiles and polygon cells on the stored rows: spheres lit from the
// corner pairs, hexagon coverage, the random cells' grid, glass facets,
// progress steps and the arguments that do nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/CellTiles.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

// Pixels left as they were: the operation run over a marker colour no cell
// writes (the source copy keeps the picture).
int Unwritten(int w, int h, const std::function<void(CQzImage&)>& op)
{
    auto img = Noise(w, h, 9);
    std::fill(img->pixels, img->pixels + img->LayerSize(), BYTE{1});
    op(*img);
    auto img2 = Noise(w, h, 9);
    std::fill(img2->pixels, img2->pixels + img2->LayerSize(), BYTE{2});
    op(*img2);
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += Get(*img, img->pixels, x, y) != Get(*img2, img2->pixels, x, y);
    return n;
}

}  // namespace

TEST(CellTiles, SphereLitFromAbove)
{
    struct Case {
        int light;
        int at15, at3;
    } cases[] = {{2, 95, 35}, {5, 90, 150}};
    for (const Case& c : cases) {
        auto img = Solid(100, 100, Rgb{100, 100, 100});
        CountingSink sink;
        img->TileSphere(20, 5, 50, 0.8, 0, 0, 0, c.light);
        EXPECT_EQ(Get(*img, img->pixels, 20, 15).r, c.at15) << c.light;
        EXPECT_EQ(Get(*img, img->pixels, 20, 3).r, c.at3) << c.light;
        EXPECT_EQ(sink.pos, 136);
    }
    // Outside 0..6 the light is the centre, as 0.
    auto a = Solid(60, 60, Rgb{100, 100, 100});
    auto b = Solid(60, 60, Rgb{100, 100, 100});
    a->TileSphere(20, 5, 50, 0.8, 0, 0, 0, 9);
    b->TileSphere(20, 5, 50, 0.8, 0, 0, 0, 0);
    EXPECT_EQ(Bytes(*a, a->pixels), Bytes(*b, b->pixels));
    EXPECT_EQ(Get(*b, b->pixels, 20, 15).r, 150);
}

TEST(CellTiles, HexagonsLeaveARightStrip)
{
    {
        auto img = Noise(100, 60, 3);
        CountingSink sink;
        img->TileHexagons(20);
        EXPECT_EQ(sink.pos, 85);
    }
    EXPECT_EQ(Unwritten(100, 60, [](CQzImage& im) { im.TileHexagons(20); }), 244);
    // Triangles, diamonds and the disc family write every pixel; with ratio
    // 1.1 no background shows.
    const std::vector<std::function<void(CQzImage&)>> covering = {
        [](CQzImage& im) { im.TileTriangles(20); },
        [](CQzImage& im) { im.TileDiamonds(20); },
        [](CQzImage& im) { im.TileTriangles(5); },
        [](CQzImage& im) { im.TileDiamonds(7); },
        [](CQzImage& im) { im.TileDisc(20, 0.5, 1, 2, 3); },
        [](CQzImage& im) { im.TileSphere(13, 2, 10, 0.7, 1, 2, 3, 4); },
    };
    for (size_t i = 0; i < covering.size(); ++i)
        EXPECT_EQ(Unwritten(100, 60, covering[i]), 0) << i;
    for (int side : {4, 5, 20, 37, 100}) {
        auto img = Solid(120, 90, Rgb{100, 100, 100});
        img->TileSphere(side, 0, 0, 1.1, 255, 0, 0, 0);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ(Get(*img, img->pixels, x, y), (Rgb{100, 100, 100})) << side << " " << x << "," << y;
    }
}

TEST(CellTiles, FlatTilesKeepAUniformImage)
{
    for (auto op : std::vector<std::function<void(CQzImage&)>>{
             [](CQzImage& im) { im.TileTriangles(6); }, [](CQzImage& im) { im.TileDiamonds(6); },
             [](CQzImage& im) { im.TileHexagons(6); }, [](CQzImage& im) { im.TileDisc(6, 2.0, 0, 0, 0); }}) {
        auto img = Solid(31, 17, Rgb{10, 120, 230});
        op(*img);
        EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*img, img->srcPixels));
    }
}

TEST(CellTiles, DiscBackgroundAndRaisedRound)
{
    // A ratio of 0 gives an empty disc: every pixel the background, except
    // for the raised round which leaves the pixels outside its disc.
    auto disc = Solid(40, 30, Rgb{100, 100, 100});
    disc->TileDisc(10, 0.0, 7, 8, 9);
    EXPECT_EQ(Get(*disc, disc->pixels, 17, 11), (Rgb{7, 8, 9}));
    auto raised = Solid(40, 30, Rgb{100, 100, 100});
    raised->TileRaisedRound(10, 3, 40, 0.0);
    EXPECT_EQ(Bytes(*raised, raised->pixels), Bytes(*raised, raised->srcPixels));
    // The raised round brightens the centre of the hexagon (20, 15) of side 20.
    auto centre = Solid(100, 100, Rgb{100, 100, 100});
    centre->TileRaisedRound(20, 5, 50, 0.8);
    EXPECT_EQ(Get(*centre, centre->pixels, 20, 15).r, 150);
    EXPECT_EQ(Get(*centre, centre->pixels, 20, 5).r, 100);   // dc 10: 150 - 50
}

TEST(RandomCells, RectanglesOnTheJitteredGrid)
{
    std::vector<std::vector<int>> rows(4, std::vector<int>(6));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            rows[y][x] = 20 * x + 40 * y;
    auto img = GreyRows(rows);
    CountingSink sink;
    img->RandomRectangles(2, 1);
    EXPECT_EQ(RedRows(*img, img->pixels)[0], (std::vector<int>{30, 30, 82, 82, 82, 82}));
    EXPECT_EQ(RedRows(*img, img->pixels)[3], (std::vector<int>{110, 110, 160, 160, 160, 180}));
    EXPECT_EQ(sink.pos, 6);
}

TEST(RandomCells, SameEveryTimeAndGuarded)
{
    auto a = Noise(40, 30, 4);
    auto b = Noise(40, 30, 4);
    a->RandomTriangles(5, 3);
    b->RandomTriangles(5, 3);
    EXPECT_EQ(Bytes(*a, a->pixels), Bytes(*b, b->pixels));
    EXPECT_NE(Bytes(*a, a->pixels), Bytes(*a, a->srcPixels));
    // m = 0 (a wide image) is taken as 1.
    auto wide = Noise(50, 2, 5);
    auto one = Noise(50, 2, 5);
    wide->RandomTriangles(7, 0);
    one->RandomTriangles(7, 1);
    EXPECT_EQ(Bytes(*wide, wide->pixels), Bytes(*one, one->pixels));
    auto flat = Solid(20, 20, Rgb{50, 60, 70});
    flat->RandomRectangles(3, 3);
    flat->RandomTriangles(4, 4);
    EXPECT_EQ(Bytes(*flat, flat->pixels), Bytes(*flat, flat->srcPixels));
}

TEST(Glass, FacetsHoldTheSortedWindow)
{
    // Progress b per block row. A uniform image stays uniform under the
    // triangles, whose windows always find pixels; the diamond and hexagon
    // windows of the first block row reach below the image, and their empty
    // slots (zero at first) sort to the front of the first facets.
    struct Case {
        qzfx::cells::TileShape shape;
        int steps;   // 40 x 30, a = b = 10
    } cases[] = {
        {qzfx::cells::TileShape::Triangles, 40},   // v = 0, 10, 20, 30
        {qzfx::cells::TileShape::Diamonds, 50},    // v = -10 .. 30
        {qzfx::cells::TileShape::Hexagons, 40},    // v = -3, 9, 21, 33
    };
    for (const Case& c : cases) {
        auto img = Solid(40, 30, Rgb{80, 90, 100});
        CountingSink sink;
        switch (c.shape) {
        case qzfx::cells::TileShape::Triangles: img->GlassTriangles(10, 10); break;
        case qzfx::cells::TileShape::Diamonds: img->GlassDiamonds(10, 10); break;
        default: img->GlassHexagons(10, 10); break;
        }
        if (c.shape == qzfx::cells::TileShape::Triangles)
            EXPECT_EQ(Bytes(*img, img->pixels), Bytes(*img, img->srcPixels));
        else
            EXPECT_EQ(Get(*img, img->pixels, 39, 29), (Rgb{80, 90, 100}));
        EXPECT_EQ(sink.pos, c.steps);
    }
    // A first triangle of a ramp runs from the window's smallest values up.
    std::vector<std::vector<int>> rows(4, std::vector<int>(8));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            rows[y][x] = 10 * x + y;
    auto ramp = GreyRows(rows);
    ramp->GlassTriangles(4, 4);
    // Block (n = 0, v = 0): pixel (0, 0) is in the first facet at slot 4
    // (j = 0, k = 4); the window's sorted values start 0, 0, 1, 1, 2 ...
    const std::vector<int> out0 = RedRows(*ramp, ramp->pixels)[0];
    EXPECT_LE(out0[0], out0[1]);
    // Arguments that would never end do nothing.
    auto img = Noise(12, 9, 6);
    const auto before = Bytes(*img, img->pixels);
    img->GlassTriangles(0, 5);
    img->GlassDiamonds(5, 0);
    img->GlassHexagons(3, 1);   // block row step (4 div 3) - 1 = 0
    img->TileHexagons(1);
    img->TileSphere(1, 5, 50, 0.8, 0, 0, 0, 0);
    EXPECT_EQ(Bytes(*img, img->pixels), before);
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}}) {
        auto small = Noise(w, h, 7);
        small->GlassHexagons(30, 30);
        small->GlassDiamonds(3, 3);
        small->TileTriangles(100);
        small->TilePatternedSphere(4, 5, 50, 1.1, 0, 0, 0, 3);
        small->RandomTriangles(50, 37);
    }
}
