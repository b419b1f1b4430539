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

#include <cstdio>
#include <memory>
#include <string>

#include "app/VelmoraDoc.h"
#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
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

using benchpic::FillSawtooth;
using benchpic::WritePpm;

constexpr int kWidth = benchpic::kW;
constexpr int kHeight = benchpic::kH;

// The document's image is `image` while the object lives.
class DocImage {
public:
    explicit DocImage(CQzImage& image) : m_kept(g_pDoc->m_image) { g_pDoc->m_image = &image; }
    ~DocImage() { g_pDoc->m_image = m_kept; }
    DocImage(const DocImage&) = delete;
    DocImage& operator=(const DocImage&) = delete;

private:
    CQzImage* m_kept;
};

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
    DocImage doc(image);
    benchpic::TimePrepared(state, [&] { FillSawtooth(image); }, [&] {
        RunDrawingStyleBody(*g_pDoc, dlg, image);
        benchmark::DoNotOptimize(image.pixels);
    });
    state.SetLabel(CDrawingStyleDlg::StyleName(mode));
}
BENCHMARK(BM_DrawingStyleBody)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening contour settings: 左上 (direction 0), sensitivity 3, strength 2.
int OpeningKernel(short* kernel, ContourRows rows) { return BuildContourKernelCells(0, 3, 2, kernel, rows); }

// Input of the contour step and of the paints: the sawtooth pattern in both
// the pixels and the source layer.
CQzImage& Filled()
{
    static const std::unique_ptr<CQzImage> img = [] {
        auto made = std::make_unique<CQzImage>(kWidth, kHeight, 0, 0, 0);
        FillSawtooth(*made);
        made->CopyPixelsToSource();
        return made;
    }();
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

// The whole paint of a dialog over the filled image, slider `slider` at
// `pos` when pos is not negative.
void PaintDialog(benchmark::State& state, CEffectPreviewDlg& dlg, UINT templateId, int slider, int pos,
                 const char* label)
{
    benchpic::PreviewImage preview(Filled());
    benchpic::TimePaints(state, dlg, templateId, [&](CEffectPreviewDlg& d) {
        if (pos >= 0)
            benchpic::SetSlider(d, slider, pos);
    });
    state.SetLabel(label);
}

// The drawing-style dialog, 曖昧さ (slider 1068) at `vagueness` unless it is
// negative.
void Paint(benchmark::State& state, int vagueness)
{
    CDrawingStyleDlg dlg;
    dlg.m_mode = static_cast<int>(state.range(0));
    PaintDialog(state, dlg, 178, 1068, vagueness, CDrawingStyleDlg::StyleName(dlg.m_mode));
}

void BM_PaintStyle(benchmark::State& state) { Paint(state, -1); }
BENCHMARK(BM_PaintStyle)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_PaintVague5(benchmark::State& state) { Paint(state, 5); }
BENCHMARK(BM_PaintVague5)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_DrawContourBody(benchmark::State& state)
{
    CQzImage image(kWidth, kHeight, 0, 0, 0);
    benchpic::TimePrepared(state, [&] { FillSawtooth(image); }, [&] {
        RunDrawContourBody(image, 0, 3, 2);
        benchmark::DoNotOptimize(image.pixels);
    });
}
BENCHMARK(BM_DrawContourBody)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening 光沢 of the molten-metal dialog: the slider's minimum, 10.
constexpr int kOpeningGloss = 10;

void BM_MoltenMetal(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const int passes = static_cast<int>(state.range(1));
    CQzImage image(kWidth, kHeight, 0, 0, 0);
    DocImage doc(image);
    benchpic::TimePrepared(state, [&] { FillSawtooth(image); }, [&] {
        RunMoltenMetalBody(*g_pDoc, image, mode, passes, kOpeningGloss);
        benchmark::DoNotOptimize(image.pixels);
    });
    state.SetLabel(CLiquidDlg::ModeName(mode));
}
BENCHMARK(BM_MoltenMetal)
    ->Args({0, 1})
    ->Args({0, 5})
    ->Args({1, 1})
    ->Args({1, 5})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_PaintContour(benchmark::State& state)
{
    CContourDlg dlg;
    PaintDialog(state, dlg, 162, 1066, -1, "輪郭を描く");
}
BENCHMARK(BM_PaintContour)->Unit(benchmark::kMillisecond);

// The liquid dialog, やわらかさ (slider 1066) at `softness` unless it is 0.
void PaintLiquid(benchmark::State& state, int softness)
{
    CLiquidDlg dlg;
    dlg.m_mode = static_cast<int>(state.range(0));
    PaintDialog(state, dlg, 177, 1066, softness > 0 ? softness : -1, CLiquidDlg::ModeName(dlg.m_mode));
}

void BM_PaintLiquid(benchmark::State& state) { PaintLiquid(state, 0); }
BENCHMARK(BM_PaintLiquid)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PaintLiquidSoft5(benchmark::State& state) { PaintLiquid(state, 5); }
BENCHMARK(BM_PaintLiquidSoft5)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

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
    if (!benchpic::WriteKernelText(folder + "/contour.kernel", n, kernel))
        return 1;

    CQzImage image(kWidth, kHeight, 0, 0, 0);
    FillSawtooth(image);
    RunDrawContourBody(image, 0, 3, 2);
    if (!WritePpm(folder + "/ours_draw_contour.ppm", image, image.pixels))
        return 1;
    {
        DocImage doc(image);
        // The soften passes alone, as the bodies run them on the over layer.
        for (int passes : {1, 5}) {
            FillSawtooth(image);
            image.CopyPixelsToOver();
            g_pDoc->ApplySoftenPasses(passes);
            const bool written =
                WritePpm(folder + "/ours_soften" + std::to_string(passes) + ".ppm", image, image.overPixels);
            image.FreeOver();
            if (!written)
                return 1;
        }
        for (int mode = 0; mode < 2; ++mode)
            for (int passes : {1, 5}) {
                FillSawtooth(image);
                RunMoltenMetalBody(*g_pDoc, image, mode, passes, kOpeningGloss);
                const std::string name =
                    std::string("/ours_metal_") + (mode ? "c" : "g") + std::to_string(passes) + ".ppm";
                if (!WritePpm(folder + name, image, image.pixels))
                    return 1;
            }
    }

    short soften[121];
    CQzImage::BlurKernel(11, soften);
    BYTE curve[256];
    qzfx::light::MetalCurve(80 - kOpeningGloss, curve);
    if (!benchpic::WriteKernelText(folder + "/soften.kernel", 11, soften) ||
        !benchpic::WriteCurvePpm(folder + "/clut.ppm", curve))
        return 1;
    std::FILE* f = std::fopen((folder + "/threads.txt").c_str(), "w");
    if (!f)
        return 1;
    std::fprintf(f, "%d\n", RowThreadCount());
    return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string dump = benchpic::TakeOption(argc, argv, "--dump");
    benchpic::ProgramRun run(argc, argv, benchpic::RunFolder());
    if (!run)
        return 1;
    return dump.empty() ? benchpic::RunBenchmarks(argc, argv) : Dump(dump);
}
