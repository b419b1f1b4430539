#pragma once
// Reading one photo of a run (sheet layout and batch commands): only regular
// files are read, and a photo that could not be read for want of memory is
// told apart from an unreadable file.
#include <string>

class CQzImage;

enum class PhotoLoadResult { Loaded, Unreadable, OutOfMemory };

// The run's message when memory runs out; the run stops.
inline constexpr const char* kOutOfMemoryMessage = "メモリが不足しています。";

// True when `path` names a regular file (a link is followed). The file is
// opened without blocking, so a named pipe or a device never stalls the run.
bool IsRegularFilePath(const std::string& path);

// Whether the layers of a w x h photo (current image plus one working copy)
// can be had right now (a size of 0 always can).
bool RoomForPhoto(int w, int h);

// Loads `path` into `photo` with the pumped loader. A path that is no
// regular file is unreadable without being opened for reading. When the load
// fails although the header gives a size whose pixels cannot be allocated
// now, the failure is the memory's: OutOfMemory.
PhotoLoadResult LoadRunPhoto(CQzImage& photo, const std::string& path);
