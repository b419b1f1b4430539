#include "layout/PhotoAhead.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include "app/PanePage.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "layout/SheetLayoutHooks.h"
#include "platform/gdi/GdiTypes.h"

namespace {
std::function<void(int)> g_decodeObserver;
}  // namespace

void SetLayoutDecodeObserver(std::function<void(int)> observer) { g_decodeObserver = std::move(observer); }

// ---- memory budget ---------------------------------------------------------

bool LayoutMemoryBudget::Acquire(size_t n, const std::function<bool()>& force)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_closed && m_used + n + m_kept > m_limit && !(force && force()))
        m_changed.wait(lock);
    if (m_closed)
        return false;
    m_used += n;
    return true;
}

void LayoutMemoryBudget::KeepFree(size_t n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_kept = n;
}

bool LayoutMemoryBudget::AcquireFirst(size_t n, const std::function<bool()>& force)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_closed && m_used + n > m_limit && !(force && force()))
        m_changed.wait(lock);
    m_kept = 0;
    if (m_closed)
        return false;
    m_used += n;
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void LayoutMemoryBudget::Release(size_t n)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_used -= std::min(n, m_used);
    }
    m_changed.notify_all();
}

void LayoutMemoryBudget::Wake()
{
    { std::lock_guard<std::mutex> lock(m_mutex); }
    m_changed.notify_all();
}

void LayoutMemoryBudget::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

size_t LayoutMemoryBudget::Used() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_used;
}

// ---- decoded photos -----------------------------------------------------------

DecodedPhoto::~DecodedPhoto()
{
    frame.reset();
    whole.reset();
    if (budget && budgeted)
        budget->Release(budgeted);
}

// ---- the pane's copy --------------------------------------------------------------

PaneCopyStream::PaneCopyStream(int W, int H, int w, int h) : m_W(W), m_H(H), m_w(w), m_h(h)
{
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return;
    // 32-bit pixels: the pane paints them without converting them first.
    m_out = QImage(w, h, QImage::Format_RGB32);
    if (m_out.isNull())
        return;
    m_c0.resize(static_cast<size_t>(w));
    m_c1.resize(static_cast<size_t>(w));
    m_stepX.resize(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const int c0 = static_cast<int>(static_cast<long long>(x) * W / w);
        const int c1 = std::max(c0 + 1, static_cast<int>(static_cast<long long>(x + 1) * W / w));
        m_c0[static_cast<size_t>(x)] = c0;
        m_c1[static_cast<size_t>(x)] = c1;
        m_stepX[static_cast<size_t>(x)] = std::max(1, (c1 - c0) / 4);
    }
}

// Rows of the picture from its top, and at most four of them read.
int PaneCopyStream::RowStart(int y) const { return static_cast<int>(static_cast<long long>(y) * m_H / m_h); }
int PaneCopyStream::RowEnd(int y) const
{
    return std::max(RowStart(y) + 1, static_cast<int>(static_cast<long long>(y + 1) * m_H / m_h));
}
int PaneCopyStream::RowStep(int y) const { return std::max(1, (RowEnd(y) - RowStart(y)) / 4); }

