// Quillora: program entry.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/VelmoraApp.h"
#include "platform/frame/WinApp.h"
#include "platform/sys/Heap.h"

// The one application object.
CVelmoraApp theApp;

namespace {
// For the smoke test: with QUILLORA_SCREENSHOT set to a file name, the
// program saves a picture of its main window there once it is up (after
// QUILLORA_SCREENSHOT_DELAY_MS, default 1500), prints the window title on
// the standard output and closes the window as the user would.
void ArmScreenshot()
{
    const char* file = std::getenv("QUILLORA_SCREENSHOT");
    if (!file || !*file)
        return;
    int delay = 1500;
    if (const char* d = std::getenv("QUILLORA_SCREENSHOT_DELAY_MS"))
        delay = std::atoi(d);
    const QString path = QString::fromLocal8Bit(file);
    QTimer::singleShot(delay, qApp, [path]() {
        CWnd* main = AfxGetMainWnd();
        if (!main || !main->GetSafeHwnd())
            return;
        QWidget* w = main->GetSafeHwnd();
        w->grab().save(path, "PNG");
        std::printf("title: %s\n", w->windowTitle().toUtf8().constData());
        std::fflush(stdout);
        main->PostMessage(WM_CLOSE);
    });
}
} // namespace

int main(int argc, char** argv)
{
    UseOneHeapArena();
    QApplication app(argc, argv);
    ArmScreenshot();
    return AfxWinMain(argc, argv);
}
