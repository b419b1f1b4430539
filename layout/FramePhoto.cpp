#include "layout/FramePhoto.h"

#include <malloc.h>

#include <cstring>

#include "image/FrameResample.h"
#include "image/QzImage.h"
#include "layout/FrameStream.h"
#include "platform/gdi/Gdi.h"

namespace {

// Hands the picture over as the source layer of the next step, which reads
// srcPixels and allocates a new pixels layer: the same as copying it there,
// without the copy.
void MovePixelsToSource(CQzImage& photo)
{
    CQzImage::FreeLayer(photo.srcPixels);
    photo.srcPixels = photo.pixels;
    photo.pixels = nullptr;
}

}  // namespace

int StretchedFrameHeight(int W, int frameWidth, int frameHeight)
{
    const int h = static_cast<int>(static_cast<double>(W) * frameHeight / frameWidth);
    return h < 1 ? 1 : h;
}

int BuildFramePhoto(CQzImage& photo, const std::string& fileName, int frameWidth, int frameHeight,
                    int captionDivisor, CDC* paneDC, bool& turned)
{
    // Stretch to the frame's aspect ratio without cropping.
    const int w = photo.width;
    const int stretchedHeight = StretchedFrameHeight(w, frameWidth, frameHeight);
    // Portrait frames: a quarter turn anticlockwise.
    turned = w < stretchedHeight;
    if (turned) {
        MovePixelsToSource(photo);
        photo.ResizeBilinear(w, stretchedHeight);
        photo.FreeSource();
        MovePixelsToSource(photo);
        photo.RotateLeft90();
        photo.FreeSource();
        // White rows below the picture up to a square.
        MovePixelsToSource(photo);
        photo.PadSquare();
        photo.FreeSource();
    } else {
        // The stretch and the white rows in one pass.
        ResizeBilinearIntoSquare(photo, stretchedHeight);
    }

    // The caption, drawn through a white memory context. The stamp reads and
    // writes only the bottom band of the picture (the caption's fh + 1 rows),
    // so the context's bitmap holds that band alone and its origin is moved
    // up to it: the same pixels as a bitmap of the whole square, without
    // allocating and whitening the rest.
    {
        const int band = photo.width / captionDivisor + 1;
        const int top = photo.height - band;
        MemoryCanvas mem(paneDC, photo.width, band, RGB(255, 255, 255));
        mem.dc()->SetViewportOrg(0, -top);
        photo.StampCaption(mem.dc(), fileName, captionDivisor);
    }

    // Down (or up) to the frame's side.
    const int side = turned ? frameHeight : frameWidth;
    MovePixelsToSource(photo);
    if (photo.width > side)
        photo.ShrinkAverage(side, side);
    else
        photo.ResizeBilinear(side, side);
    photo.FreeSource();
    return side;
}

int BuildFramePhotoFromRows(const unsigned char* rows, int W, int H, const std::string& fileName, int frameWidth,
                            int frameHeight, int captionDivisor, CDC* paneDC, bool& turned, CQzImage& out)
{
    if (FrameStream::Applies(W, H, frameWidth, frameHeight)) {
        FrameStream stream(W, H, frameWidth, frameHeight, captionDivisor);
        const size_t stride = static_cast<size_t>(CQzImage::StrideFor(W));
        for (int y = H - 1; y >= 0; --y)
            stream.AddRow(rows + static_cast<size_t>(y) * stride);
        turned = stream.Turned();
        return stream.Finish(fileName, paneDC, out);
    }
    out.ReleaseImageHandle();
    CQzImage::FreeLayer(out.pixels);
    CQzImage::FreeLayer(out.srcPixels);
    out.pixels = CQzImage::AllocLayer(W, H, false);
    out.width = W;
    out.height = H;
    out.bytesPerPixel = 3;
    out.bitCount = 24;
    std::memcpy(out.pixels, rows, out.LayerSize());
    return BuildFramePhoto(out, fileName, frameWidth, frameHeight, captionDivisor, paneDC, turned);
}

void KeepLargeBuffersInHeap()
{
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)done;
}
