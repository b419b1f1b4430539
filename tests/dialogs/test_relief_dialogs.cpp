// The relief dialogs: openings per mode, echoes, re-ranged sliders, radios
// that repaint, and the preview routines on memory areas against the image
// operations and the values of their rules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/texture/ReliefDlgs.h"
#include "image/QzImage.h"
#include "tests/dialogs/SprayDialogTestUtil.h"

using namespace spraytest;

// ---- repaints ---------------------------------------------------------------------------

// The opening paint computes the preview once, and so does each request (a
// slider release, a drag end, a radio); an idle dialog computes nothing, also
// the pyramid dialog, which disables and enables itself around each preview.
TEST(ReliefDialogs, OneComputationPerRequestAndNoneWhileIdle)
{
    // The image is created once and stays alive for every case in the table below.
    PreviewImage image(300, 200, Mixed);
    // A press 20, 30 pixels inside static 1064, a 3-pixel move and a release 6 pixels right of the
    // press, so the dialog sees a completed drag.
    const auto drag = [](CDialog& d) {
        const CPoint p = OnStatic(d, 1064, 20, 30);
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseMove(d, p.x + 3, p.y);
        UiDriver::MouseUp(d, p.x + 6, p.y);
    };
    // Clicking a slider at position 5 stands for the user releasing it; the outer lambda fixes
    // which slider.
    const auto release = [](int slider) { return [slider](CDialog& d) { UiDriver::ClickSliderAt(d, slider, 5); }; };
    // A single button click; in the table it drives the radios 1060 and 1073.
    const auto click = [](int id) { return [id](CDialog& d) { UiDriver::Click(d, id); }; };
    // Each row gives a trace name, the dialog's template id, a factory for a fresh dialog and the
    // one request whose computation is counted.
    ExpectOneComputationPerRequest({
        {"pyramid, apex released", 161, Make<CPyramidDlg>(), release(1068)},
        {"pyramid, block released", 161, Make<CPyramidDlg>(), release(1066)},
        {"pyramid, drag", 161, Make<CPyramidDlg>(), drag},
        {"blind, drag", 179, Make<CBlindDlg>(0), drag},
        {"button, released", 180, Make<CButtonEffectDlg>(), release(1067)},
        {"chocolate, feed", 150, Make<CChocolateDlg>(), click(1060)},
        {"chocolate, block released", 150, Make<CChocolateDlg>(), release(1066)},
        {"cylinder, painted at once", 151, Make<CCylinderDlg>(), click(1073)},
        {"cylinder, feed", 151, Make<CCylinderDlg>(), click(1060)},
    });
}

// ---- blinds ----------------------------------------------------------------------------

