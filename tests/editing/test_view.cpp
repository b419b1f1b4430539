// The editor view in the running shell: fit scale and image rectangle, the
// display modes and what each paints, the fit commands and their profile
// value, scrolling at 1:1, the mask drag with its outline, the right-button
// menu, enabling, the view's refreshes for the photo tools, printing and
// print preview, and the reduced-image view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "app/AppIds.h"
#include "app/EditorViewSink.h"
#include "app/ProcessingDlg.h"
#include "editing/SkusyouView.h"
#include "editing/VelmoraView.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Command.h"
#include "platform/ui/Controls.h"
#include "tests/editing/ViewTestUtil.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace {

// Tests drive the view in the running shell through messages, commands and mouse input, then read
// back painted pixels, scroll state, mask bytes, profile values and print output. Each layer gets
// its own colour, so a painted pixel tells which layer was drawn. The EditorView fixture writes
// the fit setting before the shell starts, so every view it builds begins fitted. StartWithImage
// puts the image in the document before the view exists and then sends a resize, so the fit scale
// comes from that image. Tests that swap the image delete the old one themselves.
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kPixels = RGB(200, 30, 10);
constexpr COLORREF kSource = RGB(0, 0, 0);
constexpr COLORREF kOver = RGB(250, 250, 250);

// A 400 x 300 image whose layers differ: pixels, source copy, over layer,
// and (optionally) a mask at 128.
CQzImage* MakeImage(bool withLayers = true, bool withMask = true)
{
    // Every pixel starts as kPixels. Each optional layer is copied from the pixels and then
    // overwritten with its own colour, so pixels, source and over layer all differ.
    auto* image = new CQzImage(400, 300, GetRValue(kPixels), GetGValue(kPixels), GetBValue(kPixels));
    if (withLayers) {
        image->CopyPixelsToSource();
        FillLayer(*image, image->srcPixels, kSource);
        image->CopyPixelsToOver();
        FillLayer(*image, image->overPixels, kOver);
    }
    if (withMask) {
        image->SetMaskLevel(128);
        // SetMaskLevel raises the change flag (see ResultModeCompositesAChangedMask). Clearing it
        // here stops a first paint in result mode from compositing, so mode 4 still shows kPixels.
        image->maskChanged = 0;
    }
    return image;
}

class EditorView : public ShellWithView<CVelmoraView> {
protected:
    void SetUp() override
    {
        // Written before StartShell so each view constructed in the test reads fit as on.
        WriteProfileString("view", "sFit", "TRUE");
        StartShell();
    }
    // Image first, then a 200 x 200 view, as the shell would size it.
    void StartWithImage(CQzImage* image)
    {
        // The image must be in the document before the view is created. The explicit WM_SIZE then
        // makes the view compute its fit scale for the 200 x 200 client.
        g_pDoc->m_image = image;
        CreateView(200, 200);
        view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 200));
    }
    void EnterComposite()
    {
        // Set directly on the document. The enabling test shows that the display mode commands
        // stay disabled until this flag is set.
        g_pDoc->m_composite_mode = 1;
    }
    void PaintAll()
    {
        // Invalidating with erase repaints the whole client, background included, not just what is
        // already invalid.
        view->Invalidate(TRUE);
        Paint();
    }
};

}  // namespace

TEST_F(EditorView, ConstructionSetsGlobalSinkAndFields)
{
    // The global sink exists only while a view is alive: construction registers it and destruction
    // clears both g_pView and HasEditorView().
    EXPECT_FALSE(HasEditorView());
    CreateView(200, 200);
    EXPECT_EQ(g_pView, view);
    EXPECT_TRUE(HasEditorView());
    EXPECT_TRUE(view->m_bFit);
    EXPECT_EQ(view->m_fScale, 1.0f);
    EXPECT_EQ(view->m_nDisplayMode, 1);
    EXPECT_EQ(view->m_ptPrevious, CPoint(-1, -1));
    ASSERT_NE(view->m_pProcessingDlg, nullptr);
    EXPECT_FALSE(view->m_pProcessingDlg->IsWindowVisible());
    EXPECT_EQ(view->GetTotalSize(), CSize(10, 10));   // the initial update's sizes
    DestroyView();
    EXPECT_EQ(g_pView, nullptr);
    EXPECT_FALSE(HasEditorView());
}

TEST_F(EditorView, FitSettingIsReadCaseSensitively)
{
    // Only the exact string "TRUE" turns fit on. Lower case and empty both read as off.
    for (const auto& [stored, fit] : std::vector<std::pair<std::string, bool>>{
             {"TRUE", true}, {"FALSE", false}, {"true", false}, {"", false}}) {
        WriteProfileString("view", "sFit", stored);
        // Built without a window, so only the constructor's read of the profile is checked.
        CVelmoraView v;
        EXPECT_EQ(v.m_bFit, fit) << "stored \"" << stored << "\"";
    }
}

