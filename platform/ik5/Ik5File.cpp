// The file module (libIK5FILE.so): loading any of the four formats and the
// four savers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ik5/Ik5Api.h"
#include "platform/ik5/Ik5Codecs.h"
#include "platform/ik5/Ik5Dib.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/RegularFile.h"

namespace {

// The deleter for FilePtr: the stream is closed whenever the pointer leaves scope, so every early
// return below closes it. std::unique_ptr calls no deleter for a null pointer, so a failed open
// needs no special case.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Largest BMP read into memory whole: the largest allowed image plus headers.
constexpr long long kMaxBmpFile = ik5::kMaxPixels * 3 + (ik5::kMaxSide * 3 + 1024 * 1024);

// Unknown covers an empty file, a short read and any leading bytes not listed in Sniff.
enum class Format { Unknown, Jpeg, Png, Tiff, Bmp };

// The format by the file's first bytes, whatever its name.
Format Sniff(std::FILE* f)
{
    // The array is zeroed so a short read leaves no stale bytes, and each test first checks how
    // many bytes n actually holds. For example, a two-byte file "BM" gives n = 2, so only the BMP
    // test can match.
    BYTE magic[8] = {};
    const size_t n = std::fread(magic, 1, sizeof magic, f);
    // The rewind has to happen here because every decoder reads the stream from its first byte,
    // signature included.
    std::rewind(f);
    if (n >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return Format::Jpeg;
    // A PNG needs eight bytes read, but only the first four are compared.
    if (n >= 8 && magic[0] == 0x89 && magic[1] == 'P' && magic[2] == 'N' && magic[3] == 'G')
        return Format::Png;
    // TIFF is recognised by its byte-order mark alone ("II" or "MM"), so any file starting with
    // those two letters and at least four bytes long goes to libtiff.
    if (n >= 4 && ((magic[0] == 'I' && magic[1] == 'I') || (magic[0] == 'M' && magic[1] == 'M')))
        return Format::Tiff;
    if (n >= 2 && magic[0] == 'B' && magic[1] == 'M')
        return Format::Bmp;
    return Format::Unknown;
}

// Returns the byte count by seeking to the end and reading the position, then rewinds for the
// reader. The result is -1 when the seek fails, and callers treat any negative value as failure.
long long FileSize(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    const long long size = std::ftell(f);
    std::rewind(f);
    return size;
}

// w and h are only handed to the format's size query. This function returns false for an empty
// path, a file that cannot be opened or an unrecognised format.
bool SizeFromPath(const char* path, int& w, int& h)
{
    if (!path || !*path)
        return false;
    // Regular files only: a FIFO or a device fails here without blocking.
    FilePtr f(OpenRegularFileStream(path));
    if (!f)
        return false;
    switch (Sniff(f.get())) {
    case Format::Jpeg:
        return ik5::SizeJpeg(f.get(), w, h);
    case Format::Png:
        return ik5::SizePng(f.get(), w, h);
    case Format::Tiff:
        // TIFF gets the descriptor and the name instead of the stream, and its reader seeks the
        // descriptor back to offset 0 itself.
        return ik5::SizeTiff(fileno(f.get()), path, w, h);
    case Format::Bmp: {
        // 54 bytes are the 14-byte BMP file header plus the 40-byte BITMAPINFOHEADER. A negative
        // size from FileSize also fails the size < 54 test, and the file's full length travels
        // with the header.
        const long long size = FileSize(f.get());
        BYTE head[54];
        if (size < 54 || std::fread(head, 1, sizeof head, f.get()) != sizeof head)
            return false;
        return ik5::SizeBmp(head, static_cast<size_t>(size), w, h);
    }
    default:
        return false;
    }
}

// Returns the codec's bitmap, which the caller releases with std::free, or nullptr on any failure.
void* LoadFromPath(const char* path)
{
    if (!path || !*path)
        return nullptr;
    FilePtr f(OpenRegularFileStream(path));
    if (!f)
        return nullptr;
    const Format format = Sniff(f.get());
    if (format == Format::Jpeg)
        return ik5::LoadJpeg(f.get());
    if (format == Format::Png)
        return ik5::LoadPng(f.get());
    if (format == Format::Tiff)
        return ik5::LoadTiff(fileno(f.get()), path);
    if (format == Format::Bmp) {
        const long long size = FileSize(f.get());
        // The limit is checked before the whole file is allocated and read, so an oversized BMP is
        // refused without touching its data.
        if (size < 0 || size > kMaxBmpFile)
            return nullptr;
        // This allocation can throw std::bad_alloc, which the exported entry points catch.
        std::vector<BYTE> data(static_cast<size_t>(size));
        if (std::fread(data.data(), 1, data.size(), f.get()) != data.size())
            return nullptr;
        return ik5::LoadBmp(data.data(), data.size());
    }
    return nullptr;
}

// Hands the rows of the entry's callbacks on: 8-bit rows through the
// colour table (grey for a grey JPEG), 24-bit rows as they are.
class CallbackSink : public ik5::RowSink {
public:
    // Rows go out through begin and row, and context is passed back unchanged on every call.
    CallbackSink(IK5RowsBeginFn begin, IK5RowsRowFn row, void* context)
        : m_begin(begin), m_row(row), m_context(context)
    {
    }
    ~CallbackSink() override { std::free(m_buffer); }
    // Begin sets up the shared row buffer and resets the colour table to grey. Its result is the
    // begin callback's answer, and readerBytes is passed on to that callback.
    bool Begin(int w, int h, int bits, size_t readerBytes) override
    {
        m_width = w;
        m_bits = bits;
        // The buffer holds three bytes per pixel even for 8-bit rows, because those are expanded
        // to 24 bits in the same buffer.
        m_buffer = static_cast<BYTE*>(std::malloc(static_cast<size_t>(w) * 3));
        if (!m_buffer)
            return false;
        for (int i = 0; i < 256; ++i)
            m_palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
        return m_begin(m_context, w, h, readerBytes) != 0;
    }
    // Every row is handed out in the same buffer, so the row callback must take what it needs
    // before returning; the next row overwrites it.
    BYTE* Row(int) override { return m_buffer; }
    bool RowDone(int y) override
    {
        if (m_bits == 8)
            ExpandIndexedRow(m_buffer, m_palette, m_width, m_buffer);   // in place
        return m_row(m_context, y, m_buffer) != 0;
    }
    // The rows of a decoded bitmap (bottom row first in memory).
    bool FromDib(void* dib)
    {
        // Rows are fed top row first, reading the bitmap from its last stored row. For example,
        // with a height of 3, y = 0 copies stored row 2.
        const BITMAPINFOHEADER* hd = ik5::Header(dib);
        const int bits = hd->biBitCount;
        // Only 8-bit and 24-bit bitmaps with positive sides are streamed; anything else fails
        // before the begin callback runs.
        if (hd->biWidth <= 0 || hd->biHeight <= 0 || (bits != 8 && bits != 24))
            return false;
        const size_t stride = bits == 8 ? ik5::Stride8(hd->biWidth) : ik5::Stride24(hd->biWidth);
        // readerBytes here is the bitmap's colour-table offset plus all its padded rows, which is
        // the memory the decoded bitmap holds.
        if (!Begin(hd->biWidth, hd->biHeight, bits, ik5::BitsOffset(bits) + stride * static_cast<size_t>(hd->biHeight)))
            return false;
        // The bitmap's own colour table is copied after Begin, because Begin has just reset it to
        // grey.
        if (bits == 8)
            std::memcpy(m_palette, ik5::Palette(dib), sizeof m_palette);
        for (int y = 0; y < hd->biHeight; ++y) {
            // Only width × bytes-per-pixel bytes are copied, leaving out the row padding.
            std::memcpy(m_buffer, ik5::Row(dib, hd->biHeight - 1 - y), static_cast<size_t>(m_width) * (bits / 8));
            if (!RowDone(y))
                return false;
        }
        return true;
    }

private:
    IK5RowsBeginFn m_begin;
    IK5RowsRowFn m_row;
    void* m_context;
    BYTE* m_buffer = nullptr;
    int m_width = 0;
    int m_bits = 24;
    RGBQUAD m_palette[256];
};

// A JPEG is streamed row by row without building a whole bitmap. Every other format is decoded in
// full and then walked.
bool LoadRowsFromPath(const char* path, CallbackSink& sink)
{
    if (!path || !*path)
        return false;
    {
        // The inner scope closes this stream before LoadFromPath opens the path again, so a
        // non-JPEG file is opened twice.
        FilePtr f(OpenRegularFileStream(path));
        if (!f)
            return false;
        if (Sniff(f.get()) == Format::Jpeg)
            return ik5::ReadJpegRows(f.get(), sink);
    }
    void* dib = LoadFromPath(path);
    if (!dib)
        return false;
    // The bitmap is freed whether or not the callbacks accepted every row.
    const bool ok = sink.FromDib(dib);
    std::free(dib);
    return ok;
}

// Runs a saver on a new file beside path; the file takes the final name
// only when everything was written, flushed to disk and closed. Otherwise
// nothing is left behind and a file already under the name stays as it was.
template <class Fn>
int SaveToFile(const char* path, HGLOBAL handle, Fn fn)
{
    // The handle is checked before any file is created, so an unsavable handle leaves no temporary
    // file behind.
    if (!path || !*path || !ik5::IsSavable(handle))
        return 0;
    // Any exception from the saver or the atomic file becomes 0, and out is destroyed uncommitted
    // as the stack unwinds.
    try {
        AtomicFile out;
        if (!out.Open(path))
            return 0;
        // Because && short-circuits, Commit runs only after the saver reports success.
        return fn(out) && out.Commit() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// The same for a saver that writes to a stdio stream.
template <class Fn>
int SaveToStream(const char* path, HGLOBAL handle, Fn fn)
{
    // A null stream from the atomic file counts as a failed save, and fn is not called.
    return SaveToFile(path, handle, [&](AtomicFile& out) {
        std::FILE* f = out.Stream();
        return f && fn(f);
    });
}

}  // namespace

// Only the path is used; the other arguments are ignored. The catch keeps exceptions such as
// std::bad_alloc from crossing the exported interface.
IK5_EXPORT HGLOBAL IK5FileLoad(const char* path, int, int, const char*, const char*, const char*)
{
    try {
        return LoadFromPath(path);
    } catch (...) {
        return nullptr;
    }
}

// *width and *height are written only on success and stay untouched otherwise.
IK5_EXPORT int IK5FileImageSize(const char* path, int* width, int* height)
{
    if (!width || !height)
        return 0;
    try {
        int w = 0, h = 0;
        if (!SizeFromPath(path, w, h))
            return 0;
        *width = w;
        *height = h;
        return 1;
    } catch (...) {
        return 0;
    }
}

// A missing begin or row callback is refused before the file is opened.
IK5_EXPORT int IK5FileLoadRows(const char* path, IK5RowsBeginFn begin, IK5RowsRowFn row, void* context)
{
    if (!begin || !row)
        return 0;
    try {
        CallbackSink sink(begin, row, context);
        return LoadRowsFromPath(path, sink) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// SaveJpeg clamps quality to 0 to 100, and any nonzero progressive selects a progressive file.
IK5_EXPORT int IK5JpegFileSave(const char* path, HGLOBAL handle, int progressive, int quality, int,
                               const char*, int, const char*, const char*, const char*)
{
    return SaveToStream(path, handle,
                        [&](std::FILE* f) { return ik5::SaveJpeg(f, handle, progressive != 0, quality); });
}

IK5_EXPORT int IK5BmpFileSave(const char* path, HGLOBAL handle, int, int, const char*, const char*, const char*)
{
    return SaveToStream(path, handle, [&](std::FILE* f) { return ik5::SaveBmp(f, handle); });
}

// Any nonzero interlace writes an Adam7-interlaced PNG.
IK5_EXPORT int IK5PngFileSave(const char* path, HGLOBAL handle, int interlace, int, int, int, int, const char*,
                              int, const char*, const char*, const char*)
{
    return SaveToStream(path, handle, [&](std::FILE* f) { return ik5::SavePng(f, handle, interlace != 0); });
}

IK5_EXPORT int IK5TiffFileSave(const char* path, HGLOBAL handle, int compression, int, int, const char*, int,
                               const char*, const char*, const char*)
{
    // 0: none; 5: PackBits (libtiff's own number for PackBits is 32773).
    if (compression != 0 && compression != 5)
        return 0;
    // TIFF gets the atomic file itself instead of a stream: libtiff seeks on its descriptor and
    // writes through its checked Write.
    return SaveToFile(path, handle, [&](AtomicFile& out) { return ik5::SaveTiff(out, handle, compression == 5); });
}
