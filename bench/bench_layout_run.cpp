// The layout command as a user runs it, one whole process per run: the
// program starts (document, main frame, both panes; headless), opens the
// photo folder through its command, answers the settings dialog and runs
// レイアウト実行 through its command id, answers the message boxes at the
// end with OK and exits. bench/layout.sh times the process against the peers
// and reads its peak resident memory.
//
//   bench_layout_run --run FOLDER --paper L|A4 --pause MS [--frame WxH]
//       (the frame in millimetres, 30x20 unless given)
//       prints "command_ms", "sheets", "peak_rss_mb" and "result" lines, and
//       where the time went: "timeline_ms" start (main to the main window
//       up), opening the folder, the command's start to the first photo
//       selected, the median gap between photos, the last photo to the
//       command's end;
//       exits 1 when the run did not end with its success message.
//   bench_layout_run --run FOLDER --paper L|A4 --pause MS [--frame WxH] --runs N
//       runs the command N times in the one process (the folder opened once)
//       and prints, for each run, a "memory_mb" line: resident memory idle
//       before and after the run (messages handled), its peak during the
//       run, and the heap's bytes in use after it (mallinfo2: what is
//       allocated and not freed);
//       exits 1 when a run did not end with its success message.
//   bench_layout_run --make-photos FOLDER WIDTH HEIGHT COUNT [FIRST_SEED]
//       writes COUNT photo-like JPEG files (quality 92) named as a camera
//       would, IMG_000_000.jpg ...; files already there are kept.
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "layout/ResizeSettingsDlg.h"
#include "layout/SheetLayoutHooks.h"
#include "platform/sys/Heap.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Shell.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Command.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace fs = std::filesystem;

namespace {

int MakePhotos(const std::string& folder, int width, int height, int count, int firstSeed)
{
    const bool ok = benchpic::WriteMissingPhotos(folder, count, benchpic::CameraName, [&](const std::string& path, int i) {
        return benchpic::WriteScenePhoto(path, width, height, uint32_t(firstSeed + i));
    });
    return ok ? 0 : 1;
}

// ---- the layout command, as the user runs it --------------------------------

// Types into an edit of the settings dialog as a person would.
void SetEdit(CDialog& dlg, int id, const std::string& text)
{
    if (!benchpic::TypeInto(dlg, id, text))
        std::fprintf(stderr, "settings dialog: no edit %d\n", id);
}

std::chrono::steady_clock::time_point g_processStart;

void PrintTimeline(std::chrono::steady_clock::time_point opening, std::chrono::steady_clock::time_point start,
                   std::chrono::steady_clock::time_point end,
                   const std::vector<std::chrono::steady_clock::time_point>& selected)
{
    if (selected.empty())
        return;
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> gaps;
    for (size_t i = 1; i < selected.size(); ++i)
        gaps.push_back(ms(selected[i] - selected[i - 1]));
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps.empty() ? 0.0 : gaps[gaps.size() / 2];
    std::printf("timeline_ms start %.1f open %.1f first %.1f gap %.1f tail %.1f\n", ms(opening - g_processStart),
                ms(start - opening), ms(selected.front() - start), median, ms(end - selected.back()));
}

// A line "<key> <kB> kB" of /proc/self/status, in MB (-1 when absent).
double StatusMb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atof(line.c_str() + prefix.size()) / 1024.0;
    return -1.0;
}

// Resident memory now, in MB.
double ResidentMb() { return StatusMb("VmRSS"); }

