// The image object: construction, layers, composite, raw image files.
#include <gtest/gtest.h>

#include <cstring>

#include "image/QzImage.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/File.h"
#include "tests/image/test_image_support.h"

namespace {

// A default-constructed image has zero bounds, no layers, no pixel buffer or handle, zero pixel
// format and an empty name.
TEST(ImageObject, EmptyObjectHasNothing)
{
    CQzImage img;
    const CRect r = img.GetBounds();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
    EXPECT_TRUE(img.IsSourceEmpty());
    EXPECT_TRUE(img.IsOverEmpty());
    EXPECT_TRUE(img.IsMaskEmpty());
    EXPECT_EQ(img.pixels, nullptr);
    EXPECT_EQ(img.hImage, nullptr);
    EXPECT_EQ(img.bytesPerPixel, 0);
    EXPECT_EQ(img.bitCount, 0);
    EXPECT_TRUE(img.name.empty());
}

TEST(ImageObject, CopyWithoutSourceLayerLeavesDestinationAlone)
{
    CQzImage img;
    // A zero-sized source layer exists. With pixels still null, the copy below must return without
    // touching it, so the pointer stays the same.
    img.srcPixels = CQzImage::AllocLayer(0, 0);
    BYTE* before = img.srcPixels;
    img.CopyPixelsToSource();   // no pixels
    EXPECT_EQ(img.srcPixels, before);
    img.CopyOverToPixels();     // no over layer
    EXPECT_EQ(img.pixels, nullptr);
}

TEST(ImageObject, StrideAndBounds)
{
    // The stride is width times three bytes, rounded up to a multiple of four: width 1 gives 3→4,
    // 4 gives exactly 12, and 5 gives 15→16.
    EXPECT_EQ(CQzImage::StrideFor(1), 4);
    EXPECT_EQ(CQzImage::StrideFor(4), 12);
    EXPECT_EQ(CQzImage::StrideFor(5), 16);
    CQzImage img(7, 3, 1, 2, 3);
    const CRect r = img.GetBounds();
    EXPECT_EQ(r.right, 7);
    EXPECT_EQ(r.bottom, 3);
}

TEST(ImageObject, SolidImageBytes)
{
    // The three colour arguments are stored in reverse order, so 255,0,0 puts 0xFF in the third
    // byte of each pixel. Width 3 gives 9 bytes, padded with three zero bytes to a stride of 12.
    CQzImage img(3, 1, 255, 0, 0);
    EXPECT_EQ(img.bytesPerPixel, 3);
    EXPECT_EQ(img.bitCount, 24);
    EXPECT_EQ(img.name, "ベタ画像");
    const BYTE expected[12] = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    EXPECT_EQ(std::memcmp(img.pixels, expected, 12), 0);

    // The arguments 10,20,30 are stored as 30,20,10. Width 2 gives 6 bytes, padded with two zero
    // bytes to 8.
    CQzImage grey(2, 2, 10, 20, 30);   // stride 8: two padding bytes per row
    const BYTE rows[16] = {30, 20, 10, 30, 20, 10, 0, 0, 30, 20, 10, 30, 20, 10, 0, 0};
    EXPECT_EQ(std::memcmp(grey.pixels, rows, 16), 0);
}

TEST(ImageObject, LayerCopiesCarryPaddingAndReplace)
{
    // Width 5 gives a stride of 16, so the two rows are 32 bytes. Bytes 0–14 hold row 0's pixels,
    // and byte 15 is its last padding byte.
    CQzImage img(5, 2, 0, 0, 0);
    FillPattern(img.pixels, 5, 2, 1);
    img.pixels[15] = 0xAB;   // padding byte travels along
    img.CopyPixelsToSource();
    ASSERT_FALSE(img.IsSourceEmpty());
    EXPECT_EQ(std::memcmp(img.srcPixels, img.pixels, 32), 0);

    img.CopyPixelsToOver();
    ASSERT_FALSE(img.IsOverEmpty());
    EXPECT_EQ(std::memcmp(img.overPixels, img.pixels, 32), 0);

    // The source-to-over copy writes the existing over layer in place.
    BYTE* over = img.overPixels;
    // The source already has the over layer's size, so the copy reuses the same buffer.
    img.srcPixels[0] = 99;
    img.CopySourceToOver();
    EXPECT_EQ(img.overPixels, over);
    EXPECT_EQ(img.overPixels[0], 99);

    img.overPixels[1] = 77;
    img.CopyOverToSource();
    EXPECT_EQ(img.srcPixels[1], 77);
    img.CopyOverToPixels();
    EXPECT_EQ(img.pixels[1], 77);

    // A copy writes over a layer of the size it needs and replaces one of
    // another size (left by an operation that changed the image's size).
    BYTE* source = img.srcPixels;
    img.pixels[2] = 55;
    img.CopyPixelsToSource();
    EXPECT_EQ(img.srcPixels, source);
    EXPECT_EQ(img.srcPixels[2], 55);
    // At 40 x 30 the layer is 120 x 30 = 3600 bytes. The 5 x 2 layer is too small, so the copy
    // must replace it. The compare over the full LayerSize shows the new source covers the whole
    // image.
    CQzImage wide(40, 30, 1, 2, 3);
    CQzImage::FreeLayer(wide.srcPixels);
    wide.srcPixels = CQzImage::AllocLayer(5, 2);
    wide.CopyPixelsToSource();
    EXPECT_EQ(std::memcmp(wide.srcPixels, wide.pixels, wide.LayerSize()), 0);

    img.FreeSource();
    img.FreeOver();
    img.FreeMask();
    img.FreeMask();   // twice is fine
    EXPECT_TRUE(img.IsSourceEmpty());
    EXPECT_TRUE(img.IsOverEmpty());
    EXPECT_TRUE(img.IsMaskEmpty());
}

// s, o and m are the source, over and mask bytes placed in all three channels of one pixel, and
// expected is the composited byte.
struct CompositeCase {
    int s, o, m, expected;
};

TEST(ImageComposite, Arithmetic)
{
    // The values agree with (s*(255-m)+o*m)/255 truncated. For example, 200*127+100*128=38200, and
    // 38200/255≈149.8 gives 149. A mask of 0 yields the source byte and a mask of 255 yields the
    // over byte, as the last two cases show.
    const CompositeCase cases[] = {
        {200, 100, 128, 149}, {0, 255, 128, 128}, {255, 0, 1, 254}, {10, 250, 254, 249},
        {1, 0, 0, 1},         {0, 1, 255, 1},     {255, 255, 77, 255}, {13, 200, 0, 13},
        {13, 200, 255, 200},
    };
    for (const CompositeCase& c : cases) {
        CQzImage img(1, 1, 0, 0, 0);
        img.srcPixels = CQzImage::AllocLayer(1, 1);
        img.overPixels = CQzImage::AllocLayer(1, 1);
        img.maskPixels = CQzImage::AllocLayer(1, 1);
        for (int i = 0; i < 3; ++i) {
            img.srcPixels[i] = static_cast<BYTE>(c.s);
            img.overPixels[i] = static_cast<BYTE>(c.o);
            img.maskPixels[i] = static_cast<BYTE>(c.m);
        }
        img.Composite();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(img.pixels[i], c.expected) << "s=" << c.s << " o=" << c.o << " m=" << c.m;
    }
}

// A 256 x 256 image gives every byte value to the source (by column) and to the over layer (by
// row). Channel 0 uses mask 0 and so must equal x. Channels 1 and 2 use mask 255 and so must equal
// y. The stride is 768, with no padding.
TEST(ImageComposite, MaskExtremesGiveLayersForEveryValue)
{
    CQzImage img(256, 256, 0, 0, 0);
    const int stride = img.Stride();
    img.srcPixels = CQzImage::AllocLayer(256, 256);
    img.overPixels = CQzImage::AllocLayer(256, 256);
    img.maskPixels = CQzImage::AllocLayer(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 3; ++c) {
                img.srcPixels[y * stride + x * 3 + c] = static_cast<BYTE>(x);
                img.overPixels[y * stride + x * 3 + c] = static_cast<BYTE>(y);
                img.maskPixels[y * stride + x * 3 + c] = c == 0 ? 0 : 255;
            }
    img.Composite();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(img.pixels[y * stride + x * 3 + 0], x);
            ASSERT_EQ(img.pixels[y * stride + x * 3 + 1], y);
            ASSERT_EQ(img.pixels[y * stride + x * 3 + 2], y);
        }
}

