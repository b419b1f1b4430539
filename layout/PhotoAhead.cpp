#include "layout/PhotoAhead.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/PanePage.h"
#include "image/Ik5Bridge.h"
#include "image/QzImage.h"
#include "platform/gdi/GdiTypes.h"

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
    if (dib) {
        if (Ik5().FreeMemory)
            Ik5().FreeMemory(dib);
        else
            std::free(dib);
    }
    if (budget && budgeted)
        budget->Release(budgeted);
}

QImage ScaledPaneCopy(const unsigned char* rows, int W, int H, int w, int h)
{
    if (!rows || W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return QImage();
    // 32-bit pixels: the pane paints them without converting them first.
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const size_t stride = static_cast<size_t>(CQzImage::StrideFor(W));
    std::vector<int> x0(static_cast<size_t>(w) + 1);
    for (int x = 0; x <= w; ++x)
        x0[static_cast<size_t>(x)] = static_cast<int>(static_cast<long long>(x) * W / w);
    for (int y = 0; y < h; ++y) {
        // Rows of the picture from its top, and at most four of them read.
        const int a = static_cast<int>(static_cast<long long>(y) * H / h);
        const int b = std::max(a + 1, static_cast<int>(static_cast<long long>(y + 1) * H / h));
        const int stepY = std::max(1, (b - a) / 4);
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int c0 = x0[static_cast<size_t>(x)];
            const int c1 = std::max(c0 + 1, x0[static_cast<size_t>(x) + 1]);
            const int stepX = std::max(1, (c1 - c0) / 4);
            unsigned sb = 0, sg = 0, sr = 0, n = 0;
            for (int sy = a; sy < b; sy += stepY) {
                const unsigned char* row = rows + static_cast<size_t>(H - 1 - sy) * stride;
                for (int sx = c0; sx < c1; sx += stepX) {
                    sb += row[sx * 3 + 0];
                    sg += row[sx * 3 + 1];
                    sr += row[sx * 3 + 2];
                    ++n;
                }
            }
            o[x] = qRgb(static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n));
        }
    }
    return out;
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
    return static_cast<int>(std::clamp(cores / 2, 1u, 4u));
}

PhotoAhead::PhotoAhead(std::vector<std::string> paths, LayoutMemoryBudget& budget,
                       PanePlan pane)
    : m_paths(std::move(paths)), m_budget(budget), m_pane(pane)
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
            m_changed.wait(lock, [&] { return m_stopped || (m_next < n && m_next <= m_wanted.load() + m_ahead); });
            if (m_stopped)
                return;
            index = m_next++;
        }
        std::unique_ptr<DecodedPhoto> photo;
        try {
            photo = Decode(index);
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
        }
        m_changed.notify_all();
    }
}

