// The IK5 codec modules: loading them, the packed bitmaps they hand out, the
// four formats through the entries, and damaged or hostile files.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "platform/gdi/GdiTypes.h"
#include "tests/image/test_image_support.h"

namespace {

// A packed bitmap as the modules hand it out.
struct Dib {
    // The handle is used directly as a pointer to the packed bitmap. It holds a 40-byte
    // BITMAPINFOHEADER, then a 256-entry colour table for 8-bit pictures, then the rows, bottom
    // row first.
    HGLOBAL h = nullptr;
    explicit Dib(HGLOBAL handle) : h(handle) {}
    // Released through the modules' own FreeMemory. A null handle from a failed load is skipped.
    ~Dib()
    {
        if (h)
            Ik5().FreeMemory(h);
    }
    const BITMAPINFOHEADER& hd() const { return *static_cast<const BITMAPINFOHEADER*>(h); }
    int w() const { return hd().biWidth; }
    int hgt() const { return hd().biHeight; }
    int bits() const { return hd().biBitCount; }
    BYTE* bytes() const { return static_cast<BYTE*>(h); }
    const RGBQUAD* palette() const { return reinterpret_cast<const RGBQUAD*>(bytes() + 40); }
    // Rows start after the header, plus 256 RGBQUADs of 4 bytes each for 8-bit pictures: 40 + 1024
    // = 1064.
    BYTE* rows() const { return bytes() + (bits() == 8 ? 1064 : 40); }
    // 8-bit rows are rounded up to a multiple of 4 bytes, so a 9-wide picture gives 12. 24-bit
    // rows use CQzImage::StrideFor.
    int stride() const { return bits() == 8 ? (w() + 3) & ~3 : CQzImage::StrideFor(w()); }
    // Blue, green, red of the pixel at (x, picture row from the top).
    void bgr(int x, int top, BYTE out[3]) const
    {
        // Stored rows run bottom up, so picture row top of a 5-row bitmap is stored row 4 - top.
        const BYTE* row = rows() + static_cast<size_t>(hgt() - 1 - top) * stride();
        if (bits() == 8) {
            // 8-bit pixels are indices into the colour table, looked up here so that both branches
            // yield blue, green, red.
            const RGBQUAD& q = palette()[row[x]];
            out[0] = q.rgbBlue;
            out[1] = q.rgbGreen;
            out[2] = q.rgbRed;
        } else {
            std::memcpy(out, row + x * 3, 3);
        }
    }
};

// What IK5FileLoadRows handed over.
struct Rows {
    // Stays -1 until FileLoadRows returns; the tests expect 1 on success and 0 on failure.
    int result = -1;
    int w = 0, h = 0;
    // The memory the decoder reports at begin, compared against the size of the whole bitmap.
    size_t decoderBytes = 0;
    int begins = 0;
    std::vector<int> order;              // row numbers in the order they came
    std::vector<std::vector<BYTE>> rows; // by row number from the top
    int stopAfter = -1;                  // answer 0 once this many rows came
};

// Begin callback: records the size and the decoder's memory, and makes one empty slot per row so
// rows can be stored by number. Answering 1 lets the load go on.
int RowsBegin(void* c, int w, int h, size_t bytes)
{
    Rows& r = *static_cast<Rows*>(c);
    ++r.begins;
    r.w = w;
    r.h = h;
    r.decoderBytes = bytes;
    r.rows.assign(static_cast<size_t>(h), {});
    return 1;
}

int RowsRow(void* c, int y, const BYTE* row)
{
    Rows& r = *static_cast<Rows*>(c);
    r.order.push_back(y);
    // Each row arrives as 3 bytes per pixel whatever the file's depth, so w * 3 bytes are copied.
    r.rows[static_cast<size_t>(y)].assign(row, row + static_cast<size_t>(r.w) * 3);
    // Nonzero continues the load. With stopAfter 5, the fifth row makes order.size() 5, which is
    // not below 5, so 0 is returned and exactly five rows arrive.
    return r.stopAfter < 0 || static_cast<int>(r.order.size()) < r.stopAfter;
}

Rows LoadRows(const std::string& path, int stopAfter = -1)
{
    Rows r;
    r.stopAfter = stopAfter;
    r.result = Ik5().FileLoadRows(path.c_str(), RowsBegin, RowsRow, &r);
    return r;
}

class Ik5Test : public CodecModulesTest {
protected:

    // Loads with every option zero or empty, returning the packed bitmap or null.
    static HGLOBAL Load(const std::string& path) { return Ik5().FileLoad(path.c_str(), 0, 0, "", "", ""); }

