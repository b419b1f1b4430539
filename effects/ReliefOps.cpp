// The relief operations of the image object: the rules of Reliefs.h on the
// stored rows, reading the source copy and writing the image.
#include "effects/Reliefs.h"
#include "image/QzImage.h"

using namespace qzfx;
using namespace qzfx::relief;

namespace {

Plane ImagePlane(CQzImage& img)
{
    EnsureLayer(img, img.pixels);
    return Plane{img.srcPixels, img.pixels, img.Stride(), img.width, img.height, true};
}

// Source and destination both the source copy (the combined blinds' first
// pass).
Plane SourceInPlace(CQzImage& img)
{
    return Plane{img.srcPixels, img.srcPixels, img.Stride(), img.width, img.height, true};
}

// The image holds pixels afterwards; false when there is nothing to read
// (no source copy: the operation stops there).
bool Ready(CQzImage& img)
{
    if (img.width < 1 || img.height < 1)
        return false;
    EnsureLayer(img, img.pixels);
    return img.srcPixels != nullptr;
}

// One blind pattern from the source copy into the pixels.
void Blinds(CQzImage& img, int w, double s, BlindPhase phase)
{
    if (w < 1 || !Ready(img))
        return;
    Blind(ImagePlane(img), w, s, phase);
}

// Two patterns: the first over the source copy in place, the second from it
// into the pixels.
void CombinedBlinds(CQzImage& img, int w, double s1, BlindPhase first, double s2, BlindPhase second)
{
    if (w < 1 || !Ready(img))
        return;
    const Plane out = ImagePlane(img);
    Blind(SourceInPlace(img), w, s1, first);
    Blind(out, w, s2, second);
}

}  // namespace

void CQzImage::BlindVertical(int w, double s) { Blinds(*this, w, s, BlindPhase::Column); }
void CQzImage::BlindHorizontal(int w, double s) { Blinds(*this, w, s, BlindPhase::RowFromTop); }
void CQzImage::BlindLeftDiagonal(int w, double s) { Blinds(*this, w, s, BlindPhase::LeftDiagonal); }
void CQzImage::BlindRightDiagonal(int w, double s) { Blinds(*this, w, s, BlindPhase::RightDiagonal); }

void CQzImage::BlindCross(int w, double s1, double s2)
{
    CombinedBlinds(*this, w, s1, BlindPhase::Column, s2, BlindPhase::RowFromTop);
}

void CQzImage::BlindBothDiagonals(int w, double s1, double s2)
{
    CombinedBlinds(*this, w, s1, BlindPhase::LeftDiagonal, s2, BlindPhase::RightDiagonal);
}

void CQzImage::ButtonBevel(int h, int A, int B)
{
    if (!Ready(*this))
        return;
    relief::ButtonBevel(ImagePlane(*this), h, A, B);
}

void CQzImage::PictureFrame(int f, BYTE r, BYTE g, BYTE b)
{
    if (!Ready(*this))
        return;
    relief::PictureFrame(ImagePlane(*this), f, r, g, b);
}

void CQzImage::PlateChocolateHorizontalFeed(int w, int n, int d, int a, int b, int c)
{
    if (w < 1 || n < 1 || c < 1 || !Ready(*this))
        return;
    ChocolateHorizontal(ImagePlane(*this), w, n, d, a, b, c);
}

void CQzImage::PlateChocolateVerticalFeed(int w, int n, int d, int a, int b, int c)
{
    if (w < 1 || n < 1 || c < 1 || !Ready(*this))
        return;
    ChocolateVertical(ImagePlane(*this), w, n, d, a, b, c);
}

void CQzImage::CylinderHorizontalFeed(int w, int n, double light, double shade, int across, int c)
{
    if (w < 1 || n < 1 || c < 1 || !Ready(*this))
        return;
    CylinderHorizontal(ImagePlane(*this), w, n, light, shade, across != 0, c);
}

void CQzImage::CylinderVerticalFeed(int w, int n, double light, double shade, int across, int c)
{
    if (w < 1 || n < 1 || c < 1 || !Ready(*this))
        return;
    CylinderVertical(ImagePlane(*this), w, n, light, shade, across != 0, c);
}

void CQzImage::Pyramid(int a, int b, int ax, int ay)
{
    if (a < 1 || b < 2 || !Ready(*this))
        return;
    relief::Pyramid(ImagePlane(*this), a, b, ax, ay);
}
