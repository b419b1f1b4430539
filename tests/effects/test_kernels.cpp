// The handler-built kernels of the convolution effects: flowing lines, disk,
// ring, column difference, corners and X.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "image/QzImage.h"
#include "tests/effects/EffectTestUtil.h"

using namespace fxtest;

namespace {

using Cells = std::vector<std::pair<int, int>>;

// The non-zero cells of an n x n kernel, row by row.
Cells NonZero(const short* k, int n)
{
    // Collects cells in row-major order, so the result can be compared with a Cells list written
    // row by row, as the corner check does with exact equality.
    Cells v;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (k[r * n + c] != 0)
                v.emplace_back(r, c);
    return v;
}

// Adds every weight of the n x n kernel. For a flowing line this is 3+4+5+6+7+8+7+6+5+4+3 = 58,
// the divisor the call returns.
int Sum(const short* k, int n)
{
    int s = 0;
    for (int i = 0; i < n * n; ++i)
        s += k[i];
    return s;
}

TEST(Kernels, FlowingLinesRunAlongTheirPresetsInMemoryRows)
{
    // The cells of each preset in memory rows, in order along the line
    // (weights 3 4 5 6 7 8 7 6 5 4 3).
    const std::vector<Cells> lines = {
        {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}},
        {{3, 0}, {3, 1}, {4, 2}, {4, 3}, {5, 4}, {5, 5}, {5, 6}, {6, 7}, {6, 8}, {7, 9}, {7, 10}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}},
        {{0, 3}, {1, 3}, {2, 4}, {3, 4}, {4, 5}, {5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 7}, {10, 7}},
        {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}},
        {{0, 7}, {1, 7}, {2, 6}, {3, 6}, {4, 5}, {5, 5}, {6, 5}, {7, 4}, {8, 4}, {9, 3}, {10, 3}},
        {{0, 10}, {1, 9}, {2, 8}, {3, 7}, {4, 6}, {5, 5}, {6, 4}, {7, 3}, {8, 2}, {9, 1}, {10, 0}},
        {{3, 10}, {3, 9}, {4, 8}, {4, 7}, {5, 6}, {5, 5}, {5, 4}, {6, 3}, {6, 2}, {7, 1}, {7, 0}},
        {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}},
    };
    // Each preset passes through the centre (5, 5) at index 5, where the peak weight 8 sits. The
    // weights fall off by one per step towards both ends.
    const int weights[11] = {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3};
    // Presets run 1..9, and preset 9 gives the same horizontal row as preset 1.
    for (int preset = 1; preset <= 9; ++preset) {
        SCOPED_TRACE(preset);
        // Neither array is initialised, so the NonZero count and the mirror check hold only if the
        // call writes all 121 cells.
        short stored[121], screen[121];
        // Both orientations return the same divisor, because flipping rows moves weights without
        // changing them.
        EXPECT_EQ(CQzImage::FlowingLineKernel(preset, stored, false), 58);
        EXPECT_EQ(CQzImage::FlowingLineKernel(preset, screen, true), 58);
        EXPECT_EQ(Sum(stored, 11), 58);
        const Cells& line = lines[static_cast<size_t>(preset - 1)];
        // Exactly 11 non-zero cells, together with the per-cell checks below, fixes the whole
        // kernel: no weight lies off the listed line.
        EXPECT_EQ(NonZero(stored, 11).size(), 11u);
        for (int j = 0; j < 11; ++j) {
            const auto [r, c] = line[static_cast<size_t>(j)];
            EXPECT_EQ(stored[r * 11 + c], weights[j]) << r << "," << c;
        }
        // Screen rows run the other way.
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 11; ++c)
                EXPECT_EQ(screen[r * 11 + c], stored[(10 - r) * 11 + c]);
    }
    // Preset 0 falls outside 1..9. It returns divisor 0, and because k is uninitialised the empty
    // check shows that the call still clears every cell.
    short k[121];
    EXPECT_EQ(CQzImage::FlowingLineKernel(0, k, false), 0);
    EXPECT_TRUE(NonZero(k, 11).empty());
}

