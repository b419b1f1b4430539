#pragma once
// CFrameWndEx: a top-level frame window with a menu bar, control bars docked
// along its edges in creation order, and a client pane (a view or a
// splitter) filling what the bars leave. Commands route as CFrameWnd routes
// them: the active view (and its document), the frame, the application.
#include <string>
#include <vector>

#include "platform/frame/RuntimeClass.h"
#include "platform/ui/DocView.h"

class CControlBar;
struct CCreateContext;
class QMenuBar;
class QTimer;

class CFrameWndEx : public CFrameWnd {
public:
    CFrameWndEx();
    ~CFrameWndEx() override;

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Creates the window with the menu and accelerators of resource
    // nIDResource, sends WM_CREATE (which builds the client area) and then
    // the first WM_SIZE, as creating a window does.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    BOOL DestroyWindow() override;
    // A frame deletes itself when its window is gone.
    void PostNcDestroy() override;

    // Runs the initial update of the document's views in this frame; the
    // document takes the commands while no pane is active.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // Places the control bars and the client pane.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    void SetClientPane(CWnd* pane) { m_pClientPane = pane; }
    CWnd* GetClientPane() const { return m_pClientPane; }
    // The client rectangle without the menu bar.
    CRect GetFrameClientRect() const;

    // Files dropped on the window are opened through the application.
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // Runs the update handlers of the tool-bar buttons.
    void UpdateControlBarButtons();
    QMenuBar* GetMenuBar() const { return m_pMenuBar; }
    void SetTitle(const std::string& title) { m_strTitle = title; }
    const std::string& GetTitle() const { return m_strTitle; }

    // Commands from menus, keys and tool bars are dropped while their update
    // handler disables them.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    BOOL m_bAutoMenuEnable = TRUE;

    DECLARE_MESSAGE_MAP()

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    void OnDestroy();
    void OnNextPane();
    void OnPrevPane();
    void OnUpdateNextPane(CCmdUI* pCmdUI);
    void BuildMenu(UINT nIDResource);
    void BuildAccelerators(UINT nIDResource);

    CWnd* m_pClientPane = nullptr;
    std::vector<CControlBar*> m_listControlBars;   // creation order
    QMenuBar* m_pMenuBar = nullptr;
    QTimer* m_pIdleTimer = nullptr;
    CCreateContext* m_pCreateContext = nullptr;
    std::string m_strTitle;
    bool m_bInRecalcLayout = false;
    bool m_bInDestructor = false;
};
