// CQzImage: construction, layers, the composite and the raw image files.
#include "image/QzImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/Ik5Bridge.h"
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

BYTE* CQzImage::AllocLayer(int w, int h, bool zeroFill)
{
    const size_t n = static_cast<size_t>(std::max(h, 0)) * static_cast<size_t>(StrideFor(std::max(w, 0)));
    BYTE* layer = new BYTE[n];
    // A photo-sized layer is written page by page at once.
    AdviseHugePages(layer, n);
    if (zeroFill)
        std::memset(layer, 0, n);
    return layer;
}

void CQzImage::FreeLayer(BYTE*& layer)
{
    delete[] layer;
    layer = nullptr;
}

// ---- queries --------------------------------------------------------------

CRect CQzImage::GetBounds() const { return CRect(0, 0, width, height); }
bool CQzImage::IsSourceEmpty() const { return srcPixels == nullptr; }
bool CQzImage::IsOverEmpty() const { return overPixels == nullptr; }
bool CQzImage::IsMaskEmpty() const { return maskPixels == nullptr; }

// ---- layer copies and releases ---------------------------------------------

namespace {

// Replaces dst by a fresh copy of src (padding included); nothing without src.
void CopyLayer(const BYTE* src, BYTE*& dst, int w, int h)
{
    if (!src)
        return;
    CQzImage::FreeLayer(dst);
    dst = CQzImage::AllocLayer(w, h, false);
    std::memcpy(dst, src, static_cast<size_t>(std::max(h, 0)) * CQzImage::StrideFor(std::max(w, 0)));
}

}  // namespace

void CQzImage::CopyPixelsToSource() { CopyLayer(pixels, srcPixels, width, height); }
void CQzImage::CopyPixelsToOver() { CopyLayer(pixels, overPixels, width, height); }
void CQzImage::CopyOverToSource() { CopyLayer(overPixels, srcPixels, width, height); }
void CQzImage::CopyOverToPixels() { CopyLayer(overPixels, pixels, width, height); }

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
    for (int y = 0; y < height; ++y) {
        AdvanceProgress();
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
}

// ---- raw image files ------------------------------------------------------

namespace {

// Reads as much as the file holds of n bytes; returns the bytes read.
size_t ReadFully(CFile& f, BYTE* buf, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const size_t chunk = std::min<size_t>(n - done, 1u << 30);
        const UINT got = f.Read(buf + done, static_cast<UINT>(chunk));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void WriteFully(CFile& f, const BYTE* buf, size_t n)
{
    while (n > 0) {
        const size_t chunk = std::min<size_t>(n, 1u << 30);
        f.Write(buf, static_cast<UINT>(chunk));
        buf += chunk;
        n -= chunk;
    }
}

// The header of a raw image file. The file must announce a positive size and
// hold every row it announces.
void ReadRawHeader(CFile& f, const std::string& path, int& w, int& h, bool needRows)
{
    int32_t hd[2] = {0, 0};
    if (ReadFully(f, reinterpret_cast<BYTE*>(hd), sizeof hd) != sizeof hd)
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

void CQzImage::LoadSnapshot(const std::string& path)
{
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    int w = 0, h = 0;
    ReadRawHeader(f, path, w, h, true);
    width = w;
    height = h;
    FreeLayer(pixels);
    pixels = AllocLayer(width, height, false);
    ReadFully(f, pixels, LayerSize());
}

void CQzImage::LoadSnapshotToSource(const std::string& path)
{
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    int w = 0, h = 0;
    ReadRawHeader(f, path, w, h, true);
    width = w;
    height = h;
    FreeLayer(srcPixels);
    srcPixels = AllocLayer(width, height, false);
    ReadFully(f, srcPixels, LayerSize());
}

int CQzImage::ReadSnapshotWidth(const std::string& path)
{
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    int w = 0, h = 0;
    ReadRawHeader(f, path, w, h, false);
    return w;
}

int CQzImage::ReadSnapshotHeight(const std::string& path)
{
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    int w = 0, h = 0;
    ReadRawHeader(f, path, w, h, false);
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
