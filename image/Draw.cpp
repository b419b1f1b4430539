// Drawing of CQzImage layers onto a device context. Every call builds one
// white off-screen bitmap of the drawn size, puts the layer on it and copies
// it to the target in one block transfer, so a repaint does not flicker.
#include <algorithm>
#include <vector>

#include "image/QzImage.h"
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

// A layer at zoom z, placed at the draw offset times z. Below zoom 1 the
// buffer pixel (x, y) is the layer pixel (trunc(x / z), trunc(y / z)),
// counted from the bottom-left; step is the layer's bytes per pixel.
void DrawLayer(CQzImage& image, CDC* dc, float zoom, const BYTE* layer, int step)
{
    const double z = zoom;
    const int dw = static_cast<int>(static_cast<double>(image.width) * z);
    const int dh = static_cast<int>(static_cast<double>(image.height) * z);
    const int dx = static_cast<int>(static_cast<double>(image.offsetX) * z);
    const int dy = static_cast<int>(static_cast<double>(image.offsetY) * z);

    if (zoom >= 1.0f) {
        BlitBuffer(dc, dx, dy, dw, dh, layer, image.width, image.height);
        return;
    }

    const int stride = image.Stride();
    const int bufStride = CQzImage::StrideFor(dw);
    std::vector<BYTE> buffer(static_cast<size_t>(std::max(dh, 0)) * std::max(bufStride, 0), 0);
    std::vector<int> colOff(std::max(dw, 0));
    for (int x = 0; x < dw; ++x)
        colOff[x] = static_cast<int>(static_cast<double>(x) / z) * step;
    for (int y = 0; y < dh; ++y) {
        const BYTE* in = layer + static_cast<size_t>(static_cast<int>(static_cast<double>(y) / z)) * stride;
        BYTE* out = buffer.data() + static_cast<size_t>(y) * bufStride;
        for (int x = 0; x < dw; ++x) {
            const BYTE* p = in + colOff[x];
            out[x * 3 + 0] = p[0];
            out[x * 3 + 1] = p[1];
            out[x * 3 + 2] = p[2];
        }
    }
    BlitBuffer(dc, dx, dy, dw, dh, buffer.data(), dw, dh);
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
