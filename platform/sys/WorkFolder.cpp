#include "platform/sys/WorkFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// An absolute folder from the environment without trailing separators; empty
// when unset, empty or relative.
std::string EnvFolder(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::string();
    std::string base = value;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}
} // namespace

std::string PrivateFolderPath()
{
    const std::string runtime = EnvFolder("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        return runtime;
    // No runtime folder: the user's own cache folder, never the shared /tmp
    // where another user could take the name first.
    const std::string cache = EnvFolder("XDG_CACHE_HOME");
    if (!cache.empty())
        return cache + "/QuilloraStudio";
    const std::string home = EnvFolder("HOME");
    if (!home.empty())
        return (home == "/" ? std::string() : home) + "/.cache/QuilloraStudio";
    return std::string();
}

std::string WorkFolderPath(const std::string& appTitle)
{
    const std::string runtime = EnvFolder("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        return runtime + "/" + appTitle;
    return PrivateFolderPath();
}

namespace {
bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}
}

bool PrepareWorkFolder(const std::string& path, std::string* error)
{
    if (error)
        error->clear();
    if (path.empty())
        return Fail(error, "作業フォルダの場所が決まりません。");

    // Missing folders above it (a fresh ~/.cache) are made private too.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return Fail(error, "作業フォルダ " + path + " を作成できません。(" + std::strerror(errno) + ")");

    // Checked through a handle on the folder itself, never following a
    // link, so nothing can be swapped in between the check and its use.
    struct stat lst;
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode))
        return Fail(error, "作業フォルダ " + path + " がシンボリックリンクになっているため使用できません。");
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP)
            return Fail(error, "作業フォルダ " + path + " がシンボリックリンクになっているため使用できません。");
        if (e == ENOTDIR)
            return Fail(error, "作業フォルダ " + path + " がフォルダではないため使用できません。");
        return Fail(error, "作業フォルダ " + path + " を開けません。(" + std::strerror(e) + ")");
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return Fail(error, "作業フォルダ " + path + " を調べられません。(" + std::strerror(e) + ")");
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        return Fail(error, "作業フォルダ " + path + " は他のユーザーが所有しているため使用できません。");
    }
    // Ours: only we may look inside.
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        const int e = errno;
        ::close(fd);
        return Fail(error, "作業フォルダ " + path + " の権限を設定できません。(" + std::strerror(e) + ")");
    }
    ::close(fd);
    return true;
}
