// CQzImage: BMP files read directly as the source layer, the over layer or
// the mask.
#include <algorithm>
#include <cstring>
#include <vector>

#include "image/ProgressDisplay.h"
#include "image/QzImage.h"
#include "platform/sys/File.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Progress.h"

namespace {

const char* const kUnsupportedFormat = "非対応のファイル形式です。\nファイルを読み込むことができません。";
const char* const kSizeDiffers = "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。";

// Largest layer accepted from a file: 2^28 pixels, no side beyond 2^20.
constexpr int64_t kMaxPixels = int64_t(1) << 28;
constexpr int64_t kMaxSide = int64_t(1) << 20;

struct BmpInfo {
    uint32_t offBits = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t clrUsed = 0;
    uint64_t fileLength = 0;
};

uint32_t U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Both headers, and the checks that need nothing but them: the "BM"
// signature, an information header of at least 40 bytes inside the file, a
// positive width and height of a sane size.
bool ReadHeaders(CFile& f, BmpInfo& b)
{
    BYTE head[54];
    b.fileLength = f.GetLength();
    if (ReadFully(f, head, sizeof head) != sizeof head)
        return false;
    if (head[0] != 'B' || head[1] != 'M')
        return false;
    b.offBits = U32(head + 10);
    b.infoSize = U32(head + 14);
    b.width = static_cast<int32_t>(U32(head + 18));
    b.height = static_cast<int32_t>(U32(head + 22));
    b.bitCount = U16(head + 28);
    b.compression = U32(head + 30);
    b.clrUsed = U32(head + 46);
    if (b.infoSize < 40 || 14 + uint64_t(b.infoSize) > b.fileLength)
        return false;
    if (b.width <= 0 || b.height <= 0 || b.width > kMaxSide || b.height > kMaxSide ||
        int64_t(b.width) * b.height > kMaxPixels)
        return false;
    return true;
}

size_t RowBytes(const BmpInfo& b)
{
    return b.bitCount == 8 ? ((size_t(b.width) + 3) & ~size_t(3)) : CQzImage::StrideFor(b.width);
}

// The rest: 8 or 24 bits, no compression, the colour table and every row
// inside the file.
bool BodyValid(const BmpInfo& b)
{
    if ((b.bitCount != 8 && b.bitCount != 24) || b.compression != BI_RGB)
        return false;
    const uint64_t rows = uint64_t(RowBytes(b)) * uint64_t(b.height);
    if (b.offBits > b.fileLength || rows > b.fileLength - b.offBits)
        return false;
    if (b.bitCount == 8) {
        const uint64_t entries = (b.clrUsed == 0 || b.clrUsed > 256) ? 256 : b.clrUsed;
        if (14 + uint64_t(b.infoSize) + entries * 4 > b.fileLength)
            return false;
    }
    return true;
}

// The colour table directly after the information header; entries beyond
// the ones the file holds stay black.
void ReadPalette(CFile& f, const BmpInfo& b, RGBQUAD (&palette)[256])
{
    std::memset(palette, 0, sizeof palette);
    const size_t entries = (b.clrUsed == 0 || b.clrUsed > 256) ? 256 : b.clrUsed;
    f.Seek(14 + int64_t(b.infoSize), CFile::begin);
    ReadFully(f, palette, entries * 4);
}

// The rows of the file as a 24-bit layer of the file's size: 8-bit indices
// expanded through the colour table, 24-bit rows read one at a time. One
// progress step before each row when asked.
void ReadRowsAs24(CFile& f, const BmpInfo& b, BYTE* dst, bool progress)
{
    const size_t stride = CQzImage::StrideFor(b.width);
    if (b.bitCount == 8) {
        RGBQUAD palette[256];
        ReadPalette(f, b, palette);
        f.Seek(b.offBits, CFile::begin);
        std::vector<BYTE> index(RowBytes(b));
        for (int y = 0; y < b.height; ++y) {
            if (progress)
                AdvanceProgress();
            std::fill(index.begin(), index.end(), 0);
            ReadFully(f, index.data(), index.size());
            ExpandIndexedRow(index.data(), palette, b.width, dst + size_t(y) * stride);
        }
    } else {
        f.Seek(b.offBits, CFile::begin);
        for (int y = 0; y < b.height; ++y) {
            if (progress)
                AdvanceProgress();
            ReadFully(f, dst + size_t(y) * stride, stride);
        }
    }
}

// The checks the layer readers make before reading rows: a readable file of
// the image's size, then (for the mask readers, steps > 0) the progress
// display for `steps` steps, then a body that holds the rows. A failure shows
// its message.
bool OpenLayerBmp(CFile& f, BmpInfo& b, int width, int height, int steps)
{
    if (!ReadHeaders(f, b)) {
        AfxMessageBox(kUnsupportedFormat);
        return false;
    }
    if (b.width != width || b.height != height) {
        AfxMessageBox(kSizeDiffers);
        return false;
    }
    if (steps > 0) {
        BeginProgressDisplay();
        SetProgressDisplayText("マスクを開く");
        SetProgressBarRange(0, steps);
    }
    if (!BodyValid(b)) {
        AfxMessageBox(kUnsupportedFormat);
        return false;
    }
    return true;
}

// The file's rows as a new layer that then replaces `layer`; a failed read
// leaves `layer` as it was.
void ReadLayerBmp(CFile& f, const BmpInfo& b, BYTE*& layer, bool progress)
{
    BYTE* rows = CQzImage::AllocLayer(b.width, b.height, true);
    try {
        ReadRowsAs24(f, b, rows, progress);
    } catch (...) {
        CQzImage::FreeLayer(rows);
        throw;
    }
    CQzImage::FreeLayer(layer);
    layer = rows;
}

}  // namespace

