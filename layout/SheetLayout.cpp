// レイアウト実行: every listed photo becomes a captioned square frame photo,
// placed in a centred grid on white paper-sized sheets that are saved as
// JPEG files into the output folder inside the source folder.
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/VelmoraDoc.h"
#include "app/MainFrm.h"
#include "app/PanePage.h"
#include "app/ReSizeView.h"
#include "image/Caption.h"
#include "image/QzImage.h"
#include "layout/FramePhoto.h"
#include "layout/LayoutSettings.h"
#include "layout/PhotoAhead.h"
#include "layout/PhotoLoad.h"
#include "layout/ResizeSettingsDlg.h"
#include "layout/SheetGrid.h"
#include "layout/SheetLayoutHooks.h"
#include "layout/SheetSaver.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Heap.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Sys.h"

namespace {

unsigned g_photoPause = 100;
std::function<void(int)> g_photoObserver;
std::function<void(int)> g_photoWaitObserver;

// No listed photo could be read: the output folder got no sheet.
constexpr const char* kNoSheetMessage = "読み込める画像がないため、シートは作成しませんでした。";

void EnablePanes(BOOL enable)
{
    if (g_pRightView)
        g_pRightView->EnableWindow(enable);
    if (g_pLeftView)
        g_pLeftView->EnableWindow(enable);
}

} // namespace

static std::string SheetsNotWrittenMessage(int count)
{
    return std::to_string(count) + "枚のシートを保存できませんでした。";
}

void SetLayoutPhotoPause(unsigned ms) { g_photoPause = ms; }
unsigned GetLayoutPhotoPause() { return g_photoPause; }
void SetLayoutPhotoObserver(std::function<void(int)> observer) { g_photoObserver = std::move(observer); }
void SetLayoutPhotoWaitObserver(std::function<void(int)> observer) { g_photoWaitObserver = std::move(observer); }

void CVelmoraDoc::OnRunLayout()
{
    if (m_busy == 1)
        return;
    m_settings_page = 5;

    CResizeSettingsDlg dlg(nullptr);
    dlg.m_frame_print_width = GetProfileDouble("edit", "koma_size_double", 30.0);
    dlg.m_frame_print_height = GetProfileDouble("edit", "koma_size2_double", 20.0);
    {
        // The dialog's settings and the frame size reach the settings file
        // in one write; a cancelled dialog writes nothing.
        const ProfileWriteBatch batch;
        if (dlg.DoModal() != IDOK)
            return;
        WriteProfileDouble("edit", "koma_size_double", dlg.m_frame_print_width);
        WriteProfileDouble("edit", "koma_size2_double", dlg.m_frame_print_height);
    }

    m_busy = 1;
    g_pMainFrame->ShowProcessingDialog();
    ClearOutputLists();

    const int done = LayoutSheets(dlg.GetLayoutSettings());
    // The run's threads have ended: what it freed goes back to the system,
    // so that the process is as large as before the run.
    ReleaseFreeHeap();
    if (done == 0) {
        AfxMessageBox("処理を中止しました。", MB_OK);
        EnablePanes(TRUE);
    }
    g_pMainFrame->EndProcessing();
}

namespace {

// Large buffers (decoded photos, sheets) one run may hold at once: a sheet
// and a photo of 24 megapixels fit, with room left for photos decoded ahead
// where they are smaller. The photo the run waits for, and a sheet when no
// other is being written, are had beyond it.
constexpr size_t kLayoutMemoryBudget = size_t(200) << 20;

// The first sheet, made white on a thread of its own beside the first
// photo's decode: the pages of a new buffer are slow to come in the first
// time they are written, and meanwhile the run's thread has the first pause,
// the panes and the first caption to see to.
class SheetInMaking {
public:
    SheetInMaking(int width, int height)
    {
        try {
            m_thread = std::thread([this, width, height] { m_sheet = AllocSheet(width, height); });
        } catch (const std::system_error&) {
            m_sheet = AllocSheet(width, height);   // no thread to be had
        }
    }
    ~SheetInMaking() { FreeSheet(Take()); }
    SheetInMaking(const SheetInMaking&) = delete;
    SheetInMaking& operator=(const SheetInMaking&) = delete;

    // The sheet once it is made (null when memory ran out); null after the
    // first call.
    void* Take()
    {
        if (m_thread.joinable())
            m_thread.join();
        return std::exchange(m_sheet, nullptr);
    }

private:
    void* m_sheet = nullptr;
    std::thread m_thread;
};

// The sheet being filled and where the next photo goes. Its room in the
// budget is held from the start of the run (photos decoded ahead only get
// what is left), and again after each sheet handed to the writer.
struct SheetState {
    explicit SheetState(LayoutMemoryBudget& b) : budget(b) {}
    ~SheetState() { Drop(); }
    SheetState(const SheetState&) = delete;
    SheetState& operator=(const SheetState&) = delete;

