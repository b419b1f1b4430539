/*
 * Wraps a top-level Qt widget as a message-driven frame window. LoadFrame creates a FrameWidget,
 * builds its menu bar and shortcuts from resource nIDResource, and sends WM_CREATE, which builds
 * the client view. It then sends a first WM_SIZE and starts a 200 ms timer that refreshes the
 * control bars. Widget resizes and close requests come back as WM_SIZE and a posted WM_CLOSE.
 * RecalcLayout stacks the visible bars along the edges and gives what remains to the client pane.
 * Menu items and shortcuts reach OnCommand, which asks the update handlers first and drops
 * disabled commands; DestroyWindow removes the timer, client pane and bars before the window
 * itself.
 */
#include "platform/frame/FrameWnd.h"

#include <QFile>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include "platform/frame/ActionCmdUI.h"
#include "platform/frame/AfxIds.h"
#include "platform/frame/ControlBar.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/Splitter.h"
#include "platform/frame/FrameResources.h"
#include "platform/frame/View.h"
#include "platform/frame/WinApp.h"
#include "platform/sys/Resources.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// The top-level widget of a frame: its size and close requests become
// messages of the frame object.
class FrameWidget : public QWidget {
public:
    // m_frame is not owned; Forget clears it so events arriving during or after DestroyWindow
    // reach no frame.
    explicit FrameWidget(CFrameWndEx* frame) : QWidget(nullptr), m_frame(frame) {}
    void Forget() { m_frame = nullptr; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (m_frame) {
            // For example, a maximized window of 1024x768 sends WM_SIZE with SIZE_MAXIMIZED, width
            // 1024 in the low word of lParam and 768 in the high word.
            const UINT kind = isMaximized() ? SIZE_MAXIMIZED : isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
            m_frame->SendMessage(WM_SIZE, kind, MAKELPARAM(e->size().width(), e->size().height()));
        }
    }
    void closeEvent(QCloseEvent* e) override
    {
        // The frame decides; it destroys the window itself when it may close
        // (later, outside this widget's own event).
        e->ignore();
        if (m_frame)
            m_frame->PostMessage(WM_CLOSE);
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (e->mimeData()->hasUrls())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
        if (!app)
            return;
        // Each local file in the drop is opened in turn and other URLs are skipped; the path goes
        // through QFile::encodeName as bytes, so names that are not UTF-8 keep their bytes.
        for (const QUrl& url : e->mimeData()->urls())
            if (url.isLocalFile())
                app->OpenDocumentFile(QFile::encodeName(url.toLocalFile()).toStdString());
        e->acceptProposedAction();
    }

private:
    CFrameWndEx* m_frame;
};


// Records what the update handlers say.
class CStateCmdUI : public CCmdUI {
public:
    // enabled starts true, so a command whose update handler never calls Enable, or has no
    // handler, still runs; checked is recorded but OnCommand only reads enabled.
    bool enabled = true;
    int checked = 0;
    void Enable(BOOL bOn) override
    {
        enabled = bOn != FALSE;
        m_bEnableChanged = true;
    }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetRadio(BOOL bOn) override { checked = bOn ? 1 : 0; }
    void SetText(const std::string&) override {}
};

// Handles only letters, digits, the 0x70..0x87 function-key range, Backspace, Delete and Insert;
// any other key gives an empty sequence, which BuildAccelerators skips. Example: key 0x72 maps to
// Qt::Key_F1 + 2, which is F3.
QKeySequence KeyOf(const AccelDef& a)
{
    int key = 0;
    if (a.key >= 'A' && a.key <= 'Z')
        key = Qt::Key_A + (a.key - 'A');
    else if (a.key >= '0' && a.key <= '9')
        key = Qt::Key_0 + (a.key - '0');
    else if (a.key >= 0x70 && a.key <= 0x87)
        key = Qt::Key_F1 + (a.key - 0x70);
    else if (a.key == VK_BACK)
        key = Qt::Key_Backspace;
    else if (a.key == VK_DELETE)
        key = Qt::Key_Delete;
    else if (a.key == VK_INSERT)
        key = Qt::Key_Insert;
    else
        return QKeySequence();
    // Modifier flags are ORed into the key; 'S' with FCONTROL and FSHIFT becomes Ctrl+Shift+S.
    int mods = 0;
    if (a.flags & FCONTROL) mods |= Qt::CTRL;
    if (a.flags & FSHIFT) mods |= Qt::SHIFT;
    if (a.flags & FALT) mods |= Qt::ALT;
    return QKeySequence(key | mods);
}

} // namespace

