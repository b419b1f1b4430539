#include "platform/sys/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <utility>

extern char** environ;

namespace {
constexpr intptr_t kOpened = 42;
constexpr intptr_t kFileNotFound = 2;
constexpr intptr_t kNoAssociation = 31;

// How often a running opener is looked at.
constexpr int kWatchIntervalMs = 50;
// An opener that is still running after this long has handed the path to a
// program it keeps in its foreground (a browser it started); how that
// program ends later says nothing about whether the path could be opened.
constexpr qint64 kAnswerTimeMs = 10000;

std::mutex g_mutex;
std::function<bool(const std::string&)> g_hook;
int g_pending = 0;

// Starts the desktop's opener on the URL; its standard input is empty and it
// gets the signal state of a fresh process. 0 when it could not be started.
pid_t StartOpener(const QString& opener, const QUrl& url)
{
    const QByteArray program = QFile::encodeName(opener);
    const QByteArray argument = url.toEncoded();
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(argument.constData()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return 0;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return 0;
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int r = posix_spawn(&pid, program.constData(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return r == 0 ? pid : 0;
}

// Looks at the opener until it ends (and so never leaves it behind as a
// zombie). An opener that ends soon with a failure found no program for the
// path. The opener itself is never stopped from here: closing this program
// must not take a browser it started with it.
void WatchOpener(pid_t pid, std::function<void()> onNotOpened)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_pending;
    }
    auto* timer = new QTimer(QCoreApplication::instance());
    QElapsedTimer since;
    since.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, since, pid, onNotOpened = std::move(onNotOpened)]() {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == 0)
            return;
        timer->stop();
        timer->deleteLater();
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            --g_pending;
        }
        const bool failed = r == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (failed && since.elapsed() <= kAnswerTimeMs && onNotOpened) {
            // Its own copy: the report may run an event loop of its own.
            const std::function<void()> report = onNotOpened;
            report();
        }
    });
    timer->start(kWatchIntervalMs);
}
} // namespace

void SetShellOpenHook(std::function<bool(const std::string&)> hook)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hook = std::move(hook);
}

int PendingShellOpens()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pending;
}

intptr_t ShellExecuteOpen(const std::string& path, std::function<void()> onNotOpened)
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

    // The desktop's opener tells by its exit status whether a program took
    // the path; without it (or without an event loop to watch it from) the
    // toolkit's own request only tells whether it could be made.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QCoreApplication::instance())
        return QDesktopServices::openUrl(url) ? kOpened : kNoAssociation;
    const pid_t pid = StartOpener(opener, url);
    if (pid <= 0)
        return kNoAssociation;
    WatchOpener(pid, std::move(onNotOpened));
    return kOpened;
}
