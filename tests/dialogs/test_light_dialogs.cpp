// The light and material dialogs: the glow and glint previews behind their
// check box and bar, the angle echoes, the glint directions on the block
// against the operations, the light source dialog's ranges, light position
// and colours per mode, and the metal dialog's echo and preview.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/texture/LightDlgs.h"
#include "image/QzImage.h"
#include "platform/sys/Profile.h"
#include "tests/dialogs/SprayDialogTestUtil.h"

using namespace spraytest;

namespace {

CProgressCtrl* Bar(CWnd& d) { return static_cast<CProgressCtrl*>(d.GetDlgItem(1186)); }

double Theta(int deg) { return deg * 3.14159265358979 * 0.005555555555555556; }

// A dark picture with a few bright points.
COLORREF Dots(int x, int y)
{
    if ((x == 10 && y == 50) || (x == 30 && y == 20) || (x == 31 && y == 21))
        return RGB(255, 240, 200);
    return RGB(40, 60, 80);
}

}  // namespace

// ---- glow and glints ---------------------------------------------------------------------

TEST(LightDiffusionDialogs, OpenWithTheirRangesEchoesAndPreviewOff)
{
    struct Case {
        UINT tpl;
        const char* title;
        std::function<std::unique_ptr<CEffectPreviewDlg>()> make;
        std::vector<std::pair<int, std::string>> echoes;   // edit, text at opening
        int threshold;
    } cases[] = {
        {160, "クラウド", Make<CCloudDlg>(), {{1055, "20"}, {1056, "255"}}, 1067},
        {157, "ライン", Make<CLightLineDlg>(),
         {{1055, "20"}, {1056, "0°"}, {1057, "255"}}, 1068},
        {158, "クロス", Make<CLightCrossDlg>(),
         {{1055, "20"}, {1056, "45°"}, {1057, "-45°"}, {1061, "255"}}, 1069},
        {159, "スノー", Make<CLightSnowDlg>(),
         {{1055, "20"}, {1056, "-30°"}, {1057, "30°"}, {1061, "90°"}, {1062, "255"}}, 1070},
    };
    PreviewImage image(80, 60, Dots);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto dlg = c.make();
        ASSERT_EQ(ActAndOK(*dlg, c.tpl, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), c.title);
            ExpectTexts(d, c.echoes);
            EXPECT_EQ(Slider(d, 1066)->GetRangeMin(), 1);
            EXPECT_EQ(Slider(d, 1066)->GetRangeMax(), 150);
            EXPECT_EQ(Slider(d, c.threshold)->GetRangeMin(), 0);
            EXPECT_EQ(Slider(d, c.threshold)->GetRangeMax(), 255);
            for (int id = 1067; id < c.threshold; ++id) {
                EXPECT_EQ(Slider(d, id)->GetRangeMin(), -90);
                EXPECT_EQ(Slider(d, id)->GetRangeMax(), 90);
            }
            EXPECT_EQ(d.IsDlgButtonChecked(1192), static_cast<UINT>(BST_UNCHECKED));
            EXPECT_FALSE(Visible(d, 1186));
            EXPECT_EQ(dlg->PreviewRuns(), 0);
            // The unprocessed region: the dot at (10, 50) is at (10, 9) of the area.
            EXPECT_EQ(Pixel(d, 1063, 11, 9), RGB(40, 60, 80));
            EXPECT_EQ(Pixel(d, 1063, 10, 9), RGB(255, 240, 200));
            if (c.threshold > 1068) {
                UiDriver::SetSliderPos(d, 1068, -45);
                Repaint(d);
                EXPECT_EQ(UiDriver::Text(d, 1057), "-45°");
            }
        }), IDOK) << c.title;
    }
}

