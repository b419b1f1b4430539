// CQzImage: construction, layers, the composite and the raw image files.
#include "image/QzImage.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "image/Ik5Bridge.h"
#include "image/RowBlocks.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/File.h"
#include "platform/sys/HugePages.h"
#include "platform/sys/Progress.h"

BEGIN_MESSAGE_MAP(CQzImage, CWnd)
END_MESSAGE_MAP()

// ---- construction ---------------------------------------------------------

CQzImage::CQzImage() { Reset(); }

CQzImage::CQzImage(int w, int h, int red, int green, int blue)
{
    Reset();
    width = w;
    height = h;
    bytesPerPixel = 3;
    bitCount = 24;
    pixels = AllocLayer(w, h, true);
    const int stride = Stride();
    for (int y = 0; y < h; ++y) {
        BYTE* row = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            row[x * 3 + 0] = static_cast<BYTE>(blue);
            row[x * 3 + 1] = static_cast<BYTE>(green);
            row[x * 3 + 2] = static_cast<BYTE>(red);
        }
    }
    name = "ベタ画像";
}

CQzImage::~CQzImage()
{
    FreeLayer(maskPixels);
    FreeLayer(srcPixels);
    if (hImage) {
        if (Ik5().FreeMemory)
            Ik5().FreeMemory(hImage);
        hImage = nullptr;
    }
    FreeLayer(pixels);
    FreeLayer(overPixels);
}

void CQzImage::Reset()
{
    pixels = nullptr;
    hImage = nullptr;
    maskChanged = 0;
    overChanged = 0;
    overPixels = nullptr;
    offsetX = 0;
    offsetY = 0;
    maskPixels = nullptr;
    srcPixels = nullptr;
    width = 0;
    height = 0;
    bytesPerPixel = 0;
    bitCount = 0;
    name.clear();
}

namespace {

// The byte count of every layer AllocLayer handed out and FreeLayer has not
// taken back, so a copy can tell whether the layer it replaces has the size
// it needs (an operation that changes the image's size may leave a layer of
// the old size behind). Layers are made and released on the row threads
// too. The table is never destroyed: images may outlive it at exit.
std::mutex& LayerSizesLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::unordered_map<const BYTE*, size_t>& LayerSizes()
{
    static auto* sizes = new std::unordered_map<const BYTE*, size_t>;
    return *sizes;
}

// Bytes of a layer of w x h pixels (nothing for a negative size).
size_t LayerBytesFor(int w, int h)
{
    return static_cast<size_t>(std::max(h, 0)) * static_cast<size_t>(CQzImage::StrideFor(std::max(w, 0)));
}

// The byte count of a layer AllocLayer made, 0 for any other buffer.
size_t LayerBytes(const BYTE* layer)
{
    std::lock_guard<std::mutex> hold(LayerSizesLock());
    const auto it = LayerSizes().find(layer);
    return it == LayerSizes().end() ? 0 : it->second;
}

}  // namespace

BYTE* CQzImage::AllocLayer(int w, int h, bool zeroFill)
{
    const size_t n = LayerBytesFor(w, h);
    BYTE* layer = new BYTE[n];
    try {
        std::lock_guard<std::mutex> hold(LayerSizesLock());
        LayerSizes()[layer] = n;
    } catch (...) {
        delete[] layer;
        throw;
    }
    // A photo-sized layer is written page by page at once.
    AdviseHugePages(layer, n);
    if (zeroFill)
        std::memset(layer, 0, n);
    return layer;
}

void CQzImage::FreeLayer(BYTE*& layer)
{
    if (layer) {
        std::lock_guard<std::mutex> hold(LayerSizesLock());
        LayerSizes().erase(layer);
    }
    delete[] layer;
    layer = nullptr;
}

// ---- queries --------------------------------------------------------------

CRect CQzImage::GetBounds() const { return CRect(0, 0, width, height); }
bool CQzImage::IsSourceEmpty() const { return srcPixels == nullptr; }
bool CQzImage::IsOverEmpty() const { return overPixels == nullptr; }
bool CQzImage::IsMaskEmpty() const { return maskPixels == nullptr; }

// ---- layer copies and releases ---------------------------------------------

void CQzImage::ReuseOrAllocLayer(BYTE*& layer) const
{
    if (!layer || LayerBytes(layer) != LayerBytesFor(width, height)) {
        FreeLayer(layer);
        layer = AllocLayer(width, height, false);
    }
}

namespace {

// Makes dst a copy of src (padding included); nothing without src. A dst of
// the image's size is written over: a fresh photo-sized layer costs more in
// page faults than the copy itself.
void CopyLayer(const CQzImage& img, const BYTE* src, BYTE*& dst)
{
    if (!src || src == dst)
        return;
    img.ReuseOrAllocLayer(dst);
    std::memcpy(dst, src, LayerBytesFor(img.width, img.height));
}

}  // namespace

