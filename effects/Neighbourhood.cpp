// Neighbourhood filters: noise blocks, the 3 x 3 median, the double image,
// the shaped maximum and minimum, the rank filter and the oil painting.
#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/EffectCommon.h"
#include "effects/NeighbourhoodRules.h"
#include "effects/OilPaintingRule.h"
#include "image/RowBlocks.h"

using namespace qzfx;

namespace {

// The source rows copied into pixels (padding untouched), one progress step
// per row.
void CopySourceRows(CQzImage& img)
{
    const int n = img.width * 3;
    if (!img.srcPixels) {
        AdvanceProgressBy(img.height > 0 ? img.height : 0);
        return;
    }
    MapRows(img, img.srcPixels, img.pixels, true, [&](const BYTE* s, BYTE* d, int) { std::memcpy(d, s, n); });
}

// A block of the colour with its lower-left pixel at (x, y), cut at the
// image's edges.
void PaintBlock(CQzImage& img, int x, int y, int bw, int bh, BYTE r, BYTE g, BYTE b)
{
    const Layer out = LayerOf(img, img.pixels);
    const int x0 = std::max(x, 0), x1 = std::min(x + bw, img.width);
    const int y0 = std::max(y, 0), y1 = std::min(y + bh, img.height);
    for (int yy = y0; yy < y1; ++yy) {
        BYTE* row = out.Row(yy);
        for (int xx = x0; xx < x1; ++xx) {
            row[3 * xx + 0] = b;
            row[3 * xx + 1] = g;
            row[3 * xx + 2] = r;
        }
    }
}

inline void Sort2(BYTE& a, BYTE& b)
{
    const BYTE lo = std::min(a, b);
    const BYTE hi = std::max(a, b);
    a = lo;
    b = hi;
}

inline BYTE Med3(BYTE a, BYTE b, BYTE c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Sorts the three rows byte by byte into lo <= mid <= hi.
QZFX_CLONES
void SortColumns(const BYTE* __restrict a, const BYTE* __restrict b, const BYTE* __restrict c, BYTE* __restrict lo,
                 BYTE* __restrict mid, BYTE* __restrict hi, int n)
{
    for (int i = 0; i < n; ++i) {
        BYTE x = a[i], y = b[i], z = c[i];
        Sort2(x, y);
        Sort2(y, z);
        Sort2(x, y);
        lo[i] = x;
        mid[i] = y;
        hi[i] = z;
    }
}

// The median of the 3 x 3 window from the column-sorted rows: the median of
// the largest low, the median middle and the smallest high.
QZFX_CLONES
void MedianFromColumns(const BYTE* __restrict lo, const BYTE* __restrict mid, const BYTE* __restrict hi,
                       BYTE* __restrict out, int n)
{
    for (int i = 0; i < n; ++i) {
        const BYTE a = std::max(std::max(lo[i], lo[i + 3]), lo[i + 6]);
        const BYTE b = Med3(mid[i], mid[i + 3], mid[i + 6]);
        const BYTE c = std::min(std::min(hi[i], hi[i + 3]), hi[i + 6]);
        out[i] = Med3(a, b, c);
    }
}

// ---- shaped maximum and minimum -------------------------------------------------

// Columns dx = lo .. hi of the window on the row dy rows away.
struct Run {
    int dy;
    int lo;
    int hi;
};

std::vector<Run> ShapeRuns(int r, int shape)
{
    std::vector<Run> runs;
    for (int dy = -r; dy <= r; ++dy) {
        const int ady = dy < 0 ? -dy : dy;
        switch (shape) {
        case 0: {   // disc: dx^2 + dy^2 <= r^2
            int a = 0;
            while ((a + 1) * (a + 1) + dy * dy <= r * r)
                ++a;
            runs.push_back({dy, -a, a});
            break;
        }
        case 1: runs.push_back({dy, -r, r}); break;
        case 2: runs.push_back({dy, -(r - ady), r - ady}); break;
        case 3:
            if (dy == 0)
                runs.push_back({dy, -r, r});
            break;
        case 4: runs.push_back({dy, 0, 0}); break;
        case 5: runs.push_back({dy, dy, dy}); break;
        case 6: runs.push_back({dy, -dy, -dy}); break;
        case 7:
            if (dy == 0)
                runs.push_back({dy, -r, r});
            else
                runs.push_back({dy, 0, 0});
            break;
        case 8:
            runs.push_back({dy, dy, dy});
            if (dy != 0)
                runs.push_back({dy, -dy, -dy});
            break;
        default: break;
        }
    }
    return runs;
}

// Extreme of each byte with the byte `step` places on (one level of the
// power-of-two tables) and of the two window halves folded into acc.
QZFX_CLONES
void MaxLevel(const BYTE* __restrict prev, BYTE* __restrict next, int step, int n)
{
    for (int i = 0; i < n; ++i)
        next[i] = std::max(prev[i], prev[i + step]);
}

QZFX_CLONES
void MinLevel(const BYTE* __restrict prev, BYTE* __restrict next, int step, int n)
{
    for (int i = 0; i < n; ++i)
        next[i] = std::min(prev[i], prev[i + step]);
}

QZFX_CLONES
void MaxFold(BYTE* __restrict acc, const BYTE* __restrict a, const BYTE* __restrict b, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] = std::max(acc[i], std::max(a[i], b[i]));
}

QZFX_CLONES
void MinFold(BYTE* __restrict acc, const BYTE* __restrict a, const BYTE* __restrict b, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] = std::min(acc[i], std::min(a[i], b[i]));
}

