/*
 * Keeps one global copy of the installed view operations and forwards each call only when that
 * operation is set.
 */
#include "app/EditorViewSink.h"

namespace {
EditorViewSink g_sink;
}

void SetEditorViewSink(const EditorViewSink& sink) { g_sink = sink; }

bool HasEditorView() { return static_cast<bool>(g_sink.showImage); }

void EditorViewShowResizedImage()
{
    if (g_sink.showResizedImage)
        g_sink.showResizedImage();
}

void EditorViewShowImage()
{
    if (g_sink.showImage)
        g_sink.showImage();
}
