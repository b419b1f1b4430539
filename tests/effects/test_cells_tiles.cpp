// Cell tiles and polygon cells on the stored rows: spheres lit from the
// corner pairs, hexagon coverage, the random cells' grid, glass facets,
// progress steps and the arguments that do nothing; glass and the random
// cells against plain versions of their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "effects/CellTiles.h"
#include "platform/gdi/Rgn.h"
#include "platform/sys/CRand.h"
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

namespace {

// The glass facets pixel by pixel as the rule reads: the window gathered
// from the first inside candidate, each buffer sorted whole, the facets
// tested pixel by pixel, the first before the second.
std::vector<BYTE> RefGlass(const CQzImage& img, int a, int b, qzfx::cells::TileShape shape)
{
    using qzfx::cells::TileShape;
    std::vector<BYTE> out(img.pixels, img.pixels + img.LayerSize());
    const int W = img.width, H = img.height, stride = img.Stride();
    const int first = shape == TileShape::Triangles ? 0 : (shape == TileShape::Diamonds ? -b : -(b / 3));
    const int step = shape == TileShape::Hexagons ? (4 * b) / 3 - 1 : b;
    const int winRows = shape == TileShape::Triangles ? b : 2 * b;
    const int writeRows = shape == TileShape::Triangles ? b : (shape == TileShape::Diamonds ? b + b / 2 : b + (2 * b) / 3);
    const int S = 2 * a * winRows;
    std::vector<BYTE> ch[3] = {std::vector<BYTE>(S), std::vector<BYTE>(S), std::vector<BYTE>(S)};
    auto inside = [&](int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; };
    for (int v = first; v < H + b; v += step)
        for (int n = 0; n < W + a; n += a) {
            for (int j = 0; j < winRows; ++j) {
                const int yp = shape == TileShape::Triangles ? v + j : (shape == TileShape::Diamonds ? v - 2 * b + j : v - b + j);
                const int ym = shape == TileShape::Triangles ? v - j : (shape == TileShape::Diamonds ? v + 2 * b - j : v + b - j);
                for (int k = 0; k < 2 * a; ++k) {
                    const int xp = n - a + k, xm = n + a - k;
                    const int cand[4][2] = {{xp, yp}, {xm, ym}, {xm, yp}, {xp, ym}};
                    for (const auto& c : cand)
                        if (inside(c[0], c[1])) {
                            for (int q = 0; q < 3; ++q)
                                ch[q][2 * a * j + k] = img.srcPixels[c[1] * stride + 3 * c[0] + q];
                            break;
                        }
                }
            }
            for (auto& c : ch)
                std::sort(c.begin(), c.end());
            std::vector<POINT> f1, f2;
            if (shape == TileShape::Triangles) {
                f1 = {{n, v}, {n + a, v}, {n + a / 2, v + b}};
                f2 = {{n, v}, {n + a / 2, v + b}, {n - a / 2, v + b}};
            } else if (shape == TileShape::Diamonds) {
                f1 = {{n + a / 2, v}, {n + a, v + b / 2}, {n + a / 2, v + b}, {n, v + b / 2}};
                f2 = {{n, v + b / 2}, {n + a / 2, v + b}, {n, v + b + b / 2}, {n - a / 2, v + b}};
            } else {
                f1 = {{n + a / 2, v}, {n + a, v + b / 3}, {n + a, v + (2 * b) / 3}, {n + a / 2, v + b}, {n, v + (2 * b) / 3}, {n, v + b / 3}};
                for (const POINT& c : f1)
                    f2.push_back({c.x - a / 2, c.y + (2 * b) / 3});
            }
            CRgn r1, r2;
            r1.CreatePolygonRgn(f1.data(), static_cast<int>(f1.size()), ALTERNATE);
            r2.CreatePolygonRgn(f2.data(), static_cast<int>(f2.size()), ALTERNATE);
            for (int j = 0; j < writeRows; ++j)
                for (int k = 0; k < 2 * a; ++k) {
                    const int x = n - a + k, y = v + j;
                    if (!inside(x, y))
                        continue;
                    int slot = -1;
                    if (r1.PtInRegion(x, y))
                        slot = 2 * a * j + k;
                    else if (r2.PtInRegion(x, y))
                        slot = S - 1 - (2 * a * j + k);
                    if (slot >= 0)
                        for (int q = 0; q < 3; ++q)
                            out[y * stride + 3 * x + q] = ch[q][slot];
                }
        }
    return out;
}

// The random cells as the rule reads: both scans test every window pixel
// against the polygons, the first triangle before the second.
std::vector<BYTE> RefRandomCells(const CQzImage& img, int a, int m, bool triangles)
{
    std::vector<BYTE> out(img.pixels, img.pixels + img.LayerSize());
    const int W = img.width, H = img.height, stride = img.Stride();
    const int cw = W / a + 1, ch = H / m + 1;
    std::vector<std::vector<POINT>> P(a + 2, std::vector<POINT>(m + 2));
    crt::srand(0);
    for (int c = 0; c < a + 2; ++c)
        for (int i = 0; i < m + 2; ++i) {
            const int x = -cw + c * cw + crt::rand() % cw;
            const int y = -ch + i * ch + crt::rand() % ch;
            P[c][i] = POINT{x, y};
        }
    for (int c = 0; c <= a; ++c)
        for (int i = 0; i <= m; ++i) {
            std::vector<std::vector<POINT>> polys;
            if (triangles)
                polys = {{P[c + 1][i], P[c][i + 1], P[c + 1][i + 1]}, {P[c][i], P[c + 1][i], P[c][i + 1]}};
            else
                polys = {{P[c][i], P[c + 1][i], P[c + 1][i + 1], P[c][i + 1]}};
            std::vector<CRgn> rgn(polys.size());
            for (size_t k = 0; k < polys.size(); ++k)
                rgn[k].CreatePolygonRgn(polys[k].data(), static_cast<int>(polys[k].size()), ALTERNATE);
            auto owner = [&](int x, int y) {
                for (size_t k = 0; k < rgn.size(); ++k)
                    if (rgn[k].PtInRegion(x, y))
                        return static_cast<int>(k);
                return -1;
            };
            const POINT o = P[c][i];
            double sum[2][3] = {};
            long long count[2] = {};
            for (int y = o.y - 2 * ch; y < o.y + 2 * ch; ++y)
                for (int x = o.x - 2 * cw; x < o.x + 2 * cw; ++x) {
                    const int k = (x >= 0 && x < W && y >= 0 && y < H) ? owner(x, y) : -1;
                    if (k < 0)
                        continue;
                    for (int q = 0; q < 3; ++q)
                        sum[k][q] += img.srcPixels[y * stride + 3 * x + q];
                    ++count[k];
                }
            for (int y = o.y - 2 * ch; y < o.y + 2 * ch; ++y)
                for (int x = o.x - 2 * cw; x < o.x + 2 * cw; ++x) {
                    const int k = (x >= 0 && x < W && y >= 0 && y < H) ? owner(x, y) : -1;
                    if (k >= 0)
                        for (int q = 0; q < 3; ++q)
                            out[y * stride + 3 * x + q] = static_cast<BYTE>(static_cast<int>(sum[k][q] / count[k]));
                }
        }
    return out;
}

std::vector<BYTE> Layer(const CQzImage& img, const BYTE* layer) { return {layer, layer + img.LayerSize()}; }

}  // namespace

