// Composite mode, masks, the over layer, the new solid image and the fill
// effect, from opening an image to committing a blend.
#include <QDir>

#include "dialogs/texture/FillDlg.h"
#include "editing/CompositeDlgs.h"
#include "editing/EffectFrame.h"
#include "editing/VelmoraView.h"
#include "tests/editing/EditorFixture.h"
#include "tests/editing/ViewTestUtil.h"

using namespace editor_test;

namespace {

class Composite : public EditorTest {
protected:
    // The fill colour is taken from the profile key written here, so a fill of RGB(250, 250, 250)
    // is expected to bring every channel to 250.
    void Fill(COLORREF colour)
    {
        WriteProfileInt("color", "NewSolid", static_cast<int>(colour));
        UiDriver ui;
        ui.OnDialog(132, [](CDialog& dlg) { UiDriver::PressOK(dlg); });
        ASSERT_TRUE(SendCommand(32807));
    }
    // Chooses history line `line` in list 1199 of dialog 164 and presses OK. When the line is
    // accepted, the document enters composite mode with that step as its source.
    void EnterChoosing(int line)
    {
        UiDriver ui;
        ui.OnDialog(164, [line](CDialog& dlg) {
            UiDriver::SelectList(dlg, 1199, line);
            UiDriver::PressOK(dlg);
        });
        ASSERT_TRUE(SendCommand(32886));
    }
    // The progress run has ended only when the bar is hidden and dialog-bar item 1048 has no text.
    bool ProgressEnded()
    {
        return !g_pMainFrame->GetProgressCtrl()->IsWindowVisible() &&
               g_pMainFrame->m_wndDlgBar.GetDlgItemTextString(1048).empty();
    }
};

TEST_F(Composite, FromOpeningToACommittedBlend)
{
    // The step's action, then the history position and count expected after it, then the level
    // that every channel of the 4 x 3 image must have.
    struct Step {
        const char* what;
        std::function<void()> act;
        int pos, count;
        int level;   // every channel of the image
    };
    const Step steps[] = {
        {"open a.bmp", [&] { OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10)); }, 0, 0, 10},
        {"fill", [&] { Fill(RGB(250, 250, 250)); }, 1, 1, 250},
        {"fill again", [&] { Fill(RGB(250, 250, 250)); }, 2, 2, 250},
        {"undo", [&] { ASSERT_TRUE(SendCommand(32884)); }, 1, 2, 250},
        {"undo", [&] { ASSERT_TRUE(SendCommand(32884)); }, 0, 2, 10},
        {"redo", [&] { ASSERT_TRUE(SendCommand(32885)); }, 1, 2, 250},
        // (10 x 127 + 250 x 128) / 255
        {"enter composite mode with line 0", [&] { EnterChoosing(0); }, 1, 2, 130},
        // The inverted mask is composited by the commit itself: no paint.
        {"invert the mask", [&] { ASSERT_TRUE(SendCommand(32887)); }, 1, 2, 130},
        {"確定", [&] { UiDriver::Click(*doc->m_composite_dlg, IDOK); }, 2, 2, 129},
    };
    // SCOPED_TRACE tags each failure with the step's name, since the same checks run for every
    // step.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(doc->m_history_pos, s.pos);
        EXPECT_EQ(doc->m_history_count, s.count);
        const std::vector<int> all = Channels(doc->m_image->pixels, 4, 3);
        EXPECT_EQ(all, std::vector<int>(all.size(), s.level));
    }
    EXPECT_EQ(ReadBytes(doc->GetSnapshotPath(0)).size(), 44u);
    // After the commit, the history has the opened file, the redone fill and the blend, with the
    // blend line selected.
    EXPECT_EQ(RightListLines(), (std::vector<std::string>{"a.bmp", "塗りつぶし", "合成"}));
    EXPECT_EQ(SelectedLine(), 2);
    EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 2);
    // The blend written as step 2 reloads as 129 everywhere. No snapshot exists beyond index 2.
    CQzImage snap;
    snap.LoadSnapshot(doc->GetSnapshotPath(2));
    const std::vector<int> stored = Channels(snap.pixels, 4, 3);
    EXPECT_EQ(stored, std::vector<int>(stored.size(), 129));
    EXPECT_FALSE(Exists(doc->GetSnapshotPath(3)));
    // The commit leaves composite mode entirely: tool mode back to 0, source, over and mask layers
    // freed, dialog destroyed, frame re-enabled.
    EXPECT_EQ(doc->m_composite_mode, 0);
    EXPECT_EQ(g_pMainFrame->m_nToolMode, 0);
    EXPECT_TRUE(doc->m_image->IsSourceEmpty());
    EXPECT_TRUE(doc->m_image->IsOverEmpty());
    EXPECT_TRUE(doc->m_image->IsMaskEmpty());
    EXPECT_FALSE(doc->m_composite_dlg->GetSafeHwnd());
    EXPECT_TRUE(g_pMainFrame->IsWindowEnabled());
    EXPECT_TRUE(ProgressEnded());
}