TEST(BlindDialog, CaptionsLabelsAndSecondSliderPerMode)
{
    // One row per mode: the expected caption, the first strength label, and whether the
    // second-strength controls are shown.
    struct Mode {
        int mode;
        const char* title;
        const char* label1;
        bool second;
    } modes[] = {
        {0, "ブラインド（横方向）", "明暗", false}, {1, "ブラインド（縦方向）", "明暗", false},
        {2, "ブラインド（左斜め)", "明暗", false},  {3, "ブラインド（右斜め)", "明暗", false},
        {4, "ブラインド（縦横)", "明暗１", true},   {5, "ブラインド（両斜め)", "明暗１", true},
        {6, "ﾀﾞｲｱﾛｸﾞ", "明暗", true},
    };
    // A small image is enough because only captions, ranges and run counts are checked here.
    PreviewImage image(80, 60, Mixed);
    for (const Mode& m : modes) {
        CBlindDlg dlg;
        // The mode is set before opening, so initialisation already sees it and picks the caption
        // and the controls.
        dlg.m_mode = m.mode;
        ASSERT_EQ(ActAndOK(dlg, 179, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), m.title);
            EXPECT_EQ(d.GetDlgItemTextString(1184), m.label1);
            // Controls 1204, 1068 and 1057 are shown exactly for the modes flagged as second,
            // which are 4, 5 and 6.
            for (int id : {1204, 1068, 1057})
                EXPECT_EQ(Visible(d, id), m.second) << m.mode << " " << id;
            // Only the two-direction modes relabel control 1204; mode 6 shows it without a checked
            // text.
            if (m.mode == 4 || m.mode == 5) {
                EXPECT_EQ(d.GetDlgItemTextString(1204), "明暗２");
            }
            // The width and strength ranges are the same in every mode, so they are checked
            // without branching.
            EXPECT_EQ(Slider(d, 1066)->GetRangeMin(), 10);
            EXPECT_EQ(Slider(d, 1066)->GetRangeMax(), 150);
            EXPECT_EQ(Slider(d, 1067)->GetRangeMin(), -255);
            EXPECT_EQ(Slider(d, 1068)->GetRangeMax(), 255);
            // Both strength echoes start at 30, and the expectations after OK confirm the members
            // keep that value.
            for (int id : {1055, 1056})
                EXPECT_EQ(d.GetDlgItemTextString(id), "30");
            // The preview checks cover modes 0 to 5 only; mode 6 is not checked for preview runs.
            if (m.mode <= 5) {
                EXPECT_GE(dlg.PreviewRuns(), 1);
                EXPECT_EQ(dlg.LastPreviewWaitDepth(), 0);   // no wait cursor
            }
            // Only the width slider moves, so after OK m_width changes while both strengths remain
            // 30.
            UiDriver::SetSliderPos(d, 1066, 44);
        }), IDOK);
        EXPECT_EQ(dlg.m_width, 44);
        EXPECT_EQ(dlg.m_strength1, 30);
        EXPECT_EQ(dlg.m_strength2, 30);
    }
}

TEST(BlindPreview, RampsFromTheAreasTop)
{
    // An even and an odd width show the integer halving. For W = 31, row 0 gives 128 + 3 × (0 −
    // 15) = 83 and row 30 gives 128 + 3 × 15 = 173. For W = 30, row 29 gives 128 + 3 × 14 = 170.
    for (int W : {30, 31}) {
        MemoryArea in(3, 40, [](int, int) { return Grey(128); });
        MemoryArea out(3, 40);
        CBlindDlg dlg;
        dlg.PreviewBlind(&in.dc, &out.dc, 0, W, 3.0, 0.0, 3, 40);
        for (int y = 0; y < 40; ++y)
            EXPECT_EQ(GetRValue(out.At(1, y)), 128 + 3 * (y % W - W / 2)) << W << " row " << y;
    }
    // Mode 4 with both strengths at 3.0: the expected drop of 90 at the corner matches two ramps
    // of 3 × (0 − 15) each.
    MemoryArea in(5, 5, [](int, int) { return Grey(128); });
    MemoryArea out(5, 5);
    CBlindDlg dlg;
    dlg.PreviewBlind(&in.dc, &out.dc, 4, 30, 3.0, 3.0, 5, 5);
    EXPECT_EQ(GetRValue(out.At(0, 0)), 128 - 90);
}

// The area uses odd sizes, 37 by 23, so that row order and edge handling both show up in the
// comparison.
TEST(BlindPreview, EveryModeIsTheOperationWithRowsFromTheBottom)
{
    MemoryArea in(37, 23, Mixed);
    // The operations are indexed by mode. Only the two-direction modes 4 and 5 use the second
    // strength, −7.0.
    const std::vector<std::function<void(CQzImage&)>> ops = {
        [](CQzImage& i) { i.BlindHorizontal(12, 4.5); },
        [](CQzImage& i) { i.BlindVertical(12, 4.5); },
        [](CQzImage& i) { i.BlindLeftDiagonal(12, 4.5); },
        [](CQzImage& i) { i.BlindRightDiagonal(12, 4.5); },
        [](CQzImage& i) { i.BlindCross(12, 4.5, -7.0); },
        [](CQzImage& i) { i.BlindBothDiagonals(12, 4.5, -7.0); },
    };
    for (int mode = 0; mode < 6; ++mode) {
        SCOPED_TRACE(mode);
        MemoryArea out(37, 23);
        CBlindDlg dlg;
        dlg.PreviewBlind(&in.dc, &out.dc, mode, 12, 4.5, -7.0, 37, 23);
        // The true flag asks the helper to compare with the image's rows taken from the bottom, as
        // the test name states.
        ExpectAreaShowsTheOperation(out, in, true, ops[mode]);
    }
}

