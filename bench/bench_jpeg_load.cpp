// Loading a large JPEG through the image object (codec module, packed
// bitmap, copy into the layer) against libjpeg-turbo's own decode of the
// same file in the same run. The ratio of the two is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A photo-like 4000 x 3000 picture: smooth gradients with fine texture, so
// the entropy decoder has real work. Written once at quality 90.
std::string MakeFixture()
{
    const std::string path = (std::filesystem::temp_directory_path() / "quillora-bench-4000x3000.jpg").string();
    if (!benchpic::WriteTexturedPhoto(path, kWidth, kHeight)) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return path;
}

const std::string& Fixture()
{
    static const std::string path = MakeFixture();
    return path;
}

void BM_LoadImageFile(benchmark::State& state)
{
    const std::string& path = Fixture();
    for (auto _ : state) {
        CQzImage img;
        if (!img.LoadImageFile(path)) {
            state.SkipWithError("LoadImageFile failed (codec modules missing?)");
            break;
        }
        benchmark::DoNotOptimize(img.pixels);
    }
}

// The codec module's part alone: decode into a packed bitmap and release it.
void BM_Ik5FileLoad(benchmark::State& state)
{
    const std::string& path = Fixture();
    for (auto _ : state) {
        HGLOBAL h = Ik5().FileLoad ? Ik5().FileLoad(path.c_str(), 0, 0, "", "", "") : nullptr;
        if (!h) {
            state.SkipWithError("IK5FileLoad failed (codec modules missing?)");
            break;
        }
        benchmark::DoNotOptimize(h);
        Ik5().FreeMemory(h);
    }
}

// What a program using libjpeg-turbo alone does: decode every scanline into
// an RGB buffer of its own (fresh, or one kept from earlier runs: the pure
// decoding time, no page faults).
void LibjpegDecode(benchmark::State& state, bool keepBuffer)
{
    const std::string& path = Fixture();
    std::unique_ptr<JSAMPLE[]> kept(new JSAMPLE[static_cast<size_t>(kWidth) * kHeight * 3]);
    std::memset(kept.get(), 0, static_cast<size_t>(kWidth) * kHeight * 3);
    std::unique_ptr<JSAMPLE[]> fresh;
    for (auto _ : state) {
        JSAMPLE* out = kept.get();
        benchpic::DecodeJpeg(path, JCS_RGB, [&](int y, int width) {
            const size_t stride = static_cast<size_t>(width) * 3;
            if (y == 0 && !keepBuffer) {
                fresh.reset(new JSAMPLE[stride * kHeight]);
                out = fresh.get();
            }
            return out + static_cast<size_t>(y) * stride;
        });
        benchmark::DoNotOptimize(out);
        fresh.reset();
    }
}

void BM_LibjpegDecode(benchmark::State& state) { LibjpegDecode(state, false); }
void BM_LibjpegDecodeKeptBuffer(benchmark::State& state) { LibjpegDecode(state, true); }

BENCHMARK(BM_LoadImageFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Ik5FileLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibjpegDecodeKeptBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the mean real time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchpic::Codecs codecs;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto load = reporter.times.find("BM_LoadImageFile/min_time:2.000");
    const auto bare = reporter.times.find("BM_LibjpegDecode/min_time:2.000");
    const auto kept = reporter.times.find("BM_LibjpegDecodeKeptBuffer/min_time:2.000");
    if (load != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
        std::printf("LoadImageFile / libjpeg-turbo decode (own fresh buffer) = %.3f (target < 1.3)\n",
                    load->second / bare->second);
    if (load != reporter.times.end() && kept != reporter.times.end() && kept->second > 0)
        std::printf("LoadImageFile / libjpeg-turbo decode (kept buffer)      = %.3f\n", load->second / kept->second);
    std::remove(Fixture().c_str());
    benchmark::Shutdown();
    return 0;
}