TEST_F(EditorView, FitScaleAndImageRectangle)
{
    StartWithImage(MakeImage());
    // 400 x 300 in 200 x 200: the width ratio 200/400 = 0.5 beats the height ratio 200/300, so the
    // image covers 200 x 150. A fitted view has a zero total size, so no scroll range.
    EXPECT_EQ(view->m_fScale, 0.5f);
    EXPECT_EQ(view->GetImageRect(), CRect(0, 0, 200, 150));
    EXPECT_EQ(view->GetTotalSize(), CSize(0, 0));

    // Height ratio smaller: 300 x 400 image in 200 x 200 -> 0.5 by height.
    g_pDoc->m_image->width = 300;
    g_pDoc->m_image->height = 400;
    // The size fields were changed behind the view's back, so the fit is recomputed by hand.
    view->UpdateFitScale();
    EXPECT_EQ(view->m_fScale, 0.5f);
    EXPECT_EQ(view->GetImageRect(), CRect(0, 0, 150, 200));
    // A tie takes the width ratio (the same value).
    g_pDoc->m_image->width = 100;
    g_pDoc->m_image->height = 100;
    view->UpdateFitScale();
    EXPECT_EQ(view->m_fScale, 2.0f);
    EXPECT_EQ(view->GetImageRect(), CRect(0, 0, 200, 200));   // clipped to the client
    // The original size is restored so the resize below refits the 400 x 300 image.
    g_pDoc->m_image->width = 400;
    g_pDoc->m_image->height = 300;

    // A resize of the window refits.
    view->MoveWindow(0, 0, 100, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->m_fScale, 0.25f);
    EXPECT_EQ(view->GetImageRect(), CRect(0, 0, 100, 75));
}

TEST_F(EditorView, FitCommandsSwitchScaleScrollSizesAndProfile)
{
    StartWithImage(MakeImage());
    ASSERT_TRUE(SendCommand(ID_VIEW_ACTUAL_SIZE));
    EXPECT_FALSE(view->m_bFit);
    // At scale 1 the total size equals the image, so scroll bars reach all of it. The image
    // rectangle is clipped to the 200 x 200 client.
    EXPECT_EQ(view->m_fScale, 1.0f);
    // The whole image is reachable: the total size is the image's size.
    EXPECT_EQ(view->GetTotalSize(), CSize(400, 300));
    EXPECT_EQ(GetProfileString("view", "sFit"), "FALSE");
    EXPECT_EQ(view->GetImageRect(), CRect(0, 0, 200, 200));

    ASSERT_TRUE(SendCommand(ID_VIEW_FIT));
    EXPECT_TRUE(view->m_bFit);
    EXPECT_EQ(view->m_fScale, 0.5f);
    EXPECT_EQ(view->GetTotalSize(), CSize(0, 0));
    // Returning to fit also resets the scroll position to the origin.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(GetProfileString("view", "sFit"), "TRUE");

    // Again while fitting: nothing, not even the profile.
    WriteProfileString("view", "sFit", "untouched");
    ASSERT_TRUE(SendCommand(ID_VIEW_FIT));
    EXPECT_EQ(GetProfileString("view", "sFit"), "untouched");
    // Setting the flag by hand makes actual size already current, so the command below must also
    // leave the profile alone.
    view->m_bFit = false;
    ASSERT_TRUE(SendCommand(ID_VIEW_ACTUAL_SIZE));
    EXPECT_EQ(GetProfileString("view", "sFit"), "untouched");
}