// Restarts the peak of resident memory at the current level (VmHWM).
void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// The program idle between runs: every waiting message handled, and a moment
// for the run's threads to end.
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int RunLayout(const std::string& folder, bool a4, unsigned pauseMs, const std::string& frameW,
              const std::string& frameH, int runs)
{
    std::vector<std::string> messages;
    SetMessageBoxAnswerer([&](const std::string& text, const std::string&, UINT) {
        messages.push_back(text);
        return IDOK;
    });
    SetShellOpenHook([](const std::string&) { return true; });
    std::string firstPhoto;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".jpg" &&
            (firstPhoto.empty() || e.path().string() < firstPhoto))
            firstPhoto = e.path().string();
    SetFileDialogHook([&](const FileDialogRequest&) -> std::optional<std::string> { return firstPhoto; });
    bool answered = false;
    SetModalDialogHook([&](CDialog& dlg) {
        if (dlg.GetTemplateId() != IDD_RESIZE_SETTINGS) {
            std::fprintf(stderr, "unexpected dialog %u, cancelled\n", dlg.GetTemplateId());
            return;
        }
        ClickDlgButton(&dlg, a4 ? IDC_SET_PAPER_A4 : IDC_SET_PAPER_L);
        SetEdit(dlg, IDC_SET_FRAME_MM_W, frameW);
        SetEdit(dlg, IDC_SET_FRAME_MM_H, frameH);
        answered = ClickDlgButton(&dlg, IDOK);
    });
    SetLayoutPhotoPause(pauseMs);
    std::vector<std::chrono::steady_clock::time_point> selected;
    SetLayoutPhotoObserver([&](int) { selected.push_back(std::chrono::steady_clock::now()); });

    int rc = 1;
    // The program ends (ExitInstance) at the end of this statement.
    if (benchpic::Program program; program && g_pMainFrame && g_pDoc) {
        QCoreApplication::processEvents();
        if (QWidget* w = g_pMainFrame->GetSafeHwnd())
            std::printf("window %dx%d\n", w->width(), w->height());
        const auto t1 = std::chrono::steady_clock::now();
        if (SendCommand(ID_OPEN_SOURCE_FOLDER) && !g_pDoc->m_file_names.empty()) {
            rc = 0;
            for (int run = 1; run <= runs; ++run) {
                if (runs > 1)
                    Settle();
                const double before = ResidentMb();
                ResetPeak();
                messages.clear();
                selected.clear();
                answered = false;
                const auto start = std::chrono::steady_clock::now();
                const bool ran = SendCommand(ID_RUN_LAYOUT);
                const auto end = std::chrono::steady_clock::now();
                const double ms = std::chrono::duration<double, std::milli>(end - start).count();
                std::printf("command_ms %.1f\n", ms);
                if (run == 1)
                    PrintTimeline(t1, start, end, selected);
                std::printf("photos %zu\n", g_pDoc->m_file_names.size());
                std::printf("sheets %zu\n", g_pDoc->m_output_files.size());
                const bool saved =
                    !messages.empty() && messages.front().find("に保存しました。") != std::string::npos;
                if (!(ran && answered && saved && messages.size() == 1))
                    rc = 1;
                if (runs > 1) {
                    const double peak = StatusMb("VmHWM");
                    Settle();
                    const struct mallinfo2 heap = mallinfo2();
                    std::printf("memory_mb run %d before %.1f after %.1f peak %.1f heap_in_use %.1f\n", run, before,
                                ResidentMb(), peak, (heap.uordblks + heap.hblkhd) / 1048576.0);
                    std::fflush(stdout);
                }
            }
        } else {
            std::fprintf(stderr, "the photo folder did not open: %s\n", folder.c_str());
        }
        g_pMainFrame->SendMessage(WM_CLOSE);
        QCoreApplication::processEvents();
    }
    for (const std::string& m : messages) {
        std::string line = m;
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::printf("message %s\n", line.c_str());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_mb %.1f\n", usage.ru_maxrss / 1024.0);
    std::printf("result %s\n", rc == 0 ? "ok" : "failed");
    SetModalDialogHook({});
    SetFileDialogHook({});
    SetMessageBoxAnswerer({});
    SetShellOpenHook({});
    SetLayoutPhotoObserver({});
    return rc;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: bench_layout_run --run FOLDER --paper L|A4 --pause MS [--frame WxH] [--runs N]\n"
                 "       bench_layout_run --make-photos FOLDER WIDTH HEIGHT COUNT [FIRST_SEED]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    g_processStart = std::chrono::steady_clock::now();
    // As the program does.
    UseOneHeapArena();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 5 && args[0] == "--make-photos")
        return MakePhotos(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), std::atoi(args[4].c_str()),
                          args.size() > 5 ? std::atoi(args[5].c_str()) : 0);
    if (args.size() < 6 || args.size() % 2 != 0 || args[0] != "--run" || args[2] != "--paper" ||
        args[4] != "--pause" || (args[3] != "L" && args[3] != "A4"))
        return Usage();
    // The frame in millimetres, 30 x 20 unless given (20x30: portrait frames);
    // one run unless more are asked for.
    std::string frameW = "30", frameH = "20";
    int runs = 1;
    for (size_t i = 6; i + 1 < args.size(); i += 2) {
        if (args[i] == "--frame") {
            const size_t x = args[i + 1].find('x');
            if (x == std::string::npos)
                return Usage();
            frameW = args[i + 1].substr(0, x);
            frameH = args[i + 1].substr(x + 1);
        } else if (args[i] == "--runs") {
            runs = std::atoi(args[i + 1].c_str());
            if (runs < 1)
                return Usage();
        } else {
            return Usage();
        }
    }

    benchpic::Headless();
    // Settings and the one-copy lock in a private folder of this run.
    benchpic::Sandbox sandbox(benchpic::RunFolder());
    if (!sandbox)
        return 1;
    QApplication qapp(argc, argv);
    std::string folder = args[1];
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return RunLayout(folder, args[3] == "A4", static_cast<unsigned>(std::atoi(args[5].c_str())), frameW, frameH,
                     runs);
}
