// Effect preview dialogs and convolution commands on a 4000 x 3000 image.
//
// BM_Paint*: one full paint of a dialog (thumbnail of the whole image, frame,
// region, preview computation) against a 16 ms frame budget.
// BM_Repaint_*: one repaint of every tone, colour and filter dialog in every
// mode, opened as its command opens it (origin 0, 0, the opening settings),
// against the same budget.
// BM_Cmd*: the image operations of the convolution commands; bench/convolution.sh
// runs the same kernels in ImageMagick and libvips in the same run.
//
// With --dump=<folder> the program also writes the input image and our
// results as binary PPM files (top row first) for the comparison of outputs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/tone/BlurDlg.h"
#include "dialogs/tone/BrightMaxMinDlg.h"
#include "dialogs/tone/ColorAdjustDlg.h"
#include "dialogs/tone/CustomFilterDlg.h"
#include "dialogs/tone/EffectPreviewDlg.h"
#include "dialogs/tone/HistogramDlg.h"
#include "dialogs/tone/HueGradationDlg.h"
#include "dialogs/tone/MotionBlurDlg.h"
#include "dialogs/tone/SingleHueFilterDlg.h"
#include "dialogs/tone/ToneDlg.h"
#include "dialogs/tone/TwoColorFilterDlg.h"
#include "dialogs/tone/UnsharpMaskDlg.h"
#include "image/QzImage.h"

namespace {

using benchpic::Image;
using benchpic::OpeningRepaint;
using benchpic::SetSlider;

const std::vector<short>& CustomGrid();

// ---- dialog paints ------------------------------------------------------------------

// One whole paint of a dialog with its previewed region at 1700, 1300.
void PaintBench(benchmark::State& state, CEffectPreviewDlg& dlg, UINT tpl,
                const std::function<void(CEffectPreviewDlg&)>& setup)
{
    benchpic::TimePaints(
        state, dlg, tpl,
        [&](CEffectPreviewDlg& d) {
            setup(d);
            d.m_previewX = 1700;
            d.m_previewY = 1300;
        },
        [&](CEffectPreviewDlg& d) { state.counters["runs"] = d.PreviewRuns(); });
}

// A Dlg in `mode` from template `tpl`, its sliders set: {id, position} pairs.
template <class Dlg>
void PaintSliders(benchmark::State& state, int mode, UINT tpl, std::initializer_list<std::pair<int, int>> sliders)
{
    Dlg dlg;
    dlg.m_mode = mode;
    PaintBench(state, dlg, tpl, [&](CEffectPreviewDlg& d) {
        for (const auto& [id, pos] : sliders)
            SetSlider(d, id, pos);
    });
}

void BM_PaintBlurStrong5(benchmark::State& state) { PaintSliders<CBlurDlg>(state, 3, 137, {{1066, 5}}); }
BENCHMARK(BM_PaintBlurStrong5)->Unit(benchmark::kMillisecond);

void BM_PaintBlur5(benchmark::State& state) { PaintSliders<CBlurDlg>(state, 1, 137, {{1066, 5}}); }
BENCHMARK(BM_PaintBlur5)->Unit(benchmark::kMillisecond);

void BM_PaintFlowing3x5(benchmark::State& state) { PaintSliders<CUnsharpMaskDlg>(state, 5, 138, {{1066, 3}, {1067, 5}}); }
BENCHMARK(BM_PaintFlowing3x5)->Unit(benchmark::kMillisecond);

void BM_PaintUnsharp5x40(benchmark::State& state) { PaintSliders<CUnsharpMaskDlg>(state, 4, 138, {{1066, 5}, {1067, 40}}); }
BENCHMARK(BM_PaintUnsharp5x40)->Unit(benchmark::kMillisecond);

void BM_PaintCustomFilter121(benchmark::State& state)
{
    CCustomFilterDlg dlg;
    PaintBench(state, dlg, 139, [](CEffectPreviewDlg& d) {
        for (int i = 0; i < 121; ++i)
            d.SetDlgItemText(CCustomFilterDlg::CellId(i), std::to_string(CustomGrid()[static_cast<size_t>(i)]));
        d.SetDlgItemText(1182, "400");
    });
}
BENCHMARK(BM_PaintCustomFilter121)->Unit(benchmark::kMillisecond);

// ---- repaints at the opening settings ------------------------------------------------

const benchpic::RepaintCase kRepaints[] = {
    {"Blur", 1, 3, &OpeningRepaint<CBlurDlg>},
    {"MotionBlur", 0, 0, &OpeningRepaint<CMotionBlurDlg>},
    {"CustomFilter", 0, 0, &OpeningRepaint<CCustomFilterDlg>},
    {"BrightMaxMin", 0, 1, &OpeningRepaint<CBrightMaxMinDlg>},
    {"ColorAdjust", 1, 5, &OpeningRepaint<CColorAdjustDlg>},
    {"Tone", 1, 4, &OpeningRepaint<CToneDlg>},
    {"Levels", 0, 0, &OpeningRepaint<CHistogramDlg>},
    {"SingleHue", 0, 0, &OpeningRepaint<CSingleHueFilterDlg>},
    {"TwoColor", 1, 18, &OpeningRepaint<CTwoColorFilterDlg>},
    {"HueGradation", 0, 6, &OpeningRepaint<CHueGradationDlg>},
    {"UnsharpMask", 4, 5, &OpeningRepaint<CUnsharpMaskDlg>},
};

// ---- command operations ------------------------------------------------------------

// 121 non-zero cells, the same after either flip, so every peer's kernel
// orientation gives the same filter.
const std::vector<short>& CustomGrid()
{
    static std::vector<short> grid = [] {
        std::vector<short> g(121);
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 11; ++c)
                g[static_cast<size_t>(r * 11 + c)] = static_cast<short>(1 + (std::abs(r - 5) + 2 * std::abs(c - 5)) % 7);
        return g;
    }();
    return grid;
}

