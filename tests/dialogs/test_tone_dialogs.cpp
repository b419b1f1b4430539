// The tone, colour, two-colour and hue dialogs: openings per mode, controls
// and sizes, echoes, previews against the rules, the levels chart, colour
// keys, the base radios and the whole-image statics.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/tone/ColorAdjustDlg.h"
#include "dialogs/tone/HistogramDlg.h"
#include "dialogs/tone/HueGradationDlg.h"
#include "dialogs/tone/SingleHueFilterDlg.h"
#include "dialogs/tone/ToneDlg.h"
#include "dialogs/tone/TwoColorFilterDlg.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/dialogs/PreviewTestUtil.h"

using namespace preview_test;

namespace {

// Gives each pixel a colour from its position, each channel wrapped to 0..255 by the mask; e.g.
// (13, 7) gives R 65+7=72, G 39+49=88, B 91.
COLORREF Pattern(int x, int y) { return RGB((x * 5 + y) & 255, (3 * x + 7 * y) & 255, (x * y) & 255); }

// One slider expectation: control id, lower and upper bound, and the position on opening.
struct Range {
    int id, lo, hi, pos;
};

// One row of the opening table: a trace name, the dialog template passed to CheckAndCancel, a
// factory, the expected caption, static client sizes, control ids expected shown or hidden, slider
// ranges and expected control texts.
struct OpeningCase {
    const char* name;
    UINT tpl;
    std::function<std::unique_ptr<CEffectPreviewDlg>()> make;
    const char* title;
    std::vector<std::pair<int, CSize>> sizes;     // static, client size
    // Later cases of a dialog family list only a few visible ids, so they check less than the
    // first case of that family.
    std::vector<int> visible, hidden;
    std::vector<Range> ranges;
    std::vector<std::pair<int, std::string>> texts;   // control, text
};

// Builds the table once, as a function-local static, and hands out the same reference on every
// later call; the shared lists below are copied into each case that names them.
const std::vector<OpeningCase>& Openings()
{
    // Shared by all five colour-adjust modes, which use one template and differ only in ranges and
    // texts.
    const std::vector<int> adjustHidden = {1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1081, 1196, 1197, 1198};
    const std::vector<int> adjustShown = {1, 2, 1063, 1064, 1066, 1067, 1068, 1055, 1056, 1057, 1069, 1070, 1071, 1072};
    const std::vector<std::pair<int, CSize>> adjustSizes = {{1064, CSize(191, 159)}, {1063, CSize(252, 161)}};
    const std::vector<std::pair<int, CSize>> toneSizes = {{1064, CSize(204, 171)}, {1063, CSize(255, 230)}};
    const std::vector<std::pair<int, CSize>> hueSizes = {{1064, CSize(221, 171)}, {1063, CSize(210, 171)}};
    // Initialised on the first call only; the case dialogs themselves are not created here, only
    // their factories.
    static const std::vector<OpeningCase> cases = {
        {"balance", 136, Make<CColorAdjustDlg>(1), "カラーバランス", adjustSizes, adjustShown, adjustHidden,
         {{1066, -255, 255, 0}, {1067, -255, 255, 0}, {1068, -255, 255, 0}},
         {{1069, "シアン～赤"}, {1070, "マゼンダ～緑"}, {1071, "黄色～青"}, {1055, "0"}, {2, "キャンセル"}}},
        {"cmy", 136, Make<CColorAdjustDlg>(2), "シアン・マゼンダ・イエロー　カラー調整", adjustSizes, adjustShown,
         adjustHidden, {{1066, -100, 100, 0}, {1068, -100, 100, 0}}, {{1069, "   C"}, {1070, "   M"}, {1071, "   Y"}}},
        {"hsb", 136, Make<CColorAdjustDlg>(3), "色相・彩度・輝度", adjustSizes, adjustShown, adjustHidden,
         {{1066, -180, 180, 0}, {1067, -255, 255, 0}, {1068, -255, 255, 0}},
         {{1069, "色相"}, {1070, "彩度"}, {1071, "輝度"}}},
        {"average", 136, Make<CColorAdjustDlg>(4), "平均色調整", adjustSizes, adjustShown, adjustHidden,
         {{1066, 0, 255, 128}, {1067, 0, 255, 128}, {1068, 0, 255, 128}},
         {{1069, "   R"}, {1070, "   G"}, {1071, "   B"}, {1057, "128"}}},
        {"gamma", 136, Make<CColorAdjustDlg>(5), "ガンマ補正", adjustSizes, adjustShown, adjustHidden,
         {{1066, 5, 50, 10}, {1067, 5, 50, 10}, {1068, 5, 50, 10}},
         {{1055, "1.0"}, {1056, "1.0"}, {1057, "1.0"}, {1071, "   B"}}},
        {"contrast", 143, Make<CToneDlg>(1), "コントラスト", toneSizes, {1, 2, 1063, 1064, 1066, 1055, 1190},
         {1196, 1189}, {{1066, -100, 100, 0}}, {{1190, ""}, {1055, "0"}, {2, "キャンセル"}}},
        {"brightness", 143, Make<CToneDlg>(2), "明るさ", toneSizes, {1066}, {1196, 1189}, {{1066, -100, 100, 0}},
         {{1190, ""}}},
        {"posterize", 143, Make<CToneDlg>(3), "ポスタリゼーション", toneSizes, {1066}, {1196, 1189},
         {{1066, 2, 10, 4}}, {{1190, "階調数"}, {1055, "4"}}},
        {"two tone", 143, Make<CToneDlg>(4), "二階調", toneSizes, {1066}, {1196, 1189}, {{1066, 0, 255, 128}},
         {{1190, "閾値"}, {1055, "128"}}},
        {"levels", 141, Make<CHistogramDlg>(0), "ヒストグラム補正",
         {{1064, CSize(225, 159)}, {1063, CSize(225, 159)}, {1188, CSize(258, 192)}},
         {1, 2, 1059, 1060, 1061, 1062, 1185, 1184, 1055, 1056, 1066, 1067, 1188}, {},
         {{1066, 0, 255, 0}, {1067, 0, 255, 255}},
         {{1055, "0"}, {1056, "255"}, {1185, "最小値"}, {1184, "最大値"}, {1059, "RGB"}, {2, "キャンセル"}}},
        {"hue bands", 190, Make<CHueGradationDlg>(0), "色相グラデーション（水平）", hueSizes,
         {1, 2, 1066, 1067, 1055, 1056, 1211}, {1068, 1057},
         {{1066, -180, 180, 0}, {1067, 1, 30, 10}}, {{1211, ""}, {1056, "10"}, {2, "ｷｬﾝｾﾙ"}}},
        {"hue rings", 190, Make<CHueGradationDlg>(3), "色相グラデーション（同心円）", hueSizes, {1067}, {1068, 1057},
         {{1067, 1, 30, 10}}, {{1211, ""}}},
        {"hue wheel", 190, Make<CHueGradationDlg>(4), "色相グラデーション（回転）", hueSizes, {1067}, {1068, 1057},
         {{1067, 1, 6, 1}}, {{1056, "1"}}},
        {"hue hexagons", 190, Make<CHueGradationDlg>(6), "色相グラデーション（正六角形回転）", hueSizes,
         {1066, 1067, 1068, 1057, 1211}, {}, {{1067, 1, 6, 1}, {1068, 5, 100, 20}},
         {{1211, "一辺の長さ"}, {1057, "20"}}},
    };
    return cases;
}

}  // namespace

