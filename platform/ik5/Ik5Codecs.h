#pragma once
// The format readers and writers behind the file module's entries. Readers
// return a malloc'ed packed bitmap or null; writers take a 24-bit bitmap.
#include <cstdio>
#include <cstddef>

#include "platform/sys/Types.h"

namespace ik5 {

void* LoadJpeg(std::FILE* f);
void* LoadPng(std::FILE* f);
void* LoadTiff(const char* path);
void* LoadBmp(const BYTE* data, size_t size);

// Size from the header alone (same limits as the readers).
bool SizeJpeg(std::FILE* f, int& w, int& h);
bool SizePng(std::FILE* f, int& w, int& h);
bool SizeTiff(const char* path, int& w, int& h);
// head: the first 54 bytes of a file of fileSize bytes.
bool SizeBmp(const BYTE* head, size_t fileSize, int& w, int& h);

bool SaveJpeg(std::FILE* f, void* dib, bool progressive, int quality);
bool SavePng(std::FILE* f, void* dib, bool interlace);
bool SaveTiff(const char* path, void* dib, bool packBits);
bool SaveBmp(std::FILE* f, void* dib);

}  // namespace ik5
