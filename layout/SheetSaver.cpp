/*
 * Turns finished sheets, which are 40-byte bitmap headers followed by padded rows, into JPEG files
 * on one worker thread while the run fills the next sheet. Submit queues a job and starts the
 * worker on first use. Work writes each job in queue order and returns results through
 * TakeFinished. A provisional job is written under a hidden name and waits in Work until Confirm
 * or Discard reaches its entry in m_decisions. After the write, a sheet is kept as the spare for
 * TakeSpare or freed with its budget share released.
 */
#include "layout/SheetSaver.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "layout/PhotoAhead.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/AtomicFile.h"

namespace {
constexpr size_t kHeader = 40;

// Where a provisional sheet is written: hidden, beside its final name.
std::string ProvisionalPath(const std::string& path)
{
    // Example: "out/a.jpg" becomes "out/.a.jpg.part", and "a.jpg" with no slash becomes
    // ".a.jpg.part".
    const size_t slash = path.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, base) + "." + path.substr(base) + ".part";
}
}

void* AllocSheet(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const size_t stride = static_cast<size_t>(CQzImage::StrideFor(width));
    const size_t image = stride * static_cast<size_t>(height);
    void* sheet = std::malloc(kHeader + image);
    if (!sheet)
        return nullptr;
    BITMAPINFOHEADER* hd = static_cast<BITMAPINFOHEADER*>(sheet);
    // Zeroing first clears any header bytes that the assigned BitmapHeader result does not cover.
    std::memset(hd, 0, kHeader);
    *hd = BitmapHeader(width, height, 24);
    hd->biSizeImage = static_cast<DWORD>(image);
    WhitenSheet(sheet);
    return sheet;
}

void WhitenSheet(void* sheet)
{
    const BITMAPINFOHEADER* hd = static_cast<const BITMAPINFOHEADER*>(sheet);
    const int width = hd->biWidth, height = hd->biHeight;
    const size_t stride = static_cast<size_t>(CQzImage::StrideFor(width));
    unsigned char* rows = SheetRows(sheet);
    // The padding bytes of each row are set to zero. With a width of 1001, 3003 bytes are white
    // and the one byte of padding is zero.
    const size_t used = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        unsigned char* row = rows + static_cast<size_t>(y) * stride;
        std::memset(row, 255, used);
        std::memset(row + used, 0, stride - used);
    }
}

void FreeSheet(void* sheet) { std::free(sheet); }

unsigned char* SheetRows(void* sheet) { return static_cast<unsigned char*>(sheet) + kHeader; }

void PasteIntoSheet(void* sheet, int x, int y, int w, int h, const unsigned char* block)
{
    const BITMAPINFOHEADER* hd = static_cast<const BITMAPINFOHEADER*>(sheet);
    const int width = hd->biWidth, height = hd->biHeight;
    const size_t stride = static_cast<size_t>(CQzImage::StrideFor(width));
    const size_t blockStride = static_cast<size_t>(CQzImage::StrideFor(w));
    // The columns are clipped to the sheet. With x = -10, w = 100 and a sheet 50 wide, c0 = 10 and
    // c1 = 60, so block columns 10 to 59 land in sheet columns 0 to 49.
    const int c0 = std::max(0, -x);
    const int c1 = std::min(w, width - x);
    if (c1 <= c0)
        return;
    unsigned char* rows = SheetRows(sheet);
    for (int i = 0; i < h; ++i) {
        const int row = y + i;
        if (row < 0 || row >= height)
            continue;
        std::memcpy(rows + static_cast<size_t>(row) * stride + static_cast<size_t>(x + c0) * 3,
                    block + static_cast<size_t>(i) * blockStride + static_cast<size_t>(c0) * 3,
                    static_cast<size_t>(c1 - c0) * 3);
    }
}

SheetSaver::SheetSaver(LayoutMemoryBudget& budget) : m_budget(budget) {}

SheetSaver::~SheetSaver()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Closing lets Work return once the queue is empty. It also ends a provisional job's wait,
        // and an undecided job counts as not confirmed, so its file is unlinked and it is not
        // reported.
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    // The spare still holds its budget share, so it is given back here.
    if (m_spare) {
        FreeSheet(m_spare);
        m_budget.Release(m_spareBytes);
    }
}

void* SheetSaver::TakeSpare(size_t& bytes)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // (Never for a provisional sheet: its decision is the caller's.)
    m_changed.wait(lock, [&] { return m_spare || m_keptPending == 0 || Undecided(); });
    void* sheet = m_spare;
    bytes = m_spareBytes;
    m_spare = nullptr;
    m_spareBytes = 0;
    return sheet;
}

