// The effect dialogs on the preview base: their templates, openings, the
// frame and the drag, slider echoes and repaint rules, the previews' pixels,
// progress, data exchange and the wait cursor, the custom filter grid's
// cell edges.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/tone/BlurDlg.h"
#include "dialogs/tone/BrightMaxMinDlg.h"
#include "dialogs/tone/CustomFilterDlg.h"
#include "dialogs/tone/MotionBlurDlg.h"
#include "dialogs/tone/UnsharpMaskDlg.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/dialogs/PreviewTestUtil.h"

using namespace preview_test;

namespace {

// A picture where neighbouring pixels differ, so any blur changes it.
COLORREF Pattern(int x, int y) { return RGB((x * x + 3 * y) & 255, (7 * x + y * y) & 255, (x * y) & 255); }

struct DialogCase {
    const char* name;
    UINT tpl;
    std::function<std::unique_ptr<CEffectPreviewDlg>()> make;
    int thumbId, areaId;
    CSize thumb, area;
    const char* title;
    std::vector<int> controls;                          // every control id of the template
    std::vector<int> hidden;                            // of those, the hidden ones
    std::vector<std::pair<int, std::string>> echoes;    // echo edit, text at opening
    bool waitCursor;
};

std::vector<int> CustomFilterControls()
{
    std::vector<int> ids;
    for (int i = 0; i < 121; ++i)
        ids.push_back(CCustomFilterDlg::CellId(i));
    for (int id : {1182, 1183, 1192, 1, 2, 1177, 1178, 1186})
        ids.push_back(id);
    return ids;
}

const std::vector<DialogCase>& Cases()
{
    static const std::vector<DialogCase> cases = {
        {"blur", 137, Make<CBlurDlg>(1), 1064, 1063, CSize(167, 159), CSize(176, 161), "ぼかし",
         {1063, 1064, 1066, 1055, 1, 2, 1186, 1196}, {1186, 1196}, {{1055, "1"}}, true},
        {"sharpen", 137, Make<CBlurDlg>(2), 1064, 1063, CSize(167, 159), CSize(176, 161), "シャープ",
         {1063, 1064, 1066, 1055, 1, 2, 1186, 1196}, {1186, 1196}, {{1055, "1"}}, true},
        {"strong blur", 137, Make<CBlurDlg>(3), 1064, 1063, CSize(167, 159), CSize(176, 161), "ぼかし強",
         {1063, 1064, 1066, 1055, 1, 2, 1186, 1196}, {1186, 1196}, {{1055, "1"}}, true},
        {"motion blur", 140, Make<CMotionBlurDlg>(), 1064, 1063, CSize(207, 201), CSize(186, 173), "ぶれ",
         {1063, 1064, 1059, 1060, 1061, 1062, 1187, 1188, 1, 2, 1186}, {1186}, {}, false},
        {"custom filter", 139, Make<CCustomFilterDlg>(), 1177, 1178, CSize(177, 174), CSize(176, 143),
         "カスタムフィルタ", CustomFilterControls(), {1186}, {}, true},
        {"brightness max", 147, Make<CBrightMaxMinDlg>(0), 1064, 1063, CSize(195, 173), CSize(237, 173),
         "明るさの最大値", {1063, 1064, 1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195, 1066, 1055, 1, 2, 1196},
         {1196}, {{1055, "10"}}, true},
        {"brightness min", 147, Make<CBrightMaxMinDlg>(1), 1064, 1063, CSize(195, 173), CSize(237, 173),
         "明るさの最小値", {1063, 1064, 1059, 1066, 1055, 1, 2, 1196}, {1196}, {{1055, "10"}}, true},
        {"unsharp mask", 138, Make<CUnsharpMaskDlg>(4), 1064, 1063, CSize(221, 212), CSize(210, 171),
         "アンシャープマスク", {1, 2, 1196, 1185, 1184, 1063, 1064, 1198, 1055, 1056, 1186, 1066, 1067},
         {1196, 1198, 1186}, {{1055, "1"}, {1056, "10%"}, {1185, "半径"}, {1184, "適用"}}, true},
        {"flowing blur", 138, Make<CUnsharpMaskDlg>(5), 1064, 1063, CSize(221, 212), CSize(210, 171),
         "流れるように", {1, 2, 1196, 1185, 1184, 1063, 1064, 1198, 1055, 1056, 1186, 1066, 1067},
         {1196, 1198, 1186}, {{1055, "0°"}, {1056, "1"}, {1185, "角度"}, {1184, "強度"}}, true},
    };
    return cases;
}

TEST(EffectDialogs, OpenWithTheirControlsSizesTitlesEchoesAndPreview)
{
    PreviewImage img(640, 480, Pattern);
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto dlg = c.make();
        CheckAndCancel(*dlg, c.tpl, [&](CDialog& d) {
            ExpectShownBut(d, c.controls, c.hidden);
            EXPECT_EQ(ClientSize(d, c.thumbId), c.thumb);
            EXPECT_EQ(ClientSize(d, c.areaId), c.area);
            EXPECT_EQ(d.GetWindowTextString(), c.title);
            ExpectTexts(d, c.echoes);
            EXPECT_GE(dlg->PreviewRuns(), 1);
            EXPECT_EQ(dlg->LastPreviewWaitDepth() > 0, c.waitCursor);
            EXPECT_EQ(dlg->m_previewX, 0);
            EXPECT_EQ(dlg->m_previewY, 0);
        });
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
    }
}

