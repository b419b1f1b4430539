#pragma once
// What the photo tools below the editor (layout/) may ask of the editor view.
// The view lives above them (editing/), so it installs these operations when
// it is created and removes them when it is destroyed; without a view every
// call does nothing and HasEditorView() is false.
#include <functional>

struct EditorViewSink {
    // The image took a new size: fit scale, display mode 4 (the image), whole
    // client area invalidated with erasing, scroll sizes.
    std::function<void()> showResizedImage;
    // Display mode 4 and the image rectangle invalidated with erasing.
    std::function<void()> showImage;
};

// Installs (or, with an empty sink, removes) the view's operations.
void SetEditorViewSink(const EditorViewSink& sink);
bool HasEditorView();
void EditorViewShowResizedImage();
void EditorViewShowImage();