    // A 24-bit bitmap with a pattern in every byte (padding 0).
    static HGLOBAL Pattern(int w, int h, bool smooth = false)
    {
        // CreateImage gives a white 24-bit bitmap with padding bytes of 0. Only pixel bytes are
        // overwritten, so the padding stays 0 for the later padding checks.
        HGLOBAL d = Ik5().CreateImage(w, h, 24, 255, 255, 255, 0, "", "", "");
        BYTE* rows = static_cast<BYTE*>(d) + 40;
        const int stride = CQzImage::StrideFor(w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    rows[y * stride + x * 3 + c] = static_cast<BYTE>(
                        smooth ? (x * 2 + y + c * 40) & 0xFF : (x * 31 + y * 17 + c * 101) & 0xFF);
        return d;
    }
};

TEST_F(Ik5Test, ModulesProvideTheEntries)
{
    const Ik5Entries& e = Ik5();
    EXPECT_NE(e.FileLoad, nullptr);
    EXPECT_NE(e.FileImageSize, nullptr);
    EXPECT_NE(e.JpegFileSave, nullptr);
    EXPECT_NE(e.BmpFileSave, nullptr);
    EXPECT_NE(e.PngFileSave, nullptr);
    EXPECT_NE(e.TiffFileSave, nullptr);
    EXPECT_NE(e.CreateImage, nullptr);
    EXPECT_NE(e.FreeMemory, nullptr);
}

TEST_F(Ik5Test, MissingModulesLeaveSlotsEmptyAndOperationsFail)
{
    // Pointing the loader at a folder without modules and reloading empties the slots. The
    // wrappers then fail, write no file, and report a size of 0 x 0.
    SetIk5ModuleFolder(SandboxFile("no-modules-here"));
    LoadIK5Library();
    EXPECT_EQ(Ik5().FileLoad, nullptr);
    EXPECT_EQ(Ik5().CreateImage, nullptr);
    EXPECT_EQ(Ik5().FreeMemory, nullptr);
    CQzImage img(4, 4, 1, 2, 3);
    const std::string path = SandboxFile("never.bmp");
    EXPECT_FALSE(img.SaveImageFile(path, 1));
    EXPECT_FALSE(FileExists(path));
    CQzImage loaded;
    EXPECT_FALSE(loaded.LoadImageFile(path));
    const CSize size = loaded.GetImageFileSize(path);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    // The default folder is restored and the modules reloaded, so that later tests find them
    // again.
    SetIk5ModuleFolder("");
    LoadIK5Library();
    EXPECT_NE(Ik5().FileLoad, nullptr);
}

TEST_F(Ik5Test, CreateImageIsWhitePackedBitmap)
{
    Dib d(Ik5().CreateImage(5, 3, 24, 255, 255, 255, 0, "", "", ""));
    ASSERT_NE(d.h, nullptr);
    EXPECT_EQ(d.hd().biSize, 40u);
    EXPECT_EQ(d.w(), 5);
    EXPECT_EQ(d.hgt(), 3);
    EXPECT_EQ(d.bits(), 24);
    // A 5-wide row holds 15 bytes of white plus one padding byte of 0, reaching the 16-byte
    // stride.
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(d.rows()[y * 16 + i], i < 15 ? 255 : 0);
    // Zero width and a 65536 x 65536 request are both refused with null.
    EXPECT_EQ(Ik5().CreateImage(0, 3, 24, 255, 255, 255, 0, "", "", ""), nullptr);
    EXPECT_EQ(Ik5().CreateImage(1 << 16, 1 << 16, 24, 255, 255, 255, 0, "", "", ""), nullptr);
}

// ---- round trips through the savers and the loader --------------------------

struct RoundTrip {
    const char* name;
    std::function<int(const char*, HGLOBAL)> save;
    // When set, the lossless formats must give back every byte. JPEG cases use the smooth pattern
    // and allow a difference of up to 8.
    bool exact;
};

TEST_F(Ik5Test, RoundTripsOfEveryFormat)
{
    const RoundTrip cases[] = {
        {"bmp", [](const char* p, HGLOBAL h) { return Ik5().BmpFileSave(p, h, 0, 0, "", "", ""); }, true},
        {"png", [](const char* p, HGLOBAL h) { return Ik5().PngFileSave(p, h, 0, 0, 0, 0, 0, "", 0, "", "", ""); }, true},
        {"png-interlaced",
         [](const char* p, HGLOBAL h) { return Ik5().PngFileSave(p, h, 1, 0, 0, 0, 0, "", 0, "", "", ""); }, true},
        {"tif", [](const char* p, HGLOBAL h) { return Ik5().TiffFileSave(p, h, 0, 0, 0, "", 0, "", "", ""); }, true},
        {"tif-packbits",
         [](const char* p, HGLOBAL h) { return Ik5().TiffFileSave(p, h, 5, 0, 0, "", 0, "", "", ""); }, true},
        {"jpg", [](const char* p, HGLOBAL h) { return Ik5().JpegFileSave(p, h, 0, 100, 0, "", 0, "", "", ""); }, false},
        {"jpg-progressive",
         [](const char* p, HGLOBAL h) { return Ik5().JpegFileSave(p, h, 1, 100, 0, "", 0, "", "", ""); }, false},
    };
    for (const RoundTrip& c : cases) {
        // 37 pixels make 111 bytes, so every row carries padding up to the stride, and the loaded
        // copy must keep that padding at 0.
        const int w = 37, h = 23;   // odd width: padded rows
        Dib src(Pattern(w, h, !c.exact));
        const std::string path = SandboxFile(std::string("rt-") + c.name);
        ASSERT_NE(c.save(path.c_str(), src.h), 0) << c.name;
        Dib back(Load(path));
        ASSERT_NE(back.h, nullptr) << c.name;
        ASSERT_EQ(back.w(), w) << c.name;
        ASSERT_EQ(back.hgt(), h) << c.name;
        ASSERT_EQ(back.bits(), 24) << c.name;
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < w * 3; ++i)
                worst = std::max(worst, std::abs(src.rows()[y * src.stride() + i] - back.rows()[y * back.stride() + i]));
        if (c.exact)
            EXPECT_EQ(worst, 0) << c.name;
        else
            EXPECT_LE(worst, 8) << c.name;
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(back.rows()[y * back.stride() + w * 3], 0) << c.name << ": padding";
        int fw = 0, fh = 0;
        // FileImageSize reads only the dimensions, and they must agree with the loaded bitmap.
        EXPECT_EQ(Ik5().FileImageSize(path.c_str(), &fw, &fh), 1) << c.name;
        EXPECT_EQ(fw, w);
        EXPECT_EQ(fh, h);
    }
}

TEST_F(Ik5Test, SaverOptionsReachTheFiles)
{
    Dib src(Pattern(16, 8));
    const std::string png = SandboxFile("opt.png");
    ASSERT_EQ(Ik5().PngFileSave(png.c_str(), src.h, 1, 0, 0, 0, 0, "", 0, "", "", ""), 1);
    // An 8-byte signature plus IHDR's length and type precede its 13 data bytes, and interlace is
    // the last of those: 8 + 8 + 12 = 28.
    EXPECT_EQ(ReadAll(png)[28], 1);   // IHDR interlace method: Adam7
    ASSERT_EQ(Ik5().PngFileSave(png.c_str(), src.h, 0, 0, 0, 0, 0, "", 0, "", "", ""), 1);
    EXPECT_EQ(ReadAll(png)[28], 0);

    const std::string jpg = SandboxFile("opt.jpg");
    // JPEG entropy data puts 0x00 after every 0xFF, so a 0xFF 0xC2 pair can only be a marker.
    auto hasMarker = [](const std::vector<unsigned char>& d, unsigned char m) {
        for (size_t i = 0; i + 1 < d.size(); ++i)
            if (d[i] == 0xFF && d[i + 1] == m)
                return true;
        return false;
    };
    ASSERT_EQ(Ik5().JpegFileSave(jpg.c_str(), src.h, 1, 80, 0, "", 0, "", "", ""), 1);
    EXPECT_TRUE(hasMarker(ReadAll(jpg), 0xC2));   // progressive frame
    ASSERT_EQ(Ik5().JpegFileSave(jpg.c_str(), src.h, 0, 80, 0, "", 0, "", "", ""), 1);
    EXPECT_FALSE(hasMarker(ReadAll(jpg), 0xC2));
    const size_t q80 = ReadAll(jpg).size();
    // Quality 0 must give a smaller file than quality 80 from the same bitmap.
    ASSERT_EQ(Ik5().JpegFileSave(jpg.c_str(), src.h, 0, 0, 0, "", 0, "", "", ""), 1);
    EXPECT_LT(ReadAll(jpg).size(), q80);

    // Compression 5 is PackBits (libtiff's 32773), 0 none; others refused.
    const std::string tif = SandboxFile("opt.tif");
    // Returns -1 when the saver refuses the compression, otherwise the compression tag libtiff
    // reads back.
    auto compressionOf = [&](int c) {
        if (!Ik5().TiffFileSave(tif.c_str(), src.h, c, 0, 0, "", 0, "", "", ""))
            return -1;
        TIFF* t = TIFFOpen(tif.c_str(), "r");
        uint16_t v = 0;
        TIFFGetField(t, TIFFTAG_COMPRESSION, &v);
        TIFFClose(t);
        return static_cast<int>(v);
    };
    EXPECT_EQ(compressionOf(5), COMPRESSION_PACKBITS);
    EXPECT_EQ(compressionOf(0), COMPRESSION_NONE);
    EXPECT_EQ(compressionOf(7), -1);

    // A path in a missing directory and a null bitmap both make the saver return 0.
    EXPECT_EQ(Ik5().BmpFileSave(SandboxFile("no/such/dir/x.bmp").c_str(), src.h, 0, 0, "", "", ""), 0);
    EXPECT_EQ(Ik5().BmpFileSave(SandboxFile("null.bmp").c_str(), nullptr, 0, 0, "", "", ""), 0);
}

// ---- fixtures written with the codec libraries ------------------------------

struct JpegOut {
    int components;
    J_COLOR_SPACE space;
    bool progressive = false;
};

// Writes a JPEG whose samples come from fn(x, y, component).
void WriteJpeg(const std::string& path, int w, int h, JpegOut o, const std::function<int(int, int, int)>& fn)
{
    // Written straight with libjpeg, so each test can pick components, colour space and
    // progression for the loader to meet.
    jpeg_compress_struct ci;
    jpeg_error_mgr err;
    ci.err = jpeg_std_error(&err);
    jpeg_create_compress(&ci);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&ci, f);
    ci.image_width = w;
    ci.image_height = h;
    ci.input_components = o.components;
    ci.in_color_space = o.space;
    jpeg_set_defaults(&ci);
    // Quality 100, so the small tolerances the tests allow cover the loss.
    jpeg_set_quality(&ci, 100, TRUE);
    if (o.progressive)
        jpeg_simple_progression(&ci);
    jpeg_start_compress(&ci, TRUE);
    // One row of interleaved samples, with component c of pixel x at x * components + c.
    std::vector<JSAMPLE> row(static_cast<size_t>(w) * o.components);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < o.components; ++c)
                row[x * o.components + c] = static_cast<JSAMPLE>(fn(x, y, c));
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&ci, &r, 1);
    }
    jpeg_finish_compress(&ci);
    jpeg_destroy_compress(&ci);
    std::fclose(f);
}