// Keyboard moves change the echo only; a mouse release repaints.
TEST(EffectDialogs, EchoFollowsTheSliderAndOnlyAReleaseRepaints)
{
    PreviewImage img(300, 200, Pattern);
    const struct {
        const char* name;
        int mode;
        int slider, echo, pos;
        const char* text;
    } cases[] = {
        {"blur strength", 1, 1066, 1055, 4, "4"},
        {"unsharp amount", 4, 1067, 1056, 25, "250%"},
        {"flowing angle", 5, 1066, 1055, 7, "135°"},
        {"max radius", 0, 1066, 1055, 17, "17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UINT tpl = 138;
        auto make = Make<CUnsharpMaskDlg>(c.mode);
        if (std::string(c.name).rfind("blur", 0) == 0) {
            tpl = 137;
            make = Make<CBlurDlg>(c.mode);
        } else if (std::string(c.name).rfind("max", 0) == 0) {
            tpl = 147;
            make = Make<CBrightMaxMinDlg>(c.mode);
        }
        const std::unique_ptr<CEffectPreviewDlg> dlg = make();
        UiDriver ui;
        ui.OnDialog(tpl, [&](CDialog& d) {
            Repaint(d);
            const int runs = dlg->PreviewRuns();
            UiDriver::SetSliderPos(d, c.slider, c.pos);
            Repaint(d);
            EXPECT_EQ(UiDriver::Text(d, c.echo), c.text);
            EXPECT_EQ(dlg->PreviewRuns(), runs);
            UiDriver::ClickSliderAt(d, c.slider, 5);
            Repaint(d);
            EXPECT_EQ(dlg->PreviewRuns(), runs + 1);
            UiDriver::PressCancel(d);
        });
        dlg->DoModal();
    }
}

// Each way of asking for a preview computes it exactly once, and a dialog
// left idle computes nothing: a drag on the thumbnail, a click that moves
// the origin, a radio that invalidates the area itself, a slider released,
// a kernel cell typed, the preview check switched off and on again.
TEST(EffectDialogs, OneComputationPerRequestAndNoneWhileIdle)
{
    PreviewImage img(640, 480, Pattern);
    const auto on = [](int id, int dx, int dy) {
        return [id, dx, dy](CDialog& d) { return OnStatic(d, id, dx, dy); };
    };
    ExpectOneComputationPerRequest({
        {"blur, drag", 137, Make<CBlurDlg>(1),
         [&](CDialog& d) {
             const CPoint p = on(1064, 10, 110)(d);
             UiDriver::MouseDown(d, p.x, p.y);
             UiDriver::MouseMove(d, p.x + 20, p.y - 10);
             Idle(d);
             UiDriver::MouseUp(d, p.x + 40, p.y - 20);
         }},
        {"blur, released", 137, Make<CBlurDlg>(1), [](CDialog& d) { UiDriver::ClickSliderAt(d, 1066, 5); }},
        {"motion blur, origin clicked", 140, Make<CMotionBlurDlg>(),
         [&](CDialog& d) {
             const CPoint p = on(1064, 60, 90)(d);
             UiDriver::MouseDown(d, p.x, p.y);
             UiDriver::MouseUp(d, p.x, p.y);
         }},
        {"motion blur, direction", 140, Make<CMotionBlurDlg>(), [](CDialog& d) { UiDriver::Click(d, 1061); }},
        {"unsharp mask, amount released", 138, Make<CUnsharpMaskDlg>(4),
         [](CDialog& d) { UiDriver::ClickSliderAt(d, 1067, 5); }},
        {"custom filter, cell typed", 139, Make<CCustomFilterDlg>(),
         [](CDialog& d) { UiDriver::SetText(d, CCustomFilterDlg::CellId(59), "1"); }},
        {"custom filter, check off and on", 139, Make<CCustomFilterDlg>(),
         [](CDialog& d) {
             UiDriver::Click(d, 1192);
             Idle(d);
             UiDriver::Click(d, 1192);
         }},
    });
}

// 640 x 480 under the blur dialog's 167 x 159 thumbnail: s = 0.2609375.
TEST(EffectDialogs, BlurFrameAndDragFollowTheThumbnailScale)
{
    PreviewImage img(640, 480, Pattern);
    CBlurDlg dlg;
    dlg.m_mode = 1;
    const COLORREF red = RGB(255, 0, 0);
    const auto frameAt = [&](CWnd& d, int l, int t, int r, int b) {
        for (const auto& p : {CPoint(l, t), CPoint(l, b), CPoint(r, t), CPoint(r, b), CPoint((l + r) / 2, t),
                              CPoint(l, (t + b) / 2)})
            EXPECT_EQ(Pixel(d, 1064, p.x, p.y), red) << p.x << "," << p.y;
        EXPECT_NE(Pixel(d, 1064, l - 1, (t + b) / 2), red);
        EXPECT_NE(Pixel(d, 1064, (l + r) / 2, t - 1), red);
    };
    CheckAndCancel(dlg, 137, [&](CDialog& d) {
        frameAt(d, 1, 82, 44, 124);
        const int runs = dlg.PreviewRuns();
        // Press on the thumbnail and move: the capture shows the untreated region.
        const CPoint press = OnStatic(d, 1064, 10, 110);
        UiDriver::MouseDown(d, press.x, press.y);
        EXPECT_EQ(CWnd::GetCapture(), &dlg);
        const CPoint to = OnStatic(d, 1064, 50, 100);
        UiDriver::MouseMove(d, to.x, to.y);
        Repaint(d);
        EXPECT_EQ(dlg.m_previewX, 191);
        EXPECT_EQ(dlg.m_previewY, 97);
        EXPECT_EQ(dlg.PreviewRuns(), runs);
        // Area pixel (x, y) shows column 191 + x, stored row 97 + 160 - y.
        for (const auto& p : {CPoint(0, 0), CPoint(20, 30), CPoint(175, 160)})
            EXPECT_EQ(Pixel(d, 1063, p.x, p.y), img.At(191 + p.x, 97 + 160 - p.y));
        frameAt(d, 50, 56, 94, 98);
        // The release computes the preview.
        UiDriver::MouseUp(d, to.x, to.y);
        Repaint(d);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(dlg.PreviewRuns(), runs + 1);
        EXPECT_NE(Pixel(d, 1063, 20, 30), img.At(191 + 20, 97 + 160 - 30));
        // Near the top: the region ends at the top row.
        const CPoint high = OnStatic(d, 1064, 50, 40);
        UiDriver::MouseDown(d, high.x, high.y);
        UiDriver::MouseUp(d, high.x, high.y);
        EXPECT_EQ(dlg.m_previewX, 191);
        EXPECT_EQ(dlg.m_previewY, 319);
        // Out of the thumbnail to the left and below: origin 0.
        UiDriver::MouseDown(d, high.x, high.y);
        const CPoint out = OnStatic(d, 1064, -30, 400);
        UiDriver::MouseUp(d, out.x, out.y);
        EXPECT_EQ(dlg.m_previewX, 0);
        EXPECT_EQ(dlg.m_previewY, 0);
        // A press outside the thumbnail starts no drag.
        const CPoint outside = OnStatic(d, 1063, 5, 5);
        UiDriver::MouseDown(d, outside.x, outside.y);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        UiDriver::MouseUp(d, outside.x, outside.y);
    });
}

// 21 x 21 black with a white 7 x 7 block at columns and rows 7..13.
COLORREF Block(int x, int y) { return x >= 7 && x <= 13 && y >= 7 && y <= 13 ? RGB(255, 255, 255) : RGB(0, 0, 0); }

TEST(EffectDialogs, StrongBlurPreviewRunsTwoInPlacePassesAtStrengthOne)
{
    PreviewImage img(21, 21, Block);
    CBlurDlg dlg;
    dlg.m_mode = 3;
    EXPECT_EQ(ActAndOK(dlg, 137, [&](CDialog& d) {
        const struct {
            int x, y, v;
        } expect[] = {{5, 5, 23}, {10, 10, 53}, {15, 5, 22}, {5, 15, 7}, {15, 15, 6}};
        for (const auto& e : expect)
            EXPECT_EQ(Pixel(d, 1063, e.x, e.y), RGB(e.v, e.v, e.v)) << e.x << "," << e.y;
        for (int i = 0; i < 21; ++i)
            for (int b = 0; b < 5; ++b) {
                EXPECT_EQ(Pixel(d, 1063, b, i), RGB(255, 255, 255));
                EXPECT_EQ(Pixel(d, 1063, 20 - b, i), RGB(255, 255, 255));
                EXPECT_EQ(Pixel(d, 1063, i, b), RGB(255, 255, 255));
                EXPECT_EQ(Pixel(d, 1063, i, 20 - b), RGB(255, 255, 255));
            }
        // Outside the small region the area is black.
        EXPECT_EQ(Pixel(d, 1063, 21, 3), RGB(0, 0, 0));
        EXPECT_EQ(Pixel(d, 1063, 100, 100), RGB(0, 0, 0));
        // Progress ends at passes x h, stepped on the hidden bar.
        int lo = -1, hi = -1;
        dlg.m_progress.GetRange(lo, hi);
        EXPECT_EQ(hi, 2 * 21);
        EXPECT_EQ(dlg.m_progress.GetPos(), 2 * 21);
        UiDriver::SetSliderPos(d, 1066, 5);
        dlg.RequestRepaint();
        Repaint(d);
        dlg.m_progress.GetRange(lo, hi);
        EXPECT_EQ(hi, 6 * 21);
        EXPECT_EQ(dlg.m_progress.GetPos(), 6 * 21);
        // An image smaller than the area: the origin stays 0 wherever one clicks.
        const CPoint p = OnStatic(d, 1064, 100, 20);
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseUp(d, p.x, p.y);
        EXPECT_EQ(dlg.m_previewX, 0);
        EXPECT_EQ(dlg.m_previewY, 0);
    }), IDOK);
    EXPECT_EQ(dlg.m_strength, 5);
}

TEST(EffectDialogs, BlurAndSharpenPreviewsKeepFlatAreasAndSharpenADot)
{
    // Grey 100 with one pixel of 101 at stored (10, 10), screen (10, 19 - 10).
    PreviewImage img(20, 20, [](int x, int y) { return x == 10 && y == 10 ? RGB(101, 101, 101) : RGB(100, 100, 100); });
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        CBlurDlg dlg;
        dlg.m_mode = mode;
        CheckAndCancel(dlg, 137, [&](CDialog& d) {
            UiDriver::SetSliderPos(d, 1066, mode == 1 ? 4 : 5);
            dlg.RequestRepaint();
            Repaint(d);
            if (mode == 1) {
                EXPECT_EQ(Pixel(d, 1063, 3, 3), RGB(255, 255, 255));   // band of 4
                EXPECT_EQ(Pixel(d, 1063, 4, 4), RGB(100, 100, 100));   // 9 x 9 kernel, divisor 376
            } else {
                EXPECT_EQ(Pixel(d, 1063, 10, 9), RGB(109, 109, 109));   // centre 9, divisor 1
                EXPECT_EQ(Pixel(d, 1063, 3, 3), RGB(100, 100, 100));
            }
        });
    }
}

