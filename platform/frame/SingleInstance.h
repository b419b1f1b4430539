#pragma once
// One running copy per user: a lock file in the per-user runtime folder,
// named after the program, and a local socket beside it through which a
// second copy asks the first to bring its main window to the front.
#include <functional>
#include <memory>
#include <string>

class SingleInstanceGuard {
public:
    // name: the program's file name without extension.
    explicit SingleInstanceGuard(const std::string& name);
    ~SingleInstanceGuard();

    // True for the first copy (which then listens for later copies); false
    // when another copy holds the lock: that copy has been asked to come to
    // the front.
    bool Acquire();
    // What the first copy does when a later copy starts (default: raise the
    // top-level window titled windowTitle).
    void SetActivateHandler(std::function<void()> handler);
    std::string LockPath() const;
    std::string SocketName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Brings the top-level window with exactly this caption to the front; false
// when there is none.
bool ActivateWindowByTitle(const std::string& title);
// The program's own file name without its extension.
std::string ExecutableBaseName();
