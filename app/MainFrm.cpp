/*
 * Implements the main window: OnCreate builds the rebar, three tool bars and three dialog bars,
 * restores the bars' shown state from the profile and makes the frame the progress sink, while
 * OnCreateClient fills a 1 x 2 splitter with the left and right panes. Commands reach it through
 * the message map, and the bar toggles store their state back in the profile under the "frame"
 * section. The list helpers wrap the two list boxes, and a selection change writes an HTML page
 * for the matching pane and navigates the pane to it. A source entry is told apart from a history
 * line by its item data, which is index + 1 rather than 0. A close asked for while a run is busy
 * stops the run and is put off, through a command depth count, until the outermost command
 * returns.
 */
#include "app/MainFrm.h"

#include <algorithm>

#include <QDir>
#include <QWidget>
#include <sys/stat.h>

#include "app/AppIds.h"
#include "app/ProcessingDlg.h"
#include "app/ReSizeView.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "platform/frame/AfxIds.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Resources.h"
#include "platform/sys/Shell.h"
#include "platform/frame/View.h"
#include "app/PanePage.h"

// Set by the constructor; the destructor clears it only if it still points at this frame.
CMainFrame* g_pMainFrame = nullptr;

namespace {
const char* const kFrameSection = "frame";
// ResizeLists gives each list this width and the client height less kListHeightMargin, floored at
// 0: a client area 600 high gives 558, one 30 high gives 0.
const int kRightListWidth = 264;
const int kLeftListWidth = 263;
const int kListHeightMargin = 42;
// GetRightListText returns at most this many bytes, cut back to a UTF-8 boundary.
const size_t kRightListTextLimit = 255;

// The size of an image file from its header; 0 x 0 when it cannot be read
// or is no regular file (a pipe would block the reader).
CSize ImageFileSize(const std::string& path)
{
    // stat comes first so that a missing path or a non-regular file is never opened.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return CSize(0, 0);
    CQzImage probe;
    return probe.GetImageFileSize(path);
}

// Whether a bar is shown (by its own state, also while the frame is hidden).
bool BarShown(CWnd& bar)
{
    return bar.GetSafeHwnd() && !bar.GetSafeHwnd()->isHidden();
}

// Shows or hides the bar of a side list and lays the lists out again.
void ShowList(CMainFrame& frame, CControlBar& bar, BOOL show)
{
    frame.ShowControlBar(&bar, show, FALSE);
    frame.ResizeLists();
}

// The first bytes of a text, never cutting a UTF-8 sequence.
std::string CutUtf8(const std::string& s, size_t limit)
{
    if (s.size() <= limit)
        return s;
    // s[n] exists because s is longer than limit. The loop backs up while that byte is a UTF-8
    // continuation byte (10xxxxxx). For "a" followed by the bytes 0xC3 0xA9 and a limit of 2, s[2]
    // is 0xA9, so n drops to 1; s[1] is 0xC3, a lead byte, so the loop stops and the result is
    // "a".
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}
} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWndEx)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_COMMAND(ID_VIEW_REBAR, OnToggleReBar)
    ON_COMMAND(ID_VIEW_DLGBAR, OnToggleDlgBar)
    ON_COMMAND(ID_VIEW_RIGHTBAR, OnToggleRightBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateToggleReBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DLGBAR, OnUpdateToggleDlgBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RIGHTBAR, OnUpdateToggleRightBar)
    ON_COMMAND(ID_VIEW_FULLSCREEN, OnFullScreen)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FULLSCREEN, OnUpdateFullScreen)
    ON_COMMAND(ID_HELP_HTML, OnHelpHtml)
    ON_COMMAND(ID_HELP_HTML_RELATIVE, OnHelpHtmlRelative)
    ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, OnUpdateAppAbout)
    ON_COMMAND(ID_EMPTY_32775, OnEmptyCommand)
    ON_COMMAND(ID_EMPTY_32825, OnEmptyCommand)
    ON_COMMAND(ID_EMPTY_32846, OnEmptyCommand)
    ON_COMMAND(ID_EMPTY_32890, OnEmptyCommand)
    ON_COMMAND(ID_EMPTY_32903, OnEmptyCommand)
    ON_UPDATE_COMMAND_UI(ID_EMPTY_32903, OnUpdateEmptyCommand)
    ON_LBN_DBLCLK(IDC_RIGHT_LIST, OnEmptyCommand)
    ON_LBN_SELCHANGE(IDC_RIGHT_LIST, OnSelChangeSourceList)
    ON_LBN_SELCHANGE(IDC_LEFT_LIST, OnSelChangeOutputList)
    ON_COMMAND(ID_MARK_ALL_INCLUDE, OnMarkAllInclude)
    ON_COMMAND(ID_MARK_ALL_EXCLUDE, OnMarkAllExclude)
    ON_UPDATE_COMMAND_UI(ID_MARK_ALL_INCLUDE, OnUpdateMarkAll)
    ON_UPDATE_COMMAND_UI(ID_MARK_ALL_EXCLUDE, OnUpdateMarkAll)
    ON_COMMAND(ID_SHOW_RIGHT_LIST, OnShowRightList)
    ON_COMMAND(ID_HIDE_RIGHT_LIST, OnHideRightList)
    ON_COMMAND(ID_SHOW_LEFT_LIST, OnShowLeftList)
    ON_COMMAND(ID_HIDE_LEFT_LIST, OnHideLeftList)
    ON_UPDATE_COMMAND_UI(ID_SHOW_RIGHT_LIST, OnUpdateShowRightList)
    ON_UPDATE_COMMAND_UI(ID_HIDE_RIGHT_LIST, OnUpdateHideRightList)
    ON_UPDATE_COMMAND_UI(ID_SHOW_LEFT_LIST, OnUpdateShowLeftList)
    ON_UPDATE_COMMAND_UI(ID_HIDE_LEFT_LIST, OnUpdateHideLeftList)
    ON_MESSAGE(WM_PROCESSING_END, OnProcessingEnd)
    ON_COMMAND(ID_TOOL_GRADIENT_HORZ, OnToolGradientHorz)
    ON_COMMAND(ID_TOOL_GRADIENT_VERT, OnToolGradientVert)
    ON_COMMAND(ID_TOOL_GRADIENT_LINE, OnToolGradientLine)
    ON_COMMAND(ID_TOOL_GRADIENT_RADIAL, OnToolGradientRadial)
    ON_COMMAND(ID_TOOL_REGION_RECT, OnToolRegionRect)
    ON_COMMAND(ID_TOOL_REGION_ELLIPSE, OnToolRegionEllipse)
    ON_COMMAND(ID_TOOL_ADD_GRADIENT_RADIAL, OnToolAddGradientRadial)
    ON_COMMAND(ID_TOOL_ADD_REGION_RECT, OnToolAddRegionRect)
    ON_COMMAND(ID_TOOL_ADD_REGION_ELLIPSE, OnToolAddRegionEllipse)
    ON_UPDATE_COMMAND_UI(ID_TOOL_GRADIENT_HORZ, OnUpdateToolGradientHorz)
    ON_UPDATE_COMMAND_UI(ID_TOOL_GRADIENT_VERT, OnUpdateToolGradientVert)
    ON_UPDATE_COMMAND_UI(ID_TOOL_GRADIENT_LINE, OnUpdateToolGradientLine)
    ON_UPDATE_COMMAND_UI(ID_TOOL_GRADIENT_RADIAL, OnUpdateToolGradientRadial)
    ON_UPDATE_COMMAND_UI(ID_TOOL_REGION_RECT, OnUpdateToolRegionRect)
    ON_UPDATE_COMMAND_UI(ID_TOOL_REGION_ELLIPSE, OnUpdateToolRegionEllipse)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ADD_GRADIENT_RADIAL, OnUpdateToolAddGradientRadial)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ADD_REGION_RECT, OnUpdateToolAddRegionRect)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ADD_REGION_ELLIPSE, OnUpdateToolAddRegionEllipse)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_bSized(0), m_bFullScreen(0), m_nToolMode(0), m_pProcessingDlg(nullptr)
{
    // The dialog object exists from here on; its window is created at its first show by
    // ShowProcessingDialog.
    g_pMainFrame = this;
    m_pProcessingDlg = new CProcessingDlg(this);
}

