#pragma once
// Pictures the tests build their images from, pixel (x, y) to colour.
#include "platform/gdi/Gdi.h"

// A picture whose neighbouring pixels differ in every channel, the red one
// growing with the square of x, so that contours, curves and blurs all
// change it.
inline COLORREF Busy(int x, int y)
{
    return RGB((x * x + 3 * y) & 255, (5 * x + 31 * y) & 255, (23 * x + 7 * y) & 255);
}
