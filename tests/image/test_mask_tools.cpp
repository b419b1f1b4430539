// Mask tools of the image object.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "image/QzImage.h"
#include "platform/gdi/Gdi.h"

namespace {

// The weight at column x of stored row y; all three bytes must agree.
int Weight(const CQzImage& im, int x, int y)
{
    // The mask layer shares the pixel layer's row layout: Stride() bytes per stored row and three
    // bytes per column. A weight is a grey level, so its blue, green and red bytes must match, and
    // the blue one is returned.
    const BYTE* p = im.maskPixels + static_cast<size_t>(y) * im.Stride() + x * 3;
    EXPECT_EQ(p[0], p[1]) << x << "," << y;
    EXPECT_EQ(p[0], p[2]) << x << "," << y;
    return p[0];
}

// Index i of the result is the weight in stored row i of column x.
std::vector<int> ColumnWeights(const CQzImage& im, int x)
{
    std::vector<int> w;
    for (int y = 0; y < im.height; ++y)
        w.push_back(Weight(im, x, y));
    return w;
}

// Index i of the result is the weight in column i of stored row y.
std::vector<int> RowWeights(const CQzImage& im, int y)
{
    std::vector<int> w;
    for (int x = 0; x < im.width; ++x)
        w.push_back(Weight(im, x, y));
    return w;
}

}  // namespace

TEST(MaskLevel, EveryPixelAndFlag)
{
    // Width 5 gives 15 pixel bytes per row, so byte 15 is the first padding byte of stored row 0.
    CQzImage im(5, 3, 0, 0, 0);
    im.SetMaskLevel(77);
    EXPECT_EQ(im.maskChanged, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Weight(im, x, y), 77);
    EXPECT_EQ(im.maskPixels[15], 0);   // row padding stays 0 (stride 16)
}