// Next and previous pane share one update handler, so both are enabled or disabled together.
BEGIN_MESSAGE_MAP(CFrameWndEx, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_NEXT_PANE, OnNextPane)
    ON_COMMAND(ID_PREV_PANE, OnPrevPane)
    ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, OnUpdateNextPane)
    ON_UPDATE_COMMAND_UI(ID_PREV_PANE, OnUpdateNextPane)
END_MESSAGE_MAP()

CFrameWndEx::CFrameWndEx() = default;

CFrameWndEx::~CFrameWndEx()
{
    // Set first so PostNcDestroy, if it runs during this destruction, does not delete the object a
    // second time.
    m_bInDestructor = true;
    if (m_hWnd)
        DestroyWindow();
}

// A frame created with new owns itself once its window exists; its creator must not delete it
// after the window is gone.
void CFrameWndEx::PostNcDestroy()
{
    if (!m_bInDestructor)
        delete this;
}

BOOL CFrameWndEx::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CFrameWndEx::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    cs.hwndParent = pParentWnd;
    cs.cx = 800;
    cs.cy = 600;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();   // a frame that fails deletes itself
        return FALSE;
    }

    auto* w = new FrameWidget(this);
    // Closing never deletes the widget; it lives until the frame destroys its window.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(cs.cx, cs.cy);
    AttachWidget(w, pParentWnd, 0, cs.style, true);
    // The first part of the document string is the window title.
    if (m_strTitle.empty()) {
        // Example: a resource string "Editor\nDocument" gives the title "Editor"; with no newline,
        // find returns npos and the whole string becomes the title.
        std::string doc = LoadResString(nIDResource);
        m_strTitle = doc.substr(0, doc.find('\n'));
    }
    w->setWindowTitle(QString::fromStdString(m_strTitle));
    QIcon icon(QStringLiteral(":/icons/app.png"));
    if (!icon.isNull())
        w->setWindowIcon(icon);

    BuildMenu(nIDResource);
    BuildAccelerators(nIDResource);

    // The context is valid only while WM_CREATE is handled (OnCreate reads it); clearing it
    // afterwards leaves no pointer to the caller's context.
    m_pCreateContext = pContext;
    const LRESULT r = SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    m_pCreateContext = nullptr;
    // -1 comes from OnCreate when the client area could not be built; the half-made window is torn
    // down.
    if (r == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The size message that creation sends, before the window is shown.
    SendMessage(WM_SIZE, (cs.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(w->width(), w->height()));

    // The timer is a child of the widget, so it goes with it; DestroyWindow stops it first.
    m_pIdleTimer = new QTimer(w);
    QObject::connect(m_pIdleTimer, &QTimer::timeout, w, [this]() { UpdateControlBarButtons(); });
    m_pIdleTimer->start(200);
    return TRUE;
}

void CFrameWndEx::BuildMenu(UINT nIDResource)
{
    // Popup entries nest through the stack: a Popup opens a menu under the innermost open one (or
    // the menu bar), and EndPopup closes it. Items and separators outside every popup are dropped,
    // and an extra EndPopup is ignored.
    const std::vector<MenuItemDef>* items = FindMenuResource(nIDResource);
    if (!items)
        return;
    m_pMenuBar = new QMenuBar(m_hWnd);
    std::vector<QMenu*> stack;
    for (const MenuItemDef& it : *items) {
        switch (it.kind) {
        case MenuItemKind::Popup: {
            QMenu* menu = stack.empty() ? m_pMenuBar->addMenu(QString::fromUtf8(it.text))
                                        : stack.back()->addMenu(QString::fromUtf8(it.text));
            // Runs the update handlers just before the menu opens, so its enabled and check states
            // are current.
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu]() {
                UpdateActions(menu->actions(), this, m_bAutoMenuEnable, true);
            });
            stack.push_back(menu);
            break;
        }
        case MenuItemKind::Item: {
            if (stack.empty())
                break;
            QAction* a = stack.back()->addAction(QString::fromUtf8(it.text));
            a->setData(it.id);
            const UINT id = it.id;
            // Menu commands go through WM_COMMAND with lParam 0, so OnCommand checks their update
            // handler before running them.
            QObject::connect(a, &QAction::triggered, m_hWnd, [this, id]() { SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); });
            break;
        }
        case MenuItemKind::Separator:
            if (!stack.empty())
                stack.back()->addSeparator();
            break;
        case MenuItemKind::EndPopup:
            if (!stack.empty())
                stack.pop_back();
            break;
        }
    }
}

