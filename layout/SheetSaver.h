#pragma once
// Finished sheets encoded and written on a worker thread while the run fills
// the next one. Sheets are written one at a time in the order given (each
// through the codec module's atomic write) and come back in that order.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "layout/PhotoAhead.h"

// A white sheet as a packed 24-bit bitmap the codec module can write: the
// 40-byte header, then the rows, bottom row first, padded to 4 bytes. Null
// when memory is short. Released with FreeSheet.
void* AllocSheet(int width, int height);
void FreeSheet(void* sheet);
// Makes every pixel of the sheet white again.
void WhitenSheet(void* sheet);
// Row 0 (the bottom row) of the sheet.
unsigned char* SheetRows(void* sheet);
// Copies a w x h block (rows padded to 4 bytes) into the sheet with its
// bottom-left corner at (x, y); only what lies inside the sheet is written.
void PasteIntoSheet(void* sheet, int x, int y, int w, int h, const unsigned char* block);

struct SheetWrite {
    std::string name;   // the file name alone
    std::string path;
    bool written = false;
    QImage pane;        // the sheet scaled for the left pane (null: none asked)
    int panePageWidth = 0;
};

class SheetSaver {
public:
    explicit SheetSaver(LayoutMemoryBudget& budget);
    ~SheetSaver();   // waits for every sheet given
    SheetSaver(const SheetSaver&) = delete;
    SheetSaver& operator=(const SheetSaver&) = delete;

    // Takes the sheet (and `bytes` of the budget that it holds) and writes
    // it as JPEG at quality 100, with a copy for the left pane as `pane`
    // shows it. A provisional sheet is written at once under a name of its
    // own and takes its path only once confirmed; discarded (or left
    // undecided when the saver ends) it is removed, and neither reported
    // nor listed.
    void Submit(void* sheet, size_t bytes, std::string name, std::string path, PanePlan pane,
                bool provisional = false);
    // Decides the last provisional sheet given; nothing when it has been
    // decided already.
    void Confirm();
    void Discard();
    // Sheets written (or failed) since the last call, in order.
    std::vector<SheetWrite> TakeFinished();
    // Waits until every sheet given is done (a provisional one must have
    // been decided); `idle` runs every few milliseconds meanwhile.
    void WaitAll(const std::function<void()>& idle);
    // Whether a sheet is still waiting or being written.
    bool Busy();
    // A written sheet kept for reuse (its pixels as they were written) with
    // its share of the budget, or null. Only sheets small beside the budget
    // are kept, so that a kept sheet never crowds out the photos. A sheet
    // still waiting or being written that will be kept is waited for:
    // whitening it again costs less than the first writing of a new sheet's
    // pages.
    void* TakeSpare(size_t& bytes);

private:
    struct Job {
        void* sheet;
        size_t bytes;
        std::string name, path;
        PanePlan pane;
        bool provisional;
    };
    enum class Decision { Pending, Confirmed, Discarded };
    void Work();
    // Work on the calling thread, when no thread could be had.
    void WorkHere();
    void Decide(Decision decision);
    // Whether the last provisional sheet given waits for its decision.
    bool Undecided() const { return !m_decisions.empty() && m_decisions.back() == Decision::Pending; }
    bool Keeps(size_t bytes) const { return bytes * 4 <= m_budget.Limit(); }

    LayoutMemoryBudget& m_budget;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    std::vector<SheetWrite> m_finished;
    int m_pending = 0;
    int m_keptPending = 0;   // sheets given and not yet done that will be kept if no other is
    void* m_spare = nullptr;
    size_t m_spareBytes = 0;
    bool m_closing = false;
    std::deque<Decision> m_decisions;   // of the provisional sheets not yet done, in order
    std::thread m_worker;
};
