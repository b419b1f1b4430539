#pragma once
// The main progress bar as seen from the lower layers. The image core and the
// effects advance it through this sink; the main frame installs itself at
// start-up. Without a sink, progress calls do nothing.

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void SetProgressRange(int lower, int upper) = 0;
    virtual void SetProgressPos(int pos) = 0;
    virtual int GetProgressPos() = 0;
};

void SetProgressSink(ProgressSink* sink);   // nullptr removes it
ProgressSink* GetProgressSink();

// Advancing the main progress bar by one: the current position plus one is
// passed back to SetProgressPos.
void AdvanceProgress();
