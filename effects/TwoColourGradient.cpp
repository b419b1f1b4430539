// Two-colour filter, two-colour gradients, stripes and half mirrors: one
// pass over the image each, reading the source layer and writing pixels.
#include "effects/ToneRules.h"

using namespace qzfx;

namespace {

// Builds one GradientPlan for the whole image, so the shape's reach is worked out once, then gives
// each pixel its weights and the source luma for every channel. The source and destination bytes
// hold blue, green, red in that order, which is why index 0 takes the blue parts of both colours.
// Example: a left-right black base of width 5, pixel x = 4, end blue 255, luma 255: wE = 4, n = 5,
// and 255 × 4 / 5 gives 204.
void Gradient(CQzImage& img, bool whiteBase, GradientShape shape, COLORREF endColor, COLORREF startColor,
              int cx, int cy)
{
    const GradientPlan plan(shape, img.width, img.height, cx, cy);
    const int eb = GetBValue(endColor), eg = GetGValue(endColor), er = GetRValue(endColor);
    const int sb = GetBValue(startColor), sg = GetGValue(startColor), sr = GetRValue(startColor);
    MapSourcePixels(img, [&](const BYTE* s, BYTE* d, int x, int y) {
        const double luma = LumaGRB(s[2], s[1], s[0]);
        double wE, wS, n;
        plan.Weights(x, y, wE, wS, n);
        d[0] = GradientValue(whiteBase, eb, sb, wE, wS, n, luma);
        d[1] = GradientValue(whiteBase, eg, sg, wE, wS, n, luma);
        d[2] = GradientValue(whiteBase, er, sr, wE, wS, n, luma);
    });
}

inline void Copy3(const BYTE* s, BYTE* d)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

void Stripes(CQzImage& img, COLORREF color, bool byRow)
{
    const BYTE cb = GetBValue(color), cg = GetGValue(color), cr = GetRValue(color);
    // Only the source pixel is read, so the output does not depend on the order in which
    // MapSourcePixels visits pixels.
    MapSourcePixels(img, [&](const BYTE* s, BYTE* d, int x, int y) {
        // With byRow, odd rows take the colour and even rows copy the source; otherwise the same
        // holds for columns.
        if (((byRow ? y : x) & 1) != 0) {
            d[0] = cb;
            d[1] = cg;
            d[2] = cr;
        } else {
            Copy3(s, d);
        }
    });
}

// Pixels whose x and y have the same parity keep their source pixel; the
// others take the source pixel at the mirrored position.
void HalfMirror(CQzImage& img, bool mirrorX, bool mirrorY)
{
    // Without a source layer there is nothing to mirror, so only EnsureLayer runs on the pixels
    // layer.
    if (!img.srcPixels) {
        EnsureLayer(img, img.pixels);
        return;
    }
    const int W = img.width, H = img.height;
    // The lambda's `s` is only the pixel at (x, y), so the mirrored position is read through this
    // view of the source layer.
    const Layer src = LayerOf(img, img.srcPixels);
    MapSourcePixels(img, [&](const BYTE* s, BYTE* d, int x, int y) {
        if (((x ^ y) & 1) == 0) {
            Copy3(s, d);
            return;
        }
        // Example: W = 4 with mirrorX, pixel (1, 0) has odd x ^ y and reads source column 2, while
        // (0, 0) keeps its own pixel.
        const int sx = mirrorX ? W - 1 - x : x;
        const int sy = mirrorY ? H - 1 - y : y;
        Copy3(src.Row(sy) + 3 * sx, d);
    });
}

}  // namespace

// A source pixel of luma 255 takes colour 1 and one of luma 0 takes colour 2. Example: c1 = 200,
// c2 = 0 and y = 127.5 give 100.
void CQzImage::ColorFilterTwoColors(BYTE red1, BYTE green1, BYTE blue1, BYTE red2, BYTE green2, BYTE blue2)
{
    MapSourcePixels(*this, [&](const BYTE* s, BYTE* d, int, int) {
        const double y = LumaGRB(s[2], s[1], s[0]);
        d[0] = TwoColourValue(blue1, blue2, y);
        d[1] = TwoColourValue(green1, green2, y);
        d[2] = TwoColourValue(red1, red2, y);
    });
}

// Left-right and top-bottom plans never read the point, so 0, 0 is passed.
void CQzImage::GradientLeftRightBlack(COLORREF e, COLORREF s)
{
    Gradient(*this, false, GradientShape::LeftRight, e, s, 0, 0);
}
void CQzImage::GradientLeftRightWhite(COLORREF e, COLORREF s)
{
    Gradient(*this, true, GradientShape::LeftRight, e, s, 0, 0);
}
void CQzImage::GradientTopBottomBlack(COLORREF e, COLORREF s)
{
    Gradient(*this, false, GradientShape::TopBottom, e, s, 0, 0);
}
void CQzImage::GradientTopBottomWhite(COLORREF e, COLORREF s)
{
    Gradient(*this, true, GradientShape::TopBottom, e, s, 0, 0);
}
// cx and cy are in the plan's coordinates: columns, and rows counted from the bottom. A reach of
// 0, such as a 1 × 1 image, gives black pixels.
void CQzImage::GradientRadialBlack(COLORREF e, COLORREF s, int cx, int cy)
{
    Gradient(*this, false, GradientShape::Radial, e, s, cx, cy);
}
void CQzImage::GradientRadialWhite(COLORREF e, COLORREF s, int cx, int cy)
{
    Gradient(*this, true, GradientShape::Radial, e, s, cx, cy);
}
void CQzImage::GradientCentreHorizontalBlack(COLORREF e, COLORREF s, int cx, int cy)
{
    Gradient(*this, false, GradientShape::CentreHorizontal, e, s, cx, cy);
}
void CQzImage::GradientCentreHorizontalWhite(COLORREF e, COLORREF s, int cx, int cy)
{
    Gradient(*this, true, GradientShape::CentreHorizontal, e, s, cx, cy);
}
void CQzImage::GradientCentreVerticalBlack(COLORREF e, COLORREF s, int cx, int cy)
{
    Gradient(*this, false, GradientShape::CentreVertical, e, s, cx, cy);
}
void CQzImage::GradientCentreVerticalWhite(COLORREF e, COLORREF s, int cx, int cy)
{
    Gradient(*this, true, GradientShape::CentreVertical, e, s, cx, cy);
}
void CQzImage::GradientSquareBlack(COLORREF e, COLORREF s, int cx, int cy)
{
    Gradient(*this, false, GradientShape::Square, e, s, cx, cy);
}
void CQzImage::GradientSquareWhite(COLORREF e, COLORREF s, int cx, int cy)
{
    Gradient(*this, true, GradientShape::Square, e, s, cx, cy);
}

void CQzImage::StripesHorizontal(COLORREF color) { Stripes(*this, color, true); }
void CQzImage::StripesVertical(COLORREF color) { Stripes(*this, color, false); }

void CQzImage::HalfMirrorHorizontal() { HalfMirror(*this, true, false); }
void CQzImage::HalfMirrorVertical() { HalfMirror(*this, false, true); }
void CQzImage::HalfMirrorBoth() { HalfMirror(*this, true, true); }
