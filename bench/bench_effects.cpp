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

#include <cstring>
#include <string>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "image/QzImage.h"

namespace {

using benchpic::Image;
using benchpic::WritePpm;

// The blur kernel of n x n (8 minus the rounded distance from the centre)
// and its sum.
struct BlurKernel {
    explicit BlurKernel(int n) : sum(CQzImage::BlurKernel(n, cells)) {}
    short cells[121];
    int sum;
};

const BlurKernel& Blur3()
{
    static const BlurKernel k(3);
    return k;
}

const BlurKernel& Blur11()
{
    static const BlurKernel k(11);
    return k;
}

constexpr unsigned kTiming = benchpic::kCountPixels | benchpic::kRealTime;

const benchpic::ImageOp kKernels[] = {
    {"Blur3x3", [](CQzImage& img) { img.Convolve(Blur3().cells, 3, Blur3().sum); }},
    {"StrongBlurKernel11x11", [](CQzImage& img) { img.Convolve(Blur11().cells, 11, Blur11().sum); }},
};
[[maybe_unused]] const bool kKernelsRegistered = benchpic::RegisterImageOps("BM_", Image, kKernels, kTiming);

// One pass of the strong blur as the effect runs it: in place on the over
// layer (each pass reads the values it has already stored).
void BM_StrongBlurPassInPlace11x11(benchmark::State& state)
{
    CQzImage& img = Image();
    benchpic::TimePrepared(
        state, [&] { img.CopySourceToOver(); }, [&] { img.ConvolveOver(Blur11().cells, 11, Blur11().sum); });
    img.FreeOver();
    benchpic::CountPixels(state, img);
}
BENCHMARK(BM_StrongBlurPassInPlace11x11)->Unit(benchmark::kMillisecond)->UseRealTime();

// The strong blur command's operations at the dialog's opening strength 1:
// the over layer copied from the pixels, two passes in place, copied back
// and freed.
void BM_StrongBlurOpening(benchmark::State& state)
{
    CQzImage& img = Image();
    benchpic::TimePrepared(state, [&] { benchpic::RestorePixels(img); }, [&] { img.ApplyStrongBlur(1); });
    benchpic::RestorePixels(img);
    benchpic::CountPixels(state, img);
}
BENCHMARK(BM_StrongBlurOpening)->Unit(benchmark::kMillisecond)->UseRealTime();

const benchpic::ImageOp kFilters[] = {
    {"Median3x3", [](CQzImage& img) { img.RemoveNoise(); }},
    // The median of the (2r + 1)^2 window.
    {"RankMedian/1", [](CQzImage& img) { img.ApplyRankFilter(1, 9 / 2); }},
    {"RankMedian/3", [](CQzImage& img) { img.ApplyRankFilter(3, 49 / 2); }},
    {"BrightnessMaxDisc/3", [](CQzImage& img) { img.BrightnessMax(3, 0); }},
    {"BrightnessMaxDisc/20", [](CQzImage& img) { img.BrightnessMax(20, 0); }},
    {"UnsharpMask3x3", [](CQzImage& img) { img.UnsharpMask(Blur3().cells, 3, Blur3().sum, 1.5f); }},
    {"ChangeHSB", [](CQzImage& img) { img.ChangeHSB(30, 20, 10); }},
    {"Levels", [](CQzImage& img) { img.ChangeLevels(0, 255, 16, 239, 0); }},
};
[[maybe_unused]] const bool kFiltersRegistered = benchpic::RegisterImageOps("BM_", Image, kFilters, kTiming);

int Dump(const std::string& folder)
{
    CQzImage& img = Image();
    bool ok = WritePpm(folder + "/in.ppm", img, img.srcPixels);
    img.Convolve(Blur3().cells, 3, Blur3().sum);
    ok = WritePpm(folder + "/ours_blur3.ppm", img, img.pixels) && ok;
    img.Convolve(Blur11().cells, 11, Blur11().sum);
    ok = WritePpm(folder + "/ours_conv11.ppm", img, img.pixels) && ok;
    img.RemoveNoise();
    ok = WritePpm(folder + "/ours_median.ppm", img, img.pixels) && ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string dump = benchpic::TakeOption(argc, argv, "--dump");
    if (!dump.empty())
        return Dump(dump);
    return benchpic::RunBenchmarks(argc, argv);
}