CMainFrame::~CMainFrame()
{
    // Clears the progress sink only if it is still this frame, so a sink that something else
    // installed stays in place.
    if (GetProgressSink() == this)
        SetProgressSink(nullptr);
    delete m_pProcessingDlg;
    m_pProcessingDlg = nullptr;
    if (g_pMainFrame == this)
        g_pMainFrame = nullptr;
}

BOOL CMainFrame::DestroyWindow()
{
    // Taking the bars and panes down resizes the panes on the way: a pane
    // being destroyed must not read and decode its picture again.
    m_bClosing = true;
    // Once the sink is cleared, progress calls made while the bars go down no longer reach this
    // frame.
    if (GetProgressSink() == this)
        SetProgressSink(nullptr);
    // Only the window is destroyed here; the destructor deletes the dialog object.
    if (m_pProcessingDlg && m_pProcessingDlg->GetSafeHwnd())
        m_pProcessingDlg->DestroyWindow();
    return CFrameWndEx::DestroyWindow();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWndEx::PreCreateWindow(cs))
        return FALSE;
    // Replaces the base style outright: an overlapped window, started maximized, with the document
    // name added to the title.
    cs.style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | FWS_ADDTOTITLE;
    m_bFullScreen = 0;
    return TRUE;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // Column 0 takes the left view at an initial 300 x 100 and column 1 the right view; any
    // failure aborts creation of the client area.
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CReSizeLeftView), CSize(300, 100), pContext))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CReSizeRightView), CSize(0, 0), pContext))
        return FALSE;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWndEx::OnCreate(lpcs) == -1)
        return -1;
    // Each bar must be created and loaded in turn; returning -1 at any failure aborts creation of
    // the frame.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_TOOLBAR_MAIN))
        return -1;
    if (!m_wndReBar.Create(this, RBS_BANDBORDERS, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
                           AFX_IDW_REBAR) ||
        !m_wndReBar.AddBar(&m_wndToolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP))
        return -1;
    if (!m_wndRightToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !m_wndRightToolBar.LoadToolBar(IDR_TOOLBAR_RIGHT))
        return -1;
    if (!m_wndLeftToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !m_wndLeftToolBar.LoadToolBar(IDR_TOOLBAR_LEFT))
        return -1;
    if (!m_wndDlgBar.Create(this, IDD_DLGBAR_BOTTOM, WS_VISIBLE | CBRS_ALIGN_BOTTOM, AFX_IDW_DIALOGBAR))
        return -1;
    if (!m_wndRightBar.Create(this, IDD_DLGBAR_RIGHT, WS_VISIBLE | CBRS_ALIGN_RIGHT, AFX_IDW_DIALOGBAR))
        return -1;
    if (!m_wndLeftBar.Create(this, IDD_DLGBAR_LEFT, WS_VISIBLE | CBRS_ALIGN_LEFT, AFX_IDW_DIALOGBAR))
        return -1;
    // The side tool bars get tool tips and fly-by in CreateEx; the main bar gets them here.
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);

    // Only a stored "HIDE" hides a bar. A missing key reads as "TRUE" and ToggleBar writes "SHOW",
    // and both leave the bar shown. The left bar and the tool bars keep no stored state.
    if (GetProfileString(kFrameSection, "re_bar", "TRUE") == "HIDE")
        m_wndReBar.ShowWindow(SW_HIDE);
    if (GetProfileString(kFrameSection, "dlg_bar", "TRUE") == "HIDE")
        m_wndDlgBar.ShowWindow(SW_HIDE);
    if (GetProfileString(kFrameSection, "right_bar", "TRUE") == "HIDE")
        m_wndRightBar.ShowWindow(SW_HIDE);

    // The image core and the effects advance this frame's progress bar.
    SetProgressSink(this);
    return 0;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // Update-UI queries and calls that ask for handler info pass straight through, so only
    // executed commands are counted.
    if (nCode != CN_COMMAND || pHandlerInfo)
        return CFrameWndEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // The depth is above 0 while a command's handler is running, and that is when OnClose sees it.
    ++m_nCommandDepth;
    const BOOL r = CFrameWndEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    --m_nCommandDepth;
    // A close asked for during a run happens once the run has returned.
    if (m_nCommandDepth == 0 && m_bClosePending && !(g_pDoc && g_pDoc->m_busy == 1)) {
        m_bClosePending = false;
        PostMessage(WM_CLOSE);
    }
    return r;
}

