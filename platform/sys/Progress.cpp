/*
 * Keeps the installed sink in a file-level pointer; AdvanceProgress reads the position and writes
 * it back plus one.
 */
#include "platform/sys/Progress.h"

namespace {
ProgressSink* g_sink = nullptr;
}

void SetProgressSink(ProgressSink* sink) { g_sink = sink; }
ProgressSink* GetProgressSink() { return g_sink; }

void AdvanceProgress()
{
    if (g_sink)
        g_sink->SetProgressPos(g_sink->GetProgressPos() + 1);
}
