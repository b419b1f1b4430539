// PNG reading and writing of the file module, on libpng.
#include <cstdio>
#include <memory>

#include <png.h>

#include "platform/ik5/Ik5Codecs.h"
#include "platform/ik5/Ik5Dib.h"

namespace ik5 {
namespace {

// Errors jump back to the setjmp point without printing; warnings are dropped.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// The state lives on the heap so that the pointers set before a png_longjmp are still there when
// setjmp returns. dib and rows stay null until allocated, so the jump path's frees work at any
// stage.
struct ReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    void* dib = nullptr;
    png_bytep* rows = nullptr;
};

// The reader and its information structure; false (both released) when
// either cannot be made.
bool CreateReader(ReadState& st)
{
    // The error and warning functions are installed at creation, so libpng never prints and never
    // exits the process.
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!st.png)
        return false;
    st.info = png_create_info_struct(st.png);
    if (!st.info) {
        // libpng nulls st.png here, so the state holds no released reader.
        png_destroy_read_struct(&st.png, nullptr, nullptr);
        return false;
    }
    return true;
}

// Reads the file's header up to the image data, with the module's limits on
// the sides. Errors jump to the caller's setjmp point.
void ReadHeader(ReadState& st, std::FILE* f)
{
    // The per-side limits make png_read_info fail through the error jump, before any pixel memory
    // exists.
    png_set_user_limits(st.png, static_cast<png_uint_32>(kMaxSide), static_cast<png_uint_32>(kMaxSide));
    png_init_io(st.png, f);
    // The stream is at offset 0 after Sniff's rewind, so libpng reads and checks the eight-byte
    // signature itself.
    png_read_info(st.png, st.info);
}

}  // namespace

// Palette and grey images come out as 8-bit bitmaps with their colour table,
// everything else as 24 bits. Alpha is dropped and 16-bit samples reduced.
void* LoadPng(std::FILE* f)
{
    std::unique_ptr<ReadState> st(new ReadState());
    if (!CreateReader(*st))
        return nullptr;
    // The jump buffer exists only once the reader does, which is why setjmp follows CreateReader.
    // The cleanup releases whatever was made before the failure.
    if (setjmp(png_jmpbuf(st->png))) {
        png_destroy_read_struct(&st->png, &st->info, nullptr);
        std::free(st->dib);
        std::free(st->rows);
        return nullptr;
    }
    ReadHeader(*st, f);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(st->png, st->info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    // The module's overall size rule also applies, beyond the per-side limits.
    if (!SizeAllowed(w, h))
        png_longjmp(st->png, 1);

    int bits = 24;
    // Palette images keep their indices, and depths 1, 2 and 4 are unpacked to one byte per pixel.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        bits = 8;
        if (depth < 8)
            png_set_packing(st->png);
    } else if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        bits = 8;
        if (depth < 8)
            png_set_expand_gray_1_2_4_to_8(st->png);
        if (depth == 16)
            png_set_strip_16(st->png);
        if (colorType & PNG_COLOR_MASK_ALPHA)
            png_set_strip_alpha(st->png);
    } else {
        if (depth == 16)
            png_set_strip_16(st->png);
        if (colorType & PNG_COLOR_MASK_ALPHA)
            png_set_strip_alpha(st->png);
        png_set_bgr(st->png);
    }
    // This makes png_read_image run every Adam7 pass. It must come before png_read_update_info.
    png_set_interlace_handling(st->png);
    // The row size below reflects the transforms only after this update.
    png_read_update_info(st->png, st->info);
    const size_t rowBytes = png_get_rowbytes(st->png, st->info);
    // The transforms must leave exactly 1 or 3 bytes per pixel. For example, a 16-bit RGBA image
    // 100 wide becomes 300 bytes per row after stripping to 8 bits and dropping alpha; any other
    // result is refused.
    if (rowBytes != static_cast<size_t>(w) * (bits / 8))
        png_longjmp(st->png, 1);

    st->dib = AllocDib(static_cast<int>(w), static_cast<int>(h), bits);
    // This is an array of h row pointers. If either allocation fails, the jump path frees the one
    // that succeeded.
    st->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (!st->dib || !st->rows)
        png_longjmp(st->png, 1);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp plte = nullptr;
        int count = 0;
        // A palette image without a PLTE chunk is refused.
        if (png_get_PLTE(st->png, st->info, &plte, &count) != PNG_INFO_PLTE)
            png_longjmp(st->png, 1);
        RGBQUAD* pal = Palette(st->dib);
        // PNG stores colours as red, green, blue; the bitmap table wants blue, green, red. At most
        // 256 entries are copied.
        for (int i = 0; i < count && i < 256; ++i)
            pal[i] = RGBQUAD{plte[i].blue, plte[i].green, plte[i].red, 0};
    } else if (bits == 8) {
        SetGreyPalette(st->dib);
    }
    // The row pointers run bottom-up into the bitmap, so the file's top row lands in the last
    // stored row. For example, with h = 3, rows[0] is stored row 2.
    for (png_uint_32 y = 0; y < h; ++y)
        st->rows[y] = Row(st->dib, static_cast<int>(h - 1 - y));
    png_read_image(st->png, st->rows);
    // Reads the chunks after the image data; an error there still fails the whole load through the
    // jump.
    png_read_end(st->png, nullptr);
    png_destroy_read_struct(&st->png, &st->info, nullptr);
    std::free(st->rows);
    // Ownership of the bitmap passes to the caller, and the state itself is released by the
    // unique_ptr.
    return st->dib;
}

