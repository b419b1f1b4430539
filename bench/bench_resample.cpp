// Speed of the two resamplings every frame photo of the sheet layout goes
// through: the bilinear stretch to the frame's aspect ratio and the block
// average down to the frame size. bench/resample.sh runs this beside
// ImageMagick's convert -resize on the same sizes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "image/QzImage.h"

namespace {

// A photo-like test picture: a smooth gradient with some noise, so neither
// operation sees a uniform area.
void FillPicture(CQzImage& im)
{
    uint32_t state = 12345;
    const int stride = im.Stride();
    for (int y = 0; y < im.height; ++y) {
        BYTE* row = im.pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < im.width; ++x) {
            state = state * 214013u + 2531011u;
            const int noise = static_cast<int>((state >> 16) & 31);
            row[x * 3 + 0] = static_cast<BYTE>((x / 16 + noise) & 255);
            row[x * 3 + 1] = static_cast<BYTE>((y / 16 + noise) & 255);
            row[x * 3 + 2] = static_cast<BYTE>(((x + y) / 32 + noise) & 255);
        }
    }
}

void RunResize(benchmark::State& state, int w, int h, int w2, int h2, bool bilinear)
{
    CQzImage im(w, h, 0, 0, 0);
    FillPicture(im);
    im.CopyPixelsToSource();
    for (auto _ : state) {
        im.width = w;   // the source layer keeps the old size
        im.height = h;
        if (bilinear)
            im.ResizeBilinear(w2, h2);
        else
            im.ShrinkAverage(w2, h2);
        benchmark::DoNotOptimize(im.pixels);
        benchmark::ClobberMemory();
    }
    im.FreeSource();
}

void BM_ResizeBilinear_4000x3000_to_4000x2666(benchmark::State& state)
{
    RunResize(state, 4000, 3000, 4000, 2666, true);
}
void BM_ShrinkAverage_4000x4000_to_708x708(benchmark::State& state)
{
    RunResize(state, 4000, 4000, 708, 708, false);
}

}  // namespace

BENCHMARK(BM_ResizeBilinear_4000x3000_to_4000x2666)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShrinkAverage_4000x4000_to_708x708)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
