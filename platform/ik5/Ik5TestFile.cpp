// A stand-in file module for the tests (built only with the tests, into
// bin/ik5-test/ beside copies of the real common and effect modules): its
// loader hands out a 32-bit bitmap of 4 x 2, which the image core must
// refuse, and it has no header-only size query.
#include <cstdlib>

#include "platform/ik5/Ik5Api.h"

IK5_EXPORT HGLOBAL IK5FileLoad(const char* path, int, int, const char*, const char*, const char*)
{
    if (!path || !*path)
        return nullptr;
    const size_t size = 40 + 4 * 4 * 2;
    void* dib = std::calloc(1, size);
    if (!dib)
        return nullptr;
    *static_cast<BITMAPINFOHEADER*>(dib) = BitmapHeader(4, 2, 32);
    return dib;
}
