#pragma once
// CWinAppEx: the application object of a document program. The program
// defines one global instance; AfxWinMain (called from main after the
// QApplication exists) runs its InitInstance, the event loop and
// ExitInstance.
#include <string>
#include <vector>

#include "platform/ui/DocView.h"

class CDocTemplate;

struct CCommandLineInfo {
    enum { FileNew, FileOpen, FileNothing } m_nShellCommand = FileNew;
    std::string m_strFileName;
};

class CWinAppEx : public CWinApp {
public:
    explicit CWinAppEx(const char* pszAppName = nullptr);
    ~CWinAppEx() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    virtual int Run();

    // Documents.
    void AddDocTemplate(CDocTemplate* pTemplate);
    virtual CDocument* OpenDocumentFile(const std::string& fileName);
    void CloseAllDocuments(BOOL bEndSession);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // Profile: the company key, and the recent-file list kept in section
    // "Recent File List" (loaded at start, written at exit).
    void SetRegistryKey(const std::string& company);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    void AddToRecentFileList(const std::string& pathName);
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }

    // The program's arguments after its name.
    std::vector<std::string> m_arguments;
    std::string m_pszAppName;   // the application title

    DECLARE_MESSAGE_MAP()

protected:
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    void OnFilePrintSetup() {}

    std::vector<CDocTemplate*> m_templates;
    std::vector<std::string> m_recentFiles;
    UINT m_nMaxMRU = 0;
    bool m_bRecentLoaded = false;
};

// Runs the application object: InitInstance, the event loop while it
// succeeded, then ExitInstance. Returns the exit code.
int AfxWinMain(int argc, char** argv);
