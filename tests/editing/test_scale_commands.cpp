// The resize and clean-shrink commands through SendCommand: the image equal
// to the resampler's result at the size typed in the dialog, the history
// line, the progress range of twice the new height, undo restoring the size,
// Cancel and a failed allocation changing nothing.
#include <gtest/gtest.h>

#include "editing/PilesIds.h"
#include "tests/dialogs/PreviewTestUtil.h"
#include "tests/editing/EditorFixture.h"
#include "tests/support/FailingArrays.h"

using namespace editor_test;

namespace {

using ScaleCommands = EditorTest;

constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF Pattern(int x, int y) { return RGB((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * y * 7 + 90) & 255); }

// Every third pixel white, the clean shrink's default ignored colour.
COLORREF Speckled(int x, int y) { return (x + 2 * y) % 3 == 0 ? kWhite : Pattern(x, y); }

// Answers a size dialog: aspect check off, both sizes typed, then OK.
UiDriver::DialogAnswer TypeSize(int w, int h, int interpolation = -1)
{
    return [=](CDialog& d) {
        UiDriver::Click(d, 1192);
        UiDriver::SetText(d, 1218, std::to_string(w));
        UiDriver::SetText(d, 1219, std::to_string(h));
        if (interpolation >= 0)
            UiDriver::SelectCombo(d, 1214, interpolation);
        UiDriver::PressOK(d);
    };
}

TEST_F(ScaleCommands, ResizeRunsTheChosenResampler)
{
    struct Case {
        int interpolation;   // -1: the combo untouched (bilinear)
        int w, h;
        void (CQzImage::*op)(int, int);
    };
    const Case cases[] = {
        {0, 4, 3, &CQzImage::ResizeNearest},    {0, 20, 13, &CQzImage::ResizeNearest},
        {1, 4, 3, &CQzImage::ResizeBilinear},   {-1, 20, 13, &CQzImage::ResizeBilinear},
        {1, 1, 1, &CQzImage::ResizeBilinear},   {0, 9, 30, &CQzImage::ResizeNearest},
    };
    OpenImage(9, 6, Pattern);
    const std::vector<int> original = Current();
    const size_t lines = RightListLines().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.interpolation) + ": " + std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::vector<int> expected = Expected([&](CQzImage& im) { (im.*c.op)(c.w, c.h); });
        {
            UiDriver ui;
            ui.OnDialog(193, TypeSize(c.w, c.h, c.interpolation));
            ASSERT_TRUE(SendCommand(ID_EFFECT_RESIZE));
        }
        EXPECT_EQ(doc->m_image->width, c.w);
        EXPECT_EQ(doc->m_image->height, c.h);
        EXPECT_EQ(Current(), expected);
        EXPECT_TRUE(doc->m_image->IsSourceEmpty());
        EXPECT_EQ(RightListLines().size(), lines + 1);
        EXPECT_EQ(RightListLines().back(), "拡大・縮小");
        EXPECT_EQ(ProgressUpper(), 2 * c.h);
        doc->OnUndo();
        EXPECT_EQ(doc->m_image->width, 9);
        EXPECT_EQ(doc->m_image->height, 6);
        EXPECT_EQ(Current(), original);
    }
}

// The dialog opens at the image's size; retyping it is enough to record a step.
TEST_F(ScaleCommands, ResizeAtTheSameSizeStillRecordsAStep)
{
    OpenImage(9, 6, Pattern);
    const std::vector<int> expected = Expected([](CQzImage& im) { im.ResizeBilinear(9, 6); });
    {
        UiDriver ui;
        ui.OnDialog(193, [](CDialog& d) {
            EXPECT_EQ(UiDriver::Text(d, 1218), "9");
            EXPECT_EQ(UiDriver::Text(d, 1219), "6");
            UiDriver::SetText(d, 1218, "9");
            UiDriver::PressOK(d);
        });
        ASSERT_TRUE(SendCommand(ID_EFFECT_RESIZE));
    }
    EXPECT_EQ(doc->m_image->width, 9);
    EXPECT_EQ(doc->m_image->height, 6);
    EXPECT_EQ(Current(), expected);
    EXPECT_EQ(RightListLines().back(), "拡大・縮小");
    EXPECT_EQ(ProgressUpper(), 12);
}

