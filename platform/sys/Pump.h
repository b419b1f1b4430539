#pragma once
// The inline message pump of long operations.

// Hands the waiting events over to their widgets.
void PumpMessages();
// Waits the given milliseconds.
void Sleep(unsigned ms);
