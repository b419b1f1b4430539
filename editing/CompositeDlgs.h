#pragma once
// The two dialogs of composite mode: the chooser of the history image to
// blend with (modal, template 164) and the composite-mode dialog (modeless,
// template 165) whose 確定 and ｷｬﾝｾﾙ end composite mode.
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CQzImage;
class CVelmoraDoc;

class CCompositeImageDlg : public CDialog {
public:
    enum { IDD = 164 };
    explicit CCompositeImageDlg(CVelmoraDoc& doc, CWnd* pParent = nullptr);
    ~CCompositeImageDlg() override;

    CListBox m_list;           // 1199: the history lines
    CStatic m_thumbnail;       // 1064: the chosen snapshot
    int m_nInitialIndex = -1;  // the shown step's line when the dialog opened
    int m_nChosenIndex = -1;   // the chosen line (= snapshot index)

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Loads the chosen snapshot into the image's source copy; a snapshot
    // that cannot be read keeps the dialog open after a message.
    void OnOK() override;
    void OnPaint();
    void OnSelChangeList();
    DECLARE_MESSAGE_MAP()

private:
    // The chosen snapshot as last read, drawn by the paint from memory.
    void LoadPreview();
    CVelmoraDoc& m_doc;
    std::unique_ptr<CQzImage> m_preview;
};

class CCompositeModeDlg : public CDialog {
public:
    enum { IDD = 165 };
    explicit CCompositeModeDlg(CWnd* pParent);
    // Creates the window from template 165 with the parent given at
    // construction.
    BOOL Create();

protected:
    void OnOK() override;
    void OnCancel() override;
};
