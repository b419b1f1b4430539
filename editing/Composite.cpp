// Composite mode (a history image blended with the current one through an
// editable mask), the mask commands and the over-layer commands.
#include <memory>

#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "editing/CompositeDlgs.h"
#include "editing/EditorCommon.h"
#include "editing/EditorIds.h"
#include "image/QzImage.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Resources.h"
#include "platform/ui/CmdTarget.h"

// Only entering composite mode, inverting the mask and grey mask have update handlers here; the
// gradient and over-layer commands have none.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, EditingComposite)
    ON_COMMAND(ID_ENTER_COMPOSITE, OnEnterCompositeMode)
    ON_UPDATE_COMMAND_UI(ID_ENTER_COMPOSITE, OnUpdateEnterCompositeMode)
    ON_COMMAND(ID_INVERT_MASK, OnInvertMask)
    ON_UPDATE_COMMAND_UI(ID_INVERT_MASK, OnUpdateCompositeCommand)
    ON_COMMAND(ID_GRAY_MASK, OnGrayMask)
    ON_UPDATE_COMMAND_UI(ID_GRAY_MASK, OnUpdateCompositeCommand)
    ON_COMMAND(ID_MASK_GRADIENT_VERT, OnMaskGradientVertical)
    ON_COMMAND(ID_MASK_GRADIENT_VERT_REVERSE, OnMaskGradientVerticalReverse)
    ON_COMMAND(ID_MASK_GRADIENT_HORZ, OnMaskGradientHorizontal)
    ON_COMMAND(ID_MASK_GRADIENT_HORZ_REVERSE, OnMaskGradientHorizontalReverse)
    ON_COMMAND(ID_COPY_SOURCE_TO_OVER, OnCopySourceToOver)
    ON_COMMAND(ID_OVER_CHANGE_RGB, OnOverChangeRgb)
    ON_COMMAND(ID_OVER_CHANGE_CMY, OnOverChangeCmy)
    ON_COMMAND(ID_OVER_CHANGE_HSB, OnOverChangeHsb)
    ON_COMMAND(ID_OVER_COLOR_AVERAGE, OnOverColorAverage)
    ON_COMMAND(ID_OVER_DISK_BLUR, OnOverDiskBlur)
END_EXTRA_MESSAGE_MAP()

// ---- composite mode -----------------------------------------------------------

void CVelmoraDoc::OnEnterCompositeMode()
{
    // A second entry while composite mode is active is ignored.
    if (!m_image || m_composite_mode != 0)
        return;
    // The chooser lives in its own scope, so its window is gone before compositing. Its OK loads
    // the chosen snapshot into the source copy.
    int chosen = -1;
    {
        CCompositeImageDlg chooser(*this);
        if (chooser.DoModal() != IDOK) {
            // Cancel frees the source copy so that no loaded snapshot is left behind.
            m_image->FreeSource();
            return;
        }
        chosen = chooser.m_nChosenIndex;
    }
    // Compositing with the step already shown, or with no line chosen, is refused, and the source
    // copy is freed.
    if (chosen == m_history_pos || chosen < 0) {
        AfxMessageBox("合成画像が現在の画像と同一です。\n合成モードに入れません。", MB_OK);
        m_image->FreeSource();
        return;
    }
    {
        // A composite-mode dialog left from an earlier entry is deleted before the new one is
        // made.
        EditorFrameLock lock;
        delete m_composite_dlg;
        m_composite_dlg = nullptr;
        try {
            // The mask is set to level 128 and the current pixels go to the over layer. Composite
            // then blends them with the snapshot in the source copy.
            m_image->SetMaskLevel(128);
            m_image->CopyPixelsToOver();
            m_image->Composite();
        } catch (...) {
            // The exception is captured first. The pixels are then restored from the over layer,
            // which still holds the image shown before, and all three buffers are freed.
            const std::exception_ptr failure = std::current_exception();
            m_image->CopyOverToPixels();
            m_image->FreeSource();
            m_image->FreeOver();
            m_image->FreeMask();
            ReportEditorFailure(failure);
            return;
        }
        // The flags are cleared because the pixels now match the mask and over layer.
        // CommitComposite reads these flags.
        m_image->maskChanged = 0;
        m_image->overChanged = 0;
        editor_view::ShowMode(4);
        m_composite_dlg = new CCompositeModeDlg(g_pMainFrame);
        m_composite_dlg->Create();
        m_composite_dlg->ShowWindow(SW_SHOW);
        // The mode is set last, so a failed entry leaves m_composite_mode at 0.
        m_composite_mode = 1;
    }
    if (!editor_view::Exists())
        EndProgressDisplay();
}

void CVelmoraDoc::OnUpdateEnterCompositeMode(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_image != nullptr && m_composite_mode == 0);
}

namespace {
void LeaveCompositeMode(CVelmoraDoc& doc)
{
    // Leaving composite mode also resets the main frame's tool mode when a frame exists.
    doc.m_composite_mode = 0;
    if (g_pMainFrame)
        g_pMainFrame->m_nToolMode = 0;
}
} // namespace

