#pragma once
// Message maps and command targets.
//
// Every class that answers messages or commands declares DECLARE_MESSAGE_MAP()
// in its body and defines its table in a .cpp file:
//
//     BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//         ON_WM_PAINT()
//         ON_BN_CLICKED(1001, OnReset)
//         ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnReleasedCaptureSlider)
//     END_MESSAGE_MAP()
//
// Lookups walk the class's own table, then the extra tables other files added
// to the class, then the base class's map, and so on up to CCmdTarget.
//
// Extra tables let one class's commands live in several files (each file
// names a tag unique within that file):
//
//     BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, LayoutCommands)
//         ON_COMMAND(ID_RUN_LAYOUT, OnRunLayout)
//         ON_UPDATE_COMMAND_UI(ID_RUN_LAYOUT, OnUpdateRunLayout)
//     END_EXTRA_MESSAGE_MAP()
//
// The extra table registers itself when the program starts; the file must be
// part of an object library (or otherwise linked in) for that to happen.
// Write it at global scope (outside any namespace).
#include <string>
#include <vector>

#include "platform/sys/Types.h"

class CCmdTarget;
class CCmdUI;
class CWnd;

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;

// Window messages (numbers as the framework's). WM_USER is in Types.h.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_DROPFILES = 0x0233;

// Key state flags of mouse messages (wParam).
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// WM_SIZE kinds.
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// Command codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Control notification codes (WM_COMMAND).
constexpr int BN_CLICKED = 0;
constexpr int BN_DOUBLECLICKED = 5;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;
constexpr int EN_UPDATE = 0x0400;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_EDITCHANGE = 5;
constexpr int CBN_SELENDOK = 9;
constexpr int STN_CLICKED = 0;
constexpr int STN_DBLCLK = 1;

// Common notification codes (WM_NOTIFY).
constexpr int NM_CLICK = -2;
constexpr int NM_DBLCLK = -3;
constexpr int NM_CUSTOMDRAW = -12;
constexpr int NM_RELEASEDCAPTURE = -16;
constexpr int UDN_DELTAPOS = -722;

// Header of every WM_NOTIFY message.
struct NMHDR {
    CWnd* hwndFrom = nullptr;   // the control's window object
    UINT idFrom = 0;
    int code = 0;
};

inline WPARAM MAKEWPARAM(UINT lo, UINT hi) { return static_cast<WPARAM>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
inline LPARAM MAKELPARAM(int lo, int hi)
{
    return static_cast<LPARAM>(static_cast<DWORD>((lo & 0xFFFF) | ((static_cast<unsigned>(hi) & 0xFFFF) << 16)));
}
inline WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// Signed client coordinates of mouse messages.
inline int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(static_cast<WORD>(lp & 0xFFFF)); }
inline int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(static_cast<WORD>((lp >> 16) & 0xFFFF)); }

// What a handler thunk is given. For window messages: message, wParam,
// lParam. For commands and notifications: id, code, extra (CCmdUI* for
// update handlers, NMHDR* for WM_NOTIFY), pResult.
struct AfxMsgArgs {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;
    int code = 0;
    void* extra = nullptr;
    LRESULT* pResult = nullptr;
};
using AfxThunk = LRESULT (*)(CCmdTarget* target, AfxMsgArgs& args);

enum AfxEntryKind : UINT {
    AfxEntryEnd = 0,
    AfxEntryCommand,    // WM_COMMAND (menu command or control notification): code, id range
    AfxEntryUpdateUI,   // update handler: id range
    AfxEntryNotify,     // WM_NOTIFY: code, id range
    AfxEntryMessage,    // any other window message
};

struct AFX_MSGMAP_ENTRY {
    UINT kind;
    UINT message;   // window message (AfxEntryMessage)
    int code;       // notification code (commands: 0)
    UINT id;        // first control or command id
    UINT idLast;    // last id of a range
    AfxThunk thunk;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();   // null for the root
    const AFX_MSGMAP_ENTRY* lpEntries;      // ends with an AfxEntryEnd entry
    // Tables added by other files when the program starts.
    mutable std::vector<const AFX_MSGMAP_ENTRY* (*)()> extraTables;
};

