#pragma once
// The frame photo of an upright photo that is larger than its frame, made in
// one pass from the decoded rows: the stretched picture, the white rows
// below it and the caption band are never put together as a whole square.
// Only the caption band is held as pixels; every other row of the square is
// computed (or known white) where the block averages of the shrink need it.
// The result is the same, byte for byte, as stretching, padding to a square,
// stamping the caption and shrinking by block averages one after another.
#include <string>

#include "platform/sys/Types.h"

class CQzImage;
class CDC;

// rows: the photo's W x H pixels, 3 bytes each, bottom row first, each row
// padded to a multiple of 4 bytes. stretchedHeight: the stretched
// picture's height (1 .. W). side: the frame photo's side P (< W). The
// frame photo is made in `out` (side x side).
void BuildWideFramePhoto(const BYTE* rows, int W, int H, int stretchedHeight, int side, const std::string& fileName,
                         int captionDivisor, CDC* paneDC, CQzImage& out);

// The frame photo of a turned photo (one stretched taller than wide) that is
// larger than its frame, in one pass the same way: the stretched picture is
// never turned nor padded as a whole. stretchedHeight: the stretched
// picture's height (> W), the square's side. side: the frame photo's side
// P (< stretchedHeight).
void BuildTallFramePhoto(const BYTE* rows, int W, int H, int stretchedHeight, int side, const std::string& fileName,
                         int captionDivisor, CDC* paneDC, CQzImage& out);
