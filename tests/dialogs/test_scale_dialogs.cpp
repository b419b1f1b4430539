// The scale and clean-shrink dialogs: opening state, the aspect rule (with
// sizes whose product overflows 32 bits), the OK rules, the range refusal,
// the advice texts, and the clean-shrink dialog's untreated preview area,
// colour pick and swatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/texture/CleanShrinkDlg.h"
#include "dialogs/texture/ScaleDlg.h"
#include "image/QzImage.h"
#include "tests/dialogs/SprayDialogTestUtil.h"

using namespace spraytest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
const std::string kRangeMessage = "1 から 30000 までの整数を入力してください。";

bool Enabled(CWnd& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// Either dialog, preset as its command presets it, for the tables below.
struct AnyDialog {
    UINT templateId;
    std::unique_ptr<CScaleDlg> scale;
    std::unique_ptr<CCleanShrinkDlg> shrink;

    AnyDialog(UINT id, int w, int h) : templateId(id)
    {
        if (id == 193) {
            scale = std::make_unique<CScaleDlg>();
            scale->m_width = w;
            scale->m_height = h;
        } else {
            shrink = std::make_unique<CCleanShrinkDlg>();
            shrink->m_width = w;
            shrink->m_height = h;
        }
    }
    INT_PTR DoModal() { return scale ? scale->DoModal() : shrink->DoModal(); }
    int Width() const { return scale ? scale->m_width : shrink->m_width; }
    int Height() const { return scale ? scale->m_height : shrink->m_height; }
};

// The swatch's corners and centre.
std::vector<COLORREF> Swatch(CWnd& d)
{
    const CSize s = ClientSize(d, 1221);
    return {Pixel(d, 1221, 0, 0), Pixel(d, 1221, s.cx - 1, s.cy - 1), Pixel(d, 1221, s.cx / 2, s.cy / 2)};
}

std::vector<COLORREF> All(COLORREF c) { return {c, c, c}; }

}  // namespace

