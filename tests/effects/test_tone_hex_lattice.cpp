// The hexagon lattice: its numbers, grid points, cells, visiting order and
// the pixels its cells cover.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "effects/HexLattice.h"

using qzfx::HexLattice;

namespace {

// POINT has no equality operator here, so the fields are compared one by one.
bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

TEST(HexLattice, NumbersForSideTwentyOnHundred)
{
    // A side of 20 on 100 x 100 must yield exactly these numbers. The cell tests below rely on the
    // same lattice.
    HexLattice lat(20, 100, 100);
    ASSERT_TRUE(lat.Valid());
    EXPECT_EQ(lat.Half(), 10);
    EXPECT_EQ(lat.RowStep(), 17);
    EXPECT_EQ(lat.FirstLift(), -2);
    EXPECT_EQ(lat.ColumnCount(), 8);
    EXPECT_EQ(lat.RowCount(), 10);
}

TEST(HexLattice, FirstCellsOfBothPasses)
{
    HexLattice lat(20, 100, 100);
    // Each case gives the band, the column, six corners in order, and the centre of the expected
    // cell.
    struct Case {
        int r, i;
        POINT corners[6];
        POINT centre;
    } cases[] = {
        {0, 0, {{-20, -20}, {-30, -2}, {-20, 15}, {0, 15}, {10, -2}, {0, -20}}, {-10, -2}},
        {1, 1, {{10, -2}, {0, 15}, {10, 32}, {30, 32}, {40, 15}, {30, -2}}, {20, 15}},
    };
    for (const Case& c : cases) {
        const HexLattice::Cell cell = lat.CellAt(c.r, c.i);
        for (int k = 0; k < 6; ++k)
            EXPECT_TRUE(Same(cell.corners[k], c.corners[k]))
                << "cell " << c.r << "," << c.i << " corner " << k << ": " << cell.corners[k].x << ","
                << cell.corners[k].y;
        EXPECT_TRUE(Same(cell.centre, c.centre));
    }
}

TEST(HexLattice, VisitsSixteenCellsInTwoPasses)
{
    HexLattice lat(20, 100, 100);
    std::vector<int> bands;
    std::vector<std::pair<int, int>> cells;
    // The first callback gets each band as it starts, and the second gets each cell with its band
    // and column.
    lat.ForEachCell([&](int r) { bands.push_back(r); },
                    [&](const HexLattice::Cell& c) { cells.emplace_back(c.band, c.column); });
    // Even bands come first, then odd ones, so the cells are visited in two passes.
    EXPECT_EQ(bands, (std::vector<int>{0, 2, 4, 6, 1, 3, 5, 7}));
    ASSERT_EQ(cells.size(), 16u);
    EXPECT_EQ(cells[0], std::make_pair(0, 0));
    // Within a band, consecutive cells are three columns apart: 0, 3 in band 0 and 1, 4 in band 1.
    EXPECT_EQ(cells[1], std::make_pair(0, 3));
    EXPECT_EQ(cells[8], std::make_pair(1, 1));
    EXPECT_EQ(cells[9], std::make_pair(1, 4));
}

TEST(HexLattice, CellsCoverEachPixelAtMostOnceAndLeaveTheRightNotch)
{
    const int W = 100, H = 100;
    HexLattice lat(20, W, H);
    // hits counts how many cells claim each pixel. A count above 1 would mean two cells overlap.
    std::vector<int> hits(W * H, 0);
    lat.ForEachCell([](int) {}, [&](const HexLattice::Cell& c) {
        HexLattice::ForEachPixel(c, W, H, [&](int x, int y) { ++hits[y * W + x]; });
    });
    for (int v : hits)
        ASSERT_LE(v, 1);
    // Row 32: the column bound leaves x = 90..99 in no cell.
    for (int x = 0; x < W; ++x)
        EXPECT_EQ(hits[32 * W + x], x >= 90 ? 0 : 1) << "x " << x;
}

TEST(HexLattice, SideBelowTwoIsEmpty)
{
    // Sides of -3, 0 and 1 make the lattice invalid, and neither callback may run.
    for (int side : {-3, 0, 1}) {
        HexLattice lat(side, 50, 50);
        EXPECT_FALSE(lat.Valid());
        int n = 0;
        lat.ForEachCell([&](int) { ++n; }, [&](const HexLattice::Cell&) { ++n; });
        EXPECT_EQ(n, 0);
    }
    // A side of 2 is the smallest valid one, even on a 5 x 5 picture.
    EXPECT_TRUE(HexLattice(2, 5, 5).Valid());
}
