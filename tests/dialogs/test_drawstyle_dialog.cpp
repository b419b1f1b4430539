// The directional contour kernel in both row orders, and the drawing-style
// dialog: the opening state of the ten styles, echoes, the strength re-range
// and the previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/drawstyle/ContourKernel.h"
#include "dialogs/drawstyle/DrawingStyleDlg.h"
#include "tests/dialogs/PreviewTestUtil.h"
#include "tests/support/TestPictures.h"

using namespace preview_test;

namespace {

// The buffer is filled with 99 so that any cell the builder skips would show up. It is then cut to
// the n x n cells whose side n the builder returns, which leaves it empty when n is 0.
std::vector<short> Kernel(int i, int s, int t, ContourRows rows)
{
    std::vector<short> k(kMaxContourCells, 99);
    const int n = BuildContourKernelCells(i, s, t, k.data(), rows);
    k.resize(static_cast<size_t>(n) * n);
    return k;
}

// Builds an n x n kernel, row-major, with +1 at each (row, column) in `plus`, -1 at each one in
// `minus`, and 0 elsewhere.
std::vector<short> Cells(int n, std::initializer_list<std::pair<int, int>> plus,
                         std::initializer_list<std::pair<int, int>> minus)
{
    std::vector<short> k(static_cast<size_t>(n) * n, 0);
    for (auto [r, c] : plus)
        k[r * n + c] = 1;
    for (auto [r, c] : minus)
        k[r * n + c] = -1;
    return k;
}

}  // namespace

TEST(ContourKernel, AllHundredTwentyKernelsFollowTheRule)
{
    // The loops cover i 0..8, s 1..5 and t 1..s: 9 x 15 = 135 settings. The 15 with i = 4 have no
    // kernel, which leaves 120.
    int kernels = 0;
    for (int i = 0; i <= 8; ++i)
        for (int s = 1; s <= 5; ++s)
            for (int t = 1; t <= s; ++t) {
                SCOPED_TRACE(::testing::Message() << "i " << i << " s " << s << " t " << t);
                const auto k = Kernel(i, s, t, ContourRows::Storage);
                // Direction 4 has no kernel at any s or t.
                if (i == 4) {
                    EXPECT_TRUE(k.empty());
                    continue;
                }
                ++kernels;
                const int n = 2 * s + 1;
                ASSERT_EQ(k.size(), static_cast<size_t>(n * n));
                // A kernel holds t cells of +1 and t cells of -1 and is 0 elsewhere, the centre
                // included.
                EXPECT_EQ(std::count(k.begin(), k.end(), 1), t);
                EXPECT_EQ(std::count(k.begin(), k.end(), -1), t);
                EXPECT_EQ(std::count(k.begin(), k.end(), 0), n * n - 2 * t);
                EXPECT_EQ(k[s * n + s], 0);
                // Direction 8 - i negates; the preview order reverses the rows.
                const auto opposite = Kernel(8 - i, s, t, ContourRows::Storage);
                const auto preview = Kernel(i, s, t, ContourRows::Preview);
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        ASSERT_EQ(opposite[r * n + c], -k[r * n + c]);
                        ASSERT_EQ(preview[r * n + c], k[(n - 1 - r) * n + c]);
                    }
            }
    EXPECT_EQ(kernels, 120);
}

TEST(ContourKernel, WorkedKernelsAndSettingsWithoutAKernel)
{
    EXPECT_EQ(Kernel(5, 2, 1, ContourRows::Storage), Cells(5, {{2, 4}}, {{2, 0}}));             // 右
    EXPECT_EQ(Kernel(0, 3, 2, ContourRows::Storage), Cells(7, {{5, 1}, {6, 0}}, {{1, 5}, {0, 6}}));   // 左上
    EXPECT_EQ(Kernel(7, 2, 2, ContourRows::Storage), Cells(5, {{1, 2}, {0, 2}}, {{3, 2}, {4, 2}}));   // 下
    EXPECT_EQ(Kernel(8, 5, 5, ContourRows::Storage),
              Cells(11, {{4, 6}, {3, 7}, {2, 8}, {1, 9}, {0, 10}}, {{6, 4}, {7, 3}, {8, 2}, {9, 1}, {10, 0}}));
    // Preview order: the opening 左上 s 3 t 2, 下 and 右 at s 2 t 1.
    EXPECT_EQ(Kernel(0, 3, 2, ContourRows::Preview), Cells(7, {{0, 0}, {1, 1}}, {{5, 5}, {6, 6}}));
    EXPECT_EQ(Kernel(7, 2, 1, ContourRows::Preview), Cells(5, {{4, 2}}, {{0, 2}}));
    EXPECT_EQ(Kernel(5, 2, 1, ContourRows::Preview), Cells(5, {{2, 4}}, {{2, 0}}));
    // Each of these settings gives no kernel: direction 4, a direction outside 0..8, t above s, s
    // of 0 or 6, or t of 0.
    for (auto [i, s, t] : {std::tuple{4, 3, 2}, {-1, 3, 2}, {9, 3, 2}, {1, 2, 3}, {1, 0, 0}, {1, 6, 1}, {1, 3, 0}}) {
        short k[kMaxContourCells] = {7};
        EXPECT_EQ(BuildContourKernelCells(i, s, t, k, ContourRows::Storage), 0);
        // When the builder returns 0 it writes nothing, so k[0] keeps its 7.
        EXPECT_EQ(k[0], 7);
    }
}

