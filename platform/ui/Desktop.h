#pragma once
// The desktop window's rectangle in screen coordinates: the primary screen's
// whole geometry (0, 0, width, height on a single screen). Tests and
// benchmarks may set a rectangle of their own; an empty one (or null)
// returns to the screen.
#include "platform/gdi/GdiTypes.h"

void GetDesktopWindowRect(CRect* rect);
void SetDesktopWindowRectForTesting(const CRect* rect);