TEST(LightDiffusionDialogs, CheckShowsTheBarAndAReleaseComputesThePreview)
{
    PreviewImage image(80, 60, Dots);
    CCloudDlg dlg;
    CheckAndCancel(dlg, 160, [&](CDialog& d) {
        Repaint(d);
        UiDriver::Click(d, 1192);
        Repaint(d);
        EXPECT_TRUE(Visible(d, 1186));
        EXPECT_EQ(Bar(d)->GetPos(), 0);
        EXPECT_EQ(dlg.PreviewRuns(), 0);   // the check alone computes nothing
        UiDriver::SetSliderPos(d, 1066, 3);   // a keyboard move: no preview
        Repaint(d);
        EXPECT_EQ(dlg.PreviewRuns(), 0);
        UiDriver::ClickSliderAt(d, 1067, ClientSize(d, 1067).cx - 2);   // release at the right end
        Repaint(d);
        EXPECT_GE(dlg.PreviewRuns(), 1);
        EXPECT_EQ(dlg.SliderPos(1067), 255);
        EXPECT_EQ(Bar(d)->GetPos(), 60);   // one step per row of the 80 x 60 block
        EXPECT_TRUE(d.IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        // The neighbour of the dot: trunc(255 / 3 x 2 + 40 / 3) = 183.
        EXPECT_EQ(GetRValue(Pixel(d, 1063, 11, 9)), 183);
        // Off again: the bar goes, the next paint shows the region untreated.
        UiDriver::Click(d, 1192);
        EXPECT_FALSE(Visible(d, 1186));
        dlg.RequestRepaint();
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1063, 11, 9), RGB(40, 60, 80));
    });
}

// The dialogs disable themselves around a preview: enabling them again
// repaints them but must not compute the preview again. A slider release or
// a drag end computes it exactly once, then the idle dialog computes nothing.
TEST(LightDiffusionDialogs, OneComputationPerRequestAndNoneWhileIdle)
{
    PreviewImage image(300, 200, Dots);
    const struct {
        UINT tpl;
        std::function<std::unique_ptr<CEffectPreviewDlg>()> make;
    } cases[] = {
        {160, Make<CCloudDlg>()},
        {157, Make<CLightLineDlg>()},
        {158, Make<CLightCrossDlg>()},
        {159, Make<CLightSnowDlg>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tpl);
        auto dlg = c.make();
        CheckAndCancel(*dlg, c.tpl, [&](CDialog& d) {
            Idle(d);
            UiDriver::Click(d, 1192);
            Idle(d);
            EXPECT_EQ(dlg->PreviewRuns(), 0);
            UiDriver::ClickSliderAt(d, 1066, 5);
            Idle(d);
            EXPECT_EQ(dlg->PreviewRuns(), 1);
            EXPECT_TRUE(d.IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(1066)->IsWindowEnabled());
            const CPoint p = OnStatic(d, 1064, 20, 30);
            UiDriver::MouseDown(d, p.x, p.y);
            UiDriver::MouseUp(d, p.x + 5, p.y);
            Idle(d);
            EXPECT_EQ(dlg->PreviewRuns(), 2);
            EXPECT_TRUE(d.IsWindowEnabled());
        });
    }
}

TEST(LightDiffusionPreview, GlintAtThirtyDegreesRisesToTheRight)
{
    // A white dot at (5, 5) of a black block: dx = 2 gives dy = trunc(2 tan 30)
    // = 1 upward on screen, that is one row nearer the top.
    MemoryArea in(11, 11, [](int x, int y) { return x == 5 && y == 5 ? Grey(255) : Grey(0); });
    MemoryArea out(11, 11);
    CLightLineDlg dlg;
    dlg.PreviewGlint(&in.dc, &out.dc, 4, {-30}, 255, 11, 11);   // the paint negates the angle
    EXPECT_EQ(GetRValue(out.At(7, 4)), 112);
    EXPECT_EQ(GetRValue(out.At(3, 6)), 112);
    EXPECT_EQ(GetRValue(out.At(7, 6)), 0);
    EXPECT_EQ(GetRValue(out.At(6, 5)), 191);
}