TEST(ScaleDialog, OpensWithPresetsBilinearAndOkDisabled)
{
    PreviewImage image(40, 30, Mottled);
    CScaleDlg dlg;
    EXPECT_EQ(dlg.m_interpolation, -1);
    dlg.m_width = 40;
    dlg.m_height = 30;
    UiDriver ui;
    ui.OnDialog(193, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), "拡大・縮小");
        EXPECT_EQ(UiDriver::Text(d, 1218), "40");
        EXPECT_EQ(UiDriver::Text(d, 1219), "30");
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(1214));
        ASSERT_EQ(combo->GetCount(), 2);
        EXPECT_EQ(combo->GetLBText(0), "ニアレストネイバー法");
        EXPECT_EQ(combo->GetLBText(1), "バイリニア法");
        EXPECT_EQ(combo->GetCurSel(), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(1192), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(Enabled(d, IDOK));
        EXPECT_EQ(dlg.m_typedWidth, 40);
        EXPECT_EQ(dlg.m_typedHeight, 30);
        // Return in an edit asks for OK: refused while OK is disabled.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(d.IsModalRunning());
        // Typing the same width enables it.
        UiDriver::SetText(d, 1218, "40");
        EXPECT_TRUE(Enabled(d, IDOK));
        UiDriver::PressOK(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_interpolation, 1);
    EXPECT_EQ(dlg.m_width, 40);
    EXPECT_EQ(dlg.m_height, 30);

    // The nearest-neighbour choice.
    ui.OnDialog(193, [&](CDialog& d) {
        UiDriver::SelectCombo(d, 1214, 0);
        UiDriver::SetText(d, 1219, "15");
        UiDriver::PressOK(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_interpolation, 0);
    EXPECT_EQ(dlg.m_width, 20);
    EXPECT_EQ(dlg.m_height, 15);
}

// Typing into one size writes the other in the image's proportion while the
// check is on; the product is taken in 64 bits.
TEST(SizeDialogs, AspectRule)
{
    struct Case {
        UINT templateId;
        int imageW, imageH;
        bool keep;
        int edit;
        const char* typed;
        const char* other;   // the other edit's text afterwards
    };
    const Case cases[] = {
        {193, 1000, 600, true, 1218, "500", "300"},
        {193, 1000, 600, false, 1218, "500", "600"},
        {193, 1000, 600, true, 1219, "300", "500"},
        {193, 1000, 600, true, 1218, "12x5", "7"},
        {193, 1000, 600, true, 1218, "abc", "0"},
        {193, 1000, 600, true, 1218, "999999999", "599999999"},
        {193, 1000, 600, true, 1218, "1234567890123", "74074073"},   // the first 9 characters
        {193, 1, 3000, true, 1218, "999999999", "2999999997000"},
        {196, 1000, 600, true, 1218, "500", "300"},
        {196, 1000, 600, false, 1219, "300", "1000"},
        {196, 1000, 600, true, 1219, "999999999", "1666666665"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.templateId) + (c.keep ? " keep " : " free ") + std::to_string(c.edit) + " = " +
                     c.typed);
        PreviewImage image(c.imageW, c.imageH, [](int, int) { return RGB(9, 9, 9); });
        AnyDialog dlg(c.templateId, c.imageW, c.imageH);
        CheckAndCancel(dlg, c.templateId, [&](CDialog& d) {
            if (!c.keep)
                UiDriver::Click(d, 1192);
            UiDriver::SetText(d, c.edit, c.typed);
            EXPECT_EQ(UiDriver::Text(d, c.edit == 1218 ? 1219 : 1218), c.other);
            EXPECT_EQ(UiDriver::Text(d, c.edit), c.typed);   // never written back
        });
        EXPECT_EQ(dlg.Width(), c.imageW);
        EXPECT_EQ(dlg.Height(), c.imageH);
    }
}

// Each size must lie in 1..30000; a refused one keeps the dialog open with
// the range message, also when the aspect rule wrote it.
TEST(SizeDialogs, SizesOutsideTheRangeAreRefusedOnOk)
{
    struct Case {
        UINT templateId;
        bool keep;
        std::vector<std::pair<int, const char*>> typed;   // in order
        bool accepted;
        int width, height;                                // after OK
    };
    const std::vector<Case> cases = {
        {193, false, {{1218, "30000"}, {1219, "1"}}, true, 30000, 1},
        {193, false, {{1218, "30001"}}, false, 0, 0},
        {193, false, {{1219, "0"}}, false, 0, 0},
        {193, false, {{1218, "-5"}}, false, 0, 0},
        {193, true, {{1218, "999999999"}}, false, 0, 0},
        {193, true, {{1218, "50001"}}, false, 0, 0},   // height 30000.6 -> 30000 kept, width refused
        {196, false, {{1219, "599"}, {1218, "0"}}, false, 0, 0},
        {196, false, {{1219, "1"}, {1218, "1"}}, true, 1, 1},
    };
    for (const Case& c : cases) {
        std::string trace = std::to_string(c.templateId);
        for (const auto& t : c.typed)
            trace += " " + std::to_string(t.first) + "=" + t.second;
        SCOPED_TRACE(trace);
        PreviewImage image(1000, 600, [](int, int) { return RGB(9, 9, 9); });
        AnyDialog dlg(c.templateId, 1000, 600);
        UiDriver ui;
        bool stayedOpen = false;
        ui.OnDialog(c.templateId, [&](CDialog& d) {
            if (!c.keep)
                UiDriver::Click(d, 1192);
            for (const auto& t : c.typed)
                UiDriver::SetText(d, t.first, t.second);
            ASSERT_TRUE(Enabled(d, IDOK));
            stayedOpen = UiDriver::PressOKOrCancel(d);
        });
        const INT_PTR result = dlg.DoModal();
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(ui.MessageTexts().empty());
            EXPECT_EQ(dlg.Width(), c.width);
            EXPECT_EQ(dlg.Height(), c.height);
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kRangeMessage});
        }
    }
}

