#include "app/VelmoraDoc.h"

#include <cstdio>
#include <filesystem>
#include <regex>

#include "app/AppIds.h"
#include "app/EditorViewSink.h"
#include "app/MainFrm.h"
#include "app/PanePage.h"
#include "app/ReSizeView.h"
#include "image/QzImage.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/File.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Resources.h"
#include "platform/sys/WorkFolder.h"

CVelmoraDoc* g_pDoc = nullptr;
CVelmoraView* g_pView = nullptr;

IMPLEMENT_DYNCREATE(CVelmoraDoc, CDocument)

BEGIN_MESSAGE_MAP(CVelmoraDoc, CDocument)
    ON_COMMAND(ID_RIGHT_PANE_ACTUAL, OnRightPaneActualSize)
    ON_UPDATE_COMMAND_UI(ID_RIGHT_PANE_ACTUAL, OnUpdateRightPaneActualSize)
    ON_COMMAND(ID_RIGHT_PANE_WHOLE, OnRightPaneWhole)
    ON_UPDATE_COMMAND_UI(ID_RIGHT_PANE_WHOLE, OnUpdateRightPaneWhole)
    ON_COMMAND(ID_LEFT_PANE_ACTUAL, OnLeftPaneActualSize)
    ON_UPDATE_COMMAND_UI(ID_LEFT_PANE_ACTUAL, OnUpdateLeftPaneActualSize)
    ON_COMMAND(ID_LEFT_PANE_WHOLE, OnLeftPaneWhole)
    ON_UPDATE_COMMAND_UI(ID_LEFT_PANE_WHOLE, OnUpdateLeftPaneWhole)
    ON_COMMAND(ID_GO_BACK, OnGoBack)
    ON_COMMAND(ID_GO_FORWARD, OnGoForward)
    ON_COMMAND(ID_SHOW_SOURCE_NAMES, OnShowSourceNames)
    ON_COMMAND(IDOK, OnCopySourceToOverFull)
END_MESSAGE_MAP()

CVelmoraDoc::CVelmoraDoc()
    : m_busy(0),
      m_settings_page(0),
      m_columns(0),
      m_fill_editable(1),
      m_fill_dlg(nullptr),
      m_image(nullptr),
      m_reduced_image(nullptr),
      m_montage(nullptr),
      m_composite_mode(0),
      m_tile_size(30),
      m_final_size(3000),
      m_composite_dlg(nullptr),
      m_history_count(-1),
      m_history_pos(-1)
{
    InitWorkFolderPath();
    g_pDoc = this;

    // The folder is checked (and created) before anything in it is touched:
    // a folder that is a symbolic link or belongs to someone else is refused
    // and nothing in it is deleted.
    m_bWorkFolderReady = PrepareWorkFolder(m_work_folder, &m_strWorkFolderError);
    if (m_bWorkFolderReady) {
        CleanWorkFolder();
        // Snapshots and tiles are scratch data of this run: they are still
        // renamed into place whole, but not flushed to disk one by one.
        SetAtomicFileScratchFolder(m_work_folder);
    }
    m_source_folder.clear();
    m_output_folder.clear();
}

void (*CVelmoraDoc::s_pfnDeleteCompositeDlg)(CCompositeModeDlg*) = nullptr;

CVelmoraDoc::~CVelmoraDoc()
{
    if (m_composite_dlg && s_pfnDeleteCompositeDlg)
        s_pfnDeleteCompositeDlg(m_composite_dlg);
    m_composite_dlg = nullptr;
    if (m_bWorkFolderReady) {
        for (int i = 0; i < m_history_count + 1; ++i)
            DeleteWorkFile(GetSnapshotPath(i));
        for (int j = 0; j < static_cast<int>(m_file_names.size()); ++j)
            DeleteWorkFile(GetTilePath(j));
        // Whatever this run's numbered files the counts above do not reach
        // (the scratch file, tiles of an earlier source folder) go too, so
        // that the folder can be removed.
        CleanWorkFolder();
        RemoveDirectoryA(m_work_folder);
    }
    delete m_image;
    m_image = nullptr;
    delete m_reduced_image;
    m_reduced_image = nullptr;
    if (g_pDoc == this)
        g_pDoc = nullptr;
}

BOOL CVelmoraDoc::OnNewDocument()
{
    return CDocument::OnNewDocument() && BecomeTheDocument();
}

BOOL CVelmoraDoc::OnOpenDocument(const std::string& path)
{
    return CDocument::OnOpenDocument(path) && BecomeTheDocument();
}

