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
#include <fstream>
#include <memory>
#include <string>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "layout/Mosaic.h"
#include "layout/MosaicDlgs.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/WinApp.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Command.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr int kPhotos = 200;
constexpr int kPhotoWidth = 1600;
constexpr int kPhotoHeight = 1200;
constexpr int kTargetWidth = 4000;
constexpr int kTargetHeight = 3000;

std::string BenchDir() { return benchpic::DataFolder("/tmp/quillora-bench-mosaic"); }

std::string PhotoName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "p%03d.jpg", i);
    return name;
}

bool EnsurePhotos()
{
    return benchpic::WriteMissingPhotos(BenchDir() + "/photos", kPhotos, PhotoName, [](const std::string& path, int i) {
        return benchpic::WriteTintedPhoto(path, kPhotoWidth, kPhotoHeight, i);
    });
}

// The target: a smooth colour field over the whole range of colours.
CQzImage* MakeTarget()
{
    auto* image = new CQzImage(kTargetWidth, kTargetHeight, 0, 0, 0);
    benchpic::FillColourField(*image);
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
    benchpic::Headless();
    // The work folder and the settings of this run, inside the benchmark's
    // folder.
    benchpic::Sandbox sandbox(BenchDir());
    if (!sandbox)
        return 1;
    QApplication app(argc, argv);
    SetProfileAppName("bench-mosaic");
    if (!EnsurePhotos())
        return 1;
    benchpic::Codecs codecs;
    return benchpic::RunBenchmarks(argc, argv);
}