void PaneCopyStream::AddRow(const unsigned char* row)
{
    if (m_out.isNull() || m_received >= m_H)
        return;
    const int sy = m_received++;
    // Rows of the copy that read this row or come after it are open.
    // Their sums reuse those of rows already made.
    for (int y = m_nextY + static_cast<int>(m_open.size()); y < m_h && RowStart(y) <= sy; ++y) {
        if (m_spare.empty()) {
            m_open.emplace_back(static_cast<size_t>(m_w) * 3, 0u);
        } else {
            m_open.push_back(std::move(m_spare.back()));
            m_spare.pop_back();
            std::fill(m_open.back().begin(), m_open.back().end(), 0u);
        }
    }
    for (size_t k = 0; k < m_open.size(); ++k) {
        const int y = m_nextY + static_cast<int>(k);
        if (sy >= RowEnd(y) || (sy - RowStart(y)) % RowStep(y) != 0)
            continue;
        unsigned* sums = m_open[k].data();
        for (int x = 0; x < m_w; ++x) {
            const int c1 = m_c1[static_cast<size_t>(x)], step = m_stepX[static_cast<size_t>(x)];
            unsigned sb = 0, sg = 0, sr = 0;
            for (int sx = m_c0[static_cast<size_t>(x)]; sx < c1; sx += step) {
                sb += row[sx * 3 + 0];
                sg += row[sx * 3 + 1];
                sr += row[sx * 3 + 2];
            }
            sums[x * 3 + 0] += sb;
            sums[x * 3 + 1] += sg;
            sums[x * 3 + 2] += sr;
        }
    }
    // Rows whose last row is in are made.
    while (!m_open.empty() && RowEnd(m_nextY) - 1 <= sy) {
        const int y = m_nextY;
        const unsigned rows = static_cast<unsigned>((RowEnd(y) - RowStart(y) + RowStep(y) - 1) / RowStep(y));
        const unsigned* sums = m_open.front().data();
        QRgb* o = reinterpret_cast<QRgb*>(m_out.scanLine(y));
        for (int x = 0; x < m_w; ++x) {
            const int c0 = m_c0[static_cast<size_t>(x)], c1 = m_c1[static_cast<size_t>(x)];
            const int step = m_stepX[static_cast<size_t>(x)];
            const unsigned n = rows * static_cast<unsigned>((c1 - c0 + step - 1) / step);
            o[x] = qRgb(static_cast<int>(sums[x * 3 + 2] / n), static_cast<int>(sums[x * 3 + 1] / n),
                        static_cast<int>(sums[x * 3 + 0] / n));
        }
        m_spare.push_back(std::move(m_open.front()));
        m_open.pop_front();
        ++m_nextY;
    }
}

QImage ScaledPaneCopy(const unsigned char* rows, int W, int H, int w, int h)
{
    if (!rows || W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return QImage();
    PaneCopyStream copy(W, H, w, h);
    const size_t stride = static_cast<size_t>(CQzImage::StrideFor(W));
    for (int y = H - 1; y >= 0; --y)
        copy.AddRow(rows + static_cast<size_t>(y) * stride);
    return copy.Take();
}

void PanePlan::CopyFor(int W, int H, int& pageWidth, int& w, int& h) const
{
    pageWidth = fit ? FitPaneWidth(paneWidth, paneHeight, W, H) : 0;
    w = W;
    h = H;
    if (fit && pageWidth <= 0)
        w = std::min(W, 64);
    else if (pageWidth > 0 && pageWidth < W)
        w = pageWidth;
    if (w != W)
        h = static_cast<int>(std::max<long long>((static_cast<long long>(H) * w + W / 2) / W, 1));
}

// ---- the workers --------------------------------------------------------------------

int PhotoAhead::WorkerCount()
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // One core for the run's own thread and one for the sheets' writer.
    return static_cast<int>(std::clamp(cores > 2 ? cores - 2 : 1u, 1u, 6u));
}

PhotoAhead::PhotoAhead(std::vector<std::string> paths, LayoutMemoryBudget& budget, PanePlan pane,
                       FramePlan frame)
    : m_paths(std::move(paths)), m_budget(budget), m_pane(pane), m_frame(frame)
{
    m_done.resize(m_paths.size());
    m_ready.assign(m_paths.size(), false);
    const int workers = std::min<int>(WorkerCount(), static_cast<int>(m_paths.size()));
    m_ahead = std::max(1, workers);
    // Threads the system refuses leave fewer workers; with none, Take
    // decodes each photo itself.
    for (int k = 0; k < workers; ++k) {
        try {
            m_workers.emplace_back([this] { Work(); });
        } catch (const std::exception&) {
            break;
        }
    }
}

PhotoAhead::~PhotoAhead() { Stop(); }

void PhotoAhead::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_quit = true;
    }
    m_changed.notify_all();
    m_budget.Wake();
    for (std::thread& t : m_workers)
        if (t.joinable())
            t.join();
    m_workers.clear();
    // Photos decoded but never used give their memory back here.
    std::vector<std::unique_ptr<DecodedPhoto>> left;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        left.swap(m_done);
    }
}