// For every source row, table k holds at pixel j the extreme of the padded
// pixels j .. j + 2^k - 1 (per channel; the padding of r pixels on each side
// holds the identity, so positions outside the plane count for nothing).
// A window of L pixels is then the extreme of two overlapping table entries
// of the largest 2^k <= L.
template <bool kMax>
void ShapedExtremeRows(const neighbourhood::Plane& p, int r, int shape)
{
    const int W = p.w;
    const int H = p.h;
    const std::vector<Run> runs = ShapeRuns(r, shape);
    const Layer in{const_cast<BYTE*>(p.src), static_cast<int>(p.stride)};
    const Layer out{p.dst, static_cast<int>(p.stride)};
    const BYTE ident = kMax ? 0 : 255;

    int maxLen = 1;
    for (const Run& run : runs)
        maxLen = std::max(maxLen, run.hi - run.lo + 1);
    int levels = 1;
    while ((2 << (levels - 1)) <= maxLen)
        ++levels;
    const int pad = r;
    const int padLen = (W + 2 * pad) * 3;
    const int slots = 2 * r + 1;
    std::vector<BYTE> tables(static_cast<size_t>(slots) * levels * padLen, ident);
    std::vector<int> held(slots, -1);
    auto table = [&](int slot, int level) {
        return tables.data() + (static_cast<size_t>(slot) * levels + level) * padLen;
    };
    auto rowTables = [&](int sy) {
        const int slot = sy % slots;
        if (held[slot] != sy) {
            BYTE* t0 = table(slot, 0);
            std::memcpy(t0 + pad * 3, in.Row(sy), static_cast<size_t>(W) * 3);
            for (int k = 1; k < levels; ++k) {
                const int step = (1 << (k - 1)) * 3;
                BYTE* prev = table(slot, k - 1);
                BYTE* next = table(slot, k);
                if (kMax)
                    MaxLevel(prev, next, step, padLen - step);
                else
                    MinLevel(prev, next, step, padLen - step);
            }
            held[slot] = sy;
        }
        return slot;
    };

    std::vector<BYTE> acc(static_cast<size_t>(W) * 3);
    auto row = [&](int y) {
        std::fill(acc.begin(), acc.end(), ident);
        for (const Run& run : runs) {
            const int sy = y + run.dy;
            if (sy < 0 || sy >= H)
                continue;
            const int slot = rowTables(sy);
            const int len = run.hi - run.lo + 1;
            int k = 0;
            while ((2 << k) <= len)
                ++k;
            const BYTE* t = table(slot, k);
            const BYTE* a = t + (pad + run.lo) * 3;
            const BYTE* b = t + (pad + run.hi - (1 << k) + 1) * 3;
            if (kMax)
                MaxFold(acc.data(), a, b, W * 3);
            else
                MinFold(acc.data(), a, b, W * 3);
        }
        std::memcpy(out.Row(y), acc.data(), acc.size());
    };
    if (p.progress)
        ForEachRow(H, row);
    else
        ForEachRowQuiet(H, row);
}

