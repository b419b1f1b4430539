// The layout command's memory across runs in one process: each run frees
// what it allocated (the heap's bytes in use do not grow from run to run)
// and hands back what it freed, so that the process returns to its size
// before the run however many runs came before.
#include <gtest/gtest.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "layout/ResizeSettingsDlg.h"
#include "layout/SheetLayoutHooks.h"
#include "platform/sys/Heap.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Command.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UiDriver.h"

namespace {

// As the program's entry does, before any thread is started.
const bool g_oneArena = [] {
    UseOneHeapArena();
    return true;
}();

// Resident memory of this process, in MB.
double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return -1.0;
}

// Bytes the heap has handed out and not got back.
double HeapInUseMb()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0;
}

// A photo with detail everywhere, larger than its frame, as a camera file.
void WritePhoto(const std::string& path, int w, int h, int seed)
{
    CQzImage image(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y) {
        BYTE* row = image.pixels + static_cast<size_t>(y) * image.Stride();
        for (int x = 0; x < w; ++x) {
            row[x * 3 + 0] = static_cast<BYTE>((x * 255) / w);
            row[x * 3 + 1] = static_cast<BYTE>((y * 255) / h);
            row[x * 3 + 2] = static_cast<BYTE>((x / 7 + y / 5 + seed) * 37);
        }
    }
    ASSERT_TRUE(image.SaveImageFileQuality(path, 0, 90)) << path;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(LayoutMemory, RunAfterRunFreesAndHandsBackWhatItUsed)
{
    SetShellOpenHook([](const std::string&) { return true; });
    SetLayoutPhotoPause(0);
    auto app = std::make_unique<CVelmoraApp>();
    ASSERT_TRUE(app->InitInstance());
    SetProfileAppName("layout-memory-test");
    const std::string folder = TestSandboxPath().toStdString() + "/memory/trip";
    QDir().mkpath(QString::fromStdString(folder));
    for (int k = 0; k < 12; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%03d_%03d.jpg", k / 10, k);
        WritePhoto(folder + "/" + name, 2400, 1600, k);
    }
    {
        UiDriver ui;
        ui.AnswerFileDialog(folder + "/IMG_000_000.jpg");
        ASSERT_TRUE(SendCommand(ID_OPEN_SOURCE_FOLDER));
        constexpr int kRuns = 5;
        double firstInUse = 0;
        for (int run = 0; run < kRuns; ++run) {
            Settle();
            const double before = ResidentMb();
            ui.OnDialog(IDD_RESIZE_SETTINGS, [](CDialog& dlg) { UiDriver::PressOK(dlg); });
            ASSERT_TRUE(SendCommand(ID_RUN_LAYOUT));
            ASSERT_EQ(g_pDoc->m_output_files.size(), 2u);
            Settle();
            const double after = ResidentMb(), inUse = HeapInUseMb();
            if (run == 0)
                firstInUse = inUse;
#if !defined(__SANITIZE_ADDRESS__)
            // (The sanitizer's allocator keeps freed memory aside; its leak
            // check at exit covers the runs there.) The first run also loads
            // fonts and fills caches that stay.
            EXPECT_LT(inUse, firstInUse + 1.0) << "heap in use after run " << run + 1;
            EXPECT_LT(after, before + (run == 0 ? 30.0 : 5.0))
                << "resident MB before and after run " << run + 1 << ": " << before << " " << after;
#endif
        }
    }
    g_pMainFrame->SendMessage(WM_CLOSE);
    QCoreApplication::processEvents();
    app->ExitInstance();
    app.reset();
    SetLayoutPhotoPause(100);
    SetShellOpenHook({});
}

} // namespace
