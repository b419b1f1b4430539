// Square-kernel convolution: the current image, the over layer in place, the
// inverted result and the unsharp mask, with the kernels of the blur family.
//
// The layers that are only read are convolved row by row, the rows shared
// among the row threads: the source rows a window needs are copied once into
// a small ring of rows whose ends hold the reflected border columns, and each
// output row is summed kernel cell by kernel cell over the whole row (the
// compiler turns these loops into vector code). The over layer is convolved
// in place in its fixed order (interior, then eight border rectangles), so a
// pixel sees the new values of the pixels already stored; there the window
// is summed for stretches of a row at a time but for the cells to the left
// of the pixel on its own row, added pixel by pixel, and the row threads
// take bands of rows that follow one another a few stretches apart.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/EffectCommon.h"
#include "image/RowBlocks.h"

using namespace qzfx;

namespace {

struct Tap {
    int r;
    int c;
    int k;
};

struct KernelTaps {
    int h = 0;
    int n = 1;                  // 2h + 1 cells per side that are read
    std::vector<Tap> taps;      // the non-zero cells, row by row
};

KernelTaps MakeTaps(const short* kernel, int size)
{
    KernelTaps kt;
    kt.h = (size - 1) / 2;
    kt.n = 2 * kt.h + 1;
    for (int r = 0; r < kt.n; ++r)
        for (int c = 0; c < kt.n; ++c) {
            const int k = kernel[r * size + c];
            if (k != 0)
                kt.taps.push_back(Tap{r, c, k});
        }
    return kt;
}

// ---- vector loops -----------------------------------------------------------

// Columns and rows are processed in chunks that keep the accumulators in the
// first-level cache.
constexpr int kChunk = 2048;

// The in-place pass walks bands of kWaveBand rows in tiles of kWaveTile
// pixels per row.
constexpr int kWaveBand = 8;
constexpr int kWaveTile = 256;

QZFX_CLONES
void MulAddBytes(int* __restrict acc, const BYTE* __restrict p, int k, int len)
{
    for (int i = 0; i < len; ++i)
        acc[i] += k * static_cast<int>(p[i]);
}

QZFX_CLONES
void MulAddBytes2(int* __restrict acc, const BYTE* __restrict p, int k, const BYTE* __restrict q, int m, int len)
{
    for (int i = 0; i < len; ++i)
        acc[i] += k * static_cast<int>(p[i]) + m * static_cast<int>(q[i]);
}

// q = sum / divisor toward zero, through double division: the quotient of two
// ints rounds to a double that never reaches the next integer, so the
// truncation is exact.
QZFX_CLONES
void FinishClamp(const int* __restrict acc, BYTE* __restrict out, double d, int len)
{
    for (int i = 0; i < len; ++i) {
        int q = static_cast<int>(static_cast<double>(acc[i]) / d);
        q = q < 0 ? 0 : (q > 255 ? 255 : q);
        out[i] = static_cast<BYTE>(q);
    }
}

QZFX_CLONES
void FinishClampNoDiv(const int* __restrict acc, BYTE* __restrict out, int len)
{
    for (int i = 0; i < len; ++i) {
        const int q = acc[i] < 0 ? 0 : (acc[i] > 255 ? 255 : acc[i]);
        out[i] = static_cast<BYTE>(q);
    }
}

QZFX_CLONES
void FinishInverted(const int* __restrict acc, BYTE* __restrict out, double d, int len)
{
    for (int i = 0; i < len; ++i) {
        int q = 255 - static_cast<int>(static_cast<double>(acc[i]) / d);
        q = q < 0 ? 0 : (q > 255 ? 255 : q);
        out[i] = static_cast<BYTE>(q);
    }
}

// The unsharp mix (1 + k) * s - k * q in double precision, truncated and
// clamped (NaN gives 0).
QZFX_CLONES
void FinishUnsharp(const int* __restrict acc, const BYTE* __restrict src, BYTE* __restrict out, double d, double k,
                   int len)
{
    const double onePlusK = 1.0 + k;
    for (int i = 0; i < len; ++i) {
        const int q = static_cast<int>(static_cast<double>(acc[i]) / d);
        double v = onePlusK * src[i] - k * q;
        v = v > 0.0 ? v : 0.0;
        v = v < 255.0 ? v : 255.0;
        out[i] = static_cast<BYTE>(static_cast<int>(v));
    }
}

// Two cells into a 16-bit partial sum (exact while the batch's weights add up
// to at most 128 in absolute value: 128 x 255 fits 16 bits).
QZFX_CLONES
void MulAdd16x2(short* __restrict tmp, const BYTE* __restrict p, int k, const BYTE* __restrict q, int m, int len)
{
    const short k16 = static_cast<short>(k), m16 = static_cast<short>(m);
    for (int i = 0; i < len; ++i)
        tmp[i] = static_cast<short>(tmp[i] + k16 * p[i] + m16 * q[i]);
}

QZFX_CLONES
void MulAdd16(short* __restrict tmp, const BYTE* __restrict p, int k, int len)
{
    const short k16 = static_cast<short>(k);
    for (int i = 0; i < len; ++i)
        tmp[i] = static_cast<short>(tmp[i] + k16 * p[i]);
}

QZFX_CLONES
void Add16(int* __restrict acc, const short* __restrict tmp, int len)
{
    for (int i = 0; i < len; ++i)
        acc[i] += tmp[i];
}

// The cells of a kernel grouped for the accumulation: batches whose weights
// add up to at most 128 in absolute value are summed in 16 bits, heavier
// cells one by one in 32 bits.
struct TapPlan {
    std::vector<std::vector<Tap>> batches;
    std::vector<Tap> wide;
};

TapPlan PlanTaps(const std::vector<Tap>& taps)
{
    TapPlan plan;
    int weight = 0;
    for (const Tap& t : taps) {
        const int a = t.k < 0 ? -t.k : t.k;
        if (a > 128) {
            plan.wide.push_back(t);
            continue;
        }
        if (plan.batches.empty() || weight + a > 128) {
            plan.batches.emplace_back();
            weight = 0;
        }
        plan.batches.back().push_back(t);
        weight += a;
    }
    return plan;
}

// acc[0 .. len) += the weighted bytes of every cell; src(t) gives the first
// byte that cell t weighs. len is at most kChunk.
template <typename Src>
void Accumulate(int* acc, const TapPlan& plan, Src&& src, int len)
{
    short tmp[kChunk];
    for (const std::vector<Tap>& b : plan.batches) {
        std::fill(tmp, tmp + len, static_cast<short>(0));
        size_t t = 0;
        for (; t + 1 < b.size(); t += 2)
            MulAdd16x2(tmp, src(b[t]), b[t].k, src(b[t + 1]), b[t + 1].k, len);
        if (t < b.size())
            MulAdd16(tmp, src(b[t]), b[t].k, len);
        Add16(acc, tmp, len);
    }
    size_t t = 0;
    for (; t + 1 < plan.wide.size(); t += 2)
        MulAddBytes2(acc, src(plan.wide[t]), plan.wide[t].k, src(plan.wide[t + 1]), plan.wide[t + 1].k, len);
    if (t < plan.wide.size())
        MulAddBytes(acc, src(plan.wide[t]), plan.wide[t].k, len);
}

// ---- read-only convolution ----------------------------------------------------

// Walks every output row of a layer that is only read; finish(acc, y, i0,
// len) turns the sums of bytes i0 .. i0+len-1 of row y into output bytes.
// Before each row h .. H-h-1 the progress bar advances when asked (on the
// calling thread). The rows are shared among the row threads: each range of
// rows keeps its own ring, and every row is summed by the same code, so the
// result does not depend on the split.
template <typename Finish>
void ConvolveRows(const CQzImage& img, const BYTE* src, const KernelTaps& kt, bool progress, Finish&& finish)
{
    const int W = img.width;
    const int H = img.height;
    if (W <= 0 || H <= 0)
        return;
    const int stride = img.Stride();
    const int h = kt.h;
    const int n = kt.n;
    const int padW = W + 2 * h;
    const int rowLen = padW * 3;
    const int len = W * 3;

    std::vector<int> colMap(padW);
    for (int j = 0; j < padW; ++j)
        colMap[j] = Reflect(j - h, W);
    const TapPlan plan = PlanTaps(kt.taps);

    auto rowRange = [&](int yBegin, int yEnd) {
        // Ring of n widened rows, slot (v + h) mod n for virtual row v.
        std::vector<BYTE> ring(static_cast<size_t>(n) * rowLen);
        std::vector<int> held(n, INT_MIN);
        std::vector<const BYTE*> rowPtr(n);
        std::vector<int> acc(std::min(len, kChunk));
        for (int y = yBegin; y < yEnd; ++y) {
            for (int r = 0; r < n; ++r) {
                const int v = y - h + r;
                const int slot = (v + h) % n;
                BYTE* dst = ring.data() + static_cast<size_t>(slot) * rowLen;
                if (held[slot] != v) {
                    const BYTE* s = src + static_cast<std::ptrdiff_t>(Reflect(v, H)) * stride;
                    for (int j = 0; j < h; ++j)
                        std::memcpy(dst + j * 3, s + colMap[j] * 3, 3);
                    std::memcpy(dst + h * 3, s, static_cast<size_t>(W) * 3);
                    for (int j = h + W; j < padW; ++j)
                        std::memcpy(dst + j * 3, s + colMap[j] * 3, 3);
                    held[slot] = v;
                }
                rowPtr[r] = dst;
            }
            for (int i0 = 0; i0 < len; i0 += kChunk) {
                const int cl = std::min(kChunk, len - i0);
                std::fill(acc.begin(), acc.begin() + cl, 0);
                Accumulate(acc.data(), plan, [&](const Tap& t) { return rowPtr[t.r] + t.c * 3 + i0; }, cl);
                finish(acc.data(), y, i0, cl);
            }
        }
    };
    // About a million multiplications make the row threads worth waking; a
    // range pays for filling its ring, so it takes a few rows at least.
    const bool parallel = static_cast<long long>(W) * H * static_cast<long long>(kt.taps.size()) >= (1 << 20);
    const int minRows = 2 * n;
    if (progress) {
        // One step per interior row (rows h .. H-h-1).
        rowblocks::RunStepped(H, parallel, std::max(H - 2 * h, 0), [] { AdvanceProgress(); }, rowRange, minRows);
    } else {
        rowblocks::RunQuiet(H, parallel, rowRange, minRows);
    }
}

// ---- in-place convolution of the over layer -------------------------------------

// The own-row cells of an interior row of the in-place pass: pixel x adds the
// new values of pixels x - kH .. x - 1 to its sum a, which makes each channel
// a chain from pixel to pixel. The last kH new values of each channel stay in
// registers, and the cells further back are added before the nearest one, so
// the chain holds one multiplication, one addition and the division.
template <int kH>
void EarlyRow(const int* a, BYTE* row, int x0, int x1, const std::vector<Tap>& early, const Divider& div)
{
    int w[kH] = {};   // w[j]: weight of pixel x - 1 - j
    for (const Tap& t : early)
        w[kH - 1 - t.c] = t.k;
    int p0[kH], p1[kH], p2[kH];   // new values of pixels x - 1 - j
    for (int j = 0; j < kH; ++j) {
        const BYTE* q = row + (x0 - 1 - j) * 3;
        p0[j] = q[0];
        p1[j] = q[1];
        p2[j] = q[2];
    }
    for (int x = x0; x <= x1; ++x, a += 3) {
        int s0 = a[0], s1 = a[1], s2 = a[2];
        for (int j = kH - 1; j >= 1; --j) {
            s0 += w[j] * p0[j];
            s1 += w[j] * p1[j];
            s2 += w[j] * p2[j];
        }
        s0 += w[0] * p0[0];
        s1 += w[0] * p1[0];
        s2 += w[0] * p2[0];
        const BYTE q0 = ClampInt(div.Div(s0));
        const BYTE q1 = ClampInt(div.Div(s1));
        const BYTE q2 = ClampInt(div.Div(s2));
        BYTE* o = row + x * 3;
        o[0] = q0;
        o[1] = q1;
        o[2] = q2;
        for (int j = kH - 1; j >= 1; --j) {
            p0[j] = p0[j - 1];
            p1[j] = p1[j - 1];
            p2[j] = p2[j - 1];
        }
        p0[0] = q0;
        p1[0] = q1;
        p2[0] = q2;
    }
}

void EarlyRowFor(int h, const int* a, BYTE* row, int x0, int x1, const std::vector<Tap>& early, const Divider& div)
{
    switch (h) {
    case 1: EarlyRow<1>(a, row, x0, x1, early, div); break;
    case 2: EarlyRow<2>(a, row, x0, x1, early, div); break;
    case 3: EarlyRow<3>(a, row, x0, x1, early, div); break;
    case 4: EarlyRow<4>(a, row, x0, x1, early, div); break;
    default: EarlyRow<5>(a, row, x0, x1, early, div); break;
    }
}

void ConvolveInPlace(CQzImage& img, BYTE* buf, const KernelTaps& kt, int divisor)
{
    const int W = img.width;
    const int H = img.height;
    const int stride = img.Stride();
    const int h = kt.h;
    const Divider div(divisor);

    std::vector<int> colMap(W + 2 * h);
    for (int j = 0; j < W + 2 * h; ++j)
        colMap[j] = Reflect(j - h, W);
    std::vector<int> rowMap(H + 2 * h);
    for (int j = 0; j < H + 2 * h; ++j)
        rowMap[j] = Reflect(j - h, H);

    // One pixel with reflected coordinates, stored at once.
    auto borderPixel = [&](int x, int y) {
        int s0 = 0, s1 = 0, s2 = 0;
        for (const Tap& t : kt.taps) {
            const BYTE* p = buf + static_cast<std::ptrdiff_t>(rowMap[y + t.r]) * stride + colMap[x + t.c] * 3;
            s0 += t.k * p[0];
            s1 += t.k * p[1];
            s2 += t.k * p[2];
        }
        BYTE* o = buf + static_cast<std::ptrdiff_t>(y) * stride + x * 3;
        o[0] = ClampInt(div.Div(s0));
        o[1] = ClampInt(div.Div(s1));
        o[2] = ClampInt(div.Div(s2));
    };
    auto rect = [&](int y0, int y1, int x0, int x1) {
        y0 = std::max(y0, 0);
        x0 = std::max(x0, 0);
        y1 = std::min(y1, H - 1);
        x1 = std::min(x1, W - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                borderPixel(x, y);
    };

    // Step 1: the interior. The cells on the pixel's own row to its left read
    // values stored earlier in this row, and the cells on the rows below read
    // rows already written; the other cells (the pixel itself, the cells to
    // its right and the rows above) read values not yet written over. So a
    // pixel may be computed as soon as the pixels to its left and, on the
    // rows below, the pixels up to kH columns to its right are stored: the
    // rows are cut into bands, each band walked in tiles slanted by kH
    // columns per row (row j of a band takes pixels c T - j kH .. (c + 1) T -
    // j kH - 1 in tile c), and a band takes a tile once the band below has
    // stored the pixels its window reaches. The bands are shared among the
    // row threads, several under way at once; every pixel gets the same sums
    // in whichever split (integer sums, exact in any order).
    std::vector<Tap> early;   // own row, left of the pixel
    std::vector<Tap> below;   // rows already written
    std::vector<Tap> ahead;   // everything else
    for (const Tap& t : kt.taps) {
        if (t.r == h && t.c < h)
            early.push_back(t);
        else if (t.r < h)
            below.push_back(t);
        else
            ahead.push_back(t);
    }
    const TapPlan belowPlan = PlanTaps(below);
    const TapPlan aheadPlan = PlanTaps(ahead);
    // The own-row cells as plain arrays (at most 5 for the 11 x 11 kernels).
    const int ne = static_cast<int>(early.size());
    std::vector<int> ek(ne), eoff(ne);
    for (int e = 0; e < ne; ++e) {
        ek[e] = early[e].k;
        eoff[e] = early[e].c * 3;
    }
    const int x0 = h;
    const int x1 = W - h - 1;
    const int len = (x1 - x0 + 1) * 3;
    const int yFirst = h;
    const int rows = H - 2 * h;   // interior rows
    if (len <= 0 || rows <= 0) {
        for (int y = 0; y < rows; ++y)
            AdvanceProgress();
    } else {
        auto at = [&](int y, const Tap& t) {
            return buf + static_cast<std::ptrdiff_t>(y - h + t.r) * stride + (x0 - h + t.c) * 3;
        };
        const bool parallel = static_cast<long long>(len) * rows * static_cast<long long>(kt.taps.size()) >= (3 << 20);
        const int ppr = x1 - x0 + 1;   // pixels per interior row
        // Pixels [pa, pb) of interior row y (pixel 0 at column x0): the sums
        // of the cells not on the own row's left, then the own-row chain.
        auto segment = [&](int y, int pa, int pb, int* acc) {
            const int n3 = 3 * (pb - pa);
            std::fill(acc, acc + n3, 0);
            for (int c0 = 0; c0 < n3; c0 += kChunk) {
                const int cl = std::min(kChunk, n3 - c0);
                const int off = 3 * pa + c0;
                Accumulate(acc + c0, aheadPlan, [&](const Tap& t) { return at(y, t) + off; }, cl);
                Accumulate(acc + c0, belowPlan, [&](const Tap& t) { return at(y, t) + off; }, cl);
            }
            BYTE* row = buf + static_cast<std::ptrdiff_t>(y) * stride;
            const int xa = x0 + pa, xb = x0 + pb - 1;
            if (early.empty()) {
                for (int k = 0; k < n3; ++k)
                    row[xa * 3 + k] = ClampInt(div.Div(acc[k]));
            } else if (h <= 5) {
                EarlyRowFor(h, acc, row, xa, xb, early, div);
            } else {
                const int* a = acc;
                for (int x = xa; x <= xb; ++x, a += 3) {
                    int s0 = a[0], s1 = a[1], s2 = a[2];
                    const BYTE* base = row + (x - h) * 3;
                    for (int e = 0; e < ne; ++e) {
                        const BYTE* q = base + eoff[e];
                        s0 += ek[e] * q[0];
                        s1 += ek[e] * q[1];
                        s2 += ek[e] * q[2];
                    }
                    BYTE* o = row + x * 3;
                    o[0] = ClampInt(div.Div(s0));
                    o[1] = ClampInt(div.Div(s1));
                    o[2] = ClampInt(div.Div(s2));
                }
            }
        };
        // Pixels of its top row each band has stored. The bands follow one
        // another over the whole height, each waiting only for the band
        // below.
        const int bands = (rows + kWaveBand - 1) / kWaveBand;
        std::vector<std::atomic<int>> stored(static_cast<size_t>(bands));
        for (std::atomic<int>& b : stored)
            b.store(0, std::memory_order_relaxed);
        // One progress step per interior row, taken on the calling thread as
        // the bands get done. It takes them only between its bands, when no
        // band waits for it. Each band is claimed in turn: run by one thread
        // alone, the bands simply come one after the other.
        rowblocks::StepLedger ledger(rows, rows);
        auto step = [] { AdvanceProgress(); };
        rowblocks::RunClaimed(bands, parallel, ledger, step, [&](int k, bool) {
            int acc[3 * kWaveTile];
            const int r0 = k * kWaveBand;
            const int nr = std::min(kWaveBand, rows - r0);
            const int slant = (nr - 1) * h;
            for (int t0 = 0; t0 - slant < ppr; t0 += kWaveTile) {
                if (k > 0) {
                    const int need = std::min(ppr, t0 + kWaveTile + h);
                    std::atomic<int>& belowBand = stored[k - 1];
                    for (int seen = belowBand.load(std::memory_order_acquire); seen < need;
                         seen = belowBand.load(std::memory_order_acquire))
                        belowBand.wait(seen, std::memory_order_acquire);
                }
                for (int j = 0; j < nr; ++j) {
                    const int pa = std::max(0, t0 - j * h);
                    const int pb = std::min(ppr, t0 + kWaveTile - j * h);
                    if (pa < pb)
                        segment(yFirst + r0 + j, pa, pb, acc);
                }
                stored[k].store(std::clamp(t0 + kWaveTile - slant, 0, ppr), std::memory_order_release);
                stored[k].notify_all();
            }
            stored[k].store(ppr, std::memory_order_release);
            stored[k].notify_all();
            ledger.Done(nr);
        });
    }

    // Steps 2 to 9: the border rectangles in their fixed order.
    rect(H - h, H - 1, W - h, W - 1);   // top right
    rect(h, H - h - 1, W - h, W - 1);   // right
    rect(H - h, H - 1, h, W - h - 1);   // top
    rect(0, h - 1, 0, h - 1);           // bottom left
    rect(h, H - h - 1, 0, h - 1);       // left
    rect(0, h - 1, h, W - h - 1);       // bottom
    rect(0, h - 1, W - h, W - 1);       // bottom right
    rect(H - h, H - 1, 0, h - 1);       // top left
}

}  // namespace

// ---- the four operations ----------------------------------------------------------

namespace {

// The three operations that read the source copy and write the pixels: the
// pixels are made when absent; nothing is done without a kernel or a source
// copy. finish(acc, in, out, len) settles len values of a row from their sums.
template <typename Finish>
void ConvolveSourceToPixels(CQzImage& img, const short* kernel, int size, bool progress, Finish&& finish)
{
    EnsureLayer(img, img.pixels);
    if (size < 1 || !img.srcPixels)
        return;
    const Layer in = LayerOf(img, img.srcPixels);
    const Layer out = LayerOf(img, img.pixels);
    ConvolveRows(img, img.srcPixels, MakeTaps(kernel, size), progress, [&](const int* acc, int y, int i0, int len) {
        finish(acc, in.Row(y) + i0, out.Row(y) + i0, len);
    });
}

}  // namespace

void CQzImage::Convolve(const short* kernel, int size, int divisor)
{
    const double d = divisor;
    ConvolveSourceToPixels(*this, kernel, size, false, [&](const int* acc, const BYTE*, BYTE* out, int len) {
        if (divisor == 1)
            FinishClampNoDiv(acc, out, len);
        else
            FinishClamp(acc, out, d, len);
    });
}

void CQzImage::ConvolveInverted(const short* kernel, int size, int divisor)
{
    const double d = divisor;
    ConvolveSourceToPixels(*this, kernel, size, true, [&](const int* acc, const BYTE*, BYTE* out, int len) {
        FinishInverted(acc, out, d, len);
    });
}

void CQzImage::UnsharpMask(const short* kernel, int size, int divisor, float amount)
{
    const double k = amount;
    const double d = divisor;
    ConvolveSourceToPixels(*this, kernel, size, true, [&](const int* acc, const BYTE* in, BYTE* out, int len) {
        FinishUnsharp(acc, in, out, d, k, len);
    });
}

void CQzImage::ConvolveOver(const short* kernel, int size, int divisor)
{
    if (!overPixels || size < 1 || width <= 0 || height <= 0)
        return;
    ConvolveInPlace(*this, overPixels, MakeTaps(kernel, size), divisor);
}

// ---- kernels ------------------------------------------------------------------

int CQzImage::BlurKernel(int size, short* kernel)
{
    const int h = (size - 1) / 2;
    int sum = 0;
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            const int dr = r - h;
            const int dc = c - h;
            const int w = 8 - static_cast<int>(std::lround(std::sqrt(static_cast<double>(dr * dr + dc * dc))));
            kernel[r * size + c] = static_cast<short>(w);
            sum += w;
        }
    return sum;
}

