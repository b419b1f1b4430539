// The batch resizer's four commands and their workers: every photo marked ○
// is loaded, resized so that its long side is the chosen size, optionally
// sharpened, tone-stretched, turned and stretched to a square, and saved as
// JPEG into the output folder; the HTML run then writes an index page, the
// montage run one picture of all the photos.
#include "layout/BatchResize.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <set>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/ReSizeView.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "layout/LayoutSettings.h"
#include "layout/PhotoLoad.h"
#include "layout/ResizeSettingsDlg.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Controls.h"

BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, BatchCommands)
    ON_COMMAND(ID_RESIZE_AND_PROCESS, OnResizeAndProcess)
    ON_COMMAND(ID_RESIZE_TO_HTML, OnResizeToHtml)
    ON_COMMAND(ID_RESIZE_TO_MONTAGE, OnResizeToMontage)
    ON_COMMAND(ID_RESIZE, OnResize)
END_EXTRA_MESSAGE_MAP()

namespace {

unsigned g_photoPause = 100;
std::function<void(int)> g_photoObserver;

void EnablePanes(BOOL enable)
{
    if (g_pRightView)
        g_pRightView->EnableWindow(enable);
    if (g_pLeftView)
        g_pLeftView->EnableWindow(enable);
}

bool EndsWithNoCase(const std::string& s, const std::string& tail)
{
    if (s.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(s[s.size() - tail.size() + i]);
        if (std::tolower(a) != tail[i])
            return false;
    }
    return true;
}

// 3 x 3 sharpening: the eight outer cells -1, centre and divisor by choice.
bool SharpenKernel(int choice, short* kernel, int& divisor)
{
    int centre = 0;
    switch (choice) {
    case 1: centre = 13; divisor = 5; break;
    case 2: centre = 10; divisor = 2; break;
    case 3: centre = 9; divisor = 1; break;
    default: return false;
    }
    for (int i = 0; i < 9; ++i)
        kernel[i] = -1;
    kernel[4] = static_cast<short>(centre);
    return true;
}

// The input range that the tone stretch maps onto 0..255.
bool ContrastRange(int choice, float& low, float& high)
{
    switch (choice) {
    case 1: low = 8.0f; high = 247.0f; return true;
    case 2: low = 16.0f; high = 239.0f; return true;
    case 3: low = 24.0f; high = 231.0f; return true;
    default: return false;
    }
}

std::string FileList(const std::string& heading, const std::vector<std::string>& names)
{
    std::string text = heading;
    for (const std::string& n : names)
        text += "\n" + n;
    return text;
}

constexpr const char* kNothingSavedMessage = "保存できる画像がないため、リサイズした画像は保存しませんでした。";

std::string SavedMessage(const std::string& source, const std::string& output)
{
    return source + "\nの画像をリサイズし、\n" + output + "\nに保存しました。";
}

// The closing message of a run that also gathers the photos into one file:
// where they were saved, then the file made in `folder` (`file`: its kind
// and name), or `noneText` when there was no photo to gather. A run that
// saved no photo at all says so instead of naming the folders.
std::string GatheredMessage(const std::string& source, const std::string& output, bool saved, int photos,
                            const char* noneText, const std::string& folder, const std::string& file, bool made)
{
    std::string message = (saved ? SavedMessage(source, output) : std::string(kNothingSavedMessage)) + "\n\n";
    if (photos == 0)
        message += noneText;
    else
        message += folder + "に、\n" + file + (made ? "を作成しました。" : "を作成できませんでした。");
    return message;
}

} // namespace

std::string BatchOutputStem(const std::string& fileName)
{
    for (const char* ext : {".jpeg", ".jpg"})
        if (EndsWithNoCase(fileName, ext))
            return fileName.substr(0, fileName.size() - std::string(ext).size());
    return fileName;
}

void BatchTargetSize(int W, int H, int size, int make_square, int& w, int& h)
{
    if (make_square) {
        w = size;
        h = size;
    } else if (H > W) {
        h = size;
        w = static_cast<int>(static_cast<double>(W) / H * size);
    } else {
        w = size;
        h = static_cast<int>(static_cast<double>(H) / W * size);
    }
    // A very narrow photo would lose its short side altogether.
    w = std::max(w, 1);
    h = std::max(h, 1);
}

