#pragma once
// One running copy per user: a lock file in the user's private folder
// ($XDG_RUNTIME_DIR, else the private cache folder), named after the
// program, and a local socket beside it through which a second copy asks the
// first to bring its main window to the front.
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
    // the front. Also false, with Error() saying why, when the lock cannot
    // be taken: its private folder is refused, the lock cannot be made, or a
    // lock is held by a copy that does not answer.
    bool Acquire();
    // Why Acquire refused to start (empty when a running copy was raised).
    std::string Error() const;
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
