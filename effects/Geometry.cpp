// Mirror flips of the whole image: source layer into pixels, one progress
// step per row.
#include <cstring>

#include "effects/EffectCommon.h"

using namespace qzfx;

void CQzImage::FlipVertical()
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    const int H = height;
    const std::size_t n = static_cast<std::size_t>(width) * 3;
    const Layer src = LayerOf(*this, srcPixels);
    // Row y of the pixels takes row H - 1 - y of the source, width * 3 bytes per row, so with H =
    // 4 row 0 gets row 3; bytes past the pixels in each stride are not written.
    ForEachRow(H, [&](int y) { std::memcpy(LayerOf(*this, pixels).Row(y), src.Row(H - 1 - y), n); });
}

void CQzImage::FlipHorizontal()
{
    EnsureLayer(*this, pixels);
    if (!srcPixels)
        return;
    const int W = width;
    MapRows(*this, srcPixels, pixels, true, [&](const BYTE* s, BYTE* d, int) {
        for (int x = 0; x < W; ++x) {
            // Pixel x reads pixel W - 1 - x of the same row.
            const BYTE* p = s + 3 * (W - 1 - x);
            d[3 * x + 0] = p[0];
            d[3 * x + 1] = p[1];
            d[3 * x + 2] = p[2];
        }
    });
}
