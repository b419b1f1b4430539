// Drawing of the image object onto a device context.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "image/QzImage.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Progress.h"
#include "tests/support/CountingSink.h"

namespace {

// Every test checks for this fill colour just beyond the drawn area to prove drawing stopped
// there. For example, (160, 0) lies just right of a 160-pixel-wide quarter-zoom picture.
constexpr COLORREF kMarker = RGB(1, 2, 3);   // target pixels nothing drew on

// The colour that names column x of stored row y.
COLORREF Code(int x, int y) { return RGB(x & 255, y & 255, (x >> 8) | ((y >> 8) << 4)); }

// An image whose every pixel carries Code(column, stored row).
void FillCodes(CQzImage& im)
{
    // Rows are addressed by the stride, not by width * 3, so any padding bytes at the end of a
    // stored row are skipped and left as they were.
    const int stride = im.Stride();
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            BYTE* p = im.pixels + static_cast<size_t>(y) * stride + x * 3;
            const COLORREF c = Code(x, y);
            // Bytes go in blue, green, red order so that GetPixel turns them back into the same
            // COLORREF. Since each colour carries its column in red and its stored row in green,
            // with the high bits in blue, a wrong sample names the pixel it came from.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
}

// Every test draws into one 1400 x 1000 memory bitmap. That is large enough for a 640 x 480 image
// at zoom 2 (1280 x 960), with a margin left over to check for the marker.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 1400, 1000);
        // The previous bitmap is kept so that TearDown can select it back before this fixture's
        // bitmap is destroyed.
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 1400, 1000, kMarker);
    }
    void TearDown() override
    {
        dc.SelectObject(old);
        // Clears the progress sink after tests that count composite steps, so no test leaves a
        // sink behind for the next.
        SetProgressSink(nullptr);
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

}  // namespace

// At zoom 0.25 a 640 x 480 image becomes 160 x 120. Screen (X, Y) takes column 4X and, counting
// from the bottom because stored row 0 is the picture's bottom, stored row 4(119 - Y). So the top
// row Y = 0 shows stored row 476.
TEST_F(DrawTest, QuarterZoomSamplesEveryFourthPixel)
{
    CQzImage im(640, 480, 0, 0, 0);
    FillCodes(im);
    im.Draw(&dc, 0.25f);
    for (int Y = 0; Y < 120; ++Y)
        for (int X = 0; X < 160; ++X)
            ASSERT_EQ(dc.GetPixel(X, Y), Code(4 * X, 4 * (119 - Y))) << X << "," << Y;
    EXPECT_EQ(dc.GetPixel(160, 0), kMarker);
    EXPECT_EQ(dc.GetPixel(0, 120), kMarker);
}

// At zoom 2 each source pixel covers a 2 x 2 block, so (X, Y) shows column X / 2 and stored row
// 479 - Y / 2. The loops step by 7 and 13 to sample the 1280 x 960 result rather than read every
// pixel.
TEST_F(DrawTest, DoubleZoomStretches)
{
    CQzImage im(640, 480, 0, 0, 0);
    FillCodes(im);
    im.Draw(&dc, 2.0f);
    for (int Y = 0; Y < 960; Y += 7)
        for (int X = 0; X < 1280; X += 13)
            ASSERT_EQ(dc.GetPixel(X, Y), Code(X / 2, 479 - Y / 2)) << X << "," << Y;
    EXPECT_EQ(dc.GetPixel(1279, 959), Code(639, 0));
    EXPECT_EQ(dc.GetPixel(1280, 0), kMarker);
    EXPECT_EQ(dc.GetPixel(0, 960), kMarker);
}

