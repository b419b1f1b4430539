// The draw-contour dialog: its opening state, the strength re-range and the
// contour preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dialogs/drawstyle/ContourDlg.h"
#include "tests/dialogs/PreviewTestUtil.h"
#include "tests/support/TestPictures.h"

using namespace preview_test;

TEST(ContourDlg, OpensWithItsSettingsAndPreviewsTheContour)
{
    PreviewImage img(40, 36, Busy);
    CContourDlg dlg;
    EXPECT_EQ(dlg.m_direction, -1);
    EXPECT_EQ(dlg.m_sensitivity, 0);
    EXPECT_EQ(dlg.m_strength, 0);
    ASSERT_EQ(ActAndOK(dlg, 162, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), "輪郭を描く");
        EXPECT_EQ(ClientSize(d, 1063), CSize(183, 158));
        EXPECT_EQ(ClientSize(d, 1064), CSize(207, 159));
        ExpectRange(d, 1066, 1, 5, 3);
        ExpectRange(d, 1067, 1, 3, 2);
        EXPECT_EQ(UiDriver::Text(d, 1055), "3");
        EXPECT_EQ(UiDriver::Text(d, 1057), "2");
        EXPECT_EQ(d.IsDlgButtonChecked(1059), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(d.GetDlgItem(1187)->IsWindowVisible());
        EXPECT_GE(dlg.PreviewRuns(), 1);
        EXPECT_GT(dlg.LastPreviewWaitDepth(), 0);
        EXPECT_EQ(Pixel(d, 1063, 10, 3), RGB(86, 0, 0));
        EXPECT_EQ(Pixel(d, 1063, 3, 3), RGB(0, 0, 96));
        EXPECT_EQ(Pixel(d, 1063, 2, 3), RGB(255, 255, 255));
    }), IDOK);
    EXPECT_EQ(dlg.m_direction, 0);
    EXPECT_EQ(dlg.m_sensitivity, 3);
    EXPECT_EQ(dlg.m_strength, 2);
}

TEST(ContourDlg, SensitivityReleaseReRangesTheStrength)
{
    PreviewImage img(32, 32, Busy);
    CContourDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 162, [&](CDialog& d) {
        ExpectStrengthFollowsTheReleasedSensitivity(d, dlg);
        EXPECT_EQ(UiDriver::Text(d, 1055), "2");
        UiDriver::Click(d, 1195);
    }), IDOK);
    EXPECT_EQ(dlg.m_direction, 8);
    EXPECT_EQ(dlg.m_sensitivity, 2);
}

TEST(ContourDlg, SettingsWithoutAKernelShowTheUnprocessedRegion)
{
    PreviewImage img(40, 36, Busy);
    CContourDlg dlg;
    CheckAndCancel(dlg, 162, [&](CDialog& d) {
        // Strength 3 with sensitivity 2 (by keyboard) gives no kernel.
        UiDriver::SetSliderPos(d, 1067, 3);
        UiDriver::SetSliderPos(d, 1066, 2);
        dlg.RequestRepaint();
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1063, 10, 3), img.At(10, 32));
        EXPECT_EQ(Pixel(d, 1063, 0, 0), img.At(0, 35));
    });
}

// 400 x 300 under the 207 x 159 thumbnail: scale 0.5175; area 183 x 158.
TEST(ContourDlg, DragMovesTheClampedOriginAndTheReleasePreviewsThere)
{
    PreviewImage img(400, 300, Busy);
    CContourDlg dlg;
    // The opening kernel on the screen: +1 three and two steps up-left, -1
    // two and three steps down-right; source pixel (x, y) of the area is
    // column X + x, stored row Y + 157 - y.
    const auto contour = [&](int X, int Y, int x, int y, int shift) {
        const auto at = [&](int dx, int dy) {
            return static_cast<int>((img.At(X + x + dx, Y + 157 - (y + dy)) >> shift) & 255);
        };
        return std::clamp(at(-3, -3) + at(-2, -2) - at(2, 2) - at(3, 3), 0, 255);
    };
    const auto expectPreview = [&](CDialog& d, int X, int Y) {
        for (const CPoint& p : {CPoint(3, 3), CPoint(40, 90), CPoint(179, 154)}) {
            const COLORREF c = Pixel(d, 1063, p.x, p.y);
            EXPECT_EQ(GetRValue(c), contour(X, Y, p.x, p.y, 0)) << p.x << "," << p.y;
            EXPECT_EQ(GetGValue(c), contour(X, Y, p.x, p.y, 8)) << p.x << "," << p.y;
            EXPECT_EQ(GetBValue(c), contour(X, Y, p.x, p.y, 16)) << p.x << "," << p.y;
        }
        EXPECT_EQ(Pixel(d, 1063, 2, 50), RGB(255, 255, 255));
        EXPECT_EQ(Pixel(d, 1063, 180, 50), RGB(255, 255, 255));
    };
    struct Case {
        CPoint to;   // from the thumbnail's top-left
        int x, y;    // the origin after the release
    };
    const std::vector<Case> cases = {
        {CPoint(50, 100), 96, 107},     // trunc(50 / s), 300 - trunc(100 / s)
        {CPoint(200, 5), 217, 142},     // past the right and top: W - pw, H - ph
        {CPoint(-30, 400), 0, 0},       // past the left and bottom: 0
    };
    CheckAndCancel(dlg, 162, [&](CDialog& d) {
        expectPreview(d, 0, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.to.x << "," << c.to.y);
            const CPoint press = OnStatic(d, 1064, 10, 150);
            UiDriver::MouseDown(d, press.x, press.y);
            ASSERT_EQ(CWnd::GetCapture(), &dlg);
            const int runs = dlg.PreviewRuns();
            const CPoint to = OnStatic(d, 1064, c.to.x, c.to.y);
            UiDriver::MouseMove(d, to.x, to.y);
            Repaint(d);
            EXPECT_EQ(dlg.m_previewX, c.x);
            EXPECT_EQ(dlg.m_previewY, c.y);
            // While dragging: the unprocessed region at the new origin.
            EXPECT_EQ(dlg.PreviewRuns(), runs);
            for (const CPoint& p : {CPoint(0, 0), CPoint(40, 90), CPoint(182, 157)})
                EXPECT_EQ(Pixel(d, 1063, p.x, p.y), img.At(c.x + p.x, c.y + 157 - p.y));
            UiDriver::MouseUp(d, to.x, to.y);
            Repaint(d);
            EXPECT_EQ(CWnd::GetCapture(), nullptr);
            EXPECT_GT(dlg.PreviewRuns(), runs);
            expectPreview(d, c.x, c.y);
        }
        // A press outside the thumbnail starts no drag.
        const CPoint outside = OnStatic(d, 1063, 5, 5);
        UiDriver::MouseDown(d, outside.x, outside.y);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        UiDriver::MouseUp(d, outside.x, outside.y);
        EXPECT_EQ(dlg.m_previewX, 0);
    });
}