TEST_F(EditorView, ActualSizeScrollsToTheLastRowAndColumn)
{
    // Written before the view exists, so it starts at 1:1 and the total size is the whole image.
    WriteProfileString("view", "sFit", "FALSE");
    CQzImage* image = MakeImage(false, false);
    // Marker pixels: one at the scroll target and one at the last column and row.
    SetLayerPixel(*image, image->pixels, 100, 50, RGB(1, 2, 3));
    SetLayerPixel(*image, image->pixels, 399, 299, RGB(4, 5, 6));
    StartWithImage(image);
    view->m_nDisplayMode = 4;
    ASSERT_FALSE(view->m_bFit);
    EXPECT_EQ(view->GetTotalSize(), CSize(400, 300));

    // At scale 1, client (0, 0) shows image (100, 50). ClientToImage adds the scroll position, so
    // (7, 9) maps to (107, 59).
    view->ScrollToPosition(CPoint(100, 50));
    PaintAll();
    EXPECT_EQ(view->GetScrollPosition(), CPoint(100, 50));
    EXPECT_EQ(Shown(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(view->ClientToImage(CPoint(0, 0)), CPoint(100, 50));
    EXPECT_EQ(view->ClientToImage(CPoint(7, 9)), CPoint(107, 59));

    // Scroll messages: a line is a tenth of a page, a page a tenth of the
    // total size.
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    // The vertical total of 300 gives a page of 30 and a line of 3, so 50 becomes 53.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(100, 53));
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    // The horizontal total of 400 gives a page of 40, so page up moves 100 to 60.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(60, 53));

    // Scrolled to the end, the last pixel sits at the visible area's corner.
    view->ScrollToPosition(CPoint(100000, 100000));
    const CSize limit = view->GetScrollLimit();
    EXPECT_EQ(view->GetScrollPosition(), CPoint(limit.cx, limit.cy));
    PaintAll();
    // The visible area is what the bars leave of the 200 x 200 client.
    const int visibleW = 400 - limit.cx;
    const int visibleH = 300 - limit.cy;
    EXPECT_TRUE(view->IsHorzBarShown());
    EXPECT_TRUE(view->IsVertBarShown());
    EXPECT_LT(visibleW, 200);
    // Both bars are shown, so each visible side is 200 minus a bar's thickness. The two sides
    // match when the bars are equally thick.
    EXPECT_EQ(visibleW, visibleH);
    EXPECT_EQ(Shown(visibleW - 1, visibleH - 1), RGB(4, 5, 6));
    EXPECT_EQ(view->ClientToImage(CPoint(visibleW - 1, visibleH - 1)), CPoint(399, 299));
}

TEST_F(EditorView, PaintShowsTheDisplayModeOrGreyAndEndsTheProgress)
{
    struct Case {
        int mode;
        bool layers;
        bool mask;
        COLORREF expected;
    };
    // Modes 1 to 4 show source, over layer, mask as grey level 128, and pixels. A mode whose layer
    // is missing paints only the grey background. Mode 4 needs nothing beyond the pixels.
    const Case cases[] = {
        {1, true, true, kSource}, {2, true, true, kOver},   {3, true, true, RGB(128, 128, 128)},
        {4, true, true, kPixels}, {1, false, true, kGrey},  {2, false, true, kGrey},
        {3, true, false, kGrey},  {4, false, false, kPixels},
    };
    StartWithImage(MakeImage());
    for (const Case& c : cases) {
        // The fixture's image is replaced for each case, and the test frees the previous one.
        delete g_pDoc->m_image;
        g_pDoc->m_image = MakeImage(c.layers, c.mask);
        view->m_nDisplayMode = c.mode;
        // Progress is started with a position and text each time, so the paint's ending of it can
        // be seen.
        g_pMainFrame->BeginProgress();
        g_pMainFrame->SetProgressText("作業中");
        g_pMainFrame->SetProgressPos(7);
        PaintAll();
        EXPECT_EQ(Shown(10, 10), c.expected) << "mode " << c.mode;
        // Row 180 lies below the 150-row fitted image, where only background shows.
        EXPECT_EQ(Shown(10, 180), kGrey) << "below the image, mode " << c.mode;
        EXPECT_EQ(g_pMainFrame->GetProgressPos(), 0);
        EXPECT_FALSE(g_pMainFrame->GetProgressCtrl()->IsWindowVisible());
        EXPECT_EQ(g_pMainFrame->m_wndDlgBar.GetDlgItemTextString(IDC_PROGRESS_TEXT), "");
        // Ending the progress also leaves the folder status line with its label.
        EXPECT_NE(g_pMainFrame->m_wndDlgBar.GetDlgItemTextString(IDC_FOLDER_STATUS).find("保存先フォルダ："),
                  std::string::npos);
    }

    // Without an image: grey only, and the progress display still ends.
    delete g_pDoc->m_image;
    g_pDoc->m_image = nullptr;
    // A non-zero position shows that the imageless paint still resets the progress.
    g_pMainFrame->SetProgressPos(3);
    PaintAll();
    EXPECT_EQ(Shown(10, 10), kGrey);
    EXPECT_EQ(g_pMainFrame->GetProgressPos(), 0);
}

TEST_F(EditorView, ResultModeCompositesAChangedMask)
{
    StartWithImage(MakeImage());
    view->m_nDisplayMode = 4;
    // Mask level 255 with the change flag raised: the result paint composites, so the over layer's
    // colour shows and the flag is cleared.
    g_pDoc->m_image->SetMaskLevel(255);   // sets the change flag
    PaintAll();
    EXPECT_EQ(Shown(10, 10), kOver);
    EXPECT_EQ(g_pDoc->m_image->maskChanged, 0);
}

TEST_F(EditorView, DisplayModeCommandsSetTheModeAndInvalidate)
{
    StartWithImage(MakeImage());
    EnterComposite();
    const std::pair<UINT, int> commands[] = {
        {ID_VIEW_SOURCE, 1}, {ID_VIEW_OVER, 2}, {ID_VIEW_MASK, 3}, {ID_VIEW_RESULT, 4}};
    for (const auto& [id, mode] : commands) {
        // The paint and ValidateAll empty the invalid region, so the rectangle read next is only
        // the command's own.
        Paint();
        view->ValidateAll();
        ASSERT_TRUE(SendCommand(id)) << id;
        EXPECT_EQ(view->m_nDisplayMode, mode);
        // Modes 1 to 3 invalidate the 200 x 150 image rectangle. Result mode invalidates the whole
        // client.
        EXPECT_EQ(view->GetInvalidRect(), mode == 4 ? CRect(0, 0, 200, 200) : CRect(0, 0, 200, 150)) << id;
    }
}

TEST_F(EditorView, EnablingOfTheViewCommands)
{
    struct Expect {
        UINT id;
        bool enabled;
        int check;
    };
    auto checkAll = [](const char* state, std::initializer_list<Expect> list) {
        for (const Expect& e : list) {
            const CommandState s = QueryCommandState(e.id);
            EXPECT_EQ(s.enabled, e.enabled) << state << ", id " << e.id;
            EXPECT_EQ(s.check, e.check) << state << ", id " << e.id;
        }
    };
    // No image yet. The check marks still follow the constructor's defaults (mode 1 and fit), but
    // the display and fit commands are disabled.
    CreateView(200, 200);
    checkAll("no image", {{ID_VIEW_SOURCE, false, 1},
                          {ID_VIEW_OVER, false, 0},
                          {ID_VIEW_MASK, false, 0},
                          {ID_VIEW_RESULT, false, 0},
                          {ID_VIEW_FIT, false, 1},
                          {ID_VIEW_ACTUAL_SIZE, false, 0},
                          {32816, true, 0},
                          {32845, true, 0},
                          {32847, true, 0},
                          {32848, true, 0},
                          {32852, true, 0},
                          {32882, true, 0},
                          {32883, true, 0}});
    // A disabled command is not carried out: SendCommand reports false and fit stays on.
    EXPECT_FALSE(SendCommand(ID_VIEW_ACTUAL_SIZE));
    EXPECT_TRUE(view->m_bFit);

    // With an image but outside composite mode, only the fit commands become enabled.
    g_pDoc->m_image = MakeImage();
    view->m_nDisplayMode = 4;
    checkAll("image", {{ID_VIEW_SOURCE, false, 0},
                       {ID_VIEW_RESULT, false, 1},
                       {ID_VIEW_FIT, true, 1},
                       {ID_VIEW_ACTUAL_SIZE, true, 0}});

    // In composite mode every view command is enabled, and the checks follow m_nDisplayMode and
    // m_bFit.
    EnterComposite();
    view->m_nDisplayMode = 3;
    view->m_bFit = false;
    checkAll("composite", {{ID_VIEW_SOURCE, true, 0},
                           {ID_VIEW_OVER, true, 0},
                           {ID_VIEW_MASK, true, 1},
                           {ID_VIEW_RESULT, true, 0},
                           {ID_VIEW_FIT, true, 0},
                           {ID_VIEW_ACTUAL_SIZE, true, 1}});

    // The numbered commands are enabled in every state. Only the first two have an update handler.
    for (UINT id : {32816u, 32845u})
        EXPECT_TRUE(QueryCommandState(id).hasUpdateHandler) << id;
    for (UINT id : {32847u, 32848u, 32852u, 32882u, 32883u})
        EXPECT_FALSE(QueryCommandState(id).hasUpdateHandler) << id;
}

TEST_F(EditorView, HorizontalRampDragAndItsOutline)
{
    StartWithImage(MakeImage());
    EnterComposite();
    ASSERT_TRUE(SendCommand(ID_TOOL_GRADIENT_HORZ));
    // The horizontal ramp command sets the main frame's tool mode to 1.
    ASSERT_EQ(g_pMainFrame->m_nToolMode, 1);
    view->m_nDisplayMode = 4;
    PaintAll();
    const COLORREF before = Shown(60, 40);

    UiDriver::MouseDown(*view, 10, 40);
    // At scale 0.5, client (10, 40) becomes image (20, 80). The move to x 110 gives image x 220.
    EXPECT_EQ(view->m_ptStart, CPoint(20, 80));
    UiDriver::MouseMove(*view, 60, 40);
    UiDriver::MouseMove(*view, 110, 40);
    EXPECT_EQ(view->m_ptCurrent, CPoint(220, 80));
    // One line from the start to the current x at the start's height.
    EXPECT_TRUE(view->IsOutlineShown());
    // The outline is drawn by inverting colours. Only row 40 from the start's x onward is
    // inverted.
    EXPECT_EQ(Shown(60, 40), before ^ 0xFFFFFF);
    EXPECT_EQ(Shown(60, 41), before);
    EXPECT_EQ(Shown(5, 40), before) << "nothing left of the start";

    // A repaint during the drag keeps exactly one outline.
    PaintAll();
    // A repaint during the drag keeps exactly one outline: the pixel is inverted once, neither
    // lost nor inverted back.
    EXPECT_EQ(Shown(60, 40), before ^ 0xFFFFFF);

    UiDriver::MouseUp(*view, 110, 40);
    EXPECT_FALSE(view->IsOutlineShown());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(view->m_ptStart, CPoint(0, 0));
    EXPECT_EQ(view->m_ptEnd, CPoint(0, 0));
    // After release the drag points are zeroed, m_ptPrevious returns to (-1, -1) as in a fresh
    // view, and the image rectangle is invalidated.
    EXPECT_EQ(view->m_ptPrevious, CPoint(-1, -1));
    EXPECT_EQ(view->GetInvalidRect(), CRect(0, 0, 200, 150));

    const CQzImage& image = *g_pDoc->m_image;
    // Image columns 20 and 220 bound the ramp. The mask is 0 up to and including column 20, rises
    // through 1 and 127 to 254 at column 220, and is 255 beyond. Every checked row holds the same
    // values.
    for (int row : {0, 150, 299}) {
        for (int x : {0, 10, 20})
            EXPECT_EQ(MaskAt(image, x, row), 0) << "column " << x;
        EXPECT_EQ(MaskAt(image, 21, row), 1);
        EXPECT_EQ(MaskAt(image, 120, row), 127);
        EXPECT_EQ(MaskAt(image, 220, row), 254);
        for (int x : {221, 300, 399})
            EXPECT_EQ(MaskAt(image, x, row), 255) << "column " << x;
    }

    // After the repaint no outline remains: the row of the line shows the
    // same picture as the row below it.
    Paint();
    // Comparing rows 40 and 41 shows the inverted line is gone after the repaint.
    for (int x = 0; x < 200; x += 7)
        EXPECT_EQ(Shown(x, 40), Shown(x, 41)) << "column " << x;
    EXPECT_EQ(g_pDoc->m_image->maskChanged, 0) << "the paint composited the new mask";
}

TEST_F(EditorView, VerticalRampPassesRowsCountedFromTheBottom)
{
    StartWithImage(MakeImage());
    EnterComposite();
    ASSERT_TRUE(SendCommand(ID_TOOL_GRADIENT_VERT));
    // The same numbers turned vertical: the press at picture row 20 and the release at picture row
    // 220 give stored rows 280 and 80. The mask rises from 0 at 280 to 254 at 80 and is 255 below
    // row 80.
    UiDriver::MouseDown(*view, 50, 10);   // picture row 20 -> stored row 280
    UiDriver::MouseMove(*view, 50, 110);
    UiDriver::MouseUp(*view, 50, 110);    // picture row 220 -> stored row 80
    const CQzImage& image = *g_pDoc->m_image;
    EXPECT_EQ(MaskAt(image, 0, 280), 0);
    EXPECT_EQ(MaskAt(image, 0, 299), 0);
    EXPECT_EQ(MaskAt(image, 0, 279), 1);
    EXPECT_EQ(MaskAt(image, 0, 180), 127);
    EXPECT_EQ(MaskAt(image, 0, 80), 254);   // as column 220 of the horizontal ramp
    EXPECT_EQ(MaskAt(image, 0, 79), 255);
    EXPECT_EQ(MaskAt(image, 0, 0), 255);
}

TEST_F(EditorView, RectangleToolMasksOneRectangleAndLeavesNoOutline)
{
    StartWithImage(MakeImage());
    EnterComposite();
    ASSERT_TRUE(SendCommand(ID_TOOL_REGION_RECT));
    view->m_nDisplayMode = 4;
    PaintAll();
    const COLORREF before = Shown(30, 20);

    // Client (30, 20) is image corner (60, 40). The moves go through (100, 80) to (160, 120), and
    // m_ptPrevious keeps the last corner drawn.
    UiDriver::MouseDown(*view, 30, 20);
    UiDriver::MouseMove(*view, 50, 40);
    UiDriver::MouseMove(*view, 80, 60);
    EXPECT_EQ(view->m_ptPrevious, CPoint(160, 120));
    EXPECT_EQ(Shown(30, 20), before ^ 0xFFFFFF) << "corner of the current outline";
    // Each move first inverts the previous outline again, so the corner at client (50, 40) is back
    // to its colour.
    EXPECT_EQ(Shown(50, 40), before) << "the first outline was taken off";
    UiDriver::MouseUp(*view, 80, 60);

    // Picture rectangle (60, 40) - (160, 120): 0 inside, 255 outside.
    const CQzImage& image = *g_pDoc->m_image;
    // Converts picture rows, counted from the top, to the stored rows that MaskAt reads.
    auto maskAtPicture = [&](int x, int y) { return MaskAt(image, x, image.height - 1 - y); };
    EXPECT_EQ(maskAtPicture(60, 40), 0);
    EXPECT_EQ(maskAtPicture(159, 119), 0);
    EXPECT_EQ(maskAtPicture(160, 119), 255);
    EXPECT_EQ(maskAtPicture(59, 40), 255);
    EXPECT_EQ(maskAtPicture(100, 120), 255);
    int zeros = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            zeros += maskAtPicture(x, y) == 0;
    // The end corner is exclusive: columns 60 to 159 and rows 40 to 119 give 100 * 80 = 8000 zero
    // bytes, and all others are 255.
    EXPECT_EQ(zeros, 100 * 80);

    Paint();
    for (int x = 20; x < 100; x += 3)
        EXPECT_EQ(Shown(x, 20), Shown(x, 21)) << "column " << x;
}

TEST_F(EditorView, DragWithoutToolOrImageChangesNothing)
{
    StartWithImage(MakeImage());
    EnterComposite();
    // Tool mode 0 means no tool was chosen, so the drag below must not touch anything.
    ASSERT_EQ(g_pMainFrame->m_nToolMode, 0);
    PaintAll();
    // Snapshot of all 300 stored rows at the image's stride, compared byte for byte after the
    // drag.
    const std::vector<BYTE> mask(g_pDoc->m_image->maskPixels,
                                 g_pDoc->m_image->maskPixels + static_cast<size_t>(300) * g_pDoc->m_image->Stride());
    UiDriver::MouseDown(*view, 10, 40);
    UiDriver::MouseMove(*view, 60, 40);
    EXPECT_FALSE(view->IsOutlineShown());
    UiDriver::MouseUp(*view, 110, 40);
    // With no tool, the view draws no outline and invalidates nothing, and it still releases the
    // mouse capture.
    EXPECT_TRUE(view->GetInvalidRect().IsRectEmpty());
    EXPECT_EQ(std::vector<BYTE>(g_pDoc->m_image->maskPixels,
                                g_pDoc->m_image->maskPixels + mask.size()),
              mask);
    EXPECT_EQ(g_pDoc->m_image->maskChanged, 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // Without an image the press takes no capture.
    delete g_pDoc->m_image;
    g_pDoc->m_image = nullptr;
    UiDriver::MouseDown(*view, 10, 40);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    UiDriver::MouseUp(*view, 10, 40);
}

TEST_F(EditorView, ReleaseOutsideTheViewStillAppliesTheTool)
{
    StartWithImage(MakeImage());
    EnterComposite();
    ASSERT_TRUE(SendCommand(ID_TOOL_GRADIENT_HORZ));
    // Raw messages. Client x 250 lies past the 200-pixel client and maps to image x 500 at scale
    // 0.5.
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 10));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(250, 10));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(250, 10));   // image x 500
    const CQzImage& image = *g_pDoc->m_image;
    EXPECT_EQ(MaskAt(image, 0, 0), 0);
    // The ramp runs from image column 0 to 500, so column 0 gets 0 and the last column 399 gets
    // 203.
    EXPECT_EQ(MaskAt(image, 399, 0), 203);   // 399 of 500 along the ramp
}

