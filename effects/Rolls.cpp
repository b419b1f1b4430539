// Rolls (the image wrapped round a cylinder, the front half shown and shaded
// by depth) and thumbnails (the image reduced by an integer divisor and tiled
// over itself). Both build their new layer before releasing the old one, so a
// failed allocation leaves the image whole.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/EffectCommon.h"

using namespace qzfx;

namespace {

// Divides the source width or height to give the roll radius; for example, a source 100 wide gives
// R = trunc(100 / 6.283...) = 15 and an output 30 wide.
constexpr double kTwoPi = 6.28318530717958;

// The image as it was, in pixels, when an operation leaves it unchanged.
void KeepImage(CQzImage& img)
{
    // A layer is allocated only when none exists yet, and the source is copied in only when there
    // is one; an existing output layer is left untouched.
    if (!img.pixels) {
        img.pixels = CQzImage::AllocLayer(img.width, img.height, true);
        if (img.srcPixels)
            std::memcpy(img.pixels, img.srcPixels,
                        static_cast<std::size_t>(img.height) * static_cast<std::size_t>(img.Stride()));
    }
}

// The % operator keeps the dividend's sign, so a negative turn is folded back into 0..m-1; for
// example, v = -3 and m = 10 give r = -3 and the result 7.
inline int PositiveMod(long long v, int m)
{
    const long long r = v % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

// Position j of the 2R positions across a roll of radius R over n source
// positions turned by o: the source position it shows and the shade of its
// depth (s per unit).
struct RollTap {
    int from;
    double shade;
};

// j runs over 0..2R-1, so 1 - j/R falls from 1 toward -1 and theta rises from 0 toward pi, which
// is the front half of the cylinder. The source index is theta's share of a full turn times n,
// rounded, plus o. The shade is largest at the edges and zero at j = R, where theta = pi/2 and the
// source is o + trunc(n/4 + 0.5).
RollTap RollAt(int j, int R, int n, int o, double s)
{
    const double theta = std::acos(1.0 - static_cast<double>(j) / R);
    const int from = PositiveMod(static_cast<long long>(o) + Trunc(theta * n / kTwoPi + 0.5), n);
    return RollTap{from, s * (R - R * std::sin(theta))};
}

}  // namespace

void CQzImage::RollHorizontal(double s, int o)
{
    const int W0 = width;
    const int H = height;
    const int R = static_cast<int>(W0 / kTwoPi);
    // A side shorter than 2 pi gives R = 0, so those images are kept as they are.
    if (!srcPixels || R < 1 || H <= 0) {
        KeepImage(*this);
        return;
    }
    const int W1 = 2 * R;
    BYTE* out = AllocLayer(W1, H, true);
    const int srcStride = StrideFor(W0);
    const int dstStride = StrideFor(W1);
    // The column map and the shade depend only on j, so they are worked out once and reused on
    // every row.
    std::vector<int> col(W1);
    std::vector<double> shade(W1);
    for (int j = 0; j < W1; ++j) {
        const RollTap tap = RollAt(j, R, W0, o, s);
        col[j] = tap.from;
        shade[j] = tap.shade;
    }
    for (int y = 0; y < H; ++y) {
        AdvanceProgress();
        const BYTE* sr = srcPixels + static_cast<std::ptrdiff_t>(y) * srcStride;
        BYTE* dr = out + static_cast<std::ptrdiff_t>(y) * dstStride;
        for (int j = 0; j < W1; ++j) {
            const BYTE* p = sr + 3 * col[j];
            const double t = shade[j];
            dr[3 * j + 0] = TruncClamp(p[0] - t);
            dr[3 * j + 1] = TruncClamp(p[1] - t);
            dr[3 * j + 2] = TruncClamp(p[2] - t);
        }
    }
    FreeLayer(pixels);
    pixels = out;
    // Only the width changes, to 2R; the height stays the same.
    width = W1;
}

void CQzImage::RollVertical(double s, int o)
{
    const int W = width;
    const int H0 = height;
    const int R = static_cast<int>(H0 / kTwoPi);
    if (!srcPixels || R < 1 || W <= 0) {
        KeepImage(*this);
        return;
    }
    const int H1 = 2 * R;
    BYTE* out = AllocLayer(W, H1, true);
    const int stride = StrideFor(W);
    for (int i = 0; i < H1; ++i) {
        AdvanceProgress();
        const RollTap tap = RollAt(i, R, H0, o, s);
        // Rows are stored bottom-up, so both indices are flipped to count from the top: output row
        // i from the top shows source row tap.from from the top. One stride serves both layers
        // because the width is unchanged.
        const BYTE* sr = srcPixels + static_cast<std::ptrdiff_t>(H0 - 1 - tap.from) * stride;
        BYTE* dr = out + static_cast<std::ptrdiff_t>(H1 - 1 - i) * stride;
        // The depth varies only with the row here, so all 3W bytes of a row share one shade.
        for (int k = 0; k < 3 * W; ++k)
            dr[k] = TruncClamp(sr[k] - tap.shade);
    }
    FreeLayer(pixels);
    pixels = out;
    height = H1;
}

namespace {

enum class ThumbTiling { Fill, Translucent, Kaleidoscope };

void Thumbnail(CQzImage& img, int n, ThumbTiling tiling)
{
    const int W = img.width;
    const int H = img.height;
    // An image under 2 pixels either way has nothing to reduce; a divisor
    // beyond the image is taken as the image's smaller side.
    if (!img.srcPixels || W < 2 || H < 2 || n < 1) {
        KeepImage(img);
        return;
    }
    // For example, n = 1000 on a 300 x 200 image becomes 200, which gives w1 = 1 and h1 = 1.
    n = std::min(n, std::min(W, H));
    const int w1 = W / n;
    const int h1 = H / n;
    BYTE* out = CQzImage::AllocLayer(W, H, true);
    const int rStride = CQzImage::StrideFor(w1);
    std::vector<BYTE> reduced(static_cast<std::size_t>(rStride) * h1, 0);
    // For example, W = 100 and n = 4 give w1 = 25, fx = 25/99 and kx = trunc(3.96) = 3. Each
    // reduced pixel averages a kx x ky block of the source that starts at column trunc(j / fx) and
    // row trunc(i / fy).
    const double fx = static_cast<double>(w1) / (W - 1);
    const double fy = static_cast<double>(h1) / (H - 1);
    const int kx = Trunc(1.0 / fx);
    const int ky = Trunc(1.0 / fy);
    const int count = kx * ky;
    const Layer src = LayerOf(img, img.srcPixels);
    for (int i = 0; i < h1; ++i) {
        AdvanceProgress();
        const int r0 = Trunc(i / fy);
        BYTE* rr = reduced.data() + static_cast<std::ptrdiff_t>(i) * rStride;
        for (int j = 0; j < w1; ++j) {
            const int c0 = Trunc(j / fx);
            int sum[3] = {0, 0, 0};
            for (int r = r0; r < r0 + ky; ++r) {
                // A block can reach past the last row or column, so each row and column index goes
                // through ClampIndex before the read.
                const BYTE* sr = src.Row(ClampIndex(r, H));
                for (int c = c0; c < c0 + kx; ++c) {
                    const BYTE* p = sr + 3 * ClampIndex(c, W);
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            for (int ch = 0; ch < 3; ++ch)
                rr[3 * j + ch] = static_cast<BYTE>(count ? sum[ch] / count : 0);
        }
    }
    const int stride = img.Stride();
    for (int y = 0; y < H; ++y) {
        AdvanceProgress();
        // u and v are the position inside a tile, and X and Y are the tile's index; tiles of w1 x
        // h1 repeat the reduced picture from the bottom-left corner.
        const int v = y % h1;
        const int Y = y / h1;
        const BYTE* sr = src.Row(y);
        BYTE* dr = out + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < W; ++x) {
            const int u = x % w1;
            const int X = x / w1;
            const BYTE* p = nullptr;
            switch (tiling) {
            case ThumbTiling::Fill:
                p = reduced.data() + v * rStride + 3 * u;
                break;
            case ThumbTiling::Translucent:
                // The original pixel is kept where x and y have equal parity, which forms a
                // checkerboard; every other pixel takes the tile.
                p = (x % 2) == (y % 2) ? sr + 3 * x : reduced.data() + v * rStride + 3 * u;
                break;
            case ThumbTiling::Kaleidoscope: {
                // Tiles with an even index are mirrored, so neighbouring tiles meet as reflections
                // of each other.
                const int uu = (X % 2) ? u : w1 - 1 - u;
                const int vv = (Y % 2) ? v : h1 - 1 - v;
                p = reduced.data() + vv * rStride + 3 * uu;
                break;
            }
            }
            dr[3 * x + 0] = p[0];
            dr[3 * x + 1] = p[1];
            dr[3 * x + 2] = p[2];
        }
    }
    // The old output layer is released only after the new one is complete.
    CQzImage::FreeLayer(img.pixels);
    img.pixels = out;
}

}  // namespace

void CQzImage::ThumbnailFill(int n) { Thumbnail(*this, n, ThumbTiling::Fill); }

void CQzImage::ThumbnailTranslucent(int n) { Thumbnail(*this, n, ThumbTiling::Translucent); }

void CQzImage::ThumbnailKaleidoscope(int n) { Thumbnail(*this, n, ThumbTiling::Kaleidoscope); }
