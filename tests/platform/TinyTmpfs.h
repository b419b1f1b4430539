#pragma once
// A really full file system for fault tests: runs a body in a child process
// that has a private mount namespace with a tiny tmpfs mounted on a folder.
// Where no such mount can be made (no user namespaces, no privileges), the
// caller falls back on injected write failures.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

namespace tiny_tmpfs {

constexpr int kUnavailable = -1;
constexpr int kChildCannotMount = 201;

inline bool WriteProcFile(const char* path, const std::string& text)
{
    std::FILE* f = std::fopen(path, "w");
    if (!f)
        return false;
    const bool ok = std::fputs(text.c_str(), f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// Runs body() in a child with a tmpfs of sizeKb kilobytes on folder (made
// when missing). Returns the body's exit code (0 = every check held), or
// kUnavailable when the mount cannot be made here. The body must only use
// plain system calls and the codec modules (it runs in a forked copy of a
// program that has threads).
inline int Run(const std::string& folder, int sizeKb, const std::function<int()>& body)
{
    ::mkdir(folder.c_str(), 0777);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return kUnavailable;
    if (pid == 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(kChildCannotMount);
            WriteProcFile("/proc/self/setgroups", "deny");
            if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                ::_exit(kChildCannotMount);
        }
        // Keep the mount inside this namespace.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(kChildCannotMount);
        const std::string options = "size=" + std::to_string(sizeKb) + "k";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(kChildCannotMount);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return kUnavailable;
    if (!WIFEXITED(status))
        return 250;
    return WEXITSTATUS(status) == kChildCannotMount ? kUnavailable : WEXITSTATUS(status);
}

}  // namespace tiny_tmpfs
