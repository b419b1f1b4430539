#pragma once
// Opening a file or folder with the desktop's own program for it. The path is
// handed over as a local-file URL, never through a command line.
#include <cstdint>
#include <functional>
#include <string>

// More than 32 on success, 32 or less on failure.
intptr_t ShellExecuteOpen(const std::string& path);

// Tests replace the desktop with a hook (true = opened); an empty hook
// restores the desktop.
void SetShellOpenHook(std::function<bool(const std::string&)> hook);
