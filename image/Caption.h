#pragma once
// The caption of a frame photo, cut from the last bytes of its file name.
#include <functional>
#include <string>

#include "platform/gdi/GdiTypes.h"

class CDC;

// The file name is UTF-8; the caption is counted in bytes of the name in the
// Japanese Windows code page (CP932), where a Japanese character takes two:
// of the 7 bytes that start 11 bytes before the end, the first 3, ",", the
// 3 from the fifth on and ".". A double-byte character cut in half is left
// out, a character with no CP932 form counts as "?". The caption comes back
// as UTF-8: "IMG_0123.jpg" gives "MG_,123.", "abc.jpg" gives "abc,jpg.".
std::string CaptionFromFileName(const std::string& fileName);

// Loads the caption's font, so that the first caption of a run does not
// wait for it (the run calls it while its first photo is being decoded).
void PrepareCaptionFont();

// The stamp CQzImage::StampCaption puts on a width x height image, without
// the image: the caption is drawn into `dc` (a white memory context) as the
// stamp draws it, then `row` is called, in order, for every image row the
// stamp changes (0 = the bottom row) with the pixels it changes there: their
// columns and tints (0x00BBGGRR). A tint t turns each channel p of its pixel
// into CaptionBlend(p, t's channel). The pump runs as for the stamp.
void VisitCaptionStamp(
    CDC* dc, int width, int height, const std::string& fileName, int divisor,
    const std::function<void(int imageRow, int count, const int* columns, const COLORREF* tints)>& row);
inline BYTE CaptionBlend(BYTE p, BYTE t) { return static_cast<BYTE>(((255 - p) * (255 - t) + p * t) / 255); }
