// Tone, colour, two-colour, gradient, hue and print effects on a 4000 x 3000
// image. bench/tone.sh runs this program and the nearest ImageMagick
// operations in one go and prints the ratios.
//
// With QZ_TONE_DUMP=<folder> the program first writes the input (in.ppm)
// and its results of the operations that ImageMagick computes by the same
// rule (brightness.ppm, levels.ppm, gamma.ppm), so the script can check
// that both sides did the same work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchPicture.h"
#include "image/QzImage.h"

namespace {

using benchpic::Image;

using benchpic::kW;
using benchpic::WritePpm;
using benchpic::kH;

void Dump(const std::string& dir)
{
    CQzImage& img = Image();
    WritePpm(dir + "/in.ppm", img, img.srcPixels);
    img.ChangeBrightness(40);
    WritePpm(dir + "/brightness.ppm", img, img.pixels);
    img.ChangeLevels(0, 255, 24, 231, 0);
    WritePpm(dir + "/levels.ppm", img, img.pixels);
    img.ChangeGamma(2.0, 2.0, 2.0);
    WritePpm(dir + "/gamma.ppm", img, img.pixels);
}

void Rate(benchmark::State& state)
{
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(kW) * kH * state.iterations() / 1e6,
                                                 benchmark::Counter::kIsRate);
}

#define TONE_BENCH(name, call)            \
    void BM_##name(benchmark::State& state) \
    {                                     \
        CQzImage& img = Image();          \
        for (auto _ : state) {            \
            call;                         \
        }                                 \
        Rate(state);                      \
    }                                     \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)

TONE_BENCH(ChangeLevels, img.ChangeLevels(0, 255, 24, 231, 0));
TONE_BENCH(ChangeBrightness, img.ChangeBrightness(40));
TONE_BENCH(ChangeHSB, img.ChangeHSB(10, 20, 5));
TONE_BENCH(ChangeGamma, img.ChangeGamma(2.0, 2.0, 2.0));
TONE_BENCH(Posterize, img.Posterize(4));
TONE_BENCH(ToBinary, img.ToBinary(128));
TONE_BENCH(ColorFilterTwoColors, img.ColorFilterTwoColors(255, 255, 0, 0, 0, 255));
TONE_BENCH(GradientRadialBlack, img.GradientRadialBlack(RGB(255, 0, 0), RGB(0, 0, 255), kW / 2, kH / 2));
TONE_BENCH(HueGradientHorizontal, img.HueGradientHorizontal(10, 0));
TONE_BENCH(HueGradientHexagon, img.HueGradientHexagon(20, 5, 0));
TONE_BENCH(PrintTwoColorsOrdered, {
    int m[16];
    CQzImage::FillOrderedDitherMatrix(m);
    img.PrintTwoColorsOrdered(m, 4, RGB(0, 0, 255), RGB(255, 255, 0));
});
TONE_BENCH(PrintTwoColorsDiffusion, img.PrintTwoColorsDiffusion(RGB(0, 0, 255), RGB(255, 255, 0)));

}  // namespace

int main(int argc, char** argv)
{
    if (const char* dir = std::getenv("QZ_TONE_DUMP"))
        Dump(dir);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