// 5 x 5 of 89 with 100 at the centre, radius 1, amount 7 set by keyboard.
TEST(EffectDialogs, UnsharpPreviewAndAmountFollowTheSliderInSinglePrecision)
{
    PreviewImage img(5, 5, [](int x, int y) { return x == 2 && y == 2 ? RGB(100, 100, 100) : RGB(89, 89, 89); });
    CUnsharpMaskDlg dlg;
    dlg.m_mode = 4;
    EXPECT_EQ(ActAndOK(dlg, 138, [&](CDialog& d) {
        EXPECT_FLOAT_EQ(dlg.m_amount, 0.1f);
        UiDriver::SetSliderPos(d, 1067, 7);
        dlg.RequestRepaint();
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1063, 2, 2), RGB(106, 106, 106));
        for (int y = 1; y <= 3; ++y)
            for (int x = 1; x <= 3; ++x)
                if (x != 2 || y != 2) {
                    EXPECT_EQ(Pixel(d, 1063, x, y), RGB(88, 88, 88)) << x << "," << y;
                }
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Pixel(d, 1063, 0, i), RGB(255, 255, 255));
            EXPECT_EQ(Pixel(d, 1063, i, 4), RGB(255, 255, 255));
        }
    }), IDOK);
    EXPECT_EQ(dlg.m_radius, 1);
    EXPECT_EQ(dlg.m_amount, 7 * 0.1f);
}