// The offset is multiplied by the zoom. An offset of (10, 5) puts the 20 x 10 image's top left at
// (10, 5) at zoom 1 and at (20, 10) at zoom 2, where stored pixel (19, 0) lands at (59, 29).
TEST_F(DrawTest, OffsetScalesWithTheZoom)
{
    CQzImage im(20, 10, 0, 0, 0);
    FillCodes(im);
    im.offsetX = 10;
    im.offsetY = 5;
    im.Draw(&dc, 1.0f);
    EXPECT_EQ(dc.GetPixel(10, 5), Code(0, 9));
    EXPECT_EQ(dc.GetPixel(29, 14), Code(19, 0));
    EXPECT_EQ(dc.GetPixel(9, 5), kMarker);
    EXPECT_EQ(dc.GetPixel(10, 4), kMarker);

    // The target is refilled so that pixels left from the zoom-1 draw cannot pass for the zoom-2
    // one.
    dc.FillSolidRect(0, 0, 1400, 1000, kMarker);
    im.Draw(&dc, 2.0f);
    EXPECT_EQ(dc.GetPixel(20, 10), Code(0, 9));
    EXPECT_EQ(dc.GetPixel(19, 10), kMarker);
    EXPECT_EQ(dc.GetPixel(59, 29), Code(19, 0));
}

// Ten pixels at zoom 0.3 give 3 screen pixels. The expected samples 0, 3, 6 match truncating X /
// 0.3: 1 / 0.3 = 3.33 gives 3, and 2 / 0.3 = 6.67 gives 6.
TEST_F(DrawTest, ZoomPointThreeOfTenPixels)
{
    CQzImage im(10, 10, 0, 0, 0);
    FillCodes(im);
    im.Draw(&dc, 0.3f);
    const int at[] = {0, 3, 6};
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 3; ++X)
            EXPECT_EQ(dc.GetPixel(X, Y), Code(at[X], at[2 - Y]));
    EXPECT_EQ(dc.GetPixel(3, 0), kMarker);
    EXPECT_EQ(dc.GetPixel(0, 3), kMarker);
}

// DrawMask, DrawSource and DrawOver each show one layer as stored. Unlike Draw, they neither
// composite nor clear the changed flags, even with overChanged set.
TEST_F(DrawTest, SiblingsDrawTheirLayersWithoutCompositing)
{
    CQzImage im(4, 3, 0, 0, 0);
    FillCodes(im);
    im.CopyPixelsToSource();
    im.CopyPixelsToOver();
    im.SetMaskGradientH(0, 3, 0, 255);   // 0, 85, 170, 255
    im.overChanged = 1;
    im.pixels[0] = 99;   // so the source differs from pixels (and a composite would show)

    im.DrawMask(&dc, 1.0f);
    // The mask is drawn as grey, with each level in all three channels, so column 1 shows 85.
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(85, 85, 85));
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(255, 255, 255));
    im.DrawSource(&dc, 0.5f);
    EXPECT_EQ(dc.GetPixel(1, 0), Code(2, 0));   // 2 x 1: stored row 0 only
    im.DrawOver(&dc, 1.0f);
    // Y = 2 is the bottom screen row of a 3-row image, so it shows stored row 0.
    EXPECT_EQ(dc.GetPixel(0, 2), Code(0, 0));
    EXPECT_EQ(im.maskChanged, 1);
    EXPECT_EQ(im.overChanged, 1);
    EXPECT_EQ(im.pixels[0], 99);
}

TEST_F(DrawTest, CompositesOnceWhenALayerChanged)
{
    CountingSink sink;
    CQzImage im(8, 6, 200, 200, 200);
    im.CopyPixelsToSource();
    im.FreeOver();
    CQzImage over(8, 6, 100, 100, 100);
    // The over layer is a second image's buffer handed to im. Nulling over.pixels leaves that
    // buffer to im alone.
    im.overPixels = over.pixels;
    over.pixels = nullptr;
    im.SetMaskLevel(128);
    // maskChanged is cleared so that only the over layer's change is what triggers the composite.
    im.maskChanged = 0;
    im.overChanged = 1;

    // With mask 128, the composite of source 200 and over 100 lands near halfway, at 149. The
    // composite reports one progress step per row, giving 6 for this 6-row image, and then both
    // flags are cleared.
    im.Draw(&dc, 1.0f);
    EXPECT_EQ(sink.pos, 6);   // the composite steps once per row
    EXPECT_EQ(im.overChanged, 0);
    EXPECT_EQ(im.maskChanged, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(149, 149, 149));
    // A second draw with no flag set does not composite again, so the step count stays at 6.
    im.Draw(&dc, 1.0f);
    EXPECT_EQ(sink.pos, 6);
}

