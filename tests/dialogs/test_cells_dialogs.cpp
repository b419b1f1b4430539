// The cell and texture dialogs: beads, circle, crystal, twill, painting and
// washi. Opening states, echoes, members after OK, the rank slider's
// re-ranging, washi's roughness range, and the previews against the image
// operations run on the area's rows taken as stored rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dialogs/texture/BeadsDlg.h"
#include "dialogs/texture/CellPreview.h"
#include "dialogs/texture/CircleDlg.h"
#include "dialogs/texture/CircleNewDlg.h"
#include "dialogs/texture/CrystalDlg.h"
#include "dialogs/texture/GlassDlg.h"
#include "dialogs/texture/PolygonTileDlg.h"
#include "dialogs/texture/PaintingDlg.h"
#include "dialogs/texture/TwillDlg.h"
#include "dialogs/texture/WashiDlg.h"
#include "image/QzImage.h"
#include "platform/sys/Profile.h"
#include "tests/dialogs/SprayDialogTestUtil.h"

using namespace spraytest;

namespace {

// One row per slider: its control id, the expected range lo..hi and position, and the id of the
// static that echoes the position as text.
struct SliderState {
    int id, lo, hi, pos, echo;
};

// Opens a dialog, checks its sliders and echoes, then runs `more` and OK.
template <typename Dlg>
void ExpectOpening(Dlg& dlg, UINT templateId, const std::string& title, const std::vector<SliderState>& sliders,
                   const std::function<void(CDialog&)>& more = {})
{
    UiDriver ui;
    bool ran = false;
    // The handler runs when the dialog built from templateId is shown, and `ran` records that it
    // did, so a dialog that never opens fails the test instead of passing with no checks.
    ui.OnDialog(templateId, [&](CDialog& d) {
        SCOPED_TRACE(title);
        ran = true;
        // The repaint comes before the echoes are read because, as the check below notes, a slider
        // echoes its value only when it is drawn.
        Repaint(d);
        EXPECT_EQ(Title(d), title);
        for (const SliderState& s : sliders) {
            ExpectRange(d, s.id, s.lo, s.hi, s.pos);
            if (Visible(d, s.id)) {   // hidden sliders are not drawn, so they echo nothing
                EXPECT_EQ(d.GetDlgItemTextString(s.echo), std::to_string(s.pos)) << title << " " << s.echo;
            }
        }
        // `more` runs after the common checks and before OK, so its clicks and slider moves are
        // the values OK stores into the members the caller checks afterwards.
        if (more)
            more(d);
        UiDriver::PressOK(d);
    });
    // The handler always presses OK, so any other result means the dialog ended some other way.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(ran) << title;
}

// That the preview drawn from a w x h area of the mottled picture shows the
// operation run on a w x h image of it, the area's rows taken as stored rows.
void ExpectMottledPreview(int w, int h, const std::function<void(CDC* in, CDC* out)>& preview,
                          const std::function<void(CQzImage&)>& op, const std::string& what)
{
    // `mem` is the preview's input, filled with the mottled picture, and `area` receives the
    // preview's output; both are w x h.
    MemoryArea mem(w, h, Mottled), area(w, h);
    preview(&mem.dc, &area.dc);
    // The reference is the same mottled picture built as an image, with the operation run on it in
    // place and then compared with what the preview drew.
    auto img = ImageFrom(w, h, Mottled);
    op(*img);
    ExpectAreaShows(area, *img, false, what);
}

}  // namespace

