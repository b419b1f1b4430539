// CQzImage: image files through the IK5 codec modules.
#include <cstring>
#include <exception>
#include <vector>

#include "image/Ik5Bridge.h"
#include "image/ProgressDisplay.h"
#include "image/QzImage.h"
#include "image/SaveOptions.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/Progress.h"
#include "platform/sys/Pump.h"

namespace {

// The size of a BITMAPINFOHEADER. A 24-bit DIB from the loader has its rows right after it.
constexpr size_t kDibHeader = 40;
// An 8-bit DIB is read as a full 256-entry palette of RGBQUADs between the header and the index
// rows.
constexpr size_t kDibPalette = 256 * 4;

// Progress advances the progress bar per row. Pumped only hands waiting events over, and only in
// the 24-bit copy.
enum class LoadMode { Progress, Pumped };

const BITMAPINFOHEADER* DibHeader(HGLOBAL h) { return static_cast<const BITMAPINFOHEADER*>(h); }

// The handle's bitmap can be used: a positive size and one of the two bit
// counts the loader knows, or another bit count (the loader refuses it).
bool PlausibleDib(HGLOBAL h)
{
    const BITMAPINFOHEADER* hd = DibHeader(h);
    return hd->biSize >= kDibHeader && hd->biWidth > 0 && hd->biHeight > 0;
}

}  // namespace

// The handle is set to null even when the free entry is missing, so later calls never see a stale
// handle.
void CQzImage::ReleaseImageHandle()
{
    if (hImage) {
        if (Ik5().FreeMemory)
            Ik5().FreeMemory(hImage);
        hImage = nullptr;
    }
}

void CQzImage::PumpWaitingMessages() { PumpMessages(); }

namespace {

// The body of both loaders. The pumped variant hands events over once per
// copied row of a 24-bit image and does not touch the progress bar.
bool LoadInto(CQzImage& img, const std::string& path, LoadMode mode)
{
    // The previous handle and pixels are released first, so a failed load leaves the image without
    // pixels.
    img.ReleaseImageHandle();
    CQzImage::FreeLayer(img.pixels);
    if (!Ik5().FileLoad)
        return false;
    img.hImage = Ik5().FileLoad(path.c_str(), 0, 0, "", "", "");
    if (!img.hImage)
        return false;
    if (!PlausibleDib(img.hImage)) {
        img.ReleaseImageHandle();
        return false;
    }
    const BYTE* dib = static_cast<const BYTE*>(img.hImage);
    const BITMAPINFOHEADER* hd = DibHeader(img.hImage);
    // The file's bit count only picks the copy path below. The layer itself is always 24-bit.
    const int bits = hd->biBitCount;
    img.width = hd->biWidth;
    img.height = hd->biHeight;
    img.bytesPerPixel = 3;
    img.bitCount = 24;
    // A 24-bit copy writes every byte, padding included.
    img.pixels = CQzImage::AllocLayer(img.width, img.height, bits != 24);
    img.name = path;
    const size_t stride = static_cast<size_t>(img.Stride());

    if (bits == 24) {
        const BYTE* rows = dib + kDibHeader;
        for (int y = 0; y < img.height; ++y) {
            if (mode == LoadMode::Pumped)
                CQzImage::PumpWaitingMessages();
            else
                AdvanceProgress();
            // The DIB rows and the layer rows are copied at the same stride and in the same order,
            // row y to row y.
            std::memcpy(img.pixels + static_cast<size_t>(y) * stride, rows + static_cast<size_t>(y) * stride,
                        stride);
        }
    } else if (bits == 8) {
        RGBQUAD palette[256];
        std::memcpy(palette, dib + kDibHeader, sizeof palette);
        // Index rows are padded to a multiple of 4 bytes, as DIB rows are. For example, a width of
        // 5 gives 8 bytes per row.
        const size_t indexStride = (static_cast<size_t>(img.width) + 3) & ~size_t(3);
        std::vector<BYTE> index(indexStride * static_cast<size_t>(img.height));
        const BYTE* src = dib + kDibHeader + kDibPalette;
        // The 8-bit path makes two passes, so in Progress mode the bar advances 2 × height times.
        for (int y = 0; y < img.height; ++y) {
            if (mode == LoadMode::Progress)
                AdvanceProgress();
            std::memcpy(index.data() + static_cast<size_t>(y) * indexStride, src + static_cast<size_t>(y) * indexStride,
                        indexStride);
        }
        for (int y = 0; y < img.height; ++y) {
            if (mode == LoadMode::Progress)
                AdvanceProgress();
            // Each index row is expanded through the palette into its 3-byte-per-pixel layer row.
            ExpandIndexedRow(index.data() + static_cast<size_t>(y) * indexStride, palette, img.width,
                             img.pixels + static_cast<size_t>(y) * stride);
        }
    } else {
        // An unfilled buffer must not outlive a failed load.
        CQzImage::FreeLayer(img.pixels);
        img.ReleaseImageHandle();
        return false;
    }
    // Only the 24-bit layer is kept; the module's DIB is freed once it has been copied.
    img.ReleaseImageHandle();
    return true;
}

bool LoadGuarded(CQzImage& img, const std::string& path, LoadMode mode)
{
    // An exception anywhere in the load leaves neither a handle nor pixels behind.
    try {
        return LoadInto(img, path, mode);
    } catch (...) {
        img.ReleaseImageHandle();
        CQzImage::FreeLayer(img.pixels);
        return false;
    }
}

}  // namespace

