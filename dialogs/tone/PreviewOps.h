#pragma once
// The preview routines the effect dialogs share. Each reads a w x h area of
// `src` ((0, 0) its top-left corner, rows from the top; see PreviewArea.h),
// works on buffers of blue, green, red values with the top row first, and
// writes the area into `dst`. src and dst may be the same context:
// everything is read before anything is written.
//
// Kernels are n x n signed 16-bit cells row by row; kernel row 0 weighs the
// row (n - 1) / 2 above the pixel on screen and column 0 the column to its
// left. The convolutions leave a band of (n - 1) / 2 pixels along every edge
// white (it is not computed); sums start at 0, are divided toward zero and
// clamped to 0..255. The divisor must not be 0.
//
// A progress bar, when given, gets the range 0 .. h (passes x h for the
// repeated convolution), position 0, one step before each computed row and
// its end position when done.
#include <vector>

#include "platform/sys/Types.h"

class CDC;
class CProgressCtrl;

// One step of a progress bar (none when null): its position plus one.
void StepProgress(CProgressCtrl* progress);

// One pass; the input is never changed.
void PreviewConvolve(CDC* src, CDC* dst, const short* kernel, int n, int divisor, int w, int h,
                     CProgressCtrl* progress = nullptr);
// `passes` in-place passes: each result is written back into the input at
// once, so later pixels of the same and later passes read it.
void RepeatConvolution(CDC* src, CDC* dst, const short* kernel, int n, int divisor, int passes, int w, int h,
                       CProgressCtrl* progress = nullptr);
// (1 + k) x s - k x blur per channel, in double from the single-precision k,
// truncated toward zero, clamped.
void PreviewUnsharpMask(CDC* src, CDC* dst, const short* kernel, int n, int divisor, float amount, int w, int h,
                        CProgressCtrl* progress = nullptr);
// One pass stored as 255 - q (dark lines on white).
void PreviewContourInverted(CDC* src, CDC* dst, const short* kernel, int n, int divisor, int w, int h);
// With `grey` each pixel first becomes 0.11 B + 0.59 G + 0.30 R (double,
// truncated); then every channel v maps to 255 - ((255 - T[v]) x factor) / 10
// (as a byte), T the metal tone curve 255 - |(v mod 73) - 36|.
void PreviewToneCurve(CDC* src, CDC* dst, int factor, int w, int h, bool grey);
// Each pixel takes the colour of a random pixel within a square of the given
// side (seed 0, draws dy then dx per pixel, mirrored candidates); side >= 1.
void PreviewScatter(CDC* src, CDC* dst, int w, int h, int side);
// The same on a w x h buffer of blue, green, red bytes, rows from the top:
// per pixel from the top dy then dx = rand() mod side - side / 2, the first
// inside candidate of (x + dx, y + dy), (x + dx, y - dy), (x - dx, y + dy),
// (x - dx, y - dy), else the pixel keeps its colour. The input as it is for
// side < 1 or an empty area.
std::vector<BYTE> ScatterPixels(const std::vector<BYTE>& in, int w, int h, int side);
// Per channel the maximum (or minimum) over the window shape (0 disc,
// 1 square, 2 diamond, 3 horizontal, 4 vertical, 5 rising diagonal,
// 6 falling diagonal, 7 cross, 8 diagonal cross) of the radius; window
// positions outside the area are skipped. Every pixel is computed, by the
// rule of the image's own brightness maximum and minimum, with the area's
// rows counted up the picture so that its diagonals are those on screen.
void PreviewMaxMin(CDC* src, CDC* dst, bool maximum, int w, int h, int radius, int shape);
