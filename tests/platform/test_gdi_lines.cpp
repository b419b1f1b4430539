// Lines, outlines and mix modes.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/gdi/Gdi.h"

namespace {

struct MemDC {
    CDC dc;
    CBitmap bitmap;
    MemDC(int w, int h, COLORREF fill = 0xFFFFFF)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, fill);
        dc.SetBkColor(0xFFFFFF);
    }
    std::set<std::pair<int, int>> Pixels(COLORREF c)
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (dc.GetPixel(x, y) == c)
                    out.insert({x, y});
        return out;
    }
};

using Px = std::set<std::pair<int, int>>;

} // namespace

TEST(GdiLines, LineToLeavesOutItsEndPixel)
{
    MemDC m(12, 12);
    m.dc.MoveTo(2, 3);
    EXPECT_TRUE(m.dc.LineTo(6, 3));  // default pen: black, solid
    EXPECT_EQ(m.Pixels(0), (Px{{2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    EXPECT_EQ(m.dc.GetCurrentPosition(), CPoint(6, 3));

    MemDC v(12, 12);
    v.dc.MoveTo(4, 9);
    v.dc.LineTo(4, 6);  // upward
    EXPECT_EQ(v.Pixels(0), (Px{{4, 9}, {4, 8}, {4, 7}}));

    MemDC d(12, 12);
    d.dc.MoveTo(1, 1);
    d.dc.LineTo(5, 5);
    EXPECT_EQ(d.Pixels(0), (Px{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));

    MemDC s(12, 12);
    s.dc.MoveTo(0, 0);
    s.dc.LineTo(6, 2);  // one pixel per column, rounded to the nearest row
    EXPECT_EQ(s.Pixels(0), (Px{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}));

    // Far-away end points: only the visible part is walked, and it lies
    // where the whole line would put it.
    MemDC far(10, 10);
    far.dc.MoveTo(-1000000000, 4);
    far.dc.LineTo(1000000000, 6);
    EXPECT_EQ(far.Pixels(0), (Px{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}));
    MemDC back(10, 10);
    back.dc.MoveTo(5, 2000000000);
    back.dc.LineTo(5, -2000000000);
    EXPECT_EQ(back.Pixels(0).size(), 10u);
    MemDC corner(10, 10);
    corner.dc.MoveTo(-2147483647, -2147483647);
    corner.dc.LineTo(2147483647, 2147483647);
    EXPECT_EQ(corner.Pixels(0), (Px{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}));

    MemDC z(4, 4);
    z.dc.MoveTo(2, 2);
    z.dc.LineTo(2, 2);  // a zero-length line draws nothing
    EXPECT_TRUE(z.Pixels(0).empty());
}

TEST(GdiLines, ClosedFrameDrawsEveryCornerOnce)
{
    // The preview frame: four lines back to the start cover the whole
    // border, each pixel once (so the XOR outline is exact too).
    MemDC m(10, 10);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = m.dc.SelectObject(&red);
    m.dc.SetROP2(R2_XORPEN);
    m.dc.MoveTo(1, 2);
    m.dc.LineTo(1, 6);
    m.dc.LineTo(7, 6);
    m.dc.LineTo(7, 2);
    m.dc.LineTo(1, 2);
    m.dc.SelectObject(old);
    // White XOR red = cyan on the border, white elsewhere.
    const Px border = m.Pixels(RGB(0, 255, 255));
    EXPECT_EQ(border.size(), 20u);
    for (const auto& [x, y] : border)
        EXPECT_TRUE((x == 1 || x == 7 || y == 2 || y == 6) && x >= 1 && x <= 7 && y >= 2 && y <= 6);
    EXPECT_EQ(m.Pixels(0xFFFFFF).size(), 100u - 20u);
}

TEST(GdiLines, XorTwiceRestores)
{
    MemDC m(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            m.dc.SetPixelV(x, y, RGB(x * 8, y * 12, 77));
    std::vector<COLORREF> before;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            before.push_back(m.dc.GetPixel(x, y));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    m.dc.SelectObject(&white);
    m.dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(m.dc.SetROP2(R2_XORPEN), R2_COPYPEN);
    for (int pass = 0; pass < 2; ++pass) {
        m.dc.MoveTo(2, 3);
        m.dc.LineTo(25, 17);
        m.dc.Rectangle(20, 15, 4, 2);  // corners in any order
        m.dc.Ellipse(3, 3, 28, 19);
        if (pass == 0) {
            EXPECT_EQ(m.dc.GetPixel(2, 3), RGB(255 ^ 16, 255 ^ 36, 255 ^ 77));
        }
    }
    int i = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            EXPECT_EQ(m.dc.GetPixel(x, y), before[i++]) << x << "," << y;
}

TEST(GdiLines, RectangleOutlineAndFill)
{
    MemDC m(10, 10);
    m.dc.SelectStockObject(NULL_BRUSH);
    m.dc.Rectangle(2, 3, 6, 8);
    const Px outline = m.Pixels(0);
    EXPECT_EQ(outline.size(), 14u);  // 4 x 5 box: its border pixels
    for (const auto& [x, y] : outline)
        EXPECT_TRUE(x == 2 || x == 5 || y == 3 || y == 7);
    EXPECT_EQ(m.dc.GetPixel(3, 4), 0xFFFFFFu);

    MemDC f(10, 10);
    CBrush green(RGB(0, 200, 0));
    f.dc.SelectObject(&green);
    f.dc.Rectangle(2, 3, 6, 8);
    EXPECT_EQ(f.Pixels(0).size(), 14u);
    EXPECT_EQ(f.Pixels(RGB(0, 200, 0)), (Px{{3, 4}, {4, 4}, {3, 5}, {4, 5}, {3, 6}, {4, 6}}));

    // A huge box is drawn only where it is visible: its top and bottom rows.
    MemDC h(6, 8);
    h.dc.SelectObject(&green);
    h.dc.Rectangle(-1000000000, 2, 1000000000, 5);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(h.dc.GetPixel(x, 2), 0u);
        EXPECT_EQ(h.dc.GetPixel(x, 3), RGB(0, 200, 0));
        EXPECT_EQ(h.dc.GetPixel(x, 4), 0u);
        EXPECT_EQ(h.dc.GetPixel(x, 5), 0xFFFFFFu);
    }
    h.dc.Ellipse(-50000000, -50000000, 50000000, 50000000);  // the middle of a vast disc
    EXPECT_EQ(h.Pixels(RGB(0, 200, 0)).size(), 48u);
    h.dc.Ellipse(-2147483647, -2147483647, 2147483647, 2147483647);  // beyond reason: nothing
}

TEST(GdiLines, EllipseOutlineInsideItsBox)
{
    MemDC m(20, 20);
    m.dc.SelectStockObject(NULL_BRUSH);
    m.dc.Ellipse(2, 3, 17, 12);
    const Px outline = m.Pixels(0);
    ASSERT_FALSE(outline.empty());
    for (const auto& [x, y] : outline)
        EXPECT_TRUE(x >= 2 && x < 17 && y >= 3 && y < 12) << x << "," << y;
    // It touches all four sides of the box and leaves the centre alone.
    EXPECT_TRUE(outline.count({2, 7}));
    EXPECT_TRUE(outline.count({16, 7}));
    EXPECT_TRUE(outline.count({9, 3}));
    EXPECT_TRUE(outline.count({9, 11}));
    EXPECT_EQ(m.dc.GetPixel(9, 7), 0xFFFFFFu);

    MemDC f(20, 20);
    CBrush blue(RGB(0, 0, 255));
    f.dc.SelectObject(&blue);
    f.dc.Ellipse(2, 3, 17, 12);
    EXPECT_EQ(f.Pixels(0), outline);
    EXPECT_EQ(f.dc.GetPixel(9, 7), RGB(0, 0, 255));
}

TEST(GdiLines, DottedPenAndMixModes)
{
    MemDC m(16, 3);
    CPen dot(PS_DOT, 1, RGB(0, 0, 0));
    m.dc.SelectObject(&dot);
    m.dc.SetBkMode(TRANSPARENT);
    m.dc.MoveTo(0, 1);
    m.dc.LineTo(16, 1);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(m.dc.GetPixel(x, 1), (x % 6) < 3 ? 0u : 0xFFFFFFu) << x;
    // Opaque background: the gaps take the background colour.
    m.dc.SetBkMode(OPAQUE);
    m.dc.SetBkColor(RGB(1, 2, 3));
    m.dc.MoveTo(0, 2);
    m.dc.LineTo(16, 2);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(m.dc.GetPixel(x, 2), (x % 6) < 3 ? 0u : RGB(1, 2, 3)) << x;
    // A line starting left of the bitmap keeps its pattern phase.
    MemDC p(16, 1);
    p.dc.SelectObject(&dot);
    p.dc.SetBkMode(TRANSPARENT);
    p.dc.MoveTo(-4, 0);
    p.dc.LineTo(16, 0);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(p.dc.GetPixel(x, 0), ((x + 4) % 6) < 3 ? 0u : 0xFFFFFFu) << x;

    MemDC n(4, 1, RGB(0x12, 0x34, 0x56));
    n.dc.SetROP2(R2_NOT);
    n.dc.MoveTo(0, 0);
    n.dc.LineTo(1, 0);
    EXPECT_EQ(n.dc.GetPixel(0, 0), RGB(0xED, 0xCB, 0xA9));
    CPen nullPen;
    nullPen.CreateStockObject(NULL_PEN);
    n.dc.SelectObject(&nullPen);
    n.dc.SetROP2(R2_COPYPEN);
    n.dc.MoveTo(0, 0);
    n.dc.LineTo(4, 0);
    EXPECT_EQ(n.dc.GetPixel(1, 0), RGB(0x12, 0x34, 0x56));
}
