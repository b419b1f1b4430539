#pragma once
// Opening a file or folder with the desktop's own program for it. The path is
// handed over as a local-file URL, never through a command line.
#include <cstdint>
#include <functional>
#include <string>

// More than 32 when the desktop was asked to open the path, 32 or less when it
// could not be asked (no such file, no opener).
//
// The desktop's opener finds the program for the path on its own time. When
// it then answers that no program could open it (nothing handles that kind
// of file), `onNotOpened` runs on this (the user-interface) thread, a moment
// after this call has returned.
intptr_t ShellExecuteOpen(const std::string& path, std::function<void()> onNotOpened = {});

// Tests replace the desktop with a hook (true = opened; false gives 32 or
// less at once, and `onNotOpened` is not called); an empty hook restores the
// desktop.
void SetShellOpenHook(std::function<bool(const std::string&)> hook);

// The openers started and not yet ended (tests wait for their answers).
int PendingShellOpens();
