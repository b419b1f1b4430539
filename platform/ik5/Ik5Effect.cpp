// The effect module (libIK5EFFECT.so): new solid images.
#include <cstring>

#include "platform/ik5/Ik5Api.h"
#include "platform/ik5/Ik5Dib.h"

// A new 24-bit bitmap filled with the colour (red, green, blue); null for
// another bit count or a size out of range.
IK5_EXPORT HGLOBAL IK5CreateImage(int width, int height, int bits, int red, int green, int blue, int,
                                  const char*, const char*, const char*)
{
    if (bits != 24)
        return nullptr;
    void* dib = ik5::AllocDib(width, height, 24);
    if (!dib)
        return nullptr;
    const BYTE b = static_cast<BYTE>(blue), g = static_cast<BYTE>(green), r = static_cast<BYTE>(red);
    BYTE* row0 = ik5::Row(dib, 0);
    for (int x = 0; x < width; ++x) {
        row0[x * 3 + 0] = b;
        row0[x * 3 + 1] = g;
        row0[x * 3 + 2] = r;
    }
    const size_t stride = ik5::Stride24(width);
    for (int y = 1; y < height; ++y)
        std::memcpy(row0 + static_cast<size_t>(y) * stride, row0, stride);
    return dib;
}