// Without an over layer, Draw does not composite even though the mask is marked changed. There are
// no progress steps, maskChanged stays 1, and the pixels are shown unchanged.
TEST_F(DrawTest, ChangedMaskWithoutOverLayerDrawsPixelsAsTheyAre)
{
    CountingSink sink;
    CQzImage im(5, 5, 10, 20, 30);
    im.CopyPixelsToSource();
    im.SetMaskLevel(255);
    im.Draw(&dc, 1.0f);
    EXPECT_EQ(sink.pos, 0);
    EXPECT_EQ(im.maskChanged, 1);
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(10, 20, 30));
}

// DrawRegion takes a rectangle of stored columns and rows, end exclusive, and draws it at the
// target's top left with the top stored row first. Rows 0..39 put stored row 39 at Y = 0; rows
// 60..62 put row 62 at Y = 0 and row 60 at Y = 2.
TEST_F(DrawTest, RegionShowsStoredRowsUpright)
{
    CQzImage im(100, 100, 0, 0, 0);
    FillCodes(im);
    im.offsetX = 30;   // no offset applies to the 1:1 operations
    im.DrawRegion(&dc, 0, 0, 50, 40);
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 50; ++X)
            ASSERT_EQ(dc.GetPixel(X, Y), Code(X, 39 - Y)) << X << "," << Y;
    EXPECT_EQ(dc.GetPixel(50, 0), kMarker);
    EXPECT_EQ(dc.GetPixel(0, 40), kMarker);

    im.DrawRegion(&dc, 10, 60, 12, 63);
    EXPECT_EQ(dc.GetPixel(0, 0), Code(10, 62));
    EXPECT_EQ(dc.GetPixel(1, 2), Code(11, 60));
}

// DrawClipped takes a rectangle in picture coordinates counted from the top, clips it to the
// image, and draws the rest at the same coordinates. Picture row Y is stored row 99 - Y, so (90,
// 95) shows stored row 4.
TEST_F(DrawTest, ClippedDrawsTheRectangleAtItsPlace)
{
    CQzImage im(100, 100, 0, 0, 0);
    FillCodes(im);
    im.DrawClipped(&dc, CRect(-20, -20, 30, 30));
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 30; ++X)
            ASSERT_EQ(dc.GetPixel(X, Y), Code(X, 99 - Y)) << X << "," << Y;
    EXPECT_EQ(dc.GetPixel(30, 0), kMarker);
    EXPECT_EQ(dc.GetPixel(0, 30), kMarker);

    im.DrawClipped(&dc, CRect(90, 95, 130, 140));
    EXPECT_EQ(dc.GetPixel(90, 95), Code(90, 4));
    EXPECT_EQ(dc.GetPixel(99, 99), Code(99, 0));
    EXPECT_EQ(dc.GetPixel(100, 99), kMarker);

    im.DrawClipped(&dc, CRect(200, 200, 300, 300));   // outside: nothing
    EXPECT_EQ(dc.GetPixel(200, 200), kMarker);
}

// 50 pixels at zoom 0.01 make 0.5, which truncates to 0 in each direction, so Draw writes nothing.
TEST_F(DrawTest, ZoomTooSmallForOnePixelDrawsNothing)
{
    CQzImage im(50, 50, 0, 0, 0);
    im.Draw(&dc, 0.01f);   // 0 x 0
    EXPECT_EQ(dc.GetPixel(0, 0), kMarker);
}

