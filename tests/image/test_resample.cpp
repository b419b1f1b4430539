// Turns and resampling of the image object.
#include <QCoreApplication>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

#include "image/QzImage.h"
#include "tests/image/test_image_support.h"
#include "tests/support/CountingSink.h"

namespace {

// These read the blue and green bytes of column x, stored row y, using the image's current width.
int Blue(CQzImage& im, int x, int y) { return PixelAt(im.pixels, im.width, x, y)[0]; }
int Green(CQzImage& im, int x, int y) { return PixelAt(im.pixels, im.width, x, y)[1]; }

}  // namespace

TEST(Turns, RightQuarterTurnOfThreeByTwoWithoutProgress)
{
    CQzImage im(3, 2, 0, 0, 0);
    FillCoordinates(im, 7);
    im.CopyPixelsToSource();
    CountingSink progress;
    // The right quarter turn reports no progress, unlike the left turn below.
    im.RotateRight90();
    EXPECT_EQ(progress.pos, 0);
    ASSERT_EQ(im.width, 2);
    ASSERT_EQ(im.height, 3);
    // The top row (stored row 2) is the old left column read from the bottom up.
    EXPECT_EQ(Blue(im, 0, 2), 0);
    EXPECT_EQ(Green(im, 0, 2), 0);
    EXPECT_EQ(Blue(im, 1, 2), 0);
    EXPECT_EQ(Green(im, 1, 2), 1);
    // New row i, column j is old row j, column W - 1 - i.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(Blue(im, j, i), 2 - i);
            EXPECT_EQ(Green(im, j, i), j);
        }
    // The row padding of the new layer stays 0 (stride 8 for width 2).
    EXPECT_EQ(im.pixels[6], 0);
    EXPECT_EQ(im.pixels[7], 0);
}

TEST(Turns, LeftQuarterTurnAndHalfTurn)
{
    CQzImage im(3, 2, 0, 0, 0);
    FillCoordinates(im, 7);
    im.CopyPixelsToSource();
    {
        CountingSink progress;
        im.RotateLeft90();
        EXPECT_EQ(progress.pos, 3);   // one per new row
    }
    ASSERT_EQ(im.width, 2);
    ASSERT_EQ(im.height, 3);
    // The left turn reads the other way: new (j, i) holds old column i of old row 1 - j.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(Blue(im, j, i), i);
            EXPECT_EQ(Green(im, j, i), 1 - j);
        }

    CQzImage half(3, 2, 0, 0, 0);
    FillCoordinates(half, 7);
    half.CopyPixelsToSource();
    BYTE* before = half.pixels;
    CountingSink progress;
    half.Rotate180();
    // Two steps, one for each row of the 3 × 2 image.
    EXPECT_EQ(progress.pos, 2);
    EXPECT_EQ(half.pixels, before);   // written in place
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            // A half turn mirrors both ways: column j takes old column 2 - j, and row i takes old
            // row 1 - i.
            EXPECT_EQ(Blue(half, j, i), 2 - j);
            EXPECT_EQ(Green(half, j, i), 1 - i);
        }
}

TEST(ResizeNearest, TakesRoundedPositions)
{
    struct Case {
        int from, to;
        std::vector<int> cols;
    };
    // The expected columns match x × (from - 1) / to rounded to the nearest column. For 4 → 2 that
    // gives 0 and 1.5 → 2. For 3 → 6 it gives 0, 0.33, 0.67, 1, 1.33 and 1.67, rounding to 0, 0,
    // 1, 1, 1 and 2. A 1-wide source gives 0 throughout.
    const Case cases[] = {{4, 2, {0, 2}}, {3, 6, {0, 0, 1, 1, 1, 2}}, {1, 3, {0, 0, 0}}};
    for (const Case& c : cases) {
        CQzImage im(c.from, 2, 0, 0, 0);
        FillCoordinates(im, 7);
        im.CopyPixelsToSource();
        CountingSink progress;
        im.ResizeNearest(c.to, 2);
        // One progress step for each row of the 2-row result.
        EXPECT_EQ(progress.pos, 2);
        ASSERT_EQ(im.width, c.to);
        for (int x = 0; x < c.to; ++x)
            EXPECT_EQ(Blue(im, x, 0), c.cols[x]) << c.from << " -> " << c.to << " column " << x;
        im.FreeSource();
    }
}

