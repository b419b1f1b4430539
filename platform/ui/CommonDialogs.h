#pragma once
// The common file and colour dialogs and the wait cursor.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Dialog.h"

// File dialog flags.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;

struct OPENFILENAME_ {
    DWORD Flags = 0;
    int nFilterIndex = 1;           // 1-based, as the filter pairs are counted
    std::string lpstrInitialDir;
    std::string lpstrTitle;
    UINT nTemplateId = 0;           // a side panel from this dialog template (0: none)
};

// Open or save dialog. The filter is the framework's "text|pattern|...||"
// form (patterns separated by ';'). A default extension ("bmp" or ".bmp")
// is added to a chosen name that has none.
//
// A side panel: set m_ofn.nTemplateId (or derive and call SetTemplate); its
// controls are built from that template into the dialog and reached through
// GetDlgItem of this object; OnInitDialog runs once they exist and
// OnFileNameChange whenever the selected file changes (GetPathName gives it).
class CFileDialog : public CDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    void SetTemplate(UINT nTemplateId) { m_ofn.nTemplateId = nTemplateId; }

    std::string GetPathName() const { return m_path; }
    std::string GetFileName() const;    // name with extension
    std::string GetFileExt() const;     // without the dot
    std::string GetFileTitle() const;   // name without extension
    std::string GetFolderPath() const;

    virtual void OnFileNameChange() {}
    BOOL OnInitDialog() override { return TRUE; }

    // Used by the test hook: makes `path` the selected file (as a click in the
    // list would) and calls OnFileNameChange.
    void SelectFile(const std::string& path);

    OPENFILENAME_ m_ofn;
    BOOL m_bOpenFileDialog;
    std::string m_strDefExt;
    std::string m_strFileName;   // initial name
    std::string m_strFilter;

    // Filter pairs: (text, patterns) in order.
    std::vector<std::pair<std::string, std::string>> FilterPairs() const;

protected:
    std::string m_path;
    std::string WithDefaultExtension(const std::string& path) const;
};

// What the file dialog hook sees.
struct FileDialogRequest {
    bool open = true;
    std::string title, initialDir, fileName, defExt, filter;
    DWORD flags = 0;
    CFileDialog* dialog = nullptr;   // the live object (side panel controls exist)
};
// Returns the chosen path, or nullopt for Cancel. An empty hook removes it.
// Without a hook on a headless platform every file dialog is cancelled.
using FileDialogHook = std::function<std::optional<std::string>(const FileDialogRequest&)>;
void SetFileDialogHook(FileDialogHook hook);

// Colour flags.
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLOR_ {
    COLORREF rgbResult = 0;
    DWORD Flags = 0;
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    virtual ~CColorDialog() = default;
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }   // 0x00BBGGRR
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
    CHOOSECOLOR_ m_cc;
    CWnd* m_pParentWnd;
};

// Gets the initial colour, returns the chosen one or nullopt for Cancel.
using ColorDialogHook = std::function<std::optional<COLORREF>(COLORREF initial)>;
void SetColorDialogHook(ColorDialogHook hook);

// The wait cursor for the life of the object (also ended when an exception
// unwinds past it).
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
// How many wait cursors are active now (0: the normal cursor).
int AfxWaitCursorDepth();