struct PngOut {
    int colorType;
    int depth;
    std::vector<png_color> palette;
};

// Writes a PNG whose samples (of depth bits) come from fn(x, y, sample).
void WritePng(const std::string& path, int w, int h, const PngOut& o, const std::function<int(int, int, int)>& fn)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, o.depth, o.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!o.palette.empty())
        png_set_PLTE(png, info, o.palette.data(), static_cast<int>(o.palette.size()));
    png_write_info(png, info);
    const int samples = png_get_channels(png, info);
    std::vector<BYTE> row(png_get_rowbytes(png, info));
    for (int y = 0; y < h; ++y) {
        // Cleared before every row, because samples under 8 bits are ORed into their byte.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < w; ++x)
            for (int s = 0; s < samples; ++s) {
                const int v = fn(x, y, s);
                const int i = x * samples + s;
                if (o.depth == 16) {
                    // 16-bit samples are stored high byte first.
                    row[i * 2] = static_cast<BYTE>(v >> 8);
                    row[i * 2 + 1] = static_cast<BYTE>(v);
                } else if (o.depth == 8) {
                    row[i] = static_cast<BYTE>(v);
                } else {
                    // Below 8 bits, samples pack high bits first. At depth 4 there are two per
                    // byte, and sample i shifts by 4 when even and by 0 when odd.
                    const int perByte = 8 / o.depth;
                    const int shift = 8 - o.depth * (1 + i % perByte);
                    row[i / perByte] |= static_cast<BYTE>(v << shift);
                }
            }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

struct TiffOut {
    int spp;
    int photometric;
    int compression;
    bool tiled = false;
};

void WriteTiff(const std::string& path, int w, int h, const TiffOut& o, const std::function<int(int, int, int)>& fn)
{
    // Turns off libtiff's error and warning handlers so that writing prints nothing.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* t = TIFFOpen(path.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, o.spp);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, o.photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, o.compression);
    // The whole image is built first as contiguous samples, then handed out as tiles or scanlines.
    std::vector<BYTE> img(static_cast<size_t>(w) * h * o.spp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int s = 0; s < o.spp; ++s)
                img[(static_cast<size_t>(y) * w + x) * o.spp + s] = static_cast<BYTE>(fn(x, y, s));
    if (o.tiled) {
        // Tiles are 16 x 16. The 40 x 21 test image leaves partial tiles at its edges, whose spare
        // samples stay 0.
        const int tw = 16, th = 16;
        TIFFSetField(t, TIFFTAG_TILEWIDTH, tw);
        TIFFSetField(t, TIFFTAG_TILELENGTH, th);
        std::vector<BYTE> tile(static_cast<size_t>(tw) * th * o.spp);
        for (int ty = 0; ty < h; ty += th)
            for (int tx = 0; tx < w; tx += tw) {
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = 0; y < th && ty + y < h; ++y)
                    for (int x = 0; x < tw && tx + x < w; ++x)
                        for (int s = 0; s < o.spp; ++s)
                            tile[(static_cast<size_t>(y) * tw + x) * o.spp + s] =
                                img[(static_cast<size_t>(ty + y) * w + tx + x) * o.spp + s];
                TIFFWriteTile(t, tile.data(), tx, ty, 0, 0);
            }
    } else {
        // Strips are 5 rows, so 21 rows end in a partial strip.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 5);
        for (int y = 0; y < h; ++y)
            TIFFWriteScanline(t, img.data() + static_cast<size_t>(y) * w * o.spp, y, 0);
    }
    TIFFClose(t);
}

