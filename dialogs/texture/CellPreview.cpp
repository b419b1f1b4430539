#include "dialogs/texture/CellPreview.h"

#include "platform/sys/CRand.h"

namespace cellpreview {

std::vector<BYTE> ReadArea(CDC* dc, int w, int h)
{
    std::vector<BYTE> out(static_cast<size_t>(w) * h * 3);
    BYTE* p = out.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 3) {
            const COLORREF c = dc->GetPixel(x, y);
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return out;
}

void WriteArea(CDC* dc, const std::vector<BYTE>& pixels, int w, int h)
{
    const BYTE* p = pixels.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 3)
            dc->SetPixelV(x, y, RGB(p[2], p[1], p[0]));
}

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
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int m = 0;
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy, ++m) {
                    const int cand[4][2] = {{x + dx, y + dy}, {x - dx, y - dy}, {x - dx, y + dy}, {x + dx, y - dy}};
                    for (const auto& c : cand) {
                        if (!inside(c[0], c[1]))
                            continue;
                        const BYTE* p = in.data() + (static_cast<size_t>(c[1]) * w + c[0]) * 3;
                        win[m] = p[0];
                        win[N + m] = p[1];
                        win[2 * N + m] = p[2];
                        break;
                    }
                }
            // The value of rank k of each channel's window: what the
            // ascending sort would hold at index k.
            BYTE* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            for (int ch = 0; ch < 3; ++ch) {
                int count[256] = {};
                const BYTE* v = win.data() + static_cast<size_t>(ch) * N;
                for (int i = 0; i < N; ++i)
                    ++count[v[i]];
                int seen = 0;
                int value = 0;
                while (seen + count[value] <= k)
                    seen += count[value++];
                o[ch] = static_cast<BYTE>(value);
            }
        }
    return out;
}

std::vector<BYTE> Scatter(const std::vector<BYTE>& in, int w, int h, int a)
{
    if (a < 1 || w <= 0 || h <= 0)
        return in;
    std::vector<BYTE> out = in;
    crt::srand(0);
    const int half = a / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dy = crt::rand() % a - half;
            const int dx = crt::rand() % a - half;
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

}  // namespace cellpreview