TEST_F(Composite, CancelRestoresTheImageFromTheOverLayerAndKeepsTheHistory)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    Fill(RGB(200, 200, 200));
    EnterChoosing(0);
    ASSERT_EQ(doc->m_composite_mode, 1);
    // Command 32810 changes the over layer while composite mode is on; its contents are saved so
    // the result of Cancel can be compared with them.
    ASSERT_TRUE(SendCommand(32810));   // the over layer changed while composite
    std::vector<int> over = Channels(doc->m_image->overPixels, 4, 3);
    UiDriver::Click(*doc->m_composite_dlg, IDCANCEL);
    EXPECT_EQ(doc->m_composite_mode, 0);
    EXPECT_EQ(doc->m_history_count, 1);
    EXPECT_EQ(doc->m_history_pos, 1);
    // Cancel puts the over layer back into the image and frees the layer, yet keeps the single
    // fill step and its two lines.
    EXPECT_EQ(Channels(doc->m_image->pixels, 4, 3), over);
    EXPECT_TRUE(doc->m_image->IsOverEmpty());
    EXPECT_EQ(RightListLines().size(), 2u);
}

TEST_F(Composite, TheChooserRefusesOtherSizesAndTheShownStep)
{
    OpenImage(WriteGreyBmp("a.bmp", 4, 3, 10));
    // Each rotation is recorded as a step, so the history holds three lines of alternating sizes.
    RotateAsAStep(*doc);
    RotateAsAStep(*doc);
    // Lines: 0 is 4 x 3, 1 is 3 x 4, 2 (shown) is 4 x 3.
    UiDriver ui;
    ui.OnDialog(164, [&](CDialog& dlg) {
        auto& chooser = static_cast<CCompositeImageDlg&>(dlg);
        EXPECT_EQ(chooser.m_nInitialIndex, 2);
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        UiDriver::SelectList(dlg, 1199, 1);
        EXPECT_EQ(chooser.m_list.GetCurSel(), 2);
        EXPECT_EQ(chooser.m_nChosenIndex, 2);
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        UiDriver::SelectList(dlg, 1199, 0);
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        UiDriver::SelectList(dlg, 1199, 2);
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        UiDriver::PressCancel(dlg);
    });
    ASSERT_TRUE(SendCommand(32886));
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"現在の画像とサイズが異なるため選択できません。"}));
    EXPECT_EQ(doc->m_composite_mode, 0);
    EXPECT_TRUE(doc->m_image->IsSourceEmpty());

    // The shown step itself, chosen through OK: refused.
    ui.ClearMessageBoxes();
    // Ending the dialog with IDOK directly skips the disabled button, so the document itself must
    // refuse the shown step.
    ui.OnDialog(164, [](CDialog& dlg) { dlg.EndDialog(IDOK); });
    ASSERT_TRUE(SendCommand(32886));
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"合成画像が現在の画像と同一です。\n合成モードに入れません。"}));
    EXPECT_EQ(doc->m_composite_mode, 0);
    EXPECT_TRUE(doc->m_image->IsSourceEmpty());
}

