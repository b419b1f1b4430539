#include "layout/FrameStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/QzImage.h"
#include "image/RowThreads.h"
#include "platform/gdi/Gdi.h"

namespace {

typedef double V4d __attribute__((vector_size(32)));
typedef int V4i __attribute__((vector_size(16)));
typedef unsigned char V4b __attribute__((vector_size(4)));

// Channel values k .. k + 3 of one output row when the two old columns of
// every new column are the one before and the one itself (a stretch that
// keeps the width maps new column x >= 1 to old x - 1 and x): P00 = r0[k - 3],
// P01 = r0[k], P10 = r1[k - 3], P11 = r1[k]. Each lane computes exactly what
// the scalar expression does (separate multiplies and adds, truncation).
__attribute__((target_clones("avx2", "default")))
void StretchRun(const BYTE* r0, const BYTE* r1, const double* dx, const double* omdx, double dy, double omdy,
                BYTE* out, int from, int to)
{
    const V4d vdy = {dy, dy, dy, dy};
    const V4d vomdy = {omdy, omdy, omdy, omdy};
    int k = from;
    for (; k + 4 <= to; k += 4) {
        V4b b00, b01, b10, b11;
        std::memcpy(&b00, r0 + k - 3, 4);
        std::memcpy(&b01, r0 + k, 4);
        std::memcpy(&b10, r1 + k - 3, 4);
        std::memcpy(&b11, r1 + k, 4);
        const V4d P00 = __builtin_convertvector(b00, V4d);
        const V4d P01 = __builtin_convertvector(b01, V4d);
        const V4d P10 = __builtin_convertvector(b10, V4d);
        const V4d P11 = __builtin_convertvector(b11, V4d);
        V4d ddx, omd;
        std::memcpy(&ddx, dx + k, sizeof ddx);
        std::memcpy(&omd, omdx + k, sizeof omd);
        const V4d v = (((omd * P10) * vdy + (vomdy * P01) * ddx) + (P11 * vdy) * ddx) + (omd * vomdy) * P00;
        const V4i t = __builtin_convertvector(v, V4i);
        out[k + 0] = static_cast<BYTE>(t[0]);
        out[k + 1] = static_cast<BYTE>(t[1]);
        out[k + 2] = static_cast<BYTE>(t[2]);
        out[k + 3] = static_cast<BYTE>(t[3]);
    }
    for (; k < to; ++k) {
        const double P00 = r0[k - 3], P01 = r0[k], P10 = r1[k - 3], P11 = r1[k];
        const double v = (((omdx[k] * P10) * dy + (omdy * P01) * dx[k]) + (P11 * dy) * dx[k]) + (omdx[k] * omdy) * P00;
        out[k] = static_cast<BYTE>(static_cast<int>(v));
    }
}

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
    // Per channel value: dx and 1 - dx; and whether every column x >= 1
    // reads old columns x - 1 and x (then rows go through StretchRun).
    std::vector<double> dxk, omdxk;
    bool shifted = true;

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
        dxk.resize(static_cast<size_t>(W) * 3);
        omdxk.resize(static_cast<size_t>(W) * 3);
        for (int x = 0; x < W; ++x) {
            for (int c = 0; c < 3; ++c) {
                dxk[static_cast<size_t>(x) * 3 + c] = dx[static_cast<size_t>(x)];
                omdxk[static_cast<size_t>(x) * 3 + c] = omdx[static_cast<size_t>(x)];
            }
            if (x >= 1 && (cols[static_cast<size_t>(x)].i0 != x - 1 || cols[static_cast<size_t>(x)].i1 != x))
                shifted = false;
        }
    }

    void Row(int y, BYTE* out) const
    {
        const AxisPoint& r = rows[static_cast<size_t>(y)];
        const BYTE* r0 = src + static_cast<size_t>(r.i0) * static_cast<size_t>(stride);
        const BYTE* r1 = src + static_cast<size_t>(r.i1) * static_cast<size_t>(stride);
        const double dy = r.d, omdy = r.omd;
        if (shifted && width > 1) {
            Pixel(r0, r1, dy, omdy, 0, out);
            StretchRun(r0, r1, dxk.data(), omdxk.data(), dy, omdy, out, 3, width * 3);
            return;
        }
        for (int x = 0; x < width; ++x)
            Pixel(r0, r1, dy, omdy, x, out);
    }

    void Pixel(const BYTE* r0, const BYTE* r1, double dy, double omdy, int x, BYTE* out) const
    {
        PixelTo(r0, r1, dy, omdy, x, out + static_cast<size_t>(x) * 3);
    }

    // Pixel x of stretched row y, its three channel values into px.
    void At(int y, int x, BYTE* px) const
    {
        const AxisPoint& r = rows[static_cast<size_t>(y)];
        PixelTo(src + static_cast<size_t>(r.i0) * static_cast<size_t>(stride),
                src + static_cast<size_t>(r.i1) * static_cast<size_t>(stride), r.d, r.omd, x, px);
    }

    void PixelTo(const BYTE* r0, const BYTE* r1, double dy, double omdy, int x, BYTE* px) const
    {
        const double ddx = dx[static_cast<size_t>(x)], omd = omdx[static_cast<size_t>(x)];
        const int a = off0[static_cast<size_t>(x)], b = off1[static_cast<size_t>(x)];
        const double w00 = omd * omdy;
        for (int c = 0; c < 3; ++c) {
            const double P00 = r0[a + c], P01 = r0[b + c], P10 = r1[a + c], P11 = r1[b + c];
            const double v = (((omd * P10) * dy + (omdy * P01) * ddx) + (P11 * dy) * ddx) + w00 * P00;
            px[c] = static_cast<BYTE>(static_cast<int>(v));
        }
    }
};