TEST(CellsDialogs, OpeningStatesAndMembers)
{
    // The 300 x 200 mottled picture stays installed for the whole test, and each dialog below
    // opens on it.
    PreviewImage image(300, 200, [](int x, int y) { return Mottled(x, y); });
    {
        CCircleDlg dlg;
        // Radius runs 3..100 from 10 and squareness runs 0..50 from 0; nothing is moved, so OK
        // stores the opening values.
        ExpectOpening(dlg, 149, "円形", {{1066, 3, 100, 10, 1055}, {1067, 0, 50, 0, 1056}});
        EXPECT_EQ(dlg.m_radius, 10);
        EXPECT_EQ(dlg.m_squareness, 0);
    }
    {
        CBeadsDlg dlg;
        // m_overlap is -1 before the dialog opens. The dialog opens with radio 1059 checked, and
        // the click on 1060 below makes OK store 1.
        EXPECT_EQ(dlg.m_overlap, -1);
        ExpectOpening(dlg, 148, "ビーズ",
                      {{1066, 3, 100, 10, 1055}, {1067, 0, 255, 100, 1056}, {1068, 0, 255, 100, 1057},
                       {1069, 0, 50, 0, 1061}},
                      [](CDialog& d) {
                          EXPECT_TRUE(d.IsDlgButtonChecked(1059));
                          UiDriver::Click(d, 1060);
                          // Moving the squareness slider to 7 updates its echo 1061 at once,
                          // without a repaint, and OK then stores 7 in m_squareness.
                          UiDriver::SetSliderPos(d, 1069, 7);
                          EXPECT_EQ(d.GetDlgItemTextString(1061), "7");
                      });
        EXPECT_EQ(dlg.m_overlap, 1);
        EXPECT_EQ(dlg.m_squareness, 7);
        EXPECT_EQ(dlg.m_light, 100);
        EXPECT_EQ(dlg.m_shade, 100);
    }
    {
        // The crystal dialog opens with 1060 checked and radios 1059 and 1062 both hidden and
        // disabled. Clicking 1061 makes OK store type 1.
        CCrystalDlg dlg;
        ExpectOpening(dlg, 152, "結晶",
                      {{1066, 3, 100, 10, 1055}, {1067, 0, 255, 100, 1056}, {1068, 0, 255, 100, 1057}},
                      [](CDialog& d) {
                          EXPECT_TRUE(d.IsDlgButtonChecked(1060));
                          for (int id : {1059, 1062}) {
                              EXPECT_FALSE(Visible(d, id)) << id;
                              EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
                          }
                          UiDriver::Click(d, 1061);
                      });
        EXPECT_EQ(dlg.m_type, 1);
        EXPECT_EQ(dlg.m_radius, 10);
    }
    // Template 154 serves both modes. Mode 0 and mode 1 give different titles, and both open with
    // radio 1187 checked.
    for (int mode : {0, 1}) {
        CTwillDlg dlg;
        dlg.m_mode = mode;
        ExpectOpening(dlg, 154, mode == 0 ? "縦横組織" : "斜め組織",
                      {{1066, 3, 100, 10, 1055}, {1067, 0, 255, 100, 1056}, {1068, 0, 255, 100, 1057}},
                      [](CDialog& d) {
                          EXPECT_TRUE(d.IsDlgButtonChecked(1187));
                          UiDriver::Click(d, 1188);   // 編目２
                      });
        // Clicking 1188 stores pattern 9, which by the next test makes 1188 the entry at index 9
        // of kPatternIds.
        EXPECT_EQ(dlg.m_pattern, 9);
    }
    {
        CTwillDlg dlg;
        // A mode other than 0 or 1 (here 7) opens under a third title. No sliders are listed, so
        // only the title is checked, and OK leaves m_pattern at 0.
        dlg.m_mode = 7;
        ExpectOpening(dlg, 154, "ツイル", {});
        EXPECT_EQ(dlg.m_pattern, 0);
    }
    {
        CPaintingDlg dlg;
        // The rank range follows the radius as (2r+1)^2 - 1, starting at half of that: radius 3
        // gives 7 x 7 - 1 = 48 with position 24.
        ExpectOpening(dlg, 155, "絵画", {{1066, 1, 7, 3, 1055}, {1067, 0, 48, 24, 1056}});
        EXPECT_EQ(dlg.m_radius, 3);
        EXPECT_EQ(dlg.m_rank, 24);
    }
}

TEST(CellsDialogs, TwillRadiosInPatternOrder)
{
    PreviewImage image(100, 100, [](int x, int y) { return Mottled(x, y); });
    // Each radio in kPatternIds, clicked alone, must make OK store its own index, so the array is
    // in pattern order.
    for (int pattern = 0; pattern < 12; ++pattern) {
        CTwillDlg dlg;
        EXPECT_EQ(ActAndOK(dlg, 154, [&](CDialog& d) {
            UiDriver::Click(d, CTwillDlg::kPatternIds[pattern]);
        }), IDOK);
        EXPECT_EQ(dlg.m_pattern, pattern);
    }
    // PatternCode maps each pattern index to the code passed to the twill operations. The indices
    // -1 and 12, outside 0..11, give 0.
    const int codes[12] = {5, 4, 10, 9, 2, 3, 7, 8, 1, 6, 11, 12};
    for (int p = 0; p < 12; ++p) {
        EXPECT_EQ(CTwillDlg::PatternCode(p), codes[p]) << p;
        // With a second argument of 100, patterns 8 and 9 (codes 1 and 6) scale it by the constant
        // shown, and every other pattern gives a flat 10.0.
        EXPECT_DOUBLE_EQ(CTwillDlg::ShadeStep(p, 100), (p == 8 || p == 9) ? 100 * 0.00392156862745098 : 10.0);
    }
    EXPECT_EQ(CTwillDlg::PatternCode(-1), 0);
    EXPECT_EQ(CTwillDlg::PatternCode(12), 0);
}

