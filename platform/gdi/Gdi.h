#pragma once
// Our device contexts, bitmaps, pens, brushes, fonts and regions.
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rgn.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PrinterDC.h"
#include "platform/gdi/MemoryCanvas.h"
