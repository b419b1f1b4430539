// The editor's history on a 6000 x 4000 image: writing and restoring one
// snapshot against one plain copy of the same file in the same folder, and
// the latency of undo and redo (through the command routing) against one
// LoadSnapshot of the same file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/VelmoraDoc.h"
#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "image/QzImage.h"
#include "platform/ui/Command.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

using benchpic::FillBytes;

bool SameFiles(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

std::string Folder() { return g_pDoc->GetWorkFolder(); }

void BM_SnapshotWriteRestore(benchmark::State& state)
{
    CQzImage image(kWidth, kHeight, 0, 0, 0);
    FillBytes(image, 1);
    const std::string path = Folder() + "/bench_snapshot.tmp";
    for (auto _ : state) {
        image.SaveSnapshot(path);
        image.LoadSnapshot(path);
        benchmark::DoNotOptimize(image.pixels);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SnapshotWriteRestore)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

// The two halves alone, to show where the time goes.
void BM_SnapshotWriteOnly(benchmark::State& state)
{
    CQzImage image(kWidth, kHeight, 0, 0, 0);
    FillBytes(image, 1);
    const std::string path = Folder() + "/bench_snapshot.tmp";
    for (auto _ : state)
        image.SaveSnapshot(path);
}
BENCHMARK(BM_SnapshotWriteOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainCopy(benchmark::State& state)
{
    CQzImage image(kWidth, kHeight, 0, 0, 0);
    FillBytes(image, 1);
    const std::string path = Folder() + "/bench_snapshot.tmp";
    const std::string copy = Folder() + "/bench_copy.tmp";
    image.SaveSnapshot(path);
    for (auto _ : state)
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    if (!SameFiles(path, copy))
        state.SkipWithError("the copy differs from the snapshot");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(copy));
    std::filesystem::remove(copy);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

// A history of two steps; undo and redo alternate, each timed alone.
void BM_UndoRedo(benchmark::State& state)
{
    CVelmoraDoc* doc = g_pDoc;
    if (!doc->m_image) {
        doc->m_image = new CQzImage(kWidth, kHeight, 0, 0, 0);
        FillBytes(*doc->m_image, 1);
        doc->CommitSnapshot("0");
        FillBytes(*doc->m_image, 2);
        doc->CommitSnapshot("1");
    }
    for (auto _ : state) {
        const UINT id = doc->m_history_pos == doc->m_history_count ? 32884 : 32885;
        const int before = doc->m_history_pos;
        const auto t0 = std::chrono::steady_clock::now();
        SendCommand(id);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (doc->m_history_pos == before) {
            state.SkipWithError("the command did not move the history");
            break;
        }
    }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadSnapshot(benchmark::State& state)
{
    const std::string path = g_pDoc->GetSnapshotPath(0);
    CQzImage image;
    for (auto _ : state) {
        image.LoadSnapshot(path);
        benchmark::DoNotOptimize(image.pixels);
    }
}
BENCHMARK(BM_LoadSnapshot)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Settings and work folder of this run only, in BENCH_DIR when it is set
    // (the run's usual place is the per-user runtime folder, a memory file
    // system).
    benchpic::ProgramRun run(argc, argv, benchpic::RunFolder());
    if (!run)
        return 1;
    const int rc = benchpic::RunBenchmarks(argc, argv);
    std::filesystem::remove(Folder() + "/bench_snapshot.tmp");
    return rc;
}