// A one-component JPEG loads as an 8-bit bitmap with a grey table, entry i being (i, i, i). Column
// 10 was written as 120, and 3 is allowed for JPEG loss.
TEST_F(Ik5Test, GreyJpegTakesTheEightBitBranch)
{
    const std::string path = SandboxFile("grey.jpg");
    WriteJpeg(path, 20, 10, {1, JCS_GRAYSCALE}, [](int x, int, int) { return x * 12; });
    Dib d(Load(path));
    ASSERT_NE(d.h, nullptr);
    EXPECT_EQ(d.bits(), 8);
    for (int i = 0; i < 256; i += 51) {
        EXPECT_EQ(d.palette()[i].rgbRed, i);
        EXPECT_EQ(d.palette()[i].rgbBlue, i);
    }
    BYTE px[3];
    d.bgr(10, 5, px);
    EXPECT_NEAR(px[0], 120, 3);
    EXPECT_EQ(px[0], px[2]);
}

TEST_F(Ik5Test, ColourJpegVariants)
{
    // Progressive colour.
    const std::string prog = SandboxFile("prog.jpg");
    WriteJpeg(prog, 33, 17, {3, JCS_RGB, true}, [](int, int, int c) { return c == 0 ? 200 : 40; });
    Dib p(Load(prog));
    ASSERT_NE(p.h, nullptr);
    EXPECT_EQ(p.bits(), 24);
    BYTE px[3];
    p.bgr(16, 8, px);
    // Red 200 and the other channels at 40 come back within 3 at the middle pixel.
    EXPECT_NEAR(px[2], 200, 3);
    EXPECT_NEAR(px[1], 40, 3);

    // CMYK with the Adobe marker: stored inverted (255 = no ink). Full
    // magenta and yellow, no cyan, no black: red.
    const std::string cmyk = SandboxFile("cmyk.jpg");
    WriteJpeg(cmyk, 16, 16, {4, JCS_CMYK}, [](int, int, int c) { return c == 0 || c == 3 ? 255 : 0; });
    Dib k(Load(cmyk));
    ASSERT_NE(k.h, nullptr);
    EXPECT_EQ(k.bits(), 24);
    k.bgr(8, 8, px);
    EXPECT_NEAR(px[2], 255, 3);
    EXPECT_NEAR(px[1], 0, 3);
    EXPECT_NEAR(px[0], 0, 3);
}