TEST(EffectDialogs, AmountReleaseSetsTheAmountAndFlowingPresetsMatch)
{
    PreviewImage img(60, 50, Pattern);
    CUnsharpMaskDlg dlg;
    dlg.m_mode = 5;
    ActAndOK(dlg, 138, [&](CDialog& d) {
        // The mouse release on the slider (moved to 5) takes the amount.
        UiDriver::SetSliderPos(d, 1067, 5);
        EXPECT_FLOAT_EQ(dlg.m_amount, 0.0f);
        d.GetDlgItem(1067)->NotifyParent(NM_RELEASEDCAPTURE);
        Repaint(d);
        EXPECT_EQ(UiDriver::Text(d, 1056), "5");
        EXPECT_FLOAT_EQ(dlg.m_amount, 0.5f);
        std::vector<COLORREF> first, last;
        for (int preset : {1, 9}) {
            UiDriver::SetSliderPos(d, 1066, preset);
            dlg.RequestRepaint();
            Repaint(d);
            auto& v = preset == 1 ? first : last;
            for (int y = 0; y < 50; y += 7)
                for (int x = 0; x < 60; x += 5)
                    v.push_back(Pixel(d, 1063, x, y));
        }
        EXPECT_EQ(first, last);
        EXPECT_EQ(Pixel(d, 1063, 4, 20), RGB(255, 255, 255));   // band of 5
    });
    EXPECT_EQ(dlg.m_radius, 9);
    EXPECT_EQ(dlg.m_strength, 5);
}