TEST(ToneDialogs, OpenPerModeWithControlsRangesAndTexts)
{
    // img is never named again in this test, so only its construction and its lifetime across the
    // whole loop matter; every case's dialog opens while it exists.
    PreviewImage img(320, 240, Pattern);
    // Each case opens its own dialog, and SCOPED_TRACE adds the case name to every failure raised
    // inside the body, including failures inside the lambda.
    for (const OpeningCase& c : Openings()) {
        SCOPED_TRACE(c.name);
        // make is called once per case, so every case gets a fresh dialog and no slider or text
        // state carries over from the previous mode.
        auto dlg = c.make();
        CheckAndCancel(*dlg, c.tpl, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowTextString(), c.title);
            for (const auto& [id, size] : c.sizes)
                EXPECT_EQ(ClientSize(d, id), size) << id;
            // The visible and hidden lists are merged into one list of controls, and the hidden
            // list is passed again so ExpectShownBut can tell the two groups apart.
            std::vector<int> controls = c.visible;
            controls.insert(controls.end(), c.hidden.begin(), c.hidden.end());
            ExpectShownBut(d, controls, c.hidden);
            for (const Range& r : c.ranges) {
                ExpectRange(d, r.id, r.lo, r.hi, r.pos);
            }
            ExpectTexts(d, c.texts);
            // The owning object, not the window handle d, is asked here: by the time the checks
            // run, at least one preview must have run.
            EXPECT_GE(dlg->PreviewRuns(), 1);
        });
    }
}

