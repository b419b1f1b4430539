// Regions: the pixel rule of rectangles, polygons and ellipses, and the
// rectangle helpers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

// Independent statement of the polygon rule: count the edges that cross row
// y (upper end included, lower end excluded) at or left of x, comparing the
// exact crossing by cross-multiplication.
bool ReferenceInside(const std::vector<POINT>& poly, int x, int y, bool winding)
{
    int count = 0, wind = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        POINT a = poly[i], b = poly[(i + 1) % poly.size()];
        if (a.y == b.y)
            continue;
        const int dir = a.y < b.y ? 1 : -1;
        if (a.y > b.y)
            std::swap(a, b);
        if (y < a.y || y >= b.y)
            continue;
        const long long lhs = static_cast<long long>(y - a.y) * (b.x - a.x);
        const long long rhs = static_cast<long long>(x - a.x) * (b.y - a.y);
        if (lhs <= rhs) {
            ++count;
            wind += dir;
        }
    }
    return winding ? wind != 0 : (count & 1) != 0;
}

} // namespace

TEST(GdiRect, IntersectPtInRectNormalize)
{
    CRect r;
    const CRect a(0, 0, 10, 10), b(5, 5, 20, 20), c(10, 0, 20, 10);
    EXPECT_TRUE(r.IntersectRect(&a, &b));
    EXPECT_EQ(r, CRect(5, 5, 10, 10));
    r.SetRect(3, 3, 4, 4);
    EXPECT_FALSE(r.IntersectRect(&a, &c));  // touching edges share no pixel
    EXPECT_EQ(r, CRect(0, 0, 0, 0));
    const CRect far(50, 60, 70, 80);
    EXPECT_FALSE(r.IntersectRect(&far, &a));
    EXPECT_TRUE(r.IsRectNull());

    EXPECT_TRUE(a.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(a.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(a.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(a.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(a.PtInRect(CPoint(-1, 5)));

    CRect n(10, 20, 0, 5);
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(0, 5, 10, 20));
    EXPECT_EQ(n.Width(), 10);
    EXPECT_EQ(n.Height(), 15);
}

TEST(GdiRegion, RectangleEdgesAndCornerOrder)
{
    for (const CRect& corners : {CRect(2, 3, 6, 8), CRect(6, 8, 2, 3), CRect(6, 3, 2, 8)}) {
        CRgn rgn;
        ASSERT_TRUE(rgn.CreateRectRgn(corners.left, corners.top, corners.right, corners.bottom));
        int inside = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool expect = x >= 2 && x < 6 && y >= 3 && y < 8;
                EXPECT_EQ(rgn.PtInRegion(x, y) != 0, expect) << x << "," << y;
                inside += rgn.PtInRegion(x, y) ? 1 : 0;
            }
        EXPECT_EQ(inside, 20);
        CRect box;
        EXPECT_EQ(rgn.GetRgnBox(&box), SIMPLEREGION);
        EXPECT_EQ(box, CRect(2, 3, 6, 8));
    }
    CRgn empty;
    empty.CreateRectRgn(4, 4, 4, 9);
    EXPECT_FALSE(empty.PtInRegion(4, 4));
    EXPECT_EQ(empty.GetRgnBox(nullptr), NULLREGION);
}

TEST(GdiRegion, RectanglePolygonMatchesRectangleRegion)
{
    // Either winding direction gives exactly the pixels of the rectangle.
    const std::vector<std::vector<POINT>> polys = {
        {{2, 3}, {6, 3}, {6, 8}, {2, 8}},
        {{2, 3}, {2, 8}, {6, 8}, {6, 3}},
    };
    for (const auto& p : polys) {
        CRgn poly, rect;
        ASSERT_TRUE(poly.CreatePolygonRgn(p.data(), static_cast<int>(p.size()), ALTERNATE));
        rect.CreateRectRgn(2, 3, 6, 8);
        for (int y = -1; y < 11; ++y)
            for (int x = -1; x < 11; ++x)
                EXPECT_EQ(poly.PtInRegion(x, y), rect.PtInRegion(x, y)) << x << "," << y;
    }
}

TEST(GdiRegion, SelfCrossingStarEvenOddAndWinding)
{
    // A pentagram: its inner pentagon is crossed twice, so even-odd leaves it
    // out and winding keeps it.
    const std::vector<POINT> star = {{50, 10}, {74, 82}, {12, 37}, {88, 37}, {26, 82}};
    CRgn alt, wind;
    ASSERT_TRUE(alt.CreatePolygonRgn(star.data(), 5, ALTERNATE));
    ASSERT_TRUE(wind.CreatePolygonRgn(star.data(), 5, WINDING));
    EXPECT_FALSE(alt.PtInRegion(50, 50));  // centre of the inner pentagon
    EXPECT_TRUE(wind.PtInRegion(50, 50));
    EXPECT_TRUE(alt.PtInRegion(50, 20));   // inside the top arm
    EXPECT_TRUE(wind.PtInRegion(50, 20));
    EXPECT_FALSE(alt.PtInRegion(20, 20));  // outside the star
    EXPECT_FALSE(alt.PtInRegion(50, 10));  // the apex itself has no width
    EXPECT_TRUE(alt.PtInRegion(50, 11));   // the row below it holds one pixel
    EXPECT_FALSE(alt.PtInRegion(74, 82));  // bottom vertices: bottom edges are outside
    for (int y = 0; y < 95; ++y)
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(alt.PtInRegion(x, y) != 0, ReferenceInside(star, x, y, false)) << x << "," << y;
            ASSERT_EQ(wind.PtInRegion(x, y) != 0, ReferenceInside(star, x, y, true)) << x << "," << y;
        }
}

TEST(GdiRegion, BowTieAndSlantedEdges)
{
    // A left and a right triangle meeting at (5, 5); the slanted edges decide
    // the pixels by the exact crossing (left edge in, right edge out).
    const std::vector<POINT> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    CRgn rgn;
    ASSERT_TRUE(rgn.CreatePolygonRgn(bow.data(), 4, ALTERNATE));
    for (int y = -1; y < 12; ++y)
        for (int x = -1; x < 12; ++x)
            EXPECT_EQ(rgn.PtInRegion(x, y) != 0, ReferenceInside(bow, x, y, false)) << x << "," << y;
    // Row 1 crosses at 0, 1, 9 and 10: pixels 0 and 9.
    EXPECT_TRUE(rgn.PtInRegion(0, 1));
    EXPECT_FALSE(rgn.PtInRegion(1, 1));  // on the left triangle's right edge
    EXPECT_FALSE(rgn.PtInRegion(2, 1));
    EXPECT_TRUE(rgn.PtInRegion(9, 1));   // on the right triangle's left edge
    EXPECT_FALSE(rgn.PtInRegion(10, 1));
    // The crossing point lies on the right triangle's left edges.
    EXPECT_TRUE(rgn.PtInRegion(5, 5));
    EXPECT_FALSE(rgn.PtInRegion(5, 10));  // bottom row
}

TEST(GdiRegion, MatchesReferenceOnManyPolygons)
{
    unsigned state = 12345;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(range)) - range / 4;
    };
    for (int k = 0; k < 60; ++k) {
        std::vector<POINT> poly;
        const int n = 3 + k % 6;
        for (int i = 0; i < n; ++i)
            poly.push_back(POINT{next(40), next(40)});
        CRgn alt, wind;
        ASSERT_TRUE(alt.CreatePolygonRgn(poly.data(), n, ALTERNATE));
        ASSERT_TRUE(wind.CreatePolygonRgn(poly.data(), n, WINDING));
        for (int y = -12; y < 32; ++y)
            for (int x = -12; x < 32; ++x) {
                ASSERT_EQ(alt.PtInRegion(x, y) != 0, ReferenceInside(poly, x, y, false)) << k << ": " << x << "," << y;
                ASSERT_EQ(wind.PtInRegion(x, y) != 0, ReferenceInside(poly, x, y, true)) << k << ": " << x << "," << y;
            }
    }
}

