/*
 * These helpers move pixels between a device-context area and a CQzImage. ReadArea fills a new
 * image with the area's bottom row first and mirrors it into the source layer. WriteArea sends a
 * chosen layer back upright, and LevelsTable builds the contrast lookup.
 */
#include "dialogs/tone/ToneDlgSupport.h"

#include "dialogs/tone/PreviewArea.h"
#include "platform/gdi/Gdi.h"

namespace tonedlg {

std::unique_ptr<CQzImage> ReadArea(CDC* dc, int w, int h)
{
    auto image = std::make_unique<CQzImage>(w > 0 ? w : 0, h > 0 ? h : 0, 0, 0, 0);
    const std::ptrdiff_t stride = image->Stride();
    if (w > 0 && h > 0)
        previewarea::ReadArea(dc, w, h, image->pixels + (h - 1) * stride, -stride);
    image->CopyPixelsToSource();
    return image;
}

void WriteArea(CDC* dc, const CQzImage& image, const BYTE* layer)
{
    if (!layer)
        return;
    const int w = image.width, h = image.height;
    const std::ptrdiff_t stride = image.Stride();
    if (w > 0 && h > 0)
        previewarea::WriteArea(dc, w, h, layer + (h - 1) * stride, -stride);
}

void LevelsTable(int lo, int hi, BYTE lut[256])
{
    const double m = 255.0 / (hi - lo);
    for (int v = 0; v < 256; ++v) {
        const double x = m * (v - lo);
        lut[v] = x > 255.0 ? 255 : (x < 0.0 ? 0 : static_cast<BYTE>(static_cast<int>(x)));
    }
}

}  // namespace tonedlg
