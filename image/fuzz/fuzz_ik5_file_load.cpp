// Fuzz target: the file module's loader and size query on any bytes. The
// loader must return a handle or 0, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "image/fuzz/FuzzInput.h"
#include "platform/ik5/Ik5Api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzInput("ik5", data, size);
    if (path.empty())
        return 0;

    int w = 0, h = 0;
    IK5FileImageSize(path.c_str(), &w, &h);
    if (HGLOBAL dib = IK5FileLoad(path.c_str(), 0, 0, "", "", "")) {
        // Touch the whole bitmap: its header must describe what was allocated.
        const BITMAPINFOHEADER* hd = static_cast<const BITMAPINFOHEADER*>(dib);
        const size_t stride = hd->biBitCount == 8 ? (size_t(hd->biWidth) + 3) & ~size_t(3)
                                                  : (size_t(hd->biWidth) * 3 + 3) & ~size_t(3);
        const size_t total = (hd->biBitCount == 8 ? 1064 : 40) + stride * size_t(hd->biHeight);
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < total; i += 4096)
            sum = sum + static_cast<const uint8_t*>(dib)[i];
        sum = sum + static_cast<const uint8_t*>(dib)[total - 1];
        IK5FreeMemory(dib);
    }
    return 0;
}
