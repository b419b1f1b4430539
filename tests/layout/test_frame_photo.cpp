// The frame photo of the sheet layout: stretch, turn, pad, caption and scale,
// compared with the steps done one by one on a caption context of the whole
// square.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/QzImage.h"
#include "layout/FramePhoto.h"
#include "layout/FrameStream.h"
#include "platform/gdi/Gdi.h"

namespace {

// A photo with a pattern that every step changes in its own way.
void FillPattern(CQzImage& img)
{
    for (int y = 0; y < img.height; ++y) {
        BYTE* row = img.pixels + static_cast<size_t>(y) * img.Stride();
        for (int x = 0; x < img.width; ++x) {
            row[x * 3 + 0] = static_cast<BYTE>((x * 7 + y * 3) & 255);
            row[x * 3 + 1] = static_cast<BYTE>((x * x + y) & 255);
            row[x * 3 + 2] = static_cast<BYTE>((y * 5) & 255);
        }
    }
}

// The steps as the layout gives them, with a white context of the square.
int Reference(CQzImage& photo, const std::string& name, int sw, int sh, int divisor, bool& turned)
{
    const int w = photo.width;
    photo.CopyPixelsToSource();
    photo.ResizeBilinear(w, static_cast<int>(static_cast<double>(w) * sh / sw));
    photo.FreeSource();
    turned = photo.width < photo.height;
    if (turned) {
        photo.CopyPixelsToSource();
        photo.RotateLeft90();
        photo.FreeSource();
    }
    photo.CopyPixelsToSource();
    photo.PadSquare();
    photo.FreeSource();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, photo.width, photo.height);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, photo.width, photo.height, RGB(255, 255, 255));
    photo.StampCaption(&dc, name, divisor);
    dc.SelectObject(old);
    const int p = turned ? sh : sw;
    photo.CopyPixelsToSource();
    if (photo.width > p)
        photo.ShrinkAverage(p, p);
    else
        photo.ResizeBilinear(p, p);
    photo.FreeSource();
    return p;
}

// A square built (a, its side and turn) against the reference steps (b): the
// same turn, side and pixels.
void ExpectTheReference(const CQzImage& a, int sideA, bool turnedA, const CQzImage& b, int sideB, bool turnedB,
                        bool turned)
{
    EXPECT_EQ(turnedA, turned);
    EXPECT_EQ(turnedB, turned);
    ASSERT_EQ(sideA, sideB);
    ASSERT_EQ(a.width, sideA);
    ASSERT_EQ(a.height, sideA);
    ASSERT_EQ(b.width, sideB);
    EXPECT_EQ(std::memcmp(a.pixels, b.pixels, a.LayerSize()), 0);
}

TEST(FramePhoto, MatchesTheStepsOneByOne)
{
    struct Case { int w, h, sw, sh, divisor; bool turned; };
    const Case cases[] = {
        {400, 300, 708, 472, 5, false},    // landscape frame: stretched, not turned
        {300, 400, 708, 472, 4, false},    // a portrait photo is stretched to 3:2, not turned
        {400, 300, 472, 708, 10, true},    // portrait frame: turned
        {1200, 900, 708, 708, 7, false},   // square frame, shrunk by block averages
        {90, 60, 708, 472, 5, false},      // small photo, enlarged bilinearly
    };
    for (const Case& c : cases) {
        CQzImage a(c.w, c.h, 0, 0, 0), b(c.w, c.h, 0, 0, 0);
        FillPattern(a);
        FillPattern(b);
        bool turnedA = false, turnedB = false;
        const int sideA = BuildFramePhoto(a, "IMG_012_034.jpg", c.sw, c.sh, c.divisor, nullptr, turnedA);
        const int sideB = Reference(b, "IMG_012_034.jpg", c.sw, c.sh, c.divisor, turnedB);
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " " << c.sw);
        ASSERT_NO_FATAL_FAILURE(ExpectTheReference(a, sideA, turnedA, b, sideB, turnedB, c.turned));
        EXPECT_TRUE(a.IsSourceEmpty());
        // The caption is there: dark strokes in the white band at the bottom.
        int dark = 0;
        for (int y = 0; y < sideA / 8; ++y)
            for (int x = 0; x < sideA; ++x) {
                const BYTE* p = a.pixels + static_cast<size_t>(y) * a.Stride() + x * 3;
                if (p[0] < 96 && p[1] < 96 && p[2] < 96)
                    ++dark;
            }
        if (c.sw != c.sh) {
            EXPECT_GT(dark, 0) << c.w << "x" << c.h;
        }
    }
}

