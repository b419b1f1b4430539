#pragma once
// The modeless processing dialog ("処理中") of the photo runs. Its "中止"
// button sends WM_PROCESSING_END to the owner frame, which clears the
// document's busy flag and hides the dialog; the running loop ends before
// its next photo.
#include "platform/ui/Dialog.h"

class CMainFrame;
class CVelmoraView;

class CProcessingDlg : public CDialog {
public:
    explicit CProcessingDlg(CMainFrame* pOwnerFrame);
    explicit CProcessingDlg(CVelmoraView* pOwnerView);
    ~CProcessingDlg() override;

    CVelmoraView* m_pOwnerView = nullptr;
    CMainFrame* m_pOwnerFrame = nullptr;

    // Creates the modeless window from template 211 and shows it.
    BOOL Create();
    BOOL OnInitDialog() override;
    void OnAbort();
    // Esc and the window's close box stop the run as "中止" does: the dialog
    // never goes away while the run goes on.
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()
};
