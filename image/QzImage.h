#pragma once
// CQzImage: the one image object of the program. Four same-sized 24-bit
// layers (current image, source copy, over layer, mask), stored blue, green,
// red, bottom row first, each row padded to a multiple of 4 bytes.
//
// The class is declared here; its operations are grouped by family in the
// .inc files included below (declarations only), and defined in the .cpp
// files of image/ and effects/.
#include <string>

#include "platform/sys/Types.h"
#include "platform/ui/Wnd.h"

class CBitmap;
class CDC;
class CRgn;
class CRect;
class CSize;

class CQzImage : public CWnd {
public:
    // Data members, in this order.
    BYTE* pixels;          // current image; null in an empty object
    HGLOBAL hImage;        // codec handle held during a load or save
    BYTE maskChanged;
    BYTE overChanged;
    BYTE* overPixels;
    int offsetX;
    int offsetY;
    BYTE* maskPixels;
    BYTE* srcPixels;
    int width;
    int height;
    short bytesPerPixel;
    short bitCount;
    std::string name;

    // Bytes per stored row for a given width.
    static constexpr int StrideFor(int w) { return (w * 3 + 3) & ~3; }
    int Stride() const { return StrideFor(width); }

#include "image/QzImageCore.inc"      // object, layers, composite, raw files
#include "image/QzImageFiles.inc"     // image files, BMP layers
#include "image/QzImageGeometry.inc"  // resampling and rotation
#include "image/QzImagePhoto.inc"     // photo-tool helpers
#include "image/QzImageDraw.inc"      // drawing
#include "image/QzImageMask.inc"      // mask tools
#include "image/QzImageEffects.inc"   // effect operations (defined in effects/)
};
