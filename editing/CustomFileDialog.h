#pragma once
// The file dialog of the mask commands: the standard file dialog with a side
// panel (template 171) that shows the current image's size and, for the
// selected BMP file, its size and whether its colour depth can be read.
#include "platform/frame/RuntimeClass.h"
#include "platform/ui/CommonDialogs.h"

class CCustomFileDialog : public CFileDialog {
    DECLARE_DYNCREATE(CCustomFileDialog)

public:
    enum { IDD = 171 };
    explicit CCustomFileDialog(BOOL bOpenFileDialog = TRUE, const char* lpszDefExt = nullptr,
                               const char* lpszFileName = nullptr, DWORD dwFlags = OFN_HIDEREADONLY,
                               const char* lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnFileNameChange() override;
};
