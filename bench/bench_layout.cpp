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

#include <jpeglib.h>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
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

std::string BenchDir()
{
    const char* env = std::getenv("QUILLORA_BENCH_DIR");
    return env && *env ? env : "/tmp/quillora-bench-layout";
}

std::string PhotoPath(int i)
{
    char name[64];
    std::snprintf(name, sizeof name, "/photos/IMG_%03d_%03d.jpg", i / 10, i);
    return BenchDir() + name;
}

// A photo-like picture: smooth gradients with some texture, quality 92.
void WritePhoto(const std::string& path, int seed, int width = kPhotoWidth, int height = kPhotoHeight)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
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
    std::vector<unsigned char> row(width * 3);
    unsigned state = 12345u + static_cast<unsigned>(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            const int noise = static_cast<int>((state >> 16) & 15);
            row[x * 3 + 0] = static_cast<unsigned char>((x * 255 / width + seed * 10 + noise) & 255);
            row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / height + noise) & 255);
            row[x * 3 + 2] = static_cast<unsigned char>(((x + y) / 32 * 7 + seed * 30) & 255);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

void EnsurePhotos()
{
    fs::create_directories(BenchDir() + "/photos");
    for (int i = 0; i < kPhotos; ++i)
        if (!fs::exists(PhotoPath(i)))
            WritePhoto(PhotoPath(i), i);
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
            FILE* f = std::fopen(PhotoPath(i).c_str(), "rb");
            if (!f) {
                state.SkipWithError("photo missing");
                return;
            }
            jpeg_decompress_struct d;
            jpeg_error_mgr err;
            d.err = jpeg_std_error(&err);
            jpeg_create_decompress(&d);
            jpeg_stdio_src(&d, f);
            jpeg_read_header(&d, TRUE);
            d.out_color_space = JCS_EXT_BGR;
            jpeg_start_decompress(&d);
            row.resize(static_cast<size_t>(d.output_width) * 3);
            while (d.output_scanline < d.output_height) {
                JSAMPROW r = row.data();
                jpeg_read_scanlines(&d, &r, 1);
            }
            jpeg_finish_decompress(&d);
            jpeg_destroy_decompress(&d);
            std::fclose(f);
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
    for (int i = 0; i < 24; ++i) {
        const std::string p = big + "/photo" + std::to_string(i) + ".jpg";
        if (!fs::exists(p))
            WritePhoto(p, i, 6000, 4000);
    }
    const std::string folder = BenchDir() + "/run" + std::to_string(count);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/IMG_%03d_%03d.jpg", i / 10, i);
        fs::create_hard_link(big + "/photo" + std::to_string(i % 24) + ".jpg", folder + name);
    }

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
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 3 && std::string(argv[1]) == "--peak-memory") {
        // A private runtime folder for the document's work files.
        const std::string runtime = BenchDir() + "/runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        QApplication app(argc, argv);
        LoadIK5Library();
        const int count = std::atoi(argv[2]);
        const double mb = PeakMemoryOfLayoutRun(count);
        std::printf("peak resident memory, A4 layout of %d photos of 6000 x 4000: %.1f MB\n", count, mb);
        FreeIK5Library();
        return mb > 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    EnsurePhotos();
    LoadIK5Library();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeIK5Library();
    return 0;
}
