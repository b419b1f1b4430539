// Photo-tool helpers of the image object: captions, crops, pads, pasting,
// channel means.
#include <QByteArray>
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "image/Caption.h"
#include "image/QzImage.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/File.h"
#include "platform/sys/Progress.h"
#include "tests/image/test_image_support.h"

namespace {

// A raw image file of a side x side tile whose pixel (c, r) is (c, r, 9).
std::string WriteTile(const char* name, int side)
{
    // Rows are filled in stored order, so tile row r is stored row r. SaveSnapshot writes the raw
    // file that the PasteTile calls read back.
    CQzImage tile(side, side, 0, 0, 0);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            PutPixel(tile, c, r, static_cast<BYTE>(c), static_cast<BYTE>(r), 9);
    const std::string path = SandboxFile(name);
    tile.SaveSnapshot(path);
    return path;
}

}  // namespace

TEST(Caption, CutFromTheLastBytesOfTheName)
{
    struct Case {
        const char* name;
        const char* caption;
    };
    // Each expected caption is two pieces of the name joined by a comma and ended by a full stop;
    // even the empty name yields the comma and the stop.
    const Case cases[] = {
        {"IMG_0123.jpg", "MG_,123."},
        {"abc.jpg", "abc,jpg."},
        {"P012_034.jpg", "012,034."},
        {"/photos/2024/DSC_0457.JPG", "SC_,457."},
        {"写真_012_034.jpg", "012,034."},   // the Japanese part lies before the cut
        {"夏休み1.jpg", "夏,み1."},        // 休 cut in half at the end of the first piece
        {"あいうえお.jpg", "う,お."},      // halves at both pieces' starts dropped
        {"😀12_345.jpg", "?12,345."},      // no CP932 form: one byte "?"
        {"a.jpg", "a.j,g."},
        {"", ",."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionFromFileName(c.name), c.caption) << c.name;
}

TEST(CropSquare, LandscapeCentredPortraitKeepsTop)
{
    CQzImage wide(160, 120, 0, 0, 0);
    FillCoordinates(wide, 50);
    // The landscape image loses (160 - 120) / 2 = 20 columns at each side, so new column 0 was
    // column 20 and column 119 was 139. All 120 rows stay.
    wide.CropSquare(120);
    ASSERT_EQ(wide.width, 120);
    ASSERT_EQ(wide.height, 120);
    EXPECT_EQ(PixelAt(wide.pixels, 120, 0, 0)[0], 20);
    EXPECT_EQ(PixelAt(wide.pixels, 120, 119, 0)[0], 139);
    EXPECT_EQ(PixelAt(wide.pixels, 120, 0, 119)[1], 119);

    CQzImage tall(120, 160, 0, 0, 0);
    FillCoordinates(tall, 50);
    // Stored rows run bottom-up, so keeping the picture's top drops the 40 lowest stored rows, and
    // new stored row 0 was stored row 40.
    tall.CropSquare(120);
    ASSERT_EQ(tall.height, 120);
    EXPECT_EQ(PixelAt(tall.pixels, 120, 0, 0)[1], 40);
    EXPECT_EQ(PixelAt(tall.pixels, 120, 0, 119)[1], 159);
    EXPECT_EQ(PixelAt(tall.pixels, 120, 119, 5)[0], 119);

    CQzImage square(10, 10, 1, 2, 3);
    BYTE* before = square.pixels;
    square.CropSquare(4);   // already square: nothing, whatever the side
    EXPECT_EQ(square.width, 10);
    EXPECT_EQ(square.pixels, before);
}

TEST(PadSquare, WhiteRowsBelowThePicture)
{
    CQzImage im(4, 2, 0, 0, 0);
    FillCoordinates(im, 50);
    im.CopyPixelsToSource();
    // The 4 × 2 image grows to 4 × 4. Stored rows 0 and 1, the bottom of the picture, turn white,
    // and the old rows move up to stored rows 2 and 3.
    im.PadSquare();
    ASSERT_EQ(im.width, 4);
    ASSERT_EQ(im.height, 4);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(PixelAt(im.pixels, 4, x, y)[c], 255);
        EXPECT_EQ(PixelAt(im.pixels, 4, x, 2)[1], 0);
        EXPECT_EQ(PixelAt(im.pixels, 4, x, 3)[1], 1);
        EXPECT_EQ(PixelAt(im.pixels, 4, x, 3)[0], x);
    }

    CQzImage square(3, 3, 7, 8, 9);
    square.CopyPixelsToSource();
    square.PadSquare();
    // An image that is already square comes out identical to its source copy.
    EXPECT_EQ(std::memcmp(square.pixels, square.srcPixels, square.LayerSize()), 0);
}