TEST(CellsDialogs, RankSliderFollowsTheRadiusRelease)
{
    PreviewImage image(64, 48, [](int x, int y) { return Mottled(x, y); });
    struct Case {
        int radius, max, pos;
    } cases[] = {{7, 224, 112}, {1, 8, 4}, {3, 48, 24}};
    // Painting (155) and washi (181) must re-range their rank slider the same way, so each case
    // runs on both.
    for (UINT id : {155u, 181u})
        for (const Case& c : cases) {
            SCOPED_TRACE(id);
            const auto run = [&](auto& dlg) {
                EXPECT_EQ(ActAndOK(dlg, id, [&](CDialog& d) {
                    Repaint(d);
                    // The run count is taken before the release so the check below shows that the
                    // release led to a new preview run.
                    const int runs = dlg.PreviewRuns();
                    UiDriver::SetSliderPos(d, 1066, c.radius);
                    // The radius slider's release notification is sent explicitly after the slider
                    // is moved; the rank range is read only after it.
                    d.GetDlgItem(1066)->NotifyParent(NM_RELEASEDCAPTURE);
                    ExpectRange(d, 1067, 0, c.max, c.pos);
                    Repaint(d);
                    EXPECT_GT(dlg.PreviewRuns(), runs) << id;
                }), IDOK);
                // OK stores the re-ranged position, half the new maximum, not the opening 24.
                EXPECT_EQ(dlg.m_rank, c.pos);
            };
            if (id == 155) {
                CPaintingDlg painting;
                run(painting);
            } else {
                CWashiDlg washi;
                run(washi);
            }
        }
}

TEST(CellsDialogs, WashiRoughnessRangeFromTheImage)
{
    struct Case {
        int w, h, max, pos;
    } cases[] = {{640, 480, 64, 6}, {480, 640, 64, 6}, {15, 12, 2, 2}, {25, 20, 2, 2}, {2000, 100, 200, 20}};
    for (const Case& c : cases) {
        PreviewImage image(c.w, c.h, [](int x, int y) { return Mottled(x, y); });
        CWashiDlg dlg;
        ExpectOpening(dlg, 181, "和紙", {{1066, 1, 7, 3, 1055}, {1068, 2, c.max, c.pos, 1057}}, [](CDialog& d) {
            // Washi hides the rank slider 1067, its echo 1056 and control 1212. The hidden rank
            // slider still sits at 24, which OK stores in m_rank.
            for (int id : {1067, 1056, 1212})
                EXPECT_FALSE(Visible(d, id)) << id;
            EXPECT_EQ(Slider(d, 1067)->GetPos(), 24);
        });
        EXPECT_EQ(dlg.m_roughness, c.pos) << c.w << "x" << c.h;
        EXPECT_EQ(dlg.m_rank, 24);
    }
}

// The previews lay their cells from the area's top-left corner: the same
// rules as the image operations on the area's rows taken as stored rows
// (the crystal types swapped, 上から and 下から exchanged).
TEST(CellsPreviews, EqualTheOperationsOnTheAreaRows)
{
    PreviewImage image(200, 150, [](int x, int y) { return Mottled(x, y); });
    // The area is 41 x 33, smaller than the 200 x 150 picture, and is compared pixel by pixel with
    // the operation on a 41 x 33 image.
    const int w = 41, h = 33;
    WithDialog<CBeadsDlg>(148, [&](CBeadsDlg& dlg, CDialog& d) {
        for (bool doubled : {false, true}) {
            // Radio 1059 selects the single beads and 1060 the double ones. The same PreviewBeads
            // call must then match BeadsSingle or BeadsDouble.
            UiDriver::Click(d, doubled ? 1060 : 1059);
            ExpectMottledPreview(
                w, h, [&](CDC* in, CDC* out) { dlg.PreviewBeads(in, out, 5, 60.0, 4.5, 2, w, h); },
                [&](CQzImage& i) { doubled ? i.BeadsDouble(5, 60.0, 4.5, 2) : i.BeadsSingle(5, 60.0, 4.5, 2); },
                doubled ? "beads double" : "beads single");
        }
    });
    WithDialog<CCrystalDlg>(152, [&](CCrystalDlg& dlg, CDialog&) {
        // PreviewCrystalUp is compared with CrystalDown and PreviewCrystalDown with CrystalUp, the
        // swap that taking the area's rows as stored rows brings.
        for (bool up : {true, false})
            ExpectMottledPreview(
                w, h,
                [&](CDC* in, CDC* out) {
                    up ? dlg.PreviewCrystalUp(in, out, 4, 30.0, 7.0, w, h)
                       : dlg.PreviewCrystalDown(in, out, 4, 30.0, 7.0, w, h);
                },
                [&](CQzImage& i) { up ? i.CrystalDown(4, 30.0, 7.0) : i.CrystalUp(4, 30.0, 7.0); },
                up ? "crystal up" : "crystal down");
    });
    for (int mode : {0, 1}) {
        WithDialog<CTwillDlg>(154, mode, [&](CTwillDlg& dlg, CDialog& d) {
            for (int pattern = 0; pattern < 12; ++pattern) {
                UiDriver::Click(d, CTwillDlg::kPatternIds[pattern]);
                int code = CTwillDlg::PatternCode(pattern);
                // Codes 9 and 10 trade places before the operation runs (19 - 9 = 10, 19 - 10 =
                // 9). The other ten codes pass through unchanged.
                if (code == 9 || code == 10)
                    code = 19 - code;
                ExpectMottledPreview(
                    w, h, [&](CDC* in, CDC* out) { dlg.PreviewTwill(in, out, 4, 20.0, 3.0, w, h); },
                    [&](CQzImage& i) {
                        // Mode 0 is checked against the cross weave and mode 1 against the oblique
                        // one, with the same three settings the preview got.
                        mode == 0 ? i.TwillCross(4, 20.0, 3.0, code) : i.TwillOblique(4, 20.0, 3.0, code);
                    },
                    "twill mode " + std::to_string(mode) + " pattern " + std::to_string(pattern));
            }
        });
    }
}

