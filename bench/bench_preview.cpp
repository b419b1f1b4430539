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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

using benchpic::kW;
using benchpic::kH;

// Seeded noise over a smooth gradient, pixels and source layer alike.

const std::vector<short>& CustomGrid();

// ---- dialog paints ------------------------------------------------------------------

void PaintBench(benchmark::State& state, CEffectPreviewDlg& dlg, UINT tpl,
                const std::function<void(CEffectPreviewDlg&)>& setup)
{
    CQzImage& img = Image();
    SetPreviewImageSource([&img] { return &img; });
    if (!dlg.Create(tpl)) {
        state.SkipWithError("no template");
        return;
    }
    setup(dlg);
    dlg.m_previewX = 1700;
    dlg.m_previewY = 1300;
    for (auto _ : state) {
        dlg.SendMessage(WM_PAINT);
        benchmark::ClobberMemory();
    }
    state.counters["runs"] = dlg.PreviewRuns();
    dlg.DestroyWindow();
    SetPreviewImageSource({});
}

void SetSlider(CEffectPreviewDlg& dlg, int id, int pos) { static_cast<CSliderCtrl*>(dlg.GetDlgItem(id))->SetPos(pos); }

void BM_PaintBlurStrong5(benchmark::State& state)
{
    CBlurDlg dlg;
    dlg.m_mode = 3;
    PaintBench(state, dlg, 137, [](CEffectPreviewDlg& d) { SetSlider(d, 1066, 5); });
}
BENCHMARK(BM_PaintBlurStrong5)->Unit(benchmark::kMillisecond);

void BM_PaintBlur5(benchmark::State& state)
{
    CBlurDlg dlg;
    dlg.m_mode = 1;
    PaintBench(state, dlg, 137, [](CEffectPreviewDlg& d) { SetSlider(d, 1066, 5); });
}
BENCHMARK(BM_PaintBlur5)->Unit(benchmark::kMillisecond);

void BM_PaintFlowing3x5(benchmark::State& state)
{
    CUnsharpMaskDlg dlg;
    dlg.m_mode = 5;
    PaintBench(state, dlg, 138, [](CEffectPreviewDlg& d) {
        SetSlider(d, 1066, 3);
        SetSlider(d, 1067, 5);
    });
}
BENCHMARK(BM_PaintFlowing3x5)->Unit(benchmark::kMillisecond);

void BM_PaintUnsharp5x40(benchmark::State& state)
{
    CUnsharpMaskDlg dlg;
    dlg.m_mode = 4;
    PaintBench(state, dlg, 138, [](CEffectPreviewDlg& d) {
        SetSlider(d, 1066, 5);
        SetSlider(d, 1067, 40);
    });
}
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

// The dialog of a command, its mode set as the command sets it.
template <class Dlg>
void OpeningRepaint(benchmark::State& state, int mode)
{
    CQzImage& img = Image();
    SetPreviewImageSource([&img] { return &img; });
    Dlg dlg;
    if constexpr (requires { dlg.m_mode; })
        dlg.m_mode = mode;
    benchpic::TimeRepaints(state, dlg);
    SetPreviewImageSource({});
}

struct RepaintCase {
    const char* name;
    int firstMode;
    int lastMode;
    void (*run)(benchmark::State&, int);
};

const RepaintCase kRepaints[] = {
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

struct Op {
    const char* name;
    std::function<void(CQzImage&)> run;
};

std::vector<short> Kernel(int n, int (*build)(short*))
{
    std::vector<short> k(static_cast<size_t>(n) * n);
    build(k.data());
    return k;
}

const std::vector<Op>& Ops()
{
    static const std::vector<Op> ops = {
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

void BM_Cmd(benchmark::State& state, const Op& op)
{
    CQzImage& img = Image();
    for (auto _ : state)
        op.run(img);
    // The source layer stays the input for every run.
}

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

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::string dump;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dump=", 7) == 0)
            dump = argv[i] + 7;
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    if (!dump.empty()) {
        CQzImage& img = Image();
        WritePpm(dump + "/in.ppm", img, img.srcPixels);
        for (const Op& op : Ops()) {
            std::memcpy(img.pixels, img.srcPixels, static_cast<size_t>(img.Stride()) * img.height);
            op.run(img);
            WritePpm(dump + "/ours_" + op.name + ".ppm", img, img.pixels);
        }
        return 0;
    }
    for (const RepaintCase& c : kRepaints)
        for (int mode = c.firstMode; mode <= c.lastMode; ++mode) {
            const std::string name = std::string("BM_Repaint_") + c.name + "/" + std::to_string(mode);
            benchmark::RegisterBenchmark(name.c_str(), [run = c.run, mode](benchmark::State& st) { run(st, mode); })
                ->Unit(benchmark::kMillisecond);
        }
    for (const Op& op : Ops()) {
        std::string name = "BM_Cmd_";
        name += op.name;
        benchmark::RegisterBenchmark(name.c_str(), BM_Cmd, op)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
