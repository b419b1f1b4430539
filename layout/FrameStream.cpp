#include "layout/FrameStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/QzImage.h"
#include "image/RowThreads.h"
#include "platform/gdi/Gdi.h"

namespace {

// Where new index x (of newLen) falls on the old axis (of oldLen): the old
// index, its neighbour (itself at the last one), the fraction and its
// complement, as the bilinear resize maps it (an old length of one maps
// everything to 0).
struct AxisPoint {
    int i0, i1;
    double d, omd;
};

std::vector<AxisPoint> MapAxis(int newLen, int oldLen)
{
    std::vector<AxisPoint> m(static_cast<size_t>(newLen));
    const double s = static_cast<double>(newLen) / static_cast<double>(oldLen - 1);
    for (int x = 0; x < newLen; ++x) {
        const double f = static_cast<double>(x) / s;
        const int i = static_cast<int>(f);
        AxisPoint& p = m[static_cast<size_t>(x)];
        p.i0 = i;
        p.i1 = (i + 1 < oldLen) ? i + 1 : i;
        p.d = f - static_cast<double>(i);
        p.omd = 1.0 - p.d;
    }
    return m;
}

// One row of the stretch (the width kept, the height changed), each channel
//   trunc((((1 - dx) P10) dy + ((1 - dy) P01) dx) + (P11 dy) dx + ((1 - dx)(1 - dy)) P00)
// evaluated left to right in double precision, as the bilinear resize does.
struct Stretch {
    const BYTE* src;
    int stride;
    int width;
    std::vector<int> off0, off1;   // byte offsets of the two old columns of each new column
    std::vector<double> dx, omdx;
    std::vector<AxisPoint> rows;

    Stretch(const BYTE* s, int W, int H, int newHeight) : src(s), stride(CQzImage::StrideFor(W)), width(W)
    {
        const std::vector<AxisPoint> cols = MapAxis(W, W);
        off0.resize(static_cast<size_t>(W));
        off1.resize(static_cast<size_t>(W));
        dx.resize(static_cast<size_t>(W));
        omdx.resize(static_cast<size_t>(W));
        for (int x = 0; x < W; ++x) {
            off0[static_cast<size_t>(x)] = cols[static_cast<size_t>(x)].i0 * 3;
            off1[static_cast<size_t>(x)] = cols[static_cast<size_t>(x)].i1 * 3;
            dx[static_cast<size_t>(x)] = cols[static_cast<size_t>(x)].d;
            omdx[static_cast<size_t>(x)] = cols[static_cast<size_t>(x)].omd;
        }
        rows = MapAxis(newHeight, H);
    }

    void Row(int y, BYTE* out) const
    {
        const AxisPoint& r = rows[static_cast<size_t>(y)];
        const BYTE* r0 = src + static_cast<size_t>(r.i0) * static_cast<size_t>(stride);
        const BYTE* r1 = src + static_cast<size_t>(r.i1) * static_cast<size_t>(stride);
        const double dy = r.d, omdy = r.omd;
        for (int x = 0; x < width; ++x) {
            const double ddx = dx[static_cast<size_t>(x)], omd = omdx[static_cast<size_t>(x)];
            const int a = off0[static_cast<size_t>(x)], b = off1[static_cast<size_t>(x)];
            const double w00 = omd * omdy;
            for (int c = 0; c < 3; ++c) {
                const double P00 = r0[a + c], P01 = r0[b + c], P10 = r1[a + c], P11 = r1[b + c];
                const double v = (((omd * P10) * dy + (omdy * P01) * ddx) + (P11 * dy) * ddx) + w00 * P00;
                out[x * 3 + c] = static_cast<BYTE>(static_cast<int>(v));
            }
        }
    }
};

}  // namespace

