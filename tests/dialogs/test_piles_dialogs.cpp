// The pile dialog: opening state per mode (title, labels, slider ranges,
// hidden controls, gloss radio), the members after OK, the preview routines
// against the pile operations on the area's rows, and the routine the paint
// picks from the mode and the gloss radio.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/texture/PileDlg.h"
#include "dialogs/texture/ReducedImageDlg.h"
#include "dialogs/texture/RollDlg.h"
#include "image/QzImage.h"
#include "tests/dialogs/SprayDialogTestUtil.h"

using namespace spraytest;

namespace {

using Routine = void (CPileDlg::*)(CDC*, CDC*, int, double, int, int, int, int);
using Operation = void (CQzImage::*)(int, double, int, int);

// Modes 0-3 are piles, 4-7 random tiles and 8-11 brightness piles. Within each group the four
// directions follow the order of the titles.
TEST(PileDialog, OpeningStatePerMode)
{
    PreviewImage image(300, 200, Mottled);
    const char* titles[12] = {"パイル（左から右へ）", "パイル（右から左へ）", "パイル（上から下へ）",
                              "パイル（下から上へ）", "ランダムタイル（左から右へ）", "ランダムタイル（右から左へ）",
                              "ランダムタイル（上から下へ）", "ランダムタイル（下から上へ）", "明るさパイル（左から右へ）",
                              "明るさパイル（右から左へ）", "明るさパイル（上から下へ）", "明るさパイル（下から上へ）"};
    for (int mode = 0; mode < 12; ++mode) {
        // Tile modes change the second slider's range and start, and are the only modes that show
        // 1068, 1057 and 1204.
        const bool tiles = mode >= 4 && mode <= 7;
        CPileDlg dlg;
        dlg.m_mode = mode;
        // m_gloss is -1 before the first showing. After OK it holds 0 or 1 from the radio.
        EXPECT_EQ(dlg.m_gloss, -1);
        EXPECT_EQ(ActAndOK(dlg, 195, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), titles[mode]);
            ExpectRange(d, 1066, 2, 100, 10);
            // In tile modes the second slider runs 2..100 and starts at 10; in the other modes it
            // runs 0..255 and starts at 100.
            ExpectRange(d, 1067, tiles ? 2 : 0, tiles ? 100 : 255, tiles ? 10 : 100);
            ExpectRange(d, 1068, 1, 255, 100);
            for (int id : {1068, 1057, 1204})
                EXPECT_EQ(Visible(d, id), tiles) << mode << " " << id;
            if (tiles) {
                // Modes 4 and 5 run horizontally, so 1185 reads width and 1184 height; modes 6 and
                // 7 swap the two labels.
                const bool horizontal = mode <= 5;
                EXPECT_EQ(d.GetDlgItemTextString(1185), horizontal ? "幅" : "高さ");
                EXPECT_EQ(d.GetDlgItemTextString(1184), horizontal ? "高さ" : "幅");
                EXPECT_EQ(d.GetDlgItemTextString(1204), "明暗");
            } else {
                EXPECT_EQ(d.GetDlgItemTextString(1185), "長さ");
                EXPECT_EQ(d.GetDlgItemTextString(1184), "明暗");
            }
            EXPECT_EQ(d.GetDlgItemTextString(1055), "10");
            // The radio 1059 opens checked, which is why m_gloss comes back 0 unless 1060 is
            // clicked.
            EXPECT_TRUE(d.IsDlgButtonChecked(1059));
            EXPECT_FALSE(d.IsDlgButtonChecked(1060));
            UiDriver::SetSliderPos(d, 1066, 33);
            EXPECT_EQ(d.GetDlgItemTextString(1055), "33");
            // Only mode 5 switches to 1060, so m_gloss 1 is expected for that mode alone.
            if (mode == 5)
                UiDriver::Click(d, 1060);
        }), IDOK);
        // value1 takes the moved first slider. value2 and value3 keep their starts, and value3 is
        // 100 even in modes where 1068 is hidden.
        EXPECT_EQ(dlg.m_value1, 33);
        EXPECT_EQ(dlg.m_value2, tiles ? 10 : 100);
        EXPECT_EQ(dlg.m_value3, 100);
        EXPECT_EQ(dlg.m_gloss, mode == 5 ? 1 : 0);
    }
}

