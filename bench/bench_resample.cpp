// Speed of the two resamplings every frame photo of the sheet layout goes
// through: the bilinear stretch to the frame's aspect ratio and the block
// average down to the frame size. bench/resample.sh runs this beside libvips
// and ImageMagick doing the same resampling on the same sizes.
//
// With --dump=<folder> the program writes its two inputs and our two results
// as binary PPM files, top row first (photo.ppm, ours_bilinear.ppm,
// square.ppm, ours_shrink.ppm), so the script can compare the peers'
// outputs with ours.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "image/QzImage.h"

namespace {

using benchpic::FillSmoothNoise;
using benchpic::WritePpm;

// A w x h picture with its source layer, resampled in place to w2 x h2.
void Resize(CQzImage& im, int w2, int h2, bool bilinear)
{
    if (bilinear)
        im.ResizeBilinear(w2, h2);
    else
        im.ShrinkAverage(w2, h2);
}

void RunResize(benchmark::State& state, int w, int h, int w2, int h2, bool bilinear)
{
    CQzImage im(w, h, 0, 0, 0);
    FillSmoothNoise(im);
    im.CopyPixelsToSource();
    for (auto _ : state) {
        im.width = w;   // the source layer keeps the old size
        im.height = h;
        Resize(im, w2, h2, bilinear);
        benchmark::DoNotOptimize(im.pixels);
        benchmark::ClobberMemory();
    }
    im.FreeSource();
}

void BM_ResizeBilinear_4000x3000_to_4000x2666(benchmark::State& state) { RunResize(state, 4000, 3000, 4000, 2666, true); }
void BM_ShrinkAverage_4000x4000_to_708x708(benchmark::State& state) { RunResize(state, 4000, 4000, 708, 708, false); }

// The w x h input as <in>.ppm and our result as ours_<out>.ppm.
bool DumpResize(const std::string& folder, const char* in, const char* out, int w, int h, int w2, int h2, bool bilinear)
{
    CQzImage im(w, h, 0, 0, 0);
    FillSmoothNoise(im);
    const bool input = WritePpm(folder + "/" + in + ".ppm", im, im.pixels);
    im.CopyPixelsToSource();
    Resize(im, w2, h2, bilinear);
    return WritePpm(folder + "/ours_" + out + ".ppm", im, im.pixels) && input;
}

int Dump(const std::string& folder)
{
    const bool photo = DumpResize(folder, "photo", "bilinear", 4000, 3000, 4000, 2666, true);
    const bool square = DumpResize(folder, "square", "shrink", 4000, 4000, 708, 708, false);
    return photo && square ? 0 : 1;
}

}  // namespace

BENCHMARK(BM_ResizeBilinear_4000x3000_to_4000x2666)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShrinkAverage_4000x4000_to_708x708)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    const std::string dump = benchpic::TakeOption(argc, argv, "--dump");
    if (!dump.empty())
        return Dump(dump);
    return benchpic::RunBenchmarks(argc, argv);
}