TEST_F(Ik5Test, PngVariants)
{
    BYTE px[3];
    // Palette (4 bits) keeps its colour table: 8-bit branch.
    const std::string pal = SandboxFile("pal.png");
    std::vector<png_color> colours(16);
    for (int i = 0; i < 16; ++i)
        colours[i] = png_color{static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i), 7};
    WritePng(pal, 9, 5, {PNG_COLOR_TYPE_PALETTE, 4, colours}, [](int x, int y, int) { return (x + y) % 16; });
    Dib d(Load(pal));
    ASSERT_NE(d.h, nullptr);
    EXPECT_EQ(d.bits(), 8);
    // Entry 3 was written as (3 * 16, 255 - 3, 7) = (48, 252, 7).
    EXPECT_EQ(d.palette()[3].rgbRed, 48);
    EXPECT_EQ(d.palette()[3].rgbGreen, 252);
    EXPECT_EQ(d.palette()[3].rgbBlue, 7);
    // At x 4, row 2, the index is (4 + 2) % 16 = 6. Rows are stored bottom up, so row 2 of 5 is
    // stored row 2.
    EXPECT_EQ(d.rows()[(5 - 1 - 2) * d.stride() + 4], 6);   // x 4, row 2 from the top

    // 16-bit grey with alpha: 8-bit grey, high bytes kept, alpha dropped.
    const std::string ga = SandboxFile("ga16.png");
    // Grey is x * 40 in the high byte with 0xFF in the low byte, and alpha is 0x1234. At x 5 the
    // loader must keep 200 and discard both the low byte and alpha.
    WritePng(ga, 6, 4, {PNG_COLOR_TYPE_GRAY_ALPHA, 16, {}},
             [](int x, int, int s) { return s == 0 ? (x * 40) << 8 | 0xFF : 0x1234; });
    Dib g(Load(ga));
    ASSERT_NE(g.h, nullptr);
    EXPECT_EQ(g.bits(), 8);
    g.bgr(5, 0, px);
    EXPECT_EQ(px[0], 200);
    EXPECT_EQ(px[2], 200);

    // 16-bit RGBA: 24 bits, alpha dropped.
    const std::string rgba = SandboxFile("rgba16.png");
    // Red, green and blue are 0xFF00, 0x8000 and 0x1000, with alpha 0. Their high bytes must come
    // back even though alpha is 0.
    WritePng(rgba, 3, 3, {PNG_COLOR_TYPE_RGB_ALPHA, 16, {}},
             [](int, int, int s) { return s == 0 ? 0xFF00 : s == 1 ? 0x8000 : s == 2 ? 0x1000 : 0; });
    Dib c(Load(rgba));
    ASSERT_NE(c.h, nullptr);
    EXPECT_EQ(c.bits(), 24);
    c.bgr(1, 1, px);
    EXPECT_EQ(px[2], 0xFF);
    EXPECT_EQ(px[1], 0x80);
    EXPECT_EQ(px[0], 0x10);
}

