// Speed of the relief family on a 4000 x 3000 image: Pyramid(40, 40, 20, 20),
// both plate-chocolate and cylinder feeds at the dialogs' defaults,
// BlindCross(30, 3.0, 3.0), ButtonBevel(150, 128, 128), and a repaint of
// every relief dialog at its opening settings (the blinds in each mode).
// bench/relief.sh runs this program and ImageMagick's -raise in one go and
// prints the ratio.
//
// With RELIEF_DIR set, the input and our bevel are written there as PPM files
// first, so the script can compare ImageMagick's output with ours.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/texture/ReliefDlgs.h"
#include "image/QzImage.h"

namespace {

using benchpic::Image;
using benchpic::OpeningRepaint;
using benchpic::WritePpm;

const benchpic::ImageOp kOps[] = {
    {"Pyramid40", [](CQzImage& img) { img.Pyramid(40, 40, 20, 20); }},
    {"ChocolateHorizontal", [](CQzImage& img) { img.PlateChocolateHorizontalFeed(50, 40, 10, 50, 50, 1); }},
    {"ChocolateVertical", [](CQzImage& img) { img.PlateChocolateVerticalFeed(50, 40, 10, 50, 50, 1); }},
    {"CylinderHorizontal", [](CQzImage& img) { img.CylinderHorizontalFeed(100, 50, 100.0, 5.0, 0, 1); }},
    {"CylinderVertical", [](CQzImage& img) { img.CylinderVerticalFeed(100, 50, 100.0, 5.0, 0, 1); }},
    {"ButtonBevel150", [](CQzImage& img) { img.ButtonBevel(150, 128, 128); }},
    // BlindCross changes the source copy in its first pass: a fresh copy each
    // time (the copy is timed apart and subtracted by the script).
    {"BlindCross30",
     [](CQzImage& img) {
         img.CopyPixelsToSource();
         img.BlindCross(30, 3.0, 3.0);
     }},
    {"CopyPixelsToSource", [](CQzImage& img) { img.CopyPixelsToSource(); }},
};
[[maybe_unused]] const bool kOpsRegistered = benchpic::RegisterImageOps("BM_", Image, kOps);

// One repaint of each open relief dialog at its defaults: thumbnail, frame,
// region and preview over the whole preview area.
void BM_PyramidDialogRepaint(benchmark::State& state) { OpeningRepaint<CPyramidDlg>(state); }
BENCHMARK(BM_PyramidDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_BlindDialogRepaint(benchmark::State& state) { OpeningRepaint<CBlindDlg>(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_BlindDialogRepaint)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_ButtonDialogRepaint(benchmark::State& state) { OpeningRepaint<CButtonEffectDlg>(state); }
BENCHMARK(BM_ButtonDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_ChocolateDialogRepaint(benchmark::State& state) { OpeningRepaint<CChocolateDlg>(state); }
BENCHMARK(BM_ChocolateDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_CylinderDialogRepaint(benchmark::State& state) { OpeningRepaint<CCylinderDlg>(state); }
BENCHMARK(BM_CylinderDialogRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchpic::Headless();
    QApplication app(argc, argv);
    CQzImage& img = Image();
    if (const char* dir = std::getenv("RELIEF_DIR")) {
        WritePpm(std::string(dir) + "/in.ppm", img, img.srcPixels);
        img.ButtonBevel(150, 128, 128);
        WritePpm(std::string(dir) + "/bevel.ppm", img, img.pixels);
    }
    benchpic::PreviewImage preview(img);
    return benchpic::RunBenchmarks(argc, argv);
}
