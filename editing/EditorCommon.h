#pragma once
// Pieces the editing commands share: the lock that disables the main frame
// while a command runs, failure reports, and the calls into the editor view
// (each one does nothing while no editor view exists).
#include <exception>
#include <string>

#include "platform/gdi/GdiTypes.h"

class CVelmoraDoc;

// Wait cursor, main frame disabled and (for the file commands) its caption
// removed, all undone when the object goes, also when an exception unwinds.
class EditorFrameLock {
public:
    explicit EditorFrameLock(bool waitCursor = true, bool removeCaption = false);
    ~EditorFrameLock();
    EditorFrameLock(const EditorFrameLock&) = delete;
    EditorFrameLock& operator=(const EditorFrameLock&) = delete;

private:
    bool m_wait;
    bool m_disabled = false;
    bool m_captionRemoved = false;
};

// The message for an exception that stopped a command: "メモリが不足して
// います。" when memory ran out, the file's name for a file error.
void ReportEditorFailure(const std::exception_ptr& failure);

// Puts the snapshot of the shown step back into the image (after a failed
// effect); false when there is none or it cannot be read.
bool RestoreShownStep(CVelmoraDoc& doc);

// Replaces the image's pixels by snapshot n read into a separate object, so
// that an unreadable file leaves the image as it was (throws then). Layers
// of another size are released.
void LoadSnapshotInto(CVelmoraDoc& doc, int n);

// Ends the main frame's progress display (bar hidden, position 0, text "",
// folder status shown); the editor view's paint does the same.
void EndProgressDisplay();

// ---- editor view ----
namespace editor_view {
bool Exists();
// Display mode 4 and the image rectangle invalidated with erasing; without
// a view the progress display is ended here.
void ShowImage();
// The image took a new size: fit scale, display mode 4, whole client area
// invalidated with erasing, scroll sizes; without a view the progress
// display is ended here.
void ShowResizedImage();
// Sets the display mode (1 source, 2 over, 3 mask, 4 image) and invalidates
// the image rectangle with erasing.
void ShowMode(int mode);
void SetMode(int mode);
void InvalidateAll();
void InvalidateRect(const CRect& rect);
void UpdateFitScale();
void UpdateScrollSizes();
// The view's image rectangle; empty without a view.
CRect ImageRect();
} // namespace editor_view