void PhotoAhead::Work()
{
    const int n = static_cast<int>(m_paths.size());
    for (;;) {
        int index;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The first photos decode with fewer beside them, the first of
            // all on several threads: all the run's photos at once would
            // share the cores and the page faults of their first buffers,
            // and the run waits for the first photo before anything else.
            // Four begin; each photo decoded lets two more begin, so that
            // a run that keeps up with the decoding soon has every worker
            // busy.
            m_changed.wait(lock, [&] {
                return m_stopped ||
                       (m_next < n && m_next <= m_wanted.load() + m_ahead && m_next <= 2 * m_decoded + 3);
            });
            if (m_stopped)
                return;
            index = m_next++;
        }
        std::unique_ptr<DecodedPhoto> photo;
        try {
            photo = Decode(index, true);
            if (!photo)
                return;   // stopped
        } catch (...) {
            // Memory ran out around the decode: the run is told so (a null
            // photo).
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopped)
                return;   // `photo` is released on the way out
            m_done[static_cast<size_t>(index)] = std::move(photo);
            m_ready[static_cast<size_t>(index)] = true;
            ++m_decoded;
        }
        m_changed.notify_all();
    }
}

namespace {

// Hands rows from the decoding thread to threads that do the rest of the
// work with them (one thread a piece of work), a few dozen rows behind: the
// first photo of a run, which everything waits for, takes several cores.
class RowRelay {
public:
    using Work = std::function<void(int, const BYTE*)>;
    // Starts the threads; throws when they cannot be had.
    RowRelay(size_t rowBytes, std::vector<Work> works)
        : m_rowBytes(rowBytes), m_slots(rowBytes * kSlots), m_rows(kSlots), m_works(std::move(works)),
          m_done(m_works.size(), 0)
    {
        try {
            for (size_t k = 0; k < m_works.size(); ++k)
                m_threads.emplace_back([this, k] { Run(k); });
        } catch (...) {
            Finish();
            throw;
        }
    }
    ~RowRelay() { Finish(); }
    RowRelay(const RowRelay&) = delete;
    RowRelay& operator=(const RowRelay&) = delete;

    // Queues a copy of row y, waiting while the queue is full.
    void Push(int y, const BYTE* row)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_pushed - Slowest() < kSlots; });
        const size_t slot = static_cast<size_t>(m_pushed % kSlots);
        std::memcpy(m_slots.data() + slot * m_rowBytes, row, m_rowBytes);
        m_rows[slot] = y;
        ++m_pushed;
        lock.unlock();
        m_changed.notify_all();
    }
    // Waits until every queued row is done and ends the threads; false when
    // a piece of work failed (ran out of memory).
    bool Finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
        m_threads.clear();
        return !m_failed;
    }

private:
    static constexpr long long kSlots = 32;

    long long Slowest() const
    {
        long long slowest = m_pushed;
        for (long long d : m_done)
            slowest = std::min(slowest, d);
        return slowest;
    }

    void Run(size_t k)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_done[k] < m_pushed || m_closed; });
            if (m_done[k] == m_pushed)
                return;
            const size_t slot = static_cast<size_t>(m_done[k] % kSlots);
            lock.unlock();
            if (!m_failed) {
                try {
                    m_works[k](m_rows[slot], m_slots.data() + slot * m_rowBytes);
                } catch (...) {
                    m_failed = true;
                }
            }
            lock.lock();
            ++m_done[k];
            m_changed.notify_all();
        }
    }

    size_t m_rowBytes;
    std::vector<BYTE> m_slots;
    std::vector<int> m_rows;
    std::vector<Work> m_works;
    std::vector<long long> m_done;   // rows each piece of work has done
    long long m_pushed = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    std::atomic<bool> m_failed{false};
    std::vector<std::thread> m_threads;
};

}  // namespace