TEST(CellsPreviews, TwillSidesAsSeen)
{
    // 右から is brighter to the right, 上から brighter toward the top of the
    // area, whatever the rows' direction.
    PreviewImage image(100, 100, [](int, int) { return RGB(100, 100, 100); });
    // On a flat grey area any red value other than 100 comes from the pattern's shading alone, so
    // single pixels can be checked against exact numbers.
    WithDialog<CTwillDlg>(154, [](CTwillDlg& dlg, CDialog& d) {
        const int w = 30, h = 30;
        auto grey = [](int, int) { return RGB(100, 100, 100); };
        UiDriver::Click(d, 1187);
        MemoryArea m1(w, h, grey), a1(w, h);
        dlg.PreviewTwill(&m1.dc, &a1.dc, 10, 0.0, 10.0, w, h);
        // Cell at (5, 0): 3 to the right +30, 3 to the left -30.
        EXPECT_EQ(GetRValue(a1.At(8, 0)), 130);
        EXPECT_EQ(GetRValue(a1.At(2, 0)), 70);
        // Radio 1195 selects the pattern whose cells brighten toward the top of the area, checked
        // on a fresh pair of areas.
        UiDriver::Click(d, 1195);
        MemoryArea m2(w, h, grey), a2(w, h);
        dlg.PreviewTwill(&m2.dc, &a2.dc, 10, 0.0, 10.0, w, h);
        // Cell at (5, 20): 3 rows up (toward the top) +30.
        EXPECT_EQ(GetRValue(a2.At(5, 17)), 130);
        EXPECT_EQ(GetRValue(a2.At(5, 23)), 70);
    });
}

TEST(CellsPreviews, CircleSquaresThenDiscs)
{
    PreviewImage image(100, 100, [](int, int) { return RGB(100, 100, 100); });
    WithDialog<CCircleDlg>(149, [](CCircleDlg& dlg, CDialog&) {
        auto grey = [](int, int) { return RGB(100, 100, 100); };
        // 7 x 12, r = 3: the last square column of the even rows (x0 = 9)
        // holds only column 6, at distance 3: with s = 0 its mean is black,
        // and the discs leave some of it; column 0 is covered later by the
        // squares at x0 = 3.
        MemoryArea m0(7, 12, grey), a0(7, 12);
        // Radius 3, squareness 0, on a 7 x 12 area; as the comment above traces, only column 6 can
        // differ from grey.
        dlg.PreviewCircle(&m0.dc, &a0.dc, 3, 0, 7, 12);
        int black = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(a0.At(x, y), RGB(100, 100, 100)) << x << "," << y;
            // Column 6 is counted rather than checked pixel by pixel: the discs cover it in some
            // rows, and only the rows they leave stay black.
            black += a0.At(6, y) == RGB(0, 0, 0);
        }
        EXPECT_EQ(black, 4);   // rows 0, 9, 10, 11
        MemoryArea m1(7, 12, grey), a1(7, 12);
        // With squareness 1 every pixel of the area stays grey, column 6 included.
        dlg.PreviewCircle(&m1.dc, &a1.dc, 3, 1, 7, 12);
        ExpectAreaIs(a1, grey);
    });
}

