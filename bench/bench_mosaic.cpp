// The mosaic composer's whole run: 200 JPEG photos of 1600 x 1200 pixels as
// material and a 4000 x 3000 image as the target, with the default sizes
// (final size 3000, tiles of 30: 100 x 75 cells), upright tiles. The run goes
// through the command itself (dialog answered with OK, main frame and
// progress bar present, no editor view).
//
// The photos are generated once into $QUILLORA_BENCH_DIR/photos (default
// /tmp/quillora-bench-mosaic/photos). After the run the program writes
// <dir>/ours.txt: the result's size and the mean colour of every tile, which
// bench/mosaic.sh compares with ImageMagick's tiles of the same photos.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "layout/Mosaic.h"
#include "layout/MosaicDlgs.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/WinApp.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Command.h"
#include "platform/ui/Dialog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 200;
constexpr int kPhotoWidth = 1600;
constexpr int kPhotoHeight = 1200;
constexpr int kTargetWidth = 4000;
constexpr int kTargetHeight = 3000;

std::string BenchDir()
{
    const char* env = std::getenv("QUILLORA_BENCH_DIR");
    return env && *env ? env : "/tmp/quillora-bench-mosaic";
}

std::string PhotoName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "p%03d.jpg", i);
    return name;
}

// A photo-like picture in its own colours: gradients with some texture,
// quality 92.
void WritePhoto(const std::string& path, int seed)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = kPhotoWidth;
    c.image_height = kPhotoHeight;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 92, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(kPhotoWidth * 3);
    unsigned state = 12345u + static_cast<unsigned>(seed);
    const int baseR = (seed * 37) % 256, baseG = (seed * 91) % 256, baseB = (seed * 53) % 256;
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            state = state * 1103515245u + 12345u;
            const int noise = static_cast<int>((state >> 16) & 15);
            row[x * 3 + 0] = static_cast<unsigned char>((baseR + x * 64 / kPhotoWidth + noise) & 255);
            row[x * 3 + 1] = static_cast<unsigned char>((baseG + y * 64 / kPhotoHeight + noise) & 255);
            row[x * 3 + 2] = static_cast<unsigned char>((baseB + (x + y) / 64 + noise) & 255);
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
    for (int i = 0; i < kPhotos; ++i) {
        const std::string path = BenchDir() + "/photos/" + PhotoName(i);
        if (!fs::exists(path))
            WritePhoto(path, i);
    }
}

// The target: a smooth colour field over the whole range of colours.
CQzImage* MakeTarget()
{
    auto* image = new CQzImage(kTargetWidth, kTargetHeight, 0, 0, 0);
    const int stride = image->Stride();
    for (int y = 0; y < kTargetHeight; ++y) {
        BYTE* row = image->pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < kTargetWidth; ++x) {
            row[x * 3 + 0] = static_cast<BYTE>(x * 255 / kTargetWidth);
            row[x * 3 + 1] = static_cast<BYTE>(y * 255 / kTargetHeight);
            row[x * 3 + 2] = static_cast<BYTE>((x + y) * 255 / (kTargetWidth + kTargetHeight));
        }
    }
    return image;
}

void BM_MosaicRun(benchmark::State& state)
{
    auto app = std::make_unique<CWinApp>();
    auto docTemplate = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CVelmoraDoc),
                                                            RUNTIME_CLASS(CMainFrame), nullptr);
    auto* doc = dynamic_cast<CVelmoraDoc*>(docTemplate->OpenDocumentFile(""));
    if (!doc) {
        state.SkipWithError("no document");
        return;
    }
    doc->m_source_folder = BenchDir() + "/photos/";
    for (int i = 0; i < kPhotos; ++i) {
        doc->m_file_names.push_back(PhotoName(i));
        doc->m_marks.push_back(1);
    }
    // 素材の設定 answered with OK on its preselected choice (upright).
    SetModalDialogHook([](CDialog& dlg) { ClickDlgButton(&dlg, IDOK); });

    double totalMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        delete doc->m_image;
        doc->m_image = MakeTarget();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!SendCommand(ID_MOSAIC_RUN)) {
            state.SkipWithError("the run is disabled");
            break;
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["run_ms"] = totalMs / static_cast<double>(state.iterations());

    // What the script checks against ImageMagick's tiles.
    std::ofstream out(BenchDir() + "/ours.txt");
    out << doc->m_image->width << " " << doc->m_image->height << "\n";
    for (size_t i = 0; i < doc->m_tile_red.size(); ++i)
        out << PhotoName(static_cast<int>(i)) << " " << int(doc->m_tile_red[i]) << " " << int(doc->m_tile_green[i])
            << " " << int(doc->m_tile_blue[i]) << "\n";

    SetModalDialogHook({});
    docTemplate->CloseAllDocuments(FALSE);
}
BENCHMARK(BM_MosaicRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The work folder and the settings stay inside the benchmark's folder.
    fs::create_directories(BenchDir() + "/runtime");
    fs::create_directories(BenchDir() + "/config");
    setenv("XDG_RUNTIME_DIR", (BenchDir() + "/runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (BenchDir() + "/config").c_str(), 1);
    QApplication app(argc, argv);
    SetProfileAppName("bench-mosaic");
    EnsurePhotos();
    LoadIK5Library();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeIK5Library();
    return 0;
}