// One photo being read: its room in the budget is taken in list order once
// its size is known, then its rows go into the frame photo (or a copy of
// the rows) and the pane's copy as they come.
struct PhotoAhead::Reading {
    PhotoAhead& self;
    int index;
    DecodedPhoto& photo;
    bool onWorker;   // decoded on a worker: the first photo's rows are relayed to more threads
    bool begun = false;
    bool outOfMemory = false;
    int W = 0, H = 0;
    size_t stride = 0;
    std::unique_ptr<PaneCopyStream> pane;
    std::unique_ptr<RowRelay> relay;   // the first photo's rows, worked on beside its decode

    Reading(PhotoAhead& s, int i, DecodedPhoto& p, bool w) : self(s), index(i), photo(p), onWorker(w) {}
    // The rows all worked on; false when that ran out of memory.
    bool EndRelay()
    {
        if (!relay)
            return true;
        const bool ok = relay->Finish();
        relay.reset();
        if (!ok)
            outOfMemory = true;
        return ok;
    }
    // Room is granted in list order, so that a later photo never takes the
    // room of the one the run waits for.
    bool WaitTurn()
    {
        std::unique_lock<std::mutex> lock(self.m_mutex);
        self.m_changed.wait(lock, [&] { return self.m_stopped || self.m_granted == index; });
        return !self.m_stopped;
    }
    ~Reading()
    {
        {
            std::lock_guard<std::mutex> lock(self.m_mutex);
            if (self.m_granted == index)
                self.m_granted = index + 1;
        }
        self.m_changed.notify_all();
    }

    bool Begin(int w, int h, size_t decoderBytes)
    {
        begun = true;
        W = w;
        H = h;
        if (index == 0)
            self.m_firstSize = static_cast<long long>(w) << 32 | static_cast<long long>(h);
        if (!WaitTurn())
            return false;
        const bool streamed = self.m_frame.width > 0 && FrameStream::Applies(w, h, self.m_frame.width, self.m_frame.height);
        stride = static_cast<size_t>(CQzImage::StrideFor(w));
        int cw = 0, ch = 0;
        if (self.m_pane.present)
            self.m_pane.CopyFor(w, h, photo.panePageWidth, cw, ch);
        const size_t bytes =
            decoderBytes + PaneCopyStream::BytesFor(cw, ch) +
            (streamed ? FrameStream::BytesFor(w, h, self.m_frame.width, self.m_frame.height, self.m_frame.captionDivisor)
                      : static_cast<size_t>(h) * stride);
        // The photo the run waits for is decoded whatever the budget says.
        const bool granted = self.m_budget.Acquire(bytes, [&] {
            std::lock_guard<std::mutex> lock(self.m_mutex);
            return self.m_stopped || index <= self.m_wanted.load();
        });
        if (!granted)
            return false;
        photo.budget = &self.m_budget;
        photo.budgeted = bytes;
        {
            std::lock_guard<std::mutex> lock(self.m_mutex);
            if (self.m_stopped)
                return false;
            self.m_granted = index + 1;
        }
        self.m_changed.notify_all();
        if (streamed) {
            photo.frame = std::make_unique<FrameStream>(w, h, self.m_frame.width, self.m_frame.height,
                                                        self.m_frame.captionDivisor);
        } else {
            photo.whole.reset(new unsigned char[static_cast<size_t>(h) * stride]);
            for (int y = 0; y < h; ++y)
                std::memset(photo.whole.get() + static_cast<size_t>(y) * stride + static_cast<size_t>(w) * 3, 0,
                            stride - static_cast<size_t>(w) * 3);
        }
        if (self.m_pane.present)
            pane = std::make_unique<PaneCopyStream>(w, h, cw, ch);
        if (index == 0 && onWorker) {
            std::vector<RowRelay::Work> works = {[this](int y, const BYTE* row) { WorkPhoto(y, row); }};
            if (pane)
                works.push_back([this](int, const BYTE* row) { pane->AddRow(row); });
            try {
                relay = std::make_unique<RowRelay>(static_cast<size_t>(w) * 3, std::move(works));
            } catch (const std::system_error&) {
                // No more threads: the rows are worked on here.
            }
        }
        return true;
    }