// ---- button ----------------------------------------------------------------------------

TEST(ButtonDialog, ThumbnailFitsTheImageAndSlidersStartAsGiven)
{
    // The cases are a landscape image, a portrait image, and a 2000 × 1 strip whose shorter side
    // is a single pixel.
    struct Case {
        int w, h;
    } cases[] = {{300, 200}, {90, 240}, {2000, 1}};
    for (const Case& c : cases) {
        PreviewImage image(c.w, c.h, Mixed);
        CButtonEffectDlg dlg;
        ASSERT_EQ(ActAndOK(dlg, 180, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), "ボタン");
            CRect rc;
            d.GetDlgItem(1064)->GetWindowRect(&rc);
            // The static's window rectangle is converted to client coordinates, so the expected
            // offset of 15 is relative to the dialog's client area.
            d.ScreenToClient(&rc);
            EXPECT_EQ(rc.left, 15);
            EXPECT_EQ(rc.top, 15);
            EXPECT_GE(rc.Width(), 1);
            EXPECT_GE(rc.Height(), 1);
            // The aspect ratio is checked only for landscape images. The tolerance allows one
            // pixel of rounding relative to the thumbnail width.
            if (c.w > c.h) {
                EXPECT_NEAR(static_cast<double>(rc.Height()) / rc.Width(), double(c.h) / c.w, 0.02 + 1.0 / rc.Width());
            }
            // The depth slider follows the shorter side. For 300 × 200, side 200 gives a maximum
            // of 100 and a start of 10. For 2000 × 1, side 1 gives a maximum of 0 and a position
            // of 0.
            const int side = std::min(c.w, c.h);
            EXPECT_EQ(Slider(d, 1066)->GetRangeMax(), side / 2);
            EXPECT_EQ(Slider(d, 1066)->GetPos(), side / 20);
            EXPECT_EQ(Slider(d, 1067)->GetPos(), 128);
            EXPECT_EQ(Slider(d, 1068)->GetPos(), 128);
            EXPECT_EQ(d.GetDlgItemTextString(1057), "128");
        }), IDOK);
        EXPECT_EQ(dlg.m_leftRight, 128);
        EXPECT_EQ(dlg.m_topBottom, 128);
    }
}

// The bevel height is the slider times the single-precision scale in
// double: 82 on a 370 x 246 image is a band 52 thumbnail pixels wide (53 in
// float).
TEST(ButtonDialog, BandWidthMultipliesTheScaleInDouble)
{
    // A uniform grey of 100 means any pixel that differs from 100 belongs to the bevel band.
    PreviewImage image(370, 246, [](int, int) { return Grey(100); });
    CButtonEffectDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 180, [&](CDialog& d) {
        UiDriver::SetSliderPos(d, 1066, 82);
        // Asking for a repaint and then repainting makes the thumbnail show the new height of 82.
        static_cast<CButtonEffectDlg&>(d).RequestRepaint();
        Repaint(d);
        // The middle row keeps the probe away from the top and bottom bands, leaving only the left
        // band under test.
        const int mid = ClientSize(d, 1064).cy / 2;
        // Column 51 is the band's last column, lightened to 228; column 52 keeps the grey, so the
        // band is 52 pixels wide (columns 0 to 51).
        EXPECT_EQ(GetRValue(Pixel(d, 1064, 51, mid)), 228);
        EXPECT_EQ(GetRValue(Pixel(d, 1064, 52, mid)), 100);
    }), IDOK);
    EXPECT_EQ(dlg.m_height, 82);
}