void SetBatchPhotoPause(unsigned ms) { g_photoPause = ms; }
void SetBatchPhotoObserver(std::function<void(int)> observer) { g_photoObserver = std::move(observer); }

// ---- commands ----------------------------------------------------------------

void CVelmoraDoc::OnResizeAndProcess() { RunBatchCommand(1); }
void CVelmoraDoc::OnResizeToHtml() { RunBatchCommand(2); }
void CVelmoraDoc::OnResizeToMontage() { RunBatchCommand(3); }
void CVelmoraDoc::OnResize() { RunBatchCommand(4); }

void CVelmoraDoc::RunBatchCommand(int face)
{
    if (m_busy == 1)
        return;
    m_settings_page = face;
    CResizeSettingsDlg dlg(nullptr);
    if (dlg.DoModal() != IDOK)
        return;

    m_busy = 1;
    if (g_pMainFrame)
        g_pMainFrame->ShowProcessingDialog();
    ClearOutputLists();

    // The plain resize saves at quality 80 with no further processing.
    const ResizeSettings s = dlg.GetResizeSettings(face == 4);
    int result = 1;
    switch (face) {
    case 2: result = ResizeToHtml(s); break;
    case 3: result = ResizeToMontage(s); break;
    default:
        result = ResizeAndProcess(s.size, s.per_row, s.page_file_name, s.page_title, s.folder_name, s.name_prefix,
                                  s.quality, s.sharpen_choice, s.contrast_choice, s.rotate_choice, s.make_square,
                                  s.open_folder);
        break;
    }
    if (result == 0) {
        AfxMessageBox("処理を中止しました。", MB_OK);
        EnablePanes(TRUE);
    }
    if (g_pMainFrame)
        g_pMainFrame->EndProcessing();
    else
        m_busy = 0;
}

// ---- the shared loop ------------------------------------------------------------

