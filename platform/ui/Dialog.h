#pragma once
// Dialogs from templates, and data exchange.
//
//     class CMyDlg : public CDialog {
//     public:
//         explicit CMyDlg(CWnd* parent = nullptr) : CDialog(167, parent) {}
//         int m_quality = 75;
//         CSliderCtrl m_slider;
//     protected:
//         void DoDataExchange(CDataExchange* pDX) override
//         {
//             CDialog::DoDataExchange(pDX);
//             DDX_Control(pDX, 1066, m_slider);
//             DDX_Text(pDX, 1001, m_quality);
//             DDV_MinMaxInt(pDX, m_quality, 0, 100);
//         }
//         BOOL OnInitDialog() override
//         {
//             CDialog::OnInitDialog();   // loads the members into the controls
//             m_slider.SetRange(0, 100);
//             return TRUE;
//         }
//         DECLARE_MESSAGE_MAP()
//     };
//
// DoModal runs a nested event loop and returns IDOK, IDCANCEL or -1 (no such
// template). The default OnOK runs UpdateData(TRUE) and ends with IDOK only
// when it succeeds; OnCancel ends with IDCANCEL. A failed exchange shows the
// framework's message, focuses the offending control (an edit gets its text
// selected) and keeps the dialog open.
#include <functional>
#include <string>
#include <vector>
#include <memory>

#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

class QEventLoop;

// Thrown by CDataExchange::Fail; UpdateData catches it.
struct CUserException {};

class CDataExchange {
public:
    CDataExchange(CWnd* dlgWnd, BOOL bSaveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    CWnd* PrepareCtrl(int nIDC);       // the control; remembered for Fail
    CWnd* PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control (an edit with its text selected)
    // and throws CUserException.
    [[noreturn]] void Fail();
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);   // shown with up to 15 significant digits
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);    // up to 6
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked button in the group that starts at nIDC; -1 when
// none (loading -1 checks none).
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Modeless: builds the dialog and runs OnInitDialog; shown by ShowWindow.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Builds the template's controls inside the parent's client area as a
    // child window (dialog bars and panels); runs OnInitDialog.
    virtual BOOL CreateAsChild(UINT nIDTemplate, CWnd* pParentWnd, UINT nID = 0);
    void EndDialog(int nResult);
    BOOL DestroyWindow() override;

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT GetTemplateId() const { return m_nIDTemplate; }
    const DialogTemplate* GetTemplate() const { return m_pTemplate; }
    // True while DoModal's loop runs.
    bool IsModalRunning() const { return m_bModalRunning; }
    int GetModalResult() const { return m_nModalResult; }

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

protected:
    void ReleaseChildObjects() override { m_controls.clear(); }
    // Builds the widget and the controls (no OnInitDialog).
    BOOL BuildFromTemplate(const DialogTemplate* tpl, CWnd* parent, bool asChild, UINT nID);

    const DialogTemplate* m_pTemplate = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_controls;   // the default control objects
    bool m_bModalRunning = false;
    int m_nModalResult = -1;
    QEventLoop* m_pLoop = nullptr;
};

// Tests answer modal dialogs through this hook: it is called with the live
// dialog once it is shown and its first paint is done. It may set controls,
// run checks, and end the dialog (ClickDlgButton(&dlg, IDOK), EndDialog...).
// When it returns and the dialog still runs, the dialog ends with IDCANCEL.
// Without a hook on a headless platform every modal dialog ends at once with
// IDCANCEL (nothing may wait for a person). An empty hook removes it.
using ModalDialogHook = std::function<void(CDialog& dlg)>;
void SetModalDialogHook(ModalDialogHook hook);