TEST(CellsPreviews, RankFilterAndWashi)
{
    // 3 x 3 area, r = 1: k = 0 the minimum, 4 the median, 8 the maximum of
    // the mirrored window; k past the window leaves the area.
    std::vector<BYTE> in;
    // The nine values are laid row-major over the 3 x 3 area, and each pixel holds (v, 2v, 3v), so
    // the three channels sort alike.
    const int values[9] = {9, 1, 8, 2, 7, 3, 6, 4, 5};
    for (int v : values)
        in.insert(in.end(), {BYTE(v), BYTE(v * 2), BYTE(v * 3)});
    // Byte 4 x 3 is the red channel of the centre pixel (1, 1), whose window is the whole area.
    auto centre = [](const std::vector<BYTE>& out) { return out[4 * 3]; };
    EXPECT_EQ(centre(cellpreview::RankFilter(in, 3, 3, 1, 0)), 1);
    // The nine reds sorted are 1..9, so index 4 gives 5.
    EXPECT_EQ(centre(cellpreview::RankFilter(in, 3, 3, 1, 4)), 5);
    EXPECT_EQ(centre(cellpreview::RankFilter(in, 3, 3, 1, 8)), 9);
    // Byte 4 x 3 + 2 is the centre's third channel; the median there is 3 x 5 = 15.
    EXPECT_EQ(cellpreview::RankFilter(in, 3, 3, 1, 4)[4 * 3 + 2], 15);
    // k = 9 is one past the nine-cell window, and the filter then returns its input unchanged.
    EXPECT_EQ(cellpreview::RankFilter(in, 3, 3, 1, 9), in);
    // Corner (0, 0) with k = 8: its mirrored window holds 9, 1, 2, 7 only.
    EXPECT_EQ(cellpreview::RankFilter(in, 3, 3, 1, 8)[0], 9);

    // A one-colour area stays as it is; the same settings give the same
    // picture; roughness 2 moves by -1 or 0 only.
    const std::vector<BYTE> flat(20 * 10 * 3, 77);
    // However Scatter moves the pixels of a one-colour area, every window holds the same colour,
    // so the rank filter gives the flat input back.
    EXPECT_EQ(cellpreview::RankFilter(cellpreview::Scatter(flat, 20, 10, 5), 20, 10, 3, 24), flat);
    std::vector<BYTE> ramp;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ramp.insert(ramp.end(), {BYTE(x), BYTE(y), BYTE(0)});
    const std::vector<BYTE> s1 = cellpreview::Scatter(ramp, 20, 10, 2);
    // Two runs of Scatter on the same input and roughness must agree byte for byte.
    EXPECT_EQ(s1, cellpreview::Scatter(ramp, 20, 10, 2));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const BYTE* p = s1.data() + (y * 20 + x) * 3;
            // Red holds x and green holds y, so each bound says how far a pixel was moved along
            // that axis.
            EXPECT_LE(std::abs(p[0] - x), 1);
            EXPECT_LE(std::abs(p[1] - y), 1);
        }

    // Through the dialogs: painting and washi paint their area twice alike.
    PreviewImage image(300, 200, [](int x, int y) { return Mottled(x, y); });
    // Both dialogs are made through Make, and each opens on its own template, 155 for painting and
    // 181 for washi.
    for (auto [id, make] : {std::pair{155u, Make<CPaintingDlg>()}, std::pair{181u, Make<CWashiDlg>()}}) {
        auto dlg = make();
        CheckAndCancel(*dlg, id, [&](CDialog&) {
            // Two paints with the same arguments must sample the same colours, so painting the
            // preview must not change what the next paint shows.
            const std::vector<COLORREF> first = PaintAndSample(*dlg, 1063, 7, 9);
            EXPECT_EQ(first, PaintAndSample(*dlg, 1063, 7, 9)) << id;
        });
    }
}

// The plain rank filter: per pixel the window gathered in its order (columns
// outer), each position from its first inside candidate or, without one,
// the value the previous pixel left there; sorted; index k.
std::vector<BYTE> PlainRankFilter(const std::vector<BYTE>& in, int w, int h, int r, int k)
{
    // N is the window's cell count: r = 1 gives 9 and r = 7 gives 225.
    const int N = (2 * r + 1) * (2 * r + 1);
    std::vector<BYTE> out(in.size());
    // `win` holds one plane per channel, channel ch at [ch x N, (ch + 1) x N). It is made once,
    // outside the pixel loops, so a cell with no inside candidate keeps the value the previous
    // pixel left there, or 0 at the very first pixel.
    std::vector<BYTE> win(static_cast<size_t>(N) * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int m = 0;
            // m numbers the cells with dx outer and dy inner, and only the inner loop steps it, so
            // m runs 0..N-1 for every pixel.
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy, ++m)
                    for (const auto& [cx, cy] : {std::pair{x + dx, y + dy}, {x - dx, y - dy}, {x - dx, y + dy},
                                                 {x + dx, y - dy}})
                        if (cx >= 0 && cx < w && cy >= 0 && cy < h) {
                            for (int ch = 0; ch < 3; ++ch)
                                win[static_cast<size_t>(ch) * N + m] = in[(static_cast<size_t>(cy) * w + cx) * 3 + ch];
                            break;
                        }
            for (int ch = 0; ch < 3; ++ch) {
                std::vector<BYTE> sorted(win.begin() + ch * N, win.begin() + (ch + 1) * N);
                // Each channel is sorted on its own, so an output pixel can mix channels from
                // different source pixels.
                std::sort(sorted.begin(), sorted.end());
                // Index k of the ascending sort gives the minimum at 0 and the maximum at N - 1.
                // Every call below passes k in 0..N-1.
                out[(static_cast<size_t>(y) * w + x) * 3 + ch] = sorted[static_cast<size_t>(k)];
            }
        }
    return out;
}

