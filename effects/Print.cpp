// Print simulation: ordered dithering, error diffusion with two levels and
// with three levels, each in four colour schemes (monochrome, colour, one
// ink on white, a dark and a bright colour).
#include <vector>

#include "effects/EffectCommon.h"
#include "image/RowBlocks.h"

using namespace qzfx;

namespace {

constexpr double kInv48 = 0.020833333333333332;  // 1/48

// Levels of a luma scheme as bytes blue, green, red.
struct Levels {
    BYTE dark[3];
    BYTE mid[3];
    BYTE bright[3];
    bool mono;  // the border repeats the blue byte of the pixel it copies
};

Levels FromColours(COLORREF a, COLORREF b)
{
    Levels l{};
    const BYTE ab[3] = {GetBValue(a), GetGValue(a), GetRValue(a)};
    const BYTE bb[3] = {GetBValue(b), GetGValue(b), GetRValue(b)};
    for (int c = 0; c < 3; ++c) {
        l.dark[c] = ab[c];
        l.bright[c] = bb[c];
        l.mid[c] = static_cast<BYTE>((ab[c] + bb[c]) / 2);
    }
    l.mono = false;
    return l;
}

// One ink on white paper.
Levels OnWhite(COLORREF ink) { return FromColours(ink, RGB(255, 255, 255)); }

Levels Mono()
{
    Levels l = FromColours(RGB(0, 0, 0), RGB(255, 255, 255));
    l.mid[0] = l.mid[1] = l.mid[2] = 128;
    l.mono = true;
    return l;
}

inline double PixelLuma(const BYTE* p) { return LumaGRB(p[2], p[1], p[0]); }

inline void Put(BYTE* d, const BYTE* level)
{
    d[0] = level[0];
    d[1] = level[1];
    d[2] = level[2];
}

// ---- ordered dithering ---------------------------------------------------------

void OrderedLuma(CQzImage& img, const int* matrix, int n, const Levels& lv)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels || !matrix || n < 1)
        return;
    const int W = img.width;
    MapRows(img, img.srcPixels, img.pixels, true, [&](const BYTE* s, BYTE* d, int y) {
        const int* row = matrix + (y % n) * n;
        for (int x = 0; x < W; ++x) {
            const int v = static_cast<int>(PixelLuma(s + 3 * x));
            Put(d + 3 * x, v > row[x % n] ? lv.bright : lv.dark);
        }
    });
}

// ---- error diffusion -------------------------------------------------------------

// The decided level of a value: two levels split at 128, three at 86 and 171.
inline int LevelIndex(int v, bool threeLevels)
{
    if (!threeLevels)
        return v < 128 ? 0 : 2;
    if (v <= 85)
        return 0;
    if (v <= 170)
        return 1;
    return 2;
}

// The weighted error sum of the twelve neighbours from three rows of errors
// (rows y - 2, y - 1 and y); in the order of the kernel's rows.
template <typename T>
inline double GatherErrors(const T* e0, const T* e1, const T* e2, int x)
{
    double sum = 0.0;
    sum += 1.0 * e0[x - 2];
    sum += 3.0 * e0[x - 1];
    sum += 5.0 * e0[x];
    sum += 3.0 * e0[x + 1];
    sum += 1.0 * e0[x + 2];
    sum += 3.0 * e1[x - 2];
    sum += 5.0 * e1[x - 1];
    sum += 7.0 * e1[x];
    sum += 5.0 * e1[x + 1];
    sum += 3.0 * e1[x + 2];
    sum += 5.0 * e2[x - 2];
    sum += 7.0 * e2[x - 1];
    return sum;
}

// The rows of a walk that are decided (and take a progress step).
inline int DecidedRows(int H) { return H >= 5 ? H - 4 : 0; }