// From decoded rows, a photo larger than its frame is made in one pass,
// upright or turned, without the whole square: the same pixels as the steps.
TEST(FramePhoto, OnePassFromRowsMatchesTheSteps)
{
    struct Case { int w, h, sw, sh, divisor; bool turned; };
    const Case cases[] = {
        {1600, 1000, 708, 472, 5, false},   // upright, shrunk
        {1201, 900, 500, 500, 4, false},    // square frame: no white rows, the band in the picture
        {1600, 300, 708, 472, 6, false},    // rows stretched to several times their number
        {900, 1, 300, 200, 5, false},       // a single row
        {900, 600, 472, 708, 5, true},      // turned: white rows above the caption band
        {800, 1200, 700, 720, 3, true},     // turned, the caption band reaching into the picture
        {1000, 700, 472, 708, 1, true},     // turned, the band the whole square
        {900, 700, 472, 708, 10, true},     // turned, odd sizes (rows padded)
        {600, 2, 300, 900, 5, true},        // turned, two rows stretched far
    };
    for (const Case& c : cases) {
        CQzImage src(c.w, c.h, 0, 0, 0), b(c.w, c.h, 0, 0, 0);
        FillPattern(src);
        FillPattern(b);
        CQzImage a;
        bool turnedA = false, turnedB = false;
        const int sideA = BuildFramePhotoFromRows(src.pixels, c.w, c.h, "IMG_012_034.jpg", c.sw, c.sh, c.divisor,
                                                  nullptr, turnedA, a);
        const int sideB = Reference(b, "IMG_012_034.jpg", c.sw, c.sh, c.divisor, turnedB);
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " " << c.sh);
        ASSERT_NO_FATAL_FAILURE(ExpectTheReference(a, sideA, turnedA, b, sideB, turnedB, c.turned));
    }
}

// The caption drawn on a context of the bottom band alone (moved up to it, or
// drawn at its top row) sets the very pixels a context of the whole square
// sets: glyph edges included, for every frame, divisor and name.
TEST(FramePhoto, CaptionBandMatchesTheSquareContext)
{
    struct Case { int w, h, sw, sh, divisor; const char* name; };
    const Case cases[] = {
        {1000, 700, 708, 472, 5, "写真_001_002.jpg"},
        {1600, 1000, 708, 472, 4, "IMG_567_890.jpg"},
        {1500, 1000, 472, 708, 6, "DSC_123_456.jpg"},
        {2400, 1600, 944, 629, 7, "Ajgy_Wq_x.jpg"},
        {1300, 900, 708, 472, 10, "写真_長い名前.jpg"},
        {3000, 2000, 708, 708, 5, "IMG_0123.jpg"},
        {1777, 1200, 600, 400, 9, "abc.jpg"},
    };
    for (const Case& c : cases) {
        CQzImage src(c.w, c.h, 0, 0, 0), inMemory(c.w, c.h, 0, 0, 0), expected(c.w, c.h, 0, 0, 0);
        FillPattern(src);
        FillPattern(inMemory);
        FillPattern(expected);
        bool turned = false;
        const int side = Reference(expected, c.name, c.sw, c.sh, c.divisor, turned);
        CQzImage streamed;
        ASSERT_EQ(BuildFramePhotoFromRows(src.pixels, c.w, c.h, c.name, c.sw, c.sh, c.divisor, nullptr, turned,
                                          streamed),
                  side);
        ASSERT_EQ(BuildFramePhoto(inMemory, c.name, c.sw, c.sh, c.divisor, nullptr, turned), side);
        EXPECT_EQ(std::memcmp(streamed.pixels, expected.pixels, expected.LayerSize()), 0)
            << c.w << "x" << c.h << " " << c.divisor << " " << c.name;
        EXPECT_EQ(std::memcmp(inMemory.pixels, expected.pixels, expected.LayerSize()), 0)
            << c.w << "x" << c.h << " " << c.divisor << " " << c.name;
    }
}

// Captions drawn one after another on one kept context come out as on a
// context of their own each.
TEST(FramePhoto, KeptCaptionContextServesPhotoAfterPhoto)
{
    CQzImage src(1200, 800, 0, 0, 0);
    FillPattern(src);
    const size_t stride = static_cast<size_t>(src.Stride());
    CaptionCanvas canvas;
    for (const char* name : {"IMG_000_001.jpg", "IMG_123_888.jpg", "写真_長い名前.jpg"}) {
        CQzImage expected;
        bool turned = false;
        BuildFramePhotoFromRows(src.pixels, 1200, 800, name, 472, 315, 5, nullptr, turned, expected);
        ASSERT_TRUE(FrameStream::Applies(1200, 800, 472, 315));
        FrameStream stream(1200, 800, 472, 315, 5);
        for (int y = 799; y >= 0; --y)
            stream.AddRow(src.pixels + static_cast<size_t>(y) * stride);
        CQzImage got;
        ASSERT_EQ(stream.Finish(name, nullptr, got, &canvas), expected.width);
        EXPECT_EQ(std::memcmp(got.pixels, expected.pixels, got.LayerSize()), 0) << name;
    }
}

} // namespace