TEST(ResizeBilinear, SamplesQuarterPositions)
{
    // 2 -> 4 columns: 0, 0.25, 0.5, 0.75 of the way from column 0 to column 1.
    CQzImage im(2, 1, 0, 0, 0);
    PutPixel(im, 0, 0, 0, 0, 0);
    PutPixel(im, 1, 0, 100, 200, 40);
    im.CopyPixelsToSource();
    // Column x samples position x × 1 / 4, the same mapping as the nearest resize. So blue going 0
    // → 100 gives 25 at a quarter, and green going 0 → 200 gives 150 at three quarters.
    im.ResizeBilinear(4, 1);
    const int blue[] = {0, 25, 50, 75};
    const int green[] = {0, 50, 100, 150};
    const int red[] = {0, 10, 20, 30};
    for (int x = 0; x < 4; ++x) {
        const BYTE* p = PixelAt(im.pixels, 4, x, 0);
        EXPECT_EQ(p[0], blue[x]);
        EXPECT_EQ(p[1], green[x]);
        EXPECT_EQ(p[2], red[x]);
    }
}

TEST(ResizeBilinear, GroupingsDifferInTheLastBit)
{
    // A white 2 x 2 image resized to 5 x 5: the plain grouping comes out one
    // level darker at column 3 of stored row 2, the pumped resizer's does not.
    CQzImage a(2, 2, 255, 255, 255);
    a.CopyPixelsToSource();
    CountingSink progress;
    a.ResizeBilinear(5, 5);
    // Five steps, one for each new row.
    EXPECT_EQ(progress.pos, 5);
    EXPECT_EQ(PixelAt(a.pixels, 5, 3, 2)[0], 254);
    EXPECT_EQ(PixelAt(a.pixels, 5, 3, 2)[2], 254);
    EXPECT_EQ(PixelAt(a.pixels, 5, 0, 0)[0], 255);

    CQzImage b(2, 2, 255, 255, 255);
    b.ResizePumped(5, 5);
    EXPECT_EQ(PixelAt(b.pixels, 5, 3, 2)[0], 255);
    EXPECT_EQ(progress.pos, 5);   // the pumped pair does not step the bar

    CQzImage c(2, 2, 255, 255, 255);
    c.ResizeBilinearPumped(5, 5);
    EXPECT_EQ(PixelAt(c.pixels, 5, 3, 2)[0], 254);   // same grouping as ResizeBilinear
    // ResizeBilinearPumped must give exactly the layer ResizeBilinear gave, the 254 included.
    EXPECT_EQ(std::memcmp(a.pixels, c.pixels, a.LayerSize()), 0);
}

