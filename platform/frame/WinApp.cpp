/*
 * Implements the application object: it owns the document templates added to it, turns the
 * program's arguments into a shell command, opens documents through the first template only, and
 * keeps a recent-file list in the profile. AfxWinMain fills m_arguments and the title, then calls
 * InitInstance; Run enters the Qt event loop only when InitInstance succeeded and a main window
 * exists. ExitInstance runs on both paths, and it writes the recent-file list back only if
 * LoadStdProfileSettings ran earlier.
 */
#include "platform/frame/WinApp.h"

#include <QApplication>

#include "platform/frame/AfxIds.h"
#include "platform/frame/DocTemplate.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Wnd.h"

namespace {
// Resource string id used for the title when the constructor got no name.
constexpr UINT kAppTitleString = 57344;
const char* const kRecentSection = "Recent File List";
} // namespace

BEGIN_MESSAGE_MAP(CWinAppEx, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinAppEx::CWinAppEx(const char* pszAppName)
{
    // A null name leaves the title empty, so AfxWinMain fills it from resources.
    if (pszAppName)
        m_pszAppName = pszAppName;
}

CWinAppEx::~CWinAppEx()
{
    // The application owns every template passed to AddDocTemplate and deletes them here.
    for (CDocTemplate* t : m_templates)
        delete t;
}

BOOL CWinAppEx::InitInstance() { return TRUE; }

int CWinAppEx::ExitInstance()
{
    // Without LoadStdProfileSettings there is no list to save, so the profile's entries stay
    // untouched.
    if (m_bRecentLoaded)
        SaveStdProfileSettings();
    return 0;
}

int CWinAppEx::Run()
{
    // With no main window there is no loop: the program goes straight to ExitInstance and ends.
    if (m_pMainWnd)
        QApplication::exec();
    return ExitInstance();
}

void CWinAppEx::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.push_back(pTemplate);
}

CDocument* CWinAppEx::OpenDocumentFile(const std::string& fileName)
{
    // Only the first template opens files; with no template nothing opens and null comes back.
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(fileName);
}

void CWinAppEx::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

void CWinAppEx::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // The first argument that is not empty and does not start with '-' is the file to open; for
    // {"-x", "a.txt", "b.txt"} only a.txt is opened.
    for (const std::string& a : m_arguments) {
        if (!a.empty() && a[0] != '-') {
            rCmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
            rCmdInfo.m_strFileName = a;
            return;
        }
    }
    rCmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;
}

BOOL CWinAppEx::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // New counts as done only if it left a main window behind.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    // FileNothing does nothing and reports success.
    case CCommandLineInfo::FileNothing:
        break;
    }
    return TRUE;
}

void CWinAppEx::OnFileNew()
{
    // An empty name asks the template for a new, untitled document.
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(std::string());
}

void CWinAppEx::OnFileOpen()
{
    std::string filterName, ext;
    if (!m_templates.empty()) {
        m_templates.front()->GetDocString(filterName, CDocTemplate::filterName);
        m_templates.front()->GetDocString(ext, CDocTemplate::filterExt);
    }
    std::string filter;
    if (!filterName.empty() && !ext.empty())
        filter += filterName + "|*" + ext + "|";
    filter += "すべてのファイル (*.*)|*.*||";
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), m_pMainWnd);
    if (dlg.DoModal() != IDOK)
        return;
    OpenDocumentFile(dlg.GetPathName());
}

void CWinAppEx::OnAppExit()
{
    // Posted: the menu that sent the command goes with the window.
    if (m_pMainWnd)
        m_pMainWnd->PostMessage(WM_CLOSE);
}

// The profile's application name is taken from the title, so the title must be set before this
// call.
void CWinAppEx::SetRegistryKey(const std::string& company)
{
    ::SetRegistryKey(company);
    ::SetProfileAppName(m_pszAppName);
}

void CWinAppEx::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_nMaxMRU = nMaxMRU;
    m_recentFiles.clear();
    // Keys run File1 to FileN; empty or missing entries are dropped, so the list holds no gaps.
    for (UINT i = 1; i <= nMaxMRU; ++i) {
        const std::string f = GetProfileString(kRecentSection, "File" + std::to_string(i), "");
        if (!f.empty())
            m_recentFiles.push_back(f);
    }
    m_bRecentLoaded = true;
}

void CWinAppEx::SaveStdProfileSettings()
{
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        const std::string key = "File" + std::to_string(i);
        const std::string value = i <= m_recentFiles.size() ? m_recentFiles[i - 1] : std::string();
        // Slots past the list's end are written empty only where the profile already holds a
        // value, so stale entries are cleared and absent ones are not created.
        if (!value.empty() || !GetProfileString(kRecentSection, key, "").empty())
            WriteProfileString(kRecentSection, key, value);
    }
}

void CWinAppEx::AddToRecentFileList(const std::string& pathName)
{
    // Ignored until the list is loaded, and when its size is zero.
    if (!m_bRecentLoaded || m_nMaxMRU == 0)
        return;
    // A path already listed moves to the front instead of appearing twice; the oldest entries fall
    // off past m_nMaxMRU.
    std::erase(m_recentFiles, pathName);
    m_recentFiles.insert(m_recentFiles.begin(), pathName);
    if (m_recentFiles.size() > m_nMaxMRU)
        m_recentFiles.resize(m_nMaxMRU);
}

int AfxWinMain(int argc, char** argv)
{
    // The global application object must be a CWinAppEx; otherwise the exit code is 1.
    auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
    if (!app)
        return 1;
    UseDesktopFont();
    app->m_arguments.clear();
    // argv[0], the program's name, is left out.
    for (int i = 1; i < argc; ++i)
        app->m_arguments.emplace_back(argv[i]);
    if (app->m_pszAppName.empty())
        app->m_pszAppName = LoadResString(kAppTitleString);
    // A failed InitInstance destroys any main window it made and exits with 0 without running the
    // loop.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        return 0;
    }
    return app->Run();
}
