#pragma once
// The photos of a layout run read and decoded ahead on worker threads: while
// the run shows, places and pauses on photo i, photos i + 1 .. i + k are
// decoded, and each is made into its frame photo as its rows come (all but
// the caption, which the run stamps), so that a large photo is never held
// whole. How far ahead depends on the cores and on a memory budget that the
// run's sheets share. Photos are handed over strictly in list order;
// stopping (or destroying the object) discards every photo not yet handed
// over and waits for the workers.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "layout/FrameStream.h"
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

// The frame the run makes its frame photos for (no frame: none is made
// ahead).
struct FramePlan {
    int width = 0;    // SW
    int height = 0;   // SH
    int captionDivisor = 1;
};

// One decoded photo: its frame photo made as its rows came (`frame`, to be
// finished by the run), or, for a photo no larger than its frame, its 24-bit
// rows (bottom row first, rows padded to 4 bytes with 0).
struct DecodedPhoto {
    PhotoLoadResult result = PhotoLoadResult::Unreadable;
    int width = 0;
    int height = 0;
    std::unique_ptr<FrameStream> frame;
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
    std::unique_ptr<unsigned char[]> whole;
    LayoutMemoryBudget* budget = nullptr;
    size_t budgeted = 0;
};

class PhotoAhead {
public:
    // paths: the photos in list order. pane: how the right pane shows them.
    PhotoAhead(std::vector<std::string> paths, LayoutMemoryBudget& budget, PanePlan pane, FramePlan frame);
    ~PhotoAhead();   // Stop()
    PhotoAhead(const PhotoAhead&) = delete;
    PhotoAhead& operator=(const PhotoAhead&) = delete;

    // Photo i, once decoded (i counts up from 0 by one per call). While
    // waiting, `idle` runs every few milliseconds (the message pump). Null
    // when memory ran out around the decode.
    std::unique_ptr<DecodedPhoto> Take(int i, const std::function<void()>& idle);
    // Discards the photos not yet handed over and ends the workers.
    void Stop();
    // The first photo's size, once its decode has read it (false before).
    bool FirstPhotoSize(int& width, int& height) const;

    // Photos decoded ahead at most, given the cores.
    static int WorkerCount();

private:
    struct Reading;
    void Work();
    // onWorker: on one of the workers (not in Take, for want of them).
    std::unique_ptr<DecodedPhoto> Decode(int index, bool onWorker);

    std::vector<std::string> m_paths;
    LayoutMemoryBudget& m_budget;
    PanePlan m_pane;
    FramePlan m_frame;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<DecodedPhoto>> m_done;
    std::vector<bool> m_ready;
    int m_next = 0;       // the next index a worker takes up
    int m_granted = 0;    // the next index to be given room in the budget
    std::atomic<int> m_wanted{0};   // the index the run waits for (or takes next)
    int m_ahead = 1;
    int m_decoded = 0;    // photos whose decode has ended
    bool m_stopped = false;
    std::atomic<bool> m_quit{false};   // m_stopped, read by the decodes row by row
    std::atomic<long long> m_firstSize{0};   // width << 32 | height of the first photo
    std::vector<std::thread> m_workers;
};

// A w x h copy of a W x H picture for a pane, made as its rows come (top row
// first): each pixel the mean of at most 4 x 4 samples of its block. Throws
// std::bad_alloc.
class PaneCopyStream {
public:
    PaneCopyStream(int W, int H, int w, int h);
    // The next row from the top: W pixels of blue, green, red.
    void AddRow(const unsigned char* row);
    QImage Take() { return std::move(m_out); }
    // The bytes a w x h copy holds.
    static size_t BytesFor(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }

private:
    int RowStart(int y) const;
    int RowEnd(int y) const;
    int RowStep(int y) const;

    int m_W, m_H, m_w, m_h;
    std::vector<int> m_c0, m_c1, m_stepX;
    QImage m_out;
    int m_received = 0;
    int m_nextY = 0;                              // the first row not yet made
    std::deque<std::vector<unsigned>> m_open;     // sums of rows m_nextY ...
    std::vector<std::vector<unsigned>> m_spare;   // sums of rows made, to be used again
};

// A w x h copy of the rows (W x H, bottom row first, padded to 4 bytes) for
// a pane; used for a sheet.
QImage ScaledPaneCopy(const unsigned char* rows, int W, int H, int w, int h);