TEST(CellsPreviews, RankFilterMatchesThePlainRule)
{
    // Areas wider and higher than the window, and narrower or lower ones
    // whose windows keep values from pixel to pixel; full-range noise and a
    // few levels with many ties.
    const struct {
        int w, h, r;
    } cases[] = {{20, 15, 1}, {23, 17, 3}, {31, 16, 7}, {15, 15, 7}, {9, 6, 4}, {14, 20, 7}, {20, 6, 3}, {2, 2, 2}};
    // The fixed seed gives every run the same inputs.
    std::mt19937 gen(5);
    for (const auto& c : cases)
        for (int levels : {256, 3}) {
            std::vector<BYTE> in(static_cast<size_t>(c.w) * c.h * 3);
            for (BYTE& v : in)
                v = static_cast<BYTE>(gen() % levels * (255 / (levels - 1)));
            const int N = (2 * c.r + 1) * (2 * c.r + 1);
            // The k values are the minimum, a third, the median and the maximum: for r = 3, N = 49
            // gives 0, 16, 24 and 48.
            for (int k : {0, N / 3, N / 2, N - 1}) {
                SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r " << c.r << " k " << k << " levels "
                                                << levels);
                EXPECT_EQ(cellpreview::RankFilter(in, c.w, c.h, c.r, k), PlainRankFilter(in, c.w, c.h, c.r, k));
            }
        }
}

TEST(CellsPreviews, RadiosRepaint)
{
    PreviewImage image(100, 100, [](int x, int y) { return Mottled(x, y); });
    struct Case {
        UINT id;
        // Each factory returns the common CEffectPreviewDlg base, so one loop can reach
        // PreviewRuns on all three dialogs.
        std::function<std::unique_ptr<CEffectPreviewDlg>()> make;
        std::vector<int> radios;
    } cases[] = {{148, Make<CBeadsDlg>(), {1060, 1059}},
                 {152, Make<CCrystalDlg>(), {1061, 1060}},
                 {154, Make<CTwillDlg>(0), {1062, 1075, 1187}}};
    for (const Case& c : cases) {
        auto dlg = c.make();
        CheckAndCancel(*dlg, c.id, [&](CDialog& d) {
            Repaint(d);
            for (int radio : c.radios) {
                // The count is taken again before each click, so every radio on its own must lead
                // to a new preview run once the dialog repaints.
                const int runs = dlg->PreviewRuns();
                UiDriver::Click(d, radio);
                Repaint(d);
                EXPECT_GT(dlg->PreviewRuns(), runs) << c.id << " " << radio;
            }
        });
    }
}

TEST(CellsDialogs, PolygonTileAndGlassOpenings)
{
    PreviewImage image(200, 150, [](int x, int y) { return Mottled(x, y); });
    // Mode 5 reuses the fourth title, the same caption as mode 0.
    const char* titles[] = {"正三角形", "ひし形", "正六角形", "正三角形"};
    for (int mode : {0, 1, 2, 5}) {
        CPolygonTileDlg dlg;
        dlg.m_mode = mode;
        // Every mode shares template 186 and a side slider running 5..100 from 20. OK stores the
        // 33 set below as m_side.
        ExpectOpening(dlg, 186, titles[mode == 5 ? 3 : mode], {{1066, 5, 100, 20, 1055}}, [](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemTextString(1185), "一辺の長さ");
            UiDriver::SetSliderPos(d, 1066, 33);
        });
        EXPECT_EQ(dlg.m_side, 33);
    }
    CGlassDlg glass;
    // m_shape is -1 before the dialog opens. It opens with 1059 checked, and the click on 1061
    // makes OK store 2.
    EXPECT_EQ(glass.m_shape, -1);
    ExpectOpening(glass, 156, "ガラス効果", {{1066, 3, 30, 10, 1055}, {1067, 3, 30, 10, 1056}}, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(1059));
        UiDriver::Click(d, 1061);
    });
    EXPECT_EQ(glass.m_shape, 2);
    EXPECT_EQ(glass.m_width, 10);
    EXPECT_EQ(glass.m_length, 10);
}