bool CQzImage::LoadImageFile(const std::string& path) { return LoadGuarded(*this, path, LoadMode::Progress); }

bool CQzImage::LoadImageFilePumped(const std::string& path) { return LoadGuarded(*this, path, LoadMode::Pumped); }

CSize CQzImage::GetImageFileSize(const std::string& path)
{
    try {
        // Only width and height are updated; the pixel layers are left as they are. On failure
        // both members keep their old values.
        ReleaseImageHandle();
        // The header alone where the module can read it.
        if (Ik5().FileImageSize) {
            int w = 0, h = 0;
            if (!Ik5().FileImageSize(path.c_str(), &w, &h))
                return CSize(0, 0);
            width = w;
            height = h;
            return CSize(w, h);
        }
        if (!Ik5().FileLoad)
            return CSize(0, 0);
        // Without the header-only query, the whole file is decoded just to read the size from its
        // header, and then freed.
        hImage = Ik5().FileLoad(path.c_str(), 0, 0, "", "", "");
        if (!hImage)
            return CSize(0, 0);
        const int w = DibHeader(hImage)->biWidth;
        const int h = DibHeader(hImage)->biHeight;
        width = w;
        height = h;
        ReleaseImageHandle();
        return CSize(w, h);
    } catch (...) {
        ReleaseImageHandle();
        return CSize(0, 0);
    }
}

namespace {

// The common steps of the savers: a white 24-bit bitmap of the image's size,
// the options of the type, the rows, the module's saver. With maskOptions
// the JPEG options are asked for and the copy advances the progress bar.
bool SaveRows(CQzImage& img, const BYTE* rows, const std::string& path, int type, int quality, bool maskOptions)
{
    img.ReleaseImageHandle();
    if (!Ik5().CreateImage || !rows)
        return false;
    // The bitmap is created white, 24-bit, at the image's width and height. Its bits are then
    // overwritten with the given rows.
    img.hImage = Ik5().CreateImage(img.width, img.height, 24, 255, 255, 255, 0, "", "", "");
    if (!img.hImage)
        return false;
    // The type is checked only after creation, so an unknown type also frees the handle. The types
    // are 0 JPEG, 1 BMP, 2 PNG and 3 TIFF.
    if (type < 0 || type > 3) {
        img.ReleaseImageHandle();
        return false;
    }
    int progressive = 0;
    int interlace = 0;
    int compression = 0;
    bool go = true;
    // A false answer from any options dialog cancels the save. Only mask saves ask for JPEG
    // options; picture saves use the quality passed in, with progressive 0.
    if (type == 0 && maskOptions)
        go = AskJpegSaveOptions(quality, progressive);
    else if (type == 2)
        go = AskPngSaveOptions(interlace);
    else if (type == 3)
        go = AskTiffSaveOptions(compression);
    if (!go) {
        img.ReleaseImageHandle();
        return false;
    }
    BYTE* dst = static_cast<BYTE*>(img.hImage) + kDibHeader;
    const size_t stride = static_cast<size_t>(img.Stride());
    // With maskOptions the rows are copied one at a time, with one progress step each, matching
    // the range of height that SaveMaskFile sets.
    if (maskOptions) {
        for (int y = 0; y < img.height; ++y) {
            AdvanceProgress();
            std::memcpy(dst + static_cast<size_t>(y) * stride, rows + static_cast<size_t>(y) * stride, stride);
        }
    } else {
        // A single copy of the whole layer, padding included.
        std::memcpy(dst, rows, img.LayerSize());
    }
    int written = 0;
    const char* p = path.c_str();
    switch (type) {
    case 0:
        if (Ik5().JpegFileSave)
            written = Ik5().JpegFileSave(p, img.hImage, progressive, quality, 0, "", 0, "", "", "");
        break;
    case 1:
        if (Ik5().BmpFileSave)
            written = Ik5().BmpFileSave(p, img.hImage, 0, 0, "", "", "");
        break;
    case 2:
        if (Ik5().PngFileSave)
            written = Ik5().PngFileSave(p, img.hImage, interlace, 0, 0, 0, 0, "", 0, "", "", "");
        break;
    case 3:
        if (Ik5().TiffFileSave)
            written = Ik5().TiffFileSave(p, img.hImage, compression, 0, 0, "", 0, "", "", "");
        break;
    default:
        break;
    }
    img.ReleaseImageHandle();
    // Success means the module's saver returned nonzero. If that type's saver entry is missing,
    // written stays 0 and the save fails.
    return written != 0;
}

}  // namespace

// Saving without a quality uses 100.
bool CQzImage::SaveImageFile(const std::string& path, int type) { return SaveImageFileQuality(path, type, 100); }

bool CQzImage::SaveImageFileQuality(const std::string& path, int type, int quality)
{
    return SaveRows(*this, pixels, path, type, quality, false);
}

bool CQzImage::SaveMaskFile(const std::string& path, int type)
{
    // Without a mask there is nothing to save.
    if (!maskPixels)
        return false;
    BeginProgressDisplay();
    SetProgressDisplayText("マスクを保存　：　”" + path + "”");
    SetProgressBarRange(0, height);
    return SaveRows(*this, maskPixels, path, type, 100, true);
}