void SheetSaver::Submit(void* sheet, size_t bytes, std::string name, std::string path, PanePlan pane,
                        bool provisional)
{
    bool threaded = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(Job{sheet, bytes, std::move(name), std::move(path), pane, provisional});
        ++m_pending;
        // m_keptPending lets TakeSpare wait for a sheet that will come back as the spare.
        if (Keeps(bytes))
            ++m_keptPending;
        // One decision per provisional job, in queue order, so the front decision always belongs
        // to the oldest provisional job.
        if (provisional)
            m_decisions.push_back(Decision::Pending);
        if (!m_worker.joinable()) {
            try {
                m_worker = std::thread([this] { Work(); });
            } catch (const std::exception&) {
                threaded = false;   // no thread to be had: written here
            }
        }
    }
    m_changed.notify_all();
    // Here, a provisional sheet waits for its decision.
    if (!threaded && !provisional)
        WorkHere();
}

void SheetSaver::Confirm() { Decide(Decision::Confirmed); }
void SheetSaver::Discard() { Decide(Decision::Discarded); }

void SheetSaver::Decide(Decision decision)
{
    bool here = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!Undecided())
            return;
        m_decisions.back() = decision;
        // With no worker thread, the decided job is written on this thread.
        here = !m_worker.joinable();
    }
    m_changed.notify_all();
    if (here)
        WorkHere();
}

void SheetSaver::WorkHere()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Without m_closing, Work would wait forever on an empty queue. Setting it makes Work
        // return once every queued job is done.
        m_closing = true;
    }
    Work();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closing = false;
}

void SheetSaver::Work()
{
    for (;;) {
        Job job{};
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_closing || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;   // closing, and every sheet is written
            job.sheet = m_jobs.front().sheet;
            job.bytes = m_jobs.front().bytes;
            job.pane = m_jobs.front().pane;
            job.provisional = m_jobs.front().provisional;
            // Swapping moves the strings out instead of copying them while the lock is held.
            job.name.swap(m_jobs.front().name);
            job.path.swap(m_jobs.front().path);
            m_jobs.pop_front();
        }
        SheetWrite result;
        // A provisional sheet is written under a name of its own first.
        const std::string target = job.provisional ? ProvisionalPath(job.path) : job.path;
        try {
            result.name = job.name;
            result.path = job.path;
            const BITMAPINFOHEADER* hd = static_cast<const BITMAPINFOHEADER*>(job.sheet);
            const int W = hd->biWidth, H = hd->biHeight;
            if (job.pane.present) {
                int cw = 0, ch = 0;
                job.pane.CopyFor(W, H, result.panePageWidth, cw, ch);
                result.pane = ScaledPaneCopy(SheetRows(job.sheet), W, H, cw, ch);
            }
            // A missing codec entry point or a thrown exception leaves written false, so the sheet
            // is reported as not saved.
            if (Ik5().JpegFileSave)
                result.written =
                    Ik5().JpegFileSave(target.c_str(), job.sheet, 0, 100, 0, "", 0, "", "", "") != 0;
        } catch (...) {
            result.written = false;
        }
        // A provisional sheet takes its name once confirmed; the end of the
        // saver before that discards it.
        bool reported = true;
        if (job.provisional) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_decisions.front() != Decision::Pending || m_closing; });
                // A Discarded decision, or closing before any decision, unlinks the provisional
                // file and drops the result.
                reported = m_decisions.front() == Decision::Confirmed;
                m_decisions.pop_front();
            }
            if (reported && result.written)
                result.written = MoveIntoPlace(target, job.path);
            else
                ::unlink(target.c_str());
        }
        // A sheet small beside the budget is kept for the next one: a new
        // sheet of its size costs more in fresh pages than in whitening.
        bool kept = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Only one spare is kept, and only if it is small, at a quarter of the limit or less.
            // For a limit of 200 MiB that means up to 50 MiB. The kept sheet keeps its share of
            // the budget.
            if (!m_spare && Keeps(job.bytes)) {
                m_spare = job.sheet;
                m_spareBytes = job.bytes;
                kept = true;
            }
        }
        if (!kept) {
            FreeSheet(job.sheet);
            m_budget.Release(job.bytes);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // m_pending drops only after the result is queued, so a WaitAll that returns always
            // finds the result in TakeFinished.
            if (reported)
                m_finished.push_back(std::move(result));
            --m_pending;
            if (Keeps(job.bytes))
                --m_keptPending;
        }
        m_changed.notify_all();
        // A sheet waiting for room may go ahead once nothing is being written.
        m_budget.Wake();
    }
}

std::vector<SheetWrite> SheetSaver::TakeFinished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SheetWrite> out;
    out.swap(m_finished);
    return out;
}

void SheetSaver::WaitAll(const std::function<void()>& idle)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_pending > 0) {
        // The condition variable is polled every 10 ms, so idle runs at that pace even when no job
        // finishes. The lock is released around idle so the worker can go on meanwhile.
        m_changed.wait_for(lock, std::chrono::milliseconds(10));
        if (m_pending > 0 && idle) {
            lock.unlock();
            idle();
            lock.lock();
        }
    }
}

bool SheetSaver::Busy()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending > 0;
}
