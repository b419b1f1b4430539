// Turns and resampling of CQzImage.
//
// The resamplers map new column x to the old position fx = x / sx with
// sx = newWidth / (oldWidth - 1), both in double precision (rows the same
// way); an old side of one pixel gives an infinite factor, so every position
// maps to 0. Values are cut toward zero. The two bilinear groupings differ in
// the last bit on purpose: the plain one can come out one level darker on a
// uniform area, the pumped resizer's cannot.
#include <algorithm>
#include <cstring>
#include <vector>

#include "image/QzImage.h"
#include "platform/sys/Progress.h"
#include "platform/sys/Pump.h"

namespace {

constexpr int kStep = 3;   // the resamplers step through a row by 3 bytes

double ScaleFactor(int newLen, int oldLen)
{
    return static_cast<double>(newLen) / static_cast<double>(oldLen - 1);
}

// Source index, fraction and neighbour of every new column (or row).
struct AxisMap {
    std::vector<int> i0;        // trunc(position)
    std::vector<int> i1;        // the next old index, or i0 at the last one
    std::vector<double> d;      // position - i0
    std::vector<double> omd;    // 1 - d
};

AxisMap MapAxis(int newLen, int oldLen)
{
    AxisMap m;
    m.i0.resize(newLen);
    m.i1.resize(newLen);
    m.d.resize(newLen);
    m.omd.resize(newLen);
    const double s = ScaleFactor(newLen, oldLen);
    for (int x = 0; x < newLen; ++x) {
        const double f = static_cast<double>(x) / s;
        const int i = static_cast<int>(f);
        m.i0[x] = i;
        m.i1[x] = (i + 1 < oldLen) ? i + 1 : i;   // a missing neighbour weighs 0
        m.d[x] = f - static_cast<double>(i);
        m.omd[x] = 1.0 - m.d[x];
    }
    return m;
}

enum class Grouping { Plain, Pumped };

// Channel values of one stretch of a new row, spread out so the arithmetic
// runs four channels at a time: a00..a11 hold P00, P01, P10, P11 of each
// channel, d and omd its dx and 1 - dx.
struct ChunkIn {
    const double* a00;
    const double* a01;
    const double* a10;
    const double* a11;
    const double* d;
    const double* omd;
};

typedef double V4d __attribute__((vector_size(32)));
typedef int V4i __attribute__((vector_size(16)));

// Four channels of one input into a vector (no function returns a vector,
// so the calls keep one ABI whatever the instruction set).
#define LOAD4(v, p) std::memcpy(&(v), (p), sizeof(V4d))

// Each value in the plain grouping, evaluated left to right:
//   trunc((((1 - dx) P10) dy + ((1 - dy) P01) dx) + (P11 dy) dx + ((1 - dx)(1 - dy)) P00)
// Vector lanes compute exactly what the scalar expression does.
__attribute__((target_clones("avx2", "default")))
void ChunkPlain(const ChunkIn in, double dy, double omdy, BYTE* out, int n)
{
    int k = 0;
    const V4d vdy = {dy, dy, dy, dy};
    const V4d vomdy = {omdy, omdy, omdy, omdy};
    for (; k + 4 <= n; k += 4) {
        V4d P00, P01, P10, P11, dx, omdx;
        LOAD4(P00, in.a00 + k);
        LOAD4(P01, in.a01 + k);
        LOAD4(P10, in.a10 + k);
        LOAD4(P11, in.a11 + k);
        LOAD4(dx, in.d + k);
        LOAD4(omdx, in.omd + k);
        const V4d v = (((omdx * P10) * vdy + (vomdy * P01) * dx) + (P11 * vdy) * dx) + (omdx * vomdy) * P00;
        const V4i t = __builtin_convertvector(v, V4i);
        out[k + 0] = static_cast<BYTE>(t[0]);
        out[k + 1] = static_cast<BYTE>(t[1]);
        out[k + 2] = static_cast<BYTE>(t[2]);
        out[k + 3] = static_cast<BYTE>(t[3]);
    }
    for (; k < n; ++k) {
        const double dx = in.d[k], omdx = in.omd[k];
        const double v = (((omdx * in.a10[k]) * dy + (omdy * in.a01[k]) * dx) + (in.a11[k] * dy) * dx) +
                         (omdx * omdy) * in.a00[k];
        out[k] = static_cast<BYTE>(static_cast<int>(v));
    }
}

// The pumped resizer's grouping:
//   trunc(((P11 dx + (1 - dx) P10) dy + ((1 - dy) P01) dx) + ((1 - dx)(1 - dy)) P00)
__attribute__((target_clones("avx2", "default")))
void ChunkPumped(const ChunkIn in, double dy, double omdy, BYTE* out, int n)
{
    int k = 0;
    const V4d vdy = {dy, dy, dy, dy};
    const V4d vomdy = {omdy, omdy, omdy, omdy};
    for (; k + 4 <= n; k += 4) {
        V4d P00, P01, P10, P11, dx, omdx;
        LOAD4(P00, in.a00 + k);
        LOAD4(P01, in.a01 + k);
        LOAD4(P10, in.a10 + k);
        LOAD4(P11, in.a11 + k);
        LOAD4(dx, in.d + k);
        LOAD4(omdx, in.omd + k);
        const V4d v = ((P11 * dx + omdx * P10) * vdy + (vomdy * P01) * dx) + (omdx * vomdy) * P00;
        const V4i t = __builtin_convertvector(v, V4i);
        out[k + 0] = static_cast<BYTE>(t[0]);
        out[k + 1] = static_cast<BYTE>(t[1]);
        out[k + 2] = static_cast<BYTE>(t[2]);
        out[k + 3] = static_cast<BYTE>(t[3]);
    }
    for (; k < n; ++k) {
        const double dx = in.d[k], omdx = in.omd[k];
        const double v = ((in.a11[k] * dx + omdx * in.a10[k]) * dy + (omdy * in.a01[k]) * dx) +
                         (omdx * omdy) * in.a00[k];
        out[k] = static_cast<BYTE>(static_cast<int>(v));
    }
}

// Bilinear interpolation from src (W x H) into dst (W2 x H2); beforeRow runs
// before each new row. P00 = old (ix, iy), P01 = old (ix + 1, iy),
// P10 = old (ix, iy + 1), P11 = old (ix + 1, iy + 1).
template <Grouping G, typename BeforeRow>
void Bilinear(const BYTE* src, int W, int H, BYTE* dst, int W2, int H2, BeforeRow beforeRow)
{
    const int stride = CQzImage::StrideFor(W);
    const int stride2 = CQzImage::StrideFor(W2);
    const AxisMap cols = MapAxis(W2, W);
    const AxisMap rows = MapAxis(H2, H);

    // Per channel of a new row: byte offsets of the two old columns, dx, 1 - dx.
    const int n = W2 * kStep;
    std::vector<int> off0(n), off1(n);
    std::vector<double> d(n), omd(n);
    for (int x = 0; x < W2; ++x)
        for (int c = 0; c < kStep; ++c) {
            const int k = x * kStep + c;
            off0[k] = cols.i0[x] * kStep + c;
            off1[k] = cols.i1[x] * kStep + c;
            d[k] = cols.d[x];
            omd[k] = cols.omd[x];
        }
    double level[256];
    for (int v = 0; v < 256; ++v)
        level[v] = v;

    constexpr int kChunk = 1024;
    std::vector<double> buf(4 * kChunk);
    double* a00 = buf.data();
    double* a01 = a00 + kChunk;
    double* a10 = a01 + kChunk;
    double* a11 = a10 + kChunk;
    for (int y = 0; y < H2; ++y) {
        beforeRow();
        const BYTE* r0 = src + static_cast<size_t>(rows.i0[y]) * stride;
        const BYTE* r1 = src + static_cast<size_t>(rows.i1[y]) * stride;
        BYTE* out = dst + static_cast<size_t>(y) * stride2;
        for (int k0 = 0; k0 < n; k0 += kChunk) {
            const int m = std::min(kChunk, n - k0);
            const int* o0 = off0.data() + k0;
            const int* o1 = off1.data() + k0;
            for (int k = 0; k < m; ++k) {
                a00[k] = level[r0[o0[k]]];
                a01[k] = level[r0[o1[k]]];
                a10[k] = level[r1[o0[k]]];
                a11[k] = level[r1[o1[k]]];
            }
            const ChunkIn in{a00, a01, a10, a11, d.data() + k0, omd.data() + k0};
            if constexpr (G == Grouping::Plain)
                ChunkPlain(in, rows.d[y], rows.omd[y], out + k0, m);
            else
                ChunkPumped(in, rows.d[y], rows.omd[y], out + k0, m);
        }
    }
}

// Block sizes and block starts of the averaging shrinks.
struct Blocks {
    int bw, bh;
    std::vector<int> x0, y0;
};

Blocks MapBlocks(int W, int H, int W2, int H2)
{
    Blocks b;
    const double sx = ScaleFactor(W2, W);
    const double sy = ScaleFactor(H2, H);
    b.bw = static_cast<int>(1.0 / sx);
    b.bh = static_cast<int>(1.0 / sy);
    b.x0.resize(W2);
    b.y0.resize(H2);
    for (int x = 0; x < W2; ++x)
        b.x0[x] = static_cast<int>(static_cast<double>(x) / sx);
    for (int y = 0; y < H2; ++y)
        b.y0[y] = static_cast<int>(static_cast<double>(y) / sy);
    return b;
}

// Per-channel block means, rounded down; an empty block gives black.
template <typename BeforeRow>
void BlockAverage(const BYTE* src, int W, int H, BYTE* dst, int W2, int H2, BeforeRow beforeRow)
{
    const int stride = CQzImage::StrideFor(W);
    const int stride2 = CQzImage::StrideFor(W2);
    const Blocks b = MapBlocks(W, H, W2, H2);
    const uint64_t count = static_cast<uint64_t>(b.bw) * static_cast<uint64_t>(b.bh);
    for (int y = 0; y < H2; ++y) {
        beforeRow();
        BYTE* out = dst + static_cast<size_t>(y) * stride2;
        if (count == 0)
            continue;   // no members: the zero-filled row stays black
        const BYTE* top = src + static_cast<size_t>(b.y0[y]) * stride;
        for (int x = 0; x < W2; ++x) {
            uint64_t s0 = 0, s1 = 0, s2 = 0;
            const BYTE* row = top + b.x0[x] * kStep;
            for (int j = 0; j < b.bh; ++j, row += stride) {
                const BYTE* p = row;
                for (int i = 0; i < b.bw; ++i, p += kStep) {
                    s0 += p[0];
                    s1 += p[1];
                    s2 += p[2];
                }
            }
            out[x * kStep + 0] = static_cast<BYTE>(s0 / count);
            out[x * kStep + 1] = static_cast<BYTE>(s1 / count);
            out[x * kStep + 2] = static_cast<BYTE>(s2 / count);
        }
    }
}

void Advance() { AdvanceProgress(); }
void Pump() { PumpMessages(); }

}  // namespace