// The gamma echo of slider 1067 shows its position in tenths (25 gives "2.5"). The button 1072
// brings the slider back to 10, and the last move before OK proves that the members take the
// slider positions.
TEST(ColorAdjustDlg, GammaEchoInTenthsAndResetPutsTheSlidersBack)
{
    PreviewImage img(50, 40, Pattern);
    CColorAdjustDlg dlg;
    dlg.m_mode = 5;
    // ActAndOK returns the DoModal result; asserting IDOK makes sure the member checks below read
    // values committed by OK.
    ASSERT_EQ(ActAndOK(dlg, 136, [&](CDialog& d) {
        const struct {
            int pos;
            const char* text;
        } echoes[] = {{5, "0.5"}, {9, "0.9"}, {25, "2.5"}, {50, "5.0"}};
        for (const auto& e : echoes) {
            UiDriver::SetSliderPos(d, 1067, e.pos);
            EXPECT_EQ(UiDriver::Text(d, 1056), e.text);
        }
        UiDriver::Click(d, 1072);
        EXPECT_EQ(Slider(d, 1067)->GetPos(), 10);
        EXPECT_EQ(UiDriver::Text(d, 1056), "1.0");
        UiDriver::SetSliderPos(d, 1066, 20);
    }), IDOK);
    // After OK the members follow the slider order 1066, 1067, 1068: 20 from the last move, and 10
    // for the two sliders the reset put back.
    EXPECT_EQ(dlg.m_value1, 20);
    EXPECT_EQ(dlg.m_value2, 10);
    EXPECT_EQ(dlg.m_value3, 10);
}

