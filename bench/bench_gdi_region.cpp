// Cost of the polygon region test the cell effects make once per pixel,
// against a trivial per-pixel effect over the same 2000 x 2000 picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

constexpr int kSide = 2000;

// A hexagon that fills most of the picture, as the hexagon hue gradient
// makes, and a self-crossing star.
const POINT kHexagon[] = {{1000, 50}, {1900, 520}, {1900, 1480}, {1000, 1950}, {100, 1480}, {100, 520}};
const POINT kStar[] = {{1000, 100}, {1530, 1810}, {80, 740}, {1920, 740}, {470, 1810}};

void PtInRegionEveryPixel(benchmark::State& state, const POINT* points, int count, int mode)
{
    CRgn region;
    region.CreatePolygonRgn(points, count, mode);
    for (auto _ : state) {
        int inside = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                inside += region.PtInRegion(x, y);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_PtInRegion_Hexagon(benchmark::State& state) { PtInRegionEveryPixel(state, kHexagon, 6, ALTERNATE); }
BENCHMARK(BM_PtInRegion_Hexagon)->Unit(benchmark::kMillisecond);

void BM_PtInRegion_Star(benchmark::State& state) { PtInRegionEveryPixel(state, kStar, 5, ALTERNATE); }
BENCHMARK(BM_PtInRegion_Star)->Unit(benchmark::kMillisecond);

// Building the region once (the effects build one per cell).
void CreateRegion(benchmark::State& state, const POINT* points, int count)
{
    for (auto _ : state) {
        CRgn region;
        region.CreatePolygonRgn(points, count, ALTERNATE);
        benchmark::DoNotOptimize(&region);
    }
}

void BM_CreatePolygonRgn_Hexagon(benchmark::State& state) { CreateRegion(state, kHexagon, 6); }
BENCHMARK(BM_CreatePolygonRgn_Hexagon)->Unit(benchmark::kMicrosecond);

// A glass facet of the default size (a = b = 10): the effects build two of
// these per block.
const POINT kFacet[] = {{100, 200}, {110, 200}, {105, 210}};

void BM_CreatePolygonRgn_SmallFacet(benchmark::State& state) { CreateRegion(state, kFacet, 3); }
BENCHMARK(BM_CreatePolygonRgn_SmallFacet)->Unit(benchmark::kMicrosecond);

// Reference: the lightest effect there is, the luma of each 24-bit pixel
// in double precision written back as grey.
void BM_ReferenceGreyEffect(benchmark::State& state)
{
    const int stride = (kSide * 3 + 3) & ~3;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(stride) * kSide);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 7);
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y) {
            std::uint8_t* p = pixels.data() + static_cast<size_t>(y) * stride;
            for (int x = 0; x < kSide; ++x, p += 3) {
                const int g = static_cast<int>(0.11 * p[0] + 0.59 * p[1] + 0.30 * p[2]);
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(g);
            }
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ReferenceGreyEffect)->Unit(benchmark::kMillisecond);

// Reference: a 3 x 3 blur as the convolution effects compute it (sums per
// channel from 0, divided by the divisor, clamped), edges left out.
void BM_ReferenceBlur3x3(benchmark::State& state)
{
    const int stride = (kSide * 3 + 3) & ~3;
    std::vector<std::uint8_t> src(static_cast<size_t>(stride) * kSide), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint8_t>(i * 13);
    static const int kernel[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    for (auto _ : state) {
        for (int y = 1; y < kSide - 1; ++y) {
            for (int x = 1; x < kSide - 1; ++x) {
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int r = 0; r < 3; ++r)
                        for (int k = 0; k < 3; ++k)
                            sum += kernel[r * 3 + k] * src[static_cast<size_t>(y - 1 + r) * stride + (x - 1 + k) * 3 + c];
                    const int v = sum / 16;
                    dst[static_cast<size_t>(y) * stride + x * 3 + c] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
                }
            }
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ReferenceBlur3x3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
