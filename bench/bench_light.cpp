// Speed of the light and material family on a 4000 x 3000 image: the glow
// LightCloud(20, 250), the snow glints LightSnow(20, -30, 30, 90 degrees,
// 250), MetalColor(70), Illustration(50, 100), and repaints of the metal
// dialog, the light source dialog in its three modes and the four
// light-diffusion dialogs at their defaults (with their preview check on).
// bench/light.sh runs this program and ImageMagick in one go and prints the
// ratios.
//
// The picture is a smooth colour field (every channel below 250) with one
// highlight in a thousand pixels, so that the glows have a photo's share of
// lights; the count is printed. With LIGHT_DIR set, the input, the curve as
// a 256 x 1 strip and our MetalColor and LightCloud results are written
// there as PPM files first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/texture/LightDlgs.h"
#include "effects/LightRules.h"
#include "image/QzImage.h"

namespace {

using benchpic::LitImage;
using benchpic::OpeningRepaint;
using benchpic::RestorePixels;
using benchpic::WritePpm;

double Theta(int deg) { return deg * 3.14159265358979 * 0.005555555555555556; }

// The glows only raise pixels: each run starts from the source again (the
// copy back is timed apart and subtracted by the script).
const benchpic::ImageOp kOps[] = {
    {"LightCloud20",
     [](CQzImage& img) {
         RestorePixels(img);
         img.LightCloud(20, 250);
     },
     2},
    {"LightSnow20",
     [](CQzImage& img) {
         RestorePixels(img);
         img.LightSnow(20, Theta(-30), Theta(30), Theta(90), 250);
     },
     3},
    {"Restore", [](CQzImage& img) { RestorePixels(img); }},
    {"MetalColor70", [](CQzImage& img) { img.MetalColor(70); }},
    {"Illustration50", [](CQzImage& img) { img.Illustration(50, 100); }},
};
[[maybe_unused]] const bool kOpsRegistered = benchpic::RegisterImageOps("BM_", LitImage, kOps);

// The light-diffusion dialogs with their preview check turned on.
void PreviewOn(CDialog& d)
{
    d.CheckDlgButton(1192, BST_CHECKED);
    static_cast<CEffectPreviewDlg&>(d).OnPreviewCheck();
}

void BM_MetalDialogRepaint(benchmark::State& state) { OpeningRepaint<CMetalDlg>(state); }
BENCHMARK(BM_MetalDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_LightSourceDialogRepaint(benchmark::State& state)
{
    OpeningRepaint<CLightSourceDlg>(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LightSourceDialogRepaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_CloudDialogRepaint(benchmark::State& state) { OpeningRepaint<CCloudDlg>(state, 0, PreviewOn); }
BENCHMARK(BM_CloudDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_LineDialogRepaint(benchmark::State& state) { OpeningRepaint<CLightLineDlg>(state, 0, PreviewOn); }
BENCHMARK(BM_LineDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_CrossDialogRepaint(benchmark::State& state) { OpeningRepaint<CLightCrossDlg>(state, 0, PreviewOn); }
BENCHMARK(BM_CrossDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_SnowDialogRepaint(benchmark::State& state) { OpeningRepaint<CLightSnowDlg>(state, 0, PreviewOn); }
BENCHMARK(BM_SnowDialogRepaint)->Unit(benchmark::kMillisecond);

void Dump(const std::string& dir, CQzImage& img)
{
    WritePpm(dir + "/in.ppm", img, img.srcPixels);
    img.MetalColor(70);
    WritePpm(dir + "/metal.ppm", img, img.pixels);
    BYTE curve[256];
    qzfx::light::MetalCurve(70, curve);
    benchpic::WriteCurvePpm(dir + "/clut.ppm", curve);
    RestorePixels(img);
    img.LightCloud(20, 250);
    WritePpm(dir + "/cloud.ppm", img, img.pixels);
    RestorePixels(img);
}

}  // namespace

int main(int argc, char** argv)
{
    benchpic::Headless();
    QApplication app(argc, argv);
    CQzImage& img = LitImage();
    long lights = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const BYTE* p = img.srcPixels + static_cast<size_t>(y) * img.Stride() + 3 * x;
            lights += p[0] >= 250 || p[1] >= 250 || p[2] >= 250;
        }
    std::fprintf(stderr, "light pixels (a channel >= 250): %ld\n", lights);
    if (const char* dir = std::getenv("LIGHT_DIR"))
        Dump(dir, img);
    benchpic::PreviewImage preview(img);
    return benchpic::RunBenchmarks(argc, argv);
}