TEST(MaskRamps, VerticalRampsBetweenTwoRows)
{
    struct Case {
        int row1, row2;
        BYTE v1, v2;
        int height;
        std::vector<int> weights;
    };
    // Outside the two rows the end values are held. Between them each weight is cut down to a
    // whole level: row 1 of the first case is 255 / 10 = 25.5, giving 25. Row 3 of the third case
    // is 250 - 240 / 7 ≈ 215.7, giving 215. Swapping the rows runs the same ramp the other way.
    const Case cases[] = {
        {0, 10, 0, 255, 13, {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255, 255, 255}},
        {10, 0, 0, 255, 13, {255, 229, 204, 178, 153, 127, 102, 76, 51, 25, 0, 0, 0}},
        {2, 9, 250, 10, 12, {250, 250, 250, 215, 181, 147, 112, 78, 44, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        CQzImage im(3, c.height, 0, 0, 0);
        im.SetMaskGradientV(c.row1, c.row2, c.v1, c.v2);
        EXPECT_EQ(im.maskChanged, 1);
        // Columns 0 and 2 must agree because the vertical ramp depends on the row alone.
        EXPECT_EQ(ColumnWeights(im, 0), c.weights) << c.row1 << " -> " << c.row2;
        EXPECT_EQ(ColumnWeights(im, 2), c.weights);
    }
}

TEST(MaskRamps, HorizontalRampAlongColumns)
{
    CQzImage im(12, 2, 0, 0, 0);
    // These are the numbers of the third vertical case, laid along columns 2 to 9 instead of rows.
    im.SetMaskGradientH(2, 9, 250, 10);
    const std::vector<int> expected = {250, 250, 250, 215, 181, 147, 112, 78, 44, 10, 10, 10};
    EXPECT_EQ(RowWeights(im, 0), expected);
    EXPECT_EQ(RowWeights(im, 1), expected);
}

TEST(MaskRamps, SameRowsOrNoMaskChangeNothing)
{
    CQzImage im(4, 4, 0, 0, 0);
    // Equal start and end rows or columns, or inverting with no mask, create no mask and leave
    // maskChanged at 0.
    im.SetMaskGradientV(3, 3, 0, 255);
    im.SetMaskGradientH(1, 1, 0, 255);
    im.InvertMask();
    EXPECT_TRUE(im.IsMaskEmpty());
    EXPECT_EQ(im.maskChanged, 0);
    im.SetMaskLinearGradient(2, 2, 2, 2, 0, 255);
    im.SetMaskRadialGradient(2, 2, 2, 2, 0, 255);
    EXPECT_TRUE(im.IsMaskEmpty());
    EXPECT_EQ(im.maskChanged, 0);
}

TEST(MaskLinearGradient, AlongADiagonalDrag)
{
    CQzImage im(9, 5, 0, 0, 0);
    // The weight follows how far a point projects along the drag from (0, 0) to (8, 4), which is
    // (8x + 4y) / 80. So (4, 2) and (5, 0) both project to 40 / 80 and get the same weight. Inner
    // points come out one level under 200 times that fraction (49 for a quarter), while the ends
    // give exactly 0 and 200.
    im.SetMaskLinearGradient(0, 0, 8, 4, 0, 200);
    EXPECT_EQ(im.maskChanged, 1);
    struct Point {
        int x, y, w;
    };
    for (const Point p : {Point{0, 0, 0}, Point{2, 1, 49}, Point{4, 2, 99}, Point{5, 0, 99}, Point{3, 3, 89},
                          Point{6, 3, 149}, Point{8, 4, 200}})
        EXPECT_EQ(Weight(im, p.x, p.y), p.w) << p.x << "," << p.y;
}

TEST(MaskLinearGradient, HigherValueFirstSwapsTheEnds)
{
    CQzImage im(16, 16, 0, 0, 0);
    // The fraction along this drag is (x + y) / 20, so points with x + y of 20 or more lie past
    // the end and get 0. The checks below are 203 for 0.2 (exact 204), 127 for 0.5 (exact 127.5)
    // and 50 for 0.8 (exact 51).
    im.SetMaskLinearGradient(0, 0, 10, 10, 255, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (x + y >= 20) {
                EXPECT_EQ(Weight(im, x, y), 0) << x << "," << y;
            }
            if (x + y <= 0) {
                EXPECT_EQ(Weight(im, x, y), 255);
            }
        }
    EXPECT_EQ(Weight(im, 2, 2), 203);
    EXPECT_EQ(Weight(im, 5, 5), 127);
    EXPECT_EQ(Weight(im, 8, 8), 50);
}

TEST(MaskLinearGradient, StraightDragsAreRamps)
{
    CQzImage a(6, 12, 0, 0, 0), b(6, 12, 0, 0, 0);
    // A drag straight down column 4 from row 2 to row 9 must match the vertical ramp byte for byte
    // over the whole layer, padding included. The second pair checks the same for a drag along row
    // 1.
    a.SetMaskLinearGradient(4, 2, 4, 9, 250, 10);
    b.SetMaskGradientV(2, 9, 250, 10);
    EXPECT_EQ(std::memcmp(a.maskPixels, b.maskPixels, a.LayerSize()), 0);

    CQzImage c(12, 3, 0, 0, 0), d(12, 3, 0, 0, 0);
    c.SetMaskLinearGradient(2, 1, 9, 1, 250, 10);
    d.SetMaskGradientH(2, 9, 250, 10);
    EXPECT_EQ(std::memcmp(c.maskPixels, d.maskPixels, c.LayerSize()), 0);
}

TEST(MaskRadialGradient, CentreToEdge)
{
    CQzImage im(100, 100, 0, 0, 0);
    // Centre (50, 50) and edge point (60, 50) give radius 10. So (55, 50) is halfway and gets 127,
    // and every point at distance 10 or more gets the end value 255.
    im.SetMaskRadialGradient(50, 50, 60, 50, 0, 255);
    EXPECT_EQ(im.maskChanged, 1);
    EXPECT_EQ(Weight(im, 50, 50), 0);
    EXPECT_EQ(Weight(im, 55, 50), 127);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if ((x - 50) * (x - 50) + (y - 50) * (y - 50) >= 100) {
                ASSERT_EQ(Weight(im, x, y), 255) << x << "," << y;
            }

    // Falling values are held between them the other way round.
    im.SetMaskRadialGradient(50, 50, 50, 60, 200, 100);
    EXPECT_EQ(Weight(im, 50, 50), 200);
    EXPECT_EQ(Weight(im, 50, 55), 150);
    EXPECT_EQ(Weight(im, 0, 0), 100);
}

TEST(MaskRadialGradient, AddTakesTheMinimum)
{
    CQzImage im(20, 20, 0, 0, 0);
    im.AddMaskRadialGradient(10, 10, 15, 10, 0, 255);   // no mask yet: as Set
    CQzImage ref(20, 20, 0, 0, 0);
    ref.SetMaskRadialGradient(10, 10, 15, 10, 0, 255);
    EXPECT_EQ(std::memcmp(im.maskPixels, ref.maskPixels, im.LayerSize()), 0);

    im.SetMaskLevel(100);
    // maskChanged is cleared so that the next check shows Add sets it.
    im.maskChanged = 0;
    // Each weight becomes the smaller of the old 100 and this gradient of radius 10. At (2, 0) the
    // gradient is 255 × 0.2 = 51, which wins; far points give 255, so they keep 100.
    im.AddMaskRadialGradient(0, 0, 10, 0, 0, 255);
    EXPECT_EQ(im.maskChanged, 1);
    EXPECT_EQ(Weight(im, 0, 0), 0);
    EXPECT_EQ(Weight(im, 2, 0), 51);
    EXPECT_EQ(Weight(im, 19, 19), 100);
}

TEST(MaskRegion, InsideZeroOutsideFull)
{
    CQzImage im(6, 4, 0, 0, 0);
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(2, 1, 5, 3));   // picture rows 1 and 2, columns 2..4
    im.SetMaskRegion(&rgn);
    EXPECT_EQ(im.maskChanged, 1);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 6; ++j) {
            const bool inside = j >= 2 && j < 5 && i >= 1 && i < 3;
            // Stored rows run bottom-up, so picture row i of this 4-row image is stored row 4 - i
            // - 1.
            EXPECT_EQ(Weight(im, j, 4 - i - 1), inside ? 0 : 255) << j << "," << i;
        }
    // Width 6 has 18 pixel bytes per row, so byte 18 is the first padding byte.
    EXPECT_EQ(im.maskPixels[18], 255);   // every byte starts at 255, padding too
}

