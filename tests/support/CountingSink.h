#pragma once
// A progress sink that keeps the last position it was given. It stands in
// for the installed sink while it lives and puts that one back when it goes.
#include "platform/sys/Progress.h"

class CountingSink : public ProgressSink {
public:
    CountingSink() : m_next(GetProgressSink()) { SetProgressSink(this); }
    ~CountingSink() override { SetProgressSink(m_next); }
    CountingSink(const CountingSink&) = delete;
    CountingSink& operator=(const CountingSink&) = delete;

    void SetProgressRange(int, int) override {}
    void SetProgressPos(int p) override { pos = p; }
    int GetProgressPos() override { return pos; }
    int pos = 0;

private:
    ProgressSink* m_next;
};
