// The draw-contour dialog: its opening state, the strength re-range and the
// contour preview.
#include <gtest/gtest.h>

#include "dialogs/drawstyle/ContourDlg.h"
#include "tests/dialogs/PreviewTestUtil.h"

using namespace preview_test;

namespace {

COLORREF F40(int x, int y) { return RGB((x * x + 3 * y) & 255, (5 * x + 31 * y) & 255, (23 * x + 7 * y) & 255); }

void ExpectRange(CDialog& d, int id, int lo, int hi, int pos)
{
    auto* s = static_cast<CSliderCtrl*>(d.GetDlgItem(id));
    EXPECT_EQ(s->GetRangeMin(), lo) << id;
    EXPECT_EQ(s->GetRangeMax(), hi) << id;
    EXPECT_EQ(s->GetPos(), pos) << id;
}

}  // namespace

TEST(ContourDlg, OpensWithItsSettingsAndPreviewsTheContour)
{
    PreviewImage img(40, 36, F40);
    CContourDlg dlg;
    EXPECT_EQ(dlg.m_direction, -1);
    EXPECT_EQ(dlg.m_sensitivity, 0);
    EXPECT_EQ(dlg.m_strength, 0);
    UiDriver ui;
    ui.OnDialog(162, [&](CDialog& d) {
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
        UiDriver::PressOK(d);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_direction, 0);
    EXPECT_EQ(dlg.m_sensitivity, 3);
    EXPECT_EQ(dlg.m_strength, 2);
}

TEST(ContourDlg, SensitivityReleaseReRangesTheStrength)
{
    PreviewImage img(32, 32, F40);
    CContourDlg dlg;
    UiDriver ui;
    ui.OnDialog(162, [&](CDialog& d) {
        CRect rc;
        d.GetDlgItem(1066)->GetClientRect(&rc);
        UiDriver::ClickSliderAt(d, 1066, 0);
        ASSERT_EQ(dlg.SliderPos(1066), 1);
        ExpectRange(d, 1067, 1, 1, 1);
        UiDriver::ClickSliderAt(d, 1066, rc.Width() - 1);
        ASSERT_EQ(dlg.SliderPos(1066), 5);
        ExpectRange(d, 1067, 1, 5, 1);
        // A keyboard change of the sensitivity keeps the strength range.
        UiDriver::SetSliderPos(d, 1066, 2);
        ExpectRange(d, 1067, 1, 5, 1);
        EXPECT_EQ(UiDriver::Text(d, 1055), "2");
        UiDriver::Click(d, 1195);
        UiDriver::PressOK(d);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_direction, 8);
    EXPECT_EQ(dlg.m_sensitivity, 2);
}

TEST(ContourDlg, SettingsWithoutAKernelShowTheUnprocessedRegion)
{
    PreviewImage img(40, 36, F40);
    CContourDlg dlg;
    UiDriver ui;
    ui.OnDialog(162, [&](CDialog& d) {
        // Strength 3 with sensitivity 2 (by keyboard) gives no kernel.
        UiDriver::SetSliderPos(d, 1067, 3);
        UiDriver::SetSliderPos(d, 1066, 2);
        dlg.RequestRepaint();
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1063, 10, 3), img.At(10, 32));
        EXPECT_EQ(Pixel(d, 1063, 0, 0), img.At(0, 35));
        UiDriver::PressCancel(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