void CMainFrame::OnClose()
{
    // EndProcessing clears the busy flag before it returns; with no command on the stack, the
    // close then goes ahead at once.
    if (g_pDoc && g_pDoc->m_busy == 1) {
        // Stop the run as the stop button does; the window closes when the
        // run's command has returned.
        EndProcessing();
        if (m_nCommandDepth > 0) {
            m_bClosePending = true;
            return;
        }
    }
    CFrameWndEx::OnClose();
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CFrameWndEx::OnSize(nType, cx, cy);
    // The size message sent during creation is skipped; each later one lays out the lists and sets
    // m_bSized to 1.
    if (!m_bFirstSize) {
        ResizeLists();
        m_bSized = 1;
    }
    m_bFirstSize = false;
}

void CMainFrame::ResizeLists()
{
    const CRect rc = GetFrameClientRect();
    const int h = std::max(0, static_cast<int>(rc.Height()) - kListHeightMargin);
    if (CListBox* right = GetRightList())
        right->MoveWindow(0, 0, kRightListWidth, h, TRUE);
    if (CListBox* left = GetLeftList())
        left->MoveWindow(0, 0, kLeftListWidth, h, TRUE);
}

CListBox* CMainFrame::GetRightList()
{
    return static_cast<CListBox*>(m_wndRightBar.GetDlgItem(IDC_RIGHT_LIST));
}