TEST(GdiRegion, EllipseStaysInItsBoxAndIsSymmetric)
{
    for (const CRect& box : {CRect(0, 0, 10, 10), CRect(3, 2, 20, 9), CRect(20, 9, 3, 2), CRect(0, 0, 1, 7)}) {
        CRgn rgn;
        ASSERT_TRUE(rgn.CreateEllipticRgn(box.left, box.top, box.right, box.bottom));
        CRect b = box;
        b.NormalizeRect();
        for (int y = b.top - 2; y < b.bottom + 2; ++y)
            for (int x = b.left - 2; x < b.right + 2; ++x) {
                if (rgn.PtInRegion(x, y)) {
                    EXPECT_TRUE(b.PtInRect(CPoint(x, y))) << x << "," << y;
                }
                // Mirror images across both axes of the box.
                const int mx = b.left + b.right - 1 - x, my = b.top + b.bottom - 1 - y;
                EXPECT_EQ(rgn.PtInRegion(x, y), rgn.PtInRegion(mx, y));
                EXPECT_EQ(rgn.PtInRegion(x, y), rgn.PtInRegion(x, my));
            }
        // The middle row reaches both sides of the box, the middle column
        // both ends.
        const int cy = (b.top + b.bottom - 1) / 2, cx = (b.left + b.right - 1) / 2;
        EXPECT_TRUE(rgn.PtInRegion(b.left, cy));
        EXPECT_TRUE(rgn.PtInRegion(b.right - 1, cy));
        EXPECT_TRUE(rgn.PtInRegion(cx, b.top));
        EXPECT_TRUE(rgn.PtInRegion(cx, b.bottom - 1));
    }
    // The corners of a 10 x 10 box are outside; the 10 x 10 circle holds
    // the pixels whose centres lie within radius 5 of (5, 5).
    CRgn circle;
    circle.CreateEllipticRgn(0, 0, 10, 10);
    int count = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const double dx = x + 0.5 - 5, dy = y + 0.5 - 5;
            EXPECT_EQ(circle.PtInRegion(x, y) != 0, dx * dx + dy * dy <= 25.0) << x << "," << y;
            count += circle.PtInRegion(x, y) ? 1 : 0;
        }
    EXPECT_FALSE(circle.PtInRegion(0, 0));
    EXPECT_GT(count, 70);
}

TEST(GdiRegion, DegenerateInputs)
{
    CRgn rgn;
    const POINT line[] = {{0, 0}, {10, 10}};
    ASSERT_TRUE(rgn.CreatePolygonRgn(line, 2, ALTERNATE));
    EXPECT_EQ(rgn.GetRgnBox(nullptr), NULLREGION);
    EXPECT_FALSE(rgn.PtInRegion(5, 5));
    const POINT flat[] = {{0, 3}, {10, 3}, {20, 3}};
    ASSERT_TRUE(rgn.CreatePolygonRgn(flat, 3, ALTERNATE));
    EXPECT_FALSE(rgn.PtInRegion(5, 3));
    EXPECT_FALSE(rgn.CreatePolygonRgn(line, 1, ALTERNATE));
    EXPECT_FALSE(rgn.CreatePolygonRgn(nullptr, 3, ALTERNATE));
    CRgn none;
    EXPECT_FALSE(none.PtInRegion(0, 0));
    EXPECT_EQ(none.GetRgnBox(nullptr), ERROR);
}
