/*
 * Shared helpers of the editing commands. EditorFrameLock records exactly what its constructor
 * changed so its destructor undoes only that, also during unwinding. ReportEditorFailure rethrows
 * a stored exception to choose a message. LoadSnapshotInto reads a snapshot into a separate object
 * before touching the document's image, and RestoreShownStep wraps it without throwing. Every
 * editor_view call first tests g_pView.
 */
#include "editing/EditorCommon.h"

#include <new>

#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "editing/VelmoraView.h"
#include "image/QzImage.h"
#include "platform/frame/AfxIds.h"
#include "platform/sys/File.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Resources.h"
#include "platform/ui/CmdTarget.h"

namespace {
// The wait cursor belongs to the application, not to one window.
CCmdTarget& CursorTarget()
{
    // A single static target serves every lock, so each BeginWaitCursor is paired with an
    // EndWaitCursor on the same object.
    static CCmdTarget target;
    return target;
}
} // namespace

EditorFrameLock::EditorFrameLock(bool waitCursor, bool removeCaption) : m_wait(waitCursor)
{
    if (m_wait)
        CursorTarget().BeginWaitCursor();
    if (CMainFrame* frame = g_pMainFrame) {
        // The caption is removed only if present, so the destructor restores only a caption that
        // was there.
        if (removeCaption && (frame->GetStyle() & WS_CAPTION)) {
            frame->ModifyStyle(WS_CAPTION, 0);
            m_captionRemoved = true;
        }
        frame->EnableWindow(FALSE);
        m_disabled = true;
    }
}

EditorFrameLock::~EditorFrameLock()
{
    // Without a main frame at construction both flags stayed false, so nothing is restored.
    if (CMainFrame* frame = g_pMainFrame) {
        if (m_disabled)
            frame->EnableWindow(TRUE);
        if (m_captionRemoved)
            frame->ModifyStyle(0, WS_CAPTION);
    }
    if (m_wait)
        CursorTarget().EndWaitCursor();
}

void ReportEditorFailure(const std::exception_ptr& failure)
{
    try {
        // Rethrowing lets the catch clauses choose the message by exception type; a type not named
        // below also gets the memory message.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("メモリが不足しています。", MB_OK | MB_ICONSTOP);
    } catch (const CFileException& e) {
        // String 61458 is IDS_CANNOT_OPEN_FILE, followed by a newline and the failed file's name.
        AfxMessageBox(LoadResString(61458) + "\n" + e.m_strFileName, MB_OK | MB_ICONSTOP);
    } catch (...) {
        AfxMessageBox("メモリが不足しています。", MB_OK | MB_ICONSTOP);
    }
}

void LoadSnapshotInto(CVelmoraDoc& doc, int n)
{
    // If LoadSnapshot throws, the document's image has not been touched yet.
    CQzImage loaded;
    loaded.LoadSnapshot(doc.GetSnapshotPath(n));
    CQzImage* image = doc.m_image;
    // Turning 800x600 into 600x800, for example, frees the source, over and mask layers, which
    // keep the old size.
    if (image->width != loaded.width || image->height != loaded.height) {
        image->FreeSource();
        image->FreeOver();
        image->FreeMask();
    }
    CQzImage::FreeLayer(image->pixels);
    image->pixels = loaded.pixels;
    // The pixels now belong only to the image.
    loaded.pixels = nullptr;
    image->width = loaded.width;
    image->height = loaded.height;
}

bool RestoreShownStep(CVelmoraDoc& doc)
{
    // With a position of -1, nothing is read and the result is false.
    if (!doc.m_image || doc.m_history_pos < 0)
        return false;
    try {
        LoadSnapshotInto(doc, doc.m_history_pos);
        return true;
    } catch (...) {
        return false;
    }
}

void EndProgressDisplay()
{
    if (CMainFrame* frame = g_pMainFrame) {
        frame->EndProgress();
        frame->SetProgressPos(0);
        frame->SetProgressText("");
        frame->UpdateFolderStatus();
    }
}

// ---- editor view ----------------------------------------------------------

namespace editor_view {

bool Exists() { return g_pView != nullptr; }

void ShowImage()
{
    if (!g_pView) {
        // No view will paint, so the progress display is ended here.
        EndProgressDisplay();
        return;
    }
    ShowMode(4);
}

void ShowResizedImage()
{
    if (!g_pView) {
        EndProgressDisplay();
        return;
    }
    g_pView->UpdateFitScale();
    g_pView->m_nDisplayMode = 4;
    // The whole area is invalidated, so parts the old, larger image covered outside the new
    // rectangle are erased as well.
    g_pView->Invalidate(TRUE);
    g_pView->UpdateScrollSizes();
}

void ShowMode(int mode)
{
    if (!g_pView)
        return;
    g_pView->m_nDisplayMode = mode;
    const CRect rect = g_pView->GetImageRect();
    g_pView->InvalidateRect(&rect, TRUE);
}

void SetMode(int mode)
{
    // Sets the mode without invalidating anything.
    if (g_pView)
        g_pView->m_nDisplayMode = mode;
}

void InvalidateAll()
{
    if (g_pView)
        g_pView->Invalidate(TRUE);
}

void InvalidateRect(const CRect& rect)
{
    if (g_pView)
        g_pView->InvalidateRect(&rect, TRUE);
}

void UpdateFitScale()
{
    if (g_pView)
        g_pView->UpdateFitScale();
}

void UpdateScrollSizes()
{
    if (g_pView)
        g_pView->UpdateScrollSizes();
}

CRect ImageRect() { return g_pView ? g_pView->GetImageRect() : CRect(0, 0, 0, 0); }

} // namespace editor_view