namespace {

// The expected opening of one style: its caption, the labels of 1208 and 1209, the ranges and
// positions of sliders 1068 (v), 1069 (b) and 1070 (k), the controls it hides, and the echo texts.
struct Opening {
    int mode;
    const char* caption;
    const char* vLabel;
    const char* bLabel;
    int vLo, vHi, vPos, bLo, bHi, bPos, kLo, kHi, kPos;
    std::vector<int> hidden;
    std::vector<std::pair<int, std::string>> echoes;
};

// The line styles, modes 4 to 9, hide the k slider 1070 with 1103 and 1210. Trace also hides 1068,
// 1069 and their texts.
const std::vector<int> kLineHidden = {1070, 1103, 1210};
const std::vector<int> kTraceHidden = {1068, 1069, 1070, 1057, 1102, 1103, 1208, 1209, 1210};

const std::vector<Opening>& Openings()
{
    // A kHi of 0 means slider 1070 is not checked. Mode 3 has all-zero ranges, and the test skips
    // 1068 and 1069 for it.
    static const std::vector<Opening> cases = {
        {0, "カラーインク", "曖昧さ", "明るさ", 0, 5, 2, 10, 70, 30, 0, 100, 50, {}, {{1057, "2"}, {1102, "20"}, {1103, "50"}}},
        {1, "水墨画", "曖昧さ", "明るさ", 0, 5, 2, 10, 70, 30, 0, 100, 50, {}, {{1102, "20"}, {1103, "50"}}},
        {2, "黒インク", "曖昧さ", "明るさ", 0, 5, 2, 10, 70, 30, 1, 254, 128, {}, {{1102, "20"}, {1103, "128"}}},
        {3, "トレース", "曖昧さ", "明るさ", 0, 0, 0, 0, 0, 0, 0, 0, 0, kTraceHidden, {}},
        {4, "色鉛筆", "筆圧", "濃度", 1, 5, 5, 0, 254, 200, 0, 0, 0, kLineHidden, {{1057, "5"}, {1102, "200"}}},
        {5, "鉛筆", "筆圧", "濃度", 1, 5, 5, 0, 254, 200, 0, 0, 0, kLineHidden, {{1102, "200"}}},
        {6, "ペン", "筆圧", "濃度", 1, 5, 5, 0, 254, 250, 0, 0, 0, kLineHidden, {{1102, "250"}}},
        {7, "パステル画", "粗さ", "濃度", 1, 15, 5, 0, 254, 200, 0, 0, 0, kLineHidden, {{1057, "5"}}},
        {8, "木炭画", "粗さ", "濃度", 1, 15, 5, 0, 254, 200, 0, 0, 0, kLineHidden, {}},
        {9, "コンテ画", "粗さ", "濃度", 1, 15, 5, 0, 254, 250, 0, 0, 0, kLineHidden, {{1102, "250"}}},
    };
    return cases;
}

// Opens the dialog in `mode` on the installed image, runs `check` on it, then Cancel.
void WithDialog(int mode, const std::function<void(CDrawingStyleDlg&, CDialog&)>& check)
{
    // Every drawing style uses template 178, so only the mode varies.
    preview_test::WithDialog<CDrawingStyleDlg>(178, mode, check);
}

}  // namespace

TEST(DrawingStyleDlg, OpensEachStyleWithItsControlsAndReturnsThemOnOK)
{
    PreviewImage img(64, 48, Busy);
    for (const Opening& c : Openings()) {
        SCOPED_TRACE(c.caption);
        CDrawingStyleDlg dlg;
        dlg.m_mode = c.mode;
        ASSERT_EQ(ActAndOK(dlg, 178, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowTextString(), c.caption);
            EXPECT_EQ(ClientSize(d, 1063), CSize(182, 206));
            EXPECT_EQ(ClientSize(d, 1064), CSize(210, 159));
            ExpectRange(d, 1066, 1, 5, 3);
            ExpectRange(d, 1067, 1, 3, 2);
            // Trace hides sliders 1068 and 1069, so their ranges are checked only for the other
            // modes.
            if (c.mode != 3) {
                ExpectRange(d, 1068, c.vLo, c.vHi, c.vPos);
                ExpectRange(d, 1069, c.bLo, c.bHi, c.bPos);
            }
            if (c.kHi)
                ExpectRange(d, 1070, c.kLo, c.kHi, c.kPos);
            EXPECT_EQ(UiDriver::Text(d, 1208), c.vLabel);
            EXPECT_EQ(UiDriver::Text(d, 1209), c.bLabel);
            EXPECT_EQ(UiDriver::Text(d, 1055), "3");
            EXPECT_EQ(UiDriver::Text(d, 1056), "2");
            ExpectTexts(d, c.echoes);
            std::vector<int> hidden = c.hidden;
            // Control 1187 is hidden in every style, so it is added to each style's own list.
            hidden.push_back(1187);
            ExpectShownBut(d,
                           {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195, 1066, 1067, 1068, 1069, 1070, 1055,
                            1056, 1057, 1102, 1103, 1206, 1207, 1208, 1209, 1210},
                           hidden);
            EXPECT_EQ(d.IsDlgButtonChecked(1059), static_cast<UINT>(BST_CHECKED));
            EXPECT_GE(dlg.PreviewRuns(), 1);
        }), IDOK);
        // Every style returns direction 0, sensitivity 3 and strength 2. The other three members
        // take the opening positions, 0 where the style has no such slider.
        EXPECT_EQ(dlg.m_direction, 0);
        EXPECT_EQ(dlg.m_sensitivity, 3);
        EXPECT_EQ(dlg.m_strength, 2);
        EXPECT_EQ(dlg.m_vagueness, c.vPos);
        EXPECT_EQ(dlg.m_brightness, c.bPos);
        EXPECT_EQ(dlg.m_sharpness, c.kPos);
    }
}