// Finds the first entry of the map chain that matches; null when none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT kind, UINT message, int code, UINT id);

// Registers an extra table for a class's map (used by BEGIN_EXTRA_MESSAGE_MAP).
struct AfxExtraMapRegistrar {
    AfxExtraMapRegistrar(const AFX_MSGMAP* map, const AFX_MSGMAP_ENTRY* (*entries)());
};

// Specialised by each extra table; a friend of every class with a map, so
// the table can name the class's protected handlers.
template <typename Tag>
struct AfxMapAccess;

#define DECLARE_MESSAGE_MAP()                                  \
public:                                                        \
    static const AFX_MSGMAP* GetThisMessageMap();              \
    const AFX_MSGMAP* GetMessageMap() const override;          \
    template <typename>                                        \
    friend struct ::AfxMapAccess;                              \
                                                               \
protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                     \
    {                                                                                   \
        using ThisClass [[maybe_unused]] = theClass;                                                   \
        using TheBaseClass = baseClass;                                                 \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                         \
    { AfxEntryEnd, 0, 0, 0, 0, nullptr }                                          \
    };                                                                            \
    static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap,      \
                                           _messageEntries, {} };                 \
    return &messageMap;                                                           \
    }

#define BEGIN_EXTRA_MESSAGE_MAP(theClass, tag)                                                   \
    namespace {                                                                                  \
    struct AfxExtraTag_##tag;                                                                    \
    }                                                                                            \
    template <>                                                                                  \
    struct AfxMapAccess<AfxExtraTag_##tag> {                                                     \
        static const AFX_MSGMAP_ENTRY* Entries();                                                \
    };                                                                                           \
    namespace {                                                                                  \
    const AfxExtraMapRegistrar afxExtraRegistrar_##tag(theClass::GetThisMessageMap(),            \
                                                       &AfxMapAccess<AfxExtraTag_##tag>::Entries); \
    }                                                                                            \
    const AFX_MSGMAP_ENTRY* AfxMapAccess<AfxExtraTag_##tag>::Entries()                           \
    {                                                                                            \
        using ThisClass [[maybe_unused]] = theClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_EXTRA_MESSAGE_MAP()                     \
    { AfxEntryEnd, 0, 0, 0, 0, nullptr }            \
    };                                              \
    return _messageEntries;                         \
    }

// ---- entries -------------------------------------------------------------

// Menu and tool-bar commands: void fn().
#define ON_COMMAND(theId, memberFxn)                                                             \
    { AfxEntryCommand, WM_COMMAND, CN_COMMAND, static_cast<UINT>(theId), static_cast<UINT>(theId),  \
      +[](CCmdTarget* t, AfxMsgArgs&) -> LRESULT { static_cast<ThisClass*>(t)->memberFxn(); return 1; } },
// A range of commands: void fn(UINT id).
#define ON_COMMAND_RANGE(theId, theLast, memberFxn)                                                  \
    { AfxEntryCommand, WM_COMMAND, CN_COMMAND, static_cast<UINT>(theId), static_cast<UINT>(theLast), \
      +[](CCmdTarget* t, AfxMsgArgs& a) -> LRESULT { static_cast<ThisClass*>(t)->memberFxn(a.id); return 1; } },
// Update handlers: void fn(CCmdUI*).
#define ON_UPDATE_COMMAND_UI(theId, memberFxn)                                                   \
    { AfxEntryUpdateUI, WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(theId), static_cast<UINT>(theId), \
      +[](CCmdTarget* t, AfxMsgArgs& a) -> LRESULT {                                          \
          static_cast<ThisClass*>(t)->memberFxn(static_cast<CCmdUI*>(a.extra)); return 1; } },
