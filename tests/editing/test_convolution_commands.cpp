// The convolution effect commands run from their ids: dialogs answered,
// results against the image operations, history lines, undo, Cancel, the
// progress ranges and the soften passes.
#include <cstring>
#include <functional>
#include <vector>

#include "editing/ConvolutionIds.h"
#include "editing/EditorIds.h"
#include "platform/ui/Controls.h"
#include "tests/editing/EditorFixture.h"

using namespace editor_test;

namespace {

// Every channel is reduced modulo 256, so neighbouring pixels differ in all three channels and a
// mismatch is unlikely to cancel out.
COLORREF Pattern(int x, int y) { return RGB((x * x + 3 * y) & 255, (7 * x + y * y) & 255, (x * y * 5) & 255); }

class ConvolutionCommands : public EditorTest {
protected:
    void Open(int w, int h, const std::function<COLORREF(int, int)>& colour)
    {
        OpenImage(w, h, colour, "conv.bmp");
        // The image as first loaded, against which the Cancel test compares.
        original = Current();
    }
    std::vector<int> original;
};

void Slider(CDialog& d, int id, int pos) { UiDriver::SetSliderPos(d, id, pos); }

// The commands; their progress ranges are those of a picture 20 rows high.
const std::vector<CommandCase>& Cases()
{
    // Built once and shared by both tests. Dialog 0 with an empty answer marks a command with no
    // dialog, and the last number is the progress range for the 20-row image.
    static const std::vector<CommandCase> cases = {
        {ID_EFFECT_BLUR, "ぼかし", 137, [](CDialog& d) { Slider(d, 1066, 2); },
         [](CQzImage& im) { im.ApplyBlur(2); }, 2 * 20},
        {ID_EFFECT_SHARPEN, "シャープ", 137, [](CDialog& d) { Slider(d, 1066, 3); },
         [](CQzImage& im) { im.ApplySharpen(3); }, 2 * 20},
        {ID_EFFECT_STRONG_BLUR, "ぼかし強", 137, [](CDialog& d) { Slider(d, 1066, 5); },
         [](CQzImage& im) { im.ApplyStrongBlur(5); }, 7 * 20},
        {ID_EFFECT_UNSHARP_MASK, "アンシャープマスク", 138,
         [](CDialog& d) {
             Slider(d, 1066, 2);
             Slider(d, 1067, 25);
         },
         [](CQzImage& im) {
             // Slider 1066 at 2 is expected to yield a 5-tap blur kernel, and slider 1067 at 25 an
             // amount of 25 * 0.1f = 2.5.
             short k[25];
             const int div = CQzImage::BlurKernel(5, k);
             im.UnsharpMask(k, 5, div, 25 * 0.1f);
         },
         2 * 20},
        {ID_EFFECT_FLOWING, "流れるように", 138,
         [](CDialog& d) {
             Slider(d, 1066, 2);
             Slider(d, 1067, 3);
         },
         [](CQzImage& im) {
             // The expected flowing result: build the kernel for preset 2, convolve the over layer
             // four times with divisor 58 starting from the source, then copy the over layer back
             // into the image.
             short k[121];
             CQzImage::FlowingLineKernel(2, k, false);
             im.CopySourceToOver();
             for (int i = 0; i < 4; ++i)
                 im.ConvolveOver(k, 11, 58);
             im.CopyOverToPixels();
         },
         5 * 20},
        {ID_EFFECT_CUSTOM_FILTER, "カスタムフィルタ", 139,
         [](CDialog& d) {
             UiDriver::SetText(d, 1119, "0");
             UiDriver::SetText(d, 1063, "3");
             UiDriver::SetText(d, 1182, "2");
         },
         [](CQzImage& im) {
             // Only entry 5 of the 11 x 11 grid (row 0, column 5) is 3, and the divisor is 2,
             // matching the three text fields.
             short grid[121] = {};
             grid[5] = 3;
             im.ApplyCustomFilter(grid, 2);
         },
         2 * 20},
        {ID_EFFECT_MOTION_BLUR, "ぶれ", 140, [](CDialog& d) { UiDriver::Click(d, 1061); },
         [](CQzImage& im) { im.ApplyMotionBlur(2); }, 10 * 20},
        {ID_EFFECT_EDGE_EXTRACT, "輪郭抽出", 0, {},
         [](CQzImage& im) {
             short k[49];
             CQzImage::RingKernel(k);
             im.Convolve(k, 7, 1);
         },
         10 * 20},
        {ID_EFFECT_EDGE_EXTRACT_2, "輪郭抽出", 0, {},
         [](CQzImage& im) {
             short k[121];
             CQzImage::ColumnDifferenceKernel(k);
             im.Convolve(k, 11, 1);
         },
         10 * 20},
        {ID_EFFECT_EDGE_EXTRACT_3, "輪郭抽出", 0, {},
         [](CQzImage& im) {
             // The corner kernel's result is copied into the source before the inversion, which
             // accounts for the extra rows in its 12 * 20 range.
             short k[49];
             CQzImage::CornerKernel(k);
             im.Convolve(k, 7, 1);
             im.CopyPixelsToSource();
             im.Invert();
         },
         12 * 20},
        {ID_EFFECT_MESH, "網目", 0, {},
         [](CQzImage& im) {
             short k[121];
             CQzImage::XKernel(k);
             im.Convolve(k, 11, 21);
         },
         10 * 20},
        {ID_EFFECT_SPARSE_KERNEL, "編集", 0, {},
         [](CQzImage& im) {
             short k[121];
             CQzImage::XKernel(k);
             im.Convolve(k, 11, 10);
         }},
        // The disc blur records no step.
        {ID_EFFECT_DISK_BLUR, nullptr, 0, {},
         [](CQzImage& im) {
             // This case has no line, so RunCommands expects no new history step.
             short k[81];
             CQzImage::DiskKernel(k);
             im.Convolve(k, 9, 57);
         }},
    };
    return cases;
}

TEST_F(ConvolutionCommands, EachCommandRunsItsOperationsRecordsAStepAndUndoes)
{
    // The height of 20 matches the progress ranges in Cases().
    Open(24, 20, Pattern);
    RunCommands(Cases(), {.undo = true});
}

TEST_F(ConvolutionCommands, CancelLeavesImageAndHistoryAlone)
{
    Open(16, 12, Pattern);
    for (const CommandCase& c : Cases()) {
        // Commands without a dialog have nothing to cancel.
        if (!c.dialog)
            continue;
        SCOPED_TRACE(c.line);
        UiDriver ui;
        ui.OnDialog(c.dialog, [&](CDialog& d) {
            c.answer(d);
            UiDriver::PressCancel(d);
        });
        ASSERT_TRUE(SendCommand(c.id));
        // After each Cancel: the pixels are unchanged, there are no steps and one line, the frame
        // is enabled, and no wait cursor is left.
        EXPECT_EQ(Current(), original);
        EXPECT_EQ(doc->m_history_count, 0);
        EXPECT_EQ(RightListLines().size(), 1u);
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
        EXPECT_EQ(AfxWaitCursorDepth(), 0);
    }
}

// Radius 1 and the amount moved to 7 by keyboard only: 0.7f lies below 0.7.
TEST_F(ConvolutionCommands, UnsharpTakesAKeyboardAmountAtOk)
{
    // A 5 x 5 field of 89 with a centre of 100. With an amount of 0.7f, the centre rises to 106,
    // its eight neighbours drop to 88, and the border stays 89.
    Open(5, 5, [](int x, int y) { return x == 2 && y == 2 ? RGB(100, 100, 100) : RGB(89, 89, 89); });
    UiDriver ui;
    ui.OnDialog(138, [&](CDialog& d) {
        Slider(d, 1067, 7);
        UiDriver::PressOK(d);
    });
    ASSERT_TRUE(SendCommand(ID_EFFECT_UNSHARP_MASK));
    const BYTE* p = doc->m_image->pixels;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const int want = x == 2 && y == 2 ? 106 : (x >= 1 && x <= 3 && y >= 1 && y <= 3 ? 88 : 89);
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(At(p, 5, x, y, ch), want) << x << "," << y;
        }
}

