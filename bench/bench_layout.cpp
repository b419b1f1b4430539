// The sheet layout's cost per photo: 24 photos of 4000 x 3000 pixels laid
// out on L-size sheets at 600 dpi with a 30 x 20 mm frame (708 x 708
// squares, 6 to a sheet), without the fixed pause before each photo; and, as
// the floor, libjpeg's bare decode of the same photos.
//
// The photos are generated once into $QUILLORA_BENCH_DIR/photos (default
// /tmp/quillora-bench-layout/photos). This is the engine alone, in-process;
// bench/layout.sh times the whole command as the user runs it
// (bench_layout_run) against the peers.
//
// "bench_layout --peak-memory N" instead runs the document's layout of N
// photos of 6000 x 4000 on A4 sheets at 600 dpi (document, frame, both
// panes, the settings given directly) and prints the process's peak
// resident memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "layout/FramePhoto.h"
#include "layout/LayoutSettings.h"
#include "layout/SheetGrid.h"
#include "layout/SheetLayoutHooks.h"
#include "platform/frame/DocTemplate.h"
#include "platform/sys/MessageBox.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 24;
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

std::string BenchDir() { return benchpic::DataFolder("/tmp/quillora-bench-layout"); }

std::string PhotoPath(int i) { return BenchDir() + "/photos/" + benchpic::CameraName(i); }

bool EnsurePhotos()
{
    return benchpic::WriteMissingPhotos(BenchDir() + "/photos", kPhotos, benchpic::CameraName,
                                        [](const std::string& path, int i) {
                                            return benchpic::WriteGradientPhoto(path, kPhotoWidth, kPhotoHeight, i);
                                        });
}

// Load, frame photo, paste, and a sheet saved every six photos.
void BM_LayoutPerPhoto(benchmark::State& state)
{
    const int XW = 3000, XH = 2102, PW = 127;
    const int SW = FramePixelSide(XW, PW, 30.0);
    const int SH = FramePixelSide(XW, PW, 20.0);
    const std::string out = BenchDir() + "/sheets";
    fs::create_directories(out);
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<CQzImage> sheet;
        int slot = 0, first = 0;
        for (int i = 0; i < kPhotos; ++i) {
            CQzImage photo;
            if (!photo.LoadImageFilePumped(PhotoPath(i))) {
                state.SkipWithError("photo not readable");
                return;
            }
            bool turned = false;
            const int side = BuildFramePhoto(photo, fs::path(PhotoPath(i)).filename().string(), SW, SH, 5, nullptr, turned);
            const SheetGrid grid = ComputeSheetGrid(XW, XH, PW, side);
            if (!sheet) {
                sheet = std::make_unique<CQzImage>(XW, XH, 255, 255, 255);
                first = i;
                slot = 0;
            }
            sheet->PasteBlock(grid.SlotX(slot), grid.SlotY(slot), side, side, photo.pixels);
            if (++slot == grid.slotCount || i == kPhotos - 1) {
                sheet->SaveImageFileQuality(out + "/" + SheetFileName(first, i, BenchDir() + "/photos/"), 0, 100);
                sheet.reset();
            }
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["per_photo_ms"] = totalMs / (static_cast<double>(state.iterations()) * kPhotos);
}
BENCHMARK(BM_LayoutPerPhoto)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: libjpeg-turbo decoding the same photos to RGB rows.
void BM_BareDecode(benchmark::State& state)
{
    std::vector<unsigned char> row;
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPhotos; ++i) {
            const bool read = benchpic::DecodeJpeg(PhotoPath(i), JCS_EXT_BGR, [&](int, int width) {
                row.resize(static_cast<size_t>(width) * 3);
                return row.data();
            });
            if (!read) {
                state.SkipWithError("photo missing");
                return;
            }
            benchmark::DoNotOptimize(row.data());
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["per_photo_ms"] = totalMs / (static_cast<double>(state.iterations()) * kPhotos);
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

// The layout run of `count` photos of 6000 x 4000 (24 distinct pictures,
// repeated under further names by hard links) on A4 at 600 dpi with 30 x 20
// mm frames; returns the peak resident memory in MB.
double PeakMemoryOfLayoutRun(int count)
{
    const std::string big = BenchDir() + "/big";
    fs::create_directories(big);
    benchpic::WriteMissingPhotos(
        big, 24, [](int i) { return "photo" + std::to_string(i) + ".jpg"; },
        [](const std::string& path, int i) { return benchpic::WriteGradientPhoto(path, 6000, 4000, i); });
    const std::string folder = BenchDir() + "/run" + std::to_string(count);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i)
        fs::create_hard_link(big + "/photo" + std::to_string(i % 24) + ".jpg", folder + "/" + benchpic::CameraName(i));

    SetMessageBoxAnswerer([](const std::string&, const std::string&, UINT) { return IDOK; });
    SetLayoutPhotoPause(0);
    CWinApp app;
    CSingleDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVelmoraDoc), RUNTIME_CLASS(CMainFrame), nullptr);
    auto* doc = dynamic_cast<CVelmoraDoc*>(docTemplate.OpenDocumentFile(""));
    if (!doc || !g_pMainFrame)
        return -1.0;
    g_pMainFrame->GetSafeHwnd()->resize(1600, 1000);
    doc->m_source_folder = folder + "/";
    doc->ScanSourceFolder();
    LayoutSettings s;
    s.folder_name = "sheets";
    s.paper_print_width = 297;
    s.paper_print_height = 210;
    s.paper_pixel_width = 7016;
    s.paper_pixel_height = 4960;
    s.frame_print_width = 30.0;
    s.frame_print_height = 20.0;
    s.caption_divisor = 5;
    doc->m_busy = 1;
    const auto start = std::chrono::steady_clock::now();
    doc->LayoutSheets(s);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("layout run: %.1f ms per photo\n", ms / count);
    doc->m_busy = 0;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    docTemplate.CloseAllDocuments(FALSE);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    benchpic::Headless();
    if (argc == 3 && std::string(argv[1]) == "--peak-memory") {
        // A private runtime folder for the document's work files.
        benchpic::Sandbox sandbox(BenchDir());
        if (!sandbox)
            return 1;
        QApplication app(argc, argv);
        benchpic::Codecs codecs;
        const int count = std::atoi(argv[2]);
        const double mb = PeakMemoryOfLayoutRun(count);
        std::printf("peak resident memory, A4 layout of %d photos of 6000 x 4000: %.1f MB\n", count, mb);
        return mb > 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    if (!EnsurePhotos())
        return 1;
    benchpic::Codecs codecs;
    return benchpic::RunBenchmarks(argc, argv);
}
