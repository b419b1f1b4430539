/*
 * Reads one photo of a run. The path must first name a regular file, and only then does the pumped
 * loader run. A failed load is put down to memory only when the file's header gives a size that
 * cannot be allocated now; otherwise it is unreadable.
 */
#include "layout/PhotoLoad.h"

#include <unistd.h>

#include <cstddef>
#include <new>

#include "image/QzImage.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/RegularFile.h"
#include "platform/sys/Sys.h"

bool IsRegularFilePath(const std::string& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool RoomForPhoto(int w, int h)
{
    if (w <= 0 || h <= 0)
        return true;
    // Two layers (the image and one working copy), each h rows at the loader's row stride. The
    // probe is freed at once, so it only tests for room.
    const size_t bytes = static_cast<size_t>(h) * static_cast<size_t>(CQzImage::StrideFor(w)) * 2;
    BYTE* probe = new (std::nothrow) BYTE[bytes];
    if (!probe)
        return false;
    delete[] probe;
    return true;
}

PhotoLoadResult LoadRunPhoto(CQzImage& photo, const std::string& path)
{
    if (!IsRegularFilePath(path))
        return PhotoLoadResult::Unreadable;
    try {
        // A load counts only with pixels and a positive width and height.
        if (photo.LoadImageFilePumped(path) && photo.pixels && photo.width > 0 && photo.height > 0)
            return PhotoLoadResult::Loaded;
        // The loader folds every failure into false: a header that reads
        // well and pixels that cannot be allocated mean memory ran out.
        CQzImage probe;
        const CSize size = probe.GetImageFileSize(path);
        if (!RoomForPhoto(size.cx, size.cy))
            return PhotoLoadResult::OutOfMemory;
    } catch (const std::bad_alloc&) {
        return PhotoLoadResult::OutOfMemory;
    }
    return PhotoLoadResult::Unreadable;
}