TEST_F(Ik5Test, TiffVariants)
{
    struct Case {
        const char* name;
        TiffOut out;
    };
    const Case cases[] = {
        {"strips-lzw", {3, PHOTOMETRIC_RGB, COMPRESSION_LZW}},
        {"tiles-deflate", {3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, true}},
        {"strips-none", {3, PHOTOMETRIC_RGB, COMPRESSION_NONE}},
    };
    for (const Case& c : cases) {
        const std::string path = SandboxFile(std::string(c.name) + ".tif");
        // Sample 0 is red and sample 2 adds 100, so red and blue are known at every checked pixel.
        // Rows 0, 7, 20 and columns 0, 17, 39 reach the first and last row and column, and in the
        // tiled case more than one tile.
        WriteTiff(path, 40, 21, c.out, [](int x, int y, int s) { return (x * 5 + y * 3 + s * 50) & 0xFF; });
        Dib d(Load(path));
        ASSERT_NE(d.h, nullptr) << c.name;
        EXPECT_EQ(d.bits(), 24) << c.name;
        BYTE px[3];
        for (int y : {0, 7, 20})
            for (int x : {0, 17, 39}) {
                d.bgr(x, y, px);
                EXPECT_EQ(px[2], (x * 5 + y * 3) & 0xFF) << c.name;
                EXPECT_EQ(px[0], (x * 5 + y * 3 + 100) & 0xFF) << c.name;
            }
    }
    const std::string grey = SandboxFile("grey.tif");
    WriteTiff(grey, 10, 3, {1, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS}, [](int x, int, int) { return x * 20; });
    Dib g(Load(grey));
    ASSERT_NE(g.h, nullptr);
    EXPECT_EQ(g.bits(), 8);
    // With width 10, the stride is 12, so element 9 is x 9 of the bottom stored row. Every row
    // holds x * 20, which gives 180.
    EXPECT_EQ(g.rows()[9], 180);
}

// Row by row, every kind of file gives the rows of its bitmap, top first,
// 8-bit pictures through their colour table; a JPEG of one scan is decoded
// holding a few rows, other files are held whole.
TEST_F(Ik5Test, RowsAreTheBitmapsRowsTopFirst)
{
    Dib src(Pattern(37, 23, true));
    const std::string jpg = SandboxFile("rows.jpg"), prog = SandboxFile("rows-prog.jpg"),
                      grey = SandboxFile("rows-grey.jpg"), cmyk = SandboxFile("rows-cmyk.jpg"),
                      pal = SandboxFile("rows-pal.png"), tif = SandboxFile("rows.tif"), bmp = SandboxFile("rows.bmp");
    ASSERT_EQ(Ik5().JpegFileSave(jpg.c_str(), src.h, 0, 90, 0, "", 0, "", "", ""), 1);
    ASSERT_EQ(Ik5().JpegFileSave(prog.c_str(), src.h, 1, 90, 0, "", 0, "", "", ""), 1);
    WriteJpeg(grey, 20, 10, {1, JCS_GRAYSCALE}, [](int x, int y, int) { return x * 12 + y; });
    WriteJpeg(cmyk, 16, 9, {4, JCS_CMYK}, [](int x, int, int c) { return c == 0 ? x * 15 : c == 3 ? 255 : 60; });
    std::vector<png_color> colours(16);
    for (int i = 0; i < 16; ++i)
        colours[i] = png_color{static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i), 7};
    WritePng(pal, 9, 5, {PNG_COLOR_TYPE_PALETTE, 4, colours}, [](int x, int y, int) { return (x + y) % 16; });
    ASSERT_EQ(Ik5().TiffFileSave(tif.c_str(), src.h, 0, 0, 0, "", 0, "", "", ""), 1);
    ASSERT_EQ(Ik5().BmpFileSave(bmp.c_str(), src.h, 0, 0, "", "", ""), 1);

    for (const std::string& path : {jpg, prog, grey, cmyk, pal, tif, bmp}) {
        Dib d(Load(path));
        ASSERT_NE(d.h, nullptr) << path;
        // Each file is loaded both whole and row by row. The rows must equal the whole bitmap's
        // pixels, top first, with palette entries already looked up.
        const Rows r = LoadRows(path);
        EXPECT_EQ(r.result, 1) << path;
        EXPECT_EQ(r.begins, 1) << path;
        ASSERT_EQ(r.w, d.w()) << path;
        ASSERT_EQ(r.h, d.hgt()) << path;
        ASSERT_EQ(static_cast<int>(r.order.size()), r.h) << path;
        for (int y = 0; y < r.h; ++y) {
            EXPECT_EQ(r.order[static_cast<size_t>(y)], y) << path;
            for (int x = 0; x < r.w; ++x) {
                BYTE px[3];
                d.bgr(x, y, px);
                ASSERT_EQ(std::memcmp(px, r.rows[static_cast<size_t>(y)].data() + x * 3, 3), 0)
                    << path << " x " << x << " row " << y;
            }
        }
        // Files other than the four JPEGs are held whole, so their decoder must report at least
        // the full bitmap size.
        if (path != jpg && path != prog && path != grey && path != cmyk) {
            EXPECT_GE(r.decoderBytes, static_cast<size_t>(d.hgt()) * static_cast<size_t>(d.stride())) << path;
        }
    }

    // The decoder's memory: a few rows for a JPEG of one scan, every
    // coefficient for a progressive one.
    Dib tall(Pattern(64, 800, true));
    // 64 pixels make 192 bytes a row, so the whole bitmap is 800 * 192 = 153600 bytes. A baseline
    // JPEG must need under an eighth of that, and a progressive one over half.
    const size_t whole = static_cast<size_t>(800) * CQzImage::StrideFor(64);
    const std::string tallJpg = SandboxFile("tall.jpg"), tallProg = SandboxFile("tall-prog.jpg");
    ASSERT_EQ(Ik5().JpegFileSave(tallJpg.c_str(), tall.h, 0, 90, 0, "", 0, "", "", ""), 1);
    ASSERT_EQ(Ik5().JpegFileSave(tallProg.c_str(), tall.h, 1, 90, 0, "", 0, "", "", ""), 1);
    EXPECT_LT(LoadRows(tallJpg).decoderBytes, whole / 8);
    EXPECT_GT(LoadRows(tallProg).decoderBytes, whole / 2);

    // Answering 0 stops the load at that row, and it fails.
    const Rows stopped = LoadRows(jpg, 5);
    // The 23-row JPEG gives rows 0 to 4, then fails.
    EXPECT_EQ(stopped.result, 0);
    EXPECT_EQ(stopped.order.size(), 5u);
}

