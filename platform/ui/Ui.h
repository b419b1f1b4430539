#pragma once
// The platform's windows, dialogs and commands in one include.
//
//  CmdTarget.h      message maps, CCmdTarget, CCmdUI
//  Wnd.h            CWnd (may exist without a window)
//  PaintDC.h        CPaintDC, CClientDC
//  DialogTemplate.h template tables (res/Dialogs*.cpp) and dialog units
//  Controls.h       CStatic, CButton, CEdit, CSliderCtrl, CProgressCtrl,
//                   CSpinButtonCtrl, CComboBox, CListBox and their notifications
//  Dialog.h         CDialog, DDX_/DDV_, the modal-dialog test hook
//  CommonDialogs.h  CFileDialog, CColorDialog (with test hooks), CWaitCursor
//  DocView.h        CWinApp, CDocument, CView, CFrameWnd: the command routing
//  Command.h        headless commands: QueryCommandState, SendCommand
//
// A dialog class:
//
//     class CBlurDlg : public CDialog {
//     public:
//         explicit CBlurDlg(CWnd* parent = nullptr) : CDialog(137, parent) {}
//         int m_strength = 0;
//         CSliderCtrl m_slider;
//     protected:
//         void DoDataExchange(CDataExchange* pDX) override;   // DDX_Control, DDX_Slider...
//         BOOL OnInitDialog() override;                        // CDialog::OnInitDialog() first
//         void OnPaint();
//         void OnLButtonDown(UINT nFlags, CPoint point);
//         void OnCustomDrawSlider(NMHDR* pNMHDR, LRESULT* pResult);
//         DECLARE_MESSAGE_MAP()
//     };
//     BEGIN_MESSAGE_MAP(CBlurDlg, CDialog)
//         ON_WM_PAINT()
//         ON_WM_LBUTTONDOWN()
//         ON_NOTIFY(NM_CUSTOMDRAW, 1066, OnCustomDrawSlider)
//         ON_BN_CLICKED(1057, OnColorButton)
//         ON_MESSAGE(WM_USER + 10, OnProcessingEnd)       // LRESULT fn(WPARAM, LPARAM)
//     END_MESSAGE_MAP()
//
// Handlers may pass a message on with the base class's handler
// (CDialog::OnLButtonDown(nFlags, point)) or Default().
//
// Commands of one class in several files: BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc,
// SomeTag) ... END_EXTRA_MESSAGE_MAP() at global scope in any file linked
// into the program (CmdTarget.h).
//
// Headless commands: SendCommand(id) runs the command as a menu would (not
// when its update handler disables it); QueryCommandState(id) gives enabled
// and check. Both start at AfxGetMainWnd() (the frame routes to the active
// view, its document, the frame, the application).
//
// Tests: tests/support/UiDriver.h answers modal dialogs by template number,
// file and colour dialogs and message boxes.
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Command.h"
