// Speed of the piles, rolls, edges, thumbnails and flips on a 4000 x 3000
// image: PileHorizontalFromStart(100, 10, 1, 1), PileVerticalFromEnd(100, 10,
// 50, 1), RollHorizontal and RollVertical with the arguments their commands
// compute at the roll dialog's opening settings (shade 0, angle 0),
// EdgeShaded(1, -50) (the edge command's opening settings),
// ThumbnailKaleidoscope(10), FlipVertical and FlipHorizontal; and repaints of
// the pile dialog (every mode), the roll dialog (both rolls) and the
// random-shape dialog (both shapes, finest) on the same image.
// bench/piles.sh runs this program and ImageMagick in one go and prints the
// ratios.
//
// With PILES_DIR set, the input and our flips, edges and one unmirrored tile
// of the kaleidoscope thumbnail are written there as PPM files first, so the
// script can compare ImageMagick's outputs with ours.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/texture/PileDlg.h"
#include "dialogs/texture/RandomPolygonDlg.h"
#include "dialogs/texture/RollDlg.h"
#include "image/QzImage.h"

namespace {

using benchpic::Image;
using benchpic::kH;
using benchpic::kW;
using benchpic::OpeningRepaint;
using benchpic::WritePpm;

// The roll commands' arguments for a shade and an angle of the dialog.
double RollShade(int shade, int side) { return (-static_cast<double>(shade) / side) * 30; }
int RollTurn(int angle, int side) { return static_cast<int>(angle * side * 0.002777777777777778); }

const benchpic::ImageOp kOps[] = {
    {"PileHorizontalFromStart", [](CQzImage& img) { img.PileHorizontalFromStart(100, 10, 1, 1); }},
    {"PileVerticalFromEnd", [](CQzImage& img) { img.PileVerticalFromEnd(100, 10, 50, 1); }},
    {"EdgeShaded", [](CQzImage& img) { img.EdgeShaded(1, -50); }},
    {"ThumbnailKaleidoscope10", [](CQzImage& img) { img.ThumbnailKaleidoscope(10); }},
    {"FlipVertical", [](CQzImage& img) { img.FlipVertical(); }},
    {"FlipHorizontal", [](CQzImage& img) { img.FlipHorizontal(); }},
};
[[maybe_unused]] const bool kOpsRegistered = benchpic::RegisterImageOps("BM_", Image, kOps);

// A roll narrows (lowers) the image: each run starts again from the full
// size, which costs only two stores (the roll itself reads the source layer
// and builds its own new layer).
void TimeRoll(benchmark::State& state, bool horizontal)
{
    CQzImage& img = Image();
    for (auto _ : state) {
        img.width = kW;
        img.height = kH;
        if (horizontal)
            img.RollHorizontal(RollShade(0, kW), RollTurn(0, kW));
        else
            img.RollVertical(RollShade(0, kH), RollTurn(0, kH));
    }
    benchpic::RestorePixels(img, kW, kH);
}

void BM_RollHorizontal(benchmark::State& state) { TimeRoll(state, true); }
BENCHMARK(BM_RollHorizontal)->Unit(benchmark::kMillisecond);

void BM_RollVertical(benchmark::State& state) { TimeRoll(state, false); }
BENCHMARK(BM_RollVertical)->Unit(benchmark::kMillisecond);

void BM_PileDialogRepaint(benchmark::State& state) { OpeningRepaint<CPileDlg>(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_PileDialogRepaint)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_RollDialogRepaint(benchmark::State& state) { OpeningRepaint<CRollDlg>(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_RollDialogRepaint)->DenseRange(1, 2)->Unit(benchmark::kMillisecond);

// The random-shape dialog as its commands open it on the image, slider at
// the finest end: triangles (mode 0) and quadrilaterals (mode 1).
void BM_RandomPolygonDialogRepaintFinest(benchmark::State& state)
{
    OpeningRepaint<CRandomPolygonDlg>(state, static_cast<int>(state.range(0)),
                                      [](CDialog& d) { benchpic::SetSlider(d, 1066, std::min(kW, kH) / 2); });
}
BENCHMARK(BM_RandomPolygonDialogRepaintFinest)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void Dump(const std::string& dir, CQzImage& img)
{
    WritePpm(dir + "/in.ppm", img, img.srcPixels);
    img.FlipVertical();
    WritePpm(dir + "/flip.ppm", img, img.pixels);
    img.FlipHorizontal();
    WritePpm(dir + "/flop.ppm", img, img.pixels);
    img.EdgeShaded(1, -50);
    WritePpm(dir + "/edge.ppm", img, img.pixels);
    // The reduced picture stands unmirrored in the second tile of the
    // second row of tiles (counted from the bottom, as stored).
    img.ThumbnailKaleidoscope(10);
    const int w1 = kW / 10, h1 = kH / 10;
    WritePpm(dir + "/thumb.ppm", img, img.pixels, w1, h1, w1, h1);
    benchpic::RestorePixels(img, kW, kH);
}

}  // namespace

int main(int argc, char** argv)
{
    benchpic::Headless();
    QApplication app(argc, argv);
    CQzImage& img = Image();
    if (const char* dir = std::getenv("PILES_DIR"))
        Dump(dir, img);
    benchpic::PreviewImage preview(img);
    return benchpic::RunBenchmarks(argc, argv);
}
