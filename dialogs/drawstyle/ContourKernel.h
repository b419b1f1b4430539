#pragma once
// The directional contour kernel: the one rule behind every contour line of
// the drawing styles and of the contour effect.
//
// Direction i is the index of the 3 x 3 grid of direction radios read row by
// row from the top left (0 左上, 1 上, 2 右上, 3 左, 4 中央, 5 右, 6 左下,
// 7 下, 8 右下); du = 1 - i div 3 is the step upward on the screen and
// dc = i mod 3 - 1 the step to the right. For sensitivity s (1..5) the kernel
// is n x n with n = 2s + 1; for strength t (1..s) and every distance
// d = s - t + 1 .. s the cell d steps toward the named side is +1 and the
// mirrored cell -1; all other cells are 0 and the divisor is 1.
//
// Two row orders:
//   Storage  rows in the image's own order (row 0 lies s rows BELOW the
//            pixel on the screen): +1 at (s + d*du, s + d*dc), -1 at
//            (s - d*du, s - d*dc). For CQzImage::ConvolveInverted.
//   Preview  rows top-down as on a device context (row 0 lies s rows ABOVE
//            the pixel): the storage kernel with its rows reversed. For
//            PreviewContourInverted.
// The kernel of direction 8 - i is the negative of that of direction i.
enum class ContourRows { Storage, Preview };

// Cells of the largest kernel (11 x 11).
constexpr int kMaxContourCells = 121;

// Fills kernel (at least n x n cells, n = 2s + 1) and returns n; returns 0 and
// leaves kernel alone when the settings give no kernel: direction 4 or outside
// 0..8, s outside 1..5, t outside 1..s.
int BuildContourKernelCells(int direction, int sensitivity, int strength, short* kernel, ContourRows rows);