// ---- rank filter ---------------------------------------------------------------------

// The counts of the window's values of one channel and the value at index
// rank among them, followed as the window moves: m is the value last found
// and below the number of window values under m, so after a move the value
// is found by stepping from the old one (a few steps where the picture is
// smooth) instead of counting from 0.
struct RankTracker {
    int count[256];
    int m;
    int below;

    void Reset()
    {
        std::memset(count, 0, sizeof count);
        m = 0;
        below = 0;
    }
    void Add(int v)
    {
        ++count[v];
        below += v < m;
    }
    void Remove(int v)
    {
        --count[v];
        below -= v < m;
    }
    // The value at index rank (0 the smallest) of the counted values.
    int Settle(int rank)
    {
        while (below > rank)
            below -= count[--m];
        while (below + count[m] <= rank)
            below += count[m++];
        return m;
    }
};

typedef BYTE ByteVec __attribute__((vector_size(32)));

// 32 bytes into a vector (no function returns a vector, so the calls keep
// one ABI whatever the instruction set).
#define LOAD_BYTES(v, p) std::memcpy(&(v), (p), sizeof(ByteVec))

// Rank among the N window bytes of len output bytes, N at most 255: byte i
// of the output takes, of the bytes taps[k][i] (k = 0 .. N-1), the one at
// index rank in ascending order. That value is the largest v with at most
// rank window bytes below v, found bit by bit from the top: a bit is kept
// when the window bytes below the value with it number at most rank. The
// counts fit a byte. RankByBits64 does lanes i0 .. i0 + 63.
inline __attribute__((always_inline)) void RankByBits64(const BYTE* const* taps, int N, BYTE rank, BYTE* out, int i0)
{
    ByteVec v0 = {}, v1 = {};
    for (int bit = 128; bit >= 1; bit >>= 1) {
        const ByteVec t0 = v0 | static_cast<BYTE>(bit);
        const ByteVec t1 = v1 | static_cast<BYTE>(bit);
        ByteVec b0 = {}, b1 = {};
        for (int k = 0; k < N; ++k) {
            ByteVec w0, w1;
            LOAD_BYTES(w0, taps[k] + i0);
            LOAD_BYTES(w1, taps[k] + i0 + 32);
            b0 -= reinterpret_cast<ByteVec>(w0 < t0);
            b1 -= reinterpret_cast<ByteVec>(w1 < t1);
        }
        v0 = b0 <= rank ? t0 : v0;
        v1 = b1 <= rank ? t1 : v1;
    }
    std::memcpy(out + i0, &v0, 32);
    std::memcpy(out + i0 + 32, &v1, 32);
}

QZFX_CLONES
void RankByBits(const BYTE* const* taps, int N, int rank, BYTE* out, int len)
{
    const BYTE rk = static_cast<BYTE>(rank);
    if (len >= 64) {
        // The last block overlaps the one before: its lanes come out the same.
        for (int i0 = 0;; i0 += 64) {
            const int at = std::min(i0, len - 64);
            RankByBits64(taps, N, rk, out, at);
            if (at == len - 64)
                break;
        }
        return;
    }
    for (int i = 0; i < len; ++i) {
        int value = 0;
        for (int bit = 128; bit >= 1; bit >>= 1) {
            const int trial = value | bit;
            int below = 0;
            for (int k = 0; k < N; ++k)
                below += taps[k][i] < trial;
            if (below <= rank)
                value = trial;
        }
        out[i] = static_cast<BYTE>(value);
    }
}

