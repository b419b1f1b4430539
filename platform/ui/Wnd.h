#pragma once
// CWnd: a window object. It may exist without any window at all (m_hWnd is
// then null): the image object is such a CWnd. Windows are Qt widgets; the
// object and its widget know each other, and the widget's events arrive as
// messages through the class's message map (WindowProc).
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/sys/Types.h"
#include "platform/ui/CmdTarget.h"

class QWidget;
class CDC;
class CDataExchange;
class CBitmap;

using HWND = QWidget*;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Button check states.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

class CWnd : public CCmdTarget {
public:
    HWND m_hWnd = nullptr;

    CWnd();
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window object of a widget; null when it has none.
    static CWnd* FromHandle(HWND hWnd);
    // Ties an existing widget to this object (events become messages).
    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Creates a plain child window (a Qt widget whose paint, mouse, size and
    // move events become messages) at rect in the parent's client area.
    BOOL CreateChild(CWnd* parent, const CRect& rect, UINT nID, DWORD style = 0);
    // Ties the template control nID of the dialog to this object.
    BOOL SubclassDlgItem(UINT nID, CWnd* parent);
    virtual BOOL DestroyWindow();

    // Identity and family.
    int GetDlgCtrlID() const { return static_cast<int>(m_nID); }
    int SetDlgCtrlID(int nID);
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    DWORD GetStyle() const { return m_dwStyle; }
    // The extended style the template gave the control (WS_EX_...).
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

    // Text. GetWindowText copies at most nMaxCount-1 bytes and a terminating
    // zero, never cutting a UTF-8 sequence; it returns the bytes copied.
    void SetWindowText(const std::string& text);
    int GetWindowText(char* buffer, int nMaxCount) const;
    void GetWindowText(std::string& text) const;
    std::string GetWindowTextString() const;
    int GetWindowTextLength() const;

    // Dialog-item shortcuts.
    void SetDlgItemText(int nID, const std::string& text);
    std::string GetDlgItemTextString(int nID) const;
    int GetDlgItemText(int nID, std::string& text) const;
    void SetDlgItemInt(int nID, UINT value, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* pTranslated = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nID, UINT nCheck);
    UINT IsDlgButtonChecked(int nID) const;
    void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck);
    int GetCheckedRadioButton(int nIDFirst, int nIDLast) const;

    // Visibility, state, placement.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);   // returns whether it was disabled
    BOOL IsWindowEnabled() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(const CRect* rect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(CRect* rect) const;   // screen coordinates
    void GetClientRect(CRect* rect) const;   // 0, 0, width, height
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL SetForegroundWindow();
    CWnd* SetActiveWindow();

    // Painting. Invalidated windows get WM_PAINT (the OnPaint handler) when
    // the widget next paints, or at once through UpdateWindow.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const CRect* rect, BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow();
    // A device context drawing into the window's backing image; give it back
    // with ReleaseDC. The window shows what was drawn when it next repaints.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);
    // The window's backing image (the client size), created on demand.
    CBitmap* GetBackingBitmap();

    // Mouse capture and focus.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // Messages. SendMessage dispatches at once through WindowProc;
    // PostMessage queues it for the event loop.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Timers (WM_TIMER through the message map).
    std::uintptr_t SetTimer(std::uintptr_t nIDEvent, UINT nElapse, void* unused = nullptr);
    BOOL KillTimer(std::uintptr_t nIDEvent);

    // Data exchange (Dialog.h holds CDataExchange and the DDX_/DDV_ functions).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Message dispatch.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window is gone; objects that delete themselves do it here.
    virtual void PostNcDestroy() {}

    // Sends a control notification to the parent: WM_COMMAND with (id, code).
    void NotifyParentCommand(int code);
    // Sends WM_NOTIFY with (code, id) to the parent; returns the handler's result.
    LRESULT NotifyParent(int code);

    // Used by the widgets behind the windows (not by the program): a paint
    // of the given widget area (adds it to the invalid area and dispatches
    // WM_PAINT), the backing image to show (may be null), and a new size.
    void WidgetPaint(const CRect& area);
    const CBitmap* WidgetBacking() const { return m_pBacking; }
    void ResizeBacking(int width, int height);
    // The area invalidated since the last paint (client pixels; empty when
    // nothing is pending), as a paint context clips to it.
    CRect GetInvalidRect() const { return m_rcInvalid; }
    void ValidateAll();
    // Background of the backing image: the dialog face colour, with a
    // one-pixel black frame for black-frame statics.
    void SetBackingStyle(COLORREF face, bool blackFrame);

    UINT m_nID = 0;
    DWORD m_dwStyle = 0;

    DECLARE_MESSAGE_MAP()

    // The default processing of the message being handled (DefWindowProc
    // with its wParam and lParam); handlers call it to pass a message on.
    LRESULT Default();

    // Default handlers, for derived classes to call ("pass the message on"):
    // each does the default processing of its message.
    void OnPaint();
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnMove(int, int) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnTimer(std::uintptr_t) { Default(); }
    void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    void OnCaptureChanged(CWnd*) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnRButtonDblClk(UINT, CPoint) { Default(); }

protected:
    CWnd* m_pParent = nullptr;
    CWnd* m_pOwner = nullptr;
    bool m_bOwnsWidget = false;    // the widget is deleted with the window
    CBitmap* m_pBacking = nullptr;
    int m_nWaitCursor = 0;
    CRect m_rcInvalid;
    bool m_bInPaint = false;
    struct CurrentMessage {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    } m_current;
    // Messages being dispatched to this window, innermost first; the
    // destructor marks them all so that a handler may destroy its window.
    struct DispatchFrame {
        bool destroyed = false;
        DispatchFrame* outer = nullptr;
    };
    DispatchFrame* m_pDispatch = nullptr;
    COLORREF m_backingFace = 0xF0F0F0;
    bool m_backingFrame = false;
    class CWndBridge* m_pBridge = nullptr;   // Qt side: destruction, posted messages, timers
    CWndBridge* Bridge();

    void DispatchPaint();
    // Called by DestroyWindow once the widget is gone, before PostNcDestroy
    // (which may delete the object): drop objects tied to child widgets.
    virtual void ReleaseChildObjects() {}

public:
    // Ties a freshly made widget to the object (used by controls, dialogs and
    // frame windows); with `owns` the widget is deleted with the object.
    void AttachWidget(HWND widget, CWnd* parent, UINT nID, DWORD style, bool owns);
};

// The main window of the program (the application's m_pMainWnd).
CWnd* AfxGetMainWnd();
// Releases the mouse capture.
BOOL ReleaseCapture();
// Headless runs (the offscreen and minimal platforms): nothing may wait for
// a person.
bool IsHeadlessPlatform();
