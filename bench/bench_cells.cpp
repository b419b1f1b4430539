// Speed of the cell, tile and texture effects on a 4000 x 3000 image at the
// dialogs' defaults: TileHexagons(20), TileSphere (interval 20, radius 16,
// brightness 50, shading 5, black, light 0), the three glass facets (10, 10),
// CrystalUp(10, 100, 10), TwillCross(10, 100, 10, 11), BeadsDouble(10, 100,
// 10, 0), CircleTiles(10, 0), RandomTriangles(50, 37) and both random shapes
// at the dialog's opening fineness (810, 607); the washi command's
// operations (SprayEven, source copy, ApplyRankFilter(3, 24)), both at the
// dialog's roughness (the larger side / 100 = 40) and at 3; and repaints of
// the glass dialog (hexagons) and the washi dialog (radius 7). bench/cells.sh
// runs this program and ImageMagick's -spread 3 -statistic Median 7x7 in one
// go and prints the ratio.
//
// With CELLS_DIR set, the input and our washi result (roughness 3) are written
// there as PPM files first, so the script can compare ImageMagick's output
// with ours.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/texture/AddNoiseDlg.h"
#include "dialogs/texture/BeadsDlg.h"
#include "dialogs/texture/CircleDlg.h"
#include "dialogs/texture/CircleNewDlg.h"
#include "dialogs/texture/CleanShrinkDlg.h"
#include "dialogs/texture/CrystalDlg.h"
#include "dialogs/texture/GlassDlg.h"
#include "dialogs/texture/PaintingDlg.h"
#include "dialogs/texture/PolygonTileDlg.h"
#include "dialogs/texture/RandomPolygonDlg.h"
#include "dialogs/texture/TwillDlg.h"
#include "dialogs/texture/WashiDlg.h"
#include "image/QzImage.h"