// Rank among the nine bytes of the 3 x 3 windows of n output bytes: the
// window of byte i is rows a, b, c at bytes i, i + 3, i + 6. The bytes are
// sorted in chunks by a compare-exchange network that runs over whole chunks.
QZFX_CLONES
void Rank3x3(const BYTE* __restrict a, const BYTE* __restrict b, const BYTE* __restrict c, BYTE* __restrict out,
             int rank, int n)
{
    constexpr int kC = 64;
    BYTE v[9][kC] = {};
    for (int i0 = 0; i0 < n; i0 += kC) {
        const int m = std::min(kC, n - i0);
        for (int i = 0; i < m; ++i) {
            v[0][i] = a[i0 + i];
            v[1][i] = a[i0 + i + 3];
            v[2][i] = a[i0 + i + 6];
            v[3][i] = b[i0 + i];
            v[4][i] = b[i0 + i + 3];
            v[5][i] = b[i0 + i + 6];
            v[6][i] = c[i0 + i];
            v[7][i] = c[i0 + i + 3];
            v[8][i] = c[i0 + i + 6];
        }
        for (int p = 0; p < 8; ++p)
            for (int q = 0; q < 8 - p; ++q)
                for (int i = 0; i < kC; ++i) {
                    const BYTE lo = std::min(v[q][i], v[q + 1][i]);
                    const BYTE hi = std::max(v[q][i], v[q + 1][i]);
                    v[q][i] = lo;
                    v[q + 1][i] = hi;
                }
        std::memcpy(out + i0, v[rank], m);
    }
}

}  // namespace

// ---- noise ---------------------------------------------------------------------------

void CQzImage::AddNoiseGrid(BYTE red, BYTE green, BYTE blue, int pitchX, int pitchY, int blockWidth,
                            int blockHeight)
{
    EnsureLayer(*this, pixels);
    CopySourceRows(*this);
    pitchX = std::max(pitchX, 1);
    pitchY = std::max(pitchY, 1);
    for (int y = 0; y < height; y += pitchY) {
        AdvanceProgressBy(pitchY);
        for (int x = 0; x < width; x += pitchX)
            PaintBlock(*this, x, y, blockWidth, blockHeight, red, green, blue);
    }
}

void CQzImage::AddNoiseRandom(BYTE red, BYTE green, BYTE blue, int blockWidth, int blockHeight, int chance)
{
    SeedEffectRandom();
    EnsureLayer(*this, pixels);
    CopySourceRows(*this);
    chance = std::max(chance, 1);
    for (int y = 0; y < height - blockHeight; ++y) {
        AdvanceProgress();
        for (int x = 0; x < width - blockWidth; ++x)
            if (crt::rand() % chance == 0)
                PaintBlock(*this, x, y, blockWidth, blockHeight, red, green, blue);
    }
}

// ---- 3 x 3 median ----------------------------------------------------------------------

void CQzImage::RemoveNoise()
{
    EnsureLayer(*this, pixels);
    if (!srcPixels || width < 3 || height < 3) {
        AdvanceProgressBy(std::max(height - 2, 0));
        return;
    }
    const int n = width * 3;
    const Layer in = LayerOf(*this, srcPixels);
    const Layer out = LayerOf(*this, pixels);
    // Rows 1 .. H-2, shared among the row threads (each row is computed alone).
    auto rowRange = [&](int b, int e) {
        std::vector<BYTE> lo(n), mid(n), hi(n);
        for (int y = b + 1; y <= e; ++y) {
            SortColumns(in.Row(y - 1), in.Row(y), in.Row(y + 1), lo.data(), mid.data(), hi.data(), n);
            // Bytes of columns 1 .. W-2; byte i reads columns x-1, x, x+1 at
            // i - 3, i, i + 3.
            MedianFromColumns(lo.data(), mid.data(), hi.data(), out.Row(y) + 3, n - 6);
        }
    };
    rowblocks::RunStepped(height - 2, rowblocks::Worthwhile(width, height), height - 2, [] { AdvanceProgress(); },
                          rowRange, 8);
}