TEST(LightDiffusionPreview, BlocksEqualTheOperationsWithTheAnglesNegated)
{
    MemoryArea in(23, 17, [](int x, int y) { return (x * 7 + y * 3) % 11 == 0 ? RGB(250, 200, 30) : Mixed(x, y); });
    struct Case {
        const char* name;
        std::vector<int> angles;   // degrees as the sliders give them
        std::function<void(CQzImage&)> op;
    } cases[] = {
        {"cloud", {}, [](CQzImage& i) { i.LightCloud(5, 200); }},
        {"line", {30}, [](CQzImage& i) { i.LightLine(5, Theta(30), 200); }},
        {"cross", {45, -45}, [](CQzImage& i) { i.LightCross(5, Theta(45), Theta(-45), 200); }},
        {"snow", {-30, 30, 90}, [](CQzImage& i) { i.LightSnow(5, Theta(-30), Theta(30), Theta(90), 200); }},
    };
    for (const Case& c : cases) {
        MemoryArea out(23, 17);
        CLightSnowDlg dlg;
        if (c.angles.empty()) {
            dlg.PreviewCloud(&in.dc, &out.dc, 5, 200, 23, 17);
        } else {
            std::vector<int> negated;
            for (int a : c.angles)
                negated.push_back(-a);
            dlg.PreviewGlint(&in.dc, &out.dc, 5, negated, 200, 23, 17);
        }
        ExpectAreaShowsTheOperation(out, in, true, c.op, c.name);
    }
}

// ---- light source ------------------------------------------------------------------------

TEST(LightSourceDialog, RangesTitlesAndLabelsPerMode)
{
    struct Case {
        int mode;
        int iw, ih;
        const char* title;
        const char* label;
        const char* group;
        int sizeMax, sizePos, spreadMax, spreadPos;
    } cases[] = {
        {0, 400, 300, "光源を追加（球体）", "光源の大きさ", "光源の色", 50, 25, 500, 250},
        {1, 400, 300, "光源を追加（クロスレーザー）", "光源の大きさ", "光源の色", 50, 25, 500, 250},
        {2, 640, 480, "額縁", "額縁の幅", "額縁の色", 240, 24, -1, -1},
    };
    for (const Case& c : cases) {
        PreviewImage image(c.iw, c.ih, Mixed);
        CLightSourceDlg dlg;
        dlg.m_mode = c.mode;
        ASSERT_EQ(ActAndOK(dlg, 174, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), c.title);
            EXPECT_EQ(d.GetDlgItemTextString(1185), c.label);
            EXPECT_EQ(d.GetDlgItemTextString(1204), c.group);
            EXPECT_EQ(Slider(d, 1066)->GetRangeMax(), c.sizeMax);
            EXPECT_EQ(Slider(d, 1066)->GetPos(), c.sizePos);
            EXPECT_EQ(Visible(d, 1067), c.mode != 2);
            EXPECT_EQ(Visible(d, 1056), c.mode != 2);
            if (c.mode != 2) {
                EXPECT_EQ(Slider(d, 1067)->GetRangeMax(), c.spreadMax);
                EXPECT_EQ(Slider(d, 1067)->GetPos(), c.spreadPos);
            }
            EXPECT_GE(dlg.PreviewRuns(), 1);
        }), IDOK);
        EXPECT_EQ(dlg.m_lightX, c.iw / 2);
        EXPECT_EQ(dlg.m_lightY, c.ih / 2);
        EXPECT_EQ(dlg.m_size, c.sizePos);
    }
}

TEST(LightSourceDialog, ThumbnailFittedAndTheLightMovedOnRelease)
{
    PreviewImage image(400, 300, [](int, int) { return Grey(0); });
    CLightSourceDlg dlg;
    dlg.m_mode = 0;
    WriteProfileInt("color", "Light1_kyu", 0x00FFFFFF);
    ASSERT_EQ(ActAndOK(dlg, 174, [&](CDialog& d) {
        Repaint(d);
        const CPoint origin = OnStatic(d, 1064, 0, 0);
        EXPECT_EQ(origin, CPoint(30, 30));
        const CSize size = ClientSize(d, 1064);
        const float s = CEffectPreviewDlg::Scale(size.cx, size.cy, 400, 300);
        // The centre light is white on the black picture.
        const int cx = static_cast<int>(200 * s), cy = size.cy - 1 - static_cast<int>(150 * s);
        EXPECT_EQ(Pixel(d, 1064, cx, cy), Grey(255));
        // Press on the thumbnail, release left of it: the light leaves the image.
        UiDriver::MouseDown(d, origin.x + 5, origin.y + 5);
        UiDriver::MouseUp(d, origin.x - 20, origin.y + 5);
        Repaint(d);
        EXPECT_LT(dlg.m_lightX, 0);
        EXPECT_EQ(dlg.m_lightX, static_cast<int>(-20 / s));
        EXPECT_EQ(dlg.m_lightY, 300 - static_cast<int>(5 / s));
        // A release with no press first changes nothing.
        UiDriver::MouseUp(d, origin.x + 50, origin.y + 50);
        EXPECT_EQ(dlg.m_lightX, static_cast<int>(-20 / s));
    }), IDOK);
}