// The routines on the area's rows equal the operations on an image whose
// stored rows are the area's rows (FromLeft / FromTop = FromStart).
TEST(PileDialog, RoutinesFollowTheOperations)
{
    // Pairs each preview routine with the image operation whose result it must match pixel for
    // pixel.
    struct Case {
        const char* name;
        Routine routine;
        Operation op;
    };
    const std::vector<Case> cases = {
        {"PileHorizontalFromLeft", &CPileDlg::PreviewPileHorizontalFromLeft, &CQzImage::PileHorizontalFromStart},
        {"PileHorizontalFromRight", &CPileDlg::PreviewPileHorizontalFromRight, &CQzImage::PileHorizontalFromEnd},
        {"PileVerticalFromTop", &CPileDlg::PreviewPileVerticalFromTop, &CQzImage::PileVerticalFromStart},
        {"PileVerticalFromBottom", &CPileDlg::PreviewPileVerticalFromBottom, &CQzImage::PileVerticalFromEnd},
        {"BrightnessHorizontalFromLeft", &CPileDlg::PreviewBrightnessPileHorizontalFromLeft,
         &CQzImage::BrightnessPileHorizontalFromStart},
        {"BrightnessHorizontalFromRight", &CPileDlg::PreviewBrightnessPileHorizontalFromRight,
         &CQzImage::BrightnessPileHorizontalFromEnd},
        {"BrightnessVerticalFromTop", &CPileDlg::PreviewBrightnessPileVerticalFromTop,
         &CQzImage::BrightnessPileVerticalFromStart},
        {"BrightnessVerticalFromBottom", &CPileDlg::PreviewBrightnessPileVerticalFromBottom,
         &CQzImage::BrightnessPileVerticalFromEnd},
    };
    // The block is odd-sized and not square, so a swap of width and height would show as
    // mismatches.
    const int w = 37, h = 21;
    // Two add values times two T values give four runs for each of the eight pairs.
    for (const Case& c : cases)
        for (int add : {1, 0})
            for (int T : {1, 4}) {
                CPileDlg dlg;
                MemoryArea mem(w, h, Mottled);
                MemoryArea out(w, h, Mottled);
                (dlg.*c.routine)(&mem.dc, &out.dc, 9, 3 * 0.1, T, add, w, h);
                auto img = ImageFrom(w, h, Mottled);
                ((*img).*c.op)(9, 3 * 0.1, T, add);
                int bad = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // The image stores 3 bytes per pixel in blue, green, red order, with
                        // Stride bytes per row. Row y of the image is compared directly with row y
                        // of the area.
                        const BYTE* p = img->pixels + static_cast<size_t>(y) * img->Stride() + 3 * x;
                        if (out.At(x, y) != RGB(p[2], p[1], p[0]))
                            ++bad;
                    }
                EXPECT_EQ(bad, 0) << c.name << " add " << add << " T " << T;
            }
}

// The paint picks the routine from the mode and the gloss radio; switching
// the radio recomputes the preview at once.
TEST(PileDialog, PaintPicksTheRoutineByGloss)
{
    struct Case {
        int mode;
        Routine gloss, plain;
    };
    // In each mode, gloss selects one direction and plain selects the opposite one: mode 0 uses
    // FromLeft with gloss and FromRight without. Tile mode 6 uses the plain pile routines.
    const std::vector<Case> cases = {
        {0, &CPileDlg::PreviewPileHorizontalFromLeft, &CPileDlg::PreviewPileHorizontalFromRight},
        {1, &CPileDlg::PreviewPileHorizontalFromRight, &CPileDlg::PreviewPileHorizontalFromLeft},
        {2, &CPileDlg::PreviewPileVerticalFromTop, &CPileDlg::PreviewPileVerticalFromBottom},
        {3, &CPileDlg::PreviewPileVerticalFromBottom, &CPileDlg::PreviewPileVerticalFromTop},
        {6, &CPileDlg::PreviewPileVerticalFromTop, &CPileDlg::PreviewPileVerticalFromBottom},
        {9, &CPileDlg::PreviewBrightnessPileHorizontalFromRight, &CPileDlg::PreviewBrightnessPileHorizontalFromLeft},
        {10, &CPileDlg::PreviewBrightnessPileVerticalFromTop, &CPileDlg::PreviewBrightnessPileVerticalFromBottom},
    };
    PreviewImage image(60, 50, Mottled);
    for (const Case& c : cases) {
        CPileDlg dlg;
        dlg.m_mode = c.mode;
        CheckAndCancel(dlg, 195, [&](CDialog& d) {
            Repaint(d);
            const CSize size = ClientSize(d, 1063);
            // The preview covers the smaller of the static and the 60 x 50 image along each axis.
            const int w = std::min<int>(size.cx, 60), h = std::min<int>(size.cy, 50);
            const bool tiles = c.mode >= 4 && c.mode <= 7;
            // S is 0.1 x 100 = 10 in both branches. T is 10 for tiles and 1 otherwise, matching
            // the sliders' opening positions.
            const double S = 0.1 * (tiles ? 100 : 100);
            const int T = tiles ? 10 : 1;
            // The area's top row is the image's top row (origin 0, 0 is the
            // lower-left corner of the region).
            auto areaColour = [&](int x, int y) { return Mottled(x, 50 - 1 - y); };
            for (const bool gloss : {true, false}) {
                // The first pass uses the opening gloss radio. The second clicks 1060 and repaints
                // without RequestRepaint, so the radio alone must recompute the preview.
                if (!gloss)
                    UiDriver::Click(d, 1060);
                Repaint(d);
                MemoryArea mem(w, h, areaColour);
                MemoryArea want(w, h, areaColour);
                CPileDlg ref;
                (ref.*(gloss ? c.gloss : c.plain))(&mem.dc, &want.dc, 10, S, T, gloss ? 1 : 0, w, h);
                int bad = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (Pixel(d, 1063, x, y) != want.At(x, y))
                            ++bad;
                EXPECT_EQ(bad, 0) << "mode " << c.mode << (gloss ? " gloss" : " plain");
            }
        });
    }
}

