/*
 * Lets the user choose files and colours by asking an installed hook first, cancelling on a
 * headless platform, and otherwise running a Qt dialog; it also provides a scoped wait cursor.
 * With a hook set, the same DoModal call can be answered without a screen. The file dialog keeps
 * the chosen path in m_path, which the name accessors split. It can also host a side panel built
 * from a dialog template, whose OnFileNameChange learns of each new path.
 */
#include "platform/ui/CommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>

#include "platform/ui/WndImpl.h"

namespace {

FileDialogHook& FileHook()
{
    // One hook of each kind for the whole program; an empty hook means the real dialog is shown.
    static FileDialogHook h;
    return h;
}

ColorDialogHook& ColorHook()
{
    static ColorDialogHook h;
    return h;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) { FileHook() = std::move(hook); }
void SetColorDialogHook(ColorDialogHook hook) { ColorHook() = std::move(hook); }

// ---- file dialog -----------------------------------------------------------------

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd),
      m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strFileName(lpszFileName ? lpszFileName : ""),
      m_strFilter(lpszFilter ? lpszFilter : "")
{
    m_ofn.Flags = dwFlags;
    // A default extension given as ".txt" is kept as "txt", so WithDefaultExtension adds exactly
    // one dot.
    if (!m_strDefExt.empty() && m_strDefExt[0] == '.')
        m_strDefExt.erase(0, 1);
}

std::vector<std::pair<std::string, std::string>> CFileDialog::FilterPairs() const
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> parts;
    std::string cur;
    // Splits on every '|' and keeps the empty pieces between pipes; for example,
    // "Text|*.txt|All|*.*||" gives "Text", "*.txt", "All", "*.*" and "", dropping the empty piece
    // after the last pipe.
    for (char c : m_strFilter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    // Pieces pair up as text and patterns, and a lone trailing piece is ignored. The first pair of
    // two empty pieces ends the list, so in "A|a|||B|b" the pair "B" and "b" is never reached.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty())
            break;
        pairs.emplace_back(parts[i], parts[i + 1]);
    }
    return pairs;
}

std::string CFileDialog::WithDefaultExtension(const std::string& path) const
{
    if (m_strDefExt.empty())
        return path;
    const std::string name = BaseName(path);
    // Only the last path element is checked: "out" becomes "out.txt" and "dir.d/out" becomes
    // "dir.d/out.txt", while "out.v2" stays as it is.
    if (name.find('.') != std::string::npos)
        return path;
    return path + "." + m_strDefExt;
}

std::string CFileDialog::GetFileName() const { return BaseName(m_path); }

std::string CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName();
    // The last dot decides: "a.tar.gz" gives "gz" here and "a.tar" as the title.
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName();
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CFileDialog::GetFolderPath() const
{
    // Empty as well for a file directly in the root, such as "/x".
    const size_t slash = m_path.find_last_of('/');
    return slash == std::string::npos ? std::string() : m_path.substr(0, slash);
}

void CFileDialog::SelectFile(const std::string& path)
{
    m_path = path;
    // Lets a hook or script move the selection and have the side panel react as it would to the
    // user.
    OnFileNameChange();
}