std::unique_ptr<DecodedPhoto> PhotoAhead::Decode(int index)
{
    auto photo = std::make_unique<DecodedPhoto>();
    const std::string& path = m_paths[static_cast<size_t>(index)];
    // Room is granted in list order, so that a later photo never takes the
    // room of the one the run waits for.
    struct Turn {
        PhotoAhead& self;
        int index;
        bool mine = false;
        bool Wait()
        {
            std::unique_lock<std::mutex> lock(self.m_mutex);
            self.m_changed.wait(lock, [&] { return self.m_stopped || self.m_granted == index; });
            mine = !self.m_stopped;
            return mine;
        }
        ~Turn()
        {
            {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                if (self.m_granted == index)
                    self.m_granted = index + 1;
            }
            self.m_changed.notify_all();
        }
    } turn{*this, index};
    try {
        const bool regular = IsRegularFilePath(path);
        int w = 0, h = 0;
        const bool sized =
            regular && Ik5().FileImageSize && Ik5().FileImageSize(path.c_str(), &w, &h) && w > 0 && h > 0;
        const size_t bytes = sized ? static_cast<size_t>(h) * static_cast<size_t>(CQzImage::StrideFor(w)) : 0;
        if (!turn.Wait())
            return nullptr;
        // The photo the run waits for is decoded whatever the budget says.
        const bool granted = m_budget.Acquire(bytes, [&] {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_stopped || index <= m_wanted.load();
        });
        if (!granted)
            return nullptr;
        photo->budget = &m_budget;
        photo->budgeted = bytes;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopped)
                return nullptr;
            m_granted = index + 1;
        }
        m_changed.notify_all();
        if (!regular)
            return photo;

        void* dib = Ik5().FileLoad ? Ik5().FileLoad(path.c_str(), 0, 0, "", "", "") : nullptr;
        if (!dib) {
            // Every failure comes back alike: a header that reads well and
            // pixels that cannot be had now mean memory ran out.
            if (sized && !RoomForPhoto(w, h))
                photo->result = PhotoLoadResult::OutOfMemory;
            return photo;
        }
        photo->dib = dib;
        const BITMAPINFOHEADER* hd = static_cast<const BITMAPINFOHEADER*>(dib);
        if (hd->biSize < 40 || hd->biWidth <= 0 || hd->biHeight <= 0 || (hd->biBitCount != 24 && hd->biBitCount != 8))
            return photo;
        const int W = hd->biWidth, H = hd->biHeight;
        const size_t stride = static_cast<size_t>(CQzImage::StrideFor(W));
        const unsigned char* bits = static_cast<const unsigned char*>(dib) + 40;
        if (hd->biBitCount == 24) {
            photo->rows = bits;
        } else {
            // A grey (palette) bitmap becomes 24-bit rows, padding 0.
            photo->converted.reset(new (std::nothrow) unsigned char[stride * static_cast<size_t>(H)]);
            if (!photo->converted) {
                photo->result = PhotoLoadResult::OutOfMemory;
                return photo;
            }
            RGBQUAD palette[256];
            std::memcpy(palette, bits, sizeof palette);
            const size_t indexStride = (static_cast<size_t>(W) + 3) & ~size_t(3);
            const unsigned char* index8 = bits + sizeof palette;
            for (int y = 0; y < H; ++y) {
                const unsigned char* in = index8 + static_cast<size_t>(y) * indexStride;
                unsigned char* out = photo->converted.get() + static_cast<size_t>(y) * stride;
                for (int x = 0; x < W; ++x) {
                    const RGBQUAD& q = palette[in[x]];
                    out[x * 3 + 0] = q.rgbBlue;
                    out[x * 3 + 1] = q.rgbGreen;
                    out[x * 3 + 2] = q.rgbRed;
                }
                std::memset(out + static_cast<size_t>(W) * 3, 0, stride - static_cast<size_t>(W) * 3);
            }
            photo->rows = photo->converted.get();
            if (Ik5().FreeMemory)
                Ik5().FreeMemory(photo->dib);
            else
                std::free(photo->dib);
            photo->dib = nullptr;
        }
        photo->width = W;
        photo->height = H;
        photo->result = PhotoLoadResult::Loaded;

        // The right pane's copy, at the size the pane shows it.
        if (m_pane.present) {
            int cw = 0, ch = 0;
            m_pane.CopyFor(W, H, photo->panePageWidth, cw, ch);
            photo->pane = ScaledPaneCopy(photo->rows, W, H, cw, ch);
        }
    } catch (const std::bad_alloc&) {
        photo->result = PhotoLoadResult::OutOfMemory;
    } catch (...) {
        photo->result = PhotoLoadResult::Unreadable;
    }
    return photo;
}

std::unique_ptr<DecodedPhoto> PhotoAhead::Take(int i, const std::function<void()>& idle)
{
    m_wanted = i;
    if (m_workers.empty()) {
        // No worker threads: the photo is decoded here, in turn.
        m_next = i + 1;
        return Decode(i);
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
