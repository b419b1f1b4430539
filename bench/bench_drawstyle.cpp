// The ten drawing-style bodies at their opening settings on a 4000 x 3000
// image (the work after OK, without the dialog and the snapshot), the contour
// step alone (BM_Contour: one ConvolveInverted with the opening 7 x 7 kernel,
// divisor 1) and the drawing-style dialog's whole paint for every style at
// its opening settings (BM_PaintStyle/<mode>) and with 曖昧さ at 5
// (BM_PaintVague5/<mode>, the ink styles' worst case: five soften passes).
// The draw-contour body at its opening settings (BM_DrawContourBody), the
// molten-metal bodies (BM_MoltenMetal/<0 grey, 1 colour>/<やわらかさ> at
// 光沢 10, the opening), and the whole paints of the contour dialog
// (BM_PaintContour) and of the liquid dialog (BM_PaintLiquid/<mode> at the
// opening settings, BM_PaintLiquidSoft5/<mode> with やわらかさ 5).
//
// With --dump=<folder> the program writes the input image (in.ppm), the
// contour step's output (ours_contour.ppm), the opening contour kernel in
// screen row order as ImageMagick kernel text (contour.kernel), the
// draw-contour body's output (ours_draw_contour.ppm), the molten-metal
// outputs (ours_metal_<g|c><passes>.ppm) and their soften passes alone
// (ours_soften<passes>.ppm), the soften kernel (soften.kernel),
// the opening metal tone curve as a 256 x 1 colour table (clut.ppm) and the
// number of row threads (threads.txt), then ends.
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
#include "dialogs/drawstyle/ContourDlg.h"
#include "dialogs/drawstyle/LiquidDlg.h"
#include "drawstyle/ContourCommands.h"
#include "drawstyle/DrawStyleCommands.h"
#include "effects/LightRules.h"
#include "image/QzImage.h"
#include "image/RowThreads.h"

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

void BM_DrawContourBody(benchmark::State& state)
{
    CQzImage image(kWidth, kHeight, 0, 0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        Fill(image);
        state.ResumeTiming();
        RunDrawContourBody(image, 0, 3, 2);
        benchmark::DoNotOptimize(image.pixels);
    }
}
BENCHMARK(BM_DrawContourBody)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening 光沢 of the molten-metal dialog: the slider's minimum, 10.
constexpr int kOpeningGloss = 10;

void BM_MoltenMetal(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const int passes = static_cast<int>(state.range(1));
    CQzImage image(kWidth, kHeight, 0, 0, 0);
    CQzImage* kept = g_pDoc->m_image;
    g_pDoc->m_image = &image;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(image);
        state.ResumeTiming();
        RunMoltenMetalBody(*g_pDoc, image, mode, passes, kOpeningGloss);
        benchmark::DoNotOptimize(image.pixels);
    }
    g_pDoc->m_image = kept;
    state.SetLabel(CLiquidDlg::ModeName(mode));
}
BENCHMARK(BM_MoltenMetal)
    ->Args({0, 1})
    ->Args({0, 5})
    ->Args({1, 1})
    ->Args({1, 5})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Creates the dialog of `templateId` over the filled image, sets slider 1066
// to `softness` when it is positive, and times its whole paint.
template <class Dlg>
void PaintDialog(benchmark::State& state, Dlg& dlg, UINT templateId, int softness, const char* label)
{
    CQzImage& img = Filled();
    SetPreviewImageSource([&img] { return &img; });
    if (!dlg.Create(templateId)) {
        state.SkipWithError("no template");
        SetPreviewImageSource({});
        return;
    }
    if (softness > 0)
        static_cast<CSliderCtrl*>(dlg.GetDlgItem(1066))->SetPos(softness);
    for (auto _ : state) {
        dlg.SendMessage(WM_PAINT);
        benchmark::ClobberMemory();
    }
    state.SetLabel(label);
    dlg.DestroyWindow();
    SetPreviewImageSource({});
}

void BM_PaintContour(benchmark::State& state)
{
    CContourDlg dlg;
    PaintDialog(state, dlg, 162, 0, "輪郭を描く");
}
BENCHMARK(BM_PaintContour)->Unit(benchmark::kMillisecond);

void PaintLiquid(benchmark::State& state, int softness)
{
    CLiquidDlg dlg;
    dlg.m_mode = static_cast<int>(state.range(0));
    PaintDialog(state, dlg, 177, softness, CLiquidDlg::ModeName(dlg.m_mode));
}

void BM_PaintLiquid(benchmark::State& state) { PaintLiquid(state, 0); }
BENCHMARK(BM_PaintLiquid)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PaintLiquidSoft5(benchmark::State& state) { PaintLiquid(state, 5); }
BENCHMARK(BM_PaintLiquidSoft5)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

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
    if (std::fclose(f) != 0)
        return 1;

    CQzImage image(kWidth, kHeight, 0, 0, 0);
    Fill(image);
    RunDrawContourBody(image, 0, 3, 2);
    if (!WritePpm(folder + "/ours_draw_contour.ppm", image, image.pixels))
        return 1;
    CQzImage* kept = g_pDoc->m_image;
    g_pDoc->m_image = &image;
    // The soften passes alone, as the bodies run them on the over layer.
    for (int passes : {1, 5}) {
        Fill(image);
        image.CopyPixelsToOver();
        g_pDoc->ApplySoftenPasses(passes);
        const bool written =
            WritePpm(folder + "/ours_soften" + std::to_string(passes) + ".ppm", image, image.overPixels);
        image.FreeOver();
        if (!written) {
            g_pDoc->m_image = kept;
            return 1;
        }
    }
    for (int mode = 0; mode < 2; ++mode)
        for (int passes : {1, 5}) {
            Fill(image);
            RunMoltenMetalBody(*g_pDoc, image, mode, passes, kOpeningGloss);
            const std::string name = std::string("/ours_metal_") + (mode ? "c" : "g") + std::to_string(passes) + ".ppm";
            if (!WritePpm(folder + name, image, image.pixels)) {
                g_pDoc->m_image = kept;
                return 1;
            }
        }
    g_pDoc->m_image = kept;

    short soften[121];
    CQzImage::BlurKernel(11, soften);
    f = std::fopen((folder + "/soften.kernel").c_str(), "w");
    if (!f)
        return 1;
    std::fprintf(f, "11x11:");
    for (int i = 0; i < 121; ++i)
        std::fprintf(f, i ? ",%d" : "%d", soften[i]);
    std::fprintf(f, "\n");
    if (std::fclose(f) != 0)
        return 1;

    BYTE curve[256];
    qzfx::light::MetalCurve(80 - kOpeningGloss, curve);
    f = std::fopen((folder + "/clut.ppm").c_str(), "wb");
    if (!f)
        return 1;
    std::fprintf(f, "P6\n256 1\n255\n");
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 3; ++c)
            std::fputc(curve[v], f);
    if (std::fclose(f) != 0)
        return 1;

    f = std::fopen((folder + "/threads.txt").c_str(), "w");
    if (!f)
        return 1;
    std::fprintf(f, "%d\n", RowThreadCount());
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
    int rc = 0;
    if (!dump.empty()) {
        rc = Dump(dump);
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    app->ExitInstance();
    app.reset();
    std::filesystem::remove_all(sandbox);
    return rc;
}