void CFrameWndEx::BuildAccelerators(UINT nIDResource)
{
    const std::vector<AccelDef>* keys = FindAccelResource(nIDResource);
    if (!keys)
        return;
    for (const AccelDef& a : *keys) {
        const QKeySequence seq = KeyOf(a);
        if (seq.isEmpty())
            continue;
        auto* sc = new QShortcut(seq, m_hWnd);
        // WindowShortcut fires only while this frame's window is active; a key uses the same
        // WM_COMMAND path as a menu item.
        sc->setContext(Qt::WindowShortcut);
        const UINT id = a.id;
        QObject::connect(sc, &QShortcut::activated, m_hWnd, [this, id]() { SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); });
    }
}

int CFrameWndEx::OnCreate(LPCREATESTRUCT lpcs)
{
    // -1 makes LoadFrame destroy the window and fail.
    return OnCreateClient(lpcs, m_pCreateContext) ? 0 : -1;
}

BOOL CFrameWndEx::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // Without a context or a view class the frame has no client pane, and creation still succeeds.
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    auto* view = dynamic_cast<CView*>(pContext->m_pNewViewClass->CreateObject());
    if (!view)
        return FALSE;
    // The empty rectangle is replaced once RecalcLayout runs on the first WM_SIZE.
    if (!AfxCreateView(view, this, CRect(0, 0, 0, 0), AFX_IDW_PANE_FIRST, pContext)) {
        delete view;
        return FALSE;
    }
    m_pClientPane = view;
    return TRUE;
}

BOOL CFrameWndEx::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Stopped before teardown so no timer tick updates bars that are being destroyed.
    if (m_pIdleTimer) {
        m_pIdleTimer->stop();
        m_pIdleTimer = nullptr;   // a child of the widget
    }
    // Detached first so resize or close events raised during teardown no longer reach this frame.
    static_cast<FrameWidget*>(m_hWnd)->Forget();
    // The active view is cleared before the views are deleted, so the frame keeps no pointer to a
    // deleted view.
    SetActiveView(nullptr, FALSE);
    // The client area first (views leave their document), then the bars.
    if (m_pClientPane) {
        CWnd* pane = m_pClientPane;
        // Cleared before destruction so a RecalcLayout triggered meanwhile skips the pane.
        m_pClientPane = nullptr;
        if (auto* view = dynamic_cast<CView*>(pane)) {
            AfxDestroyView(view);
            delete view;
        } else {
            pane->DestroyWindow();
        }
    }
    // The list is copied and cleared first, so a bar that calls RemoveControlBar while being
    // destroyed does not change the list being walked.
    const std::vector<CControlBar*> bars = m_listControlBars;
    m_listControlBars.clear();
    for (CControlBar* bar : bars) {
        bar->ForgetDockSite();
        if (CWnd* w = bar->GetBarWnd())
            w->DestroyWindow();
    }
    m_pMenuBar = nullptr;
    return CWnd::DestroyWindow();
}

void CFrameWndEx::OnDestroy()
{
    CWinApp* app = AfxGetApp();
    // Destroying the main window ends the event loop; m_pMainWnd is cleared first so nothing
    // reaches the destroyed frame through it.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        QCoreApplication::quit();
    }
}

void CFrameWndEx::OnClose()
{
    // The main window closes the application's documents (this frame goes
    // with its document); any other frame just goes.
    CWinApp* app = AfxGetApp();
    if (auto* appEx = dynamic_cast<CWinAppEx*>(app); appEx && app->m_pMainWnd == this) {
        appEx->CloseAllDocuments(FALSE);
        // Closing the documents can destroy this frame together with its document (OnDestroy then
        // clears m_pMainWnd); returning here keeps a freed object untouched.
        if (app->m_pMainWnd != this)
            return;   // gone with its document
    }
    DestroyWindow();
}

void CFrameWndEx::OnSize(UINT, int, int)
{
    // The size arguments are ignored; the layout is read from the widget's current size.
    RecalcLayout();
}

void CFrameWndEx::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    if (pDoc) {
        SetFrameDocument(pDoc);
        const std::vector<CView*> views = pDoc->GetViews();
        for (CView* v : views)
            if (AfxGetParentFrame(v) == this)
                v->OnInitialUpdate();
    }
    if (bMakeVisible)
        ShowWindow(SW_SHOW);
}

void CFrameWndEx::OnNextPane()
{
    if (auto* splitter = dynamic_cast<CSplitterWnd*>(m_pClientPane))
        splitter->ActivateNext(FALSE);
}

void CFrameWndEx::OnPrevPane()
{
    if (auto* splitter = dynamic_cast<CSplitterWnd*>(m_pClientPane))
        splitter->ActivateNext(TRUE);
}

