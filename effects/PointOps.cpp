// Point operations: each output pixel follows from the same pixel of the
// input (or from it and the mean colour of the layer). Per-channel rules are
// turned into 256-entry tables once per call.
#include <cstdint>

#include "effects/ChannelMeans.h"
#include "effects/EffectCommon.h"
#include "platform/sys/MessageBox.h"

using namespace qzfx;

namespace {

// One 256-entry table per channel. ApplyTables looks up byte 0 of each pixel in b, byte 1 in g and
// byte 2 in r, so a rule fills the tables by colour name and the blue, green, red byte order is
// handled in one place.
struct Lut3 {
    BYTE b[256];
    BYTE g[256];
    BYTE r[256];
};

// Channel offsets in 16-bit arithmetic, clamped.
Lut3 OffsetTables(int red, int green, int blue)
{
    Lut3 t;
    for (int v = 0; v < 256; ++v) {
        // For example, v = 230 with red = 40 gives 270, which is stored as 255; v = 10 with red =
        // -40 is stored as 0.
        t.r[v] = ClampChannel(v + red);
        t.g[v] = ClampChannel(v + green);
        t.b[v] = ClampChannel(v + blue);
    }
    return t;
}

// Each byte is read before the same byte is written, so src and dst may be the same buffer.
// ChangeOverRGB and ColorOverAverage rely on this to work in place.
void ApplyTables(const CQzImage& img, const BYTE* src, BYTE* dst, bool progress, const Lut3& t)
{
    const int W = img.width;
    MapRows(img, src, dst, progress, [&](const BYTE* s, BYTE* d, int) {
        for (int x = 0; x < W; ++x) {
            d[3 * x + 0] = t.b[s[3 * x + 0]];
            d[3 * x + 1] = t.g[s[3 * x + 1]];
            d[3 * x + 2] = t.r[s[3 * x + 2]];
        }
    });
}

// A pixel where takesColour(x, y) holds becomes the given colour; every other pixel copies the
// source. Here y is the row index as MapRows counts it.
template <typename Pick>
void PatternFilter(CQzImage& img, COLORREF color, Pick&& takesColour)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels)
        return;
    const BYTE cr = GetRValue(color), cg = GetGValue(color), cb = GetBValue(color);
    const int W = img.width;
    MapRows(img, img.srcPixels, img.pixels, true, [&](const BYTE* s, BYTE* d, int y) {
        for (int x = 0; x < W; ++x) {
            BYTE* o = d + 3 * x;
            if (takesColour(x, y)) {
                o[0] = cb;
                o[1] = cg;
                o[2] = cr;
            } else {
                o[0] = s[3 * x + 0];
                o[1] = s[3 * x + 1];
                o[2] = s[3 * x + 2];
            }
        }
    });
}

}  // namespace

void qzfx::ChannelMeans(const CQzImage& img, const BYTE* layer, int& mr, int& mg, int& mb)
{
    std::uint64_t sb = 0, sg = 0, sr = 0;
    const int W = img.width;
    MapRows(img, layer, const_cast<BYTE*>(layer), false, [&](const BYTE* s, BYTE*, int) {
        for (int x = 0; x < W; ++x) {
            sb += s[3 * x + 0];
            sg += s[3 * x + 1];
            sr += s[3 * x + 2];
        }
    });
    // The pixel count is formed in 64 bits so that width × height cannot wrap an int. An empty
    // layer leaves all three means at 0.
    const std::uint64_t n = static_cast<std::uint64_t>(img.width) * static_cast<std::uint64_t>(img.height);
    mr = mg = mb = 0;
    if (n == 0)
        return;
    mr = static_cast<int>(sr / n);
    mg = static_cast<int>(sg / n);
    mb = static_cast<int>(sb / n);
}

// ---- channel offsets ----------------------------------------------------------

void CQzImage::ChangeRGB(short red, short green, short blue)
{
    // The offsets are applied to srcPixels and written into pixels. Repeating the call with the
    // same values therefore gives the same result instead of compounding.
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    ApplyTables(*this, srcPixels, pixels, true, OffsetTables(red, green, blue));
}

void CQzImage::ChangeBrightness(short amount) { ChangeRGB(amount, amount, amount); }

// Without an over layer this shows a message and changes nothing. Otherwise it edits overPixels in
// place, so successive calls add up.
void CQzImage::ChangeOverRGB(short red, short green, short blue)
{
    if (!overPixels) {
        AfxMessageBox("void CQzImage::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。", MB_OK);
        return;
    }
    ApplyTables(*this, overPixels, overPixels, false, OffsetTables(red, green, blue));
    overChanged = 1;
}