// Each mode's preview against its operation on the same region.
TEST(ColorAdjustDlg, PreviewsFollowTheOperations)
{
    PreviewImage img(60, 50, Pattern);
    // A mode, its three slider positions, and the same operation applied directly to a reference
    // image.
    struct Case {
        int mode, a, b, c;
        std::function<void(CQzImage&)> op;
    } cases[] = {
        {1, 40, -70, 255, [](CQzImage& i) { i.ChangeRGB(40, -70, 255); }},
        {2, 10, -20, 30, [](CQzImage& i) { i.ChangeCMY(10, -20, 30); i.CopyOverToPixels(); }},
        {3, 120, 50, -10, [](CQzImage& i) { i.ChangeHSB(120, 50, -10); }},
        {4, 100, 30, 200, [](CQzImage& i) { i.ColorAverage(100, 30, 200); i.CopyOverToPixels(); }},
        {5, 20, 5, 37, [](CQzImage& i) { i.ChangeGamma(2.0, 0.5, 3.7000000000000002); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The reference starts as a copy of the preview image, and CopyPixelsToSource makes
        // operations that read the source see the same pixels.
        CQzImage ref(60, 50, 0, 0, 0);
        std::copy(img->pixels, img->pixels + img->LayerSize(), ref.pixels);
        ref.CopyPixelsToSource();
        c.op(ref);
        CColorAdjustDlg dlg;
        dlg.m_mode = c.mode;
        // Sliders that a mode does not range, such as 1067 in the CMY mode, still receive a
        // position here; the expected image depends only on the op.
        CheckAndCancel(dlg, 136, [&](CDialog& d) {
            UiDriver::SetSliderPos(d, 1066, c.a);
            UiDriver::SetSliderPos(d, 1067, c.b);
            UiDriver::SetSliderPos(d, 1068, c.c);
            // Moving the sliders alone is not relied on; the repaint is requested and then pumped
            // before any pixel is read.
            dlg.RequestRepaint();
            Repaint(d);
            // Area pixel (x, y) shows column x, stored row 49 - y.
            for (const auto& p : {CPoint(0, 0), CPoint(13, 7), CPoint(59, 49)}) {
                // Rows are stored bottom-up in B, G, R byte order; e.g. screen (13, 7) reads
                // stored row 42 at byte 39, and the bytes are swapped into RGB.
                const BYTE* q = ref.pixels + static_cast<size_t>(49 - p.y) * ref.Stride() + 3 * p.x;
                EXPECT_EQ(Pixel(d, 1063, p.x, p.y), RGB(q[2], q[1], q[0])) << p.x << "," << p.y;
            }
        });
    }
}

TEST(ColorAdjustDlg, AverageModeShiftsToTheTarget)
{
    // On a flat image the channel means equal the pixel, so the preview shows the slider targets
    // directly.
    PreviewImage img(30, 20, [](int, int) { return RGB(100, 100, 100); });
    CColorAdjustDlg dlg;
    dlg.m_mode = 4;
    CheckAndCancel(dlg, 136, [&](CDialog& d) {
        // At opening all three sliders stand at 128, so the flat 100 grey previews as 128
        // everywhere.
        for (const auto& p : {CPoint(0, 0), CPoint(29, 19)})
            EXPECT_EQ(Pixel(d, 1063, p.x, p.y), RGB(128, 128, 128));
        // Later repaints shift by the same means.
        UiDriver::SetSliderPos(d, 1066, 150);
        UiDriver::SetSliderPos(d, 1068, 90);
        dlg.RequestRepaint();
        Repaint(d);
        // Only red and blue were moved, so green keeps its opening target of 128.
        EXPECT_EQ(Pixel(d, 1063, 3, 4), RGB(150, 128, 90));
    });
    EXPECT_EQ(dlg.m_value1, 0);   // Cancel leaves the members as constructed
}

TEST(ToneDlg, PreviewRules)
{
    // Three greys, 100, 101 and 155, placed to sit just either side of the thresholds and levels
    // the cases test.
    PreviewImage img(3, 1, [](int x, int) { return x == 0 ? RGB(100, 100, 100) : (x == 1 ? RGB(101, 101, 101) : RGB(155, 155, 155)); });
    struct Case {
        int mode, value;
        int want[3];
    } cases[] = {
        {1, 100, {0, 4, 255}},
        {1, 0, {100, 101, 155}},
        {2, 0, {100, 101, 155}},
        {2, -50, {50, 51, 105}},
        {3, 2, {127, 127, 255}},
        {4, 100, {0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.value));
        CToneDlg dlg;
        dlg.m_mode = c.mode;
        ASSERT_EQ(ActAndOK(dlg, 143, [&](CDialog& d) {
            UiDriver::SetSliderPos(d, 1066, c.value);
            dlg.RequestRepaint();
            Repaint(d);
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(Red(d, 1063, x, 0), c.want[x]) << x;
        }), IDOK);
        // After OK, m_value holds the slider position for every mode.
        EXPECT_EQ(dlg.m_value, c.value);
    }
}

// A 4 x 1 image of (10,10,10), (10,10,10), (20,30,40), (255,0,0): the chart
// margin is 1, the scale 6 (the three-channel sum at 10).
TEST(HistogramDlg, ChartColumnsAndThePreview)
{
    PreviewImage img(4, 1, [](int x, int) {
        return x < 2 ? RGB(10, 10, 10) : (x == 2 ? RGB(20, 30, 40) : RGB(255, 0, 0));
    });
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // Asserts one chart column pixel by pixel; a fatal assertion inside the lambda returns only
    // from the lambda, and the test goes on.
    auto column = [](CWnd& d, int x, int from, int to, COLORREF c) {
        for (int y = from; y <= to; ++y)
            ASSERT_EQ(Pixel(d, 1188, x, y), c) << x << "," << y;
    };
    CHistogramDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 141, [&](CDialog& d) {
        // The counts exist only while the window is open.
        ASSERT_NE(dlg.RedCounts(), nullptr);
        // The two (10, 10, 10) pixels put two counts on red level 10.
        EXPECT_EQ(dlg.RedCounts()[10], 2);
        // Level 10 is drawn at x 11, one margin column further. Its three-channel sum of 6 equals
        // the scale, so the column is black over the full height 1..190.
        column(d, 11, 1, 190, black);
        // Level 20 appears only as the red of (20, 30, 40): a sum of 1 of 6. That is about a sixth
        // of 190 rows, so the column is black over 159..190, 32 rows.
        column(d, 21, 159, 190, black);
        column(d, 21, 1, 158, white);
        UiDriver::Click(d, 1060);   // R
        Repaint(d);
        // Red alone has 2 at level 10. The black run 127..190 is 64 rows, a third of 190, so the
        // scale stays 6, the three-channel figure.
        column(d, 11, 127, 190, black);
        column(d, 11, 1, 126, white);
        // Levels 24..231 on red alone: the region's 255 stays, 10 goes to 0.
        UiDriver::SetSliderPos(d, 1066, 24);
        UiDriver::SetSliderPos(d, 1067, 231);
        dlg.RequestRepaint();
        Repaint(d);
        // Only red is levelled, so green and blue of the (10, 10, 10) pixel stay 10.
        EXPECT_EQ(Pixel(d, 1063, 0, 0), RGB(0, 10, 10));
        EXPECT_EQ(Pixel(d, 1063, 3, 0), RGB(255, 0, 0));
    }), IDOK);
    // After OK the members hold both levels and channel 1, set by the 1060 click.
    EXPECT_EQ(dlg.m_min, 24);
    EXPECT_EQ(dlg.m_max, 231);
    EXPECT_EQ(dlg.m_channel, 1);
    EXPECT_EQ(dlg.RedCounts(), nullptr);   // released with the window
}

TEST(HistogramDlg, RegionValue231PreviewsIn254)
{
    // One pixel exactly at the upper level 231 and one with red exactly at the lower level 24.
    PreviewImage img(2, 1, [](int x, int) { return x == 0 ? RGB(231, 231, 231) : RGB(24, 100, 0); });
    CHistogramDlg dlg;
    CheckAndCancel(dlg, 141, [&](CDialog& d) {
        UiDriver::SetSliderPos(d, 1066, 24);
        UiDriver::SetSliderPos(d, 1067, 231);
        dlg.RequestRepaint();
        Repaint(d);
        // In the opening channel mode all three channels are levelled. The value 231 previews as
        // 254, not 255, and red 24 becomes 0.
        EXPECT_EQ(Pixel(d, 1063, 0, 0), RGB(254, 254, 254));
        // Green 100 becomes 93, which is (100 - 24) x 255 / 207 with the fraction dropped. Blue 0
        // stays 0.
        EXPECT_EQ(Pixel(d, 1063, 1, 0), RGB(0, 93, 0));
    });
}

