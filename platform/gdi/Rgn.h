#pragma once
// Regions: sets of pixels kept as sorted spans per row, so that PtInRegion
// is one row look-up and a binary search among that row's spans.
//
// Which pixels belong (a pixel is named by its integer coordinates):
// - rectangle (l, t, r, b), corners normalised: l <= x < r and t <= y < b;
// - polygon: for row y the edges whose end rows satisfy y0 <= y < y1
//   (horizontal edges never count) cross the row at the exact rational x;
//   pixel x is inside when the crossings at or left of x number an odd count
//   (ALTERNATE) or have a non-zero sum of directions (WINDING). So a point on
//   a left or top edge is inside, one on a right or bottom edge is outside,
//   and the rectangle polygon (l,t),(r,t),(r,b),(l,b) holds exactly the
//   pixels of the rectangle region;
// - ellipse in the box (l, t, r, b), corners normalised: the pixels whose
//   centres (x + 0.5, y + 0.5) lie inside or on the ellipse that touches the
//   box's four sides; all of them lie inside the rectangle region of the box.
#include <vector>

#include "platform/gdi/GdiObjects.h"

class CRgn : public CGdiObject {
public:
    CRgn() : CGdiObject(Kind::region) {}

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(LPCRECT rect)
    {
        return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
    }
    // count points, fill mode ALTERNATE or WINDING. Fewer than 2 points fail;
    // so do polygons and ellipses more than 2^26 rows high.
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    BOOL DeleteObject() override;
    BOOL CreateStockObject(int) override { return FALSE; }

    BOOL PtInRegion(int x, int y) const
    {
        // Unsigned compares test both ends of a range at once.
        const unsigned row = static_cast<unsigned>(y) - static_cast<unsigned>(m_top);
        if (row >= static_cast<unsigned>(m_bottom) - static_cast<unsigned>(m_top))
            return FALSE;
        if (m_isRect)
            return static_cast<unsigned>(x) - static_cast<unsigned>(m_box.left) <
                   static_cast<unsigned>(m_box.right) - static_cast<unsigned>(m_box.left);
        const int* lo = m_spans.data() + m_rowStart[row];
        const int n = m_rowStart[row + 1] - m_rowStart[row];
        if (n == 2)  // the usual row of a convex shape: one span
            return static_cast<unsigned>(x) - static_cast<unsigned>(lo[0]) <
                   static_cast<unsigned>(lo[1]) - static_cast<unsigned>(lo[0]);
        // Spans are pairs [x0, x1) in ascending order: x is inside when an
        // odd number of the stored values lie at or before it.
        const int* it = lo;
        int left = n;
        while (left > 0) {
            const int half = left >> 1;
            if (it[half] <= x) {
                it += half + 1;
                left -= half + 1;
            } else {
                left = half;
            }
        }
        return ((it - lo) & 1) ? TRUE : FALSE;
    }
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    // fn(x0, x1) for each span [x0, x1) of row y, left to right: exactly the
    // pixels x of the row with PtInRegion(x, y).
    template <typename Fn>
    void ForEachRowSpan(int y, Fn&& fn) const
    {
        const unsigned row = static_cast<unsigned>(y) - static_cast<unsigned>(m_top);
        if (row >= static_cast<unsigned>(m_bottom) - static_cast<unsigned>(m_top))
            return;
        if (m_isRect) {
            if (m_box.left < m_box.right)
                fn(static_cast<int>(m_box.left), static_cast<int>(m_box.right));
            return;
        }
        const int* lo = m_spans.data() + m_rowStart[row];
        const int n = m_rowStart[row + 1] - m_rowStart[row];
        for (int i = 0; i + 1 < n; i += 2)
            fn(lo[i], lo[i + 1]);
    }
    // The pixels [*x0, *x1) of row y of the ellipse in the normalised box;
    // false when the row holds none (or the box is over 2^30 wide or high).
    static bool EllipseRowSpan(const CRect& box, int y, int* x0, int* x1);
    // The bounding box; NULLREGION (box empty), SIMPLEREGION (a rectangle)
    // or COMPLEXREGION; ERROR when nothing was created.
    int GetRgnBox(LPRECT rect) const;

private:
    void Clear();
    void FinishRows();
    void BuildPolygon(const POINT* points, int count, int fillMode, int minY, int rowCount);

    bool m_isRect = false;
    int m_top = 0;
    int m_bottom = 0;
    CRect m_box;
    std::vector<int> m_rowStart;  // rows + 1 offsets into m_spans
    std::vector<int> m_spans;     // x0, x1, x0, x1, … per row
};
