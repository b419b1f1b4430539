// Entry point of every test program: one QApplication on the offscreen
// platform, settings and the per-user runtime folder redirected to a private
// temporary folder so tests never touch the user's own.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/TestEnv.h"

namespace {
QTemporaryDir* g_sandbox = nullptr;
}

QString TestSandboxPath() { return g_sandbox ? g_sandbox->path() : QString(); }

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir sandbox;
    g_sandbox = &sandbox;
    const QByteArray config = (sandbox.path() + "/config").toUtf8();
    const QByteArray runtime = (sandbox.path() + "/runtime").toUtf8();
    QDir().mkpath(QString::fromUtf8(config));
    QDir().mkpath(QString::fromUtf8(runtime));
    QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_CONFIG_HOME", config.constData(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    QStandardPaths::setTestModeEnabled(false);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    g_sandbox = nullptr;
    return rc;
}