TEST_F(EditorView, RightButtonMenuOffersFitAndActualSize)
{
    StartWithImage(MakeImage());
    PopupMenuAnswers menus;
    // The answers are queued: the first menu picks actual size, the second is dismissed.
    menus.Answer(ID_VIEW_ACTUAL_SIZE);
    menus.Answer(std::nullopt);
    UiDriver::MouseDown(*view, 20, 30, true);
    UiDriver::MouseUp(*view, 20, 30, true);
    // The menu opens on the press, so the press and release together give one request.
    ASSERT_EQ(menus.requests.size(), 1u);
    const PopupMenuRequest& req = menus.requests[0];
    ASSERT_EQ(req.items.size(), 2u);
    EXPECT_EQ(req.items[0].id, ID_VIEW_FIT);
    EXPECT_EQ(req.items[0].text, "画面にフィット");
    EXPECT_TRUE(req.items[0].enabled);
    EXPECT_EQ(req.items[0].check, 1);
    EXPECT_EQ(req.items[1].id, ID_VIEW_ACTUAL_SIZE);
    EXPECT_EQ(req.items[1].text, "等倍で表示");
    EXPECT_EQ(req.items[1].check, 0);
    EXPECT_TRUE(req.flags & TPM_RIGHTBUTTON);
    EXPECT_EQ(req.owner, AfxGetMainWnd());
    // The menu's screen position is the press point converted from client to screen coordinates.
    CPoint screen(20, 30);
    view->ClientToScreen(&screen);
    EXPECT_EQ(req.screenPos, screen);
    EXPECT_FALSE(view->m_bFit) << "the chosen command went through the routing";

    // Dismissed: nothing changes.
    view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(view->m_bFit);
    ASSERT_EQ(menus.requests.size(), 2u);
    // The second menu's checks show actual size is now current. Dismissing it leaves fit off.
    EXPECT_EQ(menus.requests[1].items[1].check, 1);
}