TEST(ResizeBilinear, OnePixelHighSourceRepeatsItsRow)
{
    // Runs the same check through ResizeBilinear, ResizeBilinearPumped and ResizePumped in turn.
    for (int pumped = 0; pumped < 3; ++pumped) {
        CQzImage im(3, 1, 0, 0, 0);
        PutPixel(im, 0, 0, 0, 10, 20);
        PutPixel(im, 1, 0, 100, 110, 120);
        PutPixel(im, 2, 0, 200, 210, 220);
        im.CopyPixelsToSource();
        if (pumped == 0)
            im.ResizeBilinear(5, 3);
        else if (pumped == 1)
            im.ResizeBilinearPumped(5, 3);
        else
            im.ResizePumped(5, 3);
        ASSERT_EQ(im.width, 5);
        ASSERT_EQ(im.height, 3);
        const int stride = im.Stride();
        // With one source row, all three result rows must be identical copies of stored row 0.
        EXPECT_EQ(std::memcmp(im.pixels, im.pixels + stride, stride), 0);
        EXPECT_EQ(std::memcmp(im.pixels, im.pixels + 2 * stride, stride), 0);
        // sx = 5 / 2: positions 0, 0.4, 0.8, 1.2, 1.6 along the row.
        EXPECT_EQ(PixelAt(im.pixels, 5, 0, 0)[0], 0);
        // Column 1 sits at 0.4 between blue 0 and 100, giving 40. Column 4 sits at 1.6 between red
        // 120 and 220, giving 120 + 0.6 × 100 = 180.
        EXPECT_EQ(PixelAt(im.pixels, 5, 1, 0)[0], 40);
        EXPECT_EQ(PixelAt(im.pixels, 5, 4, 0)[2], 180);
    }
}

TEST(ResizeBilinear, SourceKeepsItsOldSize)
{
    CQzImage im(8, 6, 10, 20, 30);
    im.CopyPixelsToSource();
    BYTE* src = im.srcPixels;
    // A copy of the source's 8 × 6 layer, taken before the resize, to show the resize neither
    // moves nor alters the source.
    std::vector<BYTE> copy(src, src + im.LayerSize());
    im.ResizeBilinear(3, 4);
    EXPECT_EQ(im.srcPixels, src);
    EXPECT_EQ(std::memcmp(im.srcPixels, copy.data(), copy.size()), 0);
    EXPECT_EQ(im.width, 3);
    EXPECT_EQ(im.height, 4);
    im.FreeSource();
    EXPECT_TRUE(im.IsSourceEmpty());
}

TEST(ShrinkAverage, BlocksStartAtTruncatedPositions)
{
    // 100 -> 10 columns: 9-column blocks from 0, 9, 19, …, 89.
    CQzImage im(100, 2, 0, 0, 0);
    FillCoordinates(im, 7);
    im.CopyPixelsToSource();
    CountingSink progress;
    im.ShrinkAverage(10, 1);
    // One step for the single result row.
    EXPECT_EQ(progress.pos, 1);
    // Each start is x × 99 / 10 cut down: 9.9 → 9, 19.8 → 19, 89.1 → 89. A 9-column block of blues
    // from start to start + 8 averages start + 4.
    const int starts[] = {0, 9, 19, 29, 39, 49, 59, 69, 79, 89};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(Blue(im, x, 0), starts[x] + 4) << "column " << x;

    // 4 -> 2 columns: column 0 alone and column 1 alone.
    CQzImage small(4, 4, 0, 0, 0);
    FillCoordinates(small, 7);
    small.CopyPixelsToSource();
    small.ShrinkAverage(2, 2);
    EXPECT_EQ(Blue(small, 0, 0), 0);
    EXPECT_EQ(Blue(small, 1, 0), 1);
    EXPECT_EQ(Green(small, 0, 1), 1);
}

TEST(ShrinkAverage, MeansRoundDownAndNonShrinkingSideIsBlack)
{
    CQzImage im(3, 3, 0, 0, 0);
    PutPixel(im, 0, 0, 10, 0, 0);
    PutPixel(im, 0, 1, 11, 0, 0);
    PutPixel(im, 1, 0, 11, 0, 0);
    PutPixel(im, 1, 1, 11, 0, 0);
    im.CopyPixelsToSource();
    // The blues 10, 11, 11 and 11 sum to 43, and 43 / 4 = 10.75 is cut down to 10.
    im.ShrinkAverage(1, 1);   // one 2 x 2 block
    EXPECT_EQ(Blue(im, 0, 0), 10);

    CQzImage same(4, 4, 200, 200, 200);
    same.CopyPixelsToSource();
    // Rows shrink 4 → 2 but columns do not, and every result pixel comes out black.
    same.ShrinkAverage(4, 2);   // width does not shrink: empty blocks
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(same.pixels, 4, x, y)[2], 0);
}

