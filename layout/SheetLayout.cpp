// レイアウト実行: every listed photo becomes a captioned square frame photo,
// placed in a centred grid on white paper-sized sheets that are saved as
// JPEG files into the output folder inside the source folder.
#include <algorithm>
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

// The paths of the listed photos.
std::vector<std::string> PhotoPaths(const std::string& folder, const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names)
        paths.push_back(folder + "/" + name);
    return paths;
}

// The frame photos' sides of a run's settings, with the plan the photos are
// decoded for; false for settings that leave no slot on a sheet (or no
// paper width to divide by): they would place photos outside the sheet.
bool PlanFrames(const LayoutSettings& settings, FramePlan& plan)
{
    const int XW = settings.paper_pixel_width;
    const int PW = settings.paper_print_width;
    plan.width = FramePixelSide(XW, PW, settings.frame_print_width);
    plan.height = FramePixelSide(XW, PW, settings.frame_print_height);
    plan.captionDivisor = settings.caption_divisor;
    return plan.width > 0 && plan.height > 0 &&
           ComputeSheetGrid(XW, settings.paper_pixel_height, PW, std::max(plan.width, plan.height)).slotCount >= 1;
}

} // namespace

// What a run sets going before its first photo: its memory budget, the
// photos read and decoded ahead, the first sheet and the caption's context
// for the first photo's size. The sheet and the context are made on threads
// of their own: the pages of a new buffer are slow to come in the first time
// they are written, and meanwhile the run's thread has the first pause and
// the panes to see to. The command starts one while the settings dialog is
// up, for the settings the dialog opens with; it serves the run when the
// settings given ask for the same photos, frames, right pane and sheet.
struct LayoutRunStart {
    // lookAhead: photos decoded ahead at most (0: as many as there are
    // workers).
    LayoutRunStart(std::vector<std::string> photoPaths, const FramePlan& framePlan, const PanePlan& rightPane,
                   int sheetWidth, int sheetHeight, int lookAhead)
        : paths(std::move(photoPaths)), frame(framePlan), pane(rightPane), width(sheetWidth), height(sheetHeight),
          sheetBytes(static_cast<size_t>(sheetHeight) * static_cast<size_t>(CQzImage::StrideFor(sheetWidth)))
    {
        // The sheet's room comes first: photos decoded ahead get what is left.
        budget.Acquire(sheetBytes, [] { return true; });
        photos = std::make_unique<PhotoAhead>(paths, budget, pane, frame);
        if (lookAhead > 0)
            photos->LookAhead(lookAhead);
        sheet = std::make_unique<SheetInMaking>(width, height);
        try {
            m_canvasMaker = std::thread([this] {
                int w = 0, h = 0;
                if (!photos->WaitFirstPhotoSize(w, h) || !FrameStream::Applies(w, h, frame.width, frame.height))
                    return;
                int cw = 0, ch = 0;
                FrameStream::CanvasSize(w, frame.width, frame.height, frame.captionDivisor, cw, ch);
                m_canvas.Ready(cw, ch);
            });
        } catch (const std::system_error&) {
            // No thread to be had: the context is made with the first caption.
        }
    }
    ~LayoutRunStart()
    {
        photos->Stop();
        if (m_canvasMaker.joinable())
            m_canvasMaker.join();
    }
    LayoutRunStart(const LayoutRunStart&) = delete;
    LayoutRunStart& operator=(const LayoutRunStart&) = delete;

    bool Serves(const std::vector<std::string>& photoPaths, const FramePlan& framePlan, const PanePlan& rightPane,
                int sheetWidth, int sheetHeight) const
    {
        return photoPaths == paths && framePlan == frame && rightPane == pane && sheetWidth == width &&
               sheetHeight == height;
    }

    // The caption's context once made for the first photo (not made when
    // that photo has no size or gets no such context).
    CaptionCanvas& Canvas()
    {
        if (m_canvasMaker.joinable())
            m_canvasMaker.join();
        return m_canvas;
    }

    const std::vector<std::string> paths;
    const FramePlan frame;
    const PanePlan pane;
    const int width, height;   // the sheet's
    const size_t sheetBytes;   // its room, held in the budget
    LayoutMemoryBudget budget{kLayoutMemoryBudget};
    std::unique_ptr<PhotoAhead> photos;
    std::unique_ptr<SheetInMaking> sheet;   // the first sheet

private:
    CaptionCanvas m_canvas;
    std::thread m_canvasMaker;
};

namespace {

// A start for the settings the layout face opens with and the listed photos;
// none for settings the run would refuse.
std::unique_ptr<LayoutRunStart> StartForStoredSettings(const std::vector<std::string>& paths, double frameWidthMm,
                                                       double frameHeightMm)
{
    const LayoutSettings stored = StoredLayoutSettings(frameWidthMm, frameHeightMm);
    FramePlan plan;
    if (paths.empty() || !PlanFrames(stored, plan))
        return nullptr;
    const PanePlan rightPane = PanePlanNow(g_pRightView, g_pRightView ? g_pRightView->m_bFit : 1);
    // While the dialog is up, the first two photos at most.
    return std::make_unique<LayoutRunStart>(paths, plan, rightPane, stored.paper_pixel_width,
                                            stored.paper_pixel_height, 1);
}

} // namespace