CListBox* CMainFrame::GetLeftList()
{
    return static_cast<CListBox*>(m_wndLeftBar.GetDlgItem(IDC_LEFT_LIST));
}

CProgressCtrl* CMainFrame::GetProgressCtrl()
{
    // Looked up once and kept; while the lookup finds nothing, each call searches again.
    if (!m_pProgress)
        m_pProgress = static_cast<CProgressCtrl*>(m_wndDlgBar.GetDlgItem(IDC_PROGRESS));
    return m_pProgress;
}

// ---- bars ---------------------------------------------------------------------------

void CMainFrame::ToggleBar(CControlBar* bar, CWnd* wnd, const char* key)
{
    // Decides from the bar's current shown state; the stored "HIDE" or "SHOW" is what OnCreate
    // reads at the next start. All three callers pass the same object as bar and window.
    if (BarShown(*wnd)) {
        ShowControlBar(bar, FALSE, FALSE);
        WriteProfileString(kFrameSection, key, "HIDE");
    } else {
        ShowControlBar(bar, TRUE, FALSE);
        WriteProfileString(kFrameSection, key, "SHOW");
    }
}

void CMainFrame::OnToggleReBar() { ToggleBar(&m_wndReBar, &m_wndReBar, "re_bar"); }
void CMainFrame::OnToggleDlgBar() { ToggleBar(&m_wndDlgBar, &m_wndDlgBar, "dlg_bar"); }
void CMainFrame::OnToggleRightBar() { ToggleBar(&m_wndRightBar, &m_wndRightBar, "right_bar"); }
void CMainFrame::OnUpdateToggleReBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(BarShown(m_wndReBar) ? 1 : 0); }
void CMainFrame::OnUpdateToggleDlgBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(BarShown(m_wndDlgBar) ? 1 : 0); }
void CMainFrame::OnUpdateToggleRightBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(BarShown(m_wndRightBar) ? 1 : 0); }

void CMainFrame::OnFullScreen()
{
    if (m_bFullScreen == 0)
        ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0);
    else
        ModifyStyle(0, WS_CAPTION | WS_THICKFRAME);
    m_bFullScreen = m_bFullScreen ? 0 : 1;
    // Changing a window flag on a Qt widget hides it, so the hide, maximize and show steps below
    // bring the frame back, maximized, with its new frame.
    if (m_hWnd)
        m_hWnd->setWindowFlag(Qt::FramelessWindowHint, m_bFullScreen == 1);
    ShowWindow(SW_HIDE);
    ShowWindow(SW_MAXIMIZE);
    ShowWindow(SW_SHOW);
}

void CMainFrame::OnUpdateFullScreen(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bFullScreen == 1 ? 1 : 0); }

namespace {
// The help page beside the program.
std::string HelpPagePath()
{
    // Falls back to the current directory when the application object is not a CVelmoraApp; the
    // resource string is appended with no separator.
    auto* app = dynamic_cast<CVelmoraApp*>(AfxGetApp());
    const std::string start = app ? app->m_strStartFolder : QDir::currentPath().toStdString();
    return start + LoadResString(IDS_HELP_PATH);
}

// Asks the desktop to open the path; a request it cannot make, or one it
// answers later with "no program for this", shows the message.
void OpenOrSay(const std::string& path, const char* message)
{
    const std::string text = message;
    // The lambda holds its own copy of the text, because it may be called after this function has
    // returned.
    const auto say = [text] { AfxMessageBox(text); };
    // A return of 32 or less counts as a request that could not be made, and the message is shown
    // at once.
    if (ShellExecuteOpen(path, say) <= 32)
        say();
}
} // namespace