// ---- double image ----------------------------------------------------------------------

void CQzImage::DoubleImage(int dx, int dy)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    const int W = width;
    const int H = height;
    const Layer in = LayerOf(*this, srcPixels);
    MapRows(*this, srcPixels, pixels, true, [&](const BYTE* s, BYTE* d, int y) {
        const long long py = static_cast<long long>(y) + dy;
        if (py < 0 || py > H - 1)
            return;
        const BYTE* p = in.Row(static_cast<int>(py));
        for (int x = 0; x < W; ++x) {
            const long long px = static_cast<long long>(x) - dx;
            if (px < 0 || px > W - 1) {
                d[3 * x + 0] = s[3 * x + 0];
                d[3 * x + 1] = s[3 * x + 1];
                d[3 * x + 2] = s[3 * x + 2];
            } else {
                const BYTE* q = p + 3 * px;
                d[3 * x + 0] = static_cast<BYTE>((s[3 * x + 0] + q[0]) / 2);
                d[3 * x + 1] = static_cast<BYTE>((s[3 * x + 1] + q[1]) / 2);
                d[3 * x + 2] = static_cast<BYTE>((s[3 * x + 2] + q[2]) / 2);
            }
        }
    });
}

// ---- shaped maximum and minimum ----------------------------------------------------------

void qzfx::neighbourhood::ShapedExtreme(const Plane& p, bool maximum, int r, int shape)
{
    if (shape < 0 || shape > 8)
        return;
    if (r < 0)
        r = 0;
    if (maximum)
        ShapedExtremeRows<true>(p, r, shape);
    else
        ShapedExtremeRows<false>(p, r, shape);
}

namespace {

void ShapedExtremeOfImage(CQzImage& img, bool maximum, int r, int shape)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels)
        return;
    const neighbourhood::Plane plane{img.srcPixels, img.pixels, img.Stride(), img.width, img.height, true};
    neighbourhood::ShapedExtreme(plane, maximum, r, shape);
}

}  // namespace

void CQzImage::BrightnessMax(int radius, int shape) { ShapedExtremeOfImage(*this, true, radius, shape); }

void CQzImage::BrightnessMin(int radius, int shape) { ShapedExtremeOfImage(*this, false, radius, shape); }

// ---- rank filter -------------------------------------------------------------------------