namespace {

using benchpic::Image;
using benchpic::OpeningRepaint;
using benchpic::WritePpm;

const benchpic::ImageOp kOps[] = {
    {"TileHexagons", [](CQzImage& img) { img.TileHexagons(20); }},
    {"TileSphere", [](CQzImage& img) { img.TileSphere(20, 5, 50, 16.0 / 20.0, 0, 0, 0, 0); }},
    {"GlassTriangles", [](CQzImage& img) { img.GlassTriangles(10, 10); }},
    {"GlassDiamonds", [](CQzImage& img) { img.GlassDiamonds(10, 10); }},
    {"GlassHexagons", [](CQzImage& img) { img.GlassHexagons(10, 10); }},
    {"CrystalUp", [](CQzImage& img) { img.CrystalUp(10, 100.0, 100 * 0.1); }},
    {"TwillCross11", [](CQzImage& img) { img.TwillCross(10, 100.0, 100 * 0.1, 11); }},
    {"BeadsDouble", [](CQzImage& img) { img.BeadsDouble(10, 100.0, 100 * 0.1, 0); }},
    {"CircleTiles", [](CQzImage& img) { img.CircleTiles(10, 0); }},
    {"RandomTriangles", [](CQzImage& img) { img.RandomTriangles(50, 37); }},
    // The random-shape dialog opens at fineness (min(W, H) / 25 + min(W, H) / 2)
    // / 2 = 810 columns, 810 x 3000 / 4000 = 607 rows.
    {"RandomTrianglesOpening", [](CQzImage& img) { img.RandomTriangles(810, 607); }},
    {"RandomRectanglesOpening", [](CQzImage& img) { img.RandomRectangles(810, 607); }},
};
[[maybe_unused]] const bool kOpsRegistered = benchpic::RegisterImageOps("BM_", Image, kOps);

// The washi command's operations; the scatter reads the source copy, so each
// run starts from a fresh copy of the input (timed apart and subtracted by the
// script). The rank filter reads the scattered image as its source.
void Washi(CQzImage& img, int roughness)
{
    img.SprayEven(roughness);
    img.CopyPixelsToSource();
    img.ApplyRankFilter(3, 24);
}

void RestoreInput(CQzImage& img, const std::vector<BYTE>& input)
{
    std::copy(input.begin(), input.end(), img.srcPixels);
}

std::vector<BYTE>& Input()
{
    static std::vector<BYTE> input;
    if (input.empty()) {
        CQzImage& img = Image();
        input.assign(img.srcPixels, img.srcPixels + static_cast<size_t>(img.Stride()) * img.height);
    }
    return input;
}

void WashiBench(benchmark::State& state, int roughness)
{
    CQzImage& img = Image();
    const std::vector<BYTE>& input = Input();
    for (auto _ : state) {
        RestoreInput(img, input);
        Washi(img, roughness);
    }
    RestoreInput(img, input);
}

void BM_WashiDefault(benchmark::State& state) { WashiBench(state, 40); }
BENCHMARK(BM_WashiDefault)->Unit(benchmark::kMillisecond);

void BM_Washi3(benchmark::State& state) { WashiBench(state, 3); }
BENCHMARK(BM_Washi3)->Unit(benchmark::kMillisecond);

void BM_RestoreInput(benchmark::State& state)
{
    CQzImage& img = Image();
    const std::vector<BYTE>& input = Input();
    for (auto _ : state)
        RestoreInput(img, input);
}
BENCHMARK(BM_RestoreInput)->Unit(benchmark::kMillisecond);

// One repaint of an open dialog: thumbnail, frame, region and preview over
// the whole preview area, after its controls are set.
void BM_GlassDialogRepaintHexagons(benchmark::State& state)
{
    OpeningRepaint<CGlassDlg>(state, 0, [](CDialog& d) { d.CheckRadioButton(1059, 1061, 1061); });
}
BENCHMARK(BM_GlassDialogRepaintHexagons)->Unit(benchmark::kMillisecond);

void BM_WashiDialogRepaint7(benchmark::State& state)
{
    OpeningRepaint<CWashiDlg>(state, 0, [](CDialog& d) {
        benchpic::SetSlider(d, 1066, 7);
        // The rank follows the radius: the median of the 15 x 15 window.
        auto* rank = static_cast<CSliderCtrl*>(d.GetDlgItem(1067));
        rank->SetRange(0, 224, FALSE);
        rank->SetPos(112);
    });
}
BENCHMARK(BM_WashiDialogRepaint7)->Unit(benchmark::kMillisecond);

// The pile, roll and spray dialogs are timed in bench_piles and bench_spray.
const benchpic::RepaintCase kRepaints[] = {
    {"Circle", 0, 0, &OpeningRepaint<CCircleDlg>},
    {"Beads", 0, 0, &OpeningRepaint<CBeadsDlg>},
    {"CircleNew", 0, 6, &OpeningRepaint<CCircleNewDlg>},
    {"PolygonTile", 0, 2, &OpeningRepaint<CPolygonTileDlg>},
    {"Glass", 0, 0, &OpeningRepaint<CGlassDlg>},
    {"Crystal", 0, 0, &OpeningRepaint<CCrystalDlg>},
    {"Twill", 0, 1, &OpeningRepaint<CTwillDlg>},
    {"Washi", 0, 0, &OpeningRepaint<CWashiDlg>},
    {"Painting", 0, 0, &OpeningRepaint<CPaintingDlg>},
    {"AddNoise", 0, 0, &OpeningRepaint<CAddNoiseDlg>},
    {"RandomShape", 0, 1, &OpeningRepaint<CRandomPolygonDlg>},
    {"CleanShrink", 0, 0, &OpeningRepaint<CCleanShrinkDlg>},
};

}  // namespace

int main(int argc, char** argv)
{
    benchpic::Headless();
    QApplication app(argc, argv);
    CQzImage& img = Image();
    if (const char* dir = std::getenv("CELLS_DIR")) {
        WritePpm(std::string(dir) + "/in.ppm", img, img.srcPixels);
        const std::vector<BYTE>& input = Input();
        Washi(img, 3);
        WritePpm(std::string(dir) + "/washi.ppm", img, img.pixels);
        RestoreInput(img, input);
    }
    benchpic::PreviewImage preview(img);
    benchpic::RegisterRepaints(kRepaints);
    return benchpic::RunBenchmarks(argc, argv);
}