TEST(EffectDialogs, MotionBlurDirectionClickAndPreviewOverTheWholeArea)
{
    // One white pixel at stored (20, 20) of a 40 x 40 black image: screen (20, 19).
    PreviewImage img(40, 40, [](int x, int y) { return x == 20 && y == 20 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    CMotionBlurDlg dlg;
    EXPECT_EQ(ActAndOK(dlg, 140, [&](CDialog& d) {
        // 水平 at opening: half grey 5 columns to each side.
        EXPECT_EQ(Pixel(d, 1063, 15, 19), RGB(127, 127, 127));
        EXPECT_EQ(Pixel(d, 1063, 25, 19), RGB(127, 127, 127));
        EXPECT_EQ(Pixel(d, 1063, 20, 19), RGB(0, 0, 0));
        // The whole area is computed: the band lies along the area's edges.
        EXPECT_EQ(Pixel(d, 1063, 100, 4), RGB(255, 255, 255));
        EXPECT_EQ(Pixel(d, 1063, 100, 100), RGB(0, 0, 0));
        UiDriver::Click(d, 1061);   // 右斜め
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1063, 25, 14), RGB(127, 127, 127));
        EXPECT_EQ(Pixel(d, 1063, 15, 24), RGB(127, 127, 127));
        EXPECT_EQ(Pixel(d, 1063, 15, 19), RGB(0, 0, 0));
        // Clicks never capture; one outside the thumbnail changes nothing.
        const CPoint p = OnStatic(d, 1063, 10, 10);
        UiDriver::MouseDown(d, p.x, p.y);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        UiDriver::MouseUp(d, p.x, p.y);
        EXPECT_EQ(dlg.LastPreviewWaitDepth(), 0);
        UiDriver::Click(d, 1059);
    }), IDOK);
    EXPECT_EQ(dlg.m_direction, 0);
}

