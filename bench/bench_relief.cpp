// Speed of the relief family on a 4000 x 3000 image: Pyramid(40, 40, 20, 20),
// both plate-chocolate and cylinder feeds at the dialogs' defaults,
// BlindCross(30, 3.0, 3.0), ButtonBevel(150, 128, 128), and a repaint of
// every relief dialog at its opening settings (the blinds in each mode). bench/relief.sh runs this program and
// ImageMagick's -raise in one go and prints the ratio.
//
// With RELIEF_DIR set, the input and our bevel are written there as PPM files
// first, so the script can compare ImageMagick's output with ours.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/texture/ReliefDlgs.h"
#include "image/QzImage.h"
#include "platform/ui/Ui.h"

namespace {

using benchpic::Image;
using benchpic::WritePpm;

using benchpic::kW;
using benchpic::kH;

#define RELIEF_BENCH(name, call)                 \
    void name(benchmark::State& state)           \
    {                                            \
        CQzImage& img = Image();                 \
        for (auto _ : state)                     \
            call;                                \
    }                                            \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)

RELIEF_BENCH(BM_Pyramid40, img.Pyramid(40, 40, 20, 20));
RELIEF_BENCH(BM_ChocolateHorizontal, img.PlateChocolateHorizontalFeed(50, 40, 10, 50, 50, 1));
RELIEF_BENCH(BM_ChocolateVertical, img.PlateChocolateVerticalFeed(50, 40, 10, 50, 50, 1));
RELIEF_BENCH(BM_CylinderHorizontal, img.CylinderHorizontalFeed(100, 50, 100.0, 5.0, 0, 1));
RELIEF_BENCH(BM_CylinderVertical, img.CylinderVerticalFeed(100, 50, 100.0, 5.0, 0, 1));
RELIEF_BENCH(BM_ButtonBevel150, img.ButtonBevel(150, 128, 128));

// BlindCross changes the source copy in its first pass: a fresh copy each time
// (the copy is timed apart and subtracted by the script).
void BM_BlindCross30(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state) {
        img.CopyPixelsToSource();
        img.BlindCross(30, 3.0, 3.0);
    }
}
BENCHMARK(BM_BlindCross30)->Unit(benchmark::kMillisecond);

void BM_CopyPixelsToSource(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.CopyPixelsToSource();
}
BENCHMARK(BM_CopyPixelsToSource)->Unit(benchmark::kMillisecond);

// One repaint of the open pyramid dialog at its defaults: thumbnail, frame,
// region and preview over the whole preview area.
void BM_PyramidDialogRepaint(benchmark::State& state)
{
    Image();
    CPyramidDlg dlg;
    benchpic::TimeRepaints(state, dlg);
}
BENCHMARK(BM_PyramidDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_BlindDialogRepaint(benchmark::State& state)
{
    Image();
    CBlindDlg dlg;
    dlg.m_mode = static_cast<int>(state.range(0));
    benchpic::TimeRepaints(state, dlg);
}
BENCHMARK(BM_BlindDialogRepaint)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_ButtonDialogRepaint(benchmark::State& state)
{
    Image();
    CButtonEffectDlg dlg;
    benchpic::TimeRepaints(state, dlg);
}
BENCHMARK(BM_ButtonDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_ChocolateDialogRepaint(benchmark::State& state)
{
    Image();
    CChocolateDlg dlg;
    benchpic::TimeRepaints(state, dlg);
}
BENCHMARK(BM_ChocolateDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_CylinderDialogRepaint(benchmark::State& state)
{
    Image();
    CCylinderDlg dlg;
    benchpic::TimeRepaints(state, dlg);
}
BENCHMARK(BM_CylinderDialogRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    CQzImage* img = &Image();
    if (const char* dir = std::getenv("RELIEF_DIR")) {
        WritePpm(std::string(dir) + "/in.ppm", *img, img->srcPixels);
        img->ButtonBevel(150, 128, 128);
        WritePpm(std::string(dir) + "/bevel.ppm", *img, img->pixels);
    }
    SetPreviewImageSource([img] { return img; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetPreviewImageSource({});
    return 0;
}