TEST(Kernels, FixedTablesOfTheEdgeMeshAndDiskEffects)
{
    short disk[81], ring[49], cols[121], corner[49], x[121];
    // The disk's divisor 57 is the sum of the row counts 3+5+7+9+9+9+7+5+3.
    EXPECT_EQ(CQzImage::DiskKernel(disk), 57);
    EXPECT_EQ(Sum(disk, 9), 57);
    const int rowCounts[9] = {3, 5, 7, 9, 9, 9, 7, 5, 3};
    for (int r = 0; r < 9; ++r) {
        int n = 0;
        for (int c = 0; c < 9; ++c)
            n += disk[r * 9 + c];
        EXPECT_EQ(n, rowCounts[r]);
        // Every row includes the centre column 4, so each row's run is centred.
        EXPECT_EQ(disk[r * 9 + 4], 1);
    }
    // The top row begins at column 3, so its three cells are columns 3..5.
    EXPECT_EQ(disk[0 * 9 + 2], 0);
    EXPECT_EQ(disk[0 * 9 + 3], 1);

    // The ring returns divisor 1 even though its weights sum to 0. The centre 24 (index 24 is row
    // 3, column 3) is balanced by the other 24 non-zero cells, which total -24.
    EXPECT_EQ(CQzImage::RingKernel(ring), 1);
    EXPECT_EQ(Sum(ring, 7), 0);
    EXPECT_EQ(ring[24], 24);
    EXPECT_EQ(NonZero(ring, 7).size(), 25u);
    // Cell (1, 1) lies inside the ring and stays zero.
    EXPECT_EQ(ring[1 * 7 + 1], 0);
    EXPECT_EQ(ring[6 * 7 + 3], -1);

    EXPECT_EQ(CQzImage::ColumnDifferenceKernel(cols), 1);
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(cols[r * 11], -1);
        EXPECT_EQ(cols[r * 11 + 10], 1);
    }
    // 22 non-zero cells are just the two checked columns, so everything between them is zero.
    EXPECT_EQ(NonZero(cols, 11).size(), 22u);

    EXPECT_EQ(CQzImage::CornerKernel(corner), 1);
    EXPECT_EQ(NonZero(corner, 7), (Cells{{0, 0}, {0, 6}, {3, 3}, {6, 0}, {6, 6}}));
    EXPECT_EQ(corner[24], -4);

    // A sum of 21 fits two 11-cell diagonals that share the centre cell.
    EXPECT_EQ(CQzImage::XKernel(x), 21);
    EXPECT_EQ(Sum(x, 11), 21);
    EXPECT_EQ(x[5 * 11 + 5], 1);
    EXPECT_EQ(x[10 * 11 + 0], 1);
}

// Two in-place passes of preset 3 over a black 21 x 21 over layer with one
// white pixel at memory (10, 10).
TEST(Kernels, FlowingPassesSmearAlongTheDiagonal)
{
    auto img = Solid(21, 21, {0, 0, 0});
    Set(*img, img->pixels, 10, 10, {255, 255, 255});
    // ConvolveOver works on overPixels, so the white dot set in pixels has to be copied there
    // first.
    img->CopyPixelsToOver();
    short k[121];
    // Preset 3 is the main diagonal r == c, and its divisor is 58.
    const int divisor = CQzImage::FlowingLineKernel(3, k, false);
    for (int pass = 0; pass < 2; ++pass)
        img->ConvolveOver(k, 11, divisor);
    const struct {
        int x, y, v;
    } expect[] = {{10, 10, 20}, {8, 8, 24}, {12, 12, 13}, {0, 0, 5}, {20, 20, 3}};
    for (const auto& e : expect)
        EXPECT_EQ(Get(*img, img->overPixels, e.x, e.y).r, e.v) << e.x << "," << e.y;
    // Only the diagonal may change; every pixel off it must stay black.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            if (x != y) {
                EXPECT_EQ(Get(*img, img->overPixels, x, y), (Rgb{0, 0, 0})) << x << "," << y;
            }
}

}  // namespace