// The clean shrink allows OK only for a size smaller than the image both ways.
TEST(CleanShrinkDialog, OkOnlyForASmallerSize)
{
    struct Case {
        bool keep;
        std::vector<std::pair<int, const char*>> typed;
        bool ok;
    };
    const std::vector<Case> cases = {
        {false, {{1218, "999"}}, false},
        {false, {{1218, "999"}, {1219, "599"}}, true},
        {false, {{1219, "599"}, {1218, "1000"}}, false},
        {true, {{1218, "999"}}, true},    // height 599
        {true, {{1218, "1000"}}, false},  // height 600
        {true, {{1219, "600"}}, false},
        {true, {{1218, "999"}, {1218, ""}}, true},   // nothing reads as 0
    };
    for (const Case& c : cases) {
        std::string trace = c.keep ? "keep" : "free";
        for (const auto& t : c.typed)
            trace += " " + std::to_string(t.first) + "=" + t.second;
        SCOPED_TRACE(trace);
        PreviewImage image(1000, 600, Mottled);
        CCleanShrinkDlg dlg;
        dlg.m_width = 1000;
        dlg.m_height = 600;
        CheckAndCancel(dlg, 196, [&](CDialog& d) {
            EXPECT_FALSE(Enabled(d, IDOK));
            if (!c.keep)
                UiDriver::Click(d, 1192);
            for (const auto& t : c.typed)
                UiDriver::SetText(d, t.first, t.second);
            EXPECT_EQ(Enabled(d, IDOK), c.ok);
            // Return in an edit asks for OK: refused while OK is disabled.
            if (!c.ok) {
                d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                EXPECT_TRUE(d.IsModalRunning());
            }
        });
    }
}