// With the check off the shrink still leaves white out; a picked colour
// replaces white.
TEST_F(ScaleCommands, CleanShrinkLeavesOutTheIgnoredColour)
{
    OpenImage(12, 10, Speckled);
    const std::vector<int> original = Current();
    struct Case {
        bool pick;
        COLORREF ignored;
    };
    // The preview area shows the whole image at its top-left: area (2, 3) is
    // column 2, stored row 10 - 1 - 3.
    const Case cases[] = {{false, kWhite}, {true, Speckled(2, 6)}};
    ASSERT_NE(Speckled(2, 6), kWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick ? "picked" : "white");
        const std::vector<int> expected = Expected([&](CQzImage& im) { im.ShrinkSmooth(5, 4, c.ignored); });
        ASSERT_NE(expected, Expected([](CQzImage& im) { im.ShrinkAverage(5, 4); }));
        {
            UiDriver ui;
            ui.OnDialog(196, [&](CDialog& d) {
                EXPECT_EQ(UiDriver::Text(d, 1218), "12");
                EXPECT_EQ(UiDriver::Text(d, 1219), "10");
                if (c.pick) {
                    UiDriver::Click(d, 1222);
                    const CPoint p = preview_test::OnStatic(d, 1063, 2, 3);
                    UiDriver::MouseDown(d, p.x, p.y);
                    UiDriver::MouseUp(d, p.x, p.y);
                }
                TypeSize(5, 4)(d);
            });
            ASSERT_TRUE(SendCommand(ID_EFFECT_CLEAN_SHRINK));
        }
        EXPECT_EQ(doc->m_image->width, 5);
        EXPECT_EQ(doc->m_image->height, 4);
        EXPECT_EQ(Current(), expected);
        EXPECT_EQ(RightListLines().back(), "綺麗に縮小");
        EXPECT_EQ(ProgressUpper(), 8);
        doc->OnUndo();
        EXPECT_EQ(doc->m_image->width, 12);
        EXPECT_EQ(Current(), original);
    }
}

TEST_F(ScaleCommands, CancelChangesNothing)
{
    OpenImage(9, 6, Pattern);
    const std::vector<int> original = Current();
    const std::vector<std::string> lines = RightListLines();
    for (const auto& [id, templateId] : {std::pair{ID_EFFECT_RESIZE, 193u}, std::pair{ID_EFFECT_CLEAN_SHRINK, 196u}}) {
        UiDriver ui;
        ui.OnDialog(templateId, [](CDialog& d) {
            UiDriver::Click(d, 1192);
            UiDriver::SetText(d, 1218, "3");
            UiDriver::SetText(d, 1219, "2");
            UiDriver::PressCancel(d);
        });
        ASSERT_TRUE(SendCommand(id));
        EXPECT_EQ(doc->m_image->width, 9) << id;
        EXPECT_EQ(doc->m_image->height, 6) << id;
        EXPECT_EQ(Current(), original) << id;
        EXPECT_EQ(RightListLines(), lines) << id;
        EXPECT_TRUE(doc->m_image->IsSourceEmpty()) << id;
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled()) << id;
    }
}

// A layer of the new size that cannot be had leaves the image as it was and
// records no step.
TEST_F(ScaleCommands, FailedAllocationLeavesTheImageWhole)
{
    struct Case {
        UINT id;
        UINT templateId;
        int w, h;
    };
    const Case cases[] = {
        {ID_EFFECT_RESIZE, 193, 300, 200},
        {ID_EFFECT_CLEAN_SHRINK, 196, 7, 5},
    };
    OpenImage(12, 10, Pattern);
    const std::vector<int> original = Current();
    const std::vector<std::string> lines = RightListLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        UiDriver ui;
        ui.OnDialog(c.templateId, [&](CDialog& d) {
            TypeSize(c.w, c.h)(d);
            g_failingArraySize = static_cast<std::size_t>(CQzImage::StrideFor(c.w)) * c.h;
        });
        ASSERT_TRUE(SendCommand(c.id));
        g_failingArraySize = 0;
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"メモリが不足しています。"});
        EXPECT_EQ(doc->m_image->width, 12);
        EXPECT_EQ(doc->m_image->height, 10);
        ASSERT_NE(doc->m_image->pixels, nullptr);
        EXPECT_EQ(Current(), original);
        EXPECT_EQ(RightListLines(), lines);
        EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
    }
}

TEST_F(ScaleCommands, NothingWithoutAnImage)
{
    UiDriver ui;   // any dialog would be reported
    SendCommand(ID_EFFECT_RESIZE);
    SendCommand(ID_EFFECT_CLEAN_SHRINK);
    EXPECT_TRUE(ui.OpenedDialogs().empty());
    EXPECT_EQ(doc->m_image, nullptr);
}

}  // namespace
