// The shared preview routines. The area is read once into an array of blue,
// green, red values (top row first), computed there and written once.
//
// The convolutions sum a whole row at a time, kernel cell by kernel cell, so
// the compiler turns the loops into vector code. The in-place passes do the
// same for every cell whose pixel the pass has not yet rewritten when the
// row is reached (the rows below, the own row from the pixel rightward) and
// for the rows above (already final for this pass); only the cells left of
// the pixel on its own row are added pixel by pixel, after their pixels got
// their new values.
#include "dialogs/tone/PreviewOps.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dialogs/tone/PreviewArea.h"
#include "effects/EffectCommon.h"
#include "effects/LightRules.h"
#include "effects/NeighbourhoodRules.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/CRand.h"
#include "platform/ui/Controls.h"

namespace {

// Working arrays kept between calls (a preview runs at every paint, and
// arrays of this size would otherwise be fresh pages each time).
std::vector<int>& Scratch(int slot, size_t n, int fill)
{
    thread_local std::vector<int> buffers[3];
    std::vector<int>& v = buffers[slot];
    v.assign(n, fill);
    return v;
}

// The area as ints: index (y * w + x) * 3 + channel, blue first.
std::vector<int>& ReadArea(CDC* src, int w, int h, int slot = 0)
{
    std::vector<int>& px = Scratch(slot, static_cast<size_t>(w) * h * 3, 0);
    previewarea::ReadArea(src, w, h, px.data(), 3 * static_cast<std::ptrdiff_t>(w));
    return px;
}

// Writes the area; values are already in 0..255.
void WriteArea(CDC* dst, const std::vector<int>& px, int w, int h)
{
    previewarea::WriteArea(dst, w, h, px.data(), 3 * static_cast<std::ptrdiff_t>(w));
}

void StartProgress(CProgressCtrl* progress, int end)
{
    if (!progress)
        return;
    progress->SetRange32(0, end);
    progress->SetPos(0);
}

void EndProgress(CProgressCtrl* progress, int end)
{
    if (progress)
        progress->SetPos(end);
}

// acc[i] += k * p[i] over a run of (x, channel) values.
QZFX_CLONES
void MulAddRun(int* __restrict acc, const int* __restrict p, int k, int len)
{
    for (int i = 0; i < len; ++i)
        acc[i] += k * p[i];
}

// The sums of one row's interior pixels (x = r .. w - r - 1) over the kernel
// cells that `use(kr, kc)` accepts, into acc (3 values per pixel).
template <typename Use>
void RowSums(const std::vector<int>& in, int w, int y, const short* kernel, int n, Use&& use, int* acc)
{
    const int r = (n - 1) / 2;
    const int len = 3 * (w - 2 * r);
    std::fill(acc, acc + len, 0);
    for (int kr = 0; kr < n; ++kr) {
        const int* row = in.data() + static_cast<size_t>(y - r + kr) * w * 3;
        for (int kc = 0; kc < n; ++kc) {
            const int k = kernel[kr * n + kc];
            if (k == 0 || !use(kr, kc))
                continue;
            MulAddRun(acc, row + 3 * kc, k, len);
        }
    }
}

// The interior quotients of one pass that reads `in` unchanged; `store`
// receives (index of the pixel's blue value, q for blue, green, red).
template <typename Store>
void ConvolvePass(const std::vector<int>& in, int w, int h, const short* kernel, int n, int divisor,
                  CProgressCtrl* progress, Store&& store)
{
    const int r = (n - 1) / 2;
    if (w - 2 * r <= 0)
        return;
    std::vector<int>& acc = Scratch(2, static_cast<size_t>(3) * (w - 2 * r), 0);
    for (int y = r; y < h - r; ++y) {
        RowSums(in, w, y, kernel, n, [](int, int) { return true; }, acc.data());
        for (int x = r; x < w - r; ++x) {
            const int* a = acc.data() + 3 * (x - r);
            store((static_cast<size_t>(y) * w + x) * 3, a[0] / divisor, a[1] / divisor, a[2] / divisor);
        }
        StepProgress(progress);
    }
}

// One pass from `src` into `dst`: each value of the interior becomes
// mix(the pixel's own value, the quotient), the band stays white; the bar,
// when given, runs 0 .. h.
template <typename Mix>
void ConvolveArea(CDC* src, CDC* dst, const short* kernel, int n, int divisor, int w, int h,
                  CProgressCtrl* progress, Mix&& mix)
{
    StartProgress(progress, h);
    if (w <= 0 || h <= 0) {
        EndProgress(progress, h);
        return;
    }
    const std::vector<int>& in = ReadArea(src, w, h);
    std::vector<int>& out = Scratch(1, in.size(), 255);
    ConvolvePass(in, w, h, kernel, n, divisor, progress, [&](size_t i, int b, int g, int rd) {
        out[i] = mix(in[i], b);
        out[i + 1] = mix(in[i + 1], g);
        out[i + 2] = mix(in[i + 2], rd);
    });
    EndProgress(progress, h);
    WriteArea(dst, out, w, h);
}

}  // namespace

void StepProgress(CProgressCtrl* progress)
{
    if (progress)
        progress->SetPos(progress->GetPos() + 1);
}

void PreviewConvolve(CDC* src, CDC* dst, const short* kernel, int n, int divisor, int w, int h,
                     CProgressCtrl* progress)
{
    ConvolveArea(src, dst, kernel, n, divisor, w, h, progress, [](int, int q) { return qzfx::ClampInt(q); });
}

