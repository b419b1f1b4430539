#pragma once
// Rows of an image operation handed to the row threads in blocks, with the
// per-row step (a progress step or the message pump) kept on the calling
// thread.
#include <algorithm>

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

}  // namespace rowblocks
