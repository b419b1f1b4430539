#pragma once
// One frame photo of the sheet layout, from a loaded photo: stretched to the
// frame's aspect ratio (width kept), turned a quarter anticlockwise when that
// leaves it taller than wide, padded with white rows to a square, captioned
// in its lower right corner and scaled to the frame's side in pixels.
#include <string>

class CQzImage;
class CDC;

// The height a photo W pixels wide is stretched to for a frameWidth x
// frameHeight frame (at least 1); the photo is turned when it exceeds W.
int StretchedFrameHeight(int W, int frameWidth, int frameHeight);

// frameWidth x frameHeight: the frame in pixels (SW x SH). paneDC: the
// context the caption's memory context is made compatible with (may be
// null). Returns the square's side (SH for a turned photo, else SW) and sets
// turned.
int BuildFramePhoto(CQzImage& photo, const std::string& fileName, int frameWidth, int frameHeight,
                    int captionDivisor, CDC* paneDC, bool& turned);

// The same frame photo made into `out` from decoded rows (W x H, 3 bytes a
// pixel, bottom row first, rows padded to 4 bytes), which are only read.
// A photo larger than its frame (upright or turned) is made from the rows
// as they come (FrameStream); other photos go through a copy of the rows.
int BuildFramePhotoFromRows(const unsigned char* rows, int W, int H, const std::string& fileName, int frameWidth,
                            int frameHeight, int captionDivisor, CDC* paneDC, bool& turned, CQzImage& out);

// Every photo of a run allocates and frees several image buffers of tens of
// megabytes. Kept in the heap instead of being handed back to the system,
// they are not faulted in afresh for the next photo, which costs more than
// the image work itself. Called once before a run; later calls do nothing.
void KeepLargeBuffersInHeap();