#define ON_UPDATE_COMMAND_UI_RANGE(theId, theLast, memberFxn)                                     \
    { AfxEntryUpdateUI, WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(theId), static_cast<UINT>(theLast), \
      +[](CCmdTarget* t, AfxMsgArgs& a) -> LRESULT {                                          \
          static_cast<ThisClass*>(t)->memberFxn(static_cast<CCmdUI*>(a.extra)); return 1; } },

// Control notifications through WM_COMMAND: void fn().
#define ON_CONTROL(theCode, theId, memberFxn)                                                       \
    { AfxEntryCommand, WM_COMMAND, static_cast<int>(theCode), static_cast<UINT>(theId), static_cast<UINT>(theId), \
      +[](CCmdTarget* t, AfxMsgArgs&) -> LRESULT { static_cast<ThisClass*>(t)->memberFxn(); return 1; } },
#define ON_BN_CLICKED(theId, memberFxn) ON_CONTROL(BN_CLICKED, theId, memberFxn)
#define ON_BN_DOUBLECLICKED(theId, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, theId, memberFxn)
#define ON_EN_CHANGE(theId, memberFxn) ON_CONTROL(EN_CHANGE, theId, memberFxn)
#define ON_EN_KILLFOCUS(theId, memberFxn) ON_CONTROL(EN_KILLFOCUS, theId, memberFxn)
#define ON_EN_SETFOCUS(theId, memberFxn) ON_CONTROL(EN_SETFOCUS, theId, memberFxn)
#define ON_LBN_SELCHANGE(theId, memberFxn) ON_CONTROL(LBN_SELCHANGE, theId, memberFxn)
#define ON_LBN_DBLCLK(theId, memberFxn) ON_CONTROL(LBN_DBLCLK, theId, memberFxn)
#define ON_CBN_SELCHANGE(theId, memberFxn) ON_CONTROL(CBN_SELCHANGE, theId, memberFxn)
#define ON_STN_CLICKED(theId, memberFxn) ON_CONTROL(STN_CLICKED, theId, memberFxn)

// WM_NOTIFY: void fn(NMHDR* pNMHDR, LRESULT* pResult).
#define ON_NOTIFY(theCode, theId, memberFxn)                                                        \
    { AfxEntryNotify, WM_NOTIFY, static_cast<int>(theCode), static_cast<UINT>(theId), static_cast<UINT>(theId), \
      +[](CCmdTarget* t, AfxMsgArgs& a) -> LRESULT {                                          \
          static_cast<ThisClass*>(t)->memberFxn(static_cast<NMHDR*>(a.extra), a.pResult); return 1; } },

// Any window message, also the program's own (WM_USER + n):
// LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(theMessage, memberFxn)                                                        \
    { AfxEntryMessage, static_cast<UINT>(theMessage), 0, 0, 0,                                   \
      +[](CCmdTarget* t, AfxMsgArgs& a) -> LRESULT {                                          \
          return static_cast<ThisClass*>(t)->memberFxn(a.wParam, a.lParam); } },

#define AFX_WM_ENTRY(theMessage, body) \
    { AfxEntryMessage, theMessage, 0, 0, 0, +[](CCmdTarget* t, AfxMsgArgs& a) -> LRESULT { (void)a; body } },

// void OnPaint()
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, static_cast<ThisClass*>(t)->OnPaint(); return 0;)
// void OnDestroy()
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, static_cast<ThisClass*>(t)->OnDestroy(); return 0;)
// void OnClose()
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, static_cast<ThisClass*>(t)->OnClose(); return 0;)
// int OnCreate(LPCREATESTRUCT)
#define ON_WM_CREATE() \
    AFX_WM_ENTRY(WM_CREATE, return static_cast<ThisClass*>(t)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam));)
