// TIFF reading and writing of the file module, on libtiff.
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <tiffio.h>

#include "platform/ik5/Ik5Codecs.h"
#include "platform/ik5/Ik5Dib.h"
#include "platform/sys/AtomicFile.h"

namespace ik5 {
namespace {

// libtiff reports through these; the module stays silent.
void SilenceTiff()
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandlerExt(nullptr);
    TIFFSetWarningHandlerExt(nullptr);
}

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

// libtiff reads and writes through these on a descriptor that stays ours
// (closing the TIFF leaves it open); writes go through the atomic file's
// checked Write when there is one.
struct TiffIo {
    int fd = -1;
    AtomicFile* out = nullptr;
};

TiffIo& Io(thandle_t h) { return *static_cast<TiffIo*>(h); }

tmsize_t TiffRead(thandle_t h, void* buf, tmsize_t n)
{
    size_t done = 0;
    while (done < static_cast<size_t>(n)) {
        const ssize_t r = ::read(Io(h).fd, static_cast<char*>(buf) + done, static_cast<size_t>(n) - done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        done += static_cast<size_t>(r);
    }
    return static_cast<tmsize_t>(done);
}

tmsize_t TiffWrite(thandle_t h, void* buf, tmsize_t n)
{
    if (!Io(h).out || n < 0 || !Io(h).out->Write(buf, static_cast<size_t>(n)))
        return -1;
    return n;
}

toff_t TiffSeek(thandle_t h, toff_t off, int whence)
{
    const off_t r = ::lseek(Io(h).fd, static_cast<off_t>(off), whence);
    return r < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(r);
}

int TiffCloseNothing(thandle_t) { return 0; }

toff_t TiffSize(thandle_t h)
{
    struct stat st;
    return ::fstat(Io(h).fd, &st) == 0 ? static_cast<toff_t>(st.st_size) : 0;
}

int TiffMapNothing(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmapNothing(thandle_t, void*, toff_t) {}

TIFF* OpenOn(TiffIo& io, const char* name, const char* mode)
{
    if (::lseek(io.fd, 0, SEEK_SET) != 0)
        return nullptr;
    return TIFFClientOpen(name, mode, &io, TiffRead, TiffWrite, TiffSeek, TiffCloseNothing, TiffSize,
                          TiffMapNothing, TiffUnmapNothing);
}

// A file opened for reading (the io outlives the handle that points at it)
// and the size of its first image.
struct TiffReader {
    TiffIo io;
    std::unique_ptr<TIFF, TiffCloser> tif;
    uint32_t w = 0, h = 0;
};

// Opens fd for reading and reads the image's width and height; false unless
// both are given and of a size the module accepts.
bool OpenForReading(TiffReader& r, int fd, const char* name)
{
    SilenceTiff();
    r.io = TiffIo{fd, nullptr};
    r.tif.reset(OpenOn(r.io, name, "r"));
    return r.tif && TIFFGetField(r.tif.get(), TIFFTAG_IMAGEWIDTH, &r.w) &&
           TIFFGetField(r.tif.get(), TIFFTAG_IMAGELENGTH, &r.h) && SizeAllowed(r.w, r.h);
}

}  // namespace

// The first image of the file, whatever its compression and organisation
// (strips or tiles), through libtiff's RGBA reader. One-sample grey images
// come out as 8 bits with a grey table, everything else as 24 bits.
void* LoadTiff(int fd, const char* name)
{
    TiffReader reader;
    if (!OpenForReading(reader, fd, name))
        return nullptr;
    TIFF* tif = reader.tif.get();
    const uint32_t w = reader.w, h = reader.h;
    char emsg[1024] = "";
    if (!TIFFRGBAImageOK(tif, emsg))
        return nullptr;
    uint16_t photometric = 0, spp = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    const bool grey = spp == 1 && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE);

    std::unique_ptr<uint32_t, decltype(&_TIFFfree)> raster(
        static_cast<uint32_t*>(_TIFFmalloc(static_cast<tmsize_t>(static_cast<size_t>(w) * h * 4))), &_TIFFfree);
    if (!raster)
        return nullptr;
    // Bottom row first, the order of the bitmap; stop at the first error.
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster.get(), ORIENTATION_BOTLEFT, 1))
        return nullptr;
    void* dib = AllocDib(static_cast<int>(w), static_cast<int>(h), grey ? 8 : 24);
    if (!dib)
        return nullptr;
    if (grey)
        SetGreyPalette(dib);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* s = raster.get() + static_cast<size_t>(y) * w;
        BYTE* d = Row(dib, static_cast<int>(y));
        if (grey) {
            for (uint32_t x = 0; x < w; ++x)
                d[x] = static_cast<BYTE>(TIFFGetR(s[x]));
        } else {
            for (uint32_t x = 0; x < w; ++x, d += 3) {
                d[0] = static_cast<BYTE>(TIFFGetB(s[x]));
                d[1] = static_cast<BYTE>(TIFFGetG(s[x]));
                d[2] = static_cast<BYTE>(TIFFGetR(s[x]));
            }
        }
    }
    return dib;
}

bool SizeTiff(int fd, const char* name, int& w, int& h)
{
    TiffReader reader;
    if (!OpenForReading(reader, fd, name))
        return false;
    w = static_cast<int>(reader.w);
    h = static_cast<int>(reader.h);
    return true;
}

// An RGB file, uncompressed or PackBits.
bool SaveTiff(AtomicFile& out, void* dib, bool packBits)
{
    SilenceTiff();
    const BITMAPINFOHEADER* hd = Header(dib);
    const int w = hd->biWidth, h = hd->biHeight;
    TiffIo io{out.Fd(), &out};
    TIFF* tif = OpenOn(io, out.Path().c_str(), "w");
    if (!tif)
        return false;
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(w)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(h)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, packBits ? COMPRESSION_PACKBITS : COMPRESSION_NONE) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<BYTE> line(static_cast<size_t>(w) * 3);
    for (int y = 0; ok && y < h; ++y) {
        const BYTE* s = Row(dib, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            line[x * 3 + 0] = s[x * 3 + 2];
            line[x * 3 + 1] = s[x * 3 + 1];
            line[x * 3 + 2] = s[x * 3 + 0];
        }
        ok = TIFFWriteScanline(tif, line.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    if (ok)
        ok = TIFFFlush(tif) == 1;
    // Closing writes the directory when the flush did not: its writes are
    // checked by the atomic file, which Commit then refuses.
    TIFFClose(tif);
    return ok && !out.Failed();
}

}  // namespace ik5
