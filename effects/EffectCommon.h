#pragma once
// Shared ground of the effect operations: channel clamping, truncation, the
// luma sums, the hue/saturation/brightness model, border reflection, layer
// allocation, the row walk with its progress steps and the seeded generator.
//
// Every effect family in effects/ builds on these helpers so that the
// arithmetic (sum orders, truncation points, precision) is written once.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "effects/PixelPlane.h"
#include "image/QzImage.h"
#include "image/RowBlocks.h"
#include "platform/sys/CRand.h"
#include "platform/sys/Progress.h"
#include "platform/sys/Types.h"

namespace qzfx {

// ---------------------------------------------------------------------------
// Clamping and truncation

// A channel result taken as a signed 16-bit value and clamped to 0..255.
inline BYTE ClampChannel(int v)
{
    const int s = static_cast<short>(v);
    return static_cast<BYTE>(s < 0 ? 0 : (s > 255 ? 255 : s));
}

// An int clamped to 0..255 without the 16-bit step (the convolution sums are
// 32-bit and clamp as such).
inline BYTE ClampInt(int v)
{
    return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Truncation toward zero of a double that is known to fit an int.
inline int Trunc(double v) { return static_cast<int>(v); }

// A double truncated toward zero and clamped to 0..255 (values between -1 and
// 0 truncate to 0, so "truncate, then clamp" and "clamp, then truncate" agree).
// NaN gives 0.
inline BYTE TruncClamp(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<BYTE>(static_cast<int>(v));
}

// ---------------------------------------------------------------------------
// Luma. The three products are summed in double precision in the order the
// name gives; the order changes the truncated result of some pixels.

// 0.30 R + 0.59 G + 0.11 B (the colour model's Y).
inline double LumaRGB(int r, int g, int b) { return 0.30 * r + 0.59 * g + 0.11 * b; }
// 0.59 G + 0.30 R + 0.11 B (greyscale, two levels, oil painting, metal).
inline double LumaGRB(int r, int g, int b) { return 0.59 * g + 0.30 * r + 0.11 * b; }
// 0.11 B + 0.59 G + 0.30 R (sand art and its relatives).
inline double LumaBGR(int r, int g, int b) { return 0.11 * b + 0.59 * g + 0.30 * r; }

// ---------------------------------------------------------------------------
// Hue, saturation and brightness on the colour differences B - Y and R - Y.

constexpr double kPi = 3.14159265358979;
constexpr double kDegToRad = 0.005555555555555556;   // 1/180
constexpr double kInvGreen = 1.6949152542372883;     // 1/0.59

struct Hsb {
    double y;     // brightness (luma, unclamped)
    double u;     // B - Y
    double v;     // R - Y
    double s;     // saturation: distance of (U, V) from the origin
    double h;     // hue in degrees, -180..180 (0 towards blue, 90 towards red)
};

inline Hsb HsbFromRGB(int r, int g, int b)
{
    Hsb c;
    c.y = LumaRGB(r, g, b);
    c.u = 0.89 * b - (0.30 * r + 0.59 * g);
    c.v = 0.70 * r - 0.59 * g - 0.11 * b;
    c.s = std::sqrt(c.u * c.u + c.v * c.v);
    c.h = std::atan2(c.v, c.u) * 180.0 / kPi;
    return c;
}

// Channels of (Y, S, H): each value truncated and then clamped.
inline void HsbToRGB(double y, double s, double hueDeg, BYTE& r, BYTE& g, BYTE& b)
{
    const double h = hueDeg * kPi * kDegToRad;
    const double sn = std::sin(h);
    const double cs = std::cos(h);
    r = TruncClamp(y + s * sn);
    b = TruncClamp(y + s * cs);
    g = TruncClamp(y + s * (-0.30 * sn - 0.11 * cs) * kInvGreen);
}

// ---------------------------------------------------------------------------
// Border reflection: a coordinate before the first index reads its mirror
// image through index 0, one past the last index its mirror image through the
// last index (the edge itself is not repeated). The result is then clamped
// into 0..n-1, so images smaller than a window still read inside the layer.
inline int Reflect(int c, int n)
{
    if (c < 0)
        c = -c;
    else if (c > n - 1)
        c = 2 * (n - 1) - c;
    if (c < 0)
        c = 0;
    else if (c > n - 1)
        c = n - 1;
    return c;
}

// A coordinate clamped into 0..n-1 (the last guard of the window filters
// whose reflections are taken through the window centre).
inline int ClampIndex(int c, int n) { return c < 0 ? 0 : (c > n - 1 ? n - 1 : c); }

// ---------------------------------------------------------------------------
// Layers

// The layer allocated zero-filled at the image's full size when absent.
inline BYTE* EnsureLayer(const CQzImage& img, BYTE*& layer)
{
    if (!layer)
        layer = CQzImage::AllocLayer(img.width, img.height, true);
    return layer;
}

// A view on one layer: row y starts at base + y * stride (row 0 the bottom).
struct Layer {
    BYTE* base;
    int stride;
    BYTE* Row(int y) const { return base + static_cast<std::ptrdiff_t>(y) * stride; }
};

inline Layer LayerOf(const CQzImage& img, BYTE* buffer) { return Layer{buffer, img.Stride()}; }

// The image as a plane from its source copy into its pixels, with progress.
// The pixels are made when absent; false, with nothing to do, without a
// source copy or for an empty image.
inline bool ImagePlane(CQzImage& img, PixelPlane& p)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels || img.width <= 0 || img.height <= 0)
        return false;
    p = PixelPlane{img.srcPixels, img.pixels, img.Stride(), img.width, img.height, true};
    return true;
}