TEST(EffectDialogs, MotionBlurClickMovesTheOriginAndRepaintsOnlyOnChange)
{
    PreviewImage img(640, 480, Pattern);
    CMotionBlurDlg dlg;
    CheckAndCancel(dlg, 140, [&](CDialog& d) {
        // 207 x 201 thumbnail: s = 207 / 640 = 0.3234375.
        const CPoint p = OnStatic(d, 1064, 60, 90);
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseUp(d, p.x, p.y);
        EXPECT_EQ(dlg.m_previewX, static_cast<int>(60 / static_cast<double>(207.0f / 640.0f)));
        EXPECT_EQ(dlg.m_previewY, 480 - static_cast<int>(90 / static_cast<double>(207.0f / 640.0f)));
        Repaint(d);
        const int runs = dlg.PreviewRuns();
        UiDriver::MouseDown(d, p.x, p.y);
        UiDriver::MouseUp(d, p.x, p.y);
        Repaint(d);
        EXPECT_EQ(dlg.PreviewRuns(), runs);
    });
}

TEST(EffectDialogs, BrightnessMaxMinPreviewsItsShapes)
{
    // One white pixel at stored (15, 14), screen (15, 15), of a 30 x 30 black image.
    PreviewImage img(30, 30, [](int x, int y) { return x == 15 && y == 14 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    CBrightMaxMinDlg dlg;
    dlg.m_mode = 0;
    EXPECT_EQ(ActAndOK(dlg, 147, [&](CDialog& d) {
        UiDriver::Click(d, 1060);   // 矩形
        UiDriver::SetSliderPos(d, 1066, 3);
        Repaint(d);
        int white = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                white += Pixel(d, 1063, x, y) == RGB(255, 255, 255);
        EXPECT_EQ(white, 49);
        EXPECT_EQ(Pixel(d, 1063, 12, 12), RGB(255, 255, 255));
        EXPECT_EQ(Pixel(d, 1063, 18, 18), RGB(255, 255, 255));
        UiDriver::Click(d, 1188);   // 右斜め, radius 1
        UiDriver::SetSliderPos(d, 1066, 1);
        dlg.RequestRepaint();
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1063, 16, 14), RGB(255, 255, 255));
        EXPECT_EQ(Pixel(d, 1063, 14, 16), RGB(255, 255, 255));
        EXPECT_EQ(Pixel(d, 1063, 14, 14), RGB(0, 0, 0));
        UiDriver::Click(d, 1059);
        UiDriver::SetSliderPos(d, 1066, 10);
    }), IDOK);
    EXPECT_EQ(dlg.m_radius, 10);
    EXPECT_EQ(dlg.m_shape, 0);
}