// ---- complementary balance ----------------------------------------------------

void CQzImage::ChangeCMY(short cyan, short magenta, short yellow)
{
    // Each complementary amount lowers its own channel by three times its value and raises the
    // other two. For example, cyan = 10 with the others at 0 gives red -30, green +10 and blue
    // +10. overChanged is set even when there is no source.
    EnsureLayer(*this, overPixels);
    if (srcPixels)
        ApplyTables(*this, srcPixels, overPixels, false,
                    OffsetTables(-3 * cyan + magenta + yellow, cyan - 3 * magenta + yellow,
                                 cyan + magenta - 3 * yellow));
    overChanged = 1;
}

void CQzImage::ChangeOverCyan(short a)
{
    // For example, a = 20 gives red -60 while green and blue each gain 20.
    ChangeOverRGB(static_cast<short>(-3 * a), a, a);
}

void CQzImage::ChangeOverMagenta(short a)
{
    ChangeOverRGB(a, static_cast<short>(-3 * a), a);
}

void CQzImage::ChangeOverYellow(short a)
{
    ChangeOverRGB(a, a, static_cast<short>(-3 * a));
}

void CQzImage::ChangeOverCMY(short cyan, short magenta, short yellow)
{
    // These are three separate in-place passes, each clamped, so the result can differ from one
    // combined offset. With red at 250 and cyan = magenta = yellow = -10, red goes 280→255, then
    // 245, then 235. ChangeCMY's single offset of +10 would instead give 260, stored as 255.
    ChangeOverCyan(cyan);
    ChangeOverMagenta(magenta);
    ChangeOverYellow(yellow);
}

// ---- mean-colour shift --------------------------------------------------------------

void CQzImage::ColorAverage(BYTE red, BYTE green, BYTE blue)
{
    // Each channel is shifted so the source's mean lands on the requested value, apart from
    // clamping. For example, a red mean of 100 with red = 120 adds 20 to every red byte.
    EnsureLayer(*this, overPixels);
    if (srcPixels) {
        int mr, mg, mb;
        ChannelMeans(*this, srcPixels, mr, mg, mb);
        ApplyTables(*this, srcPixels, overPixels, false, OffsetTables(red - mr, green - mg, blue - mb));
    }
    overChanged = 1;
}

// The means are taken from overPixels before the tables are built, and the tables are then applied
// in place.
void CQzImage::ColorOverAverage(BYTE red, BYTE green, BYTE blue)
{
    if (!overPixels) {
        AfxMessageBox("void CQzImage::ColorOverAverage(BYTE red, BYTE green, BYTE blue) overPixelsが存在しません。", MB_OK);
        return;
    }
    int mr, mg, mb;
    ChannelMeans(*this, overPixels, mr, mg, mb);
    ApplyTables(*this, overPixels, overPixels, false, OffsetTables(red - mr, green - mg, blue - mb));
    overChanged = 1;
}

// ---- fill, gamma, negative, grey, posterize, two levels -----------------------------

void CQzImage::FillColor(BYTE red, BYTE green, BYTE blue)
{
    // The source layer is not read, so the fill works even without srcPixels.
    EnsureLayer(*this, pixels);
    const int W = width;
    MapRows(*this, pixels, pixels, true, [&](const BYTE*, BYTE* d, int) {
        for (int x = 0; x < W; ++x) {
            d[3 * x + 0] = blue;
            d[3 * x + 1] = green;
            d[3 * x + 2] = red;
        }
    });
}

// Each channel value is scaled to 0..1, raised to 1/gamma and scaled back. For example, v = 64
// with red = 2 gives about 0.251, whose square root is about 0.501, and 255 × 0.501 becomes 127. A
// gamma above 1 brightens the mid-tones.
void CQzImage::ChangeGamma(double red, double green, double blue)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    Lut3 t;
    for (int v = 0; v < 256; ++v) {
        const double base = v * 0.00392156862745098;
        t.r[v] = TruncClamp(255.0 * std::pow(base, 1.0 / red));
        t.g[v] = TruncClamp(255.0 * std::pow(base, 1.0 / green));
        t.b[v] = TruncClamp(255.0 * std::pow(base, 1.0 / blue));
    }
    ApplyTables(*this, srcPixels, pixels, true, t);
}