TEST(MaskRegion, AddLowersAnExistingMask)
{
    CQzImage im(6, 4, 0, 0, 0);
    im.SetMaskLevel(128);
    im.maskChanged = 0;
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 2, 1));   // the top-left 2 x 1
    im.AddMaskRegion(&rgn);
    EXPECT_EQ(im.maskChanged, 1);
    // Picture row 0 is stored row 3, so only columns 0 and 1 of stored row 3 drop to 0. Everything
    // else keeps 128, because the region's outside weight of 255 is larger.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Weight(im, x, y), (y == 3 && x < 2) ? 0 : 128) << x << "," << y;
    EXPECT_EQ(im.maskPixels[18], 0);   // padding kept (lowered to nothing smaller)

    CQzImage fresh(6, 4, 0, 0, 0);
    fresh.AddMaskRegion(&rgn);   // no mask: as SetMaskRegion
    EXPECT_EQ(Weight(fresh, 0, 3), 0);
    EXPECT_EQ(Weight(fresh, 5, 0), 255);
}

TEST(MaskInvert, PixelBytesOnly)
{
    CQzImage im(5, 2, 0, 0, 0);
    // The row weights are 0, 50, 100, 150 and 200, and inverting gives 255 minus each. Byte 15
    // below is padding for width 5.
    im.SetMaskGradientH(0, 4, 0, 200);
    im.maskPixels[15] = 9;   // a padding byte
    im.maskChanged = 0;
    im.InvertMask();
    EXPECT_EQ(im.maskChanged, 1);
    EXPECT_EQ(RowWeights(im, 1), (std::vector<int>{255, 205, 155, 105, 55}));
    EXPECT_EQ(im.maskPixels[15], 9);
}

TEST(MaskFromPixelsAndFillSource, CopiesAndFills)
{
    CQzImage empty;
    // With nothing to copy from or fill, neither call creates a mask or a source.
    empty.MaskFromPixels();
    empty.FillSource(1, 2, 3);
    EXPECT_TRUE(empty.IsMaskEmpty());
    EXPECT_TRUE(empty.IsSourceEmpty());

    // Width 3 gives 9 pixel bytes and a stride of 12, so byte 9 is padding.
    CQzImage im(3, 2, 10, 20, 30);
    im.pixels[9] = 44;   // padding is copied too
    im.MaskFromPixels();
    // Copying the pixels into the mask does not set maskChanged, unlike the mask tools above.
    EXPECT_EQ(im.maskChanged, 0);
    ASSERT_FALSE(im.IsMaskEmpty());
    EXPECT_EQ(std::memcmp(im.maskPixels, im.pixels, im.LayerSize()), 0);

    // A source already there (padding byte 44 from the pixels) is filled
    // whole, padding included, as a fresh one.
    im.CopyPixelsToSource();
    im.FillSource(1, 2, 3);
    ASSERT_FALSE(im.IsSourceEmpty());
    for (int y = 0; y < 2; ++y) {
        const BYTE* row = im.srcPixels + y * 12;
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(row[x * 3 + 0], 1);
            EXPECT_EQ(row[x * 3 + 1], 2);
            EXPECT_EQ(row[x * 3 + 2], 3);
        }
        EXPECT_EQ(row[9], 0);
    }
}