void CMainFrame::OnHelpHtml()
{
    OpenOrSay(HelpPagePath(), "起動できません。");
}

void CMainFrame::OnHelpHtmlRelative()
{
    // The same page as the help command, reported on by nothing.
    ShellExecuteOpen(HelpPagePath());
}

void CMainFrame::OpenHtml(const std::string& path)
{
    OpenOrSay(path, "HTMLを表示できません。");
}

void CMainFrame::OnUpdateAppAbout(CCmdUI* pCmdUI)
{
    // About is disabled only while a run is busy (m_busy is 1).
    if (g_pDoc && g_pDoc->m_busy == 1)
        pCmdUI->Enable(FALSE);
    else
        pCmdUI->Enable(TRUE);
}

// The ids mapped here, the right list's double-click among them, do nothing when chosen; the
// update handler leaves the item's state as it is.
void CMainFrame::OnEmptyCommand() {}
void CMainFrame::OnUpdateEmptyCommand(CCmdUI*) {}

// ---- progress ------------------------------------------------------------------------

void CMainFrame::SetProgressRange(int lower, int upper)
{
    // Without a progress control each progress call does nothing, and GetProgressPos returns 0.
    if (CProgressCtrl* p = GetProgressCtrl())
        p->SetRange32(lower, upper);
}

void CMainFrame::SetProgressPos(int pos)
{
    if (CProgressCtrl* p = GetProgressCtrl())
        p->SetPos(pos);
}

int CMainFrame::GetProgressPos()
{
    CProgressCtrl* p = GetProgressCtrl();
    return p ? p->GetPos() : 0;
}

void CMainFrame::SetProgressText(const std::string& text)
{
    m_wndDlgBar.SetDlgItemText(IDC_PROGRESS_TEXT, text);
}

void CMainFrame::BeginProgress()
{
    // The folder status is emptied while progress shows; EndProgress clears the progress text,
    // hides the bar and shows the status again.
    m_wndDlgBar.SetDlgItemText(IDC_FOLDER_STATUS, "");
    if (CWnd* t = m_wndDlgBar.GetDlgItem(IDC_PROGRESS_TEXT))
        t->ShowWindow(SW_SHOW);
    if (CProgressCtrl* p = GetProgressCtrl())
        p->ShowWindow(SW_SHOW);
}

void CMainFrame::EndProgress()
{
    if (CProgressCtrl* p = GetProgressCtrl())
        p->ShowWindow(SW_HIDE);
    m_wndDlgBar.SetDlgItemText(IDC_PROGRESS_TEXT, "");
    if (CWnd* s = m_wndDlgBar.GetDlgItem(IDC_FOLDER_STATUS))
        s->ShowWindow(SW_SHOW);
}

void CMainFrame::UpdateFolderStatus()
{
    const std::string none = "設定されていません。";
    // With no document, or with an empty folder, the none text is shown instead; a pair of tabs
    // separates the two parts.
    const std::string out = g_pDoc && !g_pDoc->m_output_folder.empty() ? g_pDoc->m_output_folder : none;
    const std::string src = g_pDoc && !g_pDoc->m_source_folder.empty() ? g_pDoc->m_source_folder : none;
    m_wndDlgBar.SetDlgItemText(IDC_FOLDER_STATUS, "保存先フォルダ：" + out + "\t\t編集元フォルダ：" + src);
}

// ---- lists ---------------------------------------------------------------------------

int CMainFrame::InsertRightListItem(const std::string& text, int index)
{
    CListBox* list = GetRightList();
    return list ? list->InsertString(index, text) : LB_ERR;
}

int CMainFrame::SelectRightListItem(int index)
{
    CListBox* list = GetRightList();
    return list ? list->SetCurSel(index) : LB_ERR;
}

void CMainFrame::DeleteRightListItem(int index)
{
    CListBox* list = GetRightList();
    if (list && index >= 0 && index < list->GetCount())
        list->DeleteString(static_cast<UINT>(index));
}

std::string CMainFrame::GetRightListText(int index)
{
    CListBox* list = GetRightList();
    if (!list || index < 0 || index >= list->GetCount())
        return std::string();
    return CutUtf8(list->GetText(index), kRightListTextLimit);
}

int CMainFrame::GetRightListCount()
{
    CListBox* list = GetRightList();
    return list ? list->GetCount() : 0;
}