// The error diffusion's walk: the errors of three rows kept in a ring, rows
// 2 .. H - 3 decided one after another, beforeRow() called before each (the
// progress step) and afterRow() after it. For row y, rowErrors(y, e) fills e
// with the row's errors as they stand before it is decided; decide(y, x,
// gathered) settles pixel x from the weighted error sum around it and
// returns the pixel's own new error.
template <typename T, typename BeforeRow, typename RowErrors, typename Decide, typename AfterRow>
void DiffuseRows(int W, int H, BeforeRow&& beforeRow, RowErrors&& rowErrors, Decide&& decide, AfterRow&& afterRow)
{
    std::vector<T> rows(3 * static_cast<std::size_t>(W > 0 ? W : 1));
    T* e[3] = {rows.data(), rows.data() + W, rows.data() + 2 * W};
    if (H >= 5) {
        rowErrors(0, e[0]);
        rowErrors(1, e[1]);
    }
    for (int y = 2; y <= H - 3; ++y) {
        beforeRow();
        rowErrors(y, e[2]);
        for (int x = 2; x <= W - 3; ++x)
            e[2][x] = decide(y, x, GatherErrors(e[0], e[1], e[2], x));
        afterRow();
        T* t = e[0];
        e[0] = e[1];
        e[1] = e[2];
        e[2] = t;
    }
}

// Border fill: rows 0, 1 from rows 2, 3; rows H - 2, H - 1 from H - 4, H - 3;
// then in every row columns 0, 1 from 2, 3 and W - 2, W - 1 from W - 4,
// W - 3. A copy whose source or target lies outside the image is skipped.
template <typename CopyFn>
void FillBorder(const CQzImage& img, CopyFn&& copy)
{
    const int W = img.width, H = img.height;
    auto inside = [&](int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; };
    auto copyRow = [&](int to, int from) {
        for (int x = 0; x < W; ++x)
            if (inside(x, to) && inside(x, from))
                copy(x, to, x, from);
    };
    copyRow(0, 2);
    copyRow(1, 3);
    copyRow(H - 2, H - 4);
    copyRow(H - 1, H - 3);
    for (int y = 0; y < H; ++y) {
        const int pairs[4][2] = {{0, 2}, {1, 3}, {W - 2, W - 4}, {W - 1, W - 3}};
        for (const auto& p : pairs)
            if (inside(p[0], y) && inside(p[1], y))
                copy(p[0], y, p[1], y);
    }
}

void DiffuseLuma(CQzImage& img, const Levels& lv, bool threeLevels)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels)
        return;
    const int W = img.width, H = img.height;
    const Layer src = LayerOf(img, img.srcPixels);
    const Layer out = LayerOf(img, img.pixels);
    const BYTE* levels[3] = {lv.dark, lv.mid, lv.bright};
    double levelLuma[3];
    for (int k = 0; k < 3; ++k)
        levelLuma[k] = PixelLuma(levels[k]);

    // The errors: source luma minus the luma pixels holds now.
    DiffuseRows<double>(
        W, H, [] { AdvanceProgress(); },
        [&](int y, double* dst) {
            const BYTE* s = src.Row(y);
            const BYTE* o = out.Row(y);
            for (int x = 0; x < W; ++x)
                dst[x] = PixelLuma(s + 3 * x) - PixelLuma(o + 3 * x);
        },
        [&](int y, int x, double gathered) {
            const double own = PixelLuma(src.Row(y) + 3 * x);
            const int v = static_cast<int>(gathered * kInv48 + own);
            const int k = LevelIndex(v, threeLevels);
            Put(out.Row(y) + 3 * x, levels[k]);
            return own - levelLuma[k];
        },
        [] {});

    FillBorder(img, [&](int tx, int ty, int fx, int fy) {
        const BYTE* f = out.Row(fy) + 3 * fx;
        BYTE* t = out.Row(ty) + 3 * tx;
        if (lv.mono) {
            const BYTE b = f[0];
            t[0] = t[1] = t[2] = b;
        } else {
            t[0] = f[0];
            t[1] = f[1];
            t[2] = f[2];
        }
    });
}