// Preset 3 strength 1 on black with white at stored (10, 10).
TEST_F(ConvolutionCommands, FlowingSmearsAlongTheRisingDiagonal)
{
    // The single white pixel must smear only along x == y: 20 at the centre, 24 at (8, 8), 13 at
    // (12, 12), down to 5 and 3 at the corners. Every pixel off the diagonal stays 0.
    Open(21, 21, [](int x, int y) { return x == 10 && y == 10 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    UiDriver ui;
    ui.OnDialog(138, [&](CDialog& d) {
        Slider(d, 1066, 3);
        UiDriver::PressOK(d);
    });
    ASSERT_TRUE(SendCommand(ID_EFFECT_FLOWING));
    // Preset 3 gives a range of 3 rows per image row: 3 * 21 = 63.
    EXPECT_EQ(ProgressUpper(), 3 * 21);
    const BYTE* p = doc->m_image->pixels;
    const struct {
        int x, y, v;
    } expect[] = {{10, 10, 20}, {8, 8, 24}, {12, 12, 13}, {0, 0, 5}, {20, 20, 3}};
    for (const auto& e : expect)
        EXPECT_EQ(At(p, 21, e.x, e.y), e.v) << e.x << "," << e.y;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            if (x != y) {
                EXPECT_EQ(At(p, 21, x, y), 0) << x << "," << y;
            }
}

TEST_F(ConvolutionCommands, FlatImagesAndTheBrighteningFilter)
{
    // On flat grey 128, both commands reach 255 at the inner pixel (5, 5). An undo after each
    // keeps both starting from the same image.
    Open(12, 11, [](int, int) { return RGB(128, 128, 128); });
    const struct {
        UINT id;
        int level;
    } cases[] = {{ID_EFFECT_SPARSE_KERNEL, 255}, {ID_EFFECT_EDGE_EXTRACT_3, 255}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SendCommand(c.id));
        EXPECT_EQ(At(doc->m_image->pixels, 12, 5, 5), c.level);
        ASSERT_TRUE(SendCommand(ID_UNDO));
    }
}

TEST_F(ConvolutionCommands, SoftenPassesStepFivePassesOfInnerRows)
{
    Open(14, 16, Pattern);
    CQzImage& im = *doc->m_image;
    im.CopyPixelsToOver();
    const std::vector<int> over = Channels(im.overPixels, 14, 16);
    CProgressCtrl* bar = g_pMainFrame->GetProgressCtrl();
    bar->SetRange32(0, 1000);
    // 0, 6 and -1 are all rejected: the bar stays at 0 and the over layer keeps its bytes.
    for (int v : {0, 6, -1}) {
        bar->SetPos(0);
        doc->ApplySoftenPasses(v);
        EXPECT_EQ(bar->GetPos(), 0);
        EXPECT_EQ(Channels(im.overPixels, 14, 16), over);
    }
    bar->SetPos(0);
    doc->ApplySoftenPasses(5);
    // Five passes step once per inner row. The 11-tap kernel leaves 5 rows at each edge, so each
    // pass covers 16 - 10 = 6 rows, for 5 * 6 = 30 in all.
    EXPECT_EQ(bar->GetPos(), 5 * (16 - 10));
    // The same passes on a copy of the over layer (which was the image).
    CQzImage copy(14, 16, 0, 0, 0);
    std::memcpy(copy.pixels, im.pixels, static_cast<size_t>(copy.Stride()) * 16);
    copy.CopyPixelsToOver();
    short k[121];
    CQzImage::BlurKernel(11, k);
    for (int i = 0; i < 5; ++i)
        copy.ConvolveOver(k, 11, 472);
    EXPECT_EQ(Channels(im.overPixels, 14, 16), Channels(copy.overPixels, 14, 16));
    // Frees the over layer that the test created.
    im.FreeOver();
}

}  // namespace
