// The liquid dialog: the opening state of its modes, the echoes, and the
// molten-metal and illustration previews.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/drawstyle/LiquidDlg.h"
#include "tests/dialogs/PreviewTestUtil.h"
#include "tests/support/TestPictures.h"

using namespace preview_test;

namespace {

// Holds the expected opening per mode: the caption, the label of slider 1066, and the ranges of
// the softness (1066) and gloss (1067) sliders. Both sliders open at their low ends.
struct Opening {
    int mode;
    std::string caption;
    std::string softLabel;
    int softLo, softHi;
    int glossLo, glossHi;
};

// Opens the dialog in `mode` on the installed image, runs `check` on it, then Cancel.
void WithDialog(int mode, const std::function<void(CLiquidDlg&, CDialog&)>& check)
{
    // Forwards to the shared helper with template 177, so each test supplies only the mode and its
    // check.
    preview_test::WithDialog<CLiquidDlg>(177, mode, check);
}

}  // namespace

TEST(LiquidDlg, OpensEachModeAtTheSliderMinimaAndReturnsThemOnOK)
{
    PreviewImage img(40, 36, Busy);
    const std::vector<Opening> cases = {
        {0, "溶けた金属（グレー）", "やわらかさ", 1, 5, 10, 70},
        {1, "溶けた金属（カラー）", "やわらかさ", 1, 5, 10, 70},
        {2, "イラスト", "効果", 31, 150, 30, 70},
    };
    for (const Opening& c : cases) {
        SCOPED_TRACE(c.caption);
        CLiquidDlg dlg;
        // The constructor leaves mode -1 and both members 0. The mode is set before DoModal so the
        // opening can read it.
        EXPECT_EQ(dlg.m_mode, -1);
        EXPECT_EQ(dlg.m_softness, 0);
        EXPECT_EQ(dlg.m_gloss, 0);
        dlg.m_mode = c.mode;
        ASSERT_EQ(ActAndOK(dlg, 177, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowTextString(), c.caption);
            // The statics have fixed sizes, 201 x 161 and 167 x 159, independent of the 40 x 36
            // picture.
            EXPECT_EQ(ClientSize(d, 1063), CSize(201, 161));
            EXPECT_EQ(ClientSize(d, 1064), CSize(167, 159));
            ExpectRange(d, 1066, c.softLo, c.softHi, c.softLo);
            ExpectRange(d, 1067, c.glossLo, c.glossHi, c.glossLo);
            EXPECT_EQ(UiDriver::Text(d, 1202), c.softLabel);
            EXPECT_EQ(UiDriver::Text(d, 1203), "光沢");
            // Every mode echoes "1" and "0" at opening, even mode 2 with minima 31 and 30, because
            // the echo subtracts a per-mode offset.
            EXPECT_EQ(UiDriver::Text(d, 1055), "1");
            EXPECT_EQ(UiDriver::Text(d, 1056), "0");
            EXPECT_GE(dlg.PreviewRuns(), 1);
            EXPECT_GT(dlg.LastPreviewWaitDepth(), 0);
        }), IDOK);
        // OK returns the opening slider positions, which are the minima, as the members.
        EXPECT_EQ(dlg.m_softness, c.softLo);
        EXPECT_EQ(dlg.m_gloss, c.glossLo);
    }
}

TEST(LiquidDlg, EchoesFollowTheSlidersWithTheModeOffset)
{
    PreviewImage img(20, 20, Busy);
    struct Case {
        int mode, soft, gloss;
        const char* softEcho;
        const char* glossEcho;
    };
    // Modes 0 and 1 echo softness unchanged and gloss minus 10 (70 gives 60, 40 gives 30). Mode 2
    // subtracts 30 from both (150 gives 120, 70 gives 40).
    for (const Case& c : std::vector<Case>{{0, 5, 70, "5", "60"}, {1, 3, 40, "3", "30"}, {2, 150, 70, "120", "40"}}) {
        SCOPED_TRACE(c.mode);
        WithDialog(c.mode, [&](CLiquidDlg&, CDialog& d) {
            UiDriver::SetSliderPos(d, 1066, c.soft);
            UiDriver::SetSliderPos(d, 1067, c.gloss);
            EXPECT_EQ(UiDriver::Text(d, 1055), c.softEcho);
            EXPECT_EQ(UiDriver::Text(d, 1056), c.glossEcho);
        });
    }
}

TEST(LiquidDlg, OtherModeKeepsTheTemplateAndPreviewsNothing)
{
    PreviewImage img(20, 20, [](int, int) { return RGB(0, 0, 0); });
    // Mode -1 matches no mode, so the template's caption and label stay as they are and no preview
    // covers the black picture.
    WithDialog(-1, [&](CLiquidDlg&, CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), "液体");
        EXPECT_EQ(UiDriver::Text(d, 1202), "やわらかさ");
        // The unprocessed region stays.
        EXPECT_EQ(Pixel(d, 1063, 10, 10), RGB(0, 0, 0));
    });
}

