#pragma once
// A small pool of threads that shares the rows of an image operation.
#include <functional>

// Calls work(begin, end) on consecutive, non-overlapping ranges that cover
// rows [0, rows) and returns when all of them are done. The split depends
// only on the row count and the pool size; the calling thread takes a part
// itself. Small jobs (fewer than `minRows` rows), nested calls and calls
// while another thread uses the pool run on the calling thread alone. The
// work must not touch widgets or the message pump: it may run on another
// thread. An exception thrown by any part reaches the caller once every part
// has ended.
void ParallelRows(int rows, const std::function<void(int, int)>& work, int minRows = 16);

// The number of threads ParallelRows spreads a job over (the caller included).
int RowThreadCount();