void CQzImage::ApplyRankFilter(int radius, int rank)
{
    if (radius < 0)
        return;
    const int n = 2 * radius + 1;
    const int N = n * n;
    if (rank >= N || rank < 0)
        return;
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    const int W = width;
    const int H = height;
    const int r = radius;
    const Layer in = LayerOf(*this, srcPixels);
    const Layer out = LayerOf(*this, pixels);

    // A pixel whose window leaves the image: the outside positions take the
    // first inside candidate of (g, m), the point reflected through the
    // centre, the column reflected alone, the row reflected alone.
    auto borderPixel = [&](BYTE* win, int x, int y) {
        int i = 0;
        for (int m = y - r; m <= y + r; ++m)
            for (int g = x - r; g <= x + r; ++g, ++i) {
                int sx = g, sy = m;
                auto inside = [&](int cx, int cy) { return cx >= 0 && cx < W && cy >= 0 && cy < H; };
                if (!inside(sx, sy)) {
                    if (inside(2 * x - g, 2 * y - m)) {
                        sx = 2 * x - g;
                        sy = 2 * y - m;
                    } else if (inside(2 * x - g, m)) {
                        sx = 2 * x - g;
                    } else if (inside(g, 2 * y - m)) {
                        sy = 2 * y - m;
                    } else {
                        sx = ClampIndex(2 * x - g, W);
                        sy = ClampIndex(2 * y - m, H);
                    }
                }
                const BYTE* p = in.Row(sy) + 3 * sx;
                win[i] = p[0];
                win[N + i] = p[1];
                win[2 * N + i] = p[2];
            }
        // The byte at index rank of the sorted window.
        BYTE* o = out.Row(y) + 3 * x;
        for (int c = 0; c < 3; ++c) {
            BYTE* w = win + c * N;
            std::nth_element(w, w + rank, w + N);
            o[c] = w[rank];
        }
    };

    // Rows are computed alone, so they are shared among the row threads.
    // Interior pixels: windows of up to 255 values by the bit search over
    // whole rows, larger ones by the counts of each channel's window, moved
    // one column at a time.
    auto rowRange = [&](int yBegin, int yEnd) {
        std::vector<BYTE> win(static_cast<size_t>(N) * 3);
        std::vector<const BYTE*> taps(static_cast<size_t>(N));
        RankTracker t[3];
        for (int y = yBegin; y < yEnd; ++y) {
            const bool interiorRow = y >= r && y <= H - r - 1;
            const int xi0 = r;
            const int xi1 = W - r - 1;
            if (!interiorRow || xi1 < xi0) {
                for (int x = 0; x < W; ++x)
                    borderPixel(win.data(), x, y);
                continue;
            }
            for (int x = 0; x < xi0; ++x)
                borderPixel(win.data(), x, y);
            if (r == 1) {
                Rank3x3(in.Row(y - 1), in.Row(y), in.Row(y + 1), out.Row(y) + 3, rank, (W - 2) * 3);
                borderPixel(win.data(), W - 1, y);
                continue;
            }
            if (N <= 255) {
                // Output byte i of the interior reads byte i + 3 dx of the
                // row dy away, for the window offsets dx, dy.
                int k = 0;
                for (int m = y - r; m <= y + r; ++m)
                    for (int g = 0; g < n; ++g)
                        taps[k++] = in.Row(m) + 3 * g;
                RankByBits(taps.data(), N, rank, out.Row(y) + 3 * xi0, 3 * (xi1 - xi0 + 1));
                for (int x = xi1 + 1; x < W; ++x)
                    borderPixel(win.data(), x, y);
                continue;
            }
            for (RankTracker& tc : t)
                tc.Reset();
            for (int m = y - r; m <= y + r; ++m) {
                const BYTE* p = in.Row(m) + 3 * (xi0 - r);
                for (int k = 0; k < n; ++k, p += 3) {
                    t[0].Add(p[0]);
                    t[1].Add(p[1]);
                    t[2].Add(p[2]);
                }
            }
            BYTE* o = out.Row(y);
            for (int x = xi0;; ++x) {
                o[3 * x] = static_cast<BYTE>(t[0].Settle(rank));
                o[3 * x + 1] = static_cast<BYTE>(t[1].Settle(rank));
                o[3 * x + 2] = static_cast<BYTE>(t[2].Settle(rank));
                if (x == xi1)
                    break;
                for (int m = y - r; m <= y + r; ++m) {
                    const BYTE* row = in.Row(m);
                    const BYTE* gone = row + 3 * (x - r);
                    const BYTE* come = row + 3 * (x + r + 1);
                    for (int c = 0; c < 3; ++c) {
                        t[c].Remove(gone[c]);
                        t[c].Add(come[c]);
                    }
                }
            }
            for (int x = xi1 + 1; x < W; ++x)
                borderPixel(win.data(), x, y);
        }
    };
    rowblocks::RunStepped(H, rowblocks::Worthwhile(W, H), H, [] { AdvanceProgress(); }, rowRange, 8);
}

// ---- byte sort ----------------------------------------------------------------------------