bool CMainFrame::IsRightListItemSelected(int index)
{
    CListBox* list = GetRightList();
    // GetSel above 0 counts as selected; an error result counts as not selected.
    return list && index >= 0 && index < list->GetCount() && list->GetSel(index) > 0;
}

int CMainFrame::InsertLeftListItem(const std::string& text, int index)
{
    CListBox* list = GetLeftList();
    return list ? list->InsertString(index, text) : LB_ERR;
}

int CMainFrame::DeleteLeftListItem(int index)
{
    CListBox* list = GetLeftList();
    // Only a negative index is refused here; the upper bound is left to DeleteString.
    if (!list || index < 0)
        return LB_ERR;
    return list->DeleteString(static_cast<UINT>(index));
}

void CMainFrame::ClearLeftList()
{
    CListBox* list = GetLeftList();
    if (!list)
        return;
    // Deletes from the last item down, so each index i still names an item when it is removed.
    for (int i = list->GetCount() - 1; i >= 0; --i)
        list->DeleteString(static_cast<UINT>(i));
}

std::string CMainFrame::GetSourceName(int index)
{
    if (!g_pDoc || index < 0 || index >= static_cast<int>(g_pDoc->m_file_names.size()))
        return std::string();
    return g_pDoc->m_file_names[static_cast<size_t>(index)];
}

void CMainFrame::PutSourceEntry(int entry, int index)
{
    CListBox* list = GetRightList();
    if (!list)
        return;
    const int at = list->InsertString(entry, GetSourceName(index));
    // Item data is the photo index plus 1, so photo 0 stores 1 and 0 stays free for history lines;
    // nothing is stored if the insert failed.
    if (at != LB_ERR)
        list->SetItemData(at, static_cast<std::uintptr_t>(index) + 1);
}

void CMainFrame::InsertSourceEntry(int index)
{
    PutSourceEntry(index, index);
}

void CMainFrame::RefreshSourceEntry(int index)
{
    DeleteRightListItem(index);
    InsertSourceEntry(index);
}

int CMainFrame::SourceIndexOfEntry(int entry)
{
    CListBox* list = GetRightList();
    if (!list || entry < 0 || entry >= list->GetCount())
        return -1;
    // History lines carry no item data (0); a source entry its index + 1.
    const std::uintptr_t data = list->GetItemData(entry);
    // For example, item data 3 gives source photo 2, and item data 0 gives -1.
    return data == 0 ? -1 : static_cast<int>(data - 1);
}

std::vector<int> CMainFrame::FindSourceEntries()
{
    std::vector<int> found;
    CListBox* list = GetRightList();
    if (!list)
        return found;
    for (int i = 0; i < list->GetCount(); ++i)
        if (SourceIndexOfEntry(i) >= 0)
            found.push_back(i);
    return found;
}

void CMainFrame::MarkAll(int mark)
{
    CListBox* list = GetRightList();
    if (!list || !g_pDoc)
        return;
    // Every source photo takes the mark; only the entries of source photos
    // are refreshed, in place, so every history line keeps its text and
    // place.
    std::fill(g_pDoc->m_marks.begin(), g_pDoc->m_marks.end(), mark);
    // Deleting and inserting loses the selection, so its list index is kept and selected again
    // afterwards.
    const int selected = list->GetCurSel();
    for (int entry : FindSourceEntries()) {
        // Each entry is removed and put back at the same list index, so the indexes from
        // FindSourceEntries stay valid throughout the loop. The photo index is read first because
        // its item data goes with the deleted string.
        const int index = SourceIndexOfEntry(entry);
        list->DeleteString(static_cast<UINT>(entry));
        PutSourceEntry(entry, index);
    }
    if (selected != LB_ERR)
        SelectRightListItem(selected);
}

void CMainFrame::OnMarkAllInclude() { MarkAll(1); }
void CMainFrame::OnMarkAllExclude() { MarkAll(0); }

void CMainFrame::OnUpdateMarkAll(CCmdUI* pCmdUI)
{
    // Enabled only when the right list has entries and no run is busy.
    pCmdUI->Enable(GetRightListCount() > 0 && !(g_pDoc && g_pDoc->m_busy == 1));
}

void CMainFrame::OnShowRightList() { ShowList(*this, m_wndRightBar, TRUE); }
void CMainFrame::OnHideRightList() { ShowList(*this, m_wndRightBar, FALSE); }
void CMainFrame::OnShowLeftList() { ShowList(*this, m_wndLeftBar, TRUE); }
void CMainFrame::OnHideLeftList() { ShowList(*this, m_wndLeftBar, FALSE); }