std::vector<short> Kernel(int n, int (*build)(short*))
{
    std::vector<short> k(static_cast<size_t>(n) * n);
    build(k.data());
    return k;
}

const std::vector<benchpic::ImageOp>& Ops()
{
    static const std::vector<benchpic::ImageOp> ops = {
        {"blur5", [](CQzImage& im) { im.ApplyBlur(5); }},
        {"sharpen1", [](CQzImage& im) { im.ApplySharpen(1); }},
        {"strongblur5", [](CQzImage& im) { im.ApplyStrongBlur(5); }},
        {"unsharp5",
         [](CQzImage& im) {
             short k[121];
             const int d = CQzImage::BlurKernel(11, k);
             im.UnsharpMask(k, 11, d, 1.0f);
         }},
        {"flowing5",
         [](CQzImage& im) {
             short k[121];
             CQzImage::FlowingLineKernel(3, k, false);
             im.CopySourceToOver();
             for (int i = 0; i < 6; ++i)
                 im.ConvolveOver(k, 11, 58);
             im.CopyOverToPixels();
             im.FreeOver();
         }},
        {"custom121",
         [](CQzImage& im) {
             im.ApplyCustomFilter(CustomGrid().data(), 400);
         }},
        {"motion0", [](CQzImage& im) { im.ApplyMotionBlur(0); }},
        {"disk",
         [](CQzImage& im) {
             static const std::vector<short> k = Kernel(9, &CQzImage::DiskKernel);
             im.Convolve(k.data(), 9, 57);
         }},
        {"edge",
         [](CQzImage& im) {
             static const std::vector<short> k = Kernel(7, &CQzImage::RingKernel);
             im.Convolve(k.data(), 7, 1);
         }},
        {"mesh",
         [](CQzImage& im) {
             static const std::vector<short> k = Kernel(11, &CQzImage::XKernel);
             im.Convolve(k.data(), 11, 21);
         }},
    };
    return ops;
}

}  // namespace

int main(int argc, char** argv)
{
    benchpic::Headless();
    QApplication app(argc, argv);
    const std::string dump = benchpic::TakeOption(argc, argv, "--dump");
    CQzImage& img = Image();
    if (!dump.empty()) {
        benchpic::WritePpm(dump + "/in.ppm", img, img.srcPixels);
        for (const benchpic::ImageOp& op : Ops()) {
            std::memcpy(img.pixels, img.srcPixels, static_cast<size_t>(img.Stride()) * img.height);
            op.run(img);
            benchpic::WritePpm(dump + "/ours_" + op.name + ".ppm", img, img.pixels);
        }
        return 0;
    }
    benchpic::PreviewImage preview(img);
    benchpic::RegisterRepaints(kRepaints);
    // The source layer stays the input for every run.
    benchpic::RegisterImageOps("BM_Cmd_", Image, Ops());
    return benchpic::RunBenchmarks(argc, argv);
}
