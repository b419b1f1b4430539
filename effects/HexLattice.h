#pragma once
// The hexagon lattice: a tiling of regular hexagons with two horizontal
// sides, anchored below and left of the first pixel of an area (x the
// column, y the row counted from the bottom).
//
// Three grids of integer points, A, B and C, each of ny rows of nx points:
// B[k][i] lies above and to the left of A[k][i], C[k][i] above and to the
// right. Row 0 starts at A[0][i] = (-s + i s, -s); each later row starts at
// the B (even k) or C (odd k) points of the row below. The first step upward
// is s + f, the later ones e = trunc(0.87 s).
//
// Cell (r, i) has the corners A[r][i], B[r][i], A[r+2][i], A[r+2][i+1],
// C[r][i+1], A[r][i+1] and the centre C[r][i]. The cells are visited in two
// passes: bands r = 0, 2, 4 ... with cells i = 0, 3, 6 ..., then bands
// r = 1, 3, 5 ... with cells i = 1, 4, 7 ...; together they tile the plane.
//
// Which cell a pixel on a shared edge belongs to follows the polygon region
// rule (left and top edges in, right and bottom edges out).
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Rgn.h"

namespace qzfx {

class HexLattice {
public:
    struct Cell {
        int band = 0;          // r
        int column = 0;        // i
        POINT corners[6]{};
        POINT centre{};
        // Bounding rows and columns visited for the cell (both ends included).
        int yFrom = 0, yTo = 0, xFrom = 0, xTo = 0;
    };

    // The lattice over a width x height area for the side s. With a side
    // below 2 the row step is 0 and the lattice is empty (Valid() false).
    HexLattice(int side, int width, int height);
    // The same lattice with nx + extraColumns points per row and ny +
    // extraRows rows, nx and ny the numbers of steps of s and of the row step
    // from -s that stay below the width and the height (the constructor
    // above: 2 and 2).
    HexLattice(int side, int width, int height, int extraColumns, int extraRows);

    bool Valid() const { return valid_; }
    int Side() const { return s_; }
    int Half() const { return h_; }        // s div 2
    int RowStep() const { return e_; }     // trunc(0.87 s)
    int FirstLift() const { return f_; }   // trunc(0.87 s - s)
    int ColumnCount() const { return nx_; }
    int RowCount() const { return ny_; }

    POINT A(int k, int i) const { return a_[Index(k, i)]; }
    POINT B(int k, int i) const { return b_[Index(k, i)]; }
    POINT C(int k, int i) const { return c_[Index(k, i)]; }

    Cell CellAt(int r, int i) const;

    // Visits the cells in the two passes. onBand(r) is called at the start of
    // every band of either pass, onCell(cell) for each cell of the band.
    template <typename BandFn, typename CellFn>
    void ForEachCell(BandFn&& onBand, CellFn&& onCell) const
    {
        if (!valid_)
            return;
        for (int pass = 0; pass < 2; ++pass) {
            for (int r = pass; r <= ny_ - 3; r += 2) {
                onBand(r);
                for (int i = pass; i < nx_ - 2; i += 3)
                    onCell(CellAt(r, i));
            }
        }
    }

    // The number of bands of the two passes (the calls of onBand).
    int BandCount() const
    {
        if (!valid_)
            return 0;
        int n = 0;
        for (int pass = 0; pass < 2; ++pass)
            if (ny_ - 3 >= pass)
                n += (ny_ - 3 - pass) / 2 + 1;
        return n;
    }

    // The walk of ForEachCell over the bands whose rows meet rows
    // yBegin .. yEnd - 1 only (a band's cells span the rows of its A points
    // to those two rows up), in the same order.
    template <typename CellFn>
    void ForEachCellMeetingRows(int yBegin, int yEnd, CellFn&& onCell) const
    {
        if (!valid_)
            return;
        for (int pass = 0; pass < 2; ++pass) {
            for (int r = pass; r <= ny_ - 3; r += 2) {
                if (A(r + 2, 0).y < yBegin || A(r, 0).y >= yEnd)
                    continue;
                for (int i = pass; i < nx_ - 2; i += 3)
                    onCell(CellAt(r, i));
            }
        }
    }

    // Calls fn(x, y) for every point of the cell's bounding box that lies in
    // 0 <= x < width, 0 <= y < height and inside the cell's polygon region
    // (alternate fill), rows from the bottom, columns from the left.
    template <typename Fn>
    static void ForEachPixel(const Cell& cell, int width, int height, Fn&& fn)
    {
        ForEachPixelInRows(cell, width, 0, height, fn);
    }

    // The same for the rows yBegin .. yEnd - 1 only.
    template <typename Fn>
    static void ForEachPixelInRows(const Cell& cell, int width, int yBegin, int yEnd, Fn&& fn)
    {
        const int y0 = cell.yFrom < yBegin ? yBegin : cell.yFrom;
        const int y1 = cell.yTo > yEnd - 1 ? yEnd - 1 : cell.yTo;
        const int x0 = cell.xFrom < 0 ? 0 : cell.xFrom;
        const int x1 = cell.xTo > width - 1 ? width - 1 : cell.xTo;
        if (y0 > y1 || x0 > x1)
            return;
        CRgn rgn;
        if (!rgn.CreatePolygonRgn(cell.corners, 6, ALTERNATE))
            return;
        // The region's spans of a row hold exactly its points inside.
        for (int y = y0; y <= y1; ++y)
            rgn.ForEachRowSpan(y, [&](int a, int b) {
                for (int x = a < x0 ? x0 : a, e = b - 1 > x1 ? x1 : b - 1; x <= e; ++x)
                    fn(x, y);
            });
        rgn.DeleteObject();
    }

private:
    int Index(int k, int i) const { return k * nx_ + i; }

    bool valid_ = false;
    int s_ = 0, h_ = 0, e_ = 0, f_ = 0, nx_ = 0, ny_ = 0;
    std::vector<POINT> a_, b_, c_;
};

}  // namespace qzfx