TEST_F(EditorView, RightButtonMenuWithoutImageOffersDisabledItems)
{
    CreateView(200, 200);
    PopupMenuAnswers menus;
    // The answer names an item that is disabled without an image, so it is not applied and fit
    // stays on.
    menus.Answer(ID_VIEW_ACTUAL_SIZE);   // a disabled item cannot be chosen
    view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(menus.requests.size(), 1u);
    EXPECT_FALSE(menus.requests[0].items[0].enabled);
    EXPECT_FALSE(menus.requests[0].items[1].enabled);
    EXPECT_TRUE(view->m_bFit);
}

TEST_F(EditorView, RefreshesOfferedToThePhotoTools)
{
    StartWithImage(MakeImage());
    view->m_nDisplayMode = 1;
    Paint();
    view->ValidateAll();
    // Switches to result mode and invalidates only the 200 x 150 image rectangle.
    EditorViewShowImage();
    EXPECT_EQ(view->m_nDisplayMode, 4);
    EXPECT_EQ(view->GetInvalidRect(), CRect(0, 0, 200, 150));

    // A new size: refit and redraw everything.
    delete g_pDoc->m_image;
    // 100 x 400 in 200 x 200: the height ratio 0.5 is below the width ratio 2, so the resized
    // refresh refits to 0.5 and invalidates the whole client.
    g_pDoc->m_image = new CQzImage(100, 400, 1, 2, 3);
    view->m_nDisplayMode = 2;
    Paint();
    view->ValidateAll();
    EditorViewShowResizedImage();
    EXPECT_EQ(view->m_nDisplayMode, 4);
    EXPECT_EQ(view->m_fScale, 0.5f);
    EXPECT_EQ(view->GetInvalidRect(), CRect(0, 0, 200, 200));
}

