#pragma once
// The fill dialog as the document holds it (template 132). Until the texture
// dialogs bring the full dialog, this is its bare form: constructed without a
// parent and without a window.
#include "platform/ui/Dialog.h"

class CFillDlg : public CDialog {
public:
    explicit CFillDlg(CWnd* pParent = nullptr) : CDialog(132, pParent) {}
};
