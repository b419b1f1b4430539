#include "dialogs/texture/CellPreview.h"

#include <cstring>

namespace cellpreview {

namespace {

// The value of rank k among the counts: 16 coarse bins of 16 values each,
// then the values of the bin that holds it.
inline BYTE RankOf(const int* fine, const int* coarse, int k)
{
    int seen = 0;
    int bin = 0;
    while (seen + coarse[bin] <= k)
        seen += coarse[bin++];
    int value = bin * 16;
    while (seen + fine[value] <= k)
        seen += fine[value++];
    return static_cast<BYTE>(value);
}

}  // namespace

std::vector<BYTE> RankFilter(const std::vector<BYTE>& in, int w, int h, int r, int k)
{
    if (r < 0 || w <= 0 || h <= 0)
        return in;
    const int n = 2 * r + 1;
    const int N = n * n;
    if (k < 0 || k >= N)
        return in;
    std::vector<BYTE> out(in.size());
    // The window values per channel, kept between pixels (zero at first).
    std::vector<BYTE> win(static_cast<size_t>(N) * 3, 0);
    auto inside = [w, h](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h; };
    auto at = [&](int x, int y) { return in.data() + (static_cast<size_t>(y) * w + x) * 3; };
    // A pixel whose window may leave the area: every window position takes
    // its first inside candidate; the value of rank k of each channel is
    // what the ascending sort would hold at index k.
    auto gathered = [&](int x, int y) {
        int m = 0;
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy, ++m) {
                const int cand[4][2] = {{x + dx, y + dy}, {x - dx, y - dy}, {x - dx, y + dy}, {x + dx, y - dy}};
                for (const auto& c : cand) {
                    if (!inside(c[0], c[1]))
                        continue;
                    const BYTE* p = at(c[0], c[1]);
                    win[m] = p[0];
                    win[N + m] = p[1];
                    win[2 * N + m] = p[2];
                    break;
                }
            }
        BYTE* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
        for (int ch = 0; ch < 3; ++ch) {
            int fine[256] = {};
            int coarse[16] = {};
            const BYTE* v = win.data() + static_cast<size_t>(ch) * N;
            for (int i = 0; i < N; ++i) {
                ++fine[v[i]];
                ++coarse[v[i] >> 4];
            }
            o[ch] = RankOf(fine, coarse, k);
        }
    };
    // In an area at least n pixels wide and high every window position finds
    // an inside candidate, so no value is carried from one pixel to the next
    // and the windows that lie wholly inside are counted by histograms that
    // move along the row one column at a time. A smaller area has no such
    // window: every pixel is gathered.
    const bool slide = w >= n && h >= n;
    int fine[3][256];
    int coarse[3][16];
    auto addColumn = [&](int gx, int y0, int delta) {
        for (int m = y0; m < y0 + n; ++m) {
            const BYTE* p = at(gx, m);
            for (int ch = 0; ch < 3; ++ch) {
                fine[ch][p[ch]] += delta;
                coarse[ch][p[ch] >> 4] += delta;
            }
        }
    };
    for (int y = 0; y < h; ++y) {
        if (!slide || y < r || y > h - 1 - r) {
            for (int x = 0; x < w; ++x)
                gathered(x, y);
            continue;
        }
        for (int x = 0; x < r; ++x)
            gathered(x, y);
        std::memset(fine, 0, sizeof fine);
        std::memset(coarse, 0, sizeof coarse);
        for (int gx = 0; gx < n; ++gx)
            addColumn(gx, y - r, 1);
        BYTE* o = out.data() + static_cast<size_t>(y) * w * 3;
        for (int x = r;; ++x) {
            for (int ch = 0; ch < 3; ++ch)
                o[3 * x + ch] = RankOf(fine[ch], coarse[ch], k);
            if (x == w - 1 - r)
                break;
            addColumn(x - r, y - r, -1);
            addColumn(x + r + 1, y - r, 1);
        }
        for (int x = w - r; x < w; ++x)
            gathered(x, y);
    }
    return out;
}

}  // namespace cellpreview