TEST(Glass, EveryShapeMatchesThePlainRule)
{
    using qzfx::cells::TileShape;
    // Sizes that are and are not multiples of the facet width (the last block
    // column then finds no pixel for some slots), one row of blocks, and
    // enough block rows and columns for any split of the work.
    struct Case {
        int w, h, a, b;
    } cases[] = {{47, 33, 10, 10}, {40, 30, 4, 5}, {25, 19, 3, 7}, {30, 21, 7, 3},
                 {9, 40, 6, 4},    {120, 90, 5, 6}, {61, 7, 30, 30}, {300, 200, 10, 10}};
    for (const Case& c : cases)
        for (TileShape shape : {TileShape::Triangles, TileShape::Diamonds, TileShape::Hexagons}) {
            auto img = Noise(c.w, c.h, static_cast<unsigned>(c.w * 31 + c.a));
            // The pixels no facet reaches keep what they held.
            std::fill(img->pixels, img->pixels + img->LayerSize(), BYTE{7});
            const std::vector<BYTE> expect = RefGlass(*img, c.a, c.b, shape);
            switch (shape) {
            case TileShape::Triangles: img->GlassTriangles(c.a, c.b); break;
            case TileShape::Diamonds: img->GlassDiamonds(c.a, c.b); break;
            default: img->GlassHexagons(c.a, c.b); break;
            }
            EXPECT_EQ(Layer(*img, img->pixels), expect)
                << c.w << "x" << c.h << " a " << c.a << " b " << c.b << " shape " << static_cast<int>(shape);
        }
}

TEST(RandomCells, MatchTheWindowScanOfTheRule)
{
    // Cells from one or two pixels to larger than the image, in wide and
    // tall images; the last case has cells enough for the row threads.
    struct Case {
        int w, h, a, m;
    } cases[] = {{40, 30, 5, 3},   {61, 47, 30, 23},  {100, 20, 50, 10},
                 {23, 57, 4, 9},   {13, 11, 1, 1},    {300, 220, 150, 110}};
    for (const Case& c : cases)
        for (bool triangles : {true, false}) {
            auto img = Noise(c.w, c.h, static_cast<unsigned>(c.w + c.a));
            std::fill(img->pixels, img->pixels + img->LayerSize(), BYTE{7});
            const std::vector<BYTE> expect = RefRandomCells(*img, c.a, c.m, triangles);
            if (triangles)
                img->RandomTriangles(c.a, c.m);
            else
                img->RandomRectangles(c.a, c.m);
            EXPECT_EQ(Layer(*img, img->pixels), expect) << c.w << "x" << c.h << " " << c.a << " " << c.m << " " << triangles;
        }
}
