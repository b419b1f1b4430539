#pragma once
// Rows of an image operation handed to the row threads, with the per-row
// step (a progress step or the message pump) kept on the calling thread:
// in blocks, the steps of a block taken before it (Run), or in runs claimed
// one after another, the steps taken as the rows get done (RunStepped, and
// RunClaimed for items other than runs of rows).
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "image/RowThreads.h"

namespace rowblocks {

// Rows per block of an operation that takes a step before each row: the
// calling thread takes the steps of a block, then the rows of the block are
// shared among the row threads. A block of a photo-sized job takes a few
// milliseconds; smaller blocks would spend their time waking the threads.
constexpr int kBlockRows = 256;

// Whether a job of w x h values is large enough to be worth the row threads.
inline bool Worthwhile(long long w, long long h) { return w * h >= (1 << 16); }

// Runs rowRange(begin, end) over rows [0, rows) in blocks; beforeRow() runs
// on the calling thread once before each row of a block is computed. Each
// row must be computed by the same code whichever range holds it, so the
// result does not depend on the split.
template <typename BeforeRow, typename RowRange>
void Run(int rows, bool parallel, BeforeRow&& beforeRow, const RowRange& rowRange, int minRows = 2)
{
    for (int y0 = 0; y0 < rows; y0 += kBlockRows) {
        const int y1 = std::min(rows, y0 + kBlockRows);
        for (int y = y0; y < y1; ++y)
            beforeRow();
        if (parallel)
            ParallelRows(y1 - y0, [&](int b, int e) { rowRange(y0 + b, y0 + e); }, minRows);
        else
            rowRange(y0, y1);
    }
}

// The same without a per-row step: one split over all rows.
template <typename RowRange>
void RunQuiet(int rows, bool parallel, const RowRange& rowRange, int minRows = 2)
{
    if (rows <= 0)
        return;
    if (parallel)
        ParallelRows(rows, [&](int b, int e) { rowRange(b, e); }, minRows);
    else
        rowRange(0, rows);
}

// Runs work(i, i + 1) for every item i of [0, n), the items claimed one
// after another by the row threads; the calling thread first runs first()
// and then claims items as well. So a first() that takes progress steps
// (on the calling thread, as they must be) holds no row thread: the others
// start on the items meanwhile. Every item is run once, all of them before
// RunAfterFirst returns.
template <typename First, typename Work>
void RunAfterFirst(int n, bool parallel, First&& first, const Work& work)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> next{0};
    auto part = [&](int, int) {
        if (std::this_thread::get_id() == caller)
            first();
        for (int i = next.fetch_add(1); i < n; i = next.fetch_add(1))
            work(i, i + 1);
    };
    if (parallel && n >= 2)
        ParallelRows(RowThreadCount(), part, 1);
    else
        part(0, 1);
}

// The progress steps of a job whose rows are done on any thread, taken on
// the calling thread only: a step may draw the main bar, and a drawing must
// neither happen off the user-interface thread nor hold a row thread. The
// job's `steps` steps are spread over its `rows` rows in proportion to the
// rows done, so the bar moves through the same positions in the same order
// as when every step came before its row, only a little later.
class StepLedger {
public:
    StepLedger(int rows, long long steps) : rows_(rows), steps_(steps) {}

    // Any thread: n more rows are done.
    void Done(int n)
    {
        done_.fetch_add(n, std::memory_order_release);
        done_.notify_one();
    }

    // Any thread: the job failed; the calling thread stops waiting for rows.
    void Fail()
    {
        failed_.store(true, std::memory_order_release);
        done_.fetch_add(1, std::memory_order_release);   // wakes a waiting caller
        done_.notify_one();
    }

    // The calling thread: the steps owed for the rows done so far.
    template <typename Step>
    void TakeDue(Step& step)
    {
        if (!failed_.load(std::memory_order_acquire))
            TakeFor(done_.load(std::memory_order_acquire), step);
    }

    // The calling thread: every remaining step, each as its rows get done.
    // Returns at once, the rest untaken, when the job failed.
    template <typename Step>
    void TakeAll(Step& step)
    {
        for (;;) {
            if (failed_.load(std::memory_order_acquire))
                return;
            const int done = done_.load(std::memory_order_acquire);
            TakeFor(done, step);
            if (done >= rows_)
                return;
            done_.wait(done, std::memory_order_acquire);
        }
    }

private:
    template <typename Step>
    void TakeFor(int done, Step& step)
    {
        const long long due = rows_ <= 0 || done >= rows_ ? steps_ : steps_ * done / rows_;
        for (; taken_ < due; ++taken_)
            step();
    }

    const int rows_;
    const long long steps_;
    long long taken_ = 0;   // the calling thread's alone
    std::atomic<int> done_{0};
    std::atomic<bool> failed_{false};
};

// Rows per claim of RunStepped: enough claims for the threads to even out
// (a loaded machine lends them unequal time) and for the bar to move, each
// of at least minRows rows.
inline int ClaimRows(int rows, int minRows)
{
    const int parts = 8 * RowThreadCount();
    return std::max({1, minRows, (rows + parts - 1) / parts});
}

// Runs work(i, onCaller) for every item i of [0, n), the items claimed one
// after another by the row threads, the calling thread among them (onCaller
// tells a call on it). Work tells the ledger the rows it has done; the
// calling thread takes the steps owed before each item it claims (work may
// take them within its item too, onCaller) and, once every item is claimed,
// the rest as the rows get done. So the steps hold no row thread, and all of
// them are taken, in order, before RunClaimed returns. An exception of any
// item stops the claims and reaches the caller once every thread has stopped
// (the steps of the rows not done are then not taken).
template <typename Step, typename Work>
void RunClaimed(int n, bool parallel, StepLedger& ledger, Step& step, const Work& work)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto part = [&](int, int) {
        const bool onCaller = std::this_thread::get_id() == caller;
        while (!stop.load(std::memory_order_relaxed)) {
            if (onCaller)
                ledger.TakeDue(step);
            const int i = next.fetch_add(1);
            if (i >= n)
                break;
            try {
                work(i, onCaller);
            } catch (...) {
                {
                    std::lock_guard<std::mutex> lock(failureLock);
                    if (!failure)
                        failure = std::current_exception();
                }
                stop.store(true);
                ledger.Fail();
                break;
            }
        }
        if (onCaller)
            ledger.TakeAll(step);
    };
    if (parallel && n >= 2)
        ParallelRows(RowThreadCount(), part, 1);
    else
        part(0, 1);
    if (failure)
        std::rethrow_exception(failure);
}

// Runs rowRange(begin, end) over rows [0, rows) and takes step() `steps`
// times on the calling thread, spread over the rows as they get done (see
// StepLedger): the rows are claimed in runs (RunClaimed). Each row must be
// computed by the same code whichever run holds it, so the result does not
// depend on the split.
template <typename Step, typename RowRange>
void RunStepped(int rows, bool parallel, long long steps, Step&& step, const RowRange& rowRange, int minRows = 2)
{
    StepLedger ledger(std::max(rows, 0), steps);
    if (rows <= 0) {
        ledger.TakeAll(step);
        return;
    }
    const int claim = ClaimRows(rows, minRows);
    RunClaimed((rows + claim - 1) / claim, parallel && rows >= 2 * claim, ledger, step, [&](int i, bool) {
        const int y0 = i * claim;
        const int y1 = std::min(rows, y0 + claim);
        rowRange(y0, y1);
        ledger.Done(y1 - y0);
    });
}

}  // namespace rowblocks