void CQzImage::RotateRight90()
{
    const int W = width, H = height;
    const int bpp = bytesPerPixel;
    const int oldStride = StrideFor(W);
    FreeLayer(pixels);
    pixels = AllocLayer(H, W);
    width = H;
    height = W;
    const int newStride = StrideFor(H);
    // New row i, column j takes old row j, column W - 1 - i.
    for (int i = 0; i < W; ++i) {
        BYTE* out = pixels + static_cast<size_t>(i) * newStride;
        const int srcCol = (W - 1 - i) * bpp;
        for (int j = 0; j < H; ++j)
            std::memcpy(out + j * bpp, srcPixels + static_cast<size_t>(j) * oldStride + srcCol, 3);
    }
}

void CQzImage::RotateLeft90()
{
    const int W = width, H = height;
    const int bpp = bytesPerPixel;
    const int oldStride = StrideFor(W);
    FreeLayer(pixels);
    pixels = AllocLayer(H, W);
    width = H;
    height = W;
    const int newStride = StrideFor(H);
    // New row i, column j takes old row H - 1 - j, column i.
    for (int i = 0; i < W; ++i) {
        AdvanceProgress();
        BYTE* out = pixels + static_cast<size_t>(i) * newStride;
        for (int j = 0; j < H; ++j)
            std::memcpy(out + j * bpp, srcPixels + static_cast<size_t>(H - 1 - j) * oldStride + i * bpp, 3);
    }
}

