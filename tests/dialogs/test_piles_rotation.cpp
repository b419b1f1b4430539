// The roll dialog's rotation modes (3 回転（水平）, 4 回転（垂直）): the
// turn previews against pixels worked out by hand, the opening state with
// the background colour from the profile and its swatch, the preview the
// paint draws, and the colour button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/texture/RollDlg.h"
#include "platform/sys/Profile.h"
#include "tests/dialogs/SprayDialogTestUtil.h"

using namespace spraytest;

namespace {

constexpr COLORREF kBack = RGB(1, 2, 3);
constexpr int B = -1;   // the background in the tables

// Lines of grey 20i + 10. At 45 degrees a line of 8 has its middle at 4 and
// 2 positions each side (trunc(4 cos 45)): positions 2, 3 read 1, 2 and gain
// 37.5 sin 45 x (4 - u) (x = 300 over 8 pixels), 5 reads 5 and loses
// 37.5 sin 45; 0, 1, 6, 7 are the background. A line of 7 (middle 3) reads
// 0, 1, 3, 4, 5 at positions 1..5.
TEST(RollRotation, TurnedLinesWorkedByHand)
{
    struct Case {
        const char* name;
        int n;
        double x;
        int angle;
        std::vector<int> want;
    };
    const std::vector<Case> cases = {
        {"45", 8, 300.0, 45, {B, B, 109, 103, 90, 83, B, B}},
        {"-45 darkens the near half", 8, 300.0, -45, {B, B, 0, 0, 90, 136, B, B}},
        {"0 keeps the line", 8, 300.0, 0, {10, 30, 50, 70, 90, 110, 130, 150}},
        {"odd line, no shade", 7, 0.0, 45, {B, 10, 30, 70, 90, 110, B}},
        {"one pixel", 1, 300.0, 89, {10}},
    };
    for (const Case& c : cases)
        for (const bool horizontal : {true, false}) {
            // Two lines side by side, the second 1 brighter.
            const int w = horizontal ? c.n : 2, h = horizontal ? 2 : c.n;
            auto colour = [&](int x, int y) { return Grey(20 * (horizontal ? x : y) + 10 + (horizontal ? y : x)); };
            MemoryArea mem(w, h, colour);
            MemoryArea out(w, h, [](int, int) { return RGB(200, 200, 200); });
            CRollDlg dlg;
            if (horizontal)
                dlg.PreviewRotateHorizontal(&mem.dc, &out.dc, 1.0, w, h, c.x, c.angle, kBack);
            else
                dlg.PreviewRotateVertical(&mem.dc, &out.dc, 1.0, w, h, c.x, c.angle, kBack);
            for (int line = 0; line < 2; ++line)
                for (int i = 0; i < c.n; ++i) {
                    const COLORREF got = horizontal ? out.At(i, line) : out.At(line, i);
                    const int v = c.want[static_cast<size_t>(i)];
                    // The second line is 1 brighter where it is read unchanged or shaded.
                    const COLORREF want = v == B ? kBack : Grey(v == 0 ? 0 : v + line);
                    EXPECT_EQ(got, want) << c.name << (horizontal ? " horizontal" : " vertical") << " line " << line
                                         << " at " << i;
                }
        }
}

TEST(RollRotation, OpeningStateSwatchAndPreview)
{
    const int W = 120, H = 90;
    PreviewImage image(W, H, Mottled);
    WriteProfileInt("color", "kaiten_h", static_cast<int>(RGB(10, 20, 30)));
    struct Case {
        int mode;
        const char* title;
        COLORREF colour;
        double sign;   // x = sign x 10 x 陰影
    };
    for (const Case& c : {Case{3, "回転（水平）", RGB(10, 20, 30), 10.0}, Case{4, "回転（垂直）", RGB(255, 255, 255), -10.0}}) {
        CRollDlg dlg;
        dlg.m_mode = c.mode;
        EXPECT_EQ(ActAndOK(dlg, 198, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), c.title);
            ExpectRange(d, 1066, 0, 100, 30);
            ExpectRange(d, 1067, -89, 89, 45);
            EXPECT_EQ(d.GetDlgItemTextString(1056), "45");
            for (int id : {1059, 1206, 1048})
                EXPECT_TRUE(Visible(d, id)) << id;
            EXPECT_EQ(dlg.m_color, c.colour);
            const CSize sw = ClientSize(d, 1048);
            EXPECT_EQ(Pixel(d, 1048, 1, 1), c.colour);
            EXPECT_EQ(Pixel(d, 1048, sw.cx - 2, sw.cy - 2), c.colour);

            UiDriver::SetSliderPos(d, 1066, 60);
            UiDriver::SetSliderPos(d, 1067, -20);
            dlg.RequestRepaint();
            Repaint(d);
            // The whole image at the thumbnail's scale, turned.
            const CSize tc = ClientSize(d, 1064);
            const float s = CEffectPreviewDlg::Scale(tc.cx, tc.cy, W, H);
            const int w = static_cast<int>(W * static_cast<double>(s));
            const int h = static_cast<int>(H * static_cast<double>(s));
            MemoryArea mem(tc.cx, tc.cy);
            mem.dc.FillSolidRect(0, 0, tc.cx, tc.cy, RGB(0, 0, 0));
            image->Draw(&mem.dc, s);
            MemoryArea want(w, h);
            CRollDlg ref;
            if (c.mode == 3)
                ref.PreviewRotateHorizontal(&mem.dc, &want.dc, s, w, h, c.sign * 60, -20, c.colour);
            else
                ref.PreviewRotateVertical(&mem.dc, &want.dc, s, w, h, c.sign * 60, -20, c.colour);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(Pixel(d, 1064, x, y), want.At(x, y)) << c.mode << " at " << x << "," << y;
        }), IDOK);
        EXPECT_EQ(dlg.m_shade, 60);
        EXPECT_EQ(dlg.m_angle, -20);
    }
}

// The colour is stored under the mode's key as soon as the colour dialog
// closes with OK, even when the dialog is then cancelled; Cancel keeps it;
// the roll modes have no colour.
TEST(RollRotation, ColourButton)
{
    PreviewImage image(40, 30, Mottled);
    const COLORREF chosen = RGB(200, 40, 90);
    CRollDlg dlg;
    dlg.m_mode = 4;
    UiDriver ui;
    COLORREF initial = 0;
    ui.AnswerColorDialog(std::nullopt, [&](COLORREF i) { initial = i; });
    ui.AnswerColorDialog(chosen);
    ui.OnDialog(198, [&](CDialog& d) {
        UiDriver::Click(d, 1059);
        EXPECT_EQ(GetProfileInt("color", "kaiten_v", -7), -7);
        UiDriver::Click(d, 1059);
        EXPECT_EQ(static_cast<COLORREF>(GetProfileInt("color", "kaiten_v", -7)), chosen);
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1048, 2, 2), chosen);
        UiDriver::PressCancel(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(initial, RGB(255, 255, 255));
    EXPECT_EQ(dlg.m_color, chosen);
    EXPECT_EQ(static_cast<COLORREF>(GetProfileInt("color", "kaiten_v", -7)), chosen);

    CRollDlg roll;
    roll.m_mode = 1;
    UiDriver none;   // a colour dialog would fail the test
    none.OnDialog(198, [&](CDialog& d) {
        roll.OnColorButton();
        UiDriver::PressCancel(d);
    });
    EXPECT_EQ(roll.DoModal(), IDCANCEL);
}

}  // namespace