TEST_F(EditorView, ProcessingEndClearsTheBusyFlag)
{
    CreateView(200, 200);
    g_pDoc->m_busy = 1;
    // The end-of-processing message clears the document's busy flag and leaves the processing
    // dialog hidden.
    view->SendMessage(WM_VIEW_PROCESSING_END);
    EXPECT_EQ(g_pDoc->m_busy, 0);
    EXPECT_FALSE(view->m_pProcessingDlg->IsWindowVisible());
}

TEST_F(EditorView, PrintCommandsPrintWhatTheViewShows)
{
    CQzImage* image = MakeImage();
    // At scale 0.5, image (0, 1) lands on client (0, 0) and image (398, 299) on (199, 149). These
    // marker pixels pin where the printed picture is placed.
    SetLayerPixel(*image, image->pixels, 0, 1, RGB(0, 0, 255));     // shown at (0, 0)
    SetLayerPixel(*image, image->pixels, 398, 299, RGB(0, 255, 0));  // shown at (199, 149)
    StartWithImage(image);
    view->m_nDisplayMode = 4;
    PaintAll();
    // The view's painted 200 x 200 client, read back through its DC, is the reference the printed
    // page must match.
    QImage screen(200, 200, QImage::Format_RGB32);
    CDC* dc = view->GetDC();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = dc->GetPixel(x, y);
            screen.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    view->ReleaseDC(dc);
    ASSERT_EQ(screen.pixel(0, 0), qRgb(0, 0, 255));
    ASSERT_EQ(screen.pixel(199, 149), qRgb(0, 255, 0));
    ASSERT_EQ(screen.pixel(10, 180), qRgb(128, 128, 128));

    const std::string pdf = (TestSandboxPath() + "/view.pdf").toStdString();
    // Both commands print one page. Only ID_FILE_PRINT shows the print dialog, and
    // ID_FILE_PRINT_DIRECT prints without it.
    for (const auto& [id, dialog] : {std::pair{ID_FILE_PRINT, true}, std::pair{ID_FILE_PRINT_DIRECT, false}}) {
        SCOPED_TRACE(id);
        QFile::remove(QString::fromStdString(pdf));
        UiDriver ui;
        ui.AnswerPrintDialog(UiDriver::PrintToPdf(pdf));
        ASSERT_TRUE(SendCommand(id));
        EXPECT_EQ(ui.PrintDialogsShown(), std::vector<bool>{dialog});
        EXPECT_TRUE(ui.MessageBoxes().empty());
        EXPECT_TRUE(IsPdfFile(pdf));
        EXPECT_EQ(PdfPageCount(pdf), 1);
        const std::vector<QImage> pages = PdfImages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        // The page shows the view's picture at its top-left corner, on white.
        EXPECT_EQ(pages[0].copy(0, 0, 200, 200), screen);
        int notWhite = 0;
        for (int y = 0; y < pages[0].height(); ++y)
            for (int x = y < 200 ? 200 : 0; x < pages[0].width(); ++x)
                notWhite += pages[0].pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(notWhite, 0);
    }
}

