// The cell reliefs: beads, circle tiles, crystals and twill weaves, as rules
// over a plane (shared with the dialog previews) and as image operations on
// the stored rows.
#include "effects/CellReliefs.h"

#include <cmath>
#include <cstdlib>

#include "image/QzImage.h"

namespace qzfx::cells {

namespace {

// Row y's quotient by 2r taken mod 2 (y >= -r, so y div 2r >= 0).
inline int Parity(int y, int d) { return (y / d) % 2; }

}  // namespace

// Lays the bead discs row by row. Each cell's mean is read from the source and its paint goes to
// the destination, so the order of cells only decides which disc ends on top where discs overlap
// (the paint disc of radius r + c reaches past the 2r spacing once c > 0); it never changes a
// mean.
void Beads(const Plane& p, int r, double light, double shade, int c, bool doubled)
{
    if (r < 1)
        return;
    const int r2 = r * r;
    const int wide = (r + c) * (r + c);
    const int step = 2 * r;
    auto relief = [&](int dx, int dy, const double* mean, BYTE* out) {
        PaintRelief(mean, light, shade, std::sqrt(static_cast<double>(dx * dx + dy * dy)), out);
    };
    auto inR = [r2](int dx, int dy) { return InDisc(dx, dy, r2); };
    if (doubled) {
        // Centres run on to h + 2r and w + 2r so that cells only partly inside the far edges are
        // still laid; Cell clips them to the plane.
        for (int y = 0; y < p.h + step; y += step) {
            Band(p, r);
            for (int x = r / 2; x < p.w + step; x += step)
                Cell(p, x, y, r, inR, inR, relief);
        }
    }
    auto inWide = [wide](int dx, int dy) { return InDisc(dx, dy, wide); };
    for (int y = -r; y < p.h + step; y += step) {
        Band(p, doubled ? r : step);
        // Start column traced with r = 4: rows -4 and 4 both give y div 8 = 0 and start at x 0,
        // row 12 gives 1 and starts at 4, and row 20 starts at 0 again.
        for (int x = r * Parity(y, step); x < p.w + step; x += step)
            Cell(p, x, y, r, inR, inWide, relief);
    }
}

// The squares get no light term and are painted over their whole box; the discs are laid after
// them, so each disc covers the square pixels it shares with them.
void CircleTiles(const Plane& p, int r, int c, int firstRow, int secondRow)
{
    if (r < 1)
        return;
    const int t2 = (r + c) * (r + c);
    const int step = 2 * r;
    auto inT = [t2](int dx, int dy) { return InDisc(dx, dy, t2); };
    auto all = [](int, int) { return true; };
    auto flat = [](int, int, const double* mean, BYTE* out) {
        for (int k = 0; k < 3; ++k)
            out[k] = TruncClamp(mean[k]);
    };
    for (int y = firstRow; y < p.h + step; y += step) {
        Band(p, step);
        // With r = 4 and the image's firstRow -4, rows -4 and 4 start their squares at x -4, while
        // row 12 starts at x 0.
        for (int x = r * (Parity(y, step) - 1); x < p.w + step; x += step)
            Cell(p, x, y, r, inT, all, flat);
    }
    for (int y = secondRow; y < p.h + step; y += step) {
        Band(p, step);
        for (int x = r * Parity(y, step); x < p.w + step; x += step)
            Cell(p, x, y, r, inT, inT, flat);
    }
}

void Crystal(const Plane& p, int r, double light, double shade, bool fromBelow)
{
    if (r < 1)
        return;
    const int step = 2 * r;
    auto all = [](int, int) { return true; };
    auto diamond = [r](int dx, int dy) { return InDiamond(dx, dy, r); };
    auto relief = [&](int dx, int dy, const double* mean, BYTE* out) {
        PaintRelief(mean, light, shade, static_cast<double>(std::abs(dx) + std::abs(dy)), out);
    };
    for (int y = -r; y < p.h + step; y += step) {
        Band(p, r);
        // Pass 1 starts at -r on rows with (y div 2r) mod 2 = 0 and at -2r on the others.
        for (int x = -r * (Parity(y, step) + 1); x < p.w + step; x += step)
            Cell(p, x, y, r, all, diamond, relief);
    }
    auto row = [&](int y) {
        Band(p, r);
        for (int x = -r * Parity(y, step); x < p.w + step; x += step)
            Cell(p, x, y, r, all, diamond, relief);
    };
    // Pass 2 rows are r apart while each diamond reaches r above and below its centre, so
    // neighbouring rows share pixels. The direction decides which stays on top: going upward the
    // higher rows end on top, going downward the lower ones.
    if (fromBelow) {
        for (int y = -r; y < p.h + step; y += r)
            row(y);
    } else {
        // Start traced with h = 10 and r = 4: 10 + 8 - 2 - 1 = 15, so the rows are 15, 11, 7, 3
        // and -1; -5 falls below -r and ends the loop.
        for (int y = p.h + step - (p.h % r) - 1; y >= -r; y -= r)
            row(y);
    }
}

double TwillRelief(int code, int dx, int dy, int u, int e, bool oblique)
{
    const int saddle = dx * dx - dy * dy;
    switch (code) {
    // The sign alternates like a checkerboard: u = 1 with e = 1 gives the saddle, and u = 1 with e
    // = 2 gives its negative.
    case 1: return oblique || (u + e) % 2 == 0 ? saddle : -saddle;
    case 2: return std::abs(dx);
    case 3: return -std::abs(dx);
    case 4: return dx;
    case 5: return -dx;
    case 6:
        if (oblique)
            return -saddle;
        // The saddle keeps its sign when u and e are both multiples of 3 or both not: u = 3 with e
        // = 3 gives saddle, u = 3 with e = 1 gives -saddle, and u = 1 with e = 2 gives saddle.
        return ((u % 3 == 0) == (e % 3 == 0)) ? saddle : -saddle;
    case 7: return std::abs(dy);
    case 8: return -std::abs(dy);
    case 9: return dy;
    case 10: return -dy;
    case 11: return std::sqrt(static_cast<double>(dx * dx + dy * dy));
    case 12: return std::abs(dx) + std::abs(dy);
    default: return 0.0;
    }
}

void Twill(const Plane& p, int r, double light, double shade, int code, bool oblique)
{
    if (r < 1)
        return;
    auto all = [](int, int) { return true; };
    if (!oblique) {
        const int step = 2 * r;
        int u = 1;
        // u counts bands from 1 and e counts cells from 1, with e restarting in each band. The
        // boxes are 2r + 1 wide on a 2r spacing, so neighbours share a column or row, and there
        // the later cell's paint wins.
        for (int y = 0; y < p.h + step; y += step, ++u) {
            Band(p, step);
            int e = 1;
            for (int x = r / 2; x < p.w + step; x += step, ++e) {
                auto relief = [&](int dx, int dy, const double* mean, BYTE* out) {
                    PaintRelief(mean, light, shade, TwillRelief(code, dx, dy, u, e, false), out);
                };
                Cell(p, x, y, r, all, all, relief);
            }
        }
        return;
    }
    const int step = 2 * r;
    auto diamond = [r](int dx, int dy) { return InDiamond(dx, dy, r); };
    auto relief = [&](int dx, int dy, const double* mean, BYTE* out) {
        PaintRelief(mean, light, shade, TwillRelief(code, dx, dy, 0, 0, true), out);
    };
    for (int y = 0; y < p.h + step; y += r) {
        Band(p, r);
        // Oblique rows start at 0 when (y div r) mod 2 is 0 (rows 0, 2r, ...) and at r otherwise
        // (rows r, 3r, ...).
        for (int x = r * Parity(y, r); x < p.w + step; x += step)
            Cell(p, x, y, r, all, diamond, relief);
    }
}

}  // namespace qzfx::cells