void CFrameWndEx::OnUpdateNextPane(CCmdUI* pCmdUI)
{
    auto* splitter = dynamic_cast<CSplitterWnd*>(m_pClientPane);
    // Both pane commands are disabled unless the client pane is a splitter that can move.
    pCmdUI->Enable(splitter && splitter->CanActivateNext());
}

CRect CFrameWndEx::GetFrameClientRect() const
{
    if (!m_hWnd)
        return CRect(0, 0, 0, 0);
    // std::max keeps the bottom at or below the top. Example: with a menu bar 24 tall in an 800x10
    // window, the result is (0,24,800,24).
    const int top = (m_pMenuBar && !m_pMenuBar->isHidden()) ? m_pMenuBar->sizeHint().height() : 0;
    return CRect(0, top, m_hWnd->width(), std::max(top, m_hWnd->height()));
}

void CFrameWndEx::AddControlBar(CControlBar* pBar)
{
    m_listControlBars.push_back(pBar);
}

void CFrameWndEx::RemoveControlBar(CControlBar* pBar)
{
    // Removes every occurrence; a bar not in the list is a no-op.
    std::erase(m_listControlBars, pBar);
}

void CFrameWndEx::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (!pBar)
        return;
    if (CWnd* w = pBar->GetBarWnd())
        w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // Layout is redone at once; the delay flag is ignored.
    RecalcLayout();
}

void CFrameWndEx::RecalcLayout(BOOL)
{
    // The guard stops reentry, since moving windows can raise resize handlers that call
    // RecalcLayout again.
    if (!m_hWnd || m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = true;
    if (m_pMenuBar) {
        const int mh = m_pMenuBar->sizeHint().height();
        m_pMenuBar->setGeometry(0, 0, m_hWnd->width(), mh);
    }
    CRect rc = GetFrameClientRect();
    // Each visible bar takes its slice of what is left, in creation order.
    for (CControlBar* bar : m_listControlBars) {
        CWnd* w = bar->GetBarWnd();
        if (!w || !w->GetSafeHwnd() || w->GetSafeHwnd()->isHidden())
            continue;
        const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        const bool horz = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        // Sizes are clamped to the space left. Example: with rc (0,24,800,600), a top bar 30 tall
        // sits at y=24 and rc.top becomes 54. A bottom bar 20 tall then sits at y=580, leaving the
        // client 800x526.
        const CSize size = bar->CalcFixedLayout(TRUE, horz);
        if (align & CBRS_ALIGN_TOP) {
            const int h = std::min<int>(size.cy, rc.Height());
            w->MoveWindow(rc.left, rc.top, rc.Width(), h);
            rc.top += h;
        } else if (align & CBRS_ALIGN_BOTTOM) {
            const int h = std::min<int>(size.cy, rc.Height());
            w->MoveWindow(rc.left, rc.bottom - h, rc.Width(), h);
            rc.bottom -= h;
        } else if (align & CBRS_ALIGN_LEFT) {
            const int cx = std::min<int>(size.cx, rc.Width());
            w->MoveWindow(rc.left, rc.top, cx, rc.Height());
            rc.left += cx;
        } else if (align & CBRS_ALIGN_RIGHT) {
            const int cx = std::min<int>(size.cx, rc.Width());
            w->MoveWindow(rc.right - cx, rc.top, cx, rc.Height());
            rc.right -= cx;
        }
    }
    if (m_pClientPane && m_pClientPane->GetSafeHwnd())
        m_pClientPane->MoveWindow(rc.left, rc.top, std::max<int>(0, rc.Width()), std::max<int>(0, rc.Height()));
    m_bInRecalcLayout = false;
}

void CFrameWndEx::DragAcceptFiles(BOOL bAccept)
{
    if (m_hWnd)
        m_hWnd->setAcceptDrops(bAccept != FALSE);
}

void CFrameWndEx::UpdateControlBarButtons()
{
    for (CControlBar* bar : m_listControlBars)
        bar->OnUpdateCmdUI(this, TRUE);
}

BOOL CFrameWndEx::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // lParam 0 marks menus and shortcuts: their update handler may drop them. Notifications that
    // carry an lParam go straight to OnCmdMsg without that check, and id 0 is rejected.
    if (lParam == 0) {
        if (id == 0)
            return FALSE;
        CStateCmdUI state;
        state.m_nID = id;
        // If no handler answers, state.enabled stays true and the command runs.
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.enabled)
            return TRUE;   // disabled: dropped
        const BOOL r = OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        // The bar buttons are refreshed right after the command instead of waiting for the next
        // timer tick.
        UpdateControlBarButtons();
        return r;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}