// A document without its work folder cannot run: the start ends with the
// reason. Otherwise it becomes the program's one document.
BOOL CVelmoraDoc::BecomeTheDocument()
{
    if (!m_bWorkFolderReady) {
        AfxMessageBox(m_strWorkFolderError, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    g_pDoc = this;
    return TRUE;
}

void CVelmoraDoc::InitWorkFolderPath()
{
    m_work_folder = WorkFolderPath(LoadResString(IDS_APP_TITLE));
}

std::string CVelmoraDoc::GetSnapshotPath(int n) const
{
    return m_work_folder + "/" + LoadResString(IDS_TEMP_FILE_STEM) + std::to_string(n) + ".tmp";
}

std::string CVelmoraDoc::GetTilePath(int n) const
{
    return m_work_folder + "/zq_" + LoadResString(IDS_TEMP_FILE_STEM) + std::to_string(n) + ".tmp";
}

std::string CVelmoraDoc::MontageCopyPath(int n) const
{
    return m_work_folder + "/montage-" + std::to_string(n) + ".tmp";
}

void CVelmoraDoc::DeleteWorkFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return;
    std::fclose(f);
    DeleteFileA(path);
}

void CVelmoraDoc::CleanWorkFolder()
{
    // Snapshot files, tile files and the two pane pages, found by listing
    // the folder (never by counting up to a stored number).
    const std::string stem = LoadResString(IDS_TEMP_FILE_STEM);
    const std::regex numbered("(zq_)?" + stem + "-?[0-9]+\\.tmp");
    const std::regex montageCopy("montage-[0-9]+\\.tmp");
    std::error_code ec;
    std::vector<std::string> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(m_work_folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, numbered) || std::regex_match(name, montageCopy) || name == "ReSizeLeftView.htm" ||
            name == "ReSizeRightView.htm")
            doomed.push_back(entry.path().string());
    }
    for (const std::string& p : doomed)
        DeleteWorkFile(p);
}

// ---- pane pages ---------------------------------------------------------------

void CVelmoraDoc::WritePanePage(const std::string& pagePath, const std::string& imagePath, int width)
{
    WritePaneFile(pagePath, BuildPanePage(PanePageForm::Fit, imagePath, width));
}

void CVelmoraDoc::WritePanePageActual(const std::string& pagePath, const std::string& imagePath)
{
    WritePaneFile(pagePath, BuildPanePage(PanePageForm::ActualSize, imagePath));
}

void CVelmoraDoc::WritePanePageBlank(const std::string& pagePath)
{
    WritePaneFile(pagePath, BuildPanePage(PanePageForm::Blank));
}

// ---- view commands --------------------------------------------------------------

namespace {
bool ListHasSelection(bool right)
{
    if (!g_pMainFrame)
        return false;
    CListBox* list = right ? g_pMainFrame->GetRightList() : g_pMainFrame->GetLeftList();
    return list && list->GetCurSel() != LB_ERR;
}

// The fit flag of the right (source) or left (sheet) pane; -1 without the pane.
int PaneFit(bool right)
{
    if (right)
        return g_pRightView ? g_pRightView->m_bFit : -1;
    return g_pLeftView ? g_pLeftView->m_bFit : -1;
}

void SetPaneFit(bool right, int fit)
{
    if (right && g_pRightView)
        g_pRightView->m_bFit = fit;
    if (!right && g_pLeftView)
        g_pLeftView->m_bFit = fit;
    if (g_pMainFrame) {
        if (right)
            g_pMainFrame->ShowSourceSelection();
        else
            g_pMainFrame->ShowOutputSelection();
    }
}

void UpdatePaneFit(CCmdUI* pCmdUI, bool right, int fit)
{
    pCmdUI->SetCheck(PaneFit(right) == fit ? 1 : 0);
    pCmdUI->Enable(ListHasSelection(right));
}
} // namespace

void CVelmoraDoc::OnRightPaneActualSize() { SetPaneFit(true, 0); }

void CVelmoraDoc::OnUpdateRightPaneActualSize(CCmdUI* pCmdUI) { UpdatePaneFit(pCmdUI, true, 0); }

void CVelmoraDoc::OnRightPaneWhole() { SetPaneFit(true, 1); }

void CVelmoraDoc::OnUpdateRightPaneWhole(CCmdUI* pCmdUI) { UpdatePaneFit(pCmdUI, true, 1); }

void CVelmoraDoc::OnLeftPaneActualSize() { SetPaneFit(false, 0); }

void CVelmoraDoc::OnUpdateLeftPaneActualSize(CCmdUI* pCmdUI) { UpdatePaneFit(pCmdUI, false, 0); }

void CVelmoraDoc::OnLeftPaneWhole() { SetPaneFit(false, 1); }

void CVelmoraDoc::OnUpdateLeftPaneWhole(CCmdUI* pCmdUI) { UpdatePaneFit(pCmdUI, false, 1); }

void CVelmoraDoc::OnGoBack()
{
    if (g_pResizeView)
        g_pResizeView->GoBack();
}

void CVelmoraDoc::OnGoForward()
{
    if (g_pResizeView)
        g_pResizeView->GoForward();
}

void CVelmoraDoc::OnShowSourceNames()
{
    const std::vector<std::string> names = m_file_names;
    for (const std::string& name : names)
        AfxMessageBox(name, MB_OK);
}

void CVelmoraDoc::OnCopySourceToOverFull()
{
    // The editor's command; the photo workflow has neither an image nor an
    // editor view, so Enter in a side list changes nothing. In composite mode
    // or without a source copy it changes nothing either, so that Enter in a
    // side list never discards the blend being edited.
    if (!m_image || !g_pView || m_composite_mode != 0 || m_image->IsSourceEmpty())
        return;
    m_image->CopySourceToOver();
    m_image->SetMaskLevel(255);
    EditorViewShowImage();
}