// ---- damaged and hostile files ---------------------------------------------

std::vector<unsigned char> Truncated(const std::string& path, size_t keep)
{
    std::vector<unsigned char> d = ReadAll(path);
    // Keeps at most keep bytes; a shorter file stays whole.
    d.resize(std::min(keep, d.size()));
    return d;
}

TEST_F(Ik5Test, DamagedFilesFailCleanly)
{
    Dib src(Pattern(64, 48));
    const std::string jpg = SandboxFile("good.jpg"), png = SandboxFile("good.png"), tif = SandboxFile("good.tif"),
                      bmp = SandboxFile("good.bmp");
    ASSERT_EQ(Ik5().JpegFileSave(jpg.c_str(), src.h, 0, 90, 0, "", 0, "", "", ""), 1);
    ASSERT_EQ(Ik5().PngFileSave(png.c_str(), src.h, 0, 0, 0, 0, 0, "", 0, "", "", ""), 1);
    ASSERT_EQ(Ik5().TiffFileSave(tif.c_str(), src.h, 0, 0, 0, "", 0, "", "", ""), 1);
    ASSERT_EQ(Ik5().BmpFileSave(bmp.c_str(), src.h, 0, 0, "", "", ""), 1);

    struct Case {
        const char* name;
        std::vector<unsigned char> data;
    };
    std::vector<Case> cases;
    for (const std::string& good : {jpg, png, tif, bmp}) {
        const size_t size = ReadAll(good).size();
        // Each format is cut to half its length, and also to its first 30 bytes.
        cases.push_back({"truncated half", Truncated(good, size / 2)});
        cases.push_back({"truncated header", Truncated(good, 30)});
    }
    auto scrambled = [](const std::string& path, size_t from, size_t to) {
        std::vector<unsigned char> d = ReadAll(path);
        for (size_t i = from; i < to && i < d.size(); ++i)
            d[i] = 0xFF;
        return d;
    };
    std::vector<unsigned char> j = ReadAll(jpg);
    size_t dht = 0;
    // The search skips the 2-byte start marker. After a 0xFF 0xC4 marker, the 2-byte length and
    // one class byte take bytes up to offset 4, so bytes 5 to 20 are the 16 code counts, which are
    // set to 0xFF.
    for (size_t i = 2; i + 1 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == 0xC4) {
            dht = i;
            break;
        }
    ASSERT_NE(dht, 0u);
    cases.push_back({"jpeg bad huffman table", scrambled(jpg, dht + 5, dht + 21)});
    // PNG bytes 16 to 23 are IHDR's width and height.
    cases.push_back({"png bad header", scrambled(png, 16, 24)});
    // TIFF bytes 2 to 7 hold the version and the first directory's offset.
    cases.push_back({"tiff bad header", scrambled(tif, 2, 8)});
    // BMP bytes 14 to 29 span the info header size, width, height, planes and bit count.
    cases.push_back({"bmp bad header", scrambled(bmp, 14, 30)});
    // A PNG with one flipped byte inside its image data fails its checksum.
    std::vector<unsigned char> crc = ReadAll(png);
    crc[crc.size() / 2] ^= 0xFF;
    cases.push_back({"png crc", crc});
    cases.push_back({"empty", {}});
    cases.push_back({"garbage", std::vector<unsigned char>(1000, 0xFF)});
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = SandboxFile("damaged" + std::to_string(n++));
        WriteAll(path, c.data);
        // Every damaged file must fail both ways: FileLoad returns null, and FileLoadRows returns
        // 0. Anything FileLoad returns is still freed.
        HGLOBAL h = Load(path);
        EXPECT_EQ(h, nullptr) << c.name << " #" << n;
        if (h)
            Ik5().FreeMemory(h);
        EXPECT_EQ(LoadRows(path).result, 0) << c.name << " #" << n;
    }
    EXPECT_EQ(Load(SandboxFile("does-not-exist.jpg")), nullptr);
    int w = 0, h = 0;
    EXPECT_EQ(Ik5().FileImageSize(SandboxFile("does-not-exist.jpg").c_str(), &w, &h), 0);
}