TEST(PasteBlock, CopiesPaddedRowsAndClips)
{
    CQzImage im;
    im.width = 6;
    im.height = 4;
    // A 3 x 2 block (stride 12) of (i, j, 1).
    std::vector<BYTE> block(24, 0);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            block[j * 12 + i * 3 + 0] = static_cast<BYTE>(i);
            block[j * 12 + i * 3 + 1] = static_cast<BYTE>(j);
            block[j * 12 + i * 3 + 2] = 1;
        }
    im.PasteBlock(2, 1, 3, 2, block.data());   // pixels allocated on the way
    ASSERT_NE(im.pixels, nullptr);
    // Block pixel (i, j) lands at image (2 + i, 1 + j), so image (4, 2) is block pixel (2, 1).
    // Image pixels (5, 1) and (2, 0) lie outside the block and stay 0.
    EXPECT_EQ(PixelAt(im.pixels, 6, 2, 1)[2], 1);
    EXPECT_EQ(PixelAt(im.pixels, 6, 4, 2)[0], 2);
    EXPECT_EQ(PixelAt(im.pixels, 6, 4, 2)[1], 1);
    EXPECT_EQ(PixelAt(im.pixels, 6, 5, 1)[2], 0);
    EXPECT_EQ(PixelAt(im.pixels, 6, 2, 0)[2], 0);

    // Pieces outside the image are left out.
    CQzImage clip(4, 2, 0, 0, 0);
    // At (2, 1) in a 4 × 2 image, only block columns 0 and 1 of block row 0 fit. At (-2, -1), only
    // block pixel (2, 1) fits, landing on image (0, 0).
    clip.PasteBlock(2, 1, 3, 2, block.data());
    EXPECT_EQ(PixelAt(clip.pixels, 4, 2, 1)[2], 1);
    EXPECT_EQ(PixelAt(clip.pixels, 4, 3, 1)[0], 1);
    clip.PasteBlock(-2, -1, 3, 2, block.data());
    EXPECT_EQ(PixelAt(clip.pixels, 4, 0, 0)[0], 2);
    EXPECT_EQ(PixelAt(clip.pixels, 4, 0, 0)[1], 1);
}

TEST(PasteTile, FourTurns)
{
    // Each case pastes the 3-tile at column 1, stored row 2 of a 5 × 5 grey image, turned a
    // quarter further than the case before.
    const std::string path = WriteTile("tile3.tmp", 3);
    struct Case {
        void (CQzImage::*paste)(int, int, int, const std::string&);
        // Expected tile column and row for image offset (C, R).
        int (*col)(int C, int R);
        int (*row)(int C, int R);
    };
    const Case cases[] = {
        {&CQzImage::PasteTileUp, [](int C, int) { return C; }, [](int, int R) { return R; }},
        {&CQzImage::PasteTileRight, [](int, int R) { return 2 - R; }, [](int C, int) { return C; }},
        {&CQzImage::PasteTileDown, [](int C, int) { return 2 - C; }, [](int, int R) { return 2 - R; }},
        {&CQzImage::PasteTileLeft, [](int, int R) { return R; }, [](int C, int) { return 2 - C; }},
    };
    for (const Case& c : cases) {
        CQzImage im(5, 5, 200, 200, 200);
        (im.*c.paste)(1, 2, 3, path);
        for (int R = 0; R < 3; ++R)
            for (int C = 0; C < 3; ++C) {
                const BYTE* p = PixelAt(im.pixels, 5, 1 + C, 2 + R);
                EXPECT_EQ(p[0], c.col(C, R));
                EXPECT_EQ(p[1], c.row(C, R));
                EXPECT_EQ(p[2], 9);
            }
        // The pixel just left of the tile and the one just below it must keep red 200.
        EXPECT_EQ(PixelAt(im.pixels, 5, 0, 2)[2], 200);
        EXPECT_EQ(PixelAt(im.pixels, 5, 1, 1)[2], 200);
    }
}

TEST(PasteTile, ClippedAtTheRightAndTop)
{
    const std::string path = WriteTile("tile20.tmp", 20);
    CQzImage im(100, 100, 200, 200, 200);
    // Only the 10 × 10 corner of the 20-tile placed at (90, 90) fits. At (99, 99) the blue byte
    // shows tile column 9.
    im.PasteTileUp(90, 90, 20, path);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool inTile = x >= 90 && y >= 90;
            ASSERT_EQ(PixelAt(im.pixels, 100, x, y)[2], inTile ? 9 : 200) << x << "," << y;
        }
    EXPECT_EQ(PixelAt(im.pixels, 100, 99, 99)[0], 9);
}

TEST(PasteTile, MissingFileThrows)
{
    CQzImage im(10, 10, 0, 0, 0);
    EXPECT_THROW(im.PasteTileUp(0, 0, 4, SandboxFile("no-such-tile.tmp")), CFileException);
}

