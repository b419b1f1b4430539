#pragma once
// CMainFrame: the main window. Its client area is a static splitter holding
// the two image panes; a rebar with the main tool bar sits at the top, a
// tool bar at each side, and three dialog bars: the progress and folder
// status bar at the bottom, the right list of source photos and the left
// list of produced files. It offers the progress services (it is the
// program's progress sink and display), the list operations, the processing dialog and
// the bar, full-screen and help commands.
#include <string>
#include <vector>

#include "platform/frame/ControlBar.h"
#include "platform/frame/FrameWnd.h"
#include "platform/frame/RuntimeClass.h"
#include "image/ProgressDisplay.h"
#include "platform/frame/Splitter.h"
#include "platform/sys/Progress.h"
#include "platform/ui/Controls.h"

class CProcessingDlg;

class CMainFrame : public CFrameWndEx, public ProgressSink, public ProgressDisplay {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    // ---- fields, in this order ----
    int m_bSized;                  // 1 once the side lists have been sized
    CSplitterWnd m_wndSplitter;    // 1 x 2, the two panes
    CDialogBar m_wndRightBar;      // template 163: right list
    CDialogBar m_wndLeftBar;       // template 210: left list
    int m_bFullScreen;
    int m_nToolMode;               // the editor's mask tool, 1-9
    CToolBar m_wndToolBar;         // 218, in the rebar
    CToolBar m_wndRightToolBar;    // 220
    CToolBar m_wndLeftToolBar;     // 214
    CReBar m_wndReBar;
    CDialogBar m_wndDlgBar;        // template 128: progress text, progress bar, folder status
    CProcessingDlg* m_pProcessingDlg;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL DestroyWindow() override;
    // True while the frame's windows are being taken down: the panes no
    // longer follow their size then (nothing of them is shown any more).
    bool IsClosing() const { return m_bClosing; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    // ---- progress services ----
    void SetProgressRange(int lower, int upper) override;
    void SetProgressPos(int pos) override;
    int GetProgressPos() override;
    void SetProgressText(const std::string& text) override;
    void BeginProgress() override;
    void EndProgress();
    void UpdateFolderStatus();

    // ---- right list ----
    int InsertRightListItem(const std::string& text, int index);
    int SelectRightListItem(int index);
    void DeleteRightListItem(int index);
    std::string GetRightListText(int index);
    int GetRightListCount();
    bool IsRightListItemSelected(int index);
    // ---- left list ----
    int InsertLeftListItem(const std::string& text, int index);
    int DeleteLeftListItem(int index);
    void ClearLeftList();
    // ---- source entries ----
    // An entry of a source photo carries the photo's index in its item data,
    // so that it is known whatever its text (a name that is not UTF-8 reads
    // back changed) and told from a history line of the same text.
    std::string GetSourceName(int index);
    void InsertSourceEntry(int index);
    void RefreshSourceEntry(int index);
    // List indexes of the entries of source photos, in list order, wherever
    // history lines stand between them.
    std::vector<int> FindSourceEntries();
    // The source photo of the entry at list index `entry`; -1 for a history
    // line or no entry.
    int SourceIndexOfEntry(int entry);
    // ---- selections into the panes ----
    // knownSize: the picture's size when the caller has it (its file's
    // header is then not read).
    void ShowSourceSelection(const CSize* knownSize = nullptr);
    // Writes the right pane's page for entry `index`, a picture of `size`,
    // without showing it: the layout run writes it while it pauses before
    // the photo. ShowSourceSelection then finds the same page on disk and
    // only shows it, unless the page file was written again meanwhile or
    // the page was forgotten (a stopped run).
    void WriteSourcePageAhead(int index, const CSize& size);
    void ForgetSourcePageAhead();
    void ShowOutputSelection();
    // ---- processing dialog ----
    void ShowProcessingDialog();
    void EndProcessing();

    void ResizeLists();
    void OpenHtml(const std::string& path);

    CListBox* GetRightList();
    CListBox* GetLeftList();
    CProgressCtrl* GetProgressCtrl();

    DECLARE_MESSAGE_MAP()

    // ---- handlers ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    void OnToggleReBar();
    void OnToggleDlgBar();
    void OnToggleRightBar();
    void OnUpdateToggleReBar(CCmdUI* pCmdUI);
    void OnUpdateToggleDlgBar(CCmdUI* pCmdUI);
    void OnUpdateToggleRightBar(CCmdUI* pCmdUI);
    void OnFullScreen();
    void OnUpdateFullScreen(CCmdUI* pCmdUI);
    void OnHelpHtml();
    void OnHelpHtmlRelative();
    void OnUpdateAppAbout(CCmdUI* pCmdUI);
    void OnEmptyCommand();
    void OnUpdateEmptyCommand(CCmdUI* pCmdUI);
    void OnSelChangeSourceList();
    void OnSelChangeOutputList();
    void OnMarkAllInclude();
    void OnMarkAllExclude();
    void OnUpdateMarkAll(CCmdUI* pCmdUI);
    void OnShowRightList();
    void OnHideRightList();
    void OnShowLeftList();
    void OnHideLeftList();
    void OnUpdateShowRightList(CCmdUI* pCmdUI);
    void OnUpdateHideRightList(CCmdUI* pCmdUI);
    void OnUpdateShowLeftList(CCmdUI* pCmdUI);
    void OnUpdateHideLeftList(CCmdUI* pCmdUI);
    LRESULT OnProcessingEnd(WPARAM wParam, LPARAM lParam);
    void OnToolGradientHorz();
    void OnToolGradientVert();
    void OnToolGradientLine();
    void OnToolGradientRadial();
    void OnToolRegionRect();
    void OnToolRegionEllipse();
    void OnToolAddGradientRadial();
    void OnToolAddRegionRect();
    void OnToolAddRegionEllipse();
    void OnUpdateToolGradientHorz(CCmdUI* pCmdUI);
    void OnUpdateToolGradientVert(CCmdUI* pCmdUI);
    void OnUpdateToolGradientLine(CCmdUI* pCmdUI);
    void OnUpdateToolGradientRadial(CCmdUI* pCmdUI);
    void OnUpdateToolRegionRect(CCmdUI* pCmdUI);
    void OnUpdateToolRegionEllipse(CCmdUI* pCmdUI);
    void OnUpdateToolAddGradientRadial(CCmdUI* pCmdUI);
    void OnUpdateToolAddRegionRect(CCmdUI* pCmdUI);
    void OnUpdateToolAddRegionEllipse(CCmdUI* pCmdUI);

private:
    void MarkAll(int mark);
    void ToggleBar(CControlBar* bar, CWnd* wnd, const char* key);
    void UpdateToolMode(CCmdUI* pCmdUI, int mode);
    // The right pane's page for entry `index` as it is sized now.
    std::string SourcePage(int index, const CSize* knownSize);
    bool m_bFirstSize = true;     // the size message of the creation comes first
    bool m_bClosePending = false; // closed while a run was busy: close when it returns
    bool m_bClosing = false;      // DestroyWindow has begun
    int m_nCommandDepth = 0;
    // The bottom bar's progress bar, found once: effects move it at every
    // row or cell, so the search among the bar's children stays out of it.
    CProgressCtrl* m_pProgress = nullptr;
    // Inserts the entry of source photo `index` at list index `entry`.
    void PutSourceEntry(int entry, int index);
    // The right pane's page as WriteSourcePageAhead wrote it (empty: none),
    // the file it went to and that file's write count just after.
    struct PageAhead {
        std::string page;
        std::string path;
        unsigned long long writes = 0;
        // Whether `page` is in the file at `path` as written ahead.
        bool OnDisk(const std::string& atPath, const std::string& wanted) const;
    };
    PageAhead m_sourcePageAhead;
};

// The one main frame; null outside its lifetime.
extern CMainFrame* g_pMainFrame;