void CQzImage::LoadBmp(const std::string& path)
{
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    BmpInfo b;
    // A file that is not a sound 24-bit BMP leaves the object as it was.
    if (!ReadHeaders(f, b) || !BodyValid(b) || b.bitCount != 24)
        return;
    // The composite writes pixels at the new size: an old buffer of another
    // size must not receive it.
    if (pixels && (b.width != width || b.height != height))
        FreeLayer(pixels);
    width = b.width;
    height = b.height;
    bytesPerPixel = 3;
    FreeLayer(srcPixels);
    srcPixels = AllocLayer(width, height, true);
    f.Seek(b.offBits, CFile::begin);
    ReadFully(f, srcPixels, LayerSize());

    FreeLayer(overPixels);
    overPixels = AllocLayer(width, height, true);
    const size_t stride = static_cast<size_t>(Stride());
    for (int y = 0; y < height; ++y) {
        BYTE* row = overPixels + size_t(y) * stride;
        for (int x = 0; x < width; ++x)
            std::memset(row + size_t(x) * bytesPerPixel, 255, 3);
    }
    SetMaskLevel(128);
}

void CQzImage::LoadOverBmp(const std::string& path)
{
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    BmpInfo b;
    if (!OpenLayerBmp(f, b, width, height, 0))
        return;
    ReadLayerBmp(f, b, overPixels, false);
    if (maskPixels && srcPixels && overPixels)
        Composite();
}

bool CQzImage::LoadMaskBmp(const std::string& path)
{
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    BmpInfo b;
    if (!OpenLayerBmp(f, b, width, height, height))
        return false;
    ReadLayerBmp(f, b, maskPixels, true);
    return true;
}

bool CQzImage::OpenMaskFile(const std::string& path, bool keepDarker)
{
    // Nothing to join the file with.
    if (!maskPixels)
        return false;
    CFile f(path, CFile::modeRead | CFile::typeBinary);
    BmpInfo b;
    if (!OpenLayerBmp(f, b, width, height, 2 * height))
        return false;
    std::vector<BYTE> file(LayerSize(), 0);
    ReadRowsAs24(f, b, file.data(), true);
    const size_t stride = static_cast<size_t>(Stride());
    for (int y = 0; y < height; ++y) {
        AdvanceProgress();
        BYTE* m = maskPixels + size_t(y) * stride;
        const BYTE* t = file.data() + size_t(y) * stride;
        for (size_t i = 0; i < stride; ++i)
            m[i] = keepDarker ? std::min(m[i], t[i]) : std::max(m[i], t[i]);
    }
    return true;
}
