// The ten drawing-style bodies at their opening settings on a 4000 x 3000
// image (the work after OK, without the dialog and the snapshot), the contour
// step alone (BM_Contour: one ConvolveInverted with the opening 7 x 7 kernel,
// divisor 1) and the drawing-style dialog's whole paint for every style at
// its opening settings (BM_PaintStyle/<mode>) and with 曖昧さ at 5
// (BM_PaintVague5/<mode>, the ink styles' worst case: five soften passes).
//
// With --dump=<folder> the program writes the input image (in.ppm), the
// contour step's output (ours_contour.ppm) and the opening contour kernel
// in screen row order as ImageMagick kernel text (contour.kernel), then ends.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "dialogs/drawstyle/ContourKernel.h"
#include "dialogs/drawstyle/DrawingStyleDlg.h"
#include "dialogs/tone/EffectPreviewDlg.h"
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

// Opening contour settings: 左上 (direction 0), sensitivity 3, strength 2.
int OpeningKernel(short* kernel, ContourRows rows) { return BuildContourKernelCells(0, 3, 2, kernel, rows); }

// Input of the contour step and of the paints: the pattern above in both the
// pixels and the source layer.
CQzImage& Filled()
{
    static std::unique_ptr<CQzImage> img;
    if (!img) {
        img = std::make_unique<CQzImage>(kWidth, kHeight, 0, 0, 0);
        Fill(*img);
        img->CopyPixelsToSource();
    }
    return *img;
}

void BM_Contour(benchmark::State& state)
{
    CQzImage& img = Filled();
    short kernel[kMaxContourCells];
    const int n = OpeningKernel(kernel, ContourRows::Storage);
    for (auto _ : state) {
        img.ConvolveInverted(kernel, n, 1);
        benchmark::DoNotOptimize(img.pixels);
    }
    // The source layer stays the input for every run.
}
BENCHMARK(BM_Contour)->Unit(benchmark::kMillisecond);

void Paint(benchmark::State& state, int vagueness)
{
    const int mode = static_cast<int>(state.range(0));
    CQzImage& img = Filled();
    SetPreviewImageSource([&img] { return &img; });
    CDrawingStyleDlg dlg;
    dlg.m_mode = mode;
    if (!dlg.Create(178)) {
        state.SkipWithError("no template");
        SetPreviewImageSource({});
        return;
    }
    if (vagueness >= 0)
        static_cast<CSliderCtrl*>(dlg.GetDlgItem(1068))->SetPos(vagueness);
    for (auto _ : state) {
        dlg.SendMessage(WM_PAINT);
        benchmark::ClobberMemory();
    }
    state.SetLabel(CDrawingStyleDlg::StyleName(mode));
    dlg.DestroyWindow();
    SetPreviewImageSource({});
}

void BM_PaintStyle(benchmark::State& state) { Paint(state, -1); }
BENCHMARK(BM_PaintStyle)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_PaintVague5(benchmark::State& state) { Paint(state, 5); }
BENCHMARK(BM_PaintVague5)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Top row first, channels R, G, B, as the peers read it.
bool WritePpm(const std::string& path, const CQzImage& img, const BYTE* layer)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    std::vector<BYTE> row(static_cast<size_t>(img.width) * 3);
    for (int y = img.height - 1; y >= 0; --y) {
        const BYTE* p = layer + static_cast<size_t>(y) * img.Stride();
        for (int x = 0; x < img.width; ++x) {
            row[3 * x] = p[3 * x + 2];
            row[3 * x + 1] = p[3 * x + 1];
            row[3 * x + 2] = p[3 * x];
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

int Dump(const std::string& folder)
{
    CQzImage& img = Filled();
    if (!WritePpm(folder + "/in.ppm", img, img.srcPixels))
        return 1;
    short kernel[kMaxContourCells];
    const int n = OpeningKernel(kernel, ContourRows::Storage);
    img.ConvolveInverted(kernel, n, 1);
    if (!WritePpm(folder + "/ours_contour.ppm", img, img.pixels))
        return 1;
    // The peers read kernels top row first: the screen (preview) order.
    OpeningKernel(kernel, ContourRows::Preview);
    FILE* f = std::fopen((folder + "/contour.kernel").c_str(), "w");
    if (!f)
        return 1;
    std::fprintf(f, "%dx%d:", n, n);
    for (int i = 0; i < n * n; ++i)
        std::fprintf(f, i ? ",%d" : "%d", kernel[i]);
    std::fprintf(f, "\n");
    return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string dump;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--dump=", 7) == 0)
            dump = argv[i] + 7;
    if (!dump.empty()) {
        QApplication qapp(argc, argv);
        return Dump(dump);
    }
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