void PreviewContourInverted(CDC* src, CDC* dst, const short* kernel, int n, int divisor, int w, int h)
{
    ConvolveArea(src, dst, kernel, n, divisor, w, h, nullptr, [](int, int q) { return qzfx::ClampInt(255 - q); });
}

void PreviewUnsharpMask(CDC* src, CDC* dst, const short* kernel, int n, int divisor, float amount, int w, int h,
                        CProgressCtrl* progress)
{
    const double k = amount;
    ConvolveArea(src, dst, kernel, n, divisor, w, h, progress,
                 [k](int orig, int blur) { return qzfx::TruncClamp((1.0 + k) * orig - k * blur); });
}

void RepeatConvolution(CDC* src, CDC* dst, const short* kernel, int n, int divisor, int passes, int w, int h,
                       CProgressCtrl* progress)
{
    const int total = passes > 0 ? passes * h : 0;
    StartProgress(progress, total);
    if (w <= 0 || h <= 0) {
        EndProgress(progress, total);
        return;
    }
    std::vector<int>& work = ReadArea(src, w, h);
    const int r = (n - 1) / 2;
    const int inner = w - 2 * r;
    if (inner > 0) {
        std::vector<int>& acc = Scratch(2, static_cast<size_t>(3) * inner, 0);
        // The own-row cells left of the centre, read pixel by pixel.
        std::vector<std::pair<int, int>> left;   // (column offset from x, weight)
        for (int kc = 0; kc < r; ++kc)
            if (kernel[r * n + kc] != 0)
                left.emplace_back(kc - r, kernel[r * n + kc]);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = r; y < h - r; ++y) {
                StepProgress(progress);
                RowSums(work, w, y, kernel, n, [r](int kr, int kc) { return kr != r || kc >= r; }, acc.data());
                int* row = work.data() + static_cast<size_t>(y) * w * 3;
                for (int x = r; x < w - r; ++x) {
                    int* a = acc.data() + 3 * (x - r);
                    for (const auto& [dx, k] : left) {
                        const int* p = row + 3 * (x + dx);
                        a[0] += k * p[0];
                        a[1] += k * p[1];
                        a[2] += k * p[2];
                    }
                    int* p = row + 3 * x;
                    p[0] = qzfx::ClampInt(a[0] / divisor);
                    p[1] = qzfx::ClampInt(a[1] / divisor);
                    p[2] = qzfx::ClampInt(a[2] / divisor);
                }
            }
    }
    EndProgress(progress, total);
    // The band stays white (everything, without a pass); the interior holds
    // the last pass's values.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (passes <= 0 || y < r || y >= h - r || x < r || x >= w - r) {
                int* p = work.data() + (static_cast<size_t>(y) * w + x) * 3;
                p[0] = p[1] = p[2] = 255;
            }
    WriteArea(dst, work, w, h);
}

void PreviewToneCurve(CDC* src, CDC* dst, int factor, int w, int h, bool grey)
{
    if (w <= 0 || h <= 0)
        return;
    std::vector<int>& px = ReadArea(src, w, h);
    if (grey) {
        for (size_t i = 0; i < px.size(); i += 3) {
            const double g = qzfx::LumaBGR(px[i + 2], px[i + 1], px[i]);
            const int v = qzfx::ClampInt(static_cast<int>(g));
            px[i] = px[i + 1] = px[i + 2] = v;
        }
    }
    BYTE table[256];
    qzfx::light::MetalCurve(factor, table);
    for (int& v : px)
        v = table[v];
    WriteArea(dst, px, w, h);
}

std::vector<BYTE> ScatterPixels(const std::vector<BYTE>& in, int w, int h, int side)
{
    if (side < 1 || w <= 0 || h <= 0)
        return in;
    std::vector<BYTE> out = in;
    crt::srand(0);
    const int half = side / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dy = crt::rand() % side - half;
            const int dx = crt::rand() % side - half;
            const int cand[4][2] = {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}};
            for (const auto& c : cand) {
                if (c[0] < 0 || c[0] >= w || c[1] < 0 || c[1] >= h)
                    continue;
                const BYTE* from = in.data() + (static_cast<size_t>(c[1]) * w + c[0]) * 3;
                BYTE* to = out.data() + (static_cast<size_t>(y) * w + x) * 3;
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                break;
            }
        }
    return out;
}

void PreviewScatter(CDC* src, CDC* dst, int w, int h, int side)
{
    if (w <= 0 || h <= 0 || side < 1)
        return;
    previewarea::WriteArea(dst, ScatterPixels(previewarea::ReadArea(src, w, h), w, h, side), w, h);
}

void PreviewMaxMin(CDC* src, CDC* dst, bool maximum, int w, int h, int radius, int shape)
{
    if (w <= 0 || h <= 0)
        return;
    // The area as bytes, top row first, walked from its bottom row upward so
    // that the window's rows and diagonals are those of the picture.
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    thread_local std::vector<BYTE> in, out;
    in.resize(rowBytes * h);
    out.resize(rowBytes * h);
    previewarea::ReadArea(src, w, h, in.data(), static_cast<std::ptrdiff_t>(rowBytes));
    const size_t bottom = rowBytes * (h - 1);
    const qzfx::neighbourhood::Plane plane{in.data() + bottom, out.data() + bottom,
                                           -static_cast<std::ptrdiff_t>(rowBytes), w, h, false};
    if (shape < 0 || shape > 8)   // no window: every pixel keeps the starting value
        std::fill(out.begin(), out.end(), maximum ? 0 : 255);
    else
        qzfx::neighbourhood::ShapedExtreme(plane, maximum, radius, shape);
    previewarea::WriteArea(dst, w, h, out.data(), static_cast<std::ptrdiff_t>(rowBytes));
}
