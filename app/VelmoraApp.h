#pragma once
// CVelmoraApp: starts and ends the program. One running copy per user; the
// settings live under the company key; one single-document template ties
// the document to the main frame; the main window is shown maximized under
// the product name; the imaging libraries are loaded after it and freed at
// the end.
#include <memory>
#include <string>

#include "platform/frame/SingleInstance.h"
#include "platform/frame/WinApp.h"
#include "platform/ui/Dialog.h"

class CVelmoraApp : public CWinAppEx {
public:
    CVelmoraApp();
    ~CVelmoraApp() override;

    // The program's own folder; the help page is found below it.
    std::string m_strStartFolder;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void OnAppAbout();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<SingleInstanceGuard> m_singleInstance;
};

// The About box: the application icon, "Quillora Ver.1.3.0" and OK.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    BOOL OnInitDialog() override;
};

// The caption of the main window (the product name).
inline constexpr const char* kMainWindowCaption = "Quillora";