TEST(ShrinkSmooth, LeavesOutOneColour)
{
    // 5 x 5 -> 2 x 2: blocks of 2 x 2 at columns and rows 0 and 2.
    const COLORREF ignore = RGB(1, 2, 3);
    // The fill (r, g, b) = (1, 2, 3) is the left-out colour, so only the pixels set below count in
    // the means.
    CQzImage im(5, 5, 1, 2, 3);
    PutPixel(im, 2, 0, 30, 20, 10);   // (r, g, b) = (10, 20, 30)
    PutPixel(im, 3, 0, 31, 21, 11);   // (11, 21, 31)
    PutPixel(im, 0, 2, 100, 100, 100);
    PutPixel(im, 1, 2, 50, 50, 50);
    PutPixel(im, 0, 3, 0, 0, 0);
    PutPixel(im, 1, 3, 1, 1, 1);
    im.CopyPixelsToSource();
    CountingSink progress;
    im.ShrinkSmooth(2, 2, ignore);
    EXPECT_EQ(progress.pos, 2);
    const BYTE* all = PixelAt(im.pixels, 2, 0, 0);   // every member is the colour
    EXPECT_EQ(all[0], 3);
    EXPECT_EQ(all[1], 2);
    EXPECT_EQ(all[2], 1);
    // Only the two pixels at columns 2 and 3 of stored row 0 count. Their means of 30.5, 20.5 and
    // 10.5 are cut down.
    const BYTE* two = PixelAt(im.pixels, 2, 1, 0);
    EXPECT_EQ(two[0], 30);
    EXPECT_EQ(two[1], 20);
    EXPECT_EQ(two[2], 10);
    const BYTE* four = PixelAt(im.pixels, 2, 0, 1);   // (100 + 50 + 0 + 1) / 4
    EXPECT_EQ(four[0], 37);
}

TEST(ResizePumped, SameSizeOrSameWidthInterpolates)
{
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{7, 5}, Size{7, 3}}) {
        CQzImage im(7, 5, 0, 0, 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                PutPixel(im, x, y, static_cast<BYTE>(40 + 20 * x), static_cast<BYTE>(60 + 10 * y), 90);
        // There is no CopyPixelsToSource here: ResizePumped needs none and leaves the source empty
        // afterwards.
        im.ResizePumped(s.w, s.h);
        ASSERT_EQ(im.width, s.w);
        ASSERT_EQ(im.height, s.h);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const BYTE* p = PixelAt(im.pixels, s.w, x, y);
                EXPECT_GE(p[0], 39);
                EXPECT_GE(p[1], 59);
                EXPECT_GE(p[2], 89);   // a uniform channel may lose its last level
                EXPECT_LE(p[2], 90);
            }
        EXPECT_TRUE(im.IsSourceEmpty());
    }
}

TEST(ResizePumped, ShrinkUsesBlockAveragesAndPumpsMessages)
{
    CQzImage im(100, 2, 0, 0, 0);
    FillCoordinates(im, 7);
    CQzImage ref(100, 2, 0, 0, 0);
    FillCoordinates(ref, 7);
    ref.CopyPixelsToSource();
    ref.ShrinkAverage(10, 1);

    bool delivered = false;
    // A zero-delay timer posts its call to the application's event queue. It can only run during
    // ResizePumped if the resize processes pending events.
    QTimer::singleShot(0, qApp, [&] { delivered = true; });
    im.ResizePumped(10, 1);
    EXPECT_TRUE(delivered);   // the waiting event was handed over during the resize
    // The pumped shrink must give the same block averages as ShrinkAverage, byte for byte.
    EXPECT_EQ(std::memcmp(im.pixels, ref.pixels, im.LayerSize()), 0);
}