TEST(SizeDialogs, AdviceTexts)
{
    const std::vector<std::pair<UINT, std::string>> cases = {
        {193,
         "「補間アルゴリズム」は「バイリニア法」と「ニアレストネイバー法」の２種類から選択できます。\n"
         "「バイリニア法」では元画像の色を平均して拡大縮小後の画像の色を決めます。\n"
         "「ニアレストネイバー法」では拡大縮小後の画像の色は元画像に使われている色の中から選ばれます。\n\n"
         "一般的には「バイリニア法」の方が綺麗に拡大縮小できますが、元画像の色をそのまま使う必要がある場合は"
         "「ニアレストネイバー法」を選択してください。"},
        {196,
         "「綺麗に縮小」は縮小画像の各ピクセルの色を決定するのに、元画像のピクセルの色をぼかします。\n"
         "「無視する色」に設定された色はぼかす対象になりません。\n"
         "そのため「無視する色」の周囲は縮小後もシャープさが保たれます。\n\n"
         "「無視する色」の設定は「指定色を無視する」をチェックした状態で、左上の画像内をクリックすることでできます。"},
    };
    for (const auto& [id, text] : cases) {
        PreviewImage image(20, 10, Mottled);
        AnyDialog dlg(id, 20, 10);
        UiDriver ui;
        ui.OnDialog(id, [&](CDialog& d) {
            EXPECT_EQ(UiDriver::Text(d, 1057), "アドバイス");
            UiDriver::Click(d, 1057);
            EXPECT_TRUE(d.IsModalRunning());
            UiDriver::PressCancel(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{text}) << id;
    }
}

// The preview area shows the lower-left region untreated (no wait cursor);
// the statics have fixed pixel sizes; the swatch starts white.
TEST(CleanShrinkDialog, OpensWithTheUntreatedRegion)
{
    PreviewImage image(300, 200, Mottled);
    CCleanShrinkDlg dlg;
    dlg.m_width = 300;
    dlg.m_height = 200;
    CheckAndCancel(dlg, 196, [&](CDialog& d) {
        Repaint(d);
        EXPECT_EQ(d.GetWindowTextString(), "綺麗に縮小");
        EXPECT_EQ(ClientSize(d, 1063), CSize(177, 162));
        EXPECT_EQ(ClientSize(d, 1064), CSize(165, 159));
        EXPECT_EQ(UiDriver::Text(d, 1218), "300");
        EXPECT_EQ(UiDriver::Text(d, 1219), "200");
        EXPECT_EQ(d.IsDlgButtonChecked(1192), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(1222), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_FALSE(Enabled(d, IDOK));
        EXPECT_EQ(dlg.m_ignoreColor, kWhite);
        EXPECT_EQ(Swatch(d), All(kWhite));
        EXPECT_EQ(dlg.LastPreviewWaitDepth(), 0);
        // Area pixel (x, y) shows column x, stored row 161 - y.
        for (const CPoint p : {CPoint(0, 0), CPoint(20, 30), CPoint(176, 161)})
            EXPECT_EQ(Pixel(d, 1063, p.x, p.y), image.At(p.x, 161 - p.y)) << p.x << "," << p.y;
    });
}

// A click in the preview area picks the colour under it only with check 1222
// on, and only inside the image; a drag on the thumbnail moves the region.
TEST(CleanShrinkDialog, ClickPicksTheIgnoredColour)
{
    struct Case {
        int imageW, imageH;
        bool check;
        CPoint press, release;   // offsets from the preview area's top-left
        bool picked;
    };
    const Case cases[] = {
        {300, 200, false, {10, 20}, {10, 20}, false},
        {300, 200, true, {10, 20}, {10, 20}, true},
        {300, 200, true, {10, 20}, {40, 50}, true},    // the release point's colour
        {300, 200, true, {10, 20}, {190, 50}, false},  // released outside the area
        {50, 40, true, {10, 10}, {60, 20}, false},     // black beyond the image's right edge
        {50, 40, true, {60, 20}, {10, 10}, false},     // pressed there: no pick either
        {50, 40, true, {49, 39}, {49, 39}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.imageW) + (c.check ? " on " : " off ") + std::to_string(c.release.x) + "," +
                     std::to_string(c.release.y));
        PreviewImage image(c.imageW, c.imageH, Mottled);
        CCleanShrinkDlg dlg;
        dlg.m_width = c.imageW;
        dlg.m_height = c.imageH;
        const int shownRows = std::min(c.imageH, 162);
        const COLORREF under = image.At(c.release.x < c.imageW ? c.release.x : 0, shownRows - 1 - c.release.y);
        CheckAndCancel(dlg, 196, [&](CDialog& d) {
            Repaint(d);
            if (c.check)
                UiDriver::Click(d, 1222);
            const CPoint press = OnStatic(d, 1063, c.press.x, c.press.y);
            const CPoint release = OnStatic(d, 1063, c.release.x, c.release.y);
            UiDriver::MouseDown(d, press.x, press.y);
            const bool pressInside = c.press.x < std::min(c.imageW, 177) && c.press.y < std::min(c.imageH, 162);
            EXPECT_EQ(dlg.m_bPressInPreview, pressInside ? 1 : 0);
            EXPECT_EQ(CWnd::GetCapture(), nullptr);
            UiDriver::MouseUp(d, release.x, release.y);
            Repaint(d);
            const COLORREF want = c.picked ? under : kWhite;
            EXPECT_EQ(dlg.m_ignoreColor, want);
            EXPECT_EQ(Swatch(d), All(want));
            EXPECT_EQ(dlg.m_previewX, 0);
            EXPECT_EQ(dlg.m_previewY, 0);
        });
    }
}

// 640 x 480 under the 165 x 159 thumbnail: s = 165 / 640 = 0.2578125.
TEST(CleanShrinkDialog, DragOnTheThumbnailMovesTheRegionNotTheColour)
{
    PreviewImage image(640, 480, Mottled);
    CCleanShrinkDlg dlg;
    dlg.m_width = 640;
    dlg.m_height = 480;
    CheckAndCancel(dlg, 196, [&](CDialog& d) {
        Repaint(d);
        UiDriver::Click(d, 1222);
        const CPoint press = OnStatic(d, 1064, 10, 110);
        UiDriver::MouseDown(d, press.x, press.y);
        EXPECT_EQ(CWnd::GetCapture(), &dlg);
        EXPECT_EQ(dlg.m_bPressInPreview, 0);
        const CPoint to = OnStatic(d, 1064, 50, 100);
        UiDriver::MouseUp(d, to.x, to.y);
        Repaint(d);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        // trunc(50 / s) = 193; 480 - trunc(100 / s) = 480 - 387 = 93.
        EXPECT_EQ(dlg.m_previewX, 193);
        EXPECT_EQ(dlg.m_previewY, 93);
        EXPECT_EQ(dlg.m_ignoreColor, kWhite);
        // The area shows the moved region, untreated.
        for (const CPoint p : {CPoint(0, 0), CPoint(20, 30)})
            EXPECT_EQ(Pixel(d, 1063, p.x, p.y), image.At(193 + p.x, 93 + 161 - p.y));
        // A pick now takes the moved region's colour.
        const CPoint at = OnStatic(d, 1063, 20, 30);
        UiDriver::MouseDown(d, at.x, at.y);
        UiDriver::MouseUp(d, at.x, at.y);
        Repaint(d);
        EXPECT_EQ(dlg.m_ignoreColor, image.At(193 + 20, 93 + 161 - 30));
    });
}