TEST(ChannelMeans, RoundDownAndSumWithoutOverflow)
{
    CQzImage im(2, 1, 0, 0, 0);
    PutPixel(im, 0, 0, 30, 20, 10);
    PutPixel(im, 1, 0, 31, 22, 11);
    // Means are cut down: red (10 + 11) / 2 = 10.5 gives 10, and blue (30 + 31) / 2 gives 30.
    EXPECT_EQ(im.AverageRed(), 10);
    EXPECT_EQ(im.AverageGreen(), 21);
    EXPECT_EQ(im.AverageBlue(), 30);
    EXPECT_EQ(im.GetRed(1, 0), 11);
    EXPECT_EQ(im.GetGreen(1, 0), 22);
    EXPECT_EQ(im.GetBlue(1, 0), 31);

    // More than 2^31 / 255 pixels of 255.
    CQzImage big(3000, 3000, 255, 254, 1);
    EXPECT_EQ(big.AverageRed(), 255);
    EXPECT_EQ(big.AverageGreen(), 254);
    EXPECT_EQ(big.AverageBlue(), 1);
}

TEST(SetSize, BlackAtTheNewSize)
{
    CQzImage im(3, 3, 9, 9, 9);
    // The old content is discarded: every byte of the new 5 × 2 layer, padding included, is 0.
    im.SetSize(5, 2);
    EXPECT_EQ(im.width, 5);
    EXPECT_EQ(im.height, 2);
    for (size_t i = 0; i < im.LayerSize(); ++i)
        ASSERT_EQ(im.pixels[i], 0);
}

// A memory device context holding a white bitmap. StampCaption draws its text into it, and the
// tests read the text back with GetPixel.
class StampCaptionTest : public ::testing::Test {
protected:
    // A memory context over a white bitmap of w x h.
    void MakeContext(int w, int h)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    void TearDown() override
    {
        // Selects the original bitmap back, so the fixture's own bitmap is no longer selected into
        // the context when the members are destroyed.
        if (old)
            dc.SelectObject(old);
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(StampCaptionTest, InvertsThePictureUnderTheTextInTheBottomBand)
{
    const int W = 200, H = 150;
    MakeContext(W, H);
    CQzImage im(W, H, 0, 0, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            PutPixel(im, x, y, static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>(x + y));
    // A snapshot of the layer before stamping, for the blend check below.
    const std::vector<BYTE> before(im.pixels, im.pixels + im.LayerSize());

    im.StampCaption(&dc, "IMG_0123.jpg", 10);   // font 20 pixels high

    // The text stands in rows H - 21 .. H - 1 of the context, from x = 0.
    int mX = 0;
    // Every black text pixel in the context must sit in its bottom 21 rows; mX becomes the
    // rightmost text column.
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x)
            if (dc.GetPixel(x, r) == 0) {
                ASSERT_GE(r, H - 21) << "text above the band";
                mX = std::max(mX, x);
            }
    ASSERT_GT(mX, 20);
    ASSERT_LT(mX, W);

    const int stride = im.Stride();
    int changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t at = static_cast<size_t>(y) * stride + x * 3;
            const int r = H - y - 1;   // context row of this stored row
            // The band is set against the picture's right edge, so picture column x reads context
            // column x - (W - mX). Stored rows above 20 and columns left of that shift must be
            // untouched.
            const int cx = x - (W - mX);
            if (y > 20 || cx < 0) {
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(im.pixels[at + c], before[at + c]) << x << "," << y;
                continue;
            }
            const COLORREF t = dc.GetPixel(cx, r);
            const int tc[3] = {GetBValue(t), GetGValue(t), GetRValue(t)};
            for (int c = 0; c < 3; ++c) {
                const int p = before[at + c];
                // Under a black text pixel the channel inverts: p = 100 gives (155 × 255 + 0) /
                // 255 = 155. Under a white one the channel keeps p.
                ASSERT_EQ(im.pixels[at + c], ((255 - p) * (255 - tc[c]) + p * tc[c]) / 255) << x << "," << y;
            }
            if (t == 0)
                ++changed;
        }
    EXPECT_GT(changed, 20);
}

TEST_F(StampCaptionTest, SolidWhitePictureGetsBlackText)
{
    MakeContext(300, 300);
    CQzImage im(100, 100, 255, 255, 255);
    // 100 / 5 gives a 20-pixel font on a white picture, so text pixels invert to 0, and they must
    // stay in stored rows 0 to 20.
    im.StampCaption(&dc, "写真_012_034.jpg", 5);
    int black = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (PixelAt(im.pixels, 100, x, y)[0] == 0) {
                EXPECT_LE(y, 20);
                ++black;
            }
    EXPECT_GT(black, 30);
    EXPECT_EQ(PixelAt(im.pixels, 100, 0, 0)[0], 255);   // left end of the band: no text there
}

TEST_F(StampCaptionTest, FontTallerThanThePictureWritesOnlyInsideIt)
{
    // fh = 60 / 1 is higher than the picture: the band is cut to its rows.
    MakeContext(60, 12);
    CQzImage im(60, 12, 255, 255, 255);
    // On a white picture the blend makes each covered channel equal to the context pixel above it.
    // The image size must not change.
    im.StampCaption(&dc, "IMG_0123.jpg", 1);
    EXPECT_EQ(im.width, 60);
    EXPECT_EQ(im.height, 12);
    for (size_t i = 0; i < im.LayerSize(); ++i)
        ASSERT_TRUE(im.pixels[i] == 0 || im.pixels[i] == 255) << i;
}