// With no pixel buffer, Composite allocates one. The progress position ends at the height, 4,
// which is one step per row. maskChanged is left as it was.
TEST(ImageComposite, AllocatesPixelsKeepsFlagsAndAdvancesPerRow)
{
    RecordingProgress progress;
    CQzImage img;
    img.width = 5;
    img.height = 4;
    img.bytesPerPixel = 3;
    img.srcPixels = CQzImage::AllocLayer(5, 4);
    img.overPixels = CQzImage::AllocLayer(5, 4);
    img.maskPixels = CQzImage::AllocLayer(5, 4);
    // Only the source layer is filled, padding bytes included. The over and mask layers are left
    // as AllocLayer returned them.
    std::memset(img.srcPixels, 0xEE, img.LayerSize());   // padding too
    img.maskChanged = 1;
    img.Composite();
    ASSERT_NE(img.pixels, nullptr);
    EXPECT_EQ(progress.pos, 4);
    EXPECT_EQ(img.maskChanged, 1);
    EXPECT_EQ(img.pixels[0], 0xEE);
    // Composite writes only the 15 pixel bytes of each row. The padding of the new buffer is not
    // copied from the source's 0xEE.
    EXPECT_EQ(img.pixels[15], 0);   // padding of a fresh buffer stays 0
}

