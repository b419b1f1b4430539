// Mask tools of CQzImage: constant levels, ramps, drag and radial gradients,
// polygon regions, inversion. All arithmetic in double precision, cut toward
// zero.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "image/QzImage.h"
#include "image/RowBlocks.h"
#include "platform/gdi/Gdi.h"

namespace {

// Writes one weight into the three bytes of a pixel.
inline void Put(BYTE* p, BYTE w)
{
    // All three channels get the same weight, so a mask pixel is grey.
    p[0] = w;
    p[1] = w;
    p[2] = w;
}

// The weight of index m on the ramp from (a1, v1) to (a2, v2), a1 != a2.
BYTE RampWeight(int m, int a1, int a2, BYTE v1, BYTE v2, double s)
{
    // Outside the segment the ramp holds at its end values, and between them it is linear. For
    // example, with a1 = 0, a2 = 10, v1 = 0 and v2 = 255, s is 25.5, so m = 3 gives 76.5, cut to
    // 76.
    if (a1 < a2) {
        if (m < a1)
            return v1;
        if (m > a2)
            return v2;
    } else {
        // A descending ramp (a1 > a2) mirrors the tests, so that the side beyond a1 still gets v1.
        if (m > a1)
            return v1;
        if (m < a2)
            return v2;
    }
    return static_cast<BYTE>(static_cast<int>(s * static_cast<double>(m - a1) + static_cast<double>(v1)));
}

double RampSlope(int a1, int a2, BYTE v1, BYTE v2)
{
    // This is the weight change per index step. Callers return early when a1 == a2, so the divisor
    // is never 0.
    return (static_cast<double>(v2) - static_cast<double>(v1)) / static_cast<double>(a2 - a1);
}

// Radial weights into buf (a layer of w x h).
void RadialWeights(BYTE* buf, int w, int h, int x1, int y1, int x2, int y2, BYTE value1, BYTE value2)
{
    // The weight is value1 at (x1, y1) and reaches value2 at the distance from (x1, y1) to (x2,
    // y2), then is clamped. For example, with (0, 0) and (3, 4), R is 5; for 0 to 255 the slope is
    // 51, so a pixel 2 away gets 102.
    const int stride = CQzImage::StrideFor(w);
    const double ddx = static_cast<double>(x1) - static_cast<double>(x2);
    const double ddy = static_cast<double>(y1) - static_cast<double>(y2);
    const double R = std::sqrt(ddx * ddx + ddy * ddy);
    const double slope = (static_cast<double>(value2) - static_cast<double>(value1)) / R;
    const int lo = value1 < value2 ? value1 : value2;
    const int hi = value1 < value2 ? value2 : value1;
    for (int r = 0; r < h; ++r) {
        BYTE* row = buf + static_cast<size_t>(r) * stride;
        // Rows are measured in memory order, with no flip, unlike RegionWeights.
        const double dr = static_cast<double>(r) - static_cast<double>(y1);
        for (int x = 0; x < w; ++x) {
            const double dc = static_cast<double>(x) - static_cast<double>(x1);
            const double d = std::sqrt(dr * dr + dc * dc);
            int v = static_cast<int>(slope * d + static_cast<double>(value1));
            if (v < lo)
                v = lo;
            if (v > hi)
                v = hi;
            // Only the pixel bytes are written here; the row padding keeps whatever buf held.
            Put(row + x * 3, static_cast<BYTE>(v));
        }
    }
}

// Region weights into buf: every byte 255, then 0 at each pixel the region
// holds (picture row i is stored row h - i - 1).
void RegionWeights(BYTE* buf, int w, int h, CRgn* region)
{
    const int stride = CQzImage::StrideFor(w);
    // The fill covers the padding too, so every byte of buf is defined.
    std::memset(buf, 255, static_cast<size_t>(h) * stride);
    for (int i = 0; i < h; ++i) {
        BYTE* row = buf + static_cast<size_t>(h - i - 1) * stride;
        for (int j = 0; j < w; ++j)
            if (region->PtInRegion(j, i))
                Put(row + j * 3, 0);
    }
}

// Lowers every byte of mask (padding included) to tmp where tmp is smaller.
void LowerTo(BYTE* mask, const BYTE* tmp, size_t n)
{
    // The combination is a per-byte minimum, so adding a gradient or region can only lower the
    // mask.
    for (size_t i = 0; i < n; ++i)
        if (tmp[i] < mask[i])
            mask[i] = tmp[i];
}

// A fresh mask whose three weights at column x of memory row r are
// weight(x, r).
template <typename Weight>
void NewMask(CQzImage& img, Weight&& weight)
{
    // Any old mask is discarded, and every pixel is rewritten from the weight function.
    CQzImage::FreeLayer(img.maskPixels);
    img.maskPixels = CQzImage::AllocLayer(img.width, img.height);
    const int stride = img.Stride();
    for (int r = 0; r < img.height; ++r) {
        BYTE* row = img.maskPixels + static_cast<size_t>(r) * stride;
        for (int x = 0; x < img.width; ++x)
            Put(row + x * 3, weight(x, r));
    }
    img.maskChanged = 1;
}

// The ramp's weight at each of the positions 0 .. count - 1 of one axis.
std::vector<BYTE> RampWeights(int count, int m1, int m2, BYTE value1, BYTE value2)
{
    const double s = RampSlope(m1, m2, value1, value2);
    // A negative count gives an empty vector instead of a huge allocation.
    std::vector<BYTE> weights(static_cast<size_t>(std::max(count, 0)));
    for (int m = 0; m < count; ++m)
        weights[static_cast<size_t>(m)] = RampWeight(m, m1, m2, value1, value2, s);
    return weights;
}

}  // namespace