void BuildWideFramePhoto(const BYTE* rows, int W, int H, int stretchedHeight, int side, const std::string& fileName,
                         int captionDivisor, CDC* paneDC, CQzImage& out)
{
    const int S = W;                      // the square's side
    const int top = S - stretchedHeight;  // square rows below this are white
    const Stretch stretch(rows, W, H, stretchedHeight);
    const size_t used = static_cast<size_t>(S) * 3;

    // The caption band (the square's bottom rows that the caption may
    // touch), made as the square would hold it, then stamped.
    const int bandRows = std::min(S / captionDivisor + 1, S);
    CQzImage band;
    band.width = S;
    band.height = bandRows;
    band.bytesPerPixel = 3;
    band.bitCount = 24;
    band.pixels = CQzImage::AllocLayer(S, bandRows);
    const size_t bandStride = static_cast<size_t>(band.Stride());
    for (int r = 0; r < bandRows; ++r) {
        BYTE* row = band.pixels + static_cast<size_t>(r) * bandStride;
        if (r < top)
            std::memset(row, 255, used);
        else
            stretch.Row(r - top, row);
    }
    {
        CDC memDC;
        memDC.CreateCompatibleDC(paneDC);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(paneDC ? paneDC : &memDC, S, bandRows);
        CBitmap* oldBitmap = memDC.SelectObject(&bitmap);
        memDC.FillSolidRect(0, 0, S, bandRows, RGB(255, 255, 255));
        band.StampCaption(&memDC, fileName, captionDivisor);
        memDC.SelectObject(oldBitmap);
        memDC.DeleteDC();
    }

    // The shrink by block averages: new pixel (x, y) is the mean, rounded
    // down, of the bw x bh block of the square from old (x0[x], y0[y]).
    const double s = static_cast<double>(side) / static_cast<double>(S - 1);
    const int bw = static_cast<int>(1.0 / s);
    const int bh = bw;
    std::vector<int> start(static_cast<size_t>(side));
    for (int k = 0; k < side; ++k)
        start[static_cast<size_t>(k)] = static_cast<int>(static_cast<double>(k) / s);
    const uint64_t count = static_cast<uint64_t>(bw) * static_cast<uint64_t>(bh);
    const std::vector<BYTE> white(used, 255);

    out.ReleaseImageHandle();
    CQzImage::FreeLayer(out.pixels);
    CQzImage::FreeLayer(out.srcPixels);
    out.pixels = CQzImage::AllocLayer(side, side, false);
    out.width = side;
    out.height = side;
    out.bytesPerPixel = 3;
    out.bitCount = 24;
    const size_t outStride = static_cast<size_t>(out.Stride());
    BYTE* const dst = out.pixels;

    ParallelRows(
        side,
        [&](int yBegin, int yEnd) {
            std::vector<BYTE> computed(used + 4);
            std::vector<uint64_t> sums(static_cast<size_t>(side) * 3);
            for (int y = yBegin; y < yEnd; ++y) {
                BYTE* o = dst + static_cast<size_t>(y) * outStride;
                std::memset(o + static_cast<size_t>(side) * 3, 0, outStride - static_cast<size_t>(side) * 3);
                if (count == 0) {
                    std::memset(o, 0, static_cast<size_t>(side) * 3);   // no members: black
                    continue;
                }
                std::fill(sums.begin(), sums.end(), 0);
                for (int j = 0; j < bh; ++j) {
                    const int r = start[static_cast<size_t>(y)] + j;
                    const BYTE* row;
                    if (r < bandRows) {
                        row = band.pixels + static_cast<size_t>(r) * bandStride;
                    } else if (r < top) {
                        row = white.data();
                    } else {
                        stretch.Row(r - top, computed.data());
                        row = computed.data();
                    }
                    for (int x = 0; x < side; ++x) {
                        const BYTE* p = row + static_cast<size_t>(start[static_cast<size_t>(x)]) * 3;
                        uint64_t s0 = 0, s1 = 0, s2 = 0;
                        for (int i = 0; i < bw; ++i, p += 3) {
                            s0 += p[0];
                            s1 += p[1];
                            s2 += p[2];
                        }
                        sums[static_cast<size_t>(x) * 3 + 0] += s0;
                        sums[static_cast<size_t>(x) * 3 + 1] += s1;
                        sums[static_cast<size_t>(x) * 3 + 2] += s2;
                    }
                }
                for (size_t k = 0; k < static_cast<size_t>(side) * 3; ++k)
                    o[k] = static_cast<BYTE>(sums[k] / count);
            }
        },
        2);
}
