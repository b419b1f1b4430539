/*
 * Puts docking bars on Qt widgets: CToolBar wraps a QToolBar, CReBar wraps a painted band widget
 * whose horizontal layout holds other bars, and CDialogBar is a child dialog built from a
 * template. Each Create registers its bar with the CFrameWndEx parent through DockInFrame;
 * DestroyWindow and the destructor undo that through UndockFromFrame. Buttons and dialog controls
 * send WM_COMMAND to the dock site, or to the owner when there is none. The frame calls
 * OnUpdateCmdUI to set button states, and the rebar passes that call to its bands. CalcFixedLayout
 * reports sizes from widget size hints or the template size.
 */
#include "platform/frame/ControlBar.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QToolBar>
#include <QWidget>

#include "platform/frame/ActionCmdUI.h"
#include "platform/frame/AfxIds.h"
#include "platform/frame/FrameResources.h"
#include "platform/frame/FrameWnd.h"
#include "platform/sys/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"

namespace {


// The rebar: a band border with a gripper at its left, the band's bar right of it.
class ReBarWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A dark bottom line and a light top line give the edge. The gripper lines sit at x 3/4 and
    // 6/7, inside the 11-pixel left margin that CReBar::Create sets.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const QColor light = palette().light().color();
        const QColor dark = palette().dark().color();
        p.setPen(dark);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.setPen(light);
        p.drawLine(0, 0, width() - 1, 0);
        // Gripper: two etched vertical lines.
        for (int x : {3, 6}) {
            p.setPen(light);
            p.drawLine(x, 3, x, height() - 4);
            p.setPen(dark);
            p.drawLine(x + 1, 3, x + 1, height() - 4);
        }
    }
};

// Enter in a control of a dialog bar is the OK command, as in a dialog.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, CControlBar* bar) : QObject(parent), m_bar(bar) {}

protected:
    // Return and keypad Enter both become command 1 of the docking frame. The key is consumed even
    // when there is no frame, so the control never sees it.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                if (CFrameWndEx* frame = m_bar->GetDockingFrame())
                    frame->SendMessage(WM_COMMAND, MAKEWPARAM(1, 0), 0);
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    CControlBar* m_bar;
};

} // namespace

// ---- CControlBar -----------------------------------------------------------

CControlBar::~CControlBar()
{
    // Without this, the frame would keep a pointer to a destroyed bar.
    UndockFromFrame();
}

void CControlBar::DockInFrame(CWnd* parent, DWORD style)
{
    // Only the alignment, border, tool-tip, fly-by and gripper bits are kept. WS_VISIBLE is read
    // from the full style by ShowAsStyled.
    m_dwBarStyle = style & (CBRS_ALIGN_ANY | CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM |
                            CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_GRIPPER);
    m_pDockSite = dynamic_cast<CFrameWndEx*>(parent);
    // A parent that is not a CFrameWndEx leaves the bar undocked, so its commands go to the owner.
    if (m_pDockSite)
        m_pDockSite->AddControlBar(this);
}

void CControlBar::UndockFromFrame()
{
    // The null check makes a second call do nothing, so DestroyWindow and then the destructor can
    // both call it.
    if (m_pDockSite) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    CWnd* w = GetBarWnd();
    if (!w || !w->GetSafeHwnd())
        return CSize(0, 0);
    const QSize s = w->GetSafeHwnd()->sizeHint();
    return CSize(s.width(), s.height());
}

void CControlBar::OnUpdateCmdUI(CFrameWndEx*, BOOL) {}

namespace {
void ShowAsStyled(QWidget* w, DWORD style)
{
    if (style & WS_VISIBLE)
        w->show();
    else
        w->hide();
}
} // namespace

// ---- CToolBar --------------------------------------------------------------

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    // A second CreateEx on a bar that already has a widget fails rather than replacing it.
    if (!pParentWnd || m_hWnd)
        return FALSE;
    auto* tb = new QToolBar(pParentWnd->GetSafeHwnd());
    tb->setMovable(false);
    tb->setFloatable(false);
    tb->setIconSize(QSize(16, 15));
    tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Left or right alignment gives a vertical bar; any other alignment, or none, gives a
    // horizontal one.
    const bool vertical = (dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    tb->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    AttachWidget(tb, pParentWnd, nID, dwStyle, true);
    DockInFrame(pParentWnd, dwStyle);
    ShowAsStyled(tb, dwStyle);
    return TRUE;
}

