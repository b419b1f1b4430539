#pragma once
// The photos of a layout run read and decoded ahead on worker threads: while
// the run frames, shows and pauses on photo i, photos i + 1 .. i + k are
// decoded. How far ahead depends on the cores and on a memory budget that
// the run's sheets share (the size of a decoded photo comes from its
// header). Photos are handed over strictly in list order; stopping (or
// destroying the object) discards every photo not yet handed over and waits
// for the workers.
#include <condition_variable>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "layout/PhotoLoad.h"

// Bytes of large buffers (decoded photos, sheets) a run may hold at once.
// A buffer the run cannot do without (the photo it waits for, a sheet when
// no other sheet is being written) is granted beyond it.
class LayoutMemoryBudget {
public:
    explicit LayoutMemoryBudget(size_t limit) : m_limit(limit) {}
    // Takes n bytes, waiting while they do not fit unless `force` (checked
    // again whenever bytes are given back or Wake is called) or the budget
    // is closed. False when closed.
    bool Acquire(size_t n, const std::function<bool()>& force);
    // Keeps n bytes free for the next AcquireFirst: other buffers that are
    // not forced wait while they would leave less.
    void KeepFree(size_t n);
    // Acquire for the buffer kept free for; the bytes are no longer kept.
    bool AcquireFirst(size_t n, const std::function<bool()>& force);
    void Release(size_t n);
    // Lets waiters look at their force condition again.
    void Wake();
    // Ends every wait; later calls of Acquire fail at once.
    void Close();
    size_t Used() const;
    size_t Limit() const { return m_limit; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_limit;
    size_t m_used = 0;
    size_t m_kept = 0;
    bool m_closed = false;
};

// How a pane will show a picture, worked out when the run starts: the width
// its page gives the picture (0: its own size) and the size of the copy
// handed to it. A pane fitting pictures into itself shows them at the fit
// width when that is smaller than the picture, else at their own size; a
// pane without room (a fit width of 0 or less) shows nothing, so a small
// copy serves. Safe to use on any thread.
struct PanePlan {
    bool present = false;   // false: no pane, no copy
    bool fit = true;
    int paneWidth = 0;
    int paneHeight = 0;
    // For a W x H picture: the page's width attribute and the copy's size.
    void CopyFor(int W, int H, int& pageWidth, int& w, int& h) const;
};

// One decoded photo: 24-bit rows, bottom row first, rows padded to 4 bytes.
struct DecodedPhoto {
    PhotoLoadResult result = PhotoLoadResult::Unreadable;
    int width = 0;
    int height = 0;
    const unsigned char* rows = nullptr;
    // A copy scaled for the right pane (null when none was asked for) and
    // the width its page gives the photo.
    QImage pane;
    int panePageWidth = 0;

    DecodedPhoto() = default;
    ~DecodedPhoto();
    DecodedPhoto(const DecodedPhoto&) = delete;
    DecodedPhoto& operator=(const DecodedPhoto&) = delete;

    // Internal: what holds the rows and the budget they took.
    void* dib = nullptr;                        // the codec's bitmap
    std::unique_ptr<unsigned char[]> converted; // rows made from a grey bitmap
    LayoutMemoryBudget* budget = nullptr;
    size_t budgeted = 0;
};

class PhotoAhead {
public:
    // paths: the photos in list order. pane: how the right pane shows them.
    PhotoAhead(std::vector<std::string> paths, LayoutMemoryBudget& budget, PanePlan pane);
    ~PhotoAhead();   // Stop()
    PhotoAhead(const PhotoAhead&) = delete;
    PhotoAhead& operator=(const PhotoAhead&) = delete;

    // Photo i, once decoded (i counts up from 0 by one per call). While
    // waiting, `idle` runs every few milliseconds (the message pump). Null
    // when memory ran out around the decode.
    std::unique_ptr<DecodedPhoto> Take(int i, const std::function<void()>& idle);
    // Discards the photos not yet handed over and ends the workers.
    void Stop();

    // Photos decoded ahead at most, given the cores.
    static int WorkerCount();

private:
    void Work();
    std::unique_ptr<DecodedPhoto> Decode(int index);

    std::vector<std::string> m_paths;
    LayoutMemoryBudget& m_budget;
    PanePlan m_pane;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<DecodedPhoto>> m_done;
    std::vector<bool> m_ready;
    int m_next = 0;       // the next index a worker takes up
    int m_granted = 0;    // the next index to be given room in the budget
    std::atomic<int> m_wanted{0};   // the index the run waits for (or takes next)
    int m_ahead = 1;
    bool m_stopped = false;
    std::vector<std::thread> m_workers;
};

// A w x h copy of the rows for a pane (top row first), averaged over
// blocks; used on the workers and for a sheet.
QImage ScaledPaneCopy(const unsigned char* rows, int W, int H, int w, int h);
