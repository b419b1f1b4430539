// Drawing of CQzImage layers onto a device context. Every call builds one
// white off-screen bitmap of the drawn size, puts the layer on it and copies
// it to the target in one block transfer, so a repaint does not flicker.
// DrawInto writes the same pixels straight into a bitmap of the program's
// own, which nobody sees half drawn.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/QzImage.h"
#include "image/RowThreads.h"
#include "platform/gdi/Gdi.h"

namespace {

// A 24-bit bottom-up device-independent bitmap header of w x h.
BITMAPINFO DibInfo(int w, int h)
{
    BITMAPINFO info{};
    info.bmiHeader = BitmapHeader(w, h, 24);
    return info;
}

// Runs the composite when the mask or the over layer changed and all three
// blend layers exist; the flags are cleared only then.
void CompositeIfChanged(CQzImage& image)
{
    if ((image.maskChanged || image.overChanged) && image.maskPixels && image.srcPixels && image.overPixels) {
        image.Composite();
        image.maskChanged = 0;
        image.overChanged = 0;
    }
}

// Puts a w x h bottom-up 24-bit buffer on a white memory bitmap and copies
// that to (x, y) of the target.
void BlitBuffer(CDC* dc, int x, int y, int w, int h, const BYTE* bits, int srcW, int srcH)
{
    MemoryCanvas mem(dc, w, h, RGB(255, 255, 255));
    const BITMAPINFO info = DibInfo(srcW, srcH);
    mem.dc()->StretchDIBits(0, 0, w, h, 0, 0, srcW, srcH, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    dc->BitBlt(x, y, w, h, mem.dc(), 0, 0, SRCCOPY);
}

// Where a layer at zoom z lands: w x h pixels at (x, y), the layer's size
// and draw offset times z, truncated.
struct Placement {
    int x, y, w, h;
};
Placement Place(const CQzImage& image, float zoom)
{
    const double z = zoom;
    return {static_cast<int>(static_cast<double>(image.offsetX) * z),
            static_cast<int>(static_cast<double>(image.offsetY) * z),
            static_cast<int>(static_cast<double>(image.width) * z),
            static_cast<int>(static_cast<double>(image.height) * z)};
}

// Below zoom 1, drawn pixel (x, y) counted from the bottom-left is the layer
// pixel (trunc(x / z), trunc(y / z)): the byte offsets of the columns within
// a layer row (step bytes per pixel), and the layer row of a drawn row.
std::vector<int> ColumnOffsets(float zoom, int w, int step)
{
    const double z = zoom;
    std::vector<int> colOff(std::max(w, 0));
    for (int x = 0; x < w; ++x)
        colOff[x] = static_cast<int>(static_cast<double>(x) / z) * step;
    return colOff;
}
const BYTE* SampledRow(const CQzImage& image, const BYTE* layer, float zoom, int y)
{
    const double z = zoom;
    return layer + static_cast<size_t>(static_cast<int>(static_cast<double>(y) / z)) * image.Stride();
}

// A layer at zoom z, placed at the draw offset times z: below zoom 1
// sampled as above, at 1 and above the context's stretch.
void DrawLayer(CQzImage& image, CDC* dc, float zoom, const BYTE* layer, int step)
{
    const Placement at = Place(image, zoom);
    if (zoom >= 1.0f) {
        BlitBuffer(dc, at.x, at.y, at.w, at.h, layer, image.width, image.height);
        return;
    }

    const int bufStride = CQzImage::StrideFor(at.w);
    std::vector<BYTE> buffer(static_cast<size_t>(std::max(at.h, 0)) * std::max(bufStride, 0), 0);
    const std::vector<int> colOff = ColumnOffsets(zoom, at.w, step);
    for (int y = 0; y < at.h; ++y) {
        const BYTE* in = SampledRow(image, layer, zoom, y);
        BYTE* out = buffer.data() + static_cast<size_t>(y) * bufStride;
        for (int x = 0; x < at.w; ++x) {
            const BYTE* p = in + colOff[x];
            out[x * 3 + 0] = p[0];
            out[x * 3 + 1] = p[1];
            out[x * 3 + 2] = p[2];
        }
    }
    BlitBuffer(dc, at.x, at.y, at.w, at.h, buffer.data(), at.w, at.h);
}

// Rows first .. first + h - 1 of pixels, columns left .. left + w - 1, as a
// bottom-up buffer.
std::vector<BYTE> CutRows(const CQzImage& image, int left, int first, int w, int h)
{
    const int stride = image.Stride();
    const int bufStride = CQzImage::StrideFor(w);
    std::vector<BYTE> buffer(static_cast<size_t>(h) * bufStride, 0);
    for (int i = 0; i < h; ++i)
        std::copy_n(image.pixels + static_cast<size_t>(first + i) * stride + static_cast<size_t>(left) * 3,
                    static_cast<size_t>(w) * 3, buffer.data() + static_cast<size_t>(i) * bufStride);
    return buffer;
}

}  // namespace

void CQzImage::Draw(CDC* dc, float zoom)
{
    CompositeIfChanged(*this);
    DrawLayer(*this, dc, zoom, pixels, bytesPerPixel);
}

void CQzImage::DrawInto(CBitmap& bitmap, float zoom)
{
    if (zoom >= 1.0f) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        Draw(&dc, zoom);
        dc.SelectObject(old);
        return;
    }
    CompositeIfChanged(*this);
    std::uint32_t* bits = bitmap.Bits();
    const Placement at = Place(*this, zoom);
    if (!bits || at.w <= 0 || at.h <= 0)
        return;
    // The part of the drawn rectangle that lies in the bitmap.
    const int bw = bitmap.Width();
    const int x0 = std::max(at.x, 0), x1 = std::min(at.x + at.w, bw);
    const int y0 = std::max(at.y, 0), y1 = std::min(at.y + at.h, bitmap.Height());
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::vector<int> colOff = ColumnOffsets(zoom, at.w, bytesPerPixel);
    const BYTE* layer = pixels;
    ParallelRows(y1 - y0, [&](int begin, int end) {
        for (int Y = y0 + begin; Y < y0 + end; ++Y) {
            // Bitmap rows go down; drawn rows count from the bottom.
            const BYTE* in = SampledRow(*this, layer, zoom, at.h - 1 - (Y - at.y));
            std::uint32_t* out = bits + static_cast<size_t>(Y) * bw;
            for (int X = x0; X < x1; ++X) {
                const BYTE* p = in + colOff[X - at.x];
                out[X] = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
                         (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
            }
        }
    });
}

void CQzImage::DrawSource(CDC* dc, float zoom) { DrawLayer(*this, dc, zoom, srcPixels, 3); }

void CQzImage::DrawMask(CDC* dc, float zoom) { DrawLayer(*this, dc, zoom, maskPixels, 3); }

void CQzImage::DrawOver(CDC* dc, float zoom) { DrawLayer(*this, dc, zoom, overPixels, 3); }

void CQzImage::DrawRegion(CDC* dc, int left, int top, int right, int bottom)
{
    CompositeIfChanged(*this);
    const int w = right - left;
    const int h = bottom - top;
    const std::vector<BYTE> buffer = CutRows(*this, left, top, w, h);
    BlitBuffer(dc, 0, 0, w, h, buffer.data(), w, h);
}

void CQzImage::DrawClipped(CDC* dc, const CRect& rect)
{
    CompositeIfChanged(*this);
    CRect r;
    const CRect bounds(0, 0, width, height);
    if (!r.IntersectRect(&rect, &bounds))
        return;   // nothing of the image lies in the rectangle
    const int w = r.Width();
    const int h = r.Height();
    const std::vector<BYTE> buffer = CutRows(*this, r.left, height - r.bottom, w, h);
    BlitBuffer(dc, r.left, r.top, w, h, buffer.data(), w, h);
}
