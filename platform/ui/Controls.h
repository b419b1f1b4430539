#pragma once
// Dialog controls. A control object works on the widget it is tied to: the
// dialog makes one object of the right class per template control
// (GetDlgItem hands it out, so a cast to the control class is safe), and
// DDX_Control ties a member object to the same widget instead.
//
// Notifications reach the parent's message map:
//   buttons   BN_CLICKED (user clicks; auto radio buttons check themselves
//             and clear the others of their group, WS_GROUP to WS_GROUP)
//   edits     EN_CHANGE, also at once when the program sets the text
//   sliders   NM_CUSTOMDRAW on every redraw (the first included),
//             NM_RELEASEDCAPTURE when the mouse button is released after a
//             drag or a click on the groove (never after keys),
//             WM_HSCROLL/WM_VSCROLL (SB_THUMBTRACK) while the user moves it
//   combos    CBN_SELCHANGE (user changes only)
//   lists     LBN_SELCHANGE (user changes only, never SetCurSel),
//             LBN_DBLCLK; both only with LBS_NOTIFY
//   spins     WM_VSCROLL (SB_THUMBPOSITION) after an arrow step
#include <string>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

constexpr int LB_ERR = -1;
constexpr int CB_ERR = -1;
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_ENDSCROLL = 8;

// Control messages answered by the controls' default processing
// (SendMessage / SendDlgItemMessage).
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;        // wParam redraw, lParam position
constexpr UINT TBM_SETRANGE = WM_USER + 6;      // lParam MAKELPARAM(min, max)
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETPOS = WM_USER + 8;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;

class CStatic : public CWnd {
};

class CButton : public CWnd {
public:
    int GetCheck() const;             // BST_UNCHECKED / BST_CHECKED
    void SetCheck(int nCheck);        // never notifies, never touches the group
};

class CEdit : public CWnd {
public:
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);   // (0, -1) selects all
    void GetSel(int& nStartChar, int& nEndChar) const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetLimitText(UINT nMax);
    void LimitText(int nChars = 0) { SetLimitText(static_cast<UINT>(nChars)); }
};

class CSliderCtrl : public CWnd {
public:
    // Range changes pull the position into the new range.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int nPos);            // clamped into the range
    int GetPos() const;
    void SetTicFreq(int nFreq);
    int SetPageSize(int nSize);
    int SetLineSize(int nSize);
};

class CProgressCtrl : public CWnd {
public:
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Clamps into the range and returns the previous position. The bar is
    // drawn at once also while the program computes without handling events,
    // but only when its filled part changes by a pixel and at most about
    // sixty times a second; the end of the range is always drawn at once, and
    // a position left undrawn is drawn when events are handled again.
    int SetPos(int nPos);
    int GetPos() const;
    // How many times the bar has been drawn (for tests and benchmarks).
    int Draws() const;
    int OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }
    int SetStep(int nStep);
    int StepIt();

private:
    int m_nStep = 10;
};

class CSpinButtonCtrl : public CWnd {
public:
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& nLower, int& nUpper) const;
    // Sets the position (clamped); with UDS_SETBUDDYINT the buddy shows it.
    int SetPos(int nPos);
    int SetPos32(int nPos) { return SetPos(nPos); }
    // With UDS_SETBUDDYINT the number in the buddy (clamped), else the position.
    int GetPos() const;
    int GetPos32() const { return GetPos(); }
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    // One arrow step as a click on the up (+1 toward the upper end) or down arrow.
    void Step(bool up);
};

class CComboBox : public CWnd {
public:
    int AddString(const std::string& text);
    int InsertString(int nIndex, const std::string& text);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;            // CB_ERR when none
    int SetCurSel(int nSelect);       // -1 clears; no notification
    int GetLBText(int nIndex, std::string& text) const;
    std::string GetLBText(int nIndex) const;
    int GetLBTextLen(int nIndex) const;
    int SetItemData(int nIndex, std::uintptr_t data);
    std::uintptr_t GetItemData(int nIndex) const;
    int FindStringExact(int nIndexStart, const std::string& text) const;
};

class CListBox : public CWnd {
public:
    int AddString(const std::string& text);            // sorted with LBS_SORT
    // -1 appends; an index past the end is refused (LB_ERR). Returns the index.
    int InsertString(int nIndex, const std::string& text);
    int DeleteString(UINT nIndex);                      // the remaining count or LB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;                              // LB_ERR when none
    int SetCurSel(int nSelect);                         // -1 clears; never notifies
    int GetSel(int nIndex) const;                       // > 0 when selected, LB_ERR for a bad index
    int GetText(int nIndex, std::string& text) const;   // length or LB_ERR
    std::string GetText(int nIndex) const;
    int GetTextLen(int nIndex) const;
    int SetItemData(int nIndex, std::uintptr_t data);
    std::uintptr_t GetItemData(int nIndex) const;
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    int FindStringExact(int nIndexStart, const std::string& text) const;
};

// Presses a button of a dialog as a mouse click would (check boxes toggle,
// radio buttons check themselves and clear their group, BN_CLICKED follows).
// Returns FALSE when there is no such enabled button.
BOOL ClickDlgButton(CWnd* dialog, int nID);