// Makes a side x side square layer in `out` (rows padded with 0).
BYTE* StartSquare(CQzImage& out, int side)
{
    out.ReleaseImageHandle();
    CQzImage::FreeLayer(out.pixels);
    CQzImage::FreeLayer(out.srcPixels);
    out.pixels = CQzImage::AllocLayer(side, side, false);
    out.width = side;
    out.height = side;
    out.bytesPerPixel = 3;
    out.bitCount = 24;
    return out.pixels;
}

// Stamps the caption into the band (the square's bottom rows), drawn
// through a white memory context of the band's size.
void StampBand(CQzImage& band, const std::string& fileName, int captionDivisor, CDC* paneDC)
{
    CDC memDC;
    memDC.CreateCompatibleDC(paneDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(paneDC ? paneDC : &memDC, band.width, band.height);
    CBitmap* oldBitmap = memDC.SelectObject(&bitmap);
    memDC.FillSolidRect(0, 0, band.width, band.height, RGB(255, 255, 255));
    band.StampCaption(&memDC, fileName, captionDivisor);
    memDC.SelectObject(oldBitmap);
    memDC.DeleteDC();
}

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

void BuildTallFramePhoto(const BYTE* rows, int W, int H, int stretchedHeight, int side, const std::string& fileName,
                         int captionDivisor, CDC* paneDC, CQzImage& out)
{
    // The stretched picture T (W x Hs) turned a quarter anticlockwise and
    // padded below to a square of side S = Hs: square row r >= top, column
    // j is T's row Hs - 1 - j, column r - top; rows below top are white.
    const int Hs = stretchedHeight;
    const int S = Hs;
    const int top = S - W;
    const Stretch stretch(rows, W, H, Hs);
    const size_t used = static_cast<size_t>(S) * 3;

    const int bandRows = std::min(S / captionDivisor + 1, S);
    CQzImage band;
    band.width = S;
    band.height = bandRows;
    band.bytesPerPixel = 3;
    band.bitCount = 24;
    band.pixels = CQzImage::AllocLayer(S, bandRows);
    const size_t bandStride = static_cast<size_t>(band.Stride());
    ParallelRows(
        bandRows,
        [&](int b, int e) {
            for (int r = b; r < e; ++r) {
                BYTE* row = band.pixels + static_cast<size_t>(r) * bandStride;
                if (r < top) {
                    std::memset(row, 255, used);
                    continue;
                }
                for (int j = 0; j < S; ++j)
                    stretch.At(Hs - 1 - j, r - top, row + static_cast<size_t>(j) * 3);
            }
        },
        16);
    StampBand(band, fileName, captionDivisor, paneDC);

    // The shrink by block averages, as for the upright square.
    const double s = static_cast<double>(side) / static_cast<double>(S - 1);
    const int bw = static_cast<int>(1.0 / s);
    const int bh = bw;
    std::vector<int> start(static_cast<size_t>(side));
    for (int k = 0; k < side; ++k)
        start[static_cast<size_t>(k)] = static_cast<int>(static_cast<double>(k) / s);
    const uint64_t count = static_cast<uint64_t>(bw) * static_cast<uint64_t>(bh);

    BYTE* const dst = StartSquare(out, side);
    const size_t outStride = static_cast<size_t>(out.Stride());

    ParallelRows(
        side,
        [&](int yBegin, int yEnd) {
            std::vector<uint64_t> sums(static_cast<size_t>(side) * 3);
            // The block's square rows taken from T: T's columns c0 .. c0 +
            // n - 1 of every T row, the row's values side by side.
            std::vector<BYTE> cols(static_cast<size_t>(std::max(bh, 1)) * 3);
            for (int y = yBegin; y < yEnd; ++y) {
                BYTE* o = dst + static_cast<size_t>(y) * outStride;
                std::memset(o + static_cast<size_t>(side) * 3, 0, outStride - static_cast<size_t>(side) * 3);
                if (count == 0) {
                    std::memset(o, 0, static_cast<size_t>(side) * 3);   // no members: black
                    continue;
                }
                std::fill(sums.begin(), sums.end(), 0);
                const int r0 = start[static_cast<size_t>(y)];
                int rT = r0 + bh;   // square rows from here on are T's columns
                for (int r = r0; r < r0 + bh; ++r) {
                    if (r >= bandRows && r >= top) {
                        rT = r;
                        break;
                    }
                    // A band row or a white one, read along the row.
                    const BYTE* row = r < bandRows ? band.pixels + static_cast<size_t>(r) * bandStride : nullptr;
                    for (int x = 0; x < side; ++x) {
                        if (!row) {
                            sums[static_cast<size_t>(x) * 3 + 0] += 255u * static_cast<unsigned>(bw);
                            sums[static_cast<size_t>(x) * 3 + 1] += 255u * static_cast<unsigned>(bw);
                            sums[static_cast<size_t>(x) * 3 + 2] += 255u * static_cast<unsigned>(bw);
                            continue;
                        }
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
                // Square rows rT .. r0 + bh - 1 (past the band and the white
                // rows): column j of them is T's row Hs - 1 - j.
                const int n = r0 + bh - rT;
                if (n > 0) {
                    const int c0 = rT - top;
                    for (int x = 0; x < side; ++x) {
                        uint64_t s0 = 0, s1 = 0, s2 = 0;
                        const int j0 = start[static_cast<size_t>(x)];
                        for (int j = j0; j < j0 + bw; ++j) {
                            const int t = Hs - 1 - j;
                            for (int c = 0; c < n; ++c)
                                stretch.At(t, c0 + c, cols.data() + static_cast<size_t>(c) * 3);
                            for (int c = 0; c < n; ++c) {
                                s0 += cols[static_cast<size_t>(c) * 3 + 0];
                                s1 += cols[static_cast<size_t>(c) * 3 + 1];
                                s2 += cols[static_cast<size_t>(c) * 3 + 2];
                            }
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