// void OnShowWindow(BOOL bShow, UINT nStatus)
#define ON_WM_SHOWWINDOW() \
    AFX_WM_ENTRY(WM_SHOWWINDOW, static_cast<ThisClass*>(t)->OnShowWindow(static_cast<BOOL>(a.wParam), static_cast<UINT>(a.lParam)); return 0;)
// void OnMove(int x, int y)
#define ON_WM_MOVE() \
    AFX_WM_ENTRY(WM_MOVE, static_cast<ThisClass*>(t)->OnMove(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam)); return 0;)
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE() \
    AFX_WM_ENTRY(WM_SIZE, static_cast<ThisClass*>(t)->OnSize(static_cast<UINT>(a.wParam), LOWORD(a.lParam), HIWORD(a.lParam)); return 0;)
// BOOL OnEraseBkgnd(CDC* pDC)
#define ON_WM_ERASEBKGND() \
    AFX_WM_ENTRY(WM_ERASEBKGND, return static_cast<ThisClass*>(t)->OnEraseBkgnd(reinterpret_cast<CDC*>(a.wParam));)
// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, static_cast<ThisClass*>(t)->OnTimer(static_cast<std::uintptr_t>(a.wParam)); return 0;)
// void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) (the control's window object)
#define ON_WM_HSCROLL() \
    AFX_WM_ENTRY(WM_HSCROLL, static_cast<ThisClass*>(t)->OnHScroll(LOWORD(a.wParam), HIWORD(a.wParam), reinterpret_cast<CScrollBar*>(a.lParam)); return 0;)
#define ON_WM_VSCROLL() \
    AFX_WM_ENTRY(WM_VSCROLL, static_cast<ThisClass*>(t)->OnVScroll(LOWORD(a.wParam), HIWORD(a.wParam), reinterpret_cast<CScrollBar*>(a.lParam)); return 0;)
// void OnContextMenu(CWnd* pWnd, CPoint pos) (screen position)
#define ON_WM_CONTEXTMENU() \
    AFX_WM_ENTRY(WM_CONTEXTMENU, static_cast<ThisClass*>(t)->OnContextMenu(reinterpret_cast<CWnd*>(a.wParam), CPoint(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam))); return 0;)
// void OnCaptureChanged(CWnd* pWnd)
#define ON_WM_CAPTURECHANGED() \
    AFX_WM_ENTRY(WM_CAPTURECHANGED, static_cast<ThisClass*>(t)->OnCaptureChanged(reinterpret_cast<CWnd*>(a.lParam)); return 0;)

// Mouse: void fn(UINT nFlags, CPoint point) in client coordinates.
#define AFX_WM_MOUSE_ENTRY(theMessage, fn) \
    AFX_WM_ENTRY(theMessage, static_cast<ThisClass*>(t)->fn(static_cast<UINT>(a.wParam), CPoint(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam))); return 0;)
#define ON_WM_MOUSEMOVE() AFX_WM_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)

struct CREATESTRUCT {
    CWnd* hwndParent = nullptr;
    int cy = 0, cx = 0, y = 0, x = 0;
    DWORD style = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;
class CScrollBar;   // never defined: the pointer of scroll messages is the control's CWnd*

// ---- command targets -----------------------------------------------------

// Asked of the update handlers: a menu item, a tool-bar button or a headless
// query (see Ui.h: QueryCommandState).
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    bool m_bEnableChanged = false;
    bool m_bContinueRouting = false;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);   // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(const std::string& text);
    void ContinueRouting() { m_bContinueRouting = true; }

    // Runs the update handler found along the target's route. Without one,
    // the item is enabled when a command handler exists and disabled when
    // none does (when bDisableIfNoHandler). Returns whether a handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler = TRUE);
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Command routing. nCode is CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra is
    // the CCmdUI*) or a control notification code. When pHandlerInfo is not
    // null the handler is only looked for, not called. Frames, views and
    // documents override this to pass the command on (DocView.h).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

    // The wait cursor, counted: each Begin needs one End.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();
};