// ---------------------------------------------------------------------------
// The row walk. Rows in storage order (bottom row first); before each row the
// main progress bar advances by one. fn(y) does the row's work.
template <typename Fn>
inline void ForEachRow(int height, Fn&& fn)
{
    for (int y = 0; y < height; ++y) {
        AdvanceProgress();
        fn(y);
    }
}

// The same walk without progress steps.
template <typename Fn>
inline void ForEachRowQuiet(int height, Fn&& fn)
{
    for (int y = 0; y < height; ++y)
        fn(y);
}

// Pixel rows of two layers walked together in storage order: fn(s, d, y)
// gets row y of the source and of the destination (they may be the same
// layer). With progress, the bar advances by one before each row.
template <typename Fn>
inline void MapRows(const CQzImage& img, const BYTE* src, BYTE* dst, bool progress, Fn&& fn)
{
    const std::ptrdiff_t stride = img.Stride();
    for (int y = 0; y < img.height; ++y) {
        if (progress)
            AdvanceProgress();
        fn(src + y * stride, dst + y * stride, y);
    }
}

// Rows of two layers shared among the row threads when the image is large
// enough, handed over as runs: fn(s, d, y0, y1) computes rows y0 .. y1 - 1,
// s and d pointing at row y0 of the source and the destination, each row on
// its own (a run may keep what helps its rows, such as a table of results,
// as long as every row comes out as it would alone). With progress the bar
// advances by one per row, on the calling thread, as the rows get done.
template <typename Fn>
inline void MapRowRangesShared(const CQzImage& img, const BYTE* src, BYTE* dst, bool progress, Fn&& fn)
{
    const std::ptrdiff_t stride = img.Stride();
    auto rows = [&](int y0, int y1) { fn(src + y0 * stride, dst + y0 * stride, y0, y1); };
    const bool parallel = rowblocks::Worthwhile(img.width, img.height);
    if (progress)
        rowblocks::RunStepped(img.height, parallel, img.height, [] { AdvanceProgress(); }, rows);
    else
        rowblocks::RunQuiet(img.height, parallel, rows);
}

// The same walk with the rows shared among the row threads when the image is
// large enough: fn must compute each row on its own and touch nothing but
// its row. The progress steps (one per row) stay on the calling thread,
// taken as the rows get done.
template <typename Fn>
inline void MapRowsShared(const CQzImage& img, const BYTE* src, BYTE* dst, bool progress, Fn&& fn)
{
    const std::ptrdiff_t stride = img.Stride();
    MapRowRangesShared(img, src, dst, progress, [&](const BYTE* s, BYTE* d, int y0, int y1) {
        for (int y = y0; y < y1; ++y, s += stride, d += stride)
            fn(s, d, y);
    });
}

// Every pixel of the pixels from its pixel of the source copy and its place:
// fn(s, d, x, y) with the source and destination pixel (blue, green, red),
// rows in storage order with a progress step before each. The pixels are
// made when absent; nothing is done without a source copy.
template <typename Fn>
inline void MapSourcePixels(CQzImage& img, Fn&& fn)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels)
        return;
    const int W = img.width;
    MapRows(img, img.srcPixels, img.pixels, true, [&](const BYTE* s, BYTE* d, int y) {
        for (int x = 0; x < W; ++x)
            fn(s + 3 * x, d + 3 * x, x, y);
    });
}

// Advancing the main progress bar by n in one step: the current position
// plus n is passed back to the sink.
inline void AdvanceProgressBy(int n)
{
    if (ProgressSink* sink = GetProgressSink())
        sink->SetProgressPos(sink->GetProgressPos() + n);
}

// ---------------------------------------------------------------------------
// The n bytes in ascending order, in place, by counting the 256 values: the
// same list any sort of the bytes gives (QuickSortBytes included), in time
// linear in n.
inline void SortBytesByCount(BYTE* bytes, int n)
{
    int count[256] = {};
    for (int i = 0; i < n; ++i)
        ++count[bytes[i]];
    BYTE* out = bytes;
    for (int v = 0; v < 256; ++v)
        for (int c = count[v]; c > 0; --c)
            *out++ = static_cast<BYTE>(v);
}

// ---------------------------------------------------------------------------
// Random effects seed the process-wide generator with 0 before they draw, so
// that the same image and settings always give the same picture.
inline void SeedEffectRandom() { crt::srand(0); }

}  // namespace qzfx

// ---------------------------------------------------------------------------
// Hot loops are compiled once per instruction set and picked at load time on
// x86-64; elsewhere they are plain functions.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__SANITIZE_ADDRESS__)
#define QZFX_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define QZFX_CLONES
#endif

namespace qzfx {

// Exact integer quotient truncated toward zero, by multiplication: for any
// int n and divisor d != 0, Div(n) == n / d.
class Divider {
public:
    explicit Divider(int d)
    {
        neg_ = d < 0;
        const std::uint64_t ad = neg_ ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(d))
                                      : static_cast<std::uint64_t>(d);
        int lg = 0;
        while ((std::uint64_t{1} << lg) < ad)
            ++lg;
        shift_ = 32 + lg;
        mul_ = (std::uint64_t{1} << shift_) / ad + 1;
    }
    int Div(int n) const
    {
        const bool nn = n < 0;
        const std::uint64_t a = nn ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(n))
                                   : static_cast<std::uint64_t>(n);
        // a <= 2^31 and mul_ < 2^33: the product fits 64 bits.
        const std::int64_t q = static_cast<std::int64_t>((a * mul_) >> shift_);
        return static_cast<int>((nn != neg_) ? -q : q);
    }

private:
    std::uint64_t mul_ = 1;
    int shift_ = 0;
    bool neg_ = false;
};

}  // namespace qzfx
