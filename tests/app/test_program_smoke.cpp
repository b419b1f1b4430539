// The built program itself: it comes up on the offscreen platform as the
// maximized "Quillora" window, saves a picture of it (kept in the build
// folder as quillora_smoke.png), and a second copy started meanwhile ends
// at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include "tests/support/TestEnv.h"

namespace {

QString ProgramPath()
{
    return QCoreApplication::applicationDirPath() + "/quillora";
}

QProcessEnvironment ProgramEnvironment(const QString& shot, int delayMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUILLORA_SCREENSHOT", shot);
    env.insert("QUILLORA_SCREENSHOT_DELAY_MS", QString::number(delayMs));
    return env;
}

} // namespace

TEST(ProgramSmoke, StartsShowsTheMainWindowAndEndsCleanly)
{
    if (!QFileInfo::exists(ProgramPath()))
        GTEST_SKIP() << "the program is not built: " << ProgramPath().toStdString();
    const QString shot = QCoreApplication::applicationDirPath() + "/../quillora_smoke.png";
    QFile::remove(shot);
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment(shot, 1500));
    p.setWorkingDirectory(TestSandboxPath());
    p.start(ProgramPath(), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains("title: Quillora\n")) << out.toStdString();

    const QImage img(shot);
    ASSERT_FALSE(img.isNull()) << "no screenshot at " << shot.toStdString();
    EXPECT_GE(img.width(), 640);
    EXPECT_GE(img.height(), 480);
    // The panes show their blank pages: the dark grey body fills the middle.
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2).name().toStdString(), "#666666");

    // The work folder went with the window.
    EXPECT_FALSE(QFileInfo::exists(TestSandboxPath() + "/runtime/QuilloraStudio"));
}

TEST(ProgramSmoke, SecondCopyEndsAtOnce)
{
    if (!QFileInfo::exists(ProgramPath()))
        GTEST_SKIP() << "the program is not built: " << ProgramPath().toStdString();
    const QString shot = TestSandboxPath() + "/first.png";
    QProcess first;
    first.setProcessEnvironment(ProgramEnvironment(shot, 6000));
    first.setWorkingDirectory(TestSandboxPath());
    first.start(ProgramPath(), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Wait until the first copy holds the lock and listens.
    const QString sock = TestSandboxPath() + "/runtime/quillora.sock";
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(sock) && t.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(sock));

    QProcess second;
    second.setProcessEnvironment(ProgramEnvironment(TestSandboxPath() + "/second.png", 0));
    second.setWorkingDirectory(TestSandboxPath());
    QElapsedTimer t2;
    t2.start();
    second.start(ProgramPath(), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_LT(t2.elapsed(), 5000);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(TestSandboxPath() + "/second.png")) << "the second copy showed no window";
    EXPECT_EQ(first.state(), QProcess::Running);

    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(shot));
}
