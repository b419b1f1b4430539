// Neighbourhood filters: noise blocks, the 3 x 3 median, the double image,
// the shaped maximum and minimum, the rank filter and the oil painting.
#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/EffectCommon.h"
#include "effects/NeighbourhoodRules.h"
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

// Value of index rank among the counts (16 coarse bins of 16 values each).
inline int RankOf(const int* fine, const int* coarse, int rank)
{
    int acc = 0;
    int b = 0;
    while (acc + coarse[b] <= rank)
        acc += coarse[b++];
    int v = b * 16;
    while (acc + fine[v] <= rank)
        acc += fine[v++];
    return v;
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
    rowblocks::Run(height - 2, rowblocks::Worthwhile(width, height), [] { AdvanceProgress(); }, rowRange, 8);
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
    std::vector<BYTE> win(static_cast<size_t>(N) * 3);

    // A pixel whose window leaves the image: the outside positions take the
    // first inside candidate of (g, m), the point reflected through the
    // centre, the column reflected alone, the row reflected alone.
    auto borderPixel = [&](int x, int y) {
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
        BYTE* o = out.Row(y) + 3 * x;
        for (int c = 0; c < 3; ++c) {
            BYTE* w = win.data() + c * N;
            QuickSortBytes(w, 0, N - 1);
            o[c] = w[rank];
        }
    };

    // Interior pixels: per channel a histogram of the window, moved one
    // column at a time.
    int fine[3][256];
    int coarse[3][16];
    auto addColumn = [&](int gx, int y0, int delta) {
        for (int m = y0; m < y0 + n; ++m) {
            const BYTE* p = in.Row(m) + 3 * gx;
            for (int c = 0; c < 3; ++c) {
                fine[c][p[c]] += delta;
                coarse[c][p[c] >> 4] += delta;
            }
        }
    };

    ForEachRow(H, [&](int y) {
        const bool interiorRow = y >= r && y <= H - r - 1;
        const int xi0 = r;
        const int xi1 = W - r - 1;
        if (!interiorRow || xi1 < xi0) {
            for (int x = 0; x < W; ++x)
                borderPixel(x, y);
            return;
        }
        for (int x = 0; x < xi0; ++x)
            borderPixel(x, y);
        if (r == 1) {
            Rank3x3(in.Row(y - 1), in.Row(y), in.Row(y + 1), out.Row(y) + 3, rank, (W - 2) * 3);
            borderPixel(W - 1, y);
            return;
        }
        std::memset(fine, 0, sizeof fine);
        std::memset(coarse, 0, sizeof coarse);
        for (int g = xi0 - r; g <= xi0 + r; ++g)
            addColumn(g, y - r, 1);
        BYTE* o = out.Row(y);
        for (int x = xi0;; ++x) {
            for (int c = 0; c < 3; ++c)
                o[3 * x + c] = static_cast<BYTE>(RankOf(fine[c], coarse[c], rank));
            if (x == xi1)
                break;
            addColumn(x - r, y - r, -1);
            addColumn(x + r + 1, y - r, 1);
        }
        for (int x = xi1 + 1; x < W; ++x)
            borderPixel(x, y);
    });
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

void CQzImage::OilPainting(int radius, int step)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels || width <= 0 || height <= 0) {
        AdvanceProgressBy(3 * std::max(height, 0));
        return;
    }
    if (step < 1)
        step = 1;
    if (radius < 0)
        radius = 0;
    const int W = width;
    const int H = height;
    const int r = radius;
    const Layer in = LayerOf(*this, srcPixels);
    const Layer out = LayerOf(*this, pixels);

    // The level of every source pixel: luma truncated, divided by the step.
    std::vector<BYTE> level(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
        const BYTE* s = in.Row(y);
        BYTE* l = level.data() + static_cast<size_t>(y) * W;
        for (int x = 0; x < W; ++x)
            l[x] = static_cast<BYTE>(TruncClamp(LumaGRB(s[3 * x + 2], s[3 * x + 1], s[3 * x + 0])) / step);
    }

    const int n = 2 * r + 1;
    std::vector<int> colIdx(n);
    std::vector<int> rowIdx(n);
    int freq[256] = {};

    for (int y = 0; y < H; ++y) {
        // The five blocks of the walk advance the bar three times per row.
        AdvanceProgress();
        AdvanceProgress();
        AdvanceProgress();
        for (int k = 0; k < n; ++k) {
            int m = y - r + k;
            if (m < 0 || m > H - 1)
                m = 2 * y - m;
            rowIdx[k] = ClampIndex(m, H);
        }
        BYTE* o = out.Row(y);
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
            const BYTE* winner = in.Row(y) + 3 * x;   // all levels differ: own colour
            bool found = best <= 1;
            for (int a = 0; a < n; ++a) {
                const BYTE* l = level.data() + static_cast<size_t>(rowIdx[a]) * W;
                for (int b = 0; b < n; ++b) {
                    const int lv = l[colIdx[b]];
                    if (!found && freq[lv] == best) {
                        winner = in.Row(rowIdx[a]) + 3 * colIdx[b];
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
}