TEST(LiquidDlg, IllustrationPreviewBlendsTheToneCurvedGrey)
{
    PreviewImage img(40, 36, Busy);
    WithDialog(2, [&](CLiquidDlg&, CDialog& d) {
        // One pixel of the Busy picture pins the illustration output at the opening slider
        // positions.
        EXPECT_EQ(Pixel(d, 1063, 0, 15), RGB(76, 118, 146));
    });
    // White stays white, black becomes 9, pure red (234, 10, 10) at weight 31 and factor 50; no band.
    struct Case {
        COLORREF in, out;
    };
    for (const Case& c : std::vector<Case>{{RGB(255, 255, 255), RGB(255, 255, 255)},
                                           {RGB(0, 0, 0), RGB(9, 9, 9)},
                                           {RGB(255, 0, 0), RGB(234, 10, 10)}}) {
        // A uniform 12 x 12 picture is sampled at corners, edges and centre. Every sample must
        // equal c.out, so the illustration draws no border band.
        PreviewImage flat(12, 12, [&](int, int) { return c.in; });
        WithDialog(2, [&](CLiquidDlg&, CDialog& d) {
            for (int y : {0, 6, 11})
                for (int x : {0, 6, 11})
                    EXPECT_EQ(Pixel(d, 1063, x, y), c.out) << x << "," << y;
        });
    }
}

TEST(LiquidDlg, MetalPreviewKeepsAWhiteBandAndMapsTheInteriorThroughTheCurve)
{
    // A uniform region keeps its value through the passes; then the curve.
    struct Case {
        int mode;
        COLORREF in;
        int gloss, passes;
        COLORREF out;
    };
    const std::vector<Case> cases = {
        {0, RGB(0, 0, 0), 10, 1, RGB(3, 3, 3)},
        {1, RGB(0, 0, 0), 70, 5, RGB(219, 219, 219)},
        {1, RGB(255, 0, 0), 10, 2, RGB(255, 3, 3)},
        {0, RGB(255, 0, 0), 10, 1, RGB(24, 24, 24)},
        {0, RGB(23, 23, 23), 70, 1, RGB(241, 241, 241)},   // 23 greys to 22: T[22]
        {1, RGB(255, 255, 255), 40, 3, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " gloss " << c.gloss);
        // The picture is 30 x 24, so a 5-pixel band leaves a 20 x 14 interior.
        PreviewImage flat(30, 24, [&](int, int) { return c.in; });
        WithDialog(c.mode, [&](CLiquidDlg& dlg, CDialog& d) {
            UiDriver::SetSliderPos(d, 1066, c.passes);
            UiDriver::SetSliderPos(d, 1067, c.gloss);
            // RequestRepaint makes the next paint recompute with the new slider positions.
            dlg.RequestRepaint();
            Repaint(d);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 30; ++x) {
                    // The band is 5 pixels on each side: x < 5 or x >= 25 of 30, and y < 5 or y >=
                    // 19 of 24.
                    const bool band = x < 5 || x >= 25 || y < 5 || y >= 19;
                    ASSERT_EQ(Pixel(d, 1063, x, y), band ? RGB(255, 255, 255) : c.out) << x << "," << y;
                }
        });
    }
}

TEST(LiquidDlg, MetalPreviewOfSmallRegionsIsWhiteAndGreyModeShowsOnlyGreys)
{
    {
        // In a 10 x 10 region the two 5-pixel bands meet, so no interior remains and every pixel
        // is white.
        PreviewImage small(10, 10, Busy);
        WithDialog(1, [&](CLiquidDlg&, CDialog& d) {
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    ASSERT_EQ(Pixel(d, 1063, x, y), RGB(255, 255, 255)) << x << "," << y;
        });
    }
    PreviewImage img(40, 36, Busy);
    WithDialog(0, [&](CLiquidDlg&, CDialog& d) {
        // These loops cover the interior of 40 x 36 inside the 5-pixel band, x 5..34 and y 5..30.
        // In grey mode each pixel there must have R = G = B.
        for (int y = 5; y < 31; ++y)
            for (int x = 5; x < 35; ++x) {
                const COLORREF c = Pixel(d, 1063, x, y);
                ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << x << "," << y;
            }
    });
}

TEST(LiquidDlg, DragShowsTheRawRegionAndTheReleaseThePreview)
{
    // A 300 x 250 black picture; pressing on the thumbnail 1064 starts a drag of the previewed
    // region.
    PreviewImage img(300, 250, [](int, int) { return RGB(0, 0, 0); });
    WithDialog(0, [&](CLiquidDlg& dlg, CDialog& d) {
        const CPoint p = OnStatic(d, 1064, 10, 100);
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseMove(d, p.x + 1, p.y + 1);
        Repaint(d);
        // During the drag the preview shows the raw region, so black stays black.
        EXPECT_EQ(Pixel(d, 1063, 50, 50), RGB(0, 0, 0));
        const int runs = dlg.PreviewRuns();
        UiDriver::MouseUp(d, p.x + 1, p.y + 1);
        Repaint(d);
        // One paint, one preview: the paint's own window update computes nothing twice.
        EXPECT_EQ(dlg.PreviewRuns(), runs + 1);
        // After the release black maps to (3,3,3), the same as the mode 0 gloss 10 metal case, and
        // column 2 lies in the white band.
        EXPECT_EQ(Pixel(d, 1063, 50, 50), RGB(3, 3, 3));
        EXPECT_EQ(Pixel(d, 1063, 2, 50), RGB(255, 255, 255));
        dlg.RequestRepaint();
        Repaint(d);
        EXPECT_EQ(dlg.PreviewRuns(), runs + 2);
    });
}