TEST_F(Composite, MaskRampsAndLevels)
{
    OpenImage(WriteGreyBmp("a.bmp", 3, 5, 10));
    struct Case {
        UINT id;
        std::vector<int> rows;   // column 0 of stored rows 0..4
    };
    // Column 0 of each stored row after each command: the ramps step by about 255 / 4, giving 255,
    // 191, 127, 63, 0 or the reverse. 32898 sets 128, and 32887 turns that 128 into 255 - 128 =
    // 127.
    const Case cases[] = {
        {32800, {255, 191, 127, 63, 0}},
        {32799, {0, 63, 127, 191, 255}},
        {32898, {128, 128, 128, 128, 128}},
        {32887, {127, 127, 127, 127, 127}},
    };
    // Composite mode is set directly rather than through the chooser, so no source layer exists,
    // and it is reset at the end.
    doc->m_composite_mode = 1;   // 32887 and 32898 are composite commands
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(SendCommand(c.id));
        std::vector<int> rows;
        for (int y = 0; y < 5; ++y)
            rows.push_back(At(doc->m_image->maskPixels, 3, 0, y));
        EXPECT_EQ(rows, c.rows);
    }
    // Columns: 0 at the left, 255 at the right, and reversed.
    ASSERT_TRUE(SendCommand(32801));
    // The horizontal ramp across three columns gives 0, 127, 255 in the middle row, and 32802
    // reverses it so that column 0 reads 255.
    EXPECT_EQ((std::vector<int>{At(doc->m_image->maskPixels, 3, 0, 2), At(doc->m_image->maskPixels, 3, 1, 2),
                                At(doc->m_image->maskPixels, 3, 2, 2)}),
              (std::vector<int>{0, 127, 255}));
    ASSERT_TRUE(SendCommand(32802));
    EXPECT_EQ(At(doc->m_image->maskPixels, 3, 0, 2), 255);
    doc->m_composite_mode = 0;
}

TEST_F(Composite, MaskAndOverCommandsDoNothingWithoutTheirLayers)
{
    // Each command must be handled (SendCommand true) even with no image.
    for (UINT id : {32799u, 32800u, 32801u, 32802u, 32798u, 32810u, 32811u, 32813u, 32814u, 32815u})
        EXPECT_TRUE(SendCommand(id)) << id;   // no image: nothing, no crash
    OpenImage(WriteGreyBmp("a.bmp", 3, 3, 10));
    // With an image but no over layer, the over-layer commands must not create one, and the image
    // keeps its level 10.
    for (UINT id : {32810u, 32811u, 32813u, 32814u, 32815u}) {
        ASSERT_TRUE(SendCommand(id));
        EXPECT_TRUE(doc->m_image->IsOverEmpty()) << id;
    }
    EXPECT_EQ(Level(), 10);
}

class CompositeWithView : public ShellWithView<CVelmoraView> {};

TEST_F(CompositeWithView, DiscBlurOfTheOverLayerInPlace)
{
    StartShell();
    CreateView(200, 200);
    CVelmoraDoc* doc = g_pDoc;
    ASSERT_NO_FATAL_FAILURE(OpenFileWith(32899, WriteGreyBmp("black.bmp", 12, 12, 0)));
    CQzImage& im = *doc->m_image;
    // The over layer starts as a black copy with a single white pixel at stored row 6, column 6.
    im.CopyPixelsToOver();
    BYTE* p = im.overPixels + 6 * static_cast<size_t>(im.Stride()) + 6 * 3;
    p[0] = p[1] = p[2] = 255;
    ASSERT_TRUE(SendCommand(32815));
    // The blur spreads the single 255 only into rows 4 to 6 and columns 4 to 7, as 4s and 5s;
    // every other byte stays 0, and the view is left in display mode 2.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            int want = 0;
            if (y == 6 && x >= 4 && x <= 6)
                want = 5;
            if ((y == 4 || y == 5) && x >= 4 && x <= 7)
                want = 4;
            EXPECT_EQ(At(im.overPixels, 12, x, y), want) << "row " << y << " column " << x;
        }
    EXPECT_EQ(view->m_nDisplayMode, 2);

    // The mask commands show the image again.
    ASSERT_TRUE(SendCommand(32799));
    EXPECT_EQ(view->m_nDisplayMode, 4);
    ASSERT_TRUE(SendCommand(32798));
    EXPECT_EQ(view->m_nDisplayMode, 2);
}