TEST_F(Ik5Test, HostileDimensionsAreRefusedBeforeAllocating)
{
    // A PNG header announcing 100000 x 100000 (10^10 pixels), no data.
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 2, 0, 0, 0};
    // Without a correct checksum, the loader could reject the chunk for that alone. The CRC runs
    // bitwise over bytes 12 to 28, the IHDR type and its 13 data bytes, and is appended high byte
    // first.
    uint32_t crc = 0xFFFFFFFFu;   // the chunk's CRC-32 over type and data
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 3; i >= 0; --i)
        png.push_back(static_cast<unsigned char>(crc >> (i * 8)));
    WriteAll(SandboxFile("huge.png"), png);
    EXPECT_EQ(Load(SandboxFile("huge.png")), nullptr);

    // A JPEG whose frame header says 65000 x 65000.
    const std::string jpg = SandboxFile("small.jpg");
    WriteJpeg(jpg, 8, 8, {3, JCS_RGB}, [](int, int, int) { return 128; });
    std::vector<unsigned char> d = ReadAll(jpg);
    // In a frame header the marker is followed by a 2-byte length and a precision byte. So height
    // sits at i + 5 and width at i + 7, each high byte first: 0xFDE8 = 65000.
    for (size_t i = 0; i + 8 < d.size(); ++i)
        if (d[i] == 0xFF && d[i + 1] == 0xC0) {
            d[i + 5] = 0xFD;   // height 65000
            d[i + 6] = 0xE8;
            d[i + 7] = 0xFD;   // width 65000
            d[i + 8] = 0xE8;
            break;
        }
    WriteAll(SandboxFile("huge.jpg"), d);
    EXPECT_EQ(Load(SandboxFile("huge.jpg")), nullptr);

    // A progressive JPEG announcing 16000 x 16000 with the data of 8 x 8:
    // within the size limit, but its data ends early.
    const std::string prog = SandboxFile("prog-small.jpg");
    WriteJpeg(prog, 8, 8, {3, JCS_RGB, true}, [](int, int, int) { return 90; });
    std::vector<unsigned char> p = ReadAll(prog);
    for (size_t i = 0; i + 8 < p.size(); ++i)
        if (p[i] == 0xFF && p[i + 1] == 0xC2) {
            // This uses the same frame-header layout: 0x3E80 = 16000.
            p[i + 5] = 0x3E;   // 16000
            p[i + 6] = 0x80;
            p[i + 7] = 0x3E;
            p[i + 8] = 0x80;
            break;
        }
    WriteAll(SandboxFile("big-prog.jpg"), p);
    EXPECT_EQ(Load(SandboxFile("big-prog.jpg")), nullptr);

    // A BMP announcing 2^20 x 2^20 pixels in a 54-byte file.
    std::vector<unsigned char> bmp(54, 0);
    // Offset 10 says where the pixels start, 14 holds the info header size, 18 and 22 the
    // little-endian width and height, and 28 the bits per pixel. Setting the third byte of a size
    // to 0x10 makes 0x10 << 16 = 2^20.
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[10] = 54;
    bmp[14] = 40;
    bmp[20] = 0x10;   // width 2^20
    bmp[24] = 0x10;   // height 2^20
    bmp[28] = 24;
    WriteAll(SandboxFile("huge.bmp"), bmp);
    EXPECT_EQ(Load(SandboxFile("huge.bmp")), nullptr);
}

}  // namespace