void CMainFrame::OnUpdateShowRightList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(BarShown(m_wndRightBar) ? 1 : 0); }
// The hide command is checked when the bar is hidden and the show command when it is shown, so one
// command of each pair is checked.
void CMainFrame::OnUpdateHideRightList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(BarShown(m_wndRightBar) ? 0 : 1); }
void CMainFrame::OnUpdateShowLeftList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(BarShown(m_wndLeftBar) ? 1 : 0); }
void CMainFrame::OnUpdateHideLeftList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(BarShown(m_wndLeftBar) ? 0 : 1); }

// ---- selections ----------------------------------------------------------------------

void CMainFrame::OnSelChangeSourceList() { ShowSourceSelection(); }
void CMainFrame::OnSelChangeOutputList() { ShowOutputSelection(); }

std::string CMainFrame::SourcePage(int index, const CSize* knownSize)
{
    // Precondition: callers have checked the document, the right view and the index.
    const std::string& name = g_pDoc->m_file_names[static_cast<size_t>(index)];
    const std::string image = g_pDoc->m_source_folder + name;
    // Outside fit mode (m_bFit not 1), the page shows the picture at its actual size and no size
    // is needed.
    if (g_pRightView->m_bFit != 1)
        return BuildPanePage(PanePageForm::ActualSize, image);
    CRect rc;
    g_pRightView->GetClientRect(&rc);
    // A picture whose header cannot be read comes in as 0 x 0.
    const CSize size = knownSize ? *knownSize : ImageFileSize(g_pDoc->m_source_folder + "/" + name);
    return BuildPanePage(PanePageForm::Fit, image, FitPaneWidth(rc.Width(), rc.Height(), size.cx, size.cy));
}

void CMainFrame::WriteSourcePageAhead(int index, const CSize& size)
{
    // Forgotten first, so a bad index or a failed write leaves no earlier page on record.
    ForgetSourcePageAhead();
    if (!g_pDoc || !g_pRightView || index < 0 || index >= static_cast<int>(g_pDoc->m_file_names.size()))
        return;
    std::string page = SourcePage(index, &size);
    const std::string& path = g_pRightView->m_strPagePath;
    // OnDisk later compares against the write count taken right after this write.
    if (WritePaneFile(path, page))
        m_sourcePageAhead = PageAhead{std::move(page), path, PaneFileWrites(path)};
}

void CMainFrame::ForgetSourcePageAhead() { m_sourcePageAhead = PageAhead{}; }

// For example, if the file's count was 5 just after the write ahead and another page has been
// written since, the count is now 6 and the page is written again.
bool CMainFrame::PageAhead::OnDisk(const std::string& atPath, const std::string& wanted) const
{
    // The same bytes in the same file, which nothing has written since.
    return !page.empty() && page == wanted && path == atPath && PaneFileWrites(path) == writes;
}

void CMainFrame::ShowSourceSelection(const CSize* knownSize)
{
    CListBox* list = GetRightList();
    if (!list || !g_pDoc || !g_pRightView)
        return;
    const int a = list->GetCurSel();
    // No selection, or a list index with no photo name, shows nothing.
    if (a == LB_ERR || a >= static_cast<int>(g_pDoc->m_file_names.size()))
        return;
    const std::string page = SourcePage(a, knownSize);
    const std::string& path = g_pRightView->m_strPagePath;
    // A page written ahead with the same bytes may be on disk already.
    if (!m_sourcePageAhead.OnDisk(path, page))
        WritePaneFile(path, page);
    ForgetSourcePageAhead();
    g_pRightView->Navigate2(path);
}

void CMainFrame::ShowOutputSelection()
{
    CListBox* list = GetLeftList();
    if (!list || !g_pDoc || !g_pLeftView)
        return;
    const int a = list->GetCurSel();
    if (a == LB_ERR)
        return;
    // The produced file's own path (its name need not be UTF-8, unlike the
    // list's text).
    const std::string image = a < static_cast<int>(g_pDoc->m_output_files.size())
                                  ? g_pDoc->m_output_files[static_cast<size_t>(a)]
                                  : g_pDoc->m_output_folder + "/" + list->GetText(a);
    // In fit mode, the produced file's header gives its size, which is fitted to the left pane's
    // client area; otherwise the page shows the picture at actual size. The document writes either
    // page.
    if (g_pLeftView->m_bFit == 1) {
        CRect rc;
        g_pLeftView->GetClientRect(&rc);
        const CSize size = ImageFileSize(image);
        g_pDoc->WritePanePage(g_pLeftView->m_strPagePath, image, FitPaneWidth(rc.Width(), rc.Height(), size.cx, size.cy));
    } else {
        g_pDoc->WritePanePageActual(g_pLeftView->m_strPagePath, image);
    }
    g_pLeftView->Navigate2(g_pLeftView->m_strPagePath);
}

