#pragma once
// The pixel buffers of the spray previews: a w x h area read pixel by pixel
// from a device context into blue, green, red bytes, rows from the top,
// stored back to back, and written back pixel by pixel.
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/sys/Types.h"

namespace spraypreview {

inline std::vector<BYTE> ReadArea(CDC* dc, int w, int h)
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

inline void WriteArea(CDC* dc, const std::vector<BYTE>& pixels, int w, int h)
{
    const BYTE* p = pixels.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 3)
            dc->SetPixelV(x, y, RGB(p[2], p[1], p[0]));
}

}  // namespace spraypreview
