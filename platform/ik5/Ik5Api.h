#pragma once
// The seven entries of our IK5 codec modules as the image core calls them.
//
// Modules (shared libraries in the program's own folder):
//   libIK5COM.so     IK5FreeMemory
//   libIK5FILE.so    IK5FileLoad, IK5JpegFileSave, IK5BmpFileSave,
//                    IK5PngFileSave, IK5TiffFileSave, and IK5FileImageSize
//                    (the size from the file's header, without decoding)
//                    and IK5FileLoadRows (the picture row by row)
//   libIK5EFFECT.so  IK5CreateImage
// (libIK5SCAN.so and libIK5PRINT.so are looked for too; none of their entries
// is used, so they are not built.)
//
// Image handles: an HGLOBAL is the address of a malloc'ed packed
// device-independent bitmap: a 40-byte BITMAPINFOHEADER, then for 24 bits
// the rows (blue, green, red, bottom row first, each padded to 4 bytes), for
// 8 bits a 256-entry RGBQUAD colour table and the index rows (one byte a
// pixel, padded to 4 bytes, bottom row first) at byte 1064. "Locking" a
// handle is using the address; IK5FreeMemory releases it.
//
// Strings are UTF-8 paths; the unused string arguments take "".
#include "platform/sys/Types.h"

#if defined(IK5_BUILDING_MODULE)
#define IK5_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define IK5_EXPORT extern "C"
#endif

// Decodes a JPEG, PNG, TIFF or BMP file; 0 when unreadable.
using IK5FileLoadFn = HGLOBAL (*)(const char* path, int, int, const char*, const char*, const char*);
// Width and height from the file's header alone; nonzero when the file is
// one of the four formats with a size the loader accepts.
using IK5FileImageSizeFn = int (*)(const char* path, int* width, int* height);
// The picture of a file row by row as it is decoded, top row first, each
// row width x 3 bytes (blue, green, red): the same values IK5FileLoad's
// bitmap holds (grey and palette pictures through their colour table). A
// JPEG file is never held whole; other formats are decoded whole first.
// `begin` comes once, before the first row, with the size and the bytes the
// decoder holds meanwhile; `row` with each row (0 = the top). Either
// answering 0 stops the load. Nonzero when every row was handed over and the
// file is whole: rows handed over before a failure are to be dropped.
using IK5RowsBeginFn = int (*)(void* context, int width, int height, size_t decoderBytes);
using IK5RowsRowFn = int (*)(void* context, int y, const BYTE* row);
using IK5FileLoadRowsFn = int (*)(const char* path, IK5RowsBeginFn begin, IK5RowsRowFn row, void* context);
// A new white 24-bit bitmap: width, height, 24, 255, 255, 255, 0, "", "", "".
using IK5CreateImageFn = HGLOBAL (*)(int width, int height, int bits, int red, int green, int blue, int,
                                     const char*, const char*, const char*);
// Releases a handle from either entry above.
using IK5FreeMemoryFn = int (*)(HGLOBAL handle);
// Nonzero when the file was written.
using IK5JpegFileSaveFn = int (*)(const char* path, HGLOBAL handle, int progressive, int quality, int,
                                  const char*, int, const char*, const char*, const char*);
using IK5BmpFileSaveFn = int (*)(const char* path, HGLOBAL handle, int, int, const char*, const char*,
                                 const char*);
using IK5PngFileSaveFn = int (*)(const char* path, HGLOBAL handle, int interlace, int, int, int, int,
                                 const char*, int, const char*, const char*, const char*);
// compression: 0 none, 5 PackBits.
using IK5TiffFileSaveFn = int (*)(const char* path, HGLOBAL handle, int compression, int, int, const char*,
                                  int, const char*, const char*, const char*);

IK5_EXPORT HGLOBAL IK5FileLoad(const char* path, int, int, const char*, const char*, const char*);
IK5_EXPORT int IK5FileImageSize(const char* path, int* width, int* height);
IK5_EXPORT int IK5FileLoadRows(const char* path, IK5RowsBeginFn begin, IK5RowsRowFn row, void* context);
IK5_EXPORT HGLOBAL IK5CreateImage(int width, int height, int bits, int red, int green, int blue, int,
                                  const char*, const char*, const char*);
IK5_EXPORT int IK5FreeMemory(HGLOBAL handle);
IK5_EXPORT int IK5JpegFileSave(const char* path, HGLOBAL handle, int progressive, int quality, int,
                               const char*, int, const char*, const char*, const char*);
IK5_EXPORT int IK5BmpFileSave(const char* path, HGLOBAL handle, int, int, const char*, const char*,
                              const char*);
IK5_EXPORT int IK5PngFileSave(const char* path, HGLOBAL handle, int interlace, int, int, int, int,
                              const char*, int, const char*, const char*, const char*);
IK5_EXPORT int IK5TiffFileSave(const char* path, HGLOBAL handle, int compression, int, int, const char*,
                               int, const char*, const char*, const char*);