void CQzImage::Rotate180()
{
    const int W = width, H = height;
    const int bpp = bytesPerPixel;
    const int stride = StrideFor(W);
    if (!pixels)
        pixels = AllocLayer(W, H);
    // New row i, column j takes old row H - 1 - i, column W - 1 - j.
    for (int i = 0; i < H; ++i) {
        AdvanceProgress();
        BYTE* out = pixels + static_cast<size_t>(i) * stride;
        const BYTE* in = srcPixels + static_cast<size_t>(H - 1 - i) * stride;
        for (int j = 0; j < W; ++j)
            std::memcpy(out + j * bpp, in + (W - 1 - j) * bpp, 3);
    }
}

void CQzImage::ResizeNearest(int newWidth, int newHeight)
{
    const int W = width, H = height;
    const int oldStride = StrideFor(W);
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    const int newStride = StrideFor(newWidth);
    const double sx = ScaleFactor(newWidth, W);
    const double sy = ScaleFactor(newHeight, H);
    std::vector<int> colOff(newWidth);
    for (int x = 0; x < newWidth; ++x)
        colOff[x] = static_cast<int>(static_cast<double>(x) / sx + 0.5) * kStep;
    for (int y = 0; y < newHeight; ++y) {
        AdvanceProgress();
        const int row = static_cast<int>(static_cast<double>(y) / sy + 0.5);
        const BYTE* in = srcPixels + static_cast<size_t>(row) * oldStride;
        BYTE* out = pixels + static_cast<size_t>(y) * newStride;
        for (int x = 0; x < newWidth; ++x)
            std::memcpy(out + x * kStep, in + colOff[x], 3);
    }
}