TEST(ButtonPreview, IsTheBevelWithRowsFromTheBottom)
{
    // The heights include 0 (no bevel) up to 9, all on a 21 × 15 area.
    for (int H : {0, 1, 4, 9}) {
        MemoryArea in(21, 15, Mixed);
        MemoryArea out(21, 15);
        CButtonEffectDlg dlg;
        dlg.PreviewButton(&in.dc, &out.dc, 21, 15, H, 70, -40);
        SCOPED_TRACE(H);
        ExpectAreaShowsTheOperation(out, in, true, [H](CQzImage& i) { i.ButtonBevel(H, 70, -40); });
    }
}

// ---- pyramid ---------------------------------------------------------------------------

TEST(PyramidDialog, BlockSlidersReRangeTheApex)
{
    PreviewImage image(90, 70, Mixed);
    CPyramidDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 161, [&](CDialog& d) {
        Repaint(d);
        EXPECT_EQ(Title(d), "四角錘");
        // When the dialog opens, the apex slider 1068 runs from 10 to 30 and slider 1069 sits at
        // 20.
        EXPECT_EQ(Slider(d, 1068)->GetRangeMin(), 10);
        EXPECT_EQ(Slider(d, 1068)->GetRangeMax(), 30);
        EXPECT_EQ(Slider(d, 1069)->GetPos(), 20);
        const int runs = static_cast<CPyramidDlg&>(d).PreviewRuns();
        UiDriver::SetSliderPos(d, 1066, 5);
        // The release notification is what re-ranges the apex slider; moving the block slider
        // alone is not enough.
        d.GetDlgItem(1066)->NotifyParent(NM_RELEASEDCAPTURE);
        ExpectRange(d, 1068, 5, 15, 15);
        EXPECT_EQ(Slider(d, 1069)->GetRangeMax(), 30);
        Repaint(d);
        EXPECT_GT(static_cast<CPyramidDlg&>(d).PreviewRuns(), runs);
        // The pyramid dialog disables itself around each preview, so both the dialog and its
        // slider must be enabled again afterwards.
        EXPECT_TRUE(d.IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(1066)->IsWindowEnabled());
    }), IDOK);
    EXPECT_EQ(dlg.m_width, 5);
    // The length was never touched and stays 10. The apex X follows the re-ranged slider to 15.
    EXPECT_EQ(dlg.m_length, 10);
    EXPECT_EQ(dlg.m_apexX, 15);
    EXPECT_EQ(dlg.m_apexY, 20);
}

TEST(PyramidPreview, FacesKeepTheirValuesAndUniformStaysUniform)
{
    MemoryArea uni(50, 45, [](int, int) { return RGB(10, 20, 30); });
    MemoryArea out(50, 45);
    CPyramidDlg dlg;
    // On a uniform colour every face keeps the input value, so the whole output must equal it.
    dlg.PreviewPyramid(&uni.dc, &out.dc, 16, 20, 5, 12, 50, 45);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(out.At(x, y), RGB(10, 20, 30));

    // The preview is the operation on the area's rows from the top with the
    // apex measured from the block's bottom edge.
    MemoryArea in(50, 45, Mixed);
    MemoryArea res(50, 45);
    dlg.PreviewPyramid(&in.dc, &res.dc, 16, 20, 5, 12, 50, 45);
    // The apex is passed as 12 from the block's bottom edge, which becomes 20 − 12 = 8 for
    // Pyramid. The false flag compares rows taken from the top.
    ExpectAreaShowsTheOperation(res, in, false, [](CQzImage& i) { i.Pyramid(16, 20, 5, 20 - 12); });
}

// ---- plate chocolate -------------------------------------------------------------------