TEST(HistogramDlg, EmptyScaleFillsEveryColumn)
{
    // Six pure red pixels: counts appear only at levels 0 and 255.
    PreviewImage img(3, 2, [](int, int) { return RGB(255, 0, 0); });
    CHistogramDlg dlg;
    CheckAndCancel(dlg, 141, [&](CDialog& d) {
        // Pure red: no value in 1..254, every column reaches the top (the
        // level markers lie on columns 1 and 256).
        for (int x : {2, 50, 128, 200, 255})
            EXPECT_EQ(Pixel(d, 1188, x, 1), RGB(0, 0, 0)) << x;
    });
}

// The counts of a 30000 x 30000 image: the three-channel sums pass the
// range of a 32-bit int, the columns keep their heights.
TEST(HistogramDlg, ChartOfAHugeImage)
{
    std::vector<int> red(256, 0), green(256, 0), blue(256, 0);
    red[100] = green[100] = blue[100] = 800'000'000;   // sum 2.4e9, the scale
    red[50] = green[50] = blue[50] = 100'000'000;
    red[0] = 100'000'000;
    // Chart channel, level, and the expected top row of that level's column in a chart 200 high.
    const struct {
        int channel, value, top;
    } cases[] = {
        {0, 100, 0}, {0, 50, 175}, {0, 0, 191}, {0, 7, 200}, {1, 100, 133}, {2, 50, 191}, {3, 100, 133},
    };
    for (const auto& c : cases) {
        int tops[256];
        // Called as a static routine on bare count arrays, with no window, so the scaling can be
        // checked at counts no test image could reach.
        CHistogramDlg::ChartColumnTops(red.data(), green.data(), blue.data(), c.channel, 200, tops);
        EXPECT_EQ(tops[c.value], c.top) << c.channel << "," << c.value;
    }
}

// The whole-image statics: moved and fitted to the image's proportions.
TEST(WholeImageDialogs, StaticsFitTheImage)
{
    const struct {
        int w, h;
        CSize single, two;
    } cases[] = {
        {400, 200, CSize(213, 106), CSize(213, 106)},
        {200, 400, CSize(126, 252), CSize(130, 260)},
        {300, 300, CSize(252, 252), CSize(260, 260)},
        {4000, 1, CSize(213, 1), CSize(213, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        PreviewImage img(c.w, c.h, Pattern);
        WithDialog<CSingleHueFilterDlg>(188, [&](CSingleHueFilterDlg&, CDialog& d) {
            EXPECT_EQ(ClientSize(d, 1064), c.single);
            // Whatever the image size, the static's corner lands at the same point: (30, 30) in
            // one dialog and (24, 24) in the other.
            EXPECT_EQ(OnStatic(d, 1064, 0, 0), CPoint(30, 30));
        });
        WithDialog<CTwoColorFilterDlg>(187, 1, [&](CTwoColorFilterDlg&, CDialog& d) {
            EXPECT_EQ(ClientSize(d, 1064), c.two);
            EXPECT_EQ(OnStatic(d, 1064, 0, 0), CPoint(24, 24));
        });
    }
}

TEST(WholeImageDialogs, WithoutAnImageTheyOpenAndPreviewNothing)
{
    // An empty source means the dialogs below open with no image at all.
    SetPreviewImageSource({});
    CSingleHueFilterDlg hue;
    CTwoColorFilterDlg two;
    two.m_mode = 4;
    UiDriver ui;
    ui.OnDialog(188, [&](CDialog& d) {
        // Without an image, each static keeps its full frame, the same 213x252 and 213x260 that
        // bound the fitted sizes above.
        EXPECT_EQ(ClientSize(d, 1064), CSize(213, 252));
        UiDriver::PressOK(d);
    });
    ui.OnDialog(187, [&](CDialog& d) {
        EXPECT_EQ(ClientSize(d, 1064), CSize(213, 260));
        UiDriver::PressOK(d);
    });
    EXPECT_EQ(hue.DoModal(), IDOK);
    EXPECT_EQ(two.DoModal(), IDOK);
    EXPECT_EQ(hue.PreviewRuns(), 0);
    EXPECT_EQ(two.PreviewRuns(), 0);
    // In mode 4, OK without an image leaves m_base at 0.
    EXPECT_EQ(two.m_base, 0);
}

TEST(SingleHueFilterDlg, PreviewGivesEveryPixelTheHue)
{
    // The image is exactly the single-hue static's frame size, so the fit neither grows nor
    // shrinks it.
    PreviewImage img(213, 252, [](int, int) { return RGB(200, 100, 50); });
    CSingleHueFilterDlg dlg;
    ASSERT_EQ(ActAndOK(dlg, 188, [&](CDialog& d) {
        EXPECT_EQ(Pixel(d, 1064, 10, 10), RGB(124, 104, 230));   // hue 0 at opening
        UiDriver::SetSliderPos(d, 1066, 90);
        // The echo 1055 follows the slider at once, without any repaint.
        EXPECT_EQ(UiDriver::Text(d, 1055), "90");
        // A release of the slider repaints.
        const int runs = dlg.PreviewRuns();
        // Clicking the slider at 0 moves it and releases it; that release alone must add exactly
        // one preview run.
        UiDriver::ClickSliderAt(d, 1066, 0);
        Repaint(d);
        EXPECT_EQ(dlg.PreviewRuns(), runs + 1);
        // The click moved the slider away, so it is set back to 90 and repainted explicitly before
        // the hue is checked.
        UiDriver::SetSliderPos(d, 1066, 90);
        dlg.RequestRepaint();
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1064, 100, 200), RGB(230, 70, 124));
    }), IDOK);
    // After OK m_hue holds the final slider position.
    EXPECT_EQ(dlg.m_hue, 90);
}