// r is checked before ImagePlane, so an r below 1 returns before the pixel layer is ensured.
void CQzImage::BeadsSingle(int r, double light, double shade, int c)
{
    qzfx::cells::Plane p{};
    if (r >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::Beads(p, r, light, shade, c, false);
}

void CQzImage::BeadsDouble(int r, double light, double shade, int c)
{
    qzfx::cells::Plane p{};
    if (r >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::Beads(p, r, light, shade, c, true);
}

void CQzImage::CircleTiles(int r, int c)
{
    qzfx::cells::Plane p{};
    if (r >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::CircleTiles(p, r, c, -r, 0);
}

// fromBelow is false here, so pass 2 runs from the highest stored row down. With row 0 at the
// bottom, that is from the picture's top.
void CQzImage::CrystalUp(int r, double light, double shade)
{
    qzfx::cells::Plane p{};
    if (r >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::Crystal(p, r, light, shade, false);
}

void CQzImage::CrystalDown(int r, double light, double shade)
{
    qzfx::cells::Plane p{};
    if (r >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::Crystal(p, r, light, shade, true);
}

void CQzImage::TwillCross(int r, double light, double shade, int code)
{
    qzfx::cells::Plane p{};
    if (r >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::Twill(p, r, light, shade, code, false);
}

void CQzImage::TwillOblique(int r, double light, double shade, int code)
{
    qzfx::cells::Plane p{};
    if (r >= 1 && qzfx::cells::ImagePlane(*this, p))
        qzfx::cells::Twill(p, r, light, shade, code, true);
}
