#pragma once
// The inline message pump of long operations.
#include <chrono>

// Hands the waiting events over to their widgets.
void PumpMessages();
// Waits the given milliseconds.
void Sleep(unsigned ms);

// The pump of a tight loop that pumps before each row: the first call hands
// the waiting events over at once, later calls only when about 10 ms passed
// since the last real pump, so thousands of rows cost a few pumps while the
// window still answers within a frame. Where a stop button must be honoured
// at a fixed point (before each photo), call PumpMessages() itself.
class ThrottledPump {
public:
    void operator()();

private:
    std::chrono::steady_clock::time_point m_last{};
    bool m_started = false;
};
