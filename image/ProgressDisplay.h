#pragma once
// The parts of the main frame's progress display that the image core uses
// beyond the progress bar itself: showing the bar and setting its text. The
// installed ProgressSink offers them by also deriving from ProgressDisplay;
// without one they do nothing.
#include <string>

#include "platform/sys/Progress.h"

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void BeginProgress() = 0;
    virtual void SetProgressText(const std::string& text) = 0;
};

inline ProgressDisplay* GetProgressDisplay() { return dynamic_cast<ProgressDisplay*>(GetProgressSink()); }

inline void BeginProgressDisplay()
{
    if (ProgressDisplay* d = GetProgressDisplay())
        d->BeginProgress();
}

inline void SetProgressDisplayText(const std::string& text)
{
    if (ProgressDisplay* d = GetProgressDisplay())
        d->SetProgressText(text);
}

inline void SetProgressBarRange(int lower, int upper)
{
    if (ProgressSink* s = GetProgressSink())
        s->SetProgressRange(lower, upper);
}