// A snapshot is an 8-byte header, with the width at offset 0 and the height at offset 4, followed
// by stride*height raw bytes. For width 5, height 2 that is 8 + 16*2 = 40 bytes.
TEST(RawImageFile, SizeAndRoundTrip)
{
    const std::string path = SandboxFile("raw52.tmp");
    CQzImage img(5, 2, 0, 0, 0);
    FillPattern(img.pixels, 5, 2, 3);
    img.pixels[31] = 0x5A;   // padding is written as it is
    img.SaveSnapshot(path);
    const std::vector<unsigned char> bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, img.pixels, 32), 0);
    EXPECT_EQ(img.ReadSnapshotWidth(path), 5);
    EXPECT_EQ(img.ReadSnapshotHeight(path), 2);

    CQzImage back;
    back.LoadSnapshot(path);
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 2);
    // Loading a snapshot sets only the size and pixels. The pixel format fields keep their
    // previous values.
    EXPECT_EQ(back.bytesPerPixel, 0);   // a snapshot changes nothing else
    EXPECT_EQ(std::memcmp(back.pixels, img.pixels, 32), 0);
}

TEST(RawImageFile, SnapshotIntoLargerImageKeepsOtherLayers)
{
    const std::string path = SandboxFile("raw4030.tmp");
    CQzImage small(40, 30, 0, 0, 0);
    FillPattern(small.pixels, 40, 30, 9);
    small.SaveSnapshot(path);

    // The constructor stores 1,2,3 as 3,2,1. That is why the old source's first byte is 3.
    CQzImage img(100, 80, 1, 2, 3);
    img.CopyPixelsToSource();
    BYTE* source = img.srcPixels;
    // The snapshot shrinks the image to 40 x 30 and replaces its pixels. The old 100 x 80 source
    // layer and the name are left untouched.
    img.LoadSnapshot(path);
    EXPECT_EQ(img.width, 40);
    EXPECT_EQ(img.height, 30);
    EXPECT_EQ(std::memcmp(img.pixels, small.pixels, small.LayerSize()), 0);
    EXPECT_EQ(img.srcPixels, source);
    EXPECT_EQ(source[0], 3);   // still the old 100 x 80 source
    EXPECT_EQ(img.name, "ベタ画像");
}

TEST(RawImageFile, SnapshotToSourceLeavesPixels)
{
    const std::string path = SandboxFile("rawsrc.tmp");
    CQzImage a(6, 4, 0, 0, 0);
    FillPattern(a.pixels, 6, 4, 5);
    a.SaveSnapshot(path);
    CQzImage b(6, 4, 9, 9, 9);
    BYTE* pixels = b.pixels;
    // Reading into the source layer creates that layer and leaves the pixel buffer pointer
    // unchanged.
    b.LoadSnapshotToSource(path);
    EXPECT_EQ(b.pixels, pixels);
    ASSERT_FALSE(b.IsSourceEmpty());
    EXPECT_EQ(std::memcmp(b.srcPixels, a.pixels, a.LayerSize()), 0);
}

