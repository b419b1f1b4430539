#include "platform/sys/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <mutex>
#include <utility>

namespace {
constexpr intptr_t kOpened = 42;
constexpr intptr_t kFileNotFound = 2;
constexpr intptr_t kNoAssociation = 31;

std::mutex g_mutex;
std::function<bool(const std::string&)> g_hook;
}

void SetShellOpenHook(std::function<bool(const std::string&)> hook)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hook = std::move(hook);
}

intptr_t ShellExecuteOpen(const std::string& path)
{
    std::function<bool(const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        hook = g_hook;
    }
    // A test hook stands in for the desktop entirely.
    if (hook)
        return hook(path) ? kOpened : kNoAssociation;

    const QFileInfo info(QString::fromUtf8(path.c_str(), static_cast<qsizetype>(path.size())));
    if (path.empty() || !info.exists())
        return kFileNotFound;
    // The path travels as a file URL: no command line is ever built from it.
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    return QDesktopServices::openUrl(url) ? kOpened : kNoAssociation;
}