int CVelmoraDoc::ResizeMarkedPhotos(const ResizeSettings& s, bool keepSizes, bool rawCopies,
                                    std::vector<int>& widths, std::vector<int>& heights, std::string& problems)
{
    CMainFrame* frame = g_pMainFrame;
    problems.clear();
    widths.clear();
    heights.clear();

    // 1-3. Lists emptied, panes off, output folder.
    if (keepSizes) {
        m_link_names.clear();
        m_image_paths.clear();
    }
    EnablePanes(FALSE);
    if (frame)
        frame->ClearLeftList();
    m_output_files.clear();
    m_output_folder = m_source_folder + s.folder_name;
    if (!CreateDirectoryA(m_output_folder) && !IsDirectoryPath(m_output_folder))
        return -1;

    // 4. One relative path per listed photo, marked or not.
    const int count = static_cast<int>(m_file_names.size());
    for (int j = 0; j < count; ++j)
        m_relative_paths.push_back(s.folder_name + "/" + s.name_prefix + BatchOutputStem(m_file_names[j]) + ".jpg");

    std::vector<std::string> unreadable, unwritable, duplicates;
    std::set<std::string> written;   // output names of this run

    // 6. Every marked photo in list order. Memory running out stops the
    // loop (-2); what was written stays.
    for (int j = 0; j < count; ++j) try {
        if (j >= static_cast<int>(m_marks.size()) || m_marks[j] == 0)
            continue;

        // Let the stop button through, then the pause.
        PumpMessages();
        Sleep(g_photoPause);
        if (m_busy == 0)
            return 0;

        if (frame)
            frame->SelectRightListItem(j);
        if (g_photoObserver)
            g_photoObserver(j);

        const std::string fileName = m_file_names[j];
        const std::string stem = s.name_prefix + BatchOutputStem(fileName);
        const std::string outName = stem + ".jpg";
        // Two sources with one output name ("a.jpg", "a.jpeg"): the first
        // keeps the name, the later ones are reported.
        if (written.count(outName)) {
            duplicates.push_back(fileName);
            if (frame)
                frame->ShowSourceSelection();
            continue;
        }

        // Load.
        CQzImage photo;
        const PhotoLoadResult loaded = LoadRunPhoto(photo, m_source_folder + fileName);
        if (loaded == PhotoLoadResult::OutOfMemory)
            return -2;
        if (loaded != PhotoLoadResult::Loaded) {
            unreadable.push_back(fileName);
            if (frame)
                frame->ShowSourceSelection();
            continue;
        }
        const int W = photo.width;
        const int H = photo.height;

        // Resize: shrink with block averages, enlarge bilinearly.
        int w = 0, h = 0;
        BatchTargetSize(W, H, s.size, s.make_square, w, h);
        if (w < W)
            photo.ResizePumped(w, h);
        else
            photo.ResizeBilinearPumped(w, h);

        // Sharpen.
        short kernel[9];
        int divisor = 1;
        if (SharpenKernel(s.sharpen_choice, kernel, divisor)) {
            photo.CopyPixelsToSource();
            photo.Convolve(kernel, 3, divisor);
        }
        // Tone stretch.
        float low = 0.0f, high = 255.0f;
        if (ContrastRange(s.contrast_choice, low, high)) {
            photo.CopyPixelsToSource();
            photo.ChangeLevels(0.0f, 255.0f, low, high, 0);
        }
        // Turn to landscape (1) or portrait (2).
        if ((s.rotate_choice == 1 && w < h) || (s.rotate_choice == 2 && w > h)) {
            photo.CopyPixelsToSource();
            photo.RotateRight90();
        }
        photo.FreeSource();

        // Save; a photo that could not be written is not listed.
        const std::string path = m_output_folder + "/" + outName;
        if (!photo.SaveImageFileQuality(path, 0, s.quality)) {
            unwritable.push_back(path);
            continue;
        }
        written.insert(outName);

        // The montage's raw copy, in the work folder (cleaned at start and
        // exit), so a killed run leaves nothing in the user's folder.
        bool rawWritten = true;
        if (rawCopies) {
            const std::string rawPath = MontageCopyPath(j);
            try {
                photo.SaveSnapshot(rawPath);
                m_montage_files.push_back(rawPath);
            } catch (const CFileException&) {
                DeleteFileA(rawPath);
                unwritable.push_back(rawPath);
                rawWritten = false;
            }
        }

        // List it and show both selections.
        if (frame) {
            CListBox* left = frame->GetLeftList();
            const int index = left ? left->GetCount() : static_cast<int>(m_output_files.size());
            m_output_files.push_back(path);
            frame->InsertLeftListItem(outName, index);
            if (left)
                left->SetCurSel(index);
            frame->ShowSourceSelection();
            frame->ShowOutputSelection();
        } else {
            m_output_files.push_back(path);
        }

        // The index and the montage take the sizes before any turn.
        if (keepSizes && rawWritten) {
            m_link_names.push_back(fileName);
            m_image_paths.push_back(m_relative_paths[j]);
            widths.push_back(w);
            heights.push_back(h);
        }
    } catch (const std::bad_alloc&) {
        return -2;
    }

    if (!unreadable.empty())
        problems += FileList("次のファイルを読み込めませんでした。", unreadable);
    if (!unwritable.empty())
        problems += (problems.empty() ? "" : "\n\n") + FileList("次のファイルを保存できませんでした。", unwritable);
    if (!duplicates.empty())
        problems += (problems.empty() ? "" : "\n\n") +
                    FileList("次のファイルは保存名が他の画像と同じになるため保存しませんでした。", duplicates);
    return 1;
}

// ---- workers ---------------------------------------------------------------------

namespace {

// After a completed loop: the problems (files skipped or not written)
// first, so that the final message is read knowing them; panes on.
void ReportRun(const std::string& message, const std::string& problems)
{
    if (!problems.empty())
        AfxMessageBox(problems, MB_OK | MB_ICONEXCLAMATION);
    AfxMessageBox(message, MB_OK);
    EnablePanes(TRUE);
}

// The output folder could not be made: nothing was written.
void ReportNoFolder(const std::string& folder)
{
    AfxMessageBox("フォルダを作成できませんでした。\n" + folder, MB_OK | MB_ICONEXCLAMATION);
    EnablePanes(TRUE);
}

// The loop ended early on: -1 no output folder, -2 out of memory. True when
// reported.
bool ReportEarlyEnd(int r, const std::string& folder)
{
    if (r == -1)
        ReportNoFolder(folder);
    else if (r == -2) {
        AfxMessageBox(kOutOfMemoryMessage, MB_OK | MB_ICONSTOP);
        EnablePanes(TRUE);
    }
    return r < 0;
}

} // namespace

