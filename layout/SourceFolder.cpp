// 編集元フォルダを開く: the folder of a picked JPEG photo becomes the source
// folder; its JPEG files are listed in the right list with the mark ○.
#include <string>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/File.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"

// Update handlers here share one busy test: while m_busy is 1, opening a folder and every batch
// command are disabled. The batch commands also need at least one listed source file.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, LayoutCommands)
    ON_COMMAND(ID_OPEN_SOURCE_FOLDER, OnOpenSourceFolder)
    ON_UPDATE_COMMAND_UI(ID_OPEN_SOURCE_FOLDER, OnUpdateOpenSourceFolder)
    ON_COMMAND(ID_RUN_LAYOUT, OnRunLayout)
    ON_UPDATE_COMMAND_UI(ID_RUN_LAYOUT, OnUpdateBatchCommand)
    ON_UPDATE_COMMAND_UI(ID_RESIZE_TO_HTML, OnUpdateBatchCommand)
    ON_UPDATE_COMMAND_UI(ID_RESIZE_AND_PROCESS, OnUpdateBatchCommand)
    ON_UPDATE_COMMAND_UI(ID_RESIZE_TO_MONTAGE, OnUpdateBatchCommand)
    ON_UPDATE_COMMAND_UI(ID_RESIZE, OnUpdateBatchCommand)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::OnOpenSourceFolder()
{
    // The command is ignored while m_busy is 1. OnUpdateOpenSourceFolder disables it on the same
    // test.
    if (m_busy == 1)
        return;
    CFileDialog dlg(TRUE, ".jpg , .jpeg", "", OFN_HIDEREADONLY, "jpgファイル(*.jpg , *jpeg)|*.jp*g||");
    // The dialog opens in the folder picked last time.
    dlg.m_ofn.lpstrInitialDir = GetProfileString("folder", "last_source_folder", "");
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName();
    const std::string name = dlg.GetFileName();
    // The folder is the path minus the file name. A name longer than the path would make the
    // unsigned size subtraction wrap, so the command stops there.
    if (name.size() > path.size())
        return;
    // The folder keeps its trailing separator.
    m_source_folder = path.substr(0, path.size() - name.size());
    // The folder is stored before scanning, so the next dialog opens in it. Example: path
    // "C:\pics\a.jpg" and name "a.jpg" give "C:\pics\".
    WriteProfileString("folder", "last_source_folder", m_source_folder);
    ScanSourceFolder();

    CMainFrame* frame = g_pMainFrame;
    // The picked photo's entry is selected by its index in m_file_names, the same index
    // ScanSourceFolder passed to InsertSourceEntry. Each index whose name matches is selected.
    for (size_t i = 0; i < m_file_names.size(); ++i)
        if (m_file_names[i] == name)
            frame->SelectRightListItem(static_cast<int>(i));
    frame->ShowSourceSelection();
}

void CVelmoraDoc::OnUpdateOpenSourceFolder(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_busy != 1);
}

void CVelmoraDoc::ScanSourceFolder()
{
    CMainFrame* frame = g_pMainFrame;
    // The entries of the old names go, wherever the editor's history lines
    // put them; the history lines stay.
    const std::vector<int> entries = frame->FindSourceEntries();
    // Indices are deleted from the back of the list. If they are ascending, each deletion shifts
    // only items after it, so the indices still to be deleted stay valid.
    for (auto i = entries.rbegin(); i != entries.rend(); ++i)
        frame->DeleteRightListItem(*i);
    // One left-list item per output file is removed, last first. This reads m_output_files, so it
    // must run before ClearImageLists empties that list.
    for (int i = static_cast<int>(m_output_files.size()) - 1; i >= 0; --i)
        frame->DeleteLeftListItem(i);
    ClearImageLists();

    // The *.jpg matches come first, then the *.jpeg matches, each in the order FindFiles returns
    // them. m_marks grows in step with m_file_names, and every file starts with mark 1.
    for (const char* pattern : {"*.jpg", "*.jpeg"}) {
        for (const FindEntry& e : FindFiles(m_source_folder, pattern)) {
            m_file_names.push_back(e.name);
            m_marks.push_back(1);
        }
    }
    // Entries are inserted only after both scans, one per index of m_file_names.
    for (size_t i = 0; i < m_file_names.size(); ++i)
        frame->InsertSourceEntry(static_cast<int>(i));
}

void CVelmoraDoc::ClearImageLists()
{
    // Unlike ClearOutputLists, this also drops the file names, link names and marks, but keeps the
    // montage files.
    m_file_names.clear();
    m_link_names.clear();
    m_marks.clear();
    ClearPhotoLists();
}

void CVelmoraDoc::ClearOutputLists()
{
    ClearPhotoLists();
    m_montage_files.clear();
}

void CVelmoraDoc::ClearPhotoLists()
{
    m_tile_red.clear();
    m_tile_green.clear();
    m_tile_blue.clear();
    m_relative_paths.clear();
    m_image_paths.clear();
    m_output_files.clear();
}

void CVelmoraDoc::OnUpdateBatchCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_file_names.empty() && m_busy != 1);
}

void CVelmoraDoc::GetSourceImageSize(int index, int& width, int& height)
{
    // The sizes are zeroed first, so an out-of-range index yields 0 x 0 instead of leaving the
    // caller's values untouched.
    width = 0;
    height = 0;
    if (index < 0 || index >= static_cast<int>(m_file_names.size()))
        return;
    CQzImage image;
    // Only the image file's size is read through CQzImage, not its pixels.
    const CSize size = image.GetImageFileSize(m_source_folder + "/" + m_file_names[index]);
    width = size.cx;
    height = size.cy;
}