INT_PTR CFileDialog::DoModal()
{
    // The side panel, when there is one, lives in this object's window.
    QWidget* panelHost = nullptr;
    if (m_ofn.nTemplateId) {
        const DialogTemplate* tpl = FindDialogTemplate(m_ofn.nTemplateId);
        // A template that is missing or cannot be built fails the call with -1 before any hook is
        // asked.
        if (!tpl || !BuildFromTemplate(tpl, m_pParentWnd, false, 0))
            return -1;
        panelHost = m_hWnd;
        OnInitDialog();
    }
    auto finish = [this](INT_PTR r) {
        // Once the panel is built, it is destroyed on every way out.
        if (m_hWnd)
            CDialog::DestroyWindow();
        return r;
    };

    FileDialogRequest req;
    req.open = m_bOpenFileDialog != FALSE;
    req.title = m_ofn.lpstrTitle;
    req.initialDir = m_ofn.lpstrInitialDir;
    req.fileName = m_strFileName;
    req.defExt = m_strDefExt;
    req.filter = m_strFilter;
    req.flags = m_ofn.Flags;
    req.dialog = this;
    if (FileHook()) {
        std::optional<std::string> chosen = FileHook()(req);
        // No answer, or an empty one, counts as a cancel.
        if (!chosen || chosen->empty())
            return finish(IDCANCEL);
        m_path = WithDefaultExtension(*chosen);
        if (m_ofn.nTemplateId)
            OnFileNameChange();
        return finish(IDOK);
    }
    if (IsHeadlessPlatform()) {
        std::fprintf(stderr, "file dialog: no answer on a headless platform; cancelled\n");
        return finish(IDCANCEL);
    }

    QWidget* parent = nullptr;
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
        parent = m_pParentWnd->m_hWnd->window();
    else if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        parent = main->m_hWnd->window();
    QFileDialog dlg(parent);
    // Qt's own widgets are used rather than a native dialog; the panel below is added only when
    // the dialog's layout is a QGridLayout.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(req.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open dialog with OFN_FILEMUSTEXIST insists on an existing file.
    dlg.setFileMode(req.open ? ((m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile)
                             : QFileDialog::AnyFile);
    if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT))
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!req.title.empty())
        dlg.setWindowTitle(ToQ(req.title));
    QStringList filters;
    for (const auto& [text, patterns] : FilterPairs()) {
        QString pats = ToQ(patterns);
        // Qt separates patterns with spaces, so "Text" with "*.txt;*.md" becomes "Text (*.txt
        // *.md)".
        pats.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << ToQ(text) + QStringLiteral(" (") + pats + QStringLiteral(")");
    }
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // nFilterIndex counts from 1 and is clamped: 0 selects the first filter, and 5 with two
        // filters selects the second.
        const int idx = std::clamp(m_ofn.nFilterIndex, 1, static_cast<int>(filters.size())) - 1;
        dlg.selectNameFilter(filters[idx]);
    }
    if (!m_strDefExt.empty())
        dlg.setDefaultSuffix(ToQ(m_strDefExt));
    if (!req.initialDir.empty())
        dlg.setDirectory(ToQ(req.initialDir));
    if (!m_strFileName.empty())
        dlg.selectFile(ToQ(m_strFileName));
    if (panelHost) {
        if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
            panelHost->setParent(&dlg, Qt::Widget);
            panelHost->setFixedSize(panelHost->size());
            // The panel takes a new column on the right that spans every row, at the size it was
            // built with.
            grid->addWidget(panelHost, 0, grid->columnCount(), grid->rowCount(), 1);
            panelHost->show();
        }
        // Each highlighted path reaches the panel while the user browses, before any answer is
        // given.
        QObject::connect(&dlg, &QFileDialog::currentChanged, &dlg, [this](const QString& p) {
            m_path = FromQ(p);
            OnFileNameChange();
        });
    }
    const int r = dlg.exec();
    // The panel is moved out of the dialog before the stack dialog is destroyed and takes its
    // children with it; finish then destroys the panel through DestroyWindow.
    if (panelHost && m_hWnd == panelHost)
        panelHost->setParent(nullptr);
    if (r != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return finish(IDCANCEL);
    // Only the first selected file is kept.
    m_path = WithDefaultExtension(FromQ(dlg.selectedFiles().first()));
    return finish(IDOK);
}

// ---- colour dialog -----------------------------------------------------------------

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    m_cc.rgbResult = clrInit;
    m_cc.Flags = dwFlags | CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    if (ColorHook()) {
        std::optional<COLORREF> c = ColorHook()(m_cc.rgbResult);
        if (!c)
            return IDCANCEL;
        // The top byte of the hook's answer is dropped, leaving red, green and blue.
        m_cc.rgbResult = *c & 0x00FFFFFF;
        return IDOK;
    }
    if (IsHeadlessPlatform()) {
        std::fprintf(stderr, "colour dialog: no answer on a headless platform; cancelled\n");
        return IDCANCEL;
    }
    QWidget* parent = nullptr;
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
        parent = m_pParentWnd->m_hWnd->window();
    const QColor init(GetRValue(m_cc.rgbResult), GetGValue(m_cc.rgbResult), GetBValue(m_cc.rgbResult));
    QColorDialog dlg(init, parent);
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    // On cancel, rgbResult keeps the initial colour.
    if (dlg.exec() != QDialog::Accepted)
        return IDCANCEL;
    const QColor c = dlg.selectedColor();
    m_cc.rgbResult = RGB(c.red(), c.green(), c.blue());
    return IDOK;
}

// ---- wait cursor -----------------------------------------------------------------

namespace {
CCmdTarget& CursorOwner()
{
    // One shared target drives the cursor, and the count behind it is global. Nested CWaitCursor
    // objects therefore stack, and the cursor returns only when the outermost one is destroyed.
    static CCmdTarget t;
    return t;
}
}  // namespace

CWaitCursor::CWaitCursor() { CursorOwner().BeginWaitCursor(); }
CWaitCursor::~CWaitCursor() { CursorOwner().EndWaitCursor(); }
void CWaitCursor::Restore() { CursorOwner().RestoreWaitCursor(); }