// The opening, a release on the thumbnail and a new colour compute the
// preview once each; the idle dialog computes nothing.
TEST(LightSourceDialog, OneComputationPerRequestAndNoneWhileIdle)
{
    PreviewImage image(400, 300, Mixed);
    CLightSourceDlg dlg;
    dlg.m_mode = 1;
    UiDriver ui;
    ui.AnswerColorDialog(RGB(200, 10, 10));
    ui.OnDialog(174, [&](CDialog& d) {
        Idle(d);
        EXPECT_EQ(dlg.PreviewRuns(), 1);
        const CPoint p = OnStatic(d, 1064, 40, 30);
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseUp(d, p.x, p.y);
        Idle(d);
        EXPECT_EQ(dlg.PreviewRuns(), 2);
        UiDriver::Click(d, 1057);
        Idle(d);
        EXPECT_EQ(dlg.PreviewRuns(), 3);
        UiDriver::PressCancel(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The light position divides by the single-precision scale in double: 12
// thumbnail pixels in on a 340 x 255 image are image column 16 (17 in float).
TEST(LightSourceDialog, ReleaseDividesByTheScaleInDouble)
{
    PreviewImage image(340, 255, [](int, int) { return Grey(0); });
    CLightSourceDlg dlg;
    dlg.m_mode = 0;
    ASSERT_EQ(ActAndOK(dlg, 174, [&](CDialog& d) {
        Repaint(d);
        const CPoint origin = OnStatic(d, 1064, 0, 0);
        UiDriver::MouseDown(d, origin.x + 12, origin.y + 12);
        UiDriver::MouseUp(d, origin.x + 12, origin.y + 12);
        Repaint(d);
        EXPECT_EQ(dlg.m_lightX, 16);
        EXPECT_EQ(dlg.m_lightY, 255 - 16);
    }), IDOK);
}

// The preview's light position is the single-precision scale times the
// image position in double: on 284 x 213 (thumbnail 240 x 180) the centre
// column 142 is preview column 119 (120 in float), so the round light is
// symmetric about column 119 on its row (89 from the bottom).
TEST(LightSourceDialog, PreviewPositionMultipliesTheScaleInDouble)
{
    PreviewImage image(284, 213, [](int, int) { return Grey(0); });
    WriteProfileInt("color", "Light1_kyu", 0x00FFFFFF);
    CLightSourceDlg dlg;
    dlg.m_mode = 0;
    CheckAndCancel(dlg, 174, [&](CDialog& d) {
        Repaint(d);
        ASSERT_EQ(ClientSize(d, 1064), CSize(240, 180));
        const int row = 180 - 1 - 89;
        EXPECT_EQ(Pixel(d, 1064, 119, row), Grey(255));
        for (int k : {15, 20, 40}) {
            EXPECT_LT(GetRValue(Pixel(d, 1064, 119 + k, row)), 255) << k;
            EXPECT_EQ(Pixel(d, 1064, 119 - k, row), Pixel(d, 1064, 119 + k, row)) << k;
        }
    });
}

TEST(LightSourceDialog, LongImageKeepsAPixelOfThumbnail)
{
    PreviewImage image(4000, 10, Mixed);
    CLightSourceDlg dlg;
    dlg.m_mode = 1;
    ASSERT_EQ(ActAndOK(dlg, 174, [&](CDialog& d) {
        Repaint(d);
        const CSize size = ClientSize(d, 1064);
        EXPECT_GE(size.cy, 1);
        const CPoint origin = OnStatic(d, 1064, 0, 0);
        UiDriver::MouseDown(d, origin.x, origin.y);
        UiDriver::MouseUp(d, origin.x + 3, origin.y + 40);
        Repaint(d);
    }), IDOK);
}

TEST(LightSourceDialog, ColourStoredAtOnceAndPerMode)
{
    PreviewImage image(60, 40, Mixed);
    for (int mode : {0, 1, 2}) {
        for (int m : {0, 1, 2})
            WriteProfileInt("color", CLightSourceDlg::ColorKey(m), 0x00FFFFFF);
        CLightSourceDlg dlg;
        dlg.m_mode = mode;
        UiDriver ui;
        ui.AnswerColorDialog(RGB(10, 20, 30), [](COLORREF initial) { EXPECT_EQ(initial, 0x00FFFFFFu); });
        ui.OnDialog(174, [&](CDialog& d) {
            Repaint(d);
            UiDriver::Click(d, 1057);
            Repaint(d);
            EXPECT_EQ(Pixel(d, 1048, 3, 3), RGB(10, 20, 30));
            UiDriver::PressCancel(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        for (int m : {0, 1, 2})
            EXPECT_EQ(GetProfileInt("color", CLightSourceDlg::ColorKey(m), 0),
                      m == mode ? static_cast<int>(RGB(10, 20, 30)) : 0x00FFFFFF)
                << "mode " << mode << " key " << m;
    }
    EXPECT_STREQ(CLightSourceDlg::ColorKey(0), "Light1_kyu");
    EXPECT_STREQ(CLightSourceDlg::ColorKey(1), "Light1_cross");
    EXPECT_STREQ(CLightSourceDlg::ColorKey(2), "Light1_gaku");
}

TEST(LightSourcePreview, RoutinesEqualTheOperationsWithRowsFromTheBottom)
{
    MemoryArea in(21, 15, Mixed);
    struct Case {
        const char* name;
        std::function<void(CLightSourceDlg&, MemoryArea&)> preview;
        std::function<void(CQzImage&)> op;
    } cases[] = {
        {"sphere",
         [&](CLightSourceDlg& d, MemoryArea& o) { d.PreviewSphereLight(&in.dc, &o.dc, 21, 15, 6, 4, 9, 3, 250, 10, 90); },
         [](CQzImage& i) { i.LightSourceSphere(6, 4, 9, 3, 250, 10, 90); }},
        {"cross laser",
         [&](CLightSourceDlg& d, MemoryArea& o) { d.PreviewCrossLaser(&in.dc, &o.dc, 21, 15, 6, 4, 9, 3, 250, 10, 90); },
         [](CQzImage& i) { i.LightSourceCrossLaser(6, 4, 9, 3, 250, 10, 90); }},
        {"frame", [&](CLightSourceDlg& d, MemoryArea& o) { d.PreviewFrame(&in.dc, &o.dc, 21, 15, 3, 250, 10, 90); },
         [](CQzImage& i) { i.PictureFrame(3, 250, 10, 90); }},
    };
    for (const Case& c : cases) {
        MemoryArea out(21, 15);
        CLightSourceDlg dlg;
        c.preview(dlg, out);
        ExpectAreaShowsTheOperation(out, in, true, c.op, c.name);
    }
}

// ---- metal -------------------------------------------------------------------------------

TEST(MetalDialog, EchoTitleAndPreviewPerMode)
{
    struct Case {
        int mode;
        const char* title;
        COLORREF colour;     // of the whole picture
        COLORREF atOpening;  // preview at gloss 10 (factor 70)
    } cases[] = {
        {1, "金属（グレー）", Grey(128), Grey(122)},
        {0, "金属（カラー）", RGB(0, 36, 128), RGB(3, 255, 122)},
        {7, "金属化", Grey(128), Grey(122)},
    };
    for (const Case& c : cases) {
        PreviewImage image(50, 40, [&](int, int) { return c.colour; });
        CMetalDlg dlg;
        dlg.m_mode = c.mode;
        ASSERT_EQ(ActAndOK(dlg, 176, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), c.title);
            EXPECT_EQ(UiDriver::Text(d, 1055), "0");
            EXPECT_EQ(Slider(d, 1066)->GetRangeMin(), 10);
            EXPECT_EQ(Slider(d, 1066)->GetRangeMax(), 70);
            EXPECT_EQ(Pixel(d, 1063, 4, 4), c.atOpening);
            UiDriver::SetSliderPos(d, 1066, 70);
            Repaint(d);
            EXPECT_EQ(UiDriver::Text(d, 1055), "60");
        }), IDOK);
        EXPECT_EQ(dlg.m_gloss, 70);
    }
}