TEST_F(CompositeWithView, EnterKeyCopiesTheSourceOnlyOutsideCompositeModeWithASourceCopy)
{
    StartShell();
    CreateView(200, 200);
    CVelmoraDoc* doc = g_pDoc;
    ASSERT_NO_FATAL_FAILURE(OpenFileWith(32771, WriteGreyBmp("g.bmp", 4, 4, 60)));
    ASSERT_FALSE(doc->m_image->IsSourceEmpty());
    // Outside composite mode, with a source copy present, the copy fills the over layer (60) and a
    // full mask (255), and the view switches to display mode 4.
    doc->OnCopySourceToOverFull();
    EXPECT_EQ(At(doc->m_image->overPixels, 4, 0, 0), 60);
    EXPECT_EQ(At(doc->m_image->maskPixels, 4, 0, 0), 255);
    EXPECT_EQ(view->m_nDisplayMode, 4);
    // In composite mode Enter keeps the blend.
    doc->m_image->SetMaskLevel(9);
    doc->m_composite_mode = 1;
    doc->OnCopySourceToOverFull();
    EXPECT_EQ(At(doc->m_image->maskPixels, 4, 0, 0), 9);
    doc->m_composite_mode = 0;
}

TEST_F(Composite, NewSolidImageAndFill)
{
    WriteProfileInt("color", "NewSolid", static_cast<int>(RGB(1, 2, 3)));
    {
        // Cancel: nothing changes (no image before, none after).
        UiDriver ui;
        // Cancelling dialog 132 with no image leaves the document with none.
        ui.OnDialog(132, [](CDialog& dlg) { UiDriver::PressCancel(dlg); });
        ASSERT_TRUE(SendCommand(32797));
        EXPECT_EQ(doc->m_image, nullptr);
    }
    {
        UiDriver ui;
        // The size fields give a 5 x 2 image filled from the profile colour. Bytes are stored
        // blue, green, red, so channel 2 reads red 1 and channel 0 reads blue 3.
        ui.OnDialog(132, [](CDialog& dlg) {
            UiDriver::SetText(dlg, 1055, "5");
            UiDriver::SetText(dlg, 1056, "2");
            UiDriver::PressOK(dlg);
        });
        ASSERT_TRUE(SendCommand(32797));
        ASSERT_NE(doc->m_image, nullptr);
        EXPECT_EQ(doc->m_image->width, 5);
        EXPECT_EQ(doc->m_image->height, 2);
        EXPECT_EQ(At(doc->m_image->pixels, 5, 4, 1, 2), 1);
        EXPECT_EQ(At(doc->m_image->pixels, 5, 4, 1, 1), 2);
        EXPECT_EQ(At(doc->m_image->pixels, 5, 4, 1, 0), 3);
        // A newly made solid image has no history, so both the count and the position read -1.
        EXPECT_EQ(doc->m_history_count, -1);
        EXPECT_EQ(doc->m_history_pos, -1);
    }
    {
        // Cancel with an image: the image stays.
        UiDriver ui;
        CQzImage* kept = doc->m_image;
        ui.OnDialog(132, [](CDialog& dlg) { UiDriver::PressCancel(dlg); });
        ASSERT_TRUE(SendCommand(32797));
        EXPECT_EQ(doc->m_image, kept);
        // Cancelling the fill dialog must not start a history either.
        ui.OnDialog(132, [](CDialog& dlg) { UiDriver::PressCancel(dlg); });
        ASSERT_TRUE(SendCommand(32807));
        EXPECT_EQ(doc->m_history_count, -1);
    }
    // Nothing in composite mode.
    doc->m_composite_mode = 1;
    CQzImage* kept = doc->m_image;
    ASSERT_TRUE(SendCommand(32797));
    EXPECT_EQ(doc->m_image, kept);
    doc->m_composite_mode = 0;
}

} // namespace