TEST(EffectDialogs, CustomFilterPreviewFollowsTheTextsAsTyped)
{
    PreviewImage img(30, 30, Pattern);
    CCustomFilterDlg dlg;
    UiDriver ui;
    // Area pixel (x, y) of the untreated region: column x, stored row 29 - y.
    const auto raw = [&](int x, int y) { return img.At(x, 29 - y); };
    ui.OnDialog(139, [&](CDialog& d) {
        EXPECT_EQ(UiDriver::Text(d, 1119), "1");
        EXPECT_EQ(UiDriver::Text(d, 1182), "1");
        EXPECT_EQ(d.IsDlgButtonChecked(1192), static_cast<UINT>(BST_CHECKED));
        // Identity: the region unchanged inside a white band of 5.
        EXPECT_EQ(Pixel(d, 1178, 12, 17), raw(12, 17));
        EXPECT_EQ(Pixel(d, 1178, 4, 17), RGB(255, 255, 255));
        // 1 in the top-centre cell: each pixel takes the one 5 rows above.
        UiDriver::SetText(d, 1119, "0");
        UiDriver::SetText(d, 1063, "1");
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1178, 12, 17), raw(12, 12));
        // "12abc" previews as 12 (divisor 12: the same picture).
        UiDriver::SetText(d, 1063, "12abc");
        UiDriver::SetText(d, 1182, "12");
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1178, 12, 17), raw(12, 12));
        // A divisor reading 0 computes nothing: the untreated region, band included.
        UiDriver::SetText(d, 1182, "-");
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1178, 2, 2), raw(2, 2));
        // The check off shows the untreated region.
        UiDriver::SetText(d, 1182, "12");
        UiDriver::Click(d, 1192);
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1178, 12, 17), raw(12, 17));
        EXPECT_EQ(Pixel(d, 1178, 2, 2), raw(2, 2));
        UiDriver::Click(d, 1192);
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1178, 2, 2), RGB(255, 255, 255));
        // OK refuses the text, then a cell out of range (focus on the last cell).
        UiDriver::PressOK(d);
        EXPECT_TRUE(dlg.IsModalRunning());
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(1063));
        UiDriver::SetText(d, 1063, "300");
        UiDriver::PressOK(d);
        EXPECT_TRUE(dlg.IsModalRunning());
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(1181));
        UiDriver::SetText(d, 1182, "0");
        UiDriver::SetText(d, 1063, "1");
        UiDriver::PressOK(d);
        EXPECT_TRUE(dlg.IsModalRunning());
        // Reset: the identity kernel and divisor 1.
        UiDriver::Click(d, 1183);
        Repaint(d);
        EXPECT_EQ(UiDriver::Text(d, 1063), "0");
        EXPECT_EQ(UiDriver::Text(d, 1119), "1");
        EXPECT_EQ(UiDriver::Text(d, 1182), "1");
        EXPECT_EQ(Pixel(d, 1178, 12, 17), raw(12, 17));
        UiDriver::SetText(d, 1055, "-255");
        UiDriver::PressOK(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"整数を入力してください。", "-255 から 255 までの整数を入力してください。",
                                        "1 から 3200 までの整数を入力してください。"}));
    EXPECT_EQ(dlg.m_divisor, 1);
    EXPECT_EQ(dlg.m_kernel[0], -255);
    EXPECT_EQ(dlg.m_kernel[60], 1);
}

TEST(EffectDialogs, CustomFilterParsesLikeAtoiAndSaturates)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"", 0},       {"  42x", 42},         {"-7", -7},         {"+3", 3}, {"-", 0},
                 {"abc", 0},    {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483647", INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(CCustomFilterDlg::ParseInt(c.text), c.value) << c.text;
}

}  // namespace

// The centre column's cells stand out with a raised modal frame; the other
// cells are sunken, as the template gives them.
TEST(EffectDialogs, CustomFilterCentreColumnIsRaisedTheOthersSunken)
{
    PreviewImage img(30, 30, Pattern);
    CCustomFilterDlg dlg;
    CheckAndCancel(dlg, 139, [&](CDialog& d) {
        for (int i = 0; i < 121; ++i) {
            const bool centre = i % 11 == 5;
            EXPECT_EQ(d.GetDlgItem(CCustomFilterDlg::CellId(i))->GetExStyle(),
                      centre ? WS_EX_DLGMODALFRAME : WS_EX_CLIENTEDGE)
                << i;
        }
        // As drawn: light above and dark below when raised, the other way
        // round when sunken.
        const struct {
            int id;
            QRgb top, bottom;
        } cells[] = {{1119, 0xE3E3E3, 0x696969}, {1063, 0xE3E3E3, 0x696969}, {1181, 0xA0A0A0, 0xFFFFFF},
                     {1118, 0xA0A0A0, 0xFFFFFF}, {1120, 0xA0A0A0, 0xFFFFFF}};
        for (const auto& c : cells) {
            const QImage shown = d.GetDlgItem(c.id)->m_hWnd->grab().toImage();
            EXPECT_EQ(shown.pixel(shown.width() / 2, 0) & 0xFFFFFF, c.top) << c.id;
            EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() - 1) & 0xFFFFFF, c.bottom) << c.id;
        }
    });
}