// Only the header is read, so an image whose side exceeds the limit fails inside ReadHeader
// through the jump.
bool SizePng(std::FILE* f, int& w, int& h)
{
    std::unique_ptr<ReadState> st(new ReadState());
    if (!CreateReader(*st))
        return false;
    if (setjmp(png_jmpbuf(st->png))) {
        png_destroy_read_struct(&st->png, &st->info, nullptr);
        return false;
    }
    ReadHeader(*st, f);
    const png_uint_32 pw = png_get_image_width(st->png, st->info);
    const png_uint_32 ph = png_get_image_height(st->png, st->info);
    // The reader is released before the size check so both exits leave nothing behind.
    png_destroy_read_struct(&st->png, &st->info, nullptr);
    if (!SizeAllowed(pw, ph))
        return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

namespace {
struct WriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
};
}  // namespace

// Writes three 8-bit samples per pixel taken from the bitmap's rows, top row first.
bool SavePng(std::FILE* f, void* dib, bool interlace)
{
    std::unique_ptr<WriteState> st(new WriteState());
    st->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!st->png)
        return false;
    st->info = png_create_info_struct(st->png);
    if (!st->info) {
        png_destroy_write_struct(&st->png, nullptr);
        return false;
    }
    // The jump point is set once both structures exist; the cleanup also frees the row array when
    // it was made.
    if (setjmp(png_jmpbuf(st->png))) {
        png_destroy_write_struct(&st->png, &st->info);
        std::free(st->rows);
        return false;
    }
    const BITMAPINFOHEADER* hd = Header(dib);
    const int w = hd->biWidth, h = hd->biHeight;
    png_init_io(st->png, f);
    png_set_IHDR(st->png, st->info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(st->png, st->info);
    // The bitmap's rows are in blue, green, red order, and this swaps them to RGB as they are
    // written.
    png_set_bgr(st->png);
    st->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * static_cast<size_t>(h)));
    if (!st->rows)
        png_longjmp(st->png, 1);
    // Same bottom-up mapping as when loading: rows[0] is the bitmap's last stored row, the image's
    // top.
    for (int y = 0; y < h; ++y)
        st->rows[y] = Row(dib, h - 1 - y);
    // png_write_image runs the interlace passes itself when Adam7 was chosen.
    png_write_image(st->png, st->rows);
    png_write_end(st->png, nullptr);
    png_destroy_write_struct(&st->png, &st->info);
    std::free(st->rows);
    return true;
}

}  // namespace ik5