TEST_F(EditorView, PrintedPageRendersInTheViewsColours)
{
    StartWithImage(MakeImage());
    view->m_nDisplayMode = 4;
    const std::string pdf = (TestSandboxPath() + "/rendered.pdf").toStdString();
    UiDriver ui;
    ui.AnswerPrintDialog(UiDriver::PrintToPdf(pdf));
    ASSERT_TRUE(SendCommand(ID_FILE_PRINT));
    // Rasterised at 96 dpi, so page pixels line up with view pixels. The test is skipped when the
    // renderer is missing.
    const std::optional<QImage> page = RenderPdfPage(pdf, 1, 96);
    if (!page)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // The renderer's colour arithmetic may be a step off.
    for (const auto& [x, y, colour] : std::vector<std::tuple<int, int, COLORREF>>{
             {10, 10, kPixels}, {199, 149, kPixels}, {10, 151, kGrey}, {199, 199, kGrey},
             {201, 10, RGB(255, 255, 255)}, {10, 201, RGB(255, 255, 255)}, {600, 900, RGB(255, 255, 255)}}) {
        const QRgb p = page->pixel(x, y);
        EXPECT_NEAR(qRed(p), GetRValue(colour), 2) << x << "," << y;
        EXPECT_NEAR(qGreen(p), GetGValue(colour), 2) << x << "," << y;
        EXPECT_NEAR(qBlue(p), GetBValue(colour), 2) << x << "," << y;
    }
}