TEST(PileDialog, RunLengthTwoLeavesThePileUnchanged)
{
    const int w = 20, h = 9;
    CPileDlg dlg;
    MemoryArea mem(w, h, Mottled);
    MemoryArea out(w, h, Mottled);
    // Run length 2 with T 1 and add 1 must reproduce the input exactly.
    dlg.PreviewPileHorizontalFromLeft(&mem.dc, &out.dc, 2, 25.5, 1, 1, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(out.At(x, y), Mottled(x, y)) << x << "," << y;
}

TEST(RollDialog, OpeningStateAndMembers)
{
    PreviewImage image(300, 150, Mottled);
    // Modes 1 and 2 give the horizontal and vertical titles.
    for (int mode : {1, 2}) {
        CRollDlg dlg;
        dlg.m_mode = mode;
        EXPECT_EQ(ActAndOK(dlg, 198, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), mode == 1 ? "ロール（水平）" : "ロール（垂直）");
            EXPECT_EQ(Slider(d, 1066)->GetRangeMin(), -100);
            EXPECT_EQ(Slider(d, 1066)->GetRangeMax(), 100);
            EXPECT_EQ(Slider(d, 1067)->GetRangeMin(), 0);
            EXPECT_EQ(Slider(d, 1067)->GetRangeMax(), 360);
            // 1059, 1206 and 1048 are hidden in both modes.
            for (int id : {1059, 1206, 1048})
                EXPECT_FALSE(Visible(d, id)) << id;
            // A wide image: full width, height by the aspect ratio, at (12, 12).
            const CSize size = ClientSize(d, 1064);
            CRect rc;
            d.GetDlgItem(1064)->GetWindowRect(&rc);
            d.ScreenToClient(&rc);
            EXPECT_EQ(rc.left, 12);
            EXPECT_EQ(rc.top, 12);
            // A 300 x 150 image is 2:1, so the thumbnail is about twice as wide as it is tall,
            // within 2 pixels.
            EXPECT_NEAR(rc.Height() * 2, rc.Width(), 2) << size.cx;
            // The static shows only the roll: past its 2f columns (rows)
            // the static keeps what it held, the picture is not drawn there.
            if (CDC* dc = d.GetDlgItem(1064)->GetDC()) {
                // The marker colour shows which pixels the repaint draws: the lower-right quarter
                // keeps the marker while (0,0) is drawn over.
                dc->FillSolidRect(0, 0, size.cx, size.cy, RGB(1, 2, 3));
                d.GetDlgItem(1064)->ReleaseDC(dc);
            }
            dlg.RequestRepaint();
            Repaint(d);
            EXPECT_EQ(Pixel(d, 1064, size.cx * 3 / 4, size.cy * 3 / 4), RGB(1, 2, 3));
            EXPECT_NE(Pixel(d, 1064, 0, 0), RGB(1, 2, 3));
            UiDriver::SetSliderPos(d, 1066, -40);
            UiDriver::SetSliderPos(d, 1067, 200);
        }), IDOK);
        // The members take the final slider positions, including the negative shade.
        EXPECT_EQ(dlg.m_shade, -40);
        EXPECT_EQ(dlg.m_angle, 200);
    }
}

