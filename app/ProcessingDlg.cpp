#include "app/ProcessingDlg.h"

#include <QWidget>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "platform/ui/Desktop.h"

BEGIN_MESSAGE_MAP(CProcessingDlg, CDialog)
    ON_BN_CLICKED(IDC_ABORT, OnAbort)
END_MESSAGE_MAP()

CProcessingDlg::CProcessingDlg(CMainFrame* pOwnerFrame) : CDialog(IDD_PROCESSING, pOwnerFrame), m_pOwnerFrame(pOwnerFrame) {}

CProcessingDlg::CProcessingDlg(CVelmoraView* pOwnerView) : CDialog(IDD_PROCESSING, nullptr), m_pOwnerView(pOwnerView) {}

CProcessingDlg::~CProcessingDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CProcessingDlg::Create()
{
    if (!CDialog::Create(IDD_PROCESSING, m_pOwnerFrame))
        return FALSE;
    // A caption bar without the system menu: no close box, and neither a
    // minimize button (minimizing it would take the main window with it while
    // the run goes on) nor a maximize button.
    if (m_hWnd) {
        m_hWnd->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        ShowAsOwnedPanel(m_hWnd);
        CenterWindow(m_pOwnerFrame);
        m_hWnd->show();
    }
    return TRUE;
}

BOOL CProcessingDlg::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

void CProcessingDlg::OnAbort()
{
    if (m_pOwnerFrame && m_pOwnerFrame->GetSafeHwnd())
        m_pOwnerFrame->SendMessage(WM_PROCESSING_END);
}

void CProcessingDlg::OnCancel()
{
    OnAbort();
}
