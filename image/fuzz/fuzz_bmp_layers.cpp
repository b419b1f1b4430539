// Fuzz target: the image object's BMP layer readers (source layer, over
// layer, mask, mask combine) on any bytes. The image is given the size the
// file announces (when small) so that the readers get past the size check.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "image/QzImage.h"
#include "image/fuzz/FuzzInput.h"
#include "platform/sys/File.h"
#include "platform/sys/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        SetMessageBoxAnswerer([](const std::string&, const std::string&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    const std::string path = WriteFuzzInput("bmp", data, size);
    if (path.empty())
        return 0;

    int32_t w = 8, h = 8;
    if (size >= 26) {
        std::memcpy(&w, data + 18, 4);
        std::memcpy(&h, data + 22, 4);
        if (w <= 0 || h <= 0 || w > 512 || h > 512)
            w = h = 8;
    }
    try {
        CQzImage base;
        base.LoadBmp(path);

        CQzImage img(w, h, 10, 20, 30);
        img.CopyPixelsToSource();
        img.maskPixels = CQzImage::AllocLayer(w, h, true);
        img.LoadOverBmp(path);
        img.LoadMaskBmp(path);
        img.OpenMaskFile(path, true);
        img.OpenMaskFile(path, false);
    } catch (const CFileException&) {
    }
    return 0;
}