int CVelmoraDoc::ResizeAndProcess(int size, int per_row, const std::string& page_file_name,
                                  const std::string& page_title, const std::string& folder_name,
                                  const std::string& name_prefix, int quality, int sharpen_choice,
                                  int contrast_choice, int rotate_choice, int make_square, int open_folder)
{
    (void)per_row;
    (void)page_file_name;
    (void)page_title;
    ResizeSettings s;
    s.size = size;
    s.folder_name = folder_name;
    s.name_prefix = name_prefix;
    s.quality = quality;
    s.sharpen_choice = sharpen_choice;
    s.contrast_choice = contrast_choice;
    s.rotate_choice = rotate_choice;
    s.make_square = make_square;

    std::vector<int> widths, heights;
    std::string problems;
    const int r = ResizeMarkedPhotos(s, false, false, widths, heights, problems);
    if (r == 0)
        return 0;
    if (ReportEarlyEnd(r, m_output_folder))
        return 1;
    // A run that saved nothing says so instead of a success, and opens no
    // empty folder.
    if (m_output_files.empty()) {
        ReportRun(kNothingSavedMessage, problems);
        return 1;
    }
    ReportRun(SavedMessage(m_source_folder, m_output_folder), problems);
    if (open_folder)
        ShellExecuteOpen(m_output_folder);
    return 1;
}

int CVelmoraDoc::ResizeToHtml(const ResizeSettings& s)
{
    std::vector<int> widths, heights;
    std::string problems;
    const int r = ResizeMarkedPhotos(s, true, false, widths, heights, problems);
    if (r == 0)
        return 0;
    if (ReportEarlyEnd(r, m_output_folder))
        return 1;

    // No written photo: no (empty) index page.
    const int n = static_cast<int>(m_link_names.size());
    const int perRow = std::min(s.per_row, n);
    const bool written = n > 0 && WriteHtmlIndex(perRow, s.page_file_name, s.page_title, s.gap, s.link_new_window,
                                                 s.link_images, s.rotate_choice, s.alt_names, s.embed_size, widths,
                                                 heights);
    widths.clear();
    heights.clear();

    const std::string pageName = s.page_file_name + ".htm";
    const bool saved = !m_output_files.empty();
    ReportRun(GatheredMessage(m_source_folder, m_output_folder, saved, n,
                              "並べる画像がないため、HTML形式のファイルは作成しませんでした。", m_source_folder,
                              "HTML形式のファイル" + pageName, written),
              problems);
    if (s.open_result && written && g_pMainFrame)
        g_pMainFrame->OpenHtml(m_source_folder + pageName);
    if (s.open_folder && saved)
        ShellExecuteOpen(m_output_folder);
    return 1;
}

int CVelmoraDoc::ResizeToMontage(const ResizeSettings& s)
{
    std::vector<int> widths, heights;
    std::string problems;
    const int r = ResizeMarkedPhotos(s, true, true, widths, heights, problems);

    auto deleteRawCopies = [this]() {
        for (const std::string& path : m_montage_files)
            DeleteFileA(path);
    };
    if (r == 0) {
        // A stopped run leaves no raw copies behind.
        deleteRawCopies();
        return 0;
    }
    if (ReportEarlyEnd(r, m_output_folder)) {
        deleteRawCopies();
        return 1;
    }

    const int n = static_cast<int>(m_link_names.size());
    const int perRow = std::min(s.per_row, n);
    const bool made = n > 0 && ComposeMontage(perRow, s.page_file_name, s.gap, s.rotate_choice, widths, heights, s.quality);
    deleteRawCopies();
    widths.clear();
    heights.clear();

    const std::string pictureName = s.page_file_name + ".jpg";
    const bool saved = !m_output_files.empty();
    ReportRun(GatheredMessage(m_source_folder, m_output_folder, saved, n,
                              "まとめる画像がないため、Jpeg形式のファイルは作成しませんでした。", m_output_folder,
                              "Jpeg形式のファイル" + pictureName, made),
              problems);
    if (s.open_result && made)
        ShellExecuteOpen(m_output_folder + "/" + pictureName);
    if (s.open_folder && saved)
        ShellExecuteOpen(m_output_folder);
    return 1;
}
