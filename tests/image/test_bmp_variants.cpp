// The image-file loader reads the BMP variants: RLE8 and RLE4, top-down
// rows, 16- and 32-bit pixels with and without bit fields, 1- and 4-bit
// palettes, V4 and V5 headers. Each file is written here by a small encoder
// and must load with the pixels of its uncompressed 24-bit twin.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "tests/image/test_image_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kW = 13;   // odd: row padding and odd RLE4 runs
// With seven rows, bottom-up and top-down files differ in every row except the middle one, y = 3.
constexpr int kH = 7;

// A colour with int channels; the encoder writes it in blue, green, red order.
struct Rgb {
    int r, g, b;
};

// Writes a 16-bit value with its low byte first, because BMP fields are little-endian.
void Put16(Bytes& d, unsigned v)
{
    d.push_back(static_cast<unsigned char>(v & 0xFF));
    d.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// Writes the low half first, then the high half.
void Put32(Bytes& d, std::uint32_t v)
{
    Put16(d, v & 0xFFFF);
    Put16(d, v >> 16);
}

// The parts of a BMP file the encoder varies.
struct BmpSpec {
    // The cases below use 1, 4, 8, 16, 24 or 32 bits; a refused case uses 2.
    int bits = 24;
    std::uint32_t compression = 0;     // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    std::uint32_t infoSize = 40;       // 40, 108 (V4) or 124 (V5)
    bool topDown = false;
    // With a 40-byte header the masks are written only under compression 3. V4 and V5 headers
    // carry them inside the header.
    std::uint32_t masks[3] = {0, 0, 0};   // red, green, blue
    std::vector<Rgb> palette;          // written with clrUsed = its size
};

// Headers, masks and palette, then the pixel data.
Bytes MakeBmp(const BmpSpec& s, const Bytes& pixels)
{
    // Only a 40-byte header with bit fields gets the three masks, 12 bytes, right after it.
    const bool masksAfterHeader = s.compression == 3 && s.infoSize == 40;
    // The pixel offset is the 14-byte file header, plus the info header, optional masks and 4
    // bytes per palette entry. For example, RLE8 with 16 colours gives 14 + 40 + 64 = 118.
    const std::uint32_t offBits = 14 + s.infoSize + (masksAfterHeader ? 12 : 0) +
                                  static_cast<std::uint32_t>(s.palette.size()) * 4;
    Bytes d;
    d.push_back('B');
    d.push_back('M');
    // The file size field is the pixel offset plus the pixel bytes.
    Put32(d, offBits + static_cast<std::uint32_t>(pixels.size()));
    // Two reserved 16-bit fields, both zero.
    Put32(d, 0);
    Put32(d, offBits);
    Put32(d, s.infoSize);
    Put32(d, kW);
    // A negative height marks top-down rows. The cast keeps the two's complement bits of -7.
    Put32(d, static_cast<std::uint32_t>(s.topDown ? -kH : kH));
    Put16(d, 1);
    Put16(d, static_cast<unsigned>(s.bits));
    Put32(d, s.compression);
    // The image size field is the pixel byte count, whatever the compression.
    Put32(d, static_cast<std::uint32_t>(pixels.size()));
    Put32(d, 2835);
    Put32(d, 2835);
    // clrUsed is the palette length, 0 for direct colour. clrImportant follows as 0.
    Put32(d, static_cast<std::uint32_t>(s.palette.size()));
    Put32(d, 0);
    if (s.infoSize > 40) {
        // V4/V5: the masks (and an alpha mask) head the extra fields; a
        // sRGB colour space tag, then zeros.
        for (std::uint32_t m : s.masks)
            Put32(d, m);
        Put32(d, 0);
        Put32(d, 0x73524742);   // 'sRGB'
        // Zero-fills up to 14 + infoSize, so the pixel offset computed above holds for 108- and
        // 124-byte headers.
        while (d.size() < 14 + s.infoSize)
            d.push_back(0);
    } else if (masksAfterHeader) {
        for (std::uint32_t m : s.masks)
            Put32(d, m);
    }
    // Each palette entry is blue, green, red and a zero byte.
    for (const Rgb& c : s.palette) {
        d.push_back(static_cast<unsigned char>(c.b));
        d.push_back(static_cast<unsigned char>(c.g));
        d.push_back(static_cast<unsigned char>(c.r));
        d.push_back(0);
    }
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

// The 24-bit twin: plain bottom-up rows of the given colours.
Bytes Twin(const std::function<Rgb(int x, int y)>& colour)
{
    // Each row of 13 pixels at 3 bytes is 39 bytes, padded to 40.
    Bytes rows;
    for (int y = kH - 1; y >= 0; --y) {   // y counts from the top
        for (int x = 0; x < kW; ++x) {
            const Rgb c = colour(x, y);
            rows.push_back(static_cast<unsigned char>(c.b));
            rows.push_back(static_cast<unsigned char>(c.g));
            rows.push_back(static_cast<unsigned char>(c.r));
        }
        // Every row starts at a multiple of 4, so the total size modulo 4 gives this row's
        // padding.
        while (rows.size() % 4)
            rows.push_back(0);
    }
    // The default spec is 24 bits, uncompressed, bottom-up, with no palette.
    return MakeBmp(BmpSpec{}, rows);
}

// Rows of a paletted image packed at 1, 4 or 8 bits, in file order.
Bytes PackIndexes(const std::function<int(int x, int y)>& index, int bits, bool topDown)
{
    Bytes out;
    for (int i = 0; i < kH; ++i) {
        // Top-down files start with y = 0; bottom-up files start with y = kH - 1.
        const int y = topDown ? i : kH - 1 - i;
        // Rows are rounded up to whole 32-bit words, so 13 pixels take 4 bytes at 1 bit, 8 at 4
        // bits and 16 at 8 bits.
        Bytes row((kW * bits + 31) / 32 * 4, 0);
        for (int x = 0; x < kW; ++x) {
            const int bit = x * bits;
            // Pixels fill each byte from the high bits down. At 4 bits, x = 1 starts at bit 4 and
            // shifts by 8 - 4 - 4 = 0, into the low nibble.
            row[bit / 8] |= static_cast<unsigned char>(index(x, y) << (8 - bits - bit % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// RLE8 or RLE4 data of an index image (bottom row first): runs of equal
// indexes (and, for RLE4, of two alternating ones), absolute runs of
// at least three, zero stretches skipped by deltas, rows of zeros skipped by
// a delta upwards, and the end-of-bitmap escape right after the last row
// that holds anything but zeros.
Bytes EncodeRle(const std::function<int(int x, int y)>& index, bool four)
{
    Bytes out;
    // Rows count in file order, bottom first, so row 0 is y = kH - 1.
    auto at = [&](int x, int row) { return index(x, kH - 1 - row); };
    // The last file row holding a nonzero index, or -1 when every row is zero, in which case only
    // the end escape is written.
    int lastUsed = -1;
    for (int row = 0; row < kH; ++row)
        for (int x = 0; x < kW; ++x)
            if (at(x, row) != 0)
                lastUsed = row;
    for (int row = 0; row <= lastUsed; ++row) {
        bool allZero = true;
        for (int x = 0; x < kW; ++x)
            allZero = allZero && at(x, row) == 0;
        if (allZero) {
            // A delta of 0 right and 1 up skips a whole zero row, and no end-of-line follows it.
            out.insert(out.end(), {0, 2, 0, 1});   // delta: up one row
            continue;
        }
        int x = 0;
        while (x < kW) {
            int run = 1;
            // The length of the run of equal indexes starting at x.
            while (x + run < kW && at(x + run, row) == at(x, row))
                ++run;
            // Three or more zeros are skipped with a delta rather than drawn. The twin expects
            // skipped pixels to load as palette entry 0.
            if (at(x, row) == 0 && run >= 3) {
                if (x + run == kW)
                    break;   // the end of line covers it
                out.insert(out.end(), {0, 2, static_cast<unsigned char>(run), 0});
                x += run;
                continue;
            }
            if (four) {
                // alt measures how far the pattern a, b, a, b repeats from x. A run of one index
                // also counts, so alt must exceed run to be used.
                int alt = 2;
                while (x + alt < kW && at(x + alt, row) == at(x + alt - 2, row))
                    ++alt;
                // An RLE4 run byte alternates its two nibbles. The alternating row y = 3 of
                // Index16 starts 12, 5, so its byte is 0xC5.
                if (alt >= 4 && alt > run) {
                    out.push_back(static_cast<unsigned char>(alt));
                    out.push_back(static_cast<unsigned char>(at(x, row) << 4 | at(x + 1, row)));
                    x += alt;
                    continue;
                }
            }
            if (run >= 2) {
                out.push_back(static_cast<unsigned char>(run));
                // For RLE4 a plain run repeats one index in both nibbles, for example 3 * 17 =
                // 0x33.
                out.push_back(static_cast<unsigned char>(four ? at(x, row) * 17 : at(x, row)));
                x += run;
                continue;
            }
            // lit grows the literal stretch until the next two pixels are equal, where a run can
            // take over.
            int lit = 1;
            while (x + lit < kW && !(x + lit + 1 < kW && at(x + lit, row) == at(x + lit + 1, row)))
                ++lit;
            // Absolute mode needs at least three pixels, so one or two pixels are sent as runs of
            // length 1.
            if (lit < 3) {
                for (int i = 0; i < lit; ++i) {
                    out.push_back(1);
                    // At RLE4 the index goes in the high nibble, the only pixel a run of 1 draws.
                    out.push_back(static_cast<unsigned char>(four ? at(x + i, row) << 4 : at(x + i, row)));
                }
            } else {
                // Absolute mode is escape 0, the pixel count, then the packed indexes.
                out.push_back(0);
                out.push_back(static_cast<unsigned char>(lit));
                Bytes packed;
                for (int i = 0; i < lit; ++i) {
                    if (!four)
                        packed.push_back(static_cast<unsigned char>(at(x + i, row)));
                    else if (i % 2 == 0)
                        packed.push_back(static_cast<unsigned char>(at(x + i, row) << 4));
                    else
                        packed.back() |= static_cast<unsigned char>(at(x + i, row));
                }
                // Absolute data is padded to an even number of bytes.
                if (packed.size() % 2)
                    packed.push_back(0);
                out.insert(out.end(), packed.begin(), packed.end());
            }
            x += lit;
        }
        // End-of-line is written only between rows. The end-of-bitmap escape follows the last used
        // row directly, and the zero rows above it are never written.
        if (row < lastUsed)
            out.insert(out.end(), {0, 0});   // end of line
    }
    out.insert(out.end(), {0, 1});   // end of bitmap
    return out;
}

// A palette of n colours computed from the index, each channel masked to a byte.
std::vector<Rgb> Palette(int n)
{
    std::vector<Rgb> p;
    for (int i = 0; i < n; ++i)
        p.push_back({(i * 53 + 7) & 0xFF, (i * 91 + 30) & 0xFF, (i * 29 + 200) & 0xFF});
    return p;
}

// Index patterns: runs, alternations, single pixels, a zero stretch inside
// a row, a row of zeros, and zero rows at the top (left to the end escape).
int Index16(int x, int y)
{
    if (y == 0 || y == 1)
        return 0;                          // top rows of zeros
    if (y == 4)
        return 0;                          // a row of zeros in between
    if (y == 2)
        return x < 5 ? 3 : (x < 9 ? 0 : 9);
    if (y == 3)
        return x % 2 ? 5 : 12;             // alternating
    if (y == 5)
        return (x * 7 + 3) % 16;           // all different: absolute runs
    return x < 6 ? 15 : (x == 6 ? 1 : 2);  // a run, a single, a run
}

// Index 1 lies on every third diagonal and 0 elsewhere, for the 2-colour palette.
int Index2(int x, int y) { return (x + y) % 3 == 0 ? 1 : 0; }

// Indexes run from 0 to 199, all within the 200-entry palette.
int Index256(int x, int y) { return (x * 37 + y * 11) % 200; }

// A bit field value with each channel filled at its own width.
std::uint32_t Pack(int r, int g, int b, const std::uint32_t (&masks)[3])
{
    // Shifts the value up to the mask's lowest set bit and keeps only the mask's bits. The mask
    // must be nonzero.
    auto place = [](int v, std::uint32_t mask) {
        int shift = 0;
        while (!((mask >> shift) & 1u))
            ++shift;
        return (static_cast<std::uint32_t>(v) << shift) & mask;
    };
    return place(r, masks[0]) | place(g, masks[1]) | place(b, masks[2]);
}

// The channel's largest value is the mask shifted down to bit 0, for example 0x07E0 gives 63. The
// mask must be nonzero.
int MaxOf(std::uint32_t mask)
{
    while (!(mask & 1u))
        mask >>= 1;
    return static_cast<int>(mask);
}

// A channel value in the mask's range and its 8-bit value, scaled with
// rounding.
int Channel(int x, int y, int c, std::uint32_t mask) { return (x * 5 + y * 9 + c * 13) % (MaxOf(mask) + 1); }
// Scales to 0..255 with rounding to the nearest value. At 5 bits, 16 gives (16 * 255 + 15) / 31 =
// 132, while an 8-bit channel maps each value to itself.
int Scaled(int v, std::uint32_t mask)
{
    const int max = MaxOf(mask);
    return (v * 255 + max / 2) / max;
}

// Pixel rows of 16 or 32 bits in file order.
Bytes PackFields(int bits, const std::uint32_t (&masks)[3], bool topDown)
{
    Bytes out;
    for (int i = 0; i < kH; ++i) {
        const int y = topDown ? i : kH - 1 - i;
        // Each row is padded from its own start: 13 pixels of 2 bytes make 26 bytes, padded to 28,
        // while 4-byte pixels make 52 and need no padding.
        const size_t start = out.size();
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t v =
                Pack(Channel(x, y, 0, masks[0]), Channel(x, y, 1, masks[1]), Channel(x, y, 2, masks[2]), masks);
            if (bits == 16)
                Put16(out, v);
            else
                Put32(out, v);
        }
        while ((out.size() - start) % 4)
            out.push_back(0);
    }
    return out;
}

// The fixture loads each written file back through the image core, so a variant and its twin can
// be compared.
class BmpVariants : public CodecModulesTest {
protected:

    // The file's pixels as the image core loads them; empty when it fails.
    static std::vector<BYTE> Load(const Bytes& file, const std::string& name)
    {
        const std::string path = SandboxFile(name);
        WriteAll(path, file);
        CQzImage img;
        // A failed load returns an empty vector, which the cases read as refusal.
        if (!img.LoadImageFile(path))
            return {};
        EXPECT_EQ(img.width, kW);
        EXPECT_EQ(img.height, kH);
        // Copies the whole loaded layer so two loads can be compared byte for byte.
        return std::vector<BYTE>(img.pixels, img.pixels + img.LayerSize());
    }
};

TEST_F(BmpVariants, LoadWithThePixelsOfTheirTwentyFourBitTwins)
{
    const std::vector<Rgb> pal16 = Palette(16), pal2 = Palette(2), pal200 = Palette(200);
    auto paletted = [](const std::vector<Rgb>& pal, int (*index)(int, int)) {
        // Captures the palette by value so the colour function outlives this lambda.
        return [pal, index](int x, int y) { return pal[static_cast<size_t>(index(x, y))]; };
    };
    // Gives the expected colour of a bit-field pixel, with each channel scaled from its mask's
    // width to 8 bits.
    auto fields = [](const std::uint32_t(&m)[3]) {
        const std::uint32_t r = m[0], g = m[1], b = m[2];
        return [r, g, b](int x, int y) {
            return Rgb{Scaled(Channel(x, y, 0, r), r), Scaled(Channel(x, y, 1, g), g), Scaled(Channel(x, y, 2, b), b)};
        };
    };
    // Direct colours for the 24-bit cases, each channel masked to a byte.
    auto source = [](int x, int y) { return Rgb{(x * 19 + y) & 0xFF, (x + y * 23) & 0xFF, (x * y * 5) & 0xFF}; };

    const std::uint32_t m555[3] = {0x7C00, 0x03E0, 0x001F};
    const std::uint32_t m565[3] = {0xF800, 0x07E0, 0x001F};
    const std::uint32_t m444[3] = {0x0F00, 0x00F0, 0x000F};
    const std::uint32_t m888[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    // Red sits in the lowest byte and blue in the third, the reverse of m888.
    const std::uint32_t mRgbx[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    // Ten bits per channel: MaxOf gives 1023, and Scaled brings each value down to 8 bits with
    // rounding.
    const std::uint32_t m101010[3] = {0x3FF00000, 0x000FFC00, 0x000003FF};

    struct Case {
        const char* name;
        BmpSpec spec;
        Bytes pixels;
        std::function<Rgb(int, int)> colour;
    };
    auto spec = [](int bits, std::uint32_t compression, std::uint32_t infoSize, bool topDown,
                   const std::uint32_t(&masks)[3], std::vector<Rgb> palette) {
        BmpSpec s;
        s.bits = bits;
        s.compression = compression;
        s.infoSize = infoSize;
        s.topDown = topDown;
        // Copies all three masks; sizeof on the array reference gives 12 bytes.
        std::memcpy(s.masks, masks, sizeof masks);
        s.palette = std::move(palette);
        return s;
    };
    const std::uint32_t none[3] = {0, 0, 0};
    // Rows of 24-bit source colours in file order, each padded to 4 bytes.
    auto rows24 = [&](bool topDown) {
        Bytes out;
        for (int i = 0; i < kH; ++i) {
            const int y = topDown ? i : kH - 1 - i;
            for (int x = 0; x < kW; ++x) {
                const Rgb c = source(x, y);
                out.insert(out.end(), {static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.g),
                                       static_cast<unsigned char>(c.r)});
            }
            while (out.size() % 4)
                out.push_back(0);
        }
        return out;
    };
    const std::vector<Case> cases = {
        {"RLE8", spec(8, 1, 40, false, none, pal16), EncodeRle(Index16, false), paletted(pal16, Index16)},
        {"RLE8 wide palette", spec(8, 1, 40, false, none, pal200), EncodeRle(Index256, false),
         paletted(pal200, Index256)},
        {"RLE4", spec(4, 2, 40, false, none, pal16), EncodeRle(Index16, true), paletted(pal16, Index16)},
        {"1-bit", spec(1, 0, 40, false, none, pal2), PackIndexes(Index2, 1, false), paletted(pal2, Index2)},
        {"1-bit top-down", spec(1, 0, 40, true, none, pal2), PackIndexes(Index2, 1, true), paletted(pal2, Index2)},
        {"4-bit", spec(4, 0, 40, false, none, pal16), PackIndexes(Index16, 4, false), paletted(pal16, Index16)},
        {"4-bit top-down", spec(4, 0, 40, true, none, pal16), PackIndexes(Index16, 4, true),
         paletted(pal16, Index16)},
        {"8-bit top-down", spec(8, 0, 40, true, none, pal200), PackIndexes(Index256, 8, true),
         paletted(pal200, Index256)},
        {"24-bit top-down", spec(24, 0, 40, true, none, {}), rows24(true), source},
        {"16-bit 5-5-5", spec(16, 0, 40, false, none, {}), PackFields(16, m555, false), fields(m555)},
        {"16-bit bit fields 5-6-5", spec(16, 3, 40, false, m565, {}), PackFields(16, m565, false), fields(m565)},
        {"16-bit bit fields 4-4-4 top-down", spec(16, 3, 40, true, m444, {}), PackFields(16, m444, true),
         fields(m444)},
        {"32-bit", spec(32, 0, 40, false, none, {}), PackFields(32, m888, false), fields(m888)},
        {"32-bit bit fields RGBX", spec(32, 3, 40, false, mRgbx, {}), PackFields(32, mRgbx, false), fields(mRgbx)},
        {"32-bit bit fields 10-10-10", spec(32, 3, 40, false, m101010, {}), PackFields(32, m101010, false),
         fields(m101010)},
        {"V4 16-bit bit fields", spec(16, 3, 108, false, m565, {}), PackFields(16, m565, false), fields(m565)},
        {"V5 32-bit bit fields top-down", spec(32, 3, 124, true, mRgbx, {}), PackFields(32, mRgbx, true),
         fields(mRgbx)},
        {"V5 24-bit", spec(24, 0, 124, false, m888, {}), rows24(false), source},
        {"V5 RLE8", spec(8, 1, 124, false, none, pal16), EncodeRle(Index16, false), paletted(pal16, Index16)},
        {"V4 4-bit", spec(4, 0, 108, false, none, pal16), PackIndexes(Index16, 4, false), paletted(pal16, Index16)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = MakeBmp(c.spec, c.pixels);
        // Each variant and twin gets its own file name, so no load reads another case's file.
        const std::vector<BYTE> got = Load(file, "variant" + std::to_string(n) + ".bmp");
        const std::vector<BYTE> want = Load(Twin(c.colour), "twin" + std::to_string(n) + ".bmp");
        ++n;
        // An empty twin would mean the plain 24-bit load failed, leaving nothing to compare
        // against.
        ASSERT_FALSE(want.empty());
        ASSERT_FALSE(got.empty());
        EXPECT_TRUE(got == want);
        // The header-only size query reads it too.
        int w = 0, h = 0;
        // n has already advanced, so n - 1 names this case's variant. The size query is expected
        // to return 1 along with the size.
        EXPECT_EQ(Ik5().FileImageSize(SandboxFile("variant" + std::to_string(n - 1) + ".bmp").c_str(), &w, &h), 1);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
    }
}

TEST_F(BmpVariants, DamagedOrHostileCompressedDataFailsOrStaysInside)
{
    const std::vector<Rgb> pal16 = Palette(16);
    BmpSpec rle8;
    rle8.bits = 8;
    rle8.compression = 1;
    rle8.palette = pal16;
    BmpSpec rle4 = rle8;
    rle4.bits = 4;
    rle4.compression = 2;
    const Bytes good8 = EncodeRle(Index16, false);
    const Bytes good4 = EncodeRle(Index16, true);
    // Returns a copy truncated to keep bytes.
    auto cut = [](Bytes d, size_t keep) {
        d.resize(keep);
        return d;
    };
    // An RLE4 absolute run of 40 pixels, 20 bytes of 0x12, on a 13-pixel row, followed by end of
    // bitmap.
    Bytes absoluteWide = {0, 40};
    absoluteWide.insert(absoluteWide.end(), 20, 0x12);
    absoluteWide.insert(absoluteWide.end(), {0, 1});
    struct Case {
        const char* name;
        BmpSpec spec;
        Bytes data;
        bool loads;
    };
    // The missing-escape case drops the final 0, 1. The every-row-ended case holds seven
    // end-of-line escapes, one per row, and is expected to load without that escape.
    const std::vector<Case> cases = {
        {"RLE8 cut in half", rle8, cut(good8, good8.size() / 2), false},
        {"RLE4 cut in half", rle4, cut(good4, good4.size() / 2), false},
        {"RLE8 without end escape", rle8, cut(good8, good8.size() - 2), false},
        {"RLE8 empty", rle8, {}, false},
        {"RLE8 absolute run past the data", rle8, {0, 200, 1, 2, 3}, false},
        {"RLE4 absolute run past the data", rle4, {0, 255, 0x12}, false},
        {"RLE8 delta without its bytes", rle8, {0, 2, 1}, false},
        // Runs past the right edge are clipped; deltas past the top end it.
        {"RLE8 run past the row", rle8, {255, 7, 255, 8, 0, 0, 0, 1}, true},
        {"RLE4 absolute past the row", rle4, absoluteWide, true},
        {"RLE8 delta past the top", rle8, {3, 1, 0, 2, 255, 255, 9, 9}, true},
        {"RLE8 delta far right then pixels", rle8, {0, 2, 250, 0, 4, 5, 0, 1}, true},
        {"RLE8 every row ended", rle8, Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = MakeBmp(c.spec, c.data);
        const std::vector<BYTE> got = Load(file, "hostile" + std::to_string(n++) + ".bmp");
        // Loading must succeed exactly when the case says it should.
        EXPECT_EQ(!got.empty(), c.loads);
    }

    // Headers that promise more than the file holds, or combinations no
    // writer makes.
    BmpSpec topDownRle = rle8;
    // A top-down height combined with RLE compression.
    topDownRle.topDown = true;
    BmpSpec rleWrongBits = rle8;
    // RLE8 compression declared with 4 bits per pixel.
    rleWrongBits.bits = 4;
    BmpSpec fields24;
    // Bit fields declared on a 24-bit image.
    fields24.compression = 3;
    fields24.masks[0] = 0xFF0000;
    fields24.masks[1] = 0xFF00;
    fields24.masks[2] = 0xFF;
    BmpSpec bits2;
    bits2.bits = 2;
    bits2.palette = Palette(4);
    BmpSpec short16;
    short16.bits = 16;
    // The rows-missing case is one byte short of seven padded rows of 28 bytes. The masks case is
    // cut to 60 bytes, while its masks take bytes 54 to 65.
    const std::vector<std::pair<const char*, Bytes>> refused = {
        {"top-down RLE", MakeBmp(topDownRle, good8)},
        {"RLE8 of 4 bits", MakeBmp(rleWrongBits, good8)},
        {"bit fields of 24 bits", MakeBmp(fields24, Bytes(kH * 40, 0))},
        {"2 bits", MakeBmp(bits2, Bytes(kH * 4, 0))},
        {"16 bits, rows missing", MakeBmp(short16, Bytes(kH * 28 - 1, 0))},
        {"masks beyond the file", cut(MakeBmp(BmpSpec{16, 3, 40, false, {0xF800, 0x7E0, 0x1F}, {}}, {}), 60)},
    };
    for (const auto& [name, file] : refused) {
        SCOPED_TRACE(name);
        // All refused files share one name, each written over the last one before it is loaded.
        EXPECT_TRUE(Load(file, "refused.bmp").empty());
    }
}

}  // namespace
