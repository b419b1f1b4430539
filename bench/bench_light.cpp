// Speed of the light and material family on a 4000 x 3000 image: the glow
// LightCloud(20, 250), the snow glints LightSnow(20, -30, 30, 90 degrees,
// 250), MetalColor(70), Illustration(50, 100), and repaints of the metal
// dialog, the light source dialog in its three modes and the four
// light-diffusion dialogs at their defaults (with their preview check on). bench/light.sh runs this program and ImageMagick in one
// go and prints the ratios.
//
// The picture is a smooth colour field (every channel below 250) with one
// highlight in a thousand pixels, so that the glows have a photo's share of
// lights; the count is printed. With LIGHT_DIR set, the input, the curve as
// a 256 x 1 strip and our MetalColor and LightCloud results are written
// there as PPM files first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/texture/LightDlgs.h"
#include "effects/LightRules.h"
#include "image/QzImage.h"
#include "platform/ui/Ui.h"

namespace {

using benchpic::WritePpm;

constexpr int kW = 4000;
constexpr int kH = 3000;

double Theta(int deg) { return deg * 3.14159265358979 * 0.005555555555555556; }

CQzImage& Image()
{
    static std::unique_ptr<CQzImage> img;
    if (!img) {
        img = std::make_unique<CQzImage>(kW, kH, 0, 0, 0);
        std::mt19937 gen(1);
        const int stride = img->Stride();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                BYTE* p = img->pixels + static_cast<size_t>(y) * stride + 3 * x;
                const unsigned n = gen();
                if (n % 1000 == 0) {
                    p[0] = 200;
                    p[1] = 240;
                    p[2] = 255;
                    continue;
                }
                p[0] = static_cast<BYTE>(x * 200 / kW + (n & 31));
                p[1] = static_cast<BYTE>(y * 200 / kH + ((n >> 8) & 31));
                p[2] = static_cast<BYTE>((x + y) * 100 / kW + ((n >> 16) & 31));
            }
        img->CopyPixelsToSource();
    }
    return *img;
}

// The picture back from the source copy.
void Restore(CQzImage& img) { std::copy(img.srcPixels, img.srcPixels + img.LayerSize(), img.pixels); }

// The glows only raise pixels: each run starts from the source again (the
// copy back is timed apart and subtracted by the script).
void BM_LightCloud20(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state) {
        Restore(img);
        img.LightCloud(20, 250);
    }
}
BENCHMARK(BM_LightCloud20)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LightSnow20(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state) {
        Restore(img);
        img.LightSnow(20, Theta(-30), Theta(30), Theta(90), 250);
    }
}
BENCHMARK(BM_LightSnow20)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Restore(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        Restore(img);
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

void BM_MetalColor70(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.MetalColor(70);
}
BENCHMARK(BM_MetalColor70)->Unit(benchmark::kMillisecond);

void BM_Illustration50(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.Illustration(50, 100);
}
BENCHMARK(BM_Illustration50)->Unit(benchmark::kMillisecond);

// One repaint of an open dialog: thumbnail, frame, region and preview.
template <typename Dlg>
void Repaints(benchmark::State& state, Dlg& dlg, bool checkPreview)
{
    benchpic::TimeRepaints(state, dlg, [&](CDialog& d) {
        if (checkPreview) {
            d.CheckDlgButton(1192, BST_CHECKED);
            static_cast<CEffectPreviewDlg&>(d).OnPreviewCheck();
        }
    });
}

void BM_MetalDialogRepaint(benchmark::State& state)
{
    CMetalDlg dlg;
    dlg.m_mode = 0;
    Repaints(state, dlg, false);
}
BENCHMARK(BM_MetalDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_LightSourceDialogRepaint(benchmark::State& state)
{
    CLightSourceDlg dlg;
    dlg.m_mode = static_cast<int>(state.range(0));
    Repaints(state, dlg, false);
}
BENCHMARK(BM_LightSourceDialogRepaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_CloudDialogRepaint(benchmark::State& state)
{
    CCloudDlg dlg;
    Repaints(state, dlg, true);
}
BENCHMARK(BM_CloudDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_LineDialogRepaint(benchmark::State& state)
{
    CLightLineDlg dlg;
    Repaints(state, dlg, true);
}
BENCHMARK(BM_LineDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_CrossDialogRepaint(benchmark::State& state)
{
    CLightCrossDlg dlg;
    Repaints(state, dlg, true);
}
BENCHMARK(BM_CrossDialogRepaint)->Unit(benchmark::kMillisecond);

void BM_SnowDialogRepaint(benchmark::State& state)
{
    CLightSnowDlg dlg;
    Repaints(state, dlg, true);
}
BENCHMARK(BM_SnowDialogRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    CQzImage* img = &Image();
    long lights = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const BYTE* p = img->srcPixels + static_cast<size_t>(y) * img->Stride() + 3 * x;
            lights += p[0] >= 250 || p[1] >= 250 || p[2] >= 250;
        }
    std::fprintf(stderr, "light pixels (a channel >= 250): %ld\n", lights);
    if (const char* dir = std::getenv("LIGHT_DIR")) {
        WritePpm(std::string(dir) + "/in.ppm", *img, img->srcPixels);
        img->MetalColor(70);
        WritePpm(std::string(dir) + "/metal.ppm", *img, img->pixels);
        CQzImage strip(256, 1, 0, 0, 0);
        BYTE curve[256];
        qzfx::light::MetalCurve(70, curve);
        for (int i = 0; i < 256; ++i)
            strip.pixels[3 * i] = strip.pixels[3 * i + 1] = strip.pixels[3 * i + 2] = curve[i];
        WritePpm(std::string(dir) + "/clut.ppm", strip, strip.pixels);
        Restore(*img);
        img->LightCloud(20, 250);
        WritePpm(std::string(dir) + "/cloud.ppm", *img, img->pixels);
        Restore(*img);
    }
    SetPreviewImageSource([img] { return img; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetPreviewImageSource({});
    return 0;
}