TEST(TwoColorFilterDlg, BasesSwatchesAndColourKeys)
{
    // Profile values are COLORREFs laid out as 0x00BBGGRR, so 0x00FF0000 is pure blue, as the
    // swatch check below shows.
    WriteProfileInt("color", "ColorFilter1", 0x00FFFFFF);
    WriteProfileInt("color", "ColorFilter2", 0x00FF0000);
    // Screen columns below 100 are white and the rest black, so one preview shows both source
    // extremes.
    PreviewImage img(213, 260, [](int x, int) { return x < 100 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    // Mode 1: base controls hidden, swatch 1 white, swatch 2 blue, the
    // preview white where the image is white and blue where it is black.
    {
        CTwoColorFilterDlg dlg;
        dlg.m_mode = 1;
        UiDriver ui;
        ui.OnDialog(187, [&](CDialog& d) {
            // Mode 1 hides the base radios and their neighbour 1227.
            for (int id : {1227, 1059, 1060})
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible()) << id;
            EXPECT_EQ(Pixel(d, 1048, 5, 5), RGB(255, 255, 255));
            EXPECT_EQ(Pixel(d, 1063, 5, 5), RGB(0, 0, 255));
            EXPECT_EQ(Pixel(d, 1064, 10, 10), RGB(255, 255, 255));
            EXPECT_EQ(Pixel(d, 1064, 150, 10), RGB(0, 0, 255));
            UiDriver::PressOK(d);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // With the base hidden, m_base comes back as -1.
        EXPECT_EQ(dlg.m_base, -1);
        // The second colour comes from the ColorFilter2 profile key, and its blue byte is 255.
        EXPECT_EQ(dlg.m_color2, 0x00FF0000u);
        EXPECT_EQ(dlg.m_blue2, 255);
    }
    // A gradient mode: white base checked; the black base repaints at once;
    // a colour chosen survives Cancel in the profile.
    {
        CTwoColorFilterDlg dlg;
        dlg.m_mode = 2;
        UiDriver ui;
        // Any colour dialog opened during this block is answered with (10, 20, 30).
        ui.AnswerColorDialog(RGB(10, 20, 30));
        ui.OnDialog(187, [&](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(1059)->IsWindowVisible());
            // The gradient modes open with the base 1059 checked.
            EXPECT_EQ(d.IsDlgButtonChecked(1059), static_cast<UINT>(BST_CHECKED));
            const int runs = dlg.PreviewRuns();
            // Clicking the other base adds exactly one preview run, with no RequestRepaint.
            UiDriver::Click(d, 1060);
            Repaint(d);
            EXPECT_EQ(dlg.PreviewRuns(), runs + 1);
            // Black base with both colours white: black stays black.
            EXPECT_EQ(Pixel(d, 1064, 150, 10), RGB(0, 0, 0));
            // 1057 opens the colour dialog, and its answer appears at once in swatch 1048.
            UiDriver::Click(d, 1057);
            Repaint(d);
            EXPECT_EQ(Pixel(d, 1048, 5, 5), RGB(10, 20, 30));
            UiDriver::PressCancel(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Cancel leaves the dialog's result at IDCANCEL but not the profile: ColorGra1 already
        // holds the chosen colour.
        EXPECT_EQ(GetProfileInt("color", "ColorGra1", 0), static_cast<int>(RGB(10, 20, 30)));
    }
    // The prints share the gradients' colours and hide the base.
    {
        CTwoColorFilterDlg dlg;
        // Mode 17 is a print mode.
        dlg.m_mode = 17;
        UiDriver ui;
        ui.OnDialog(187, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowTextString(), "２色の印刷物（誤差拡散）");
            EXPECT_FALSE(d.GetDlgItem(1060)->IsWindowVisible());
            UiDriver::PressOK(d);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // The print reads the colour the gradient block saved, which shows the two share the
        // ColorGra1 key.
        EXPECT_EQ(dlg.m_color1, RGB(10, 20, 30));
        EXPECT_EQ(dlg.m_base, -1);
    }
    // Puts ColorGra1 back to white, so a second run starts the gradient block with the same first
    // colour as this one.
    WriteProfileInt("color", "ColorGra1", 0x00FFFFFF);
}

// The routine of the gradients on a memory area: the lower-right radial
// preview takes the point one beyond the corner.
TEST(TwoColorFilterDlg, GradientPreviewRoutine)
{
    // A white 5x4 source drawn straight into memory, without any dialog window.
    MemoryArea src(5, 4, [](int, int) { return RGB(255, 255, 255); });
    MemoryArea dst(5, 4);
    CTwoColorFilterDlg::PreviewGradient(&src.dc, &dst.dc, 5, 4, qzfx::GradientShape::LeftRight, false, 255, 0, 0, 0,
                                        0, 255, 0, 0);
    // 204 is 255 x 4/5 and 191 below is 255 x 3/4 with the fraction dropped. So along a length of
    // 5 or 4, the pixel at the far end takes (n - 1)/n of its colour.
    EXPECT_EQ(dst.At(4, 2), RGB(204, 0, 0));
    EXPECT_EQ(dst.At(0, 2), RGB(0, 0, 204));
    // Top to bottom: colour 1 (the start) at the top of the picture.
    CTwoColorFilterDlg::PreviewGradient(&src.dc, &dst.dc, 5, 4, qzfx::GradientShape::TopBottom, false, 255, 0, 0, 0,
                                        0, 255, 0, 0);
    EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 191));
    EXPECT_EQ(dst.At(1, 3), RGB(191, 0, 0));
    // Radial from (5, 4): the reach is 6 (from 6.4), the corner (0, 0) at 6.4.
    CTwoColorFilterDlg::PreviewGradient(&src.dc, &dst.dc, 5, 4, qzfx::GradientShape::Radial, false, 255, 0, 0, 0, 0,
                                        255, 5, 4);
    // The corner lies 6.4 from (5, 4), beyond the reach of 6, so it takes colour 1 in full.
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
    // On a white source the two-colour preview gives exactly the first colour, (1, 2, 3).
    CTwoColorFilterDlg::PreviewTwoColor(&src.dc, &dst.dc, 5, 4, 1, 2, 3, 200, 100, 50);
    EXPECT_EQ(dst.At(2, 2), RGB(1, 2, 3));
}

// Hue previews line up with the image; rings centre one row lower on an
// even height; hexagons are laid from the region's corner.
TEST(HueGradationDlg, PreviewsAgainstTheOperations)
{
    PreviewImage img(120, 100, Pattern);
    // Builds a reference: a copy of the preview image with the operation applied, on a heap
    // CQzImage so it can be returned.
    auto regionOf = [&](const std::function<void(CQzImage&)>& op) {
        auto ref = std::make_unique<CQzImage>(120, 100, 0, 0, 0);
        std::copy(img->pixels, img->pixels + img->LayerSize(), ref->pixels);
        ref->CopyPixelsToSource();
        op(*ref);
        return ref;
    };
    // Horizontal bands equal the operation at every pixel of the region.
    {
        // Interval 10 is the slider's opening value, and 30 is the base hue set below on 1066.
        auto ref = regionOf([](CQzImage& i) { i.HueGradientHorizontal(10, 30); });
        CHueGradationDlg dlg;
        dlg.m_mode = 0;
        ASSERT_EQ(ActAndOK(dlg, 190, [&](CDialog& d) {
            UiDriver::SetSliderPos(d, 1066, 30);
            dlg.RequestRepaint();
            Repaint(d);
            for (const auto& p : {CPoint(0, 0), CPoint(17, 40), CPoint(119, 99)}) {
                // Stored rows run bottom-up, so screen row y of the 100-row region is stored row
                // 99 - y.
                const BYTE* q = ref->pixels + static_cast<size_t>(99 - p.y) * ref->Stride() + 3 * p.x;
                EXPECT_EQ(Pixel(d, 1063, p.x, p.y), RGB(q[2], q[1], q[0])) << p.x << "," << p.y;
            }
        }), IDOK);
        // After OK the members hold the base hue and the interval left at its opening value.
        EXPECT_EQ(dlg.m_baseHue, 30);
        EXPECT_EQ(dlg.m_interval, 10);
    }
}

// A region that is the whole image: on an odd height the preview's ring and
// wheel centre row is the image's, and the hexagons are laid from the same
// corner, so every preview pixel equals the operation's (the wheel and the
// hexagons take five times the interval). On an even height a flat picture
// shows the rings and the wheel of the operation one stored row lower.
TEST(HueGradationDlg, WholeImagePreviewsMatchTheirOperations)
{
    // A mode, the interval slider position, and the matching operation on a reference image.
    struct Case {
        int mode, interval;
        std::function<void(CQzImage&)> op;
    };
    const Case cases[] = {
        {0, 7, [](CQzImage& i) { i.HueGradientHorizontal(7, -40); }},
        {1, 7, [](CQzImage& i) { i.HueGradientVertical(7, -40); }},
        {2, 7, [](CQzImage& i) { i.HueGradientLeftDiagonal(7, -40); }},
        {3, 7, [](CQzImage& i) { i.HueGradientConcentric(7, -40); }},
        {4, 3, [](CQzImage& i) { i.HueGradientRotation(15, -40); }},
        {5, 7, [](CQzImage& i) { i.HueGradientRightDiagonal(7, -40); }},
        {6, 2, [](CQzImage& i) { i.HueGradientHexagon(13, 10, -40); }},
    };
    // rowShift 1 compares preview stored row y with the operation's stored row y + 1, matching the
    // even-height offset.
    auto previewAgainst = [](PreviewImage& img, const Case& c, int rowShift) {
        const int W = img->width, H = img->height;
        auto ref = std::make_unique<CQzImage>(W, H, 0, 0, 0);
        std::copy(img->pixels, img->pixels + img->LayerSize(), ref->pixels);
        ref->CopyPixelsToSource();
        c.op(*ref);
        CHueGradationDlg dlg;
        dlg.m_mode = c.mode;
        CheckAndCancel(dlg, 190, [&](CDialog& d) {
            UiDriver::SetSliderPos(d, 1066, -40);
            UiDriver::SetSliderPos(d, 1067, c.interval);
            // Only the hexagon mode uses slider 1068, but it is set for every mode.
            UiDriver::SetSliderPos(d, 1068, 13);
            dlg.RequestRepaint();
            Repaint(d);
            int wrong = 0;
            // The loop stops where y + rowShift reaches H, so with a shift the top screen row is
            // not compared.
            for (int y = 0; y + rowShift < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const BYTE* q = ref->pixels + static_cast<size_t>(y + rowShift) * ref->Stride() + 3 * x;
                    // Mismatches are counted rather than asserted per pixel, so a wrong mode
                    // yields one failure line, not thousands.
                    wrong += Pixel(d, 1063, x, H - 1 - y) != RGB(q[2], q[1], q[0]);
                }
            EXPECT_EQ(wrong, 0) << "mode " << c.mode;
        });
    };
    {
        // 121x101 is an odd size in both directions, so the preview and the image share their
        // centre row.
        PreviewImage odd(121, 101, Pattern);
        for (const Case& c : cases)
            previewAgainst(odd, c, 0);
    }
    PreviewImage flat(120, 100, [](int, int) { return RGB(200, 100, 50); });
    for (const Case& c : {cases[3], cases[4]})
        previewAgainst(flat, c, 1);
}

// Rings: the preview's centre row is 49 (stored), the image's 50; the
// preview pixel at the centre takes the base hue.
TEST(HueGradationDlg, RingCentreRowOnAnEvenHeight)
{
    {
        PreviewImage grey(120, 100, [](int, int) { return RGB(200, 100, 50); });
        CHueGradationDlg dlg;
        dlg.m_mode = 3;
        CheckAndCancel(dlg, 190, [&](CDialog& d) {
            // Stored row 49 is screen row 50 of the 100-row region.
            EXPECT_EQ(Pixel(d, 1063, 60, 50), RGB(124, 104, 230));
            // Screen row 49 is stored row 50, the image's own centre, and it must not be the
            // centre here.
            EXPECT_NE(Pixel(d, 1063, 60, 49), RGB(124, 104, 230));
        });
    }
}

// Hexagons: a pixel of the first cell of the region turns around the cell
// centre (-10, -2) of the region's own lattice.
TEST(HueGradationDlg, HexagonsFromTheRegionCorner)
{
    PreviewImage img(120, 100, Pattern);
    {
        CHueGradationDlg dlg;
        dlg.m_mode = 6;
        ASSERT_EQ(ActAndOK(dlg, 190, [&](CDialog& d) {
            // The source pixel is read at (5, 5) and checked at screen row 94, stored row 5.
            const COLORREF s = img.At(5, 5);
            const COLORREF want =
                CQzImage::HueRotatePixel(5, 0, GetRValue(s), GetGValue(s), GetBValue(s), -10, -2, 5, 5);
            EXPECT_EQ(Pixel(d, 1063, 5, 99 - 5), want);
        }), IDOK);
        // The opening side 20 and interval 1 come from the table and are left untouched by OK.
        EXPECT_EQ(dlg.m_side, 20);
        EXPECT_EQ(dlg.m_interval, 1);
        EXPECT_EQ(dlg.LastPreviewWaitDepth(), 0);   // no wait cursor
    }
}
