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

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

bool WritePpm(const std::string& path, const CQzImage& img)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    std::vector<BYTE> row(static_cast<size_t>(img.width) * 3);
    for (int y = img.height - 1; y >= 0; --y) {
        const BYTE* p = img.pixels + static_cast<size_t>(y) * img.Stride();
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
    bool ok = true;
    CQzImage photo(4000, 3000, 0, 0, 0);
    FillPicture(photo);
    ok = WritePpm(folder + "/photo.ppm", photo) && ok;
    photo.CopyPixelsToSource();
    photo.ResizeBilinear(4000, 2666);
    ok = WritePpm(folder + "/ours_bilinear.ppm", photo) && ok;
    CQzImage square(4000, 4000, 0, 0, 0);
    FillPicture(square);
    ok = WritePpm(folder + "/square.ppm", square) && ok;
    square.CopyPixelsToSource();
    square.ShrinkAverage(708, 708);
    ok = WritePpm(folder + "/ours_shrink.ppm", square) && ok;
    return ok ? 0 : 1;
}

}  // namespace

BENCHMARK(BM_ResizeBilinear_4000x3000_to_4000x2666)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShrinkAverage_4000x4000_to_708x708)->Unit(benchmark::kMillisecond)->UseRealTime();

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
