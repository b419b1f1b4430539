/*
 * Implements the application, document, view and frame objects and the headless command helpers.
 * Constructing a CWinApp makes it the global app that AfxGetApp returns. Documents and views point
 * at each other through AddView and RemoveView, and each destructor clears the other side's link.
 * A command goes from the frame to its active view, then to that view's document, then to the
 * frame window itself and last to the app. QueryCommandState runs the update handler into a
 * recording UI and probes for a handler, and SendCommand dispatches only when both allow it.
 */
#include "platform/ui/DocView.h"

#include <algorithm>

#include "platform/ui/Command.h"

namespace {
CWinApp* g_app = nullptr;
}

// ---- application ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp()
{
    // Clears the global only if this app still holds it, so destroying an older app never drops a
    // newer one.
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

// ---- document -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // Views may outlive the document; clearing their links keeps a later CView destructor from
    // calling RemoveView on a destroyed document.
    for (CView* v : m_viewList)
        v->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    m_bModified = FALSE;
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string& path)
{
    DeleteContents();
    m_bModified = FALSE;
    (void)path;
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string& path)
{
    (void)path;
    m_bModified = FALSE;
    return TRUE;
}

void CDocument::OnCloseDocument() { DeleteContents(); }

void CDocument::SetPathName(const std::string& path, BOOL bAddToMRU)
{
    (void)bAddToMRU;
    m_strPathName = path;
    // The title is the part after the last '/': "/img/a.jpg" gives "a.jpg", and a path with no
    // slash is used whole.
    const size_t slash = path.find_last_of('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
}

void CDocument::AddView(CView* view)
{
    // A null view is ignored, and so is a view already in the list, so the list never holds
    // duplicates.
    if (!view || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
        return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, void* pHint)
{
    // Iterates over a copy, so an OnUpdate handler may add or remove views without breaking the
    // loop.
    const std::vector<CView*> views = m_viewList;
    for (CView* v : views)
        if (v != pSender)
            v->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- view ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CView, CWnd)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnUpdate(CView* pSender, LPARAM lHint, void* pHint)
{
    (void)pSender;
    (void)lHint;
    (void)pHint;
    Invalidate(TRUE);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The view's own handlers win; the document is asked only when the view declines.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- frame --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd() = default;

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    (void)bNotify;
    m_pViewActive = pViewNew;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    if (m_pViewActive && m_pViewActive->GetDocument())
        return m_pViewActive->GetDocument();
    return m_pDocument;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The frame's document is asked directly only when there is no active view, because the view
    // already forwards to its own document.
    if (!m_pViewActive && m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- headless commands ------------------------------------------------------------

void CRecordingCmdUI::Enable(BOOL bOn)
{
    enabled = bOn != FALSE;
    CCmdUI::Enable(bOn);
}

void CRecordingCmdUI::SetCheck(int nCheck) { check = nCheck; }

void CRecordingCmdUI::SetText(const std::string& t)
{
    textSet = true;
    text = t;
}

CCmdTarget* DefaultCommandTarget()
{
    // Prefers the main window so routing starts at the frame and can still reach views, documents
    // and the app.
    if (CWnd* main = AfxGetMainWnd())
        return main;
    return AfxGetApp();
}

CommandState QueryCommandState(UINT id, CCmdTarget* target)
{
    CommandState s;
    if (!target)
        target = DefaultCommandTarget();
    if (!target)
        return s;
    CRecordingCmdUI ui;
    ui.m_nID = id;
    s.hasUpdateHandler = ui.DoUpdate(target, TRUE) != FALSE;
    int probe = 0;
    // The non-null handler-info pointer makes this a probe, unlike the real dispatch in
    // SendCommand, which passes null.
    s.hasHandler = target->OnCmdMsg(id, CN_COMMAND, nullptr, &probe) != FALSE;
    s.enabled = ui.enabled;
    s.check = ui.check;
    s.textSet = ui.textSet;
    s.text = ui.text;
    return s;
}

bool SendCommand(UINT id, CCmdTarget* target)
{
    if (!target)
        target = DefaultCommandTarget();
    if (!target)
        return false;
    const CommandState s = QueryCommandState(id, target);
    // A command that is disabled by its update handler, or that has no handler, is not sent and
    // yields false.
    if (!s.enabled || !s.hasHandler)
        return false;
    return target->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE;
}