void CVelmoraDoc::CommitComposite()
{
    if (m_image) {
        EditorFrameLock lock;
        // Redo steps are dropped before the composite becomes the new snapshot.
        TruncateRedo();
        // "合成" holds what is shown: a mask or over layer changed since the
        // last paint is composited first.
        if ((m_image->maskChanged || m_image->overChanged) && !m_image->IsSourceEmpty() &&
            !m_image->IsOverEmpty() && !m_image->IsMaskEmpty()) {
            // A failed recomposite is reported, but the commit still goes ahead with the pixels as
            // they are, and the flags are cleared.
            try {
                m_image->Composite();
            } catch (...) {
                ReportEditorFailure(std::current_exception());
            }
            m_image->maskChanged = 0;
            m_image->overChanged = 0;
        }
        // The pixels hold the result, so the three buffers are freed before the snapshot is taken.
        m_image->FreeSource();
        m_image->FreeOver();
        m_image->FreeMask();
        CommitSnapshot("合成");
    }
    LeaveCompositeMode(*this);
    editor_view::ShowImage();
}

void CVelmoraDoc::CancelComposite()
{
    if (m_image) {
        // Cancel restores the image from the over layer, which held the picture before composite
        // mode began.
        m_image->CopyOverToPixels();
        m_image->FreeSource();
        m_image->FreeOver();
        m_image->FreeMask();
        m_image->maskChanged = 0;
        m_image->overChanged = 0;
    }
    LeaveCompositeMode(*this);
    editor_view::ShowImage();
}

// ---- mask commands --------------------------------------------------------------

namespace {
template <typename Op>
void MaskCommand(CVelmoraDoc& doc, Op op)
{
    if (!doc.m_image)
        return;
    // The operation acts on the mask, and the view then switches to display mode 4.
    op(*doc.m_image);
    editor_view::ShowMode(4);
}
} // namespace

void CVelmoraDoc::OnInvertMask() { MaskCommand(*this, [](CQzImage& im) { im.InvertMask(); }); }

void CVelmoraDoc::OnGrayMask() { MaskCommand(*this, [](CQzImage& im) { im.SetMaskLevel(128); }); }

void CVelmoraDoc::OnMaskGradientVertical()
{
    // The gradient runs from level 0 at row 0 to 255 at row height - 1; the reverse command swaps
    // the two levels.
    MaskCommand(*this, [](CQzImage& im) { im.SetMaskGradientV(0, im.height - 1, 0, 255); });
}

void CVelmoraDoc::OnMaskGradientVerticalReverse()
{
    MaskCommand(*this, [](CQzImage& im) { im.SetMaskGradientV(0, im.height - 1, 255, 0); });
}

void CVelmoraDoc::OnMaskGradientHorizontal()
{
    MaskCommand(*this, [](CQzImage& im) { im.SetMaskGradientH(0, im.width - 1, 0, 255); });
}

void CVelmoraDoc::OnMaskGradientHorizontalReverse()
{
    MaskCommand(*this, [](CQzImage& im) { im.SetMaskGradientH(0, im.width - 1, 255, 0); });
}

// ---- over-layer commands -------------------------------------------------------

namespace {
template <typename Op>
void OverCommand(CVelmoraDoc& doc, Op op)
{
    // Over-layer commands do nothing when no over layer exists.
    if (!doc.m_image || doc.m_image->IsOverEmpty())
        return;
    op(*doc.m_image);
    editor_view::ShowMode(2);
    if (!editor_view::Exists())
        EndProgressDisplay();
}

// The disc of 57 cells on a 9 x 9 grid: by rows, the ones span columns 3-5,
// 2-6, 1-7, 0-8, 0-8, 0-8, 1-7, 2-6, 3-5.
struct DiscKernel {
    // The row widths are 3, 5, 7, 9, 9, 9, 7, 5 and 3, which sum to the 57 ones. The disc blur
    // divides by that 57, so a flat area keeps its level.
    short cells[81] = {};
    DiscKernel()
    {
        const int from[9] = {3, 2, 1, 0, 0, 0, 1, 2, 3};
        for (int r = 0; r < 9; ++r)
            for (int c = from[r]; c <= 8 - from[r]; ++c)
                cells[r * 9 + c] = 1;
    }
};
} // namespace

void CVelmoraDoc::OnCopySourceToOver()
{
    if (!m_image)
        return;
    m_image->CopySourceToOver();
    editor_view::ShowMode(2);
}

// The over-layer colour commands use fixed arguments; there is no dialog.
void CVelmoraDoc::OnOverChangeRgb() { OverCommand(*this, [](CQzImage& im) { im.ChangeOverRGB(100, 50, 200); }); }

void CVelmoraDoc::OnOverChangeCmy() { OverCommand(*this, [](CQzImage& im) { im.ChangeOverCMY(0, 0, 200); }); }

void CVelmoraDoc::OnOverChangeHsb() { OverCommand(*this, [](CQzImage& im) { im.ChangeOverHSB(100, 50, 30); }); }

void CVelmoraDoc::OnOverColorAverage()
{
    OverCommand(*this, [](CQzImage& im) { im.ColorOverAverage(100, 200, 250); });
}

void CVelmoraDoc::OnOverDiskBlur()
{
    // The kernel is built once, on the first disc blur.
    static const DiscKernel disc;
    OverCommand(*this, [](CQzImage& im) { im.ConvolveOver(disc.cells, 9, 57); });
}

namespace {
// The document deletes the composite-mode dialog it owns through this.
const bool kDeleterInstalled = [] {
    // The deleter is installed during static initialisation, before any document can need it.
    CVelmoraDoc::s_pfnDeleteCompositeDlg = [](CCompositeModeDlg* dlg) { delete dlg; };
    return true;
}();
} // namespace