// DrawInto writes into a bitmap exactly what Draw draws into a memory context
// with that bitmap selected, wherever the drawn rectangle falls: inside,
// across the edges, partly or wholly outside, below, at and above zoom 1.
TEST(DrawIntoTest, SamePixelsAsDrawOnAContext)
{
    struct Case {
        const char* what;
        int w, h;
        float zoom;
        int offsetX, offsetY;
        int bitmapW, bitmapH;
    };
    const Case cases[] = {
        {"a photo on a full-HD desktop", 4000, 3000, 0.3065f, 0, 0, 1226, 920},
        {"an odd zoom, bitmap to spare", 1735, 942, 0.97637f, 0, 0, 1800, 1000},
        {"just under 1", 300, 200, 0.999f, 0, 0, 400, 300},
        {"three of ten pixels", 10, 10, 0.3f, 0, 0, 8, 8},
        {"offset, clipped right and below", 500, 300, 0.5f, 40, 30, 260, 170},
        {"offset up and to the left", 500, 300, 0.5f, -60, -20, 260, 170},
        {"bitmap narrower than the draw", 300, 200, 0.75f, 0, 0, 100, 400},
        {"entirely outside", 200, 100, 0.5f, 900, 0, 300, 300},
        {"too small for a pixel", 50, 50, 0.01f, 0, 0, 20, 20},
        {"zoom 1", 120, 80, 1.0f, 5, 5, 200, 100},
        {"zoom 2", 60, 40, 2.0f, 0, 0, 150, 90},
    };
    for (const Case& c : cases) {
        CQzImage im(c.w, c.h, 0, 0, 0);
        FillCodes(im);
        im.offsetX = c.offsetX;
        im.offsetY = c.offsetY;

        // The reference is drawn with Draw into a memory context. The bitmap is then selected out
        // again before its bits are compared.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap drawn;
        drawn.CreateCompatibleBitmap(&dc, c.bitmapW, c.bitmapH);
        CBitmap* old = dc.SelectObject(&drawn);
        dc.FillSolidRect(0, 0, c.bitmapW, c.bitmapH, kMarker);
        im.Draw(&dc, c.zoom);
        dc.SelectObject(old);

        // This bitmap gets the same marker background through the context and is then deselected.
        // DrawInto therefore writes into a bitmap that no context holds.
        CBitmap direct;
        direct.CreateCompatibleBitmap(&dc, c.bitmapW, c.bitmapH);
        old = dc.SelectObject(&direct);
        dc.FillSolidRect(0, 0, c.bitmapW, c.bitmapH, kMarker);
        dc.SelectObject(old);
        im.DrawInto(direct, c.zoom);

        // Bits() is read as one element per pixel, so all bitmapW * bitmapH pixels must agree,
        // including untouched marker pixels.
        const size_t n = static_cast<size_t>(c.bitmapW) * c.bitmapH;
        size_t differing = 0;
        for (size_t i = 0; i < n; ++i)
            differing += drawn.Bits()[i] != direct.Bits()[i];
        EXPECT_EQ(differing, 0u) << c.what;
    }
}

// Like Draw, DrawInto composites first when the over layer or the mask
// changed, once, and shows the composite.
TEST(DrawIntoTest, CompositesAsDrawDoes)
{
    // Each call builds a fresh, identical image with overChanged set. Both the Draw path and the
    // DrawInto path then start with a composite pending, rather than the second finding it already
    // done.
    const auto make = [] {
        auto im = std::make_unique<CQzImage>(64, 48, 200, 120, 40);
        im->CopyPixelsToSource();
        im->FreeOver();
        CQzImage over(64, 48, 10, 100, 250);
        im->overPixels = over.pixels;
        over.pixels = nullptr;
        im->SetMaskGradientH(0, 63, 0, 255);
        im->overChanged = 1;
        return im;
    };
    CountingSink sink;
    const auto viaDraw = make();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap drawn;
    drawn.CreateCompatibleBitmap(&dc, 40, 30);
    CBitmap* old = dc.SelectObject(&drawn);
    viaDraw->Draw(&dc, 0.5f);
    dc.SelectObject(old);
    // The composite's progress steps under Draw. DrawInto must report the same count.
    const int drawSteps = sink.pos;

    sink.pos = 0;
    const auto direct = make();
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 40, 30);
    direct->DrawInto(bitmap, 0.5f);
    EXPECT_EQ(sink.pos, drawSteps);
    EXPECT_GT(drawSteps, 0);
    EXPECT_EQ(direct->overChanged, 0);
    EXPECT_EQ(direct->maskChanged, 0);
    // At zoom 0.5 the 64-wide image draws 32 columns into the 40-wide bitmap. So elements 0 and 31
    // are the two ends of the first drawn row, where the horizontal mask gradient must show.
    EXPECT_TRUE(std::equal(bitmap.Bits(), bitmap.Bits() + 40 * 30, drawn.Bits()));
    // The mask's gradient shows: the two ends of a row differ.
    EXPECT_NE(bitmap.Bits()[0], bitmap.Bits()[31]);
}