void CQzImage::Invert()
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    // The loop covers exactly width × 3 bytes per row, so any row padding is left untouched.
    const int n = width * 3;
    MapRows(*this, srcPixels, pixels, true, [&](const BYTE* s, BYTE* d, int) {
        for (int i = 0; i < n; ++i)
            d[i] = static_cast<BYTE>(255 - s[i]);
    });
}

void CQzImage::ToGray()
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    const int W = width;
    // The luma's three products for every byte value: the same doubles the
    // sum takes, added in the same order.
    double pg[256], pr[256], pb[256];
    for (int v = 0; v < 256; ++v) {
        pg[v] = 0.59 * v;
        pr[v] = 0.30 * v;
        pb[v] = 0.11 * v;
    }
    MapRowsShared(*this, srcPixels, pixels, true, [&](const BYTE* s, BYTE* d, int) {
        for (int x = 0; x < W; ++x) {
            const BYTE* p = s + 3 * x;
            // For example, blue 0, green 200 and red 100 give 118 + 30 + 0 = 148 for all three
            // channels.
            const BYTE g = TruncClamp(pg[p[1]] + pr[p[2]] + pb[p[0]]);
            d[3 * x + 0] = g;
            d[3 * x + 1] = g;
            d[3 * x + 2] = g;
        }
    });
}

void CQzImage::Posterize(int levels)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    // Fewer than one level behaves as one (everything 255); more than 255
    // levels as 255, the finest steps that still have a width.
    if (levels < 1)
        levels = 1;
    if (levels > 255)
        levels = 255;
    // With levels = 4, q = 63. Then v = 100 gives k = 1 and output 126, v = 0 gives output 63, and
    // v = 200 gives k = 3, the top band, which outputs 255.
    const int q = 255 / levels;
    Lut3 t;
    for (int v = 0; v < 256; ++v) {
        int k = v / q;
        if (k > levels - 1)
            k = levels - 1;
        const BYTE out = static_cast<BYTE>(k == levels - 1 ? 255 : (k + 1) * q);
        t.r[v] = t.g[v] = t.b[v] = out;
    }
    ApplyTables(*this, srcPixels, pixels, true, t);
}

void CQzImage::ToBinary(int threshold)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    const int W = width;
    // Only a luma strictly above the threshold becomes white. A luma equal to the threshold
    // becomes black.
    const double t = threshold;
    MapRowsShared(*this, srcPixels, pixels, true, [&](const BYTE* s, BYTE* d, int) {
        for (int x = 0; x < W; ++x) {
            const BYTE* p = s + 3 * x;
            const BYTE v = LumaGRB(p[2], p[1], p[0]) > t ? 255 : 0;
            d[3 * x + 0] = v;
            d[3 * x + 1] = v;
            d[3 * x + 2] = v;
        }
    });
}

// ---- patterned colour filters ---------------------------------------------------------

void CQzImage::ColorFilterHighDensity(COLORREF color)
{
    // The colour goes wherever x or y is odd, which is three pixels of every 2×2 block.
    PatternFilter(*this, color, [](int x, int y) { return (x & 1) || (y & 1); });
}

void CQzImage::ColorFilterMediumDensity(COLORREF color)
{
    // This is a checkerboard pattern, half the pixels, with (0, 0) taking the colour.
    PatternFilter(*this, color, [](int x, int y) { return ((x ^ y) & 1) == 0; });
}

void CQzImage::ColorFilterLowDensity(COLORREF color)
{
    // Only pixels where both x and y are odd take the colour, which is one pixel of every 2×2
    // block.
    PatternFilter(*this, color, [](int x, int y) { return (x & 1) && (y & 1); });
}

// ---- lighter of two -------------------------------------------------------------------

void CQzImage::LightenWithSource()
{
    // Whether pixels existed is recorded before EnsureLayer runs. A layer it has just created gets
    // a plain copy of the source, while an existing layer keeps the larger of the two bytes at
    // each position.
    const bool fresh = pixels == nullptr;
    EnsureLayer(*this, pixels);
    if (srcPixels) {
        const int n = width * 3;
        MapRows(*this, srcPixels, pixels, true, [&](const BYTE* s, BYTE* d, int) {
            if (fresh) {
                for (int i = 0; i < n; ++i)
                    d[i] = s[i];
            } else {
                for (int i = 0; i < n; ++i)
                    d[i] = s[i] > d[i] ? s[i] : d[i];
            }
        });
    }
    overChanged = 1;
}
