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
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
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

// ---- photo-like pictures ---------------------------------------------------

// A random lattice of values in [0, 1) with `cell` pixels between nodes,
// read back with smoothed bilinear interpolation.
class NoiseLayer {
public:
    NoiseLayer(int width, int height, int cell, uint32_t seed)
        : m_cell(cell), m_cols(width / cell + 2), m_rows(height / cell + 2), m_values(size_t(m_cols) * m_rows)
    {
        uint64_t s = 0x9e3779b97f4a7c15ull ^ (uint64_t(seed) * 0xbf58476d1ce4e5b9ull);
        for (float& v : m_values) {
            s ^= s << 13;
            s ^= s >> 7;
            s ^= s << 17;
            v = float(s >> 40) / float(1 << 24);
        }
    }
    float At(int x, int y) const
    {
        const int cx = x / m_cell, cy = y / m_cell;
        float fx = float(x - cx * m_cell) / float(m_cell);
        float fy = float(y - cy * m_cell) / float(m_cell);
        fx = fx * fx * (3.0f - 2.0f * fx);
        fy = fy * fy * (3.0f - 2.0f * fy);
        const float* r0 = &m_values[size_t(cy) * m_cols + cx];
        const float* r1 = r0 + m_cols;
        const float top = r0[0] + (r0[1] - r0[0]) * fx;
        const float bottom = r1[0] + (r1[1] - r1[0]) * fx;
        return top + (bottom - top) * fy;
    }

private:
    int m_cell, m_cols, m_rows;
    std::vector<float> m_values;
};

// A landscape-like scene: a coarse colour field, sharp-edged regions, detail
// at every scale from a tenth of the width down to two pixels (stronger at
// the coarse scales, as in photographs), and a little sensor noise. Quality
// 92 with the encoder's default 2 x 2 colour subsampling, as cameras save.
bool WritePhoto(const std::string& path, int width, int height, uint32_t seed)
{
    const int coarse = std::max(8, width / 10);
    NoiseLayer red(width, height, coarse, seed * 31 + 1), green(width, height, coarse, seed * 31 + 2),
        blue(width, height, coarse, seed * 31 + 3), regions(width, height, std::max(8, width / 24), seed * 31 + 4);
    std::vector<NoiseLayer> detail;
    std::vector<float> amplitude;
    int k = 0;
    for (int cell = std::max(4, width / 40); cell >= 2; cell /= 2, ++k) {
        detail.emplace_back(width, height, cell, seed * 31 + 10 + k);
        amplitude.push_back(16.0f + 30.0f * std::sqrt(float(cell) / float(width / 40 + 1)));
    }

    const std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 92, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3);
    uint32_t state = 2463534242u + seed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float l = 0.0f;
            for (size_t o = 0; o < detail.size(); ++o)
                l += (detail[o].At(x, y) - 0.5f) * amplitude[o];
            const float edge = regions.At(x, y) > 0.55f ? 45.0f : -10.0f;
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const float grain = float(state & 15) - 7.5f;
            const float sky = 60.0f * float(height - y) / float(height);
            const float v[3] = {40.0f + 150.0f * red.At(x, y) + sky * 0.5f + l + edge + grain,
                                40.0f + 150.0f * green.At(x, y) + sky * 0.7f + l + edge * 0.6f + grain,
                                30.0f + 150.0f * blue.At(x, y) + sky + l * 0.8f - edge * 0.3f + grain};
            for (int ch = 0; ch < 3; ++ch)
                row[size_t(x) * 3 + ch] = static_cast<unsigned char>(std::clamp(v[ch], 0.0f, 255.0f));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const bool ok = std::fclose(f) == 0;
    std::error_code ec;
    if (ok)
        fs::rename(tmp, path, ec);
    return ok && !ec;
}

std::string PhotoName(int i)
{
    char name[64];
    std::snprintf(name, sizeof name, "IMG_%03d_%03d.jpg", i / 10, i);
    return name;
}

int MakePhotos(const std::string& folder, int width, int height, int count, int firstSeed)
{
    fs::create_directories(folder);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto work = [&]() {
        for (int i = next++; i < count; i = next++) {
            const std::string path = folder + "/" + PhotoName(i);
            if (!fs::exists(path) && !WritePhoto(path, width, height, uint32_t(firstSeed + i)))
                failed = true;
        }
    };
    // Three writers at most: the machine is shared.
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back(work);
    for (std::thread& t : threads)
        t.join();
    return failed ? 1 : 0;
}

// ---- the layout command, as the user runs it --------------------------------

void SetEdit(CDialog& dlg, int id, const std::string& text)
{
    CWnd* c = dlg.GetDlgItem(id);
    auto* e = c ? qobject_cast<QLineEdit*>(c->m_hWnd) : nullptr;
    if (!e) {
        std::fprintf(stderr, "settings dialog: no edit %d\n", id);
        return;
    }
    // As typed, so the dialog recalculates what depends on it.
    e->selectAll();
    e->insert(QString::fromStdString(text));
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

    auto app = std::make_unique<CVelmoraApp>();
    int rc = 1;
    if (app->InitInstance() && g_pMainFrame && g_pDoc) {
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
    app->ExitInstance();
    app.reset();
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

    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Settings and the one-copy lock in a private folder of this run: each run
    // starts from the program's defaults and never touches the user's own.
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 1;
    const std::string config = sandbox.path().toStdString() + "/config";
    const std::string runtime = sandbox.path().toStdString() + "/runtime";
    fs::create_directories(config);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QApplication qapp(argc, argv);
    std::string folder = args[1];
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return RunLayout(folder, args[3] == "A4", static_cast<unsigned>(std::atoi(args[5].c_str())), frameW, frameH,
                     runs);
}
