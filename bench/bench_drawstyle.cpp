// The ten drawing-style bodies at their opening settings on a 4000 x 3000
// image (the work after OK, without the dialog and the snapshot).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "dialogs/drawstyle/DrawingStyleDlg.h"
#include "drawstyle/DrawStyleCommands.h"
#include "image/QzImage.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

void Fill(CQzImage& image)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            BYTE* p = image.pixels + static_cast<size_t>(y) * image.Stride() + 3 * static_cast<size_t>(x);
            p[0] = static_cast<BYTE>(23 * x + 7 * y);
            p[1] = static_cast<BYTE>(5 * x + 31 * y);
            p[2] = static_cast<BYTE>(x * x + 3 * y);
        }
}

// Opening settings of each style: 曖昧さ/筆圧/粗さ, 明るさ/濃度, くっきり.
constexpr int kOpening[10][3] = {{2, 30, 50}, {2, 30, 50}, {2, 30, 128}, {0, 0, 0},   {5, 200, 0},
                                 {5, 200, 0}, {5, 250, 0}, {5, 200, 0},  {5, 200, 0}, {5, 250, 0}};

void BM_DrawingStyleBody(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    CQzImage image(kWidth, kHeight, 0, 0, 0);
    CDrawingStyleDlg dlg;
    dlg.m_mode = mode;
    dlg.m_direction = 0;
    dlg.m_sensitivity = 3;
    dlg.m_strength = 2;
    dlg.m_vagueness = kOpening[mode][0];
    dlg.m_brightness = kOpening[mode][1];
    dlg.m_sharpness = kOpening[mode][2];
    CQzImage* kept = g_pDoc->m_image;
    g_pDoc->m_image = &image;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(image);
        state.ResumeTiming();
        RunDrawingStyleBody(*g_pDoc, dlg, image);
        benchmark::DoNotOptimize(image.pixels);
    }
    g_pDoc->m_image = kept;
    state.SetLabel(CDrawingStyleDlg::StyleName(mode));
}
BENCHMARK(BM_DrawingStyleBody)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    const char* base = std::getenv("BENCH_DIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/quillora-bench-XXXXXX";
    const char* sandbox = mkdtemp(tmpl.data());
    if (!sandbox)
        return 1;
    const std::string config = std::string(sandbox) + "/config";
    const std::string runtime = std::string(sandbox) + "/runtime";
    std::filesystem::create_directories(config);
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QApplication qapp(argc, argv);
    auto app = std::make_unique<CVelmoraApp>();
    if (!app->InitInstance())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app->ExitInstance();
    app.reset();
    std::filesystem::remove_all(sandbox);
    return 0;
}