// ---- processing dialog ---------------------------------------------------------------

void CMainFrame::ShowProcessingDialog()
{
    if (!m_pProcessingDlg)
        return;
    // The window is created at the first show and only shown again afterwards.
    if (m_pProcessingDlg->GetSafeHwnd())
        m_pProcessingDlg->ShowWindow(SW_SHOW);
    else
        m_pProcessingDlg->Create();
    // It takes the keys, so that Esc stops the run: a window manager need
    // not hand the focus to a panel of the main window by itself.
    m_pProcessingDlg->SetForegroundWindow();
}

LRESULT CMainFrame::OnProcessingEnd(WPARAM, LPARAM)
{
    // The dialog is hidden, not destroyed, so the next run shows the same window.
    if (g_pDoc)
        g_pDoc->m_busy = 0;
    if (m_pProcessingDlg && m_pProcessingDlg->GetSafeHwnd())
        m_pProcessingDlg->ShowWindow(SW_HIDE);
    return 0;
}

void CMainFrame::EndProcessing()
{
    // Sent, not posted: the busy flag is 0 and the dialog is hidden before this returns, which
    // OnClose and the deferred close in OnCmdMsg rely on.
    SendMessage(WM_PROCESSING_END);
}

// ---- the editor's mask tools ----------------------------------------------------------

void CMainFrame::UpdateToolMode(CCmdUI* pCmdUI, int mode)
{
    // Enabled only while the document's composite mode is 1; checked when the current tool mode
    // matches.
    pCmdUI->Enable(g_pDoc && g_pDoc->m_composite_mode == 1);
    pCmdUI->SetCheck(m_nToolMode == mode ? 1 : 0);
}

// Mode 0, set in the constructor, means no tool, so no tool command is checked until one is
// chosen.
void CMainFrame::OnToolGradientHorz() { m_nToolMode = 1; }
void CMainFrame::OnToolGradientVert() { m_nToolMode = 2; }
void CMainFrame::OnToolGradientLine() { m_nToolMode = 3; }
void CMainFrame::OnToolGradientRadial() { m_nToolMode = 4; }
void CMainFrame::OnToolRegionRect() { m_nToolMode = 5; }
void CMainFrame::OnToolRegionEllipse() { m_nToolMode = 6; }
void CMainFrame::OnToolAddGradientRadial() { m_nToolMode = 7; }
void CMainFrame::OnToolAddRegionRect() { m_nToolMode = 8; }
void CMainFrame::OnToolAddRegionEllipse() { m_nToolMode = 9; }
void CMainFrame::OnUpdateToolGradientHorz(CCmdUI* pCmdUI) { UpdateToolMode(pCmdUI, 1); }
void CMainFrame::OnUpdateToolGradientVert(CCmdUI* pCmdUI) { UpdateToolMode(pCmdUI, 2); }
void CMainFrame::OnUpdateToolGradientLine(CCmdUI* pCmdUI) { UpdateToolMode(pCmdUI, 3); }
void CMainFrame::OnUpdateToolGradientRadial(CCmdUI* pCmdUI) { UpdateToolMode(pCmdUI, 4); }
void CMainFrame::OnUpdateToolRegionRect(CCmdUI* pCmdUI) { UpdateToolMode(pCmdUI, 5); }
void CMainFrame::OnUpdateToolRegionEllipse(CCmdUI* pCmdUI) { UpdateToolMode(pCmdUI, 6); }
void CMainFrame::OnUpdateToolAddGradientRadial(CCmdUI* pCmdUI) { UpdateToolMode(pCmdUI, 7); }
void CMainFrame::OnUpdateToolAddRegionRect(CCmdUI* pCmdUI) { UpdateToolMode(pCmdUI, 8); }
void CMainFrame::OnUpdateToolAddRegionEllipse(CCmdUI* pCmdUI) { UpdateToolMode(pCmdUI, 9); }
