// Effect speed on a 4000 x 3000 photo-sized image: the 3 x 3 blur, the
// 11 x 11 strong-blur kernel (read-only and in place), the 3 x 3 median and
// a few point and window operations. bench/effects.sh runs this program and
// the same filters in ImageMagick in one go and prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "image/QzImage.h"

namespace {

constexpr int kW = 4000;
constexpr int kH = 3000;

// One shared image: seeded noise over a smooth gradient, pixels and source
// layer alike.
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
                p[0] = static_cast<BYTE>((x * 255 / kW + (n & 63)) & 255);
                p[1] = static_cast<BYTE>((y * 255 / kH + ((n >> 8) & 63)) & 255);
                p[2] = static_cast<BYTE>(((x + y) * 127 / kW + ((n >> 16) & 63)) & 255);
            }
        img->CopyPixelsToSource();
    }
    return *img;
}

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
BENCHMARK(BM_Blur3x3)->Unit(benchmark::kMillisecond);

void BM_StrongBlurKernel11x11(benchmark::State& state)
{
    CQzImage& img = Image();
    short k[121];
    const int sum = CQzImage::BlurKernel(11, k);
    for (auto _ : state)
        img.Convolve(k, 11, sum);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_StrongBlurKernel11x11)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_StrongBlurPassInPlace11x11)->Unit(benchmark::kMillisecond);

void BM_Median3x3(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.RemoveNoise();
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_Median3x3)->Unit(benchmark::kMillisecond);

void BM_RankMedian(benchmark::State& state)
{
    CQzImage& img = Image();
    const int r = static_cast<int>(state.range(0));
    const int n = 2 * r + 1;
    for (auto _ : state)
        img.ApplyRankFilter(r, n * n / 2);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_RankMedian)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_BrightnessMaxDisc(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.BrightnessMax(static_cast<int>(state.range(0)), 0);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_BrightnessMaxDisc)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_UnsharpMask3x3(benchmark::State& state)
{
    CQzImage& img = Image();
    short k[9];
    const int sum = CQzImage::BlurKernel(3, k);
    for (auto _ : state)
        img.UnsharpMask(k, 3, sum, 1.5f);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_UnsharpMask3x3)->Unit(benchmark::kMillisecond);

void BM_ChangeHSB(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.ChangeHSB(30, 20, 10);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_ChangeHSB)->Unit(benchmark::kMillisecond);

void BM_Levels(benchmark::State& state)
{
    CQzImage& img = Image();
    for (auto _ : state)
        img.ChangeLevels(0, 255, 16, 239, 0);
    SetPixelsPerSecond(state);
}
BENCHMARK(BM_Levels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
