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

#include <jpeglib.h>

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
    jpeg_compress_struct ci;
    jpeg_error_mgr err;
    ci.err = jpeg_std_error(&err);
    jpeg_create_compress(&ci);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    jpeg_stdio_dest(&ci, f);
    ci.image_width = kWidth;
    ci.image_height = kHeight;
    ci.input_components = 3;
    ci.in_color_space = JCS_RGB;
    jpeg_set_defaults(&ci);
    jpeg_set_quality(&ci, 90, TRUE);
    jpeg_start_compress(&ci, TRUE);
    std::vector<JSAMPLE> row(kWidth * 3);
    unsigned noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = static_cast<int>((noise >> 16) & 15);
            row[x * 3 + 0] = static_cast<JSAMPLE>((x / 16 + y / 24 + n) & 0xFF);
            row[x * 3 + 1] = static_cast<JSAMPLE>(((x * y) / 40000 + n) & 0xFF);
            row[x * 3 + 2] = static_cast<JSAMPLE>((255 - y / 12 + n) & 0xFF);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&ci, &r, 1);
    }
    jpeg_finish_compress(&ci);
    jpeg_destroy_compress(&ci);
    std::fclose(f);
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
    for (auto _ : state) {
        jpeg_decompress_struct ci;
        jpeg_error_mgr err;
        ci.err = jpeg_std_error(&err);
        jpeg_create_decompress(&ci);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        jpeg_stdio_src(&ci, f);
        jpeg_read_header(&ci, TRUE);
        jpeg_start_decompress(&ci);
        const size_t stride = static_cast<size_t>(ci.output_width) * ci.output_components;
        std::unique_ptr<JSAMPLE[]> fresh(keepBuffer ? nullptr : new JSAMPLE[stride * ci.output_height]);
        JSAMPLE* out = keepBuffer ? kept.get() : fresh.get();
        while (ci.output_scanline < ci.output_height) {
            JSAMPROW r = out + static_cast<size_t>(ci.output_scanline) * stride;
            jpeg_read_scanlines(&ci, &r, 1);
        }
        jpeg_finish_decompress(&ci);
        jpeg_destroy_decompress(&ci);
        std::fclose(f);
        benchmark::DoNotOptimize(out);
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
    LoadIK5Library();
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
    FreeIK5Library();
    std::remove(Fixture().c_str());
    benchmark::Shutdown();
    return 0;
}