void CQzImage::SetMaskLevel(BYTE level)
{
    NewMask(*this, [level](int, int) { return level; });
}

void CQzImage::SetMaskGradientV(int row1, int row2, BYTE value1, BYTE value2)
{
    if (row1 == row2)
        return;
    const std::vector<BYTE> weights = RampWeights(height, row1, row2, value1, value2);
    // r is a memory row, so row1 and row2 are memory rows as well.
    NewMask(*this, [&weights](int, int r) { return weights[static_cast<size_t>(r)]; });
}

void CQzImage::SetMaskGradientH(int column1, int column2, BYTE value1, BYTE value2)
{
    if (column1 == column2)
        return;
    const std::vector<BYTE> weights = RampWeights(width, column1, column2, value1, value2);
    NewMask(*this, [&weights](int x, int) { return weights[static_cast<size_t>(x)]; });
}

void CQzImage::SetMaskLinearGradient(int x1, int y1, int x2, int y2, BYTE value1, BYTE value2)
{
    if (x1 == x2 && y1 == y2)
        return;
    if (x1 == x2) {
        SetMaskGradientV(y1, y2, value1, value2);
        return;
    }
    if (y1 == y2) {
        SetMaskGradientH(x1, x2, value1, value2);
        return;
    }
    // (x1, y1) carries the lower value, (x2, y2) the higher.
    if (value1 > value2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(value1, value2);
    }
    const double lo = value1;
    const double hi = value2;
    const double X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
    // The lines through both end points, perpendicular to the drag.
    const double k = -(X2 - X1) / (Y2 - Y1);
    const double c1 = Y1 - k * X1;
    const double c2 = Y2 - k * X2;
    // Weight per unit of distance across the band.
    const double rate = std::fabs((hi - lo) / (std::sin(1.570796326794895 - std::atan(k)) * (c1 - c2)));

    FreeLayer(maskPixels);
    maskPixels = AllocLayer(width, height);
    const int stride = Stride();
    for (int r = 0; r < height; ++r) {
        BYTE* row = maskPixels + static_cast<size_t>(r) * stride;
        const double R = r;
        for (int x = 0; x < width; ++x) {
            const double X = x;
            const double line1 = k * X + c1;
            const double line2 = k * X + c2;
            BYTE w;
            // This checks whether the point lies on the far side of line1 from line2, that is,
            // beyond the first end point. When c1 < c2, line2 lies at larger y.
            if (c1 < c2 ? R <= line1 : R >= line1) {
                w = value1;
            } else if (c1 < c2 ? R >= line2 : R <= line2) {
                w = value2;
            } else {
                // d and e are the vertical and horizontal offsets from line1, and t is the
                // perpendicular distance to it. For example, the point (5, 5) in the drag above
                // gives d = 10, e = 10 and t = 7.07, so the weight is 127.5, cut to 127.
                const double d = R - (k * X + c1);
                const double e = X - (R - c1) / k;
                const double t = std::fabs(e * d / std::sqrt(e * e + d * d));
                int v = static_cast<int>(lo + rate * t);
                if (v < value1)
                    v = value1;
                if (v > value2)
                    v = value2;
                w = static_cast<BYTE>(v);
            }
            Put(row + x * 3, w);
        }
    }
    maskChanged = 1;
}