void CQzImage::ResizeBilinear(int newWidth, int newHeight)
{
    const int W = width, H = height;
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    Bilinear<Grouping::Plain>(srcPixels, W, H, pixels, newWidth, newHeight, Advance);
}

void CQzImage::ShrinkAverage(int newWidth, int newHeight)
{
    const int W = width, H = height;
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    BlockAverage(srcPixels, W, H, pixels, newWidth, newHeight, Advance);
}

void CQzImage::ShrinkSmooth(int newWidth, int newHeight, COLORREF ignore)
{
    const int W = width, H = height;
    const int oldStride = StrideFor(W);
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    const int newStride = StrideFor(newWidth);
    const BYTE ib = static_cast<BYTE>((ignore >> 16) & 0xFF);
    const BYTE ig = static_cast<BYTE>((ignore >> 8) & 0xFF);
    const BYTE ir = static_cast<BYTE>(ignore & 0xFF);
    const Blocks b = MapBlocks(W, H, newWidth, newHeight);
    for (int y = 0; y < newHeight; ++y) {
        AdvanceProgress();
        BYTE* out = pixels + static_cast<size_t>(y) * newStride;
        for (int x = 0; x < newWidth; ++x) {
            uint64_t s0 = 0, s1 = 0, s2 = 0, n = 0;
            for (int j = 0; j < b.bh; ++j) {
                const BYTE* p = srcPixels + static_cast<size_t>(b.y0[y] + j) * oldStride + b.x0[x] * kStep;
                for (int i = 0; i < b.bw; ++i, p += kStep) {
                    if (p[0] == ib && p[1] == ig && p[2] == ir)
                        continue;
                    s0 += p[0];
                    s1 += p[1];
                    s2 += p[2];
                    ++n;
                }
            }
            BYTE* o = out + x * kStep;
            if (n == 0) {
                o[0] = ib;
                o[1] = ig;
                o[2] = ir;
            } else {
                o[0] = static_cast<BYTE>(s0 / n);
                o[1] = static_cast<BYTE>(s1 / n);
                o[2] = static_cast<BYTE>(s2 / n);
            }
        }
    }
}

void CQzImage::ResizePumped(int newWidth, int newHeight)
{
    const int W = width, H = height;
    const std::vector<BYTE> copy(pixels, pixels + LayerSize());
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    if (newWidth < W && newHeight < H)
        BlockAverage(copy.data(), W, H, pixels, newWidth, newHeight, Pump);
    else
        Bilinear<Grouping::Pumped>(copy.data(), W, H, pixels, newWidth, newHeight, Pump);
}

void CQzImage::ResizeBilinearPumped(int newWidth, int newHeight)
{
    const int W = width, H = height;
    const std::vector<BYTE> copy(pixels, pixels + LayerSize());
    FreeLayer(pixels);
    pixels = AllocLayer(newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    Bilinear<Grouping::Plain>(copy.data(), W, H, pixels, newWidth, newHeight, Pump);
}
