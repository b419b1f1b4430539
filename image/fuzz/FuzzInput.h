#pragma once
// The fuzzers hand the readers a file: the input bytes are written to one
// file of this process, named after the target.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Writes the bytes to the target's input file and returns its path; an empty
// path when the file could not be written.
inline std::string WriteFuzzInput(const char* target, const uint8_t* data, size_t size)
{
    static const std::string path = std::string("/tmp/quillora-fuzz-") + target + "-" + std::to_string(getpid());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return std::string();
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written ? path : std::string();
}
