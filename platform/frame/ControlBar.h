#pragma once
// Control bars docked in a frame window: tool bars, the rebar that holds a
// tool bar, and dialog bars built from dialog templates. Every bar is a
// window (GetBarWnd) that tells the frame how much room it wants; bars pass
// their commands and control notifications on to the frame.
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Wnd.h"

class CFrameWndEx;
class QToolBar;

class CControlBar {
public:
    virtual ~CControlBar();

    virtual CWnd* GetBarWnd() = 0;
    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwBarStyle = dwStyle; }
    // The size the bar wants when docked (bStretch: along the whole edge).
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Runs the update handlers of the bar's buttons.
    virtual void OnUpdateCmdUI(CFrameWndEx* pTarget, BOOL bDisableIfNoHndler);
    CFrameWndEx* GetDockingFrame() const { return m_pDockSite; }
    void ForgetDockSite() { m_pDockSite = nullptr; }

protected:
    // Registers the bar with its frame (the docking order is the order of
    // registration) and takes the bar styles.
    void DockInFrame(CWnd* parent, DWORD style);
    void UndockFromFrame();
    DWORD m_dwBarStyle = 0;
    CFrameWndEx* m_pDockSite = nullptr;
};

class CToolBar : public CWnd, public CControlBar {
public:
    ~CToolBar() override;
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = 0xE800);
    // Loads the buttons of a tool-bar resource (16 x 15 pictures, tool tips
    // from the string table).
    BOOL LoadToolBar(UINT nIDResource);
    CWnd* GetBarWnd() override { return this; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWndEx* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL DestroyWindow() override;
    int GetCount() const;
    UINT GetItemID(int nIndex) const;   // 0 for a separator
    // The enabled and checked states the last update gave a button.
    bool IsButtonEnabled(UINT nID) const;
    bool IsButtonChecked(UINT nID) const;
    QToolBar* GetToolBarWidget() const;
    // A click on the button, as the mouse gives it (nothing when disabled).
    void PressButton(UINT nID);
};

class CReBar : public CWnd, public CControlBar {
public:
    ~CReBar() override;
    BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID = 0xE81C);
    // Adds a band holding the bar (its own docking ends there).
    BOOL AddBar(CWnd* pBar, const char* pszText = nullptr, void* pbmp = nullptr, DWORD dwStyle = 0);
    CWnd* GetBarWnd() override { return this; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWndEx* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL DestroyWindow() override;

private:
    std::vector<CWnd*> m_bands;
};

// A dialog bar is a child dialog built from its template; Enter in one of its
// controls is the OK command (identifier 1) of the frame.
class CDialogBar : public CDialog, public CControlBar {
public:
    ~CDialogBar() override;
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    CWnd* GetBarWnd() override { return this; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL DestroyWindow() override;
    CSize m_sizeDefault;
};
