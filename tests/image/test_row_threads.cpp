// The row threads: every row once, whatever the split; nested and failing
// jobs; the progress steps of a shared job, all on the calling thread.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "image/RowBlocks.h"
#include "image/RowThreads.h"

TEST(RowThreads, EveryRowExactlyOnce)
{
    for (int rows : {1, 2, 3, 15, 16, 17, 255, 1000}) {
        SCOPED_TRACE(rows);
        std::vector<std::atomic<int>> hits(static_cast<size_t>(rows));
        ParallelRows(rows, [&](int b, int e) {
            ASSERT_LT(b, e);
            for (int r = b; r < e; ++r)
                hits[static_cast<size_t>(r)].fetch_add(1);
        }, 2);
        for (int r = 0; r < rows; ++r)
            EXPECT_EQ(hits[static_cast<size_t>(r)].load(), 1) << r;
    }
}

TEST(RowThreads, NestedJobRunsWithoutDeadlock)
{
    std::atomic<int> inner{0};
    ParallelRows(64, [&](int b, int e) {
        ParallelRows(e - b, [&](int ib, int ie) { inner.fetch_add(ie - ib); }, 2);
    }, 2);
    EXPECT_EQ(inner.load(), 64);
}

TEST(RowThreads, ExceptionReachesTheCallerAndThePoolStaysUsable)
{
    EXPECT_THROW(ParallelRows(64, [](int b, int e) {
        if (b <= 63 && 63 < e)
            throw std::runtime_error("row 63");
    }, 2), std::runtime_error);
    std::atomic<int> rows{0};
    ParallelRows(64, [&](int b, int e) { rows.fetch_add(e - b); }, 2);
    EXPECT_EQ(rows.load(), 64);
}

// Every row once and every step on the calling thread, each taken only once
// its share of rows is done, all of them before the call returns: rows that
// do not divide into the claims, more steps than rows, fewer, none, and a
// job too small to share.
TEST(RowThreads, SteppedJobTakesEveryStepOnTheCallingThreadAfterItsRows)
{
    const struct {
        int rows;
        long long steps;
        bool parallel;
    } cases[] = {{1000, 1000, true}, {211, 633, true}, {3001, 17, true}, {97, 0, true},
                 {1, 1, true},       {5, 15, false},   {0, 4, true}};
    const std::thread::id caller = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.steps << " steps");
        std::vector<std::atomic<int>> hits(static_cast<size_t>(c.rows));
        std::atomic<int> done{0};
        long long taken = 0;
        bool offCaller = false, early = false;
        rowblocks::RunStepped(
            c.rows, c.parallel, c.steps,
            [&] {
                offCaller |= std::this_thread::get_id() != caller;
                ++taken;
                // Step k (from 1) is owed once k / steps of the rows are done.
                early |= taken * c.rows > c.steps * done.load();
            },
            [&](int b, int e) {
                ASSERT_LT(b, e);
                for (int r = b; r < e; ++r)
                    hits[static_cast<size_t>(r)].fetch_add(1);
                done.fetch_add(e - b);
            });
        EXPECT_EQ(taken, c.steps);
        EXPECT_FALSE(offCaller);
        EXPECT_FALSE(early);
        for (int r = 0; r < c.rows; ++r)
            ASSERT_EQ(hits[static_cast<size_t>(r)].load(), 1) << r;
    }
}

// A failing run reaches the caller without a hang, whichever thread holds
// it, and the pool takes the next job.
TEST(RowThreads, SteppedJobPassesAFailureOn)
{
    for (int failing : {0, 500, 999}) {
        SCOPED_TRACE(failing);
        long long taken = 0;
        EXPECT_THROW(rowblocks::RunStepped(1000, true, 1000, [&] { ++taken; },
                                           [&](int b, int e) {
                                               if (b <= failing && failing < e)
                                                   throw std::runtime_error("row");
                                           }),
                     std::runtime_error);
        EXPECT_LT(taken, 1000);
    }
    std::atomic<int> rows{0};
    rowblocks::RunStepped(1000, true, 0, [] {}, [&](int b, int e) { rows.fetch_add(e - b); });
    EXPECT_EQ(rows.load(), 1000);
}

// The calling thread runs first() once and then helps with the items: every
// item once, for any count, shared or not.
TEST(RowThreads, ItemsAfterTheCallersFirstStepRunOnce)
{
    const std::thread::id caller = std::this_thread::get_id();
    for (int n : {0, 1, 2, 63, 64, 1000}) {
        for (bool parallel : {true, false}) {
            SCOPED_TRACE(testing::Message() << n << (parallel ? " shared" : " alone"));
            std::vector<std::atomic<int>> hits(static_cast<size_t>(n));
            int firsts = 0;
            bool offCaller = false;
            rowblocks::RunAfterFirst(
                n, parallel,
                [&] {
                    ++firsts;
                    offCaller |= std::this_thread::get_id() != caller;
                },
                [&](int b, int e) {
                    for (int i = b; i < e; ++i)
                        hits[static_cast<size_t>(i)].fetch_add(1);
                });
            EXPECT_EQ(firsts, 1);
            EXPECT_FALSE(offCaller);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1) << i;
        }
    }
}
