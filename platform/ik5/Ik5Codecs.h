#pragma once
// The format readers and writers behind the file module's entries. Readers
// return a malloc'ed packed bitmap or null; writers take a 24-bit bitmap.
#include <cstdio>
#include <cstddef>

#include "platform/sys/Types.h"

class AtomicFile;

namespace ik5 {

// Takes a picture's rows as a reader decodes them, top row first. Its calls
// never throw; a false or null answer stops the read (which then fails).
class RowSink {
public:
    virtual ~RowSink() = default;
    // Once, before the first row: the size, the bits a pixel of the rows
    // (24: blue, green, red; 8: grey levels) and the bytes the reader
    // itself holds until it ends.
    virtual bool Begin(int width, int height, int bits, size_t readerBytes) = 0;
    // Where row y (from the top) goes: width x bits / 8 bytes.
    virtual BYTE* Row(int y) = 0;
    // Row y is there.
    virtual bool RowDone(int y) = 0;
};

void* LoadJpeg(std::FILE* f);
// The same decode as LoadJpeg, its rows handed to the sink as they come:
// true when every row was handed over and the file is whole.
bool ReadJpegRows(std::FILE* f, RowSink& sink);
void* LoadPng(std::FILE* f);
// TIFF readers take an open descriptor (kept open) of a regular file.
void* LoadTiff(int fd, const char* name);
void* LoadBmp(const BYTE* data, size_t size);

// Size from the header alone (same limits as the readers).
bool SizeJpeg(std::FILE* f, int& w, int& h);
bool SizePng(std::FILE* f, int& w, int& h);
bool SizeTiff(int fd, const char* name, int& w, int& h);
// head: the first 54 bytes of a file of fileSize bytes.
bool SizeBmp(const BYTE* head, size_t fileSize, int& w, int& h);

bool SaveJpeg(std::FILE* f, void* dib, bool progressive, int quality);
bool SavePng(std::FILE* f, void* dib, bool interlace);
// Writes through the temporary file of out (the caller commits it).
bool SaveTiff(AtomicFile& out, void* dib, bool packBits);
bool SaveBmp(std::FILE* f, void* dib);

}  // namespace ik5
