#pragma once
// Helpers of the tone, colour and hue dialogs' previews: the previewed area
// of a device context as a small image (so a preview runs the very operation
// of the command on it) and written back, and a scope in which the
// operations' progress steps do not reach the main progress bar.
#include <memory>

#include "image/QzImage.h"
#include "platform/sys/Progress.h"

class CDC;

namespace tonedlg {

// The w x h area of `dc` ((0, 0) its top-left) as an image whose stored row 0
// is the area's bottom row; pixels and the source layer both hold it.
std::unique_ptr<CQzImage> ReadArea(CDC* dc, int w, int h);

// Writes `layer` of the image (its size) into `dc`, the picture upright at
// its top-left.
void WriteArea(CDC* dc, const CQzImage& image, const BYTE* layer);

// The levels table of the contrast and histogram previews: each value v
// stretched from lo .. hi onto 0 .. 255, 255 / (hi - lo) * (v - lo) in double
// precision (the commands round through single precision, which can differ
// by one), limited to 0 .. 255 and truncated. hi differs from lo.
void LevelsTable(int lo, int hi, BYTE lut[256]);

// While it lives, no progress sink is installed.
class QuietProgress {
public:
    QuietProgress() : saved_(GetProgressSink()) { SetProgressSink(nullptr); }
    ~QuietProgress() { SetProgressSink(saved_); }
    QuietProgress(const QuietProgress&) = delete;
    QuietProgress& operator=(const QuietProgress&) = delete;

private:
    ProgressSink* saved_;
};

}  // namespace tonedlg