TEST(CellsPreviews, TilesAndGlassEqualTheOperationsOnTheAreaRows)
{
    PreviewImage image(200, 150, [](int x, int y) { return Mottled(x, y); });
    const int w = 57, h = 43;
    WithDialog<CPolygonTileDlg>(186, [&](CPolygonTileDlg& dlg, CDialog&) {
        // Each side length is checked with all three tile shapes.
        for (int side : {5, 8, 20}) {
            const std::string n = " " + std::to_string(side);
            ExpectMottledPreview(
                w, h, [&](CDC* in, CDC* out) { dlg.PreviewTriangleTiles(in, out, w, h, side); },
                [&](CQzImage& i) { i.TileTriangles(side); }, "triangles" + n);
            ExpectMottledPreview(
                w, h, [&](CDC* in, CDC* out) { dlg.PreviewDiamondTiles(in, out, w, h, side); },
                [&](CQzImage& i) { i.TileDiamonds(side); }, "diamonds" + n);
            ExpectMottledPreview(
                w, h, [&](CDC* in, CDC* out) { dlg.PreviewHexagonTiles(in, out, w, h, side); },
                [&](CQzImage& i) { i.TileHexagons(side); }, "hexagons" + n);
        }
    });
    WithDialog<CGlassDlg>(156, [&](CGlassDlg& dlg, CDialog&) {
        // The pairs include equal and unequal width and length, in both orders of size.
        for (auto [W, L] : {std::pair{10, 10}, std::pair{3, 7}, std::pair{13, 4}}) {
            ExpectMottledPreview(
                w, h, [&](CDC* in, CDC* out) { dlg.PreviewGlassTriangles(in, out, W, L, w, h); },
                [&](CQzImage& i) { i.GlassTriangles(W, L); }, "glass triangles");
            ExpectMottledPreview(
                w, h, [&](CDC* in, CDC* out) { dlg.PreviewGlassDiamonds(in, out, W, L, w, h); },
                [&](CQzImage& i) { i.GlassDiamonds(W, L); }, "glass diamonds");
            ExpectMottledPreview(
                w, h, [&](CDC* in, CDC* out) { dlg.PreviewGlassHexagons(in, out, W, L, w, h); },
                [&](CQzImage& i) { i.GlassHexagons(W, L); }, "glass hexagons");
        }
    });
}

TEST(CellsDialogs, DiscDialogModes)
{
    PreviewImage image(200, 150, [](int x, int y) { return Mottled(x, y); });
    // The profile colour is written before the dialog opens. Each mode then reports RGB(1, 2, 3)
    // in m_color, with red 1 and blue 3 in m_red and m_blue.
    WriteProfileInt("color", "CircleNew", static_cast<int>(RGB(1, 2, 3)));
    struct Case {
        int mode;
        const char* caption;
        bool interval, colour, brightShade, light;
        int radiusMax;
    } cases[] = {
        {0, "円板", true, true, false, false, 18},          {1, "球", true, true, true, true, 18},
        {2, "柄入りの球", true, true, true, true, 18},      {3, "丸く盛上げる", true, false, true, false, 18},
        {4, "柄入りの円板", true, true, false, false, 18},  {5, "蜂の巣", false, false, true, false, 100},
        {6, "柄入りの蜂の巣", false, false, true, false, 100},
    };
    for (const Case& c : cases) {
        CCircleNewDlg dlg;
        dlg.m_mode = c.mode;
        ExpectOpening(dlg, 185, c.caption,
                      {{1066, 5, 100, 20, 1055}, {1067, 4, c.radiusMax, 16, 1056}, {1068, 1, 100, 50, 1057},
                       {1069, 1, 100, 5, 1061}},
                      [&](CDialog& d) {
                          // Each control group must be shown or hidden exactly as the case's flag
                          // says.
                          for (int id : {1185, 1066, 1055})
                              EXPECT_EQ(Visible(d, id), c.interval) << c.mode << " " << id;
                          for (int id : {1059, 1048, 1206})
                              EXPECT_EQ(Visible(d, id), c.colour) << c.mode << " " << id;
                          for (int id : {1204, 1068, 1057, 1205, 1069, 1061})
                              EXPECT_EQ(Visible(d, id), c.brightShade) << c.mode << " " << id;
                          for (int id : {1207, 1070, 1062})
                              EXPECT_EQ(Visible(d, id), c.light) << c.mode << " " << id;
                          if (c.light) {
                              EXPECT_EQ(d.GetDlgItemTextString(1062), "中央");
                          }
                      });
        // OK with no changes stores the opening interval 20, radius 16 and the profile colour.
        EXPECT_EQ(dlg.m_interval, 20);
        EXPECT_EQ(dlg.m_radius, 16);
        EXPECT_EQ(dlg.m_color, RGB(1, 2, 3));
        EXPECT_EQ(dlg.m_red, 1);
        EXPECT_EQ(dlg.m_blue, 3);
    }
}

