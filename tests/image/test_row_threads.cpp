// The row threads: every row once, whatever the split; nested and failing jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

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