    // Releases the sheet unwritten, and its room.
    void Drop()
    {
        if (sheet)
            FreeSheet(sheet);
        sheet = nullptr;
        prepared.reset();
        budget.Release(held);
        held = 0;
    }

    LayoutMemoryBudget& budget;
    void* sheet = nullptr; // packed bitmap, white where nothing is pasted
    std::unique_ptr<SheetInMaking> prepared; // the first sheet, made while the first photo is decoded
    size_t held = 0;       // room in the budget held for it
    bool turned = false;   // orientation of the photos on this sheet
    int first = -1;        // list index of its first photo
    int last = -1;         // list index of its last photo
    int slot = 0;          // k: the slot of the next photo
};

// How a pane shows pictures, as it is sized now.
PanePlan PanePlanNow(CHtmlView* view, int fit)
{
    PanePlan plan;
    if (!view)
        return plan;
    CRect rc;
    view->GetClientRect(&rc);
    plan.present = true;
    plan.fit = fit == 1;
    plan.paneWidth = rc.Width();
    plan.paneHeight = rc.Height();
    return plan;
}

} // namespace

int CVelmoraDoc::LayoutSheets(const LayoutSettings& settings)
{
    CMainFrame* frame = g_pMainFrame;
    const int XW = settings.paper_pixel_width;
    const int XH = settings.paper_pixel_height;
    const int PW = settings.paper_print_width;
    const int SW = FramePixelSide(XW, PW, settings.frame_print_width);
    const int SH = FramePixelSide(XW, PW, settings.frame_print_height);

    // Settings that leave no slot on a sheet (or no paper width to divide
    // by) would place photos outside the sheet: refuse them before starting.
    if (SW <= 0 || SH <= 0 || ComputeSheetGrid(XW, XH, PW, SW > SH ? SW : SH).slotCount < 1) {
        AfxMessageBox("コマ写真が用紙に入りません。", MB_OK);
        return 1;
    }

    // 1-3. Panes off, left list and produced files emptied, output folder
    // (one folder inside the source folder, there or made before the loop).
    EnablePanes(FALSE);
    frame->ClearLeftList();
    m_output_files.clear();
    m_output_folder =
        m_source_folder + (IsSingleFolderName(settings.folder_name) ? settings.folder_name : kDefaultOutputFolder);
    if (!CreateDirectoryA(m_output_folder) && !IsDirectoryPath(m_output_folder)) {
        AfxMessageBox("フォルダを作成できませんでした。\n" + m_output_folder, MB_OK | MB_ICONEXCLAMATION);
        EnablePanes(TRUE);
        return 1;
    }

    std::vector<std::string> unreadable;
    std::vector<std::string> unwritten;   // sheets that could not be saved
    int placed = 0;                       // photos pasted into a sheet
    const size_t sheetBytes = static_cast<size_t>(XH) * static_cast<size_t>(CQzImage::StrideFor(XW));

    // Finished sheets are written behind the work; the photos are read and
    // decoded ahead of it. Both panes show what the run holds in memory.
    LayoutMemoryBudget budget(kLayoutMemoryBudget);
    SheetSaver saver(budget);
    SheetState state(budget);
    budget.Acquire(sheetBytes, [] { return true; });
    state.held = sheetBytes;
    const int n = static_cast<int>(m_file_names.size());
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(n));
    for (const std::string& name : m_file_names)
        paths.push_back(m_source_folder + "/" + name);
    FramePlan framePlan;
    framePlan.width = SW;
    framePlan.height = SH;
    framePlan.captionDivisor = settings.caption_divisor;
    PhotoAhead ahead(std::move(paths), budget, PanePlanNow(g_pRightView, g_pRightView ? g_pRightView->m_bFit : 1),
                     framePlan);
    const PanePlan leftPane = PanePlanNow(g_pLeftView, g_pLeftView ? g_pLeftView->m_bFit : 1);
    // While the first photo is decoded: the first sheet (on its own thread),
    // then, in the first pause, the caption's font and, once the photo's size
    // is known, the caption's context.
    state.prepared = std::make_unique<SheetInMaking>(XW, XH);
    CaptionCanvas canvas;
    bool canvasPrepared = false;
    int awaited = 0;   // the photo the run waits for
    const auto waitForPhoto = [&]() {
        PumpMessages();
        if (g_photoWaitObserver)
            g_photoWaitObserver(awaited);
        int w = 0, h = 0;
        if (!canvasPrepared && ahead.FirstPhotoSize(w, h)) {
            canvasPrepared = true;
            if (FrameStream::Applies(w, h, SW, SH)) {
                int cw = 0, ch = 0;
                FrameStream::CanvasSize(w, SW, SH, settings.caption_divisor, cw, ch);
                canvas.Ready(cw, ch);
            }
        }
    };

    // Sheets written since the last look are listed (and the last of them
    // shown) in the order they were finished; a sheet that was not written
    // is not listed, and the end of the run names it.
    auto listWritten = [&]() {
        for (SheetWrite& done : saver.TakeFinished()) {
            if (!done.written) {
                unwritten.push_back(done.path);
                continue;
            }
            CListBox* left = frame->GetLeftList();
            const int j = left ? left->GetCount() : 0;
            m_output_files.push_back(done.path);
            frame->InsertLeftListItem(done.name, j);
            if (left)
                left->SetCurSel(j);
            if (!done.pane.isNull())
                OfferPaneImage(0, done.path, done.panePageWidth, std::move(done.pane));
            frame->ShowOutputSelection();
        }
    };
    // Every sheet given to the writer is on disk (or failed) and listed.
    auto finishWrites = [&]() {
        saver.WaitAll(nullptr);
        listWritten();
        ForgetPaneImages();
    };

    auto saveSheet = [&](bool provisional) {
        const std::string name = SheetFileName(state.first, state.last, m_source_folder);
        saver.Submit(state.sheet, state.held, name, m_output_folder + "/" + name, leftPane, provisional);
        state.sheet = nullptr;
        state.held = 0;
        // Room for the next sheet comes before photos decoded further ahead.
        budget.KeepFree(sheetBytes);
        state.slot = 0;
        state.first = state.last = -1;
    };

    // Memory running out stops the run: the sheet being filled is dropped
    // unwritten, the sheets saved so far stay.
    auto outOfMemory = [&]() {
        ahead.Stop();
        state.Drop();
        saver.Discard();
        finishWrites();
        frame->ForgetSourcePageAhead();
        AfxMessageBox(kOutOfMemoryMessage, MB_OK | MB_ICONSTOP);
        EnablePanes(TRUE);
        return 1;
    };

    // A stop: nothing more is prepared or written ahead; the sheets written
    // so far stay.
    const auto stopRun = [&]() {
        ahead.Stop();
        state.Drop();
        saver.Discard();
        finishWrites();
        frame->ForgetSourcePageAhead();
        return 0;
    };

    // A sheet for photo i (of orientation `turned`) when none is being
    // filled. A sheet written before is whitened and used again where one
    // is kept; two sheets at once only where the budget has room. False
    // when memory ran out.
    const auto sheetFor = [&](int i, bool turned) {
        if (state.sheet)
            return true;
        if (state.held == 0) {
            size_t spareBytes = 0;
            state.sheet = saver.TakeSpare(spareBytes);
            if (state.sheet) {
                state.held = spareBytes;
                budget.KeepFree(0);
                WhitenSheet(state.sheet);
            } else {
                budget.AcquireFirst(sheetBytes, [&] { return !saver.Busy(); });
                state.held = sheetBytes;
            }
        }
        if (!state.sheet && state.prepared) {
            state.sheet = state.prepared->Take();
            state.prepared.reset();
        }
        if (!state.sheet)
            state.sheet = AllocSheet(XW, XH);
        if (!state.sheet)
            return false;
        state.turned = turned;
        state.first = i;
        state.slot = 0;
        return true;
    };
    const auto paste = [&](int i, const SheetGrid& grid, int P, const CQzImage& framed) {
        PasteIntoSheet(state.sheet, grid.SlotX(state.slot), grid.SlotY(state.slot), P, P, framed.pixels);
        state.last = i;
        ++state.slot;
    };

    for (int i = 0; i < n; ++i) try {
        // 1. Let the stop button through, then the pause; a stop drops the
        // sheet being filled unwritten and every photo decoded ahead. The
        // pause counts from the start of the pump and is not idle: sheets
        // written meanwhile are listed, and the photo is taken, made into
        // its frame photo, pasted into its sheet and its pane's page written
        // (nothing of it is shown, and no sheet written, before the pause
        // ends).
        const auto pauseEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_photoPause);
        listWritten();
        PumpMessages();
        if (m_busy == 0)
            return stopRun();
        if (i == 0)
            PrepareCaptionFont();
        const std::string fileName = m_file_names[i];
        awaited = i;
        std::unique_ptr<DecodedPhoto> photo = ahead.Take(i, waitForPhoto);
        // A stop taken while the photo was awaited ends the run here.
        if (m_busy == 0)
            return stopRun();
        const PhotoLoadResult loaded = photo ? photo->result : PhotoLoadResult::OutOfMemory;

        // 4-8. Stretch, turn, pad, caption and scale to the frame's side.
        bool turned = false;
        CQzImage framed;
        int P = 0;
        if (loaded == PhotoLoadResult::Loaded) {
            // The caption's memory context needs no window's context: it
            // draws the same pixels with none. A photo larger than its frame
            // came with its frame photo made but for the caption.
            if (photo->frame) {
                turned = photo->frame->Turned();
                P = photo->frame->Finish(fileName, nullptr, framed, &canvas);
            } else {
                P = BuildFramePhotoFromRows(photo->rows, photo->width, photo->height, fileName, SW, SH,
                                            settings.caption_divisor, nullptr, turned, framed);
            }
        }
        // Only the pane's copy of the decoded photo is still needed.
        QImage shown;
        int pageWidth = 0;
        const CSize photoSize = photo ? CSize(photo->width, photo->height) : CSize(0, 0);
        if (photo) {
            shown = std::move(photo->pane);
            pageWidth = photo->panePageWidth;
            photo.reset();
        }

        // Pasted into the sheet being filled, or into a new one, unless it
        // closes the sheet being filled (a change of orientation, each
        // orientation having its own grid): that sheet is written only once
        // the photo has been shown. A sheet the photo fills (or the last
        // photo's) is encoded meanwhile; it takes its name once the photo
        // has been shown, and a stop drops it. The right pane's page is
        // written too; the pane shows it once the photo is selected.
        bool pasted = false;
        bool provisional = false;
        SheetGrid grid;
        if (loaded == PhotoLoadResult::Loaded) {
            grid = ComputeSheetGrid(XW, XH, PW, P);
            if (!(state.sheet && state.turned != turned) && sheetFor(i, turned)) {
                paste(i, grid, P, framed);
                pasted = true;
                provisional = state.slot >= grid.slotCount || i == n - 1;
                if (provisional)
                    saveSheet(true);
            }
            frame->WriteSourcePageAhead(i, photoSize);
        }
        std::this_thread::sleep_until(pauseEnd);
        if (m_busy == 0)
            return stopRun();

        // 2-3. Select the photo; memory running out stops the run here, a
        // file that could not be read is named at the end.
        frame->SelectRightListItem(i);
        if (g_photoObserver)
            g_photoObserver(i);
        if (loaded == PhotoLoadResult::OutOfMemory)
            return outOfMemory();
        if (loaded != PhotoLoadResult::Loaded) {
            unreadable.push_back(fileName);
            frame->ShowSourceSelection();
            continue;
        }

        // 9. Show the photo in the right pane: the copy made with it, not
        // the file read again.
        if (!shown.isNull())
            OfferPaneImage(1, m_source_folder + fileName, pageWidth, std::move(shown));
        frame->ShowSourceSelection(&photoSize);

        // Placed now where it was not before the pause; a full sheet is
        // written.
        if (!pasted) {
            if (state.sheet && state.turned != turned)
                saveSheet(false);
            if (!sheetFor(i, turned))
                return outOfMemory();
            paste(i, grid, P, framed);
        }
        ++placed;
        if (provisional)
            saver.Confirm();
        else if (state.slot >= grid.slotCount)
            saveSheet(false);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    // The last sheet, also when the last listed files could not be read.
    try {
        if (state.sheet)
            saveSheet(false);
        finishWrites();
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }

    // 5. The files that could not be read come first, so that the final
    // message is read knowing them. Sheets that could not be written are
    // counted and named instead of a success; a run that placed no photo
    // wrote no sheet and says so.
    if (!unreadable.empty()) {
        std::string text = "次のファイルを読み込めませんでした。";
        for (const std::string& name : unreadable)
            text += "\n" + name;
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    const bool complete = placed > 0 && unwritten.empty();
    if (placed == 0) {
        AfxMessageBox(kNoSheetMessage, MB_OK | MB_ICONEXCLAMATION);
    } else if (!unwritten.empty()) {
        std::string text = SheetsNotWrittenMessage(static_cast<int>(unwritten.size()));
        for (const std::string& path : unwritten)
            text += "\n" + path;
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    } else {
        AfxMessageBox(m_source_folder + "\nの画像をレイアウトし、\n" + m_output_folder + "\nに保存しました。", MB_OK);
    }

    // 6-7. Panes on again; the output folder opened when asked for (and
    // every sheet is there).
    EnablePanes(TRUE);
    if (settings.open_folder == 1 && complete)
        ShellExecuteOpen(m_output_folder);
    return 1;
}