TEST(RawImageFile, ReadersRefuseBadHeadersAndShortFiles)
{
    // rowsWritten counts the bytes written after the 8-byte header, not rows.
    struct Case {
        const char* name;
        int w, h;
        size_t rowsWritten;
    };
    // Width 4 gives a stride of 12, so three rows need 36 bytes after the header. Only 20 are
    // written.
    const Case cases[] = {
        {"zero width", 0, 5, 0},
        {"negative height", 4, -1, 0},
        {"short rows", 4, 3, 20},   // 3 rows of 12 announced, 20 bytes present
    };
    for (const Case& c : cases) {
        const std::string path = SandboxFile("bad.tmp");
        std::vector<unsigned char> data(8 + c.rowsWritten, 0x11);
        std::memcpy(data.data(), &c.w, 4);
        std::memcpy(data.data() + 4, &c.h, 4);
        WriteAll(path, data);
        CQzImage img(2, 2, 1, 2, 3);
        BYTE* pixels = img.pixels;
        // Each bad file must throw CFileException from both loaders before anything changes. The
        // pixel pointer and width stay the same, and no source layer is created.
        EXPECT_THROW(img.LoadSnapshot(path), CFileException) << c.name;
        EXPECT_THROW(img.LoadSnapshotToSource(path), CFileException) << c.name;
        EXPECT_EQ(img.pixels, pixels) << c.name;
        EXPECT_EQ(img.width, 2) << c.name;
        EXPECT_TRUE(img.IsSourceEmpty()) << c.name;
    }
    // Three bytes are fewer than the four-byte width field, so even reading the width throws.
    WriteAll(SandboxFile("tiny.tmp"), {1, 0, 0});
    CQzImage img;
    EXPECT_THROW(img.ReadSnapshotWidth(SandboxFile("tiny.tmp")), CFileException);
    EXPECT_THROW(img.LoadSnapshot(SandboxFile("does-not-exist.tmp")), CFileException);
}

TEST(RawRowsFile, RoundTripWithProgress)
{
    RecordingProgress progress;
    const std::string path = SandboxFile("rows.tmp");
    CQzImage img(5, 3, 0, 0, 0);
    img.CopyPixelsToSource();
    FillPattern(img.srcPixels, 5, 3, 7);
    // Rows are written with no header: stride 16 times 3 rows is 48 bytes. Progress advances one
    // step per row, on saving and on loading alike, so it reaches 3 and then 6.
    img.SaveSourceRows(path);
    EXPECT_EQ(ReadAll(path).size(), 48u);   // no header
    EXPECT_EQ(progress.pos, 3);

    std::vector<BYTE> saved(img.srcPixels, img.srcPixels + 48);
    std::memset(img.srcPixels, 0, 48);
    img.LoadSourceRows(path);
    EXPECT_EQ(progress.pos, 6);
    EXPECT_EQ(std::memcmp(img.srcPixels, saved.data(), 48), 0);
}

TEST(RawRowsFile, LoadWithoutSourceLayerDoesNothing)
{
    RecordingProgress progress;
    CQzImage img(5, 3, 0, 0, 0);
    // Without a source layer there is nothing to load into. The call returns before opening the
    // file, so a missing file raises nothing and progress stays at 0.
    img.LoadSourceRows(SandboxFile("no-such-rows.tmp"));   // not even opened
    EXPECT_TRUE(img.IsSourceEmpty());
    EXPECT_EQ(progress.pos, 0);
}

TEST(TempFiles, DeleteTempFile)
{
    const std::string path = SandboxFile("kvz_temp_3.tmp");
    WriteAll(path, {1, 2, 3});
    CQzImage img;
    // The first call removes the file. Calls for a file already gone, or in a missing folder,
    // return without throwing.
    img.DeleteTempFile(path);
    EXPECT_FALSE(FileExists(path));
    img.DeleteTempFile(path);   // gone: silent
    img.DeleteTempFile(SandboxFile("no/such/folder/x.tmp"));
}

}  // namespace
