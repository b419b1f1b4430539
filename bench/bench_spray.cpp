// Speed of the spray family on a 4000 x 3000 image: the operations
// (SprayEven, SandArt, SprayMoveFromCentre, NoiseColor, StreaksHorizontal),
// a repaint of the spray dialog in every mode and of the moving-spray dialog
// on a 1920 x 1080 desktop. bench/spray.sh runs this program and ImageMagick's
// -spread in one go and prints the ratio.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/texture/SprayDlg.h"
#include "dialogs/texture/SprayMoveDlg.h"
#include "image/QzImage.h"
#include "platform/ui/Desktop.h"

namespace {

using benchpic::Image;
using benchpic::OpeningRepaint;

const benchpic::ImageOp kOps[] = {
    {"SprayEven10", [](CQzImage& img) { img.SprayEven(10); }},
    {"SandArt100", [](CQzImage& img) { img.SandArt(100); }},
    {"SprayMoveFromCentre50", [](CQzImage& img) { img.SprayMoveFromCentre(50); }},
    {"NoiseColor50", [](CQzImage& img) { img.NoiseColor(50); }},
    {"StreaksHorizontal300x50", [](CQzImage& img) { img.StreaksHorizontal(300, 50); }},
};
[[maybe_unused]] const bool kOpsRegistered = benchpic::RegisterImageOps("BM_", Image, kOps);

void BM_SprayDialogRepaint(benchmark::State& state) { OpeningRepaint<CSprayDlg>(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_SprayDialogRepaint)->DenseRange(0, 21)->Unit(benchmark::kMillisecond);

// Oil painting (mode 11) at radius 5.
void BM_SprayDialogRepaintOil5(benchmark::State& state)
{
    OpeningRepaint<CSprayDlg>(state, 11, [](CDialog& d) { benchpic::SetSlider(d, 1066, 5); });
}
BENCHMARK(BM_SprayDialogRepaintOil5)->Unit(benchmark::kMillisecond);

void BM_SprayMoveDialogRepaint1920x1080(benchmark::State& state)
{
    const CRect desk(0, 0, 1920, 1080);
    SetDesktopWindowRectForTesting(&desk);
    OpeningRepaint<CSprayMoveDlg>(state);
    SetDesktopWindowRectForTesting(nullptr);
}
BENCHMARK(BM_SprayMoveDialogRepaint1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchpic::Headless();
    QApplication app(argc, argv);
    benchpic::PreviewImage preview(Image());
    return benchpic::RunBenchmarks(argc, argv);
}