TEST_F(EditorView, PrintPreviewShowsOnePageAndCloses)
{
    StartWithImage(MakeImage());
    view->m_nDisplayMode = 4;
    UiDriver ui;
    int pages = -1;
    // The callback reads the page count from the preview widget while the preview dialog is open.
    ui.OnPrintPreview([&](QPrintPreviewDialog& preview) {
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        pages = widget->pageCount();
    });
    ASSERT_TRUE(SendCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(pages, 1);
    // The preview itself shows no print dialog.
    EXPECT_TRUE(ui.PrintDialogsShown().empty());
}

namespace {
// The reduced-image view uses the same shell helper but writes no fit setting.
class ReducedView : public ShellWithView<CSkusyouView> {
protected:
    void SetUp() override { StartShell(); }
};
}  // namespace

TEST_F(ReducedView, PaintsGreyOrTheReducedImageAndEndsTheProgress)
{
    EXPECT_EQ(g_pSkusyouView, nullptr);
    CreateView(50, 60);
    EXPECT_EQ(g_pSkusyouView, view);
    // The reduced view's total size is a fixed 100 x 100, whatever image it shows.
    EXPECT_EQ(view->GetTotalSize(), CSize(100, 100));

    g_pMainFrame->BeginProgress();
    g_pMainFrame->SetProgressPos(4);
    g_pMainFrame->SetProgressText("作業中");
    view->Invalidate(TRUE);
    Paint();
    // Without a reduced image the view paints only grey, and the paint still ends the progress
    // display.
    EXPECT_EQ(Shown(10, 10), kGrey);
    EXPECT_EQ(g_pMainFrame->GetProgressPos(), 0);
    EXPECT_FALSE(g_pMainFrame->GetProgressCtrl()->IsWindowVisible());

    // A 300 x 300 reduced image scrolls by at most the 100-pixel total.
    g_pDoc->m_reduced_image = new CQzImage(300, 300, 9, 8, 7);
    // At 1:1 the marker at (0, 0) is painted at client (0, 0), and the fill colour shows
    // elsewhere.
    SetLayerPixel(*g_pDoc->m_reduced_image, g_pDoc->m_reduced_image->pixels, 0, 0, RGB(1, 1, 1));
    view->Invalidate(TRUE);
    Paint();
    EXPECT_EQ(Shown(0, 0), RGB(1, 1, 1));
    EXPECT_EQ(Shown(40, 40), RGB(9, 8, 7));
    // The scroll range comes from the 100 x 100 total, not the 300 x 300 image, so the position is
    // clamped to at most 100 but still moves off zero.
    view->ScrollToPosition(CPoint(1000, 1000));
    EXPECT_LE(view->GetScrollPosition().x, 100);
    EXPECT_LE(view->GetScrollPosition().y, 100);
    EXPECT_GT(view->GetScrollPosition().x, 0);

    DestroyView();
    EXPECT_EQ(g_pSkusyouView, nullptr);
}
