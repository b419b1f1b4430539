/*
 * Keeps one running copy per user with a QLockFile in the private folder and a QLocalServer on a
 * socket beside it. Acquire takes the lock without waiting. The copy that gets it removes any
 * leftover socket, listens, and calls the activate handler for each connection. A copy that is
 * refused connects to that socket, writes an activate line and returns false. Impl holds the lock
 * and server for the guard's lifetime; the destructor closes the server and releases the lock.
 */
#include "platform/frame/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>
#include <unistd.h>

#include "platform/sys/WorkFolder.h"

struct SingleInstanceGuard::Impl {
    std::string name;
    std::string error;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
    std::function<void()> onActivate;
};

namespace {
// Decodes bytes in the local file-name encoding, so non-ASCII paths round-trip.
QString FromBytes(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }
} // namespace

SingleInstanceGuard::SingleInstanceGuard(const std::string& name) : d(std::make_unique<Impl>())
{
    d->name = name;
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (d->server)
        d->server->close();
    if (d->lock)
        d->lock->unlock();
}

std::string SingleInstanceGuard::LockPath() const
{
    return PrivateFolderPath() + "/" + d->name + ".lock";
}

std::string SingleInstanceGuard::SocketName() const
{
    // Replaces the five-character ".lock" ending: "<folder>/app.lock" becomes "<folder>/app.sock".
    return LockPath().substr(0, LockPath().size() - 5) + ".sock";
}

void SingleInstanceGuard::SetActivateHandler(std::function<void()> handler)
{
    d->onActivate = std::move(handler);
}

std::string SingleInstanceGuard::Error() const
{
    return d->error;
}

bool SingleInstanceGuard::Acquire()
{
    d->error.clear();
    const std::string folder = PrivateFolderPath();
    if (folder.empty()) {
        d->error = "ロックファイルを置くフォルダが決まらないため、起動できません。";
        return false;
    }
    // Outside the runtime folder the lock lives in our private folder, made
    // and checked (0700, ours, no link) before anything is put in it.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // An absolute XDG_RUNTIME_DIR skips preparing the folder; otherwise PrepareWorkFolder's
    // refusal and its reason end the start.
    if (runtime.isEmpty() || runtime[0] != '/') {
        std::string why;
        if (!PrepareWorkFolder(folder, &why)) {
            d->error = why;
            return false;
        }
    }
    d->lock = std::make_unique<QLockFile>(FromBytes(LockPath()));
    d->lock->setStaleLockTime(0);   // only a lock whose process is gone is stale
    if (!d->lock->tryLock(0)) {
        const QLockFile::LockError why = d->lock->error();
        d->lock.reset();
        // LockFailedError means another process holds the lock; any other error means the file
        // could not be made.
        if (why != QLockFile::LockFailedError) {
            d->error = "ロックファイル " + LockPath() + " を作成できないため、起動できません。";
            return false;
        }
        // Another copy runs: ask it to come to the front, then give up.
        QLocalSocket socket;
        socket.connectToServer(FromBytes(SocketName()));
        // Each wait lasts up to 1000 ms. This path returns false with Error() left empty.
        if (socket.waitForConnected(1000)) {
            socket.write("activate\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return false;
        }
        // The lock is held, but no copy answers.
        d->error = "他のQuilloraが起動しているため、起動できません。\n(" + LockPath() + ")";
        return false;
    }
    const QString sock = FromBytes(SocketName());
    // Runs only once the lock is held, so no running copy is listening on a leftover socket.
    QLocalServer::removeServer(sock);
    d->server = std::make_unique<QLocalServer>();
    // Only the same user may connect.
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    // If listening fails, this copy still runs, and later copies report the held lock instead of
    // raising it.
    if (d->server->listen(sock)) {
        QObject::connect(d->server.get(), &QLocalServer::newConnection, d->server.get(), [this]() {
            // Each connection triggers the handler once; what the peer wrote is not read. A socket
            // is deleted after its peer disconnects.
            while (QLocalSocket* c = d->server->nextPendingConnection()) {
                QObject::connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
                if (d->onActivate)
                    d->onActivate();
            }
        });
    }
    return true;
}

bool ActivateWindowByTitle(const std::string& title)
{
    const QString t = QString::fromStdString(title);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == t) {
            // A minimized window comes back maximized.
            if (w->isMinimized())
                w->showMaximized();
            w->raise();
            w->activateWindow();
            return true;
        }
    }
    return false;
}

std::string ExecutableBaseName()
{
    const QString path = QCoreApplication::applicationFilePath();
    const QString base = QFileInfo(path).completeBaseName();
    // Falls back to a fixed name when the path has no base name.
    return (base.isEmpty() ? QStringLiteral("quillora") : base).toStdString();
}
