// The random-shape dialog: opening state per mode (title, fineness range and
// start, echo), the fineness after OK, the preview routine against pixels
// worked out by hand (the diagonal rule included), and the paint's cell
// counts from the preview width and the image size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/texture/CellPreview.h"
#include "dialogs/texture/RandomPolygonDlg.h"
#include "effects/CellTiles.h"
#include "tests/dialogs/SprayDialogTestUtil.h"

using namespace spraytest;

namespace {

TEST(RandomPolygonDialog, OpeningStateAndFineness)
{
    struct Case {
        int mode;
        const char* title;
        int lo, hi, start;
    };
    const Case cases[] = {
        {0, "ランダムな三角形", 8, 100, 54},
        {1, "ランダムな四角形", 8, 100, 54},
        {5, "ランダムな三角形", 8, 100, 54},   // the template's caption
        {1, "ランダムな四角形", 0, 0, 0},      // an image under 25 pixels
    };
    PreviewImage image(300, 200, Mottled);
    for (const Case& c : cases) {
        CRandomPolygonDlg dlg;
        dlg.m_mode = c.mode;
        dlg.m_imageWidth = 300;
        dlg.m_imageHeight = 200;
        dlg.m_minFineness = c.lo;
        dlg.m_maxFineness = c.hi;
        EXPECT_EQ(dlg.m_fineness, 0);
        EXPECT_EQ(ActAndOK(dlg, 182, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), c.title);
            ExpectRange(d, 1066, c.lo, c.hi, c.start);
            EXPECT_EQ(d.GetDlgItemTextString(1055), std::to_string(c.start));
            if (c.hi > 0) {
                UiDriver::SetSliderPos(d, 1066, 17);
                EXPECT_EQ(d.GetDlgItemTextString(1055), "17");
            }
        }), IDOK);
        EXPECT_EQ(dlg.m_fineness, c.hi > 0 ? 17 : 0) << c.mode;
    }
}

// Areas of grey 10x + 30y + 5 (y from the top). Seed 0 gives, for the 5 x 3
// area with one cell each way (cells 6 x 4), the points (-4,-1) (-2,1)
// (-1,5) / (1,-3) (4,0) (3,4) / (8,-3) (11,1) (11,5). In cell (0, 1) the
// lower-right triangle (4,0) (-1,5) (3,4) holds 65, 85, 95 (mean 81) and the
// upper-left one 35, 45, 55, 65, 75 (mean 55); (3, 1) and (2, 2) lie on the
// diagonal they share and take 81.
TEST(RandomPolygonDialog, PreviewAgainstHandWorkedCells)
{
    struct Case {
        const char* name;
        int mode, w, h, a, b;
        std::vector<int> want;   // rows from the top
    };
    const std::vector<Case> cases = {
        {"triangles 5x3", 0, 5, 3, 1, 1, {20, 20, 20, 20, 45, 55, 55, 55, 81, 90, 55, 55, 81, 81, 90}},
        {"no cells taken as one", 0, 5, 3, 0, 0, {20, 20, 20, 20, 45, 55, 55, 55, 81, 90, 55, 55, 81, 81, 90}},
        {"quadrilaterals 5x3", 1, 5, 3, 1, 1, {20, 20, 20, 20, 45, 65, 65, 65, 65, 90, 65, 65, 65, 65, 90}},
        // Two cells each way: (2, 1) lies on the diagonal of cell (1, 1),
        // whose lower-right half averages 55 and upper-left half 28.
        {"triangles 3x2", 0, 3, 2, 2, 2, {5, 28, 28, 35, 28, 55}},
        {"one pixel", 0, 1, 1, 0, 0, {5}},
        {"one pixel quadrilateral", 1, 1, 1, 3, 3, {5}},
        {"other mode leaves the area", 2, 3, 2, 1, 1, {5, 15, 25, 35, 45, 55}},
    };
    for (const Case& c : cases) {
        CRandomPolygonDlg dlg;
        dlg.m_mode = c.mode;
        MemoryArea mem(c.w, c.h, [](int x, int y) { return Grey(10 * x + 30 * y + 5); });
        MemoryArea out(c.w, c.h, [](int x, int y) { return Grey(10 * x + 30 * y + 5); });
        dlg.PreviewRandomPolygon(&mem.dc, &out.dc, c.a, c.b, c.w, c.h);
        std::vector<int> got;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const COLORREF p = out.At(x, y);
                EXPECT_EQ(GetRValue(p), GetBValue(p)) << c.name;
                got.push_back(GetRValue(p));
            }
        EXPECT_EQ(got, c.want) << c.name;
    }
}

// The preview lays its cells by the rule of the image operation (the same
// grid from the area's top-left corner, the same pixels per polygon).
TEST(RandomPolygonDialog, PreviewFollowsTheOperationRule)
{
    struct Case {
        int w, h, a, b;
    };
    const Case cases[] = {{37, 23, 5, 3}, {64, 48, 31, 23}, {40, 30, 1, 1}, {9, 40, 2, 11}, {50, 7, 60, 2}};
    for (const Case& c : cases)
        for (const int mode : {0, 1}) {
            CRandomPolygonDlg dlg;
            dlg.m_mode = mode;
            MemoryArea mem(c.w, c.h, Mottled);
            MemoryArea out(c.w, c.h, Mottled);
            dlg.PreviewRandomPolygon(&mem.dc, &out.dc, c.a, c.b, c.w, c.h);
            const std::vector<BYTE> src = cellpreview::ReadArea(&mem.dc, c.w, c.h);
            std::vector<BYTE> dst = src;
            qzfx::cells::RandomCells({src.data(), dst.data(), 3 * static_cast<std::ptrdiff_t>(c.w), c.w, c.h, false},
                                     c.a, c.b, mode == 0);
            EXPECT_EQ(cellpreview::ReadArea(&out.dc, c.w, c.h), dst)
                << c.w << "x" << c.h << " cells " << c.a << "x" << c.b << " mode " << mode;
        }
}

// The paint lays (Ws x F) div W cells across the area and that times H div W
// down, the same preview on every paint.
TEST(RandomPolygonDialog, PaintUsesTheImageCellSize)
{
    const int W = 300, H = 200;
    PreviewImage image(W, H, Mottled);
    for (const int mode : {0, 1}) {
        CRandomPolygonDlg dlg;
        dlg.m_mode = mode;
        dlg.m_imageWidth = W;
        dlg.m_imageHeight = H;
        dlg.m_minFineness = 8;
        dlg.m_maxFineness = 100;
        CheckAndCancel(dlg, 182, [&](CDialog& d) {
            UiDriver::SetSliderPos(d, 1066, 40);
            dlg.RequestRepaint();
            Repaint(d);
            const CSize size = ClientSize(d, 1063);
            const int w = std::min<int>(size.cx, W), h = std::min<int>(size.cy, H);
            const int a = size.cx * 40 / W, b = a * H / W;
            // The region's lower-left corner is the image's: its top row is row h - 1.
            auto areaColour = [&](int x, int y) { return Mottled(x, h - 1 - y); };
            MemoryArea mem(w, h, areaColour);
            MemoryArea want(w, h, areaColour);
            CRandomPolygonDlg ref;
            ref.m_mode = mode;
            ref.PreviewRandomPolygon(&mem.dc, &want.dc, a, b, w, h);
            int differsFromSource = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    ASSERT_EQ(Pixel(d, 1063, x, y), want.At(x, y)) << mode << " at " << x << "," << y;
                    if (want.At(x, y) != areaColour(x, y))
                        ++differsFromSource;
                }
            EXPECT_GT(differsFromSource, 0);
        });
    }
}

}  // namespace