    bool Row(int y, const BYTE* row)
    {
        if (self.m_quit)
            return false;
        if (relay) {
            relay->Push(y, row);
        } else {
            WorkPhoto(y, row);
            if (pane)
                pane->AddRow(row);
        }
        return true;
    }

    // The frame photo (or the copy of the rows) from one row.
    void WorkPhoto(int y, const BYTE* row)
    {
        if (photo.frame)
            photo.frame->AddRow(row);
        else
            std::memcpy(photo.whole.get() + static_cast<size_t>(H - 1 - y) * stride, row, static_cast<size_t>(W) * 3);
    }

    static int BeginCallback(void* c, int w, int h, size_t decoderBytes)
    {
        Reading& r = *static_cast<Reading*>(c);
        try {
            return r.Begin(w, h, decoderBytes) ? 1 : 0;
        } catch (const std::bad_alloc&) {
            r.outOfMemory = true;
        } catch (...) {
        }
        return 0;
    }
    static int RowCallback(void* c, int y, const BYTE* row)
    {
        Reading& r = *static_cast<Reading*>(c);
        try {
            return r.Row(y, row) ? 1 : 0;
        } catch (const std::bad_alloc&) {
            r.outOfMemory = true;
        } catch (...) {
        }
        return 0;
    }
};

std::unique_ptr<DecodedPhoto> PhotoAhead::Decode(int index, bool onWorker)
{
    if (g_decodeObserver)
        g_decodeObserver(index);
    auto photo = std::make_unique<DecodedPhoto>();
    const std::string& path = m_paths[static_cast<size_t>(index)];
    Reading reading(*this, index, *photo, onWorker);
    bool loaded = IsRegularFilePath(path) && Ik5().FileLoadRows &&
                  Ik5().FileLoadRows(path.c_str(), Reading::BeginCallback, Reading::RowCallback, &reading);
    if (!reading.EndRelay())
        loaded = false;
    // A photo never begun (no regular file, a header that does not read)
    // still takes its turn, so that the ones after it get theirs.
    if (!reading.begun && !reading.WaitTurn())
        return nullptr;
    if (m_quit)
        return nullptr;
    if (loaded && (!photo->frame || photo->frame->Complete())) {
        photo->width = reading.W;
        photo->height = reading.H;
        photo->rows = photo->whole.get();
        if (reading.pane)
            photo->pane = reading.pane->Take();
        photo->result = PhotoLoadResult::Loaded;
        return photo;
    }
    // What was made of a file that failed is dropped; a header that reads
    // well and pixels that cannot be had now mean memory ran out.
    photo->frame.reset();
    photo->whole.reset();
    reading.pane.reset();
    try {
        if (reading.outOfMemory || (reading.begun && !RoomForPhoto(reading.W, reading.H)))
            photo->result = PhotoLoadResult::OutOfMemory;
    } catch (...) {
        photo->result = PhotoLoadResult::OutOfMemory;
    }
    return photo;
}

bool PhotoAhead::FirstPhotoSize(int& width, int& height) const
{
    const long long size = m_firstSize.load();
    if (size == 0)
        return false;
    width = static_cast<int>(size >> 32);
    height = static_cast<int>(size & 0xFFFFFFFF);
    return true;
}

std::unique_ptr<DecodedPhoto> PhotoAhead::Take(int i, const std::function<void()>& idle)
{
    m_wanted = i;
    if (m_workers.empty()) {
        // No worker threads: the photo is decoded here, in turn.
        m_next = i + 1;
        return Decode(i, false);
    }
    m_changed.notify_all();
    m_budget.Wake();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_ready[static_cast<size_t>(i)]) {
        m_changed.wait_for(lock, std::chrono::milliseconds(10));
        if (!m_ready[static_cast<size_t>(i)] && idle) {
            lock.unlock();
            idle();
            lock.lock();
        }
    }
    // Workers may now go one photo further; the next photo is forced past
    // the budget only once the run waits for it.
    std::unique_ptr<DecodedPhoto> photo = std::move(m_done[static_cast<size_t>(i)]);
    lock.unlock();
    m_changed.notify_all();
    return photo;
}