// The colour scheme: three passes (blue, green, red), each deciding its
// channel byte on its own with the levels 0, (128,) 255. A pass reads and
// writes its own byte of every pixel and nothing else, so the three run side
// by side on the row threads. The calling thread takes the bar's steps, one
// per decided row of any pass, as the rows get done, between its own rows.
void DiffuseColour(CQzImage& img, bool threeLevels)
{
    EnsureLayer(img, img.pixels);
    if (!img.srcPixels)
        return;
    const int W = img.width, H = img.height;
    const Layer src = LayerOf(img, img.srcPixels);
    const Layer out = LayerOf(img, img.pixels);
    static const int kLevel[3] = {0, 128, 255};

    const int rows = 3 * DecidedRows(H);
    rowblocks::StepLedger ledger(rows, rows);
    auto step = [] { AdvanceProgress(); };
    auto pass = [&](int c, bool onCaller) {
        DiffuseRows<int>(
            W, H,
            [&] {
                if (onCaller)
                    ledger.TakeDue(step);
            },
            [&](int y, int* dst) {
                const BYTE* s = src.Row(y);
                const BYTE* o = out.Row(y);
                for (int x = 0; x < W; ++x)
                    dst[x] = s[3 * x + c] - o[3 * x + c];
            },
            [&](int y, int x, double gathered) {
                const int own = src.Row(y)[3 * x + c];
                const int v = static_cast<int>(gathered * kInv48 + own);
                const int level = kLevel[LevelIndex(v, threeLevels)];
                out.Row(y)[3 * x + c] = static_cast<BYTE>(level);
                return own - level;
            },
            [&] { ledger.Done(1); });
        FillBorder(img, [&](int tx, int ty, int fx, int fy) {
            out.Row(ty)[3 * tx + c] = out.Row(fy)[3 * fx + c];
        });
    };
    rowblocks::RunClaimed(3, rowblocks::Worthwhile(W, H), ledger, step, pass);
}

}  // namespace

void CQzImage::FillOrderedDitherMatrix(int m[16])
{
    static const int kBayer16[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};
    for (int i = 0; i < 16; ++i)
        m[i] = kBayer16[i];
}

void CQzImage::PrintMonoOrdered(const int* matrix, int n) { OrderedLuma(*this, matrix, n, Mono()); }

void CQzImage::PrintColorOrdered(const int* matrix, int n)
{
    EnsureLayer(*this, pixels);
    if (!srcPixels || !matrix || n < 1)
        return;
    const int W = width;
    MapRows(*this, srcPixels, pixels, true, [&](const BYTE* s, BYTE* d, int y) {
        const int* row = matrix + (y % n) * n;
        for (int x = 0; x < W; ++x) {
            const int t = row[x % n];
            for (int c = 0; c < 3; ++c)
                d[3 * x + c] = s[3 * x + c] > t ? 255 : 0;
        }
    });
}

void CQzImage::PrintSingleColorOrdered(const int* matrix, int n, COLORREF color)
{
    OrderedLuma(*this, matrix, n, OnWhite(color));
}

void CQzImage::PrintTwoColorsOrdered(const int* matrix, int n, COLORREF dark, COLORREF bright)
{
    OrderedLuma(*this, matrix, n, FromColours(dark, bright));
}

void CQzImage::PrintMonoDiffusion() { DiffuseLuma(*this, Mono(), false); }
void CQzImage::PrintColorDiffusion() { DiffuseColour(*this, false); }
void CQzImage::PrintSingleColorDiffusion(COLORREF color)
{
    DiffuseLuma(*this, OnWhite(color), false);
}
void CQzImage::PrintTwoColorsDiffusion(COLORREF dark, COLORREF bright)
{
    DiffuseLuma(*this, FromColours(dark, bright), false);
}

void CQzImage::PrintMonoThreeLevel() { DiffuseLuma(*this, Mono(), true); }
void CQzImage::PrintColorThreeLevel() { DiffuseColour(*this, true); }
void CQzImage::PrintSingleColorThreeLevel(COLORREF color)
{
    DiffuseLuma(*this, OnWhite(color), true);
}
void CQzImage::PrintTwoColorsThreeLevel(COLORREF dark, COLORREF bright)
{
    DiffuseLuma(*this, FromColours(dark, bright), true);
}