void SetLayoutPhotoPause(unsigned ms) { g_photoPause = ms; }
unsigned GetLayoutPhotoPause() { return g_photoPause; }
void SetLayoutPhotoObserver(std::function<void(int)> observer) { g_photoObserver = std::move(observer); }

void CVelmoraDoc::OnRunLayout()
{
    if (m_busy == 1)
        return;
    m_settings_page = 5;

    CResizeSettingsDlg dlg(nullptr);
    dlg.m_frame_print_width = GetProfileDouble("edit", "koma_size_double", 30.0);
    dlg.m_frame_print_height = GetProfileDouble("edit", "koma_size2_double", 20.0);
    // While the dialog is up, the run's first photos are read and decoded and
    // its first sheet made, for the settings the dialog opens with: the run
    // drops them when it is given others, a cancel drops them at once.
    std::unique_ptr<LayoutRunStart> start =
        StartForStoredSettings(PhotoPaths(m_source_folder, m_file_names), dlg.m_frame_print_width,
                               dlg.m_frame_print_height);
    {
        // The dialog's settings and the frame size reach the settings file
        // in one write; a cancelled dialog writes nothing.
        const ProfileWriteBatch batch;
        if (dlg.DoModal() != IDOK) {
            if (start) {
                start.reset();
                ReleaseFreeHeap();
            }
            return;
        }
        WriteProfileDouble("edit", "koma_size_double", dlg.m_frame_print_width);
        WriteProfileDouble("edit", "koma_size2_double", dlg.m_frame_print_height);
    }

    m_busy = 1;
    g_pMainFrame->ShowProcessingDialog();
    ClearOutputLists();

    const int done = LayoutSheets(dlg.GetLayoutSettings(), std::move(start));
    // The run's threads have ended: what it freed goes back to the system,
    // so that the process is as large as before the run.
    ReleaseFreeHeap();
    if (done == 0) {
        AfxMessageBox("処理を中止しました。", MB_OK);
        EnablePanes(TRUE);
    }
    g_pMainFrame->EndProcessing();
}

int CVelmoraDoc::LayoutSheets(const LayoutSettings& settings) { return LayoutSheets(settings, nullptr); }

int CVelmoraDoc::LayoutSheets(const LayoutSettings& settings, std::unique_ptr<LayoutRunStart> start)
{
    CMainFrame* frame = g_pMainFrame;
    const int XW = settings.paper_pixel_width;
    const int XH = settings.paper_pixel_height;
    const int PW = settings.paper_print_width;
    FramePlan framePlan;
    const bool fits = PlanFrames(settings, framePlan);
    const int SW = framePlan.width;
    const int SH = framePlan.height;

    // Settings that leave no slot on a sheet are refused before starting.
    if (!fits) {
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

    // The photos are read and decoded ahead of the work and finished sheets
    // written behind it; both panes show what the run holds in memory. What
    // the command started while the settings dialog was up serves if it was
    // started for these settings; else it goes first and all starts anew.
    const int n = static_cast<int>(m_file_names.size());
    const std::vector<std::string> paths = PhotoPaths(m_source_folder, m_file_names);
    const PanePlan rightPane = PanePlanNow(g_pRightView, g_pRightView ? g_pRightView->m_bFit : 1);
    if (start && !start->Serves(paths, framePlan, rightPane, XW, XH))
        start.reset();
    if (!start)
        start = std::make_unique<LayoutRunStart>(paths, framePlan, rightPane, XW, XH, 0);
    start->photos->LookAhead(PhotoAhead::WorkerCount());
    LayoutMemoryBudget& budget = start->budget;
    PhotoAhead& ahead = *start->photos;
    const size_t sheetBytes = start->sheetBytes;
    SheetSaver saver(budget);
    SheetState state(budget);
    state.held = sheetBytes;
    state.prepared = std::move(start->sheet);
    const PanePlan leftPane = PanePlanNow(g_pLeftView, g_pLeftView ? g_pLeftView->m_bFit : 1);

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
        AfxMessageBox(kOutOfMemoryMessage, MB_OK | MB_ICONSTOP);
        EnablePanes(TRUE);
        return 1;
    };

    const auto stopRun = [&]() {
        ahead.Stop();
        state.Drop();
        saver.Discard();
        finishWrites();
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
        // The caption's font loads while the first photo decodes.
        if (i == 0)
            PrepareCaptionFont();
        const std::string fileName = m_file_names[i];
        std::unique_ptr<DecodedPhoto> photo = ahead.Take(i, PumpMessages);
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
                P = photo->frame->Finish(fileName, nullptr, framed, &start->Canvas());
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