// The preview routines on a block: the horizontal roll of a 100-pixel row at
// scale 1 takes column 6 into output column 1; f = 0 writes nothing.
TEST(RollDialog, PreviewRoutines)
{
    CRollDlg dlg;
    // Column x holds grey 2x. So output column 1 at 12 came from column 6, and column 15 at 50
    // came from column 25.
    MemoryArea mem(100, 3, [](int x, int) { return RGB(2 * x, 2 * x, 2 * x); });
    MemoryArea out(100, 3, [](int, int) { return RGB(1, 2, 3); });
    dlg.PreviewRollHorizontal(&mem.dc, &out.dc, 1.0, 100, 3, 0.0, 0);
    EXPECT_EQ(GetRValue(out.At(1, 0)), 12);
    EXPECT_EQ(GetRValue(out.At(15, 2)), 50);
    EXPECT_EQ(out.At(30, 0), RGB(1, 2, 3));   // past the 30 roll columns
    // A 6 x 6 block in the vertical roll: the marker at (0,0) must survive.
    MemoryArea small(6, 6, Mottled);
    MemoryArea keep(6, 6, [](int, int) { return RGB(1, 2, 3); });
    dlg.PreviewRollVertical(&small.dc, &keep.dc, 1.0, 6, 6, 0.0, 0);
    EXPECT_EQ(keep.At(0, 0), RGB(1, 2, 3));
}

TEST(ShakeDialog, RangesAndStartsFromTheImage)
{
    struct Case {
        int w, h;
    };
    // Integer division gives ±320 and ±240 with starts 64 and 48 for 640 x 480, and ±2 and ±1 with
    // starts 0 and 0 for 5 x 3.
    for (const Case c : {Case{640, 480}, Case{5, 3}}) {
        PreviewImage image(c.w, c.h, Mottled);
        CDoubleImageDlg dlg;
        EXPECT_EQ(ActAndOK(dlg, 146, [&](CDialog& d) {
            EXPECT_EQ(Title(d), "ぶれ");
            EXPECT_EQ(Slider(d, 1066)->GetRangeMin(), -(c.w / 2));
            EXPECT_EQ(Slider(d, 1066)->GetRangeMax(), c.w / 2);
            EXPECT_EQ(Slider(d, 1067)->GetRangeMin(), -(c.h / 2));
            EXPECT_EQ(Slider(d, 1067)->GetRangeMax(), c.h / 2);
            EXPECT_EQ(Slider(d, 1066)->GetPos(), c.w / 10);
            EXPECT_EQ(Slider(d, 1067)->GetPos(), c.h / 10);
        }), IDOK);
        EXPECT_EQ(dlg.m_shiftX, c.w / 10);
        EXPECT_EQ(dlg.m_shiftY, c.h / 10);
    }
}

TEST(ReducedImageDialog, TitlesEchoAndRange)
{
    struct Case {
        int mode;
        const char* title;
        int w, h, top, start;
    };
    // For the 100 x 80 image the slider runs 2..30 and starts at 10. For the 40 x 7 image both the
    // maximum and the start are 7.
    const Case cases[] = {
        {1, "縮小画像（埋め尽くす）", 100, 80, 30, 10},
        {2, "縮小画像（半透明）", 100, 80, 30, 10},
        {3, "縮小画像（万華鏡）", 100, 80, 30, 10},
        {0, "縮小画像", 100, 80, 30, 10},
        {1, "縮小画像（埋め尽くす）", 40, 7, 7, 7},
    };
    for (const Case& c : cases) {
        PreviewImage image(c.w, c.h, Mottled);
        CReducedImageDlg dlg;
        dlg.m_mode = c.mode;
        EXPECT_EQ(ActAndOK(dlg, 199, [&](CDialog& d) {
            Repaint(d);
            EXPECT_EQ(Title(d), c.title);
            ExpectRange(d, 1066, 2, c.top, c.start);
            UiDriver::SetSliderPos(d, 1066, 2);
            // The echo is the divisor followed by the suffix "分の１", checked at both ends of the
            // range.
            EXPECT_EQ(d.GetDlgItemTextString(1055), "2分の１");
            UiDriver::SetSliderPos(d, 1066, c.top);
            EXPECT_EQ(d.GetDlgItemTextString(1055), std::to_string(c.top) + "分の１");
        }), IDOK);
        // OK returns the last slider position, the maximum.
        EXPECT_EQ(dlg.m_divisor, c.top) << c.title;
    }
}

}  // namespace
