/*
 * Splits a row range across a process-wide pool of threads that is built on first use; the calling
 * thread runs part 0 and each worker runs a fixed part number. Run publishes a job under m_mutex
 * and bumps a job counter that wakes the workers. It then runs its own part and waits until every
 * worker has counted down the pending count. Only then does it clear the shared work pointer and
 * rethrow the first failure. m_use admits one job at a time, and when the pool is busy or the call
 * is nested, ParallelRows runs the whole range on the caller.
 */
#include "image/RowThreads.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Workers wait for a new job number, run their part and count down.
class RowPool {
public:
    explicit RowPool(int threads) : m_threads(threads)
    {
        // Workers take parts 1 to threads-1, because part 0 is the caller's; a pool of one thread
        // starts no worker.
        for (int i = 1; i < m_threads; ++i)
            m_workers.emplace_back([this, i] { Worker(i); });
    }

    ~RowPool()
    {
        {
            // The quit flag is set under the lock so that a worker between checking its wait
            // predicate and sleeping cannot miss it.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_workers)
            t.join();
    }

    int Threads() const { return m_threads; }

    // False when the pool is busy (another thread, or a nested call).
    bool Run(int rows, const std::function<void(int, int)>& work)
    {
        // This is checked before m_use because during its own part the caller's thread already
        // holds m_use, and std::mutex may not be locked again by the thread that owns it.
        thread_local bool inJob = false;   // a nested call from the caller's part
        if (inJob)
            return false;
        std::unique_lock<std::mutex> use(m_use, std::try_to_lock);
        if (!use.owns_lock())
            return false;
        inJob = true;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_work = &work;
            m_rows = rows;
            // Every worker counts down even when its part is empty, so the count always starts at
            // threads-1.
            m_pending = m_threads - 1;
            // Workers wait for this counter to change, so a spurious wakeup never reruns an old
            // job.
            ++m_job;
        }
        m_wake.notify_all();
        // The other parts use `work` until they are done: wait for them
        // also when the caller's own part throws.
        std::exception_ptr failure;
        try {
            RunPart(0, rows, work);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Workers hold a pointer to the caller's `work`, so it must stay valid until the last
            // of them has counted down.
            m_done.wait(lock, [this] { return m_pending == 0; });
            m_work = nullptr;
            // The caller's own exception takes precedence over any worker's.
            if (!failure)
                failure = m_failure;
            m_failure = nullptr;
        }
        inJob = false;
        if (failure)
            std::rethrow_exception(failure);
        return true;
    }

private:
    void RunPart(int part, int rows, const std::function<void(int, int)>& work) const
    {
        // With rows 10 and 4 threads the parts are [0,2), [2,5), [5,7) and [7,10); the long long
        // product keeps rows*part from overflowing int.
        const int begin = static_cast<int>(static_cast<long long>(rows) * part / m_threads);
        const int end = static_cast<int>(static_cast<long long>(rows) * (part + 1) / m_threads);
        if (begin < end)
            work(begin, end);
    }

    void Worker(int part)
    {
        unsigned long long seen = 0;
        for (;;) {
            const std::function<void(int, int)>* work;
            int rows;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Both `seen` and m_job start at 0, so no worker runs before the first job.
                m_wake.wait(lock, [&] { return m_quit || m_job != seen; });
                if (m_quit)
                    return;
                seen = m_job;
                work = m_work;
                rows = m_rows;
            }
            std::exception_ptr failure;
            try {
                RunPart(part, rows, *work);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (failure && !m_failure)
                    m_failure = failure;   // handed to the caller
                --m_pending;
            }
            // Only the thread inside Run waits on m_done, so one notification suffices.
            m_done.notify_one();
        }
    }

    const int m_threads;
    std::vector<std::thread> m_workers;
    std::mutex m_use;     // one job at a time
    std::mutex m_mutex;   // guards the job fields below
    std::condition_variable m_wake, m_done;
    const std::function<void(int, int)>* m_work = nullptr;
    int m_rows = 0;
    int m_pending = 0;
    unsigned long long m_job = 0;
    std::exception_ptr m_failure;   // the first exception of a worker's part
    bool m_quit = false;
};

int PoolSize()
{
    const unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency may report 0; clamping gives between 1 and 8 threads.
    return static_cast<int>(std::clamp(hw, 1u, 8u));
}

RowPool& Pool()
{
    // Initialising a function-local static is thread-safe, and the pool lives until static
    // destruction.
    static RowPool pool(PoolSize());
    return pool;
}

}  // namespace

int RowThreadCount() { return Pool().Threads(); }

void ParallelRows(int rows, const std::function<void(int, int)>& work, int minRows)
{
    if (rows <= 0)
        return;
    // When Run refuses, the caller does all the rows itself.
    if (rows < minRows || Pool().Threads() < 2 || !Pool().Run(rows, work))
        work(0, rows);
}