int CQzImage::SharpenKernel(int strength, short* kernel)
{
    for (int i = 0; i < 9; ++i)
        kernel[i] = -1;
    kernel[4] = static_cast<short>(14 - strength);
    return 6 - strength;
}

int CQzImage::MotionBlurKernel(int direction, short* kernel)
{
    std::memset(kernel, 0, 121 * sizeof(short));
    auto set = [&](int r, int c) { kernel[r * 11 + c] = 1; };
    switch (direction) {
    case 0: set(5, 0); set(5, 10); return 2;                            // 水平
    case 1: set(0, 5); set(10, 5); return 2;                            // 垂直
    case 2: set(0, 0); set(10, 10); return 2;                           // 右斜め
    case 3: set(0, 10); set(10, 0); return 2;                           // 左斜め
    case 4: set(0, 0); set(0, 10); set(10, 0); set(10, 10); return 4;   // 縦横四方
    case 5: set(0, 5); set(5, 0); set(5, 10); set(10, 5); return 4;     // 斜め四方
    default: return 1;
    }
}

void CQzImage::CustomFilterKernel(const short* grid, short* kernel)
{
    for (int r = 0; r < 11; ++r)
        std::memcpy(kernel + r * 11, grid + (10 - r) * 11, 11 * sizeof(short));
}