TEST(ChocolateDialog, EchoDepthRangeAndFeed)
{
    PreviewImage image(120, 90, Mixed);
    CChocolateDlg dlg;
    // Before the dialog opens, no feed radio has been chosen, so m_feed reads −1.
    EXPECT_EQ(dlg.m_feed, -1);
    ASSERT_EQ(ActAndOK(dlg, 150, [&](CDialog& d) {
        Repaint(d);
        EXPECT_EQ(Title(d), "板チョコ");
        EXPECT_EQ(d.GetDlgItemTextString(1062), "1分の１");
        // The divisor echo 1062 is rewritten on every move of slider 1070.
        UiDriver::SetSliderPos(d, 1070, 3);
        EXPECT_EQ(d.GetDlgItemTextString(1062), "3分の１");
        EXPECT_EQ(Slider(d, 1068)->GetRangeMax(), 20);
        UiDriver::SetSliderPos(d, 1068, 18);
        UiDriver::SetSliderPos(d, 1066, 20);
        d.GetDlgItem(1066)->NotifyParent(NM_RELEASEDCAPTURE);
        // Releasing width 20 halves the depth range to 10 and clamps the depth position from 18
        // down to 10.
        EXPECT_EQ(Slider(d, 1068)->GetRangeMax(), 10);
        EXPECT_EQ(Slider(d, 1068)->GetPos(), 10);
        EXPECT_EQ(d.IsDlgButtonChecked(1059), BST_CHECKED);
        const int runs = dlg.PreviewRuns();
        // The second feed radio sets m_feed to 1 and asks for a fresh preview.
        UiDriver::Click(d, 1060);
        Repaint(d);
        EXPECT_GT(dlg.PreviewRuns(), runs);
    }), IDOK);
    EXPECT_EQ(dlg.m_width, 20);
    EXPECT_EQ(dlg.m_depth, 10);
    EXPECT_EQ(dlg.m_divisor, 3);
    EXPECT_EQ(dlg.m_feed, 1);
}

TEST(ChocolatePreview, DefaultBarsAndStagger)
{
    PreviewImage image(120, 90, Mixed);
    WithDialog<CChocolateDlg>(150, [](CChocolateDlg& dlg, CDialog&) {
        MemoryArea in(60, 50, [](int, int) { return Grey(100); });
        MemoryArea out(60, 50);
        // On grey 100, flat bar interiors stay 100, light edges read 150 and dark edges read 50.
        // Pixel (55, 20) is 150 because the bars repeat every 50 columns, so it falls in the next
        // bar's light edge.
        dlg.PreviewChocolate(&in.dc, &out.dc, 50, 40, 10, 50, 50, -1, 60, 50);
        const struct {
            int x, y, v;
        } px[] = {{20, 20, 100}, {5, 20, 150},  {9, 20, 150}, {10, 20, 100}, {38, 20, 100}, {39, 20, 50},
                  {20, 5, 150},  {20, 30, 50},  {20, 29, 100}, {49, 0, 50},  {48, 0, 150},  {0, 39, 50},
                  {0, 38, 150},  {1, 38, 50},   {55, 20, 150}};
        for (const auto& p : px)
            EXPECT_EQ(GetRValue(out.At(p.x, p.y)), p.v) << p.x << "," << p.y;

        // A depth above half the length (the keyboard can leave one there):
        // the light top band is painted first, the dark bottom band over it.
        MemoryArea deep(60, 15, [](int, int) { return Grey(100); });
        MemoryArea overlap(60, 15);
        dlg.PreviewChocolate(&deep.dc, &overlap.dc, 50, 15, 10, 50, 50, -1, 60, 15);
        EXPECT_EQ(GetRValue(overlap.At(20, 7)), 50);
        EXPECT_EQ(GetRValue(overlap.At(20, 4)), 150);   // top band alone
        EXPECT_EQ(GetRValue(overlap.At(20, 10)), 50);   // bottom band alone

        // N = 2: the second row of bars moves right by W div 2 (flat bars).
        MemoryArea ramp(100, 80, [](int x, int) { return Grey(x); });
        MemoryArea st(100, 80);
        // With depth and both lights at 0, each bar reads the mean of the ramp over its visible
        // part. Bar 0–49 gives 24. The second row is shifted by 25: bar −25–24 gives 12 and bar
        // 25–74 gives 49.
        dlg.PreviewChocolate(&ramp.dc, &st.dc, 50, 40, 0, 0, 0, -2, 100, 80);
        EXPECT_EQ(GetRValue(st.At(30, 5)), 24);
        EXPECT_EQ(GetRValue(st.At(10, 45)), 12);
        EXPECT_EQ(GetRValue(st.At(30, 45)), 49);
    });
}