void CQzImage::SetMaskRadialGradient(int x1, int y1, int x2, int y2, BYTE value1, BYTE value2)
{
    if (x1 == x2 && y1 == y2)
        return;
    FreeLayer(maskPixels);
    maskPixels = AllocLayer(width, height);
    // The layer was just allocated, so RadialWeights fills the pixel bytes of every row.
    RadialWeights(maskPixels, width, height, x1, y1, x2, y2, value1, value2);
    maskChanged = 1;
}

void CQzImage::AddMaskRadialGradient(int x1, int y1, int x2, int y2, BYTE value1, BYTE value2)
{
    if (!maskPixels) {
        SetMaskRadialGradient(x1, y1, x2, y2, value1, value2);
        return;
    }
    if (x1 == x2 && y1 == y2)
        return;
    // tmp starts at 0 because RadialWeights leaves the padding unwritten, and LowerTo then runs
    // over the padding too.
    std::vector<BYTE> tmp(LayerSize(), 0);
    RadialWeights(tmp.data(), width, height, x1, y1, x2, y2, value1, value2);
    LowerTo(maskPixels, tmp.data(), tmp.size());
    maskChanged = 1;
}

void CQzImage::SetMaskRegion(CRgn* region)
{
    FreeLayer(maskPixels);
    maskPixels = AllocLayer(width, height);
    RegionWeights(maskPixels, width, height, region);
    maskChanged = 1;
}

void CQzImage::AddMaskRegion(CRgn* region)
{
    if (!maskPixels) {
        SetMaskRegion(region);
        return;
    }
    // No initial value is needed here: RegionWeights fills every byte of tmp.
    std::vector<BYTE> tmp(LayerSize());
    RegionWeights(tmp.data(), width, height, region);
    LowerTo(maskPixels, tmp.data(), tmp.size());
    maskChanged = 1;
}

void CQzImage::InvertMask()
{
    if (!maskPixels)
        return;
    const int stride = Stride();
    // Each block [r0, r1) touches only its own rows, so the blocks do not share any bytes.
    rowblocks::RunQuiet(height, rowblocks::Worthwhile(width, height), [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) {
            BYTE* row = maskPixels + static_cast<size_t>(r) * stride;
            // Only the 3 × width pixel bytes of a row are inverted; the padding is left as it is.
            for (int i = 0; i < width * 3; ++i)
                row[i] = static_cast<BYTE>(255 - row[i]);
        }
    });
    maskChanged = 1;
}

void CQzImage::MaskFromPixels()
{
    if (!pixels)
        return;
    ReuseOrAllocLayer(maskPixels);
    // The mask's three weights per pixel become the picture's blue, green and red bytes.
    std::memcpy(maskPixels, pixels, LayerSize());
}

void CQzImage::FillSource(BYTE blue, BYTE green, BYTE red)
{
    // The picture's existence is required, although only its width and height are used to size the
    // source layer.
    if (!pixels)
        return;
    // Every byte is written, the row padding with 0 as in a fresh layer.
    ReuseOrAllocLayer(srcPixels);
    if (width <= 0)
        return;
    const int stride = Stride();
    for (int r = 0; r < height; ++r) {
        BYTE* p = srcPixels + static_cast<size_t>(r) * stride;
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
        // The bytes after the last pixel, stride − 3 × width of them, are cleared. For example, a
        // width of 5 gives a stride of 16, so 1 byte per row.
        std::memset(p, 0, static_cast<size_t>(stride - 3 * width));
    }
}
