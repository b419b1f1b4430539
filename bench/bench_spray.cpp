// Speed of the spray family on a 4000 x 3000 image: the operations
// (SprayEven, SandArt, SprayMoveFromCentre, NoiseColor, StreaksHorizontal),
// a repaint of the spray dialog in every mode and of the moving-spray dialog
// on a 1920 x 1080 desktop. bench/spray.sh runs this program and ImageMagick's
// -spread in one go and prints the ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/texture/SprayDlg.h"
#include "dialogs/texture/SprayMoveDlg.h"
#include "image/QzImage.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Ui.h"

namespace {

using benchpic::Image;

using benchpic::kW;
using benchpic::kH;

void BM_SprayEven10(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.SprayEven(10);
}
BENCHMARK(BM_SprayEven10)->Unit(benchmark::kMillisecond);

void BM_SandArt100(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.SandArt(100);
}
BENCHMARK(BM_SandArt100)->Unit(benchmark::kMillisecond);

void BM_SprayMoveFromCentre50(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.SprayMoveFromCentre(50);
}
BENCHMARK(BM_SprayMoveFromCentre50)->Unit(benchmark::kMillisecond);

void BM_NoiseColor50(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.NoiseColor(50);
}
BENCHMARK(BM_NoiseColor50)->Unit(benchmark::kMillisecond);

void BM_StreaksHorizontal300x50(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.StreaksHorizontal(300, 50);
}
BENCHMARK(BM_StreaksHorizontal300x50)->Unit(benchmark::kMillisecond);

// One repaint of an open dialog: thumbnail, frame, region and preview.
template <typename Dlg>
void TimeRepaints(benchmark::State& state, Dlg& dlg, int oilRadius = 0)
{
    benchpic::TimeRepaints(state, dlg, [&](CDialog& d) {
        if (oilRadius)
            static_cast<CSliderCtrl*>(d.GetDlgItem(1066))->SetPos(oilRadius);
    });
}

void BM_SprayDialogRepaint(benchmark::State& state)
{
    Image();
    CSprayDlg dlg;
    dlg.m_mode = static_cast<int>(state.range(0));
    TimeRepaints(state, dlg);
}
BENCHMARK(BM_SprayDialogRepaint)->DenseRange(0, 21)->Unit(benchmark::kMillisecond);

void BM_SprayDialogRepaintOil5(benchmark::State& state)
{
    Image();
    CSprayDlg dlg;
    dlg.m_mode = 11;
    TimeRepaints(state, dlg, 5);
}
BENCHMARK(BM_SprayDialogRepaintOil5)->Unit(benchmark::kMillisecond);

void BM_SprayMoveDialogRepaint1920x1080(benchmark::State& state)
{
    Image();
    const CRect desk(0, 0, 1920, 1080);
    SetDesktopWindowRectForTesting(&desk);
    CSprayMoveDlg dlg;
    TimeRepaints(state, dlg);
    SetDesktopWindowRectForTesting(nullptr);
}
BENCHMARK(BM_SprayMoveDialogRepaint1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    CQzImage* img = &Image();
    SetPreviewImageSource([img] { return img; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetPreviewImageSource({});
    return 0;
}