void CQzImage::CopyPixelsToSource() { CopyLayer(*this, pixels, srcPixels); }
void CQzImage::CopyPixelsToOver() { CopyLayer(*this, pixels, overPixels); }
void CQzImage::CopyOverToSource() { CopyLayer(*this, overPixels, srcPixels); }
void CQzImage::CopyOverToPixels() { CopyLayer(*this, overPixels, pixels); }

void CQzImage::CopySourceToOver()
{
    if (!srcPixels)
        return;
    if (!overPixels)
        overPixels = AllocLayer(width, height, false);
    std::memcpy(overPixels, srcPixels, LayerSize());
}

void CQzImage::FreeSource() { FreeLayer(srcPixels); }
void CQzImage::FreeOver() { FreeLayer(overPixels); }
void CQzImage::FreeMask() { FreeLayer(maskPixels); }

// ---- composite ------------------------------------------------------------

void CQzImage::Composite()
{
    if (!pixels)
        pixels = AllocLayer(width, height, true);
    const size_t stride = static_cast<size_t>(Stride());
    // Each row on its own, so the rows are shared among the row threads.
    auto rows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const size_t rowStart = static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                const size_t p = rowStart + static_cast<size_t>(x) * bytesPerPixel;
                for (int c = 0; c < 3; ++c) {
                    const int s = srcPixels[p + c];
                    const int o = overPixels[p + c];
                    const int m = maskPixels[p + c];
                    pixels[p + c] = static_cast<BYTE>((s * (255 - m) + o * m) / 255);
                }
            }
        }
    };
    rowblocks::RunStepped(height, rowblocks::Worthwhile(width, height), height, [] { AdvanceProgress(); }, rows);
}

// ---- raw image files ------------------------------------------------------

namespace {

// The header of a raw image file. The file must announce a positive size and
// hold every row it announces.
void ReadRawHeader(CFile& f, const std::string& path, int& w, int& h, bool needRows)
{
    int32_t hd[2] = {0, 0};
    if (ReadFully(f, hd, sizeof hd) != sizeof hd)
        throw CFileException(CFileException::endOfFile, path);
    if (hd[0] <= 0 || hd[1] <= 0)
        throw CFileException(CFileException::invalidFile, path);
    if (needRows) {
        const uint64_t rows = static_cast<uint64_t>(hd[1]) * static_cast<uint64_t>(CQzImage::StrideFor(hd[0]));
        if (hd[0] > (INT32_MAX - 3) / 3 || f.GetLength() < 8 + rows)
            throw CFileException(CFileException::endOfFile, path);
    }
    w = hd[0];
    h = hd[1];
}

// Reads a raw image file into a new layer that replaces `layer`; the image
// takes the file's size.
void LoadRawLayer(CQzImage& img, const std::string& path, BYTE*& layer)
{
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    int w = 0, h = 0;
    ReadRawHeader(f, path, w, h, true);
    img.width = w;
    img.height = h;
    CQzImage::FreeLayer(layer);
    layer = CQzImage::AllocLayer(img.width, img.height, false);
    ReadFully(f, layer, img.LayerSize());
}

// The size a raw image file announces.
void ReadRawSize(const std::string& path, int& w, int& h)
{
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    ReadRawHeader(f, path, w, h, false);
}

}  // namespace

void CQzImage::SaveSnapshot(const std::string& path)
{
    CFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    const int32_t hd[2] = {width, height};
    f.Write(hd, sizeof hd);
    // The rows lie one after the other in memory, exactly as the file holds them.
    if (pixels && width > 0 && height > 0)
        WriteFully(f, pixels, LayerSize());
    f.Close();
}

void CQzImage::LoadSnapshot(const std::string& path) { LoadRawLayer(*this, path, pixels); }

void CQzImage::LoadSnapshotToSource(const std::string& path) { LoadRawLayer(*this, path, srcPixels); }

int CQzImage::ReadSnapshotWidth(const std::string& path)
{
    int w = 0, h = 0;
    ReadRawSize(path, w, h);
    return w;
}

int CQzImage::ReadSnapshotHeight(const std::string& path)
{
    int w = 0, h = 0;
    ReadRawSize(path, w, h);
    return h;
}

// ---- raw rows file --------------------------------------------------------

void CQzImage::SaveSourceRows(const std::string& path)
{
    CFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    const size_t stride = static_cast<size_t>(Stride());
    for (int y = 0; y < height && srcPixels; ++y) {
        AdvanceProgress();
        WriteFully(f, srcPixels + static_cast<size_t>(y) * stride, stride);
    }
    f.Close();
}

void CQzImage::LoadSourceRows(const std::string& path)
{
    // Without a source layer there is nothing to read into.
    if (!srcPixels)
        return;
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    const size_t stride = static_cast<size_t>(Stride());
    for (int y = 0; y < height; ++y) {
        AdvanceProgress();
        ReadFully(f, srcPixels + static_cast<size_t>(y) * stride, stride);
    }
}

void CQzImage::DeleteTempFile(const std::string& path)
{
    CFile f;
    if (!f.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary))
        return;
    f.Close();
    CFile::Remove(path);
}
