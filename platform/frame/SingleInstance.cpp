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

struct SingleInstanceGuard::Impl {
    std::string name;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
    std::function<void()> onActivate;
};

namespace {
QString RuntimeFolder()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(QString::fromLocal8Bit(xdg)).isDir())
        return QString::fromLocal8Bit(xdg);
    return QDir::tempPath();
}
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
    QString base = RuntimeFolder() + "/" + QString::fromStdString(d->name);
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        base += "-" + QString::number(getuid());
    return (base + ".lock").toStdString();
}

std::string SingleInstanceGuard::SocketName() const
{
    return LockPath().substr(0, LockPath().size() - 5) + ".sock";
}

void SingleInstanceGuard::SetActivateHandler(std::function<void()> handler)
{
    d->onActivate = std::move(handler);
}

bool SingleInstanceGuard::Acquire()
{
    d->lock = std::make_unique<QLockFile>(QString::fromStdString(LockPath()));
    d->lock->setStaleLockTime(0);   // only a lock whose process is gone is stale
    if (!d->lock->tryLock(0)) {
        // Another copy runs: ask it to come to the front, then give up.
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(SocketName()));
        if (socket.waitForConnected(1000)) {
            socket.write("activate\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        d->lock.reset();
        return false;
    }
    const QString sock = QString::fromStdString(SocketName());
    QLocalServer::removeServer(sock);
    d->server = std::make_unique<QLocalServer>();
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    if (d->server->listen(sock)) {
        QObject::connect(d->server.get(), &QLocalServer::newConnection, d->server.get(), [this]() {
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
    return (base.isEmpty() ? QStringLiteral("quillora") : base).toStdString();
}