TEST(CellsDialogs, DiscDialogRerangesEchoesAndKeepsTheColour)
{
    PreviewImage image(200, 150, [](int x, int y) { return Mottled(x, y); });
    // A profile colour of 0 makes the colour dialog open on black, as the answer registered below
    // checks.
    WriteProfileInt("color", "CircleNew", 0);
    UiDriver ui;
    ui.OnDialog(185, [&](CDialog& d) {
        Repaint(d);
        UiDriver::SetSliderPos(d, 1066, 100);
        // Releasing the interval slider at 100 re-ranges the radius to 4..92 and keeps its
        // position 16.
        d.GetDlgItem(1066)->NotifyParent(NM_RELEASEDCAPTURE);
        ExpectRange(d, 1067, 4, 92, 16);
        UiDriver::SetSliderPos(d, 1066, 5);
        // Interval 5 brings the radius maximum down to 4, and the position 16 is pulled down to 4
        // with it.
        d.GetDlgItem(1066)->NotifyParent(NM_RELEASEDCAPTURE);
        EXPECT_EQ(Slider(d, 1067)->GetRangeMax(), 4);
        EXPECT_EQ(Slider(d, 1067)->GetPos(), 4);
        const char* names[] = {"中央", "左上", "上", "右上", "右下", "下", "左下"};
        // Light positions 0 to 6 echo the seven names in 1062, in the order of the names array.
        for (int pos = 0; pos <= 6; ++pos) {
            UiDriver::SetSliderPos(d, 1070, pos);
            EXPECT_EQ(d.GetDlgItemTextString(1062), names[pos]);
        }
        // The click on 1059 opens the colour dialog, which is answered with RGB(40, 50, 60), and
        // the swatch 1048 shows that colour after the repaint.
        UiDriver::Click(d, 1059);
        Repaint(d);
        EXPECT_EQ(Pixel(d, 1048, 3, 3), RGB(40, 50, 60));
        UiDriver::PressCancel(d);
    });
    // The answer is registered before DoModal, since the colour dialog opens from inside the
    // handler while the dialog is modal.
    ui.AnswerColorDialog(RGB(40, 50, 60), [](COLORREF initial) { EXPECT_EQ(initial, RGB(0, 0, 0)); });
    CCircleNewDlg dlg;
    dlg.m_mode = 1;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The chosen colour reaches the profile even though the dialog ends with Cancel.
    EXPECT_EQ(GetProfileInt("color", "CircleNew", 0), static_cast<int>(RGB(40, 50, 60)));
}

TEST(CellsPreviews, DiscsEqualTheOperationsOnTheAreaRows)
{
    PreviewImage image(200, 150, [](int x, int y) { return Mottled(x, y); });
    WriteProfileInt("color", "CircleNew", static_cast<int>(RGB(9, 99, 199)));
    const int w = 61, h = 47;
    WithDialog<CCircleNewDlg>(185, 0, [&](CCircleNewDlg& dlg, CDialog&) {
        for (int light = 0; light <= 6; ++light) {
            // Light 0 stays 0, and the other positions reverse for the stored-row operations: 1
            // becomes 6 and 6 becomes 1.
            const int stored = light == 0 ? 0 : 7 - light;
            ExpectMottledPreview(
                w, h, [&](CDC* in, CDC* out) { dlg.PreviewSphere(in, out, w, h, 14, 3, 40, 0.8, light); },
                [&](CQzImage& i) { i.TileSphere(14, 3, 40, 0.8, 9, 99, 199, stored); },
                "sphere light " + std::to_string(light));
            ExpectMottledPreview(
                w, h, [&](CDC* in, CDC* out) { dlg.PreviewPatternSphere(in, out, w, h, 14, 3, 40, 0.8, light); },
                [&](CQzImage& i) { i.TilePatternedSphere(14, 3, 40, 0.8, 9, 99, 199, stored); },
                "patterned sphere light " + std::to_string(light));
        }
        ExpectMottledPreview(
            w, h, [&](CDC* in, CDC* out) { dlg.PreviewDisc(in, out, w, h, 11, 0.7); },
            [](CQzImage& i) { i.TileDisc(11, 0.7, 9, 99, 199); }, "disc");
        ExpectMottledPreview(
            w, h, [&](CDC* in, CDC* out) { dlg.PreviewRelief(in, out, w, h, 11, 4, 30, 0.9); },
            [](CQzImage& i) { i.TileRaisedRound(11, 4, 30, 0.9); }, "relief");
        ExpectMottledPreview(
            w, h, [&](CDC* in, CDC* out) { dlg.PreviewPatternDisc(in, out, w, h, 11, 0.5); },
            [](CQzImage& i) { i.TilePatternedDisc(11, 0.5, 9, 99, 199); }, "patterned disc");
    });
}