int CQzImage::FlowingLineKernel(int preset, short* kernel, bool screenRows)
{
    std::memset(kernel, 0, 121 * sizeof(short));
    // Offsets of the line's cells, one per step j = -5..5 from the centre:
    // for the flat presets the up offset at right = j, for the steep ones the
    // right offset at up = j.
    static const int kRise[11] = {-2, -2, -1, -1, 0, 0, 0, 1, 1, 2, 2};
    bool steep = false;
    int along[11];
    for (int j = 0; j < 11; ++j) {
        switch (preset) {
        case 1:
        case 9: along[j] = 0; break;                     // 0°, 180°
        case 2: along[j] = kRise[j]; break;              // 25°
        case 3: along[j] = j - 5; break;                 // 45°
        case 4: along[j] = kRise[j]; steep = true; break;        // 75°
        case 5: along[j] = 0; steep = true; break;               // 90°
        case 6: along[j] = -kRise[j]; steep = true; break;       // 115°
        case 7: along[j] = 5 - j; break;                 // 135°
        case 8: along[j] = -kRise[j]; break;             // 165°
        default: return 0;
        }
    }
    for (int j = 0; j < 11; ++j) {
        const int step = j - 5;
        const int up = steep ? step : along[j];
        const int right = steep ? along[j] : step;
        const int row = screenRows ? 5 - up : 5 + up;
        kernel[row * 11 + 5 + right] = static_cast<short>(8 - (step < 0 ? -step : step));
    }
    return 58;
}

