#pragma once
// The platform's windows, dialogs and commands in one include.
//
//  CmdTarget.h      message maps (BEGIN_MESSAGE_MAP, ON_COMMAND, ON_NOTIFY...,
//                   BEGIN_EXTRA_MESSAGE_MAP for tables in other files), CCmdUI
//  Wnd.h            CWnd (may exist without a window)
//  PaintDC.h        CPaintDC, CClientDC
//  DialogTemplate.h template tables (res/Dialogs*.cpp) and dialog units
//  Controls.h       CStatic, CButton, CEdit, CSliderCtrl, CProgressCtrl,
//                   CSpinButtonCtrl, CComboBox, CListBox; their notifications
//  Dialog.h         CDialog, DDX_/DDV_, the modal-dialog test hook
//  CommonDialogs.h  CFileDialog, CColorDialog (with test hooks), CWaitCursor
//  DocView.h        CWinApp, CDocument, CView, CFrameWnd and the routing
//  Command.h        headless commands: QueryCommandState, SendCommand
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Command.h"