// ---- cylinder --------------------------------------------------------------------------

TEST(CylinderDialog, RadiosRefreshOrPaintAtOnce)
{
    PreviewImage image(120, 90, Mixed);
    CCylinderDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 151, [&](CDialog& d) {
        Repaint(d);
        EXPECT_EQ(Title(d), "円筒");
        EXPECT_EQ(d.IsDlgButtonChecked(1059), BST_CHECKED);
        // When the dialog opens, radios 1059 and 1072 are checked and echo 1061 reads 50.
        EXPECT_EQ(d.IsDlgButtonChecked(1072), BST_CHECKED);
        EXPECT_EQ(d.GetDlgItemTextString(1061), "50");
        int runs = dlg.PreviewRuns();
        UiDriver::Click(d, 1073);   // paints at once
        // Radio 1073 computes the preview synchronously, so the count rises by exactly one with no
        // repaint needed.
        EXPECT_EQ(dlg.PreviewRuns(), runs + 1);
        runs = dlg.PreviewRuns();
        UiDriver::Click(d, 1072);   // requests a repaint
        Repaint(d);
        EXPECT_GT(dlg.PreviewRuns(), runs);
        // After these clicks, 1073 sets m_roundness to 1 and 1060 sets m_feed to 1, and the
        // divisor slider moves to 4; the width and light stay at their opening values of 100.
        UiDriver::Click(d, 1073);
        UiDriver::Click(d, 1060);
        UiDriver::SetSliderPos(d, 1070, 4);
        EXPECT_EQ(d.GetDlgItemTextString(1062), "4分の１");
    }), IDOK);
    EXPECT_EQ(dlg.m_feed, 1);
    EXPECT_EQ(dlg.m_roundness, 1);
    EXPECT_EQ(dlg.m_width, 100);
    EXPECT_EQ(dlg.m_light, 100);
    EXPECT_EQ(dlg.m_divisor, 4);
}

TEST(CylinderPreview, DefaultsAndShifts)
{
    PreviewImage image(120, 90, Mixed);
    WithDialog<CCylinderDlg>(151, [](CCylinderDlg& dlg, CDialog&) {
        MemoryArea in(100, 50, [](int, int) { return Grey(60); });
        MemoryArea out(100, 50);
        dlg.PreviewCylinder(&in.dc, &out.dc, 100, 50, 100.0, 5.0, 100, 50, 0, -1);
        // On grey 60, the middle row is lit to 160 while the edge rows darken to 35 at the top and
        // 40 at the bottom.
        EXPECT_EQ(GetRValue(out.At(7, 25)), 160);
        EXPECT_EQ(GetRValue(out.At(7, 0)), 35);
        EXPECT_EQ(GetRValue(out.At(7, 49)), 40);

        // N = 3, W = 100, flat: rows of bars start 0, 33, 66 pixels later
        // (means of the ramp x over each bar's visible part).
        MemoryArea ramp(150, 30, [](int x, int) { return Grey(x); });
        MemoryArea st(150, 30);
        // The last argument −3 gives three rows of bars. Light and shading are 0, so flat bars
        // again show the ramp's mean over their visible columns.
        dlg.PreviewCylinder(&ramp.dc, &st.dc, 100, 10, 0.0, 0.0, 150, 30, 0, -3);
        EXPECT_EQ(GetRValue(st.At(0, 5)), 49);      // bar 0..99
        EXPECT_EQ(GetRValue(st.At(0, 15)), 16);     // bar -67..32
        EXPECT_EQ(GetRValue(st.At(40, 15)), 82);    // bar 33..132
        EXPECT_EQ(GetRValue(st.At(0, 25)), 32);     // bar -34..65
    });
}
