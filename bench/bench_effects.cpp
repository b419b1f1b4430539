// Effect speed on a 4000 x 3000 photo-sized image: the 3 x 3 blur, the
// 11 x 11 strong-blur kernel (read-only and in place), the strong blur at its
// opening strength, the 3 x 3 median and a few point and window operations. bench/effects.sh runs this program and
// the same filters in libvips and ImageMagick in one go and prints the
// ratios. Times are wall times: the operations share their rows among the
// row threads.
//
// With --dump=<folder> the program writes the input (in.ppm) and our results
// of the blur, the 11 x 11 kernel and the median (ours_blur3.ppm,
// ours_conv11.ppm, ours_median.ppm) as binary PPM files, top row first, so
// the script can compare the peers' outputs with ours.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchPicture.h"
#include "image/QzImage.h"

namespace {

using benchpic::Image;

using benchpic::kW;
using benchpic::kH;

// One shared image: seeded noise over a smooth gradient, pixels and source
// layer alike.

void SetPixelsPerSecond(benchmark::State& state)
{
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(kW) * kH * state.iterations() / 1e6,
                                                 benchmark::Counter::kIsRate);
}

void BM_Blur3x3(benchmark::State& state)
{
    CQzImage& img = Image();
    short k[9];
    const int sum = CQzImage::BlurKernel(3, k);
    for (auto _ : state)
        img.Convolve(k, 3, sum);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_Blur3x3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StrongBlurKernel11x11(benchmark::State& state)
{
    CQzImage& img = Image();
    short k[121];
    const int sum = CQzImage::BlurKernel(11, k);
    for (auto _ : state)
        img.Convolve(k, 11, sum);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_StrongBlurKernel11x11)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pass of the strong blur as the effect runs it: in place on the over
// layer (each pass reads the values it has already stored).
void BM_StrongBlurPassInPlace11x11(benchmark::State& state)
{
    CQzImage& img = Image();
    short k[121];
    const int sum = CQzImage::BlurKernel(11, k);
    for (auto _ : state) {
        state.PauseTiming();
        img.CopySourceToOver();
        state.ResumeTiming();
        img.ConvolveOver(k, 11, sum);
    }
    img.FreeOver();
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_StrongBlurPassInPlace11x11)->Unit(benchmark::kMillisecond)->UseRealTime();

// The strong blur command's operations at the dialog's opening strength 1:
// the over layer copied from the pixels, two passes in place, copied back
// and freed.
void BM_StrongBlurOpening(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(img.pixels, img.srcPixels, img.LayerSize());
        state.ResumeTiming();
        img.ApplyStrongBlur(1);
    }
    std::memcpy(img.pixels, img.srcPixels, img.LayerSize());
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_StrongBlurOpening)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Median3x3(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.RemoveNoise();
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_Median3x3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RankMedian(benchmark::State& state)
{
    CQzImage& img = Image();
    const int r = static_cast<int>(state.range(0));
    const int n = 2 * r + 1;
    for (auto _ : state)
        img.ApplyRankFilter(r, n * n / 2);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_RankMedian)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrightnessMaxDisc(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.BrightnessMax(static_cast<int>(state.range(0)), 0);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_BrightnessMaxDisc)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnsharpMask3x3(benchmark::State& state)
{
    CQzImage& img = Image();
    short k[9];
    const int sum = CQzImage::BlurKernel(3, k);
    for (auto _ : state)
        img.UnsharpMask(k, 3, sum, 1.5f);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_UnsharpMask3x3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangeHSB(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.ChangeHSB(30, 20, 10);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_ChangeHSB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Levels(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.ChangeLevels(0, 255, 16, 239, 0);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_Levels)->Unit(benchmark::kMillisecond)->UseRealTime();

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

int Dump(const std::string& folder)
{
    CQzImage& img = Image();
    bool ok = WritePpm(folder + "/in.ppm", img, img.srcPixels);
    short k3[9], k11[121];
    const int sum3 = CQzImage::BlurKernel(3, k3);
    const int sum11 = CQzImage::BlurKernel(11, k11);
    img.Convolve(k3, 3, sum3);
    ok = WritePpm(folder + "/ours_blur3.ppm", img, img.pixels) && ok;
    img.Convolve(k11, 11, sum11);
    ok = WritePpm(folder + "/ours_conv11.ppm", img, img.pixels) && ok;
    img.RemoveNoise();
    ok = WritePpm(folder + "/ours_median.ppm", img, img.pixels) && ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dump=", 7) == 0)
            return Dump(argv[i] + 7);
        args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
