#pragma once
// A stand-in for the desktop's opener ("xdg-open"), first in PATH while it
// lives: a script that writes its arguments to a file and ends with the given
// exit status (3 is the opener's "no program for this"). No real program is
// started through it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <cstdlib>
#include <string>

#include "platform/sys/Shell.h"
#include "tests/support/TestEnv.h"

class FakeOpener {
public:
    explicit FakeOpener(int exitStatus)
    {
        const QString dir = TestSandboxPath() + "/fake-opener";
        QDir().mkpath(dir);
        m_asked = dir + "/asked";
        QFile::remove(m_asked);
        QFile script(dir + "/xdg-open");
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write(("#!/bin/sh\nprintf '%s' \"$*\" > '" + m_asked.toStdString() + "'\nexit " +
                      std::to_string(exitStatus) + "\n")
                         .c_str());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        ::setenv("PATH", (dir.toStdString() + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", m_oldPath.c_str(), 1); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The arguments of the last call ("" when it was not called).
    std::string Asked() const
    {
        QFile f(m_asked);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    // Lets events through until every opener started has answered; false
    // when one is still running after ten seconds.
    static bool WaitForAnswers()
    {
        QElapsedTimer t;
        t.start();
        while (PendingShellOpens() > 0) {
            if (t.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        QCoreApplication::processEvents();
        return true;
    }

private:
    QString m_asked;
    std::string m_oldPath;
};