void CQzImage::QuickSortBytes(BYTE* bytes, int first, int last)
{
    while (first < last) {
        const BYTE pivot = bytes[(first + last) / 2];
        int i = first - 1;
        int j = last + 1;
        for (;;) {
            do
                ++i;
            while (bytes[i] < pivot);
            do
                --j;
            while (bytes[j] > pivot);
            if (i >= j)
                break;
            std::swap(bytes[i], bytes[j]);
        }
        QuickSortBytes(bytes, first, i - 1);
        first = j + 1;
    }
}

// ---- oil painting ----------------------------------------------------------------------------

void qzfx::neighbourhood::OilPainting(const PixelPlane& p, int r, int step, double (*luma)(int r, int g, int b))
{
    const int W = p.w;
    const int H = p.h;
    auto srcRow = [&p](int y) { return p.src + static_cast<std::ptrdiff_t>(y) * p.stride; };

    // The level of every source pixel: luma truncated, divided by the step.
    std::vector<BYTE> level(static_cast<size_t>(W) * H);
    const bool parallel = rowblocks::Worthwhile(W, H);
    rowblocks::RunQuiet(H, parallel, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = srcRow(y);
            BYTE* l = level.data() + static_cast<size_t>(y) * W;
            for (int x = 0; x < W; ++x)
                l[x] = static_cast<BYTE>(TruncClamp(luma(s[3 * x + 2], s[3 * x + 1], s[3 * x + 0])) / step);
        }
    });

    // Each pixel's vote starts from empty counts and leaves them empty, so
    // the rows are shared among the row threads, each run with its counts.
    const int n = 2 * r + 1;
    auto rowRange = [&](int y0, int y1) {
        std::vector<int> colIdx(n);
        std::vector<int> rowIdx(n);
        int freq[256] = {};
        for (int y = y0; y < y1; ++y) {
            for (int k = 0; k < n; ++k) {
                int m = y - r + k;
                if (m < 0 || m > H - 1)
                    m = 2 * y - m;
                rowIdx[k] = ClampIndex(m, H);
            }
            BYTE* o = p.dst + static_cast<std::ptrdiff_t>(y) * p.stride;
            for (int x = 0; x < W; ++x) {
                for (int k = 0; k < n; ++k) {
                    int g = x - r + k;
                    if (g < 0 || g > W - 1)
                        g = 2 * x - g;
                    colIdx[k] = ClampIndex(g, W);
                }
                int best = 0;
                for (int a = 0; a < n; ++a) {
                    const BYTE* l = level.data() + static_cast<size_t>(rowIdx[a]) * W;
                    for (int b = 0; b < n; ++b)
                        best = std::max(best, ++freq[l[colIdx[b]]]);
                }
                const BYTE* winner = srcRow(y) + 3 * x;   // all levels differ: own colour
                bool found = best <= 1;
                for (int a = 0; a < n; ++a) {
                    const BYTE* l = level.data() + static_cast<size_t>(rowIdx[a]) * W;
                    for (int b = 0; b < n; ++b) {
                        const int lv = l[colIdx[b]];
                        if (!found && freq[lv] == best) {
                            winner = srcRow(rowIdx[a]) + 3 * colIdx[b];
                            found = true;
                        }
                        freq[lv] = 0;
                    }
                }
                o[3 * x + 0] = winner[0];
                o[3 * x + 1] = winner[1];
                o[3 * x + 2] = winner[2];
            }
        }
    };
    // The five blocks of the walk advance the bar three times per row.
    if (p.progress)
        rowblocks::RunStepped(H, parallel, 3LL * H, [] { AdvanceProgress(); }, rowRange);
    else
        rowblocks::RunQuiet(H, parallel, rowRange);
}

void CQzImage::OilPainting(int radius, int step)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels || width <= 0 || height <= 0) {
        AdvanceProgressBy(3 * std::max(height, 0));
        return;
    }
    const neighbourhood::Plane plane{srcPixels, pixels, Stride(), width, height, true};
    neighbourhood::OilPainting(plane, std::max(radius, 0), std::max(step, 1), LumaGRB);
}