int CQzImage::DiskKernel(short* kernel)
{
    static const int kHalfWidth[9] = {1, 2, 3, 4, 4, 4, 3, 2, 1};
    int sum = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const int d = c - 4;
            const bool in = (d < 0 ? -d : d) <= kHalfWidth[r];
            kernel[r * 9 + c] = in ? 1 : 0;
            sum += in ? 1 : 0;
        }
    return sum;
}

int CQzImage::RingKernel(short* kernel)
{
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            kernel[r * 7 + c] = (r == 0 || r == 6 || c == 0 || c == 6) ? -1 : 0;
    kernel[3 * 7 + 3] = 24;
    return 1;
}

int CQzImage::ColumnDifferenceKernel(short* kernel)
{
    std::memset(kernel, 0, 121 * sizeof(short));
    for (int r = 0; r < 11; ++r) {
        kernel[r * 11] = -1;
        kernel[r * 11 + 10] = 1;
    }
    return 1;
}

int CQzImage::CornerKernel(short* kernel)
{
    std::memset(kernel, 0, 49 * sizeof(short));
    kernel[0] = kernel[6] = kernel[42] = kernel[48] = 1;
    kernel[3 * 7 + 3] = -4;
    return 1;
}

int CQzImage::XKernel(short* kernel)
{
    std::memset(kernel, 0, 121 * sizeof(short));
    for (int i = 0; i < 11; ++i) {
        kernel[i * 11 + i] = 1;
        kernel[i * 11 + 10 - i] = 1;
    }
    return 21;
}

// ---- the effects built on the engine ----------------------------------------------

void CQzImage::ApplyBlur(int strength)
{
    const int n = 2 * strength + 1;
    std::vector<short> k(static_cast<size_t>(n) * n);
    const int sum = BlurKernel(n, k.data());
    Convolve(k.data(), n, sum);
}

void CQzImage::ApplySharpen(int strength)
{
    short k[9];
    const int div = SharpenKernel(strength, k);
    Convolve(k, 3, div);
}

void CQzImage::ApplyStrongBlur(int strength)
{
    short k[121];
    const int sum = BlurKernel(11, k);
    CopyPixelsToOver();
    for (int i = 0; i < strength + 1; ++i)
        ConvolveOver(k, 11, sum);
    CopyOverToPixels();
    FreeOver();
}

void CQzImage::ApplyMotionBlur(int direction)
{
    short k[121];
    const int div = MotionBlurKernel(direction, k);
    Convolve(k, 11, div);
}

void CQzImage::ApplyCustomFilter(const short* grid, int divisor)
{
    short k[121];
    CustomFilterKernel(grid, k);
    Convolve(k, 11, divisor);
}