QToolBar* CToolBar::GetToolBarWidget() const
{
    return qobject_cast<QToolBar*>(m_hWnd);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    QToolBar* tb = GetToolBarWidget();
    const std::vector<ToolBarButtonDef>* buttons = FindToolBarResource(nIDResource);
    if (!tb || !buttons)
        return FALSE;
    // Loading again replaces the buttons instead of appending to them.
    tb->clear();
    for (const ToolBarButtonDef& b : *buttons) {
        // A separator action carries no data, so UpdateActions skips it and GetItemID reports 0
        // for it.
        if (b.id == 0) {
            tb->addSeparator();
            continue;
        }
        QIcon icon(QString::fromUtf8(b.image ? b.image : ""));
        // The string's second part is the tool tip. A command without one
        // shows no tip: the action's text would stand in for it otherwise.
        const std::string s = LoadResString(b.id);
        // Example: "Open a folder\nOpen folder" gives the tip "Open folder"; a string without a
        // newline gives no tip.
        const auto nl = s.find('\n');
        const std::string tip = nl == std::string::npos ? std::string() : s.substr(nl + 1);
        QAction* a = tb->addAction(icon, QString::fromStdString(tip));
        a->setData(b.id);
        a->setToolTip(QString::fromStdString(tip));
        const UINT id = b.id;
        // The target is looked up at click time, so after AddBar clears the dock site, clicks go
        // to the owner. The connection is tied to tb and ends with it.
        QObject::connect(a, &QAction::triggered, tb, [this, id]() {
            CWnd* owner = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
            if (owner)
                owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
    return TRUE;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL)
{
    if (!m_hWnd)
        return CSize(0, 0);
    const QSize s = m_hWnd->sizeHint();
    return CSize(s.width(), s.height());
}

CToolBar::~CToolBar() = default;

BOOL CToolBar::DestroyWindow()
{
    UndockFromFrame();
    return CWnd::DestroyWindow();
}

void CToolBar::OnUpdateCmdUI(CFrameWndEx* pTarget, BOOL bDisableIfNoHndler)
{
    QToolBar* tb = GetToolBarWidget();
    if (!tb || !pTarget)
        return;
    // Passing false for takesText makes SetText leave the icon-only buttons unchanged.
    UpdateActions(tb->actions(), pTarget, bDisableIfNoHndler, false);
}

int CToolBar::GetCount() const
{
    QToolBar* tb = GetToolBarWidget();
    // Separators are counted too.
    return tb ? static_cast<int>(tb->actions().size()) : 0;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    QToolBar* tb = GetToolBarWidget();
    // An index out of range returns 0, the same value as a separator.
    if (!tb || nIndex < 0 || nIndex >= tb->actions().size())
        return 0;
    return tb->actions().at(nIndex)->data().toUInt();
}

namespace {

// The tool bar's first button of the command id, or null.
QAction* FindButton(QToolBar* tb, UINT nID)
{
    if (tb)
        for (QAction* a : tb->actions())
            if (a->data().toUInt() == nID)
                return a;
    return nullptr;
}

}  // namespace

bool CToolBar::IsButtonEnabled(UINT nID) const
{
    const QAction* a = FindButton(GetToolBarWidget(), nID);
    return a && a->isEnabled();
}

bool CToolBar::IsButtonChecked(UINT nID) const
{
    const QAction* a = FindButton(GetToolBarWidget(), nID);
    return a && a->isChecked();
}

void CToolBar::PressButton(UINT nID)
{
    // Every enabled action with this id is triggered, not only the first one.
    if (QToolBar* tb = GetToolBarWidget())
        for (QAction* a : tb->actions())
            if (a->data().toUInt() == nID && a->isEnabled())
                a->trigger();
}

// ---- CReBar ----------------------------------------------------------------

BOOL CReBar::Create(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || m_hWnd)
        return FALSE;
    auto* w = new ReBarWidget(pParentWnd->GetSafeHwnd());
    auto* layout = new QHBoxLayout(w);
    // The 11-pixel left margin leaves room for the gripper. The trailing stretch keeps the bands
    // packed to the left.
    layout->setContentsMargins(11, 2, 2, 2);
    layout->setSpacing(0);
    layout->addStretch(1);
    AttachWidget(w, pParentWnd, nID, dwStyle, true);
    DockInFrame(pParentWnd, dwStyle);
    ShowAsStyled(w, dwStyle);
    return TRUE;
}

BOOL CReBar::AddBar(CWnd* pBar, const char*, void*, DWORD)
{
    if (!m_hWnd || !pBar || !pBar->GetSafeHwnd())
        return FALSE;
    // The band's bar is no longer docked in the frame by itself.
    if (auto* bar = dynamic_cast<CControlBar*>(pBar)) {
        // The band leaves the frame's own list, so the frame neither lays it out separately nor
        // updates it twice; the rebar updates it through m_bands. Forgetting the dock site also
        // turns the bar's later UndockFromFrame into a no-op.
        if (CFrameWndEx* frame = bar->GetDockingFrame())
            frame->RemoveControlBar(bar);
        bar->ForgetDockSite();
    }
    QWidget* child = pBar->GetSafeHwnd();
    child->setParent(m_hWnd);
    auto* layout = static_cast<QHBoxLayout*>(m_hWnd->layout());
    // Each band goes just before the stretch. With only the stretch, count is 1 and the band goes
    // at index 0; the next band goes at index 1.
    layout->insertWidget(layout->count() - 1, child);
    child->show();
    m_bands.push_back(pBar);
    return TRUE;
}

CReBar::~CReBar() = default;

BOOL CReBar::DestroyWindow()
{
    UndockFromFrame();
    // The band objects themselves are not deleted here.
    m_bands.clear();
    return CWnd::DestroyWindow();
}

CSize CReBar::CalcFixedLayout(BOOL, BOOL)
{
    if (!m_hWnd)
        return CSize(0, 0);
    // The width 32767 asks for the frame's whole edge; the height comes from the bands' size hint.
    return CSize(32767, m_hWnd->sizeHint().height());
}

void CReBar::OnUpdateCmdUI(CFrameWndEx* pTarget, BOOL bDisableIfNoHndler)
{
    // Only bands that are control bars get the update.
    for (CWnd* band : m_bands)
        if (auto* bar = dynamic_cast<CControlBar*>(band))
            bar->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// ---- CDialogBar ------------------------------------------------------------

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    const DialogTemplate* tmpl = FindDialogTemplate(nIDTemplate);
    if (!pParentWnd || m_hWnd || !tmpl)
        return FALSE;
    // The template size in dialog units is turned into pixels before the child is created, and
    // becomes the bar's size.
    m_sizeDefault = CSize(DluToPixelX(tmpl->cx), DluToPixelY(tmpl->cy));
    if (!CreateAsChild(nIDTemplate, pParentWnd, nID))
        return FALSE;
    m_dwStyle = nStyle | WS_CHILD;
    m_hWnd->resize(m_sizeDefault.cx, m_sizeDefault.cy);
    DockInFrame(pParentWnd, nStyle);
    if (nStyle & WS_VISIBLE)
        m_hWnd->show();
    else
        m_hWnd->hide();
    // The filter reaches only the children that exist now. It is parented to the bar's widget, so
    // it goes away with it.
    auto* filter = new EnterFilter(m_hWnd, this);
    for (QWidget* c : m_hWnd->findChildren<QWidget*>())
        c->installEventFilter(filter);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Stretching takes 32767 along the edge: the width when horizontal, the height otherwise. The
    // other dimension comes from the template.
    if (bStretch)
        return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return m_sizeDefault;
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Everything goes to the frame, also IDOK and IDCANCEL.
    CWnd* owner = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
    return owner ? owner->SendMessage(WM_COMMAND, wParam, lParam) != 0 : FALSE;
}

BOOL CDialogBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* owner = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
    if (!owner)
        return FALSE;
    // The owner's result is passed back, but TRUE is returned whenever an owner exists, whatever
    // that result is.
    const LRESULT r = owner->SendMessage(WM_NOTIFY, wParam, lParam);
    if (pResult)
        *pResult = r;
    return TRUE;
}

BOOL CDialogBar::DestroyWindow()
{
    UndockFromFrame();
    return CDialog::DestroyWindow();
}