TEST(DrawingStyleDlg, SensitivityReleaseReRangesTheStrength)
{
    PreviewImage img(32, 32, Busy);
    WithDialog(0, [&](CDrawingStyleDlg& dlg, CDialog& d) { ExpectStrengthFollowsTheReleasedSensitivity(d, dlg); });
}

TEST(DrawingStyleDlg, TracePreviewBlendsTheContourOverTheRegion)
{
    // 40 x 40: stored rows 20.. (the upper half on screen) coloured, below white.
    PreviewImage img(40, 40, [](int, int y) { return y >= 20 ? RGB(200, 100, 50) : RGB(255, 255, 255); });
    WithDialog(3, [&](CDrawingStyleDlg& dlg, CDialog& d) {
        // Direction 下 with sensitivity and strength both at 1 gives the smallest kernel.
        // RequestRepaint is called before Repaint so that the preview is drawn again with these
        // settings.
        UiDriver::Click(d, 1194);   // 下
        UiDriver::SetSliderPos(d, 1066, 1);
        UiDriver::SetSliderPos(d, 1067, 1);
        dlg.RequestRepaint();
        Repaint(d);
        // Only row 19, on the edge between the white and coloured halves, shows a blended colour;
        // the rows on either side and a pixel away from the colour stay white.
        EXPECT_EQ(Pixel(d, 1063, 20, 19), RGB(226, 175, 150));
        EXPECT_EQ(Pixel(d, 1063, 20, 18), RGB(255, 255, 255));
        EXPECT_EQ(Pixel(d, 1063, 20, 20), RGB(255, 255, 255));
        EXPECT_EQ(Pixel(d, 1063, 5, 19), RGB(255, 255, 255));
    });
}

TEST(DrawingStyleDlg, EveryStylePreviewsAndSmallRegionsComeOutWhite)
{
    // On a 20 x 20 image the preview still runs in every style, and every pixel comes out white.
    PreviewImage img(20, 20, Busy);
    for (int mode = 0; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        WithDialog(mode, [&](CDrawingStyleDlg& dlg, CDialog& d) {
            EXPECT_GE(dlg.PreviewRuns(), 1);
            EXPECT_GT(dlg.LastPreviewWaitDepth(), 0);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    ASSERT_EQ(Pixel(d, 1063, x, y), RGB(255, 255, 255)) << x << "," << y;
        });
    }
}

TEST(DrawingStyleDlg, FlatImagePreviewsWhiteInEveryStyleAndDragShowsTheRegion)
{
    // A one-colour image has no contours to draw, so every style previews it as white; the check
    // samples every third pixel.
    PreviewImage img(64, 60, [](int, int) { return RGB(90, 140, 30); });
    for (int mode = 0; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        WithDialog(mode, [&](CDrawingStyleDlg&, CDialog& d) {
            for (int y = 0; y < 60; y += 3)
                for (int x = 0; x < 64; x += 3)
                    ASSERT_EQ(Pixel(d, 1063, x, y), RGB(255, 255, 255)) << x << "," << y;
            // While the origin is dragged the region shows unprocessed.
            const CPoint p = OnStatic(d, 1064, 5, 5);
            UiDriver::MouseDown(d, p.x, p.y);
            // Pressing on the thumbnail and moving starts a drag. Until the release, the preview
            // shows the region's own colour.
            UiDriver::MouseMove(d, p.x + 1, p.y + 1);
            Repaint(d);
            EXPECT_EQ(Pixel(d, 1063, 30, 30), RGB(90, 140, 30));
            UiDriver::MouseUp(d, p.x + 1, p.y + 1);
            Repaint(d);
            // After the release the preview is processed again, and white returns.
            EXPECT_EQ(Pixel(d, 1063, 30, 30), RGB(255, 255, 255));
        });
    }
}
