/*
 * Connects CWnd windows to Qt widgets. Each widget carries its CWnd pointer in a dynamic property,
 * and Qt mouse, resize, move and show events become WM_ messages through SendMessage. SendMessage
 * runs WindowProc, which tries OnWndMsg (message map, WM_COMMAND, WM_NOTIFY) and falls back to
 * DefWindowProc. Painting draws into a per-window backing bitmap; m_rcInvalid collects the dirty
 * area until DispatchPaint sends WM_PAINT and CPaintDC clips to it. Mouse capture is one global
 * pointer, while timers and posted messages go through a lazily created CWndBridge. A widget's
 * destroyed signal clears m_hWnd, and a chain of dispatch frames lets WindowProc stop as soon as a
 * handler deletes the window.
 */
#include "platform/ui/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <cstring>

#include "platform/ui/PaintDC.h"
#include "platform/ui/WndImpl.h"

namespace {

// WndFromWidget reads this property and SetWidgetWnd writes or removes it, so it is the only link
// from a QWidget back to its CWnd.
const char* const kWndProperty = "quilloraWnd";
// Holds the text of a plain widget that has no text of its own, written by SetWindowText and read
// back by GetWindowTextString.
const char* const kTextProperty = "quilloraText";
// The single window holding mouse capture, program-wide. It is cleared by ReleaseCapture,
// DestroyWindow, the destructor and the widget's destroyed signal, so it is not left naming a
// window that is gone.
CWnd* g_capture = nullptr;

// Created on first use (a null Bits() means not yet created) and shared, so a context always has a
// target even for a window with no widget.
CBitmap& DummyBitmap()
{
    static CBitmap bm;
    if (!bm.Bits())
        bm.CreateCompatibleBitmap(nullptr, 1, 1);
    return bm;
}

// What a window's paint and client contexts draw into (a 1 x 1 bitmap for a
// window without a backing bitmap), and the repaint their drawing asks for.
CBitmap* DrawingBitmap(CWnd* wnd)
{
    return wnd && wnd->GetBackingBitmap() ? wnd->GetBackingBitmap() : &DummyBitmap();
}

// The lambda holds a QPointer, so once the widget is destroyed, or when wnd is null, a change
// report does nothing instead of touching a deleted widget.
std::function<void(const CRect&)> RepaintOnChange(CWnd* wnd)
{
    return [w = QPointer<QWidget>(wnd ? wnd->m_hWnd : nullptr)](const CRect& r) {
        if (w)
            w->update(r.left, r.top, r.Width(), r.Height());
    };
}

// Reports the buttons held at the time of the event and the Shift and Control state as MK_ bits.
// The button of the event itself is adjusted by the caller.
UINT MouseFlags(QMouseEvent* e)
{
    UINT f = 0;
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton) f |= MK_LBUTTON;
    if (b & Qt::RightButton) f |= MK_RBUTTON;
    if (b & Qt::MiddleButton) f |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

}  // namespace

// ---- Qt side ---------------------------------------------------------------

CWnd* WndFromWidget(const QObject* widget)
{
    // Null for a null object, or when the property is absent, for example after SetWidgetWnd(w,
    // nullptr) removed it.
    if (!widget)
        return nullptr;
    const QVariant v = widget->property(kWndProperty);
    return v.isValid() ? static_cast<CWnd*>(v.value<void*>()) : nullptr;
}

void SetWidgetWnd(QWidget* widget, CWnd* wnd)
{
    // Setting an invalid QVariant removes the dynamic property, so a later WndFromWidget on this
    // widget gives null.
    if (widget)
        widget->setProperty(kWndProperty, wnd ? QVariant::fromValue<void*>(wnd) : QVariant());
}

// On these platforms SetCapture and ReleaseCapture skip grabMouse and releaseMouse and only update
// g_capture.
bool IsHeadlessPlatform()
{
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

// Only left and right buttons and moves become messages. Middle clicks and other event types leave
// msg at 0 and are dropped. lParam packs client coordinates with MAKELPARAM.
void DispatchMouseEvent(QWidget* widget, QMouseEvent* event, QEvent::Type type)
{
    CWnd* w = WndFromWidget(widget);
    if (!w)
        return;
    const QPoint p = event->position().toPoint();
    UINT msg = 0;
    switch (type) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton) msg = WM_LBUTTONDOWN;
        else if (event->button() == Qt::RightButton) msg = WM_RBUTTONDOWN;
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton) msg = WM_LBUTTONUP;
        else if (event->button() == Qt::RightButton) msg = WM_RBUTTONUP;
        break;
    case QEvent::MouseButtonDblClick:
        if (event->button() == Qt::LeftButton) msg = WM_LBUTTONDBLCLK;
        else if (event->button() == Qt::RightButton) msg = WM_RBUTTONDBLCLK;
        break;
    case QEvent::MouseMove:
        msg = WM_MOUSEMOVE;
        break;
    default:
        break;
    }
    if (!msg)
        return;
    UINT flags = MouseFlags(event);
    // The button that went up is no longer down; the one going down is.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) flags |= MK_LBUTTON;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK) flags |= MK_RBUTTON;
    w->SendMessage(msg, flags, MAKELPARAM(p.x(), p.y()));
    // A right button release sends WM_RBUTTONUP first, then WM_CONTEXTMENU with the window in
    // wParam and screen coordinates in lParam.
    if (type == QEvent::MouseButtonRelease && event->button() == Qt::RightButton) {
        const QPoint g = event->globalPosition().toPoint();
        w->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w), MAKELPARAM(g.x(), g.y()));
    }
}

void DispatchMoveSizeShow(QWidget* widget, QEvent* event)
{
    CWnd* w = WndFromWidget(widget);
    if (!w)
        return;
    switch (event->type()) {
    case QEvent::Resize: {
        const QSize s = static_cast<QResizeEvent*>(event)->size();
        // The old backing bitmap is freed before WM_SIZE when its size differs. Any drawing in the
        // handler then gets a fresh bitmap of the new size from GetBackingBitmap, filled with the
        // face colour.
        w->ResizeBacking(s.width(), s.height());
        // Maximized is tested before minimized; anything else counts as restored.
        UINT kind = widget->isMaximized() ? SIZE_MAXIMIZED : widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
        w->SendMessage(WM_SIZE, kind, MAKELPARAM(s.width(), s.height()));
        break;
    }
    case QEvent::Move: {
        // The client area's origin: in the parent's client area for a child,
        // on the screen for a top-level window.
        QPoint p = widget->isWindow() ? widget->mapToGlobal(QPoint(0, 0)) : widget->pos();
        w->SendMessage(WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
        break;
    }
    case QEvent::Show:
        w->SendMessage(WM_SHOWWINDOW, TRUE, 0);
        break;
    case QEvent::Hide:
        w->SendMessage(WM_SHOWWINDOW, FALSE, 0);
        break;
    default:
        break;
    }
}

// ---- CWnd ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Marks every WindowProc frame still running on this window, so those calls return without
// touching the freed object. An owned widget loses its property and m_hWnd before deletion. A
// widget the window does not own is only detached and stays alive.
CWnd::~CWnd()
{
    for (DispatchFrame* f = m_pDispatch; f; f = f->outer)
        f->destroyed = true;
    if (g_capture == this)
        g_capture = nullptr;
    if (m_hWnd) {
        if (m_bOwnsWidget) {
            QWidget* w = m_hWnd;
            SetWidgetWnd(w, nullptr);
            m_hWnd = nullptr;
            delete w;
        } else {
            Detach();
        }
    }
    // The bridge goes after the widget, and its child timers go with it, so no WM_TIMER reaches
    // this object afterwards.
    delete m_pBridge;
    m_pBridge = nullptr;
    delete m_pBacking;
    m_pBacking = nullptr;
}

// Created on first need. It owns the timers, receives the widget's destroyed signal and carries
// posted messages.
CWndBridge* CWnd::Bridge()
{
    if (!m_pBridge)
        m_pBridge = new CWndBridge(this);
    return m_pBridge;
}

CWnd* CWnd::FromHandle(HWND hWnd) { return WndFromWidget(hWnd); }

// The old destroyed connection to this bridge is dropped before connecting again, so repeated
// attaching keeps a single handler. When Qt destroys the widget (say, with its parent), m_hWnd is
// cleared and capture is dropped.
void CWnd::AttachWidget(HWND widget, CWnd* parent, UINT nID, DWORD style, bool owns)
{
    m_hWnd = widget;
    m_pParent = parent;
    m_nID = nID;
    m_dwStyle = style;
    m_bOwnsWidget = owns;
    SetWidgetWnd(widget, this);
    CWndBridge* bridge = Bridge();
    QObject::disconnect(widget, &QObject::destroyed, bridge, nullptr);
    QObject::connect(widget, &QObject::destroyed, bridge, [this](QObject*) {
        m_hWnd = nullptr;
        if (g_capture == this)
            g_capture = nullptr;
    });
}

// Fails on a null handle or when a widget is already attached. It keeps the window's current ID
// and style, takes as parent the CWnd of the Qt parent widget, and never owns the widget.
BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd)
        return FALSE;
    CWnd* parent = hWnd->parentWidget() ? FromHandle(hWnd->parentWidget()) : nullptr;
    AttachWidget(hWnd, parent, m_nID, m_dwStyle, false);
    return TRUE;
}

// The property is cleared only if it still names this window, because SubclassDlgItem may already
// have moved the widget to another CWnd. Returns the widget, which may be null.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        if (m_pBridge)
            QObject::disconnect(h, &QObject::destroyed, m_pBridge, nullptr);
        if (WndFromWidget(h) == this)
            SetWidgetWnd(h, nullptr);
    }
    m_hWnd = nullptr;
    m_bOwnsWidget = false;
    return h;
}

// The window owns the widget only when it has no parent widget; otherwise the Qt parent deletes
// it. It is created hidden when the style has the CTL_HIDDEN bit.
BOOL CWnd::CreateChild(CWnd* parent, const CRect& rect, UINT nID, DWORD style)
{
    if (m_hWnd)
        return FALSE;
    QWidget* pw = parent ? parent->m_hWnd : nullptr;
    auto* w = new QzPlainWidget(pw);
    w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    AttachWidget(w, parent, nID, style, pw == nullptr);
    if (!(style & 0x80000000u /* CTL_HIDDEN */))
        w->show();
    return TRUE;
}

// Moves the dialog item's widget from the CWnd now holding it to this one, keeping the item's ID
// and style. The previous CWnd is detached, not destroyed. Returns TRUE at once when this already
// holds the item.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* parent)
{
    if (!parent)
        return FALSE;
    CWnd* current = parent->GetDlgItem(static_cast<int>(nID));
    if (!current || !current->m_hWnd)
        return FALSE;
    if (current == this)
        return TRUE;
    QWidget* w = current->m_hWnd;
    const DWORD style = current->m_dwStyle;
    current->Detach();
    AttachWidget(w, parent, nID, style, false);
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // WM_DESTROY is sent while the widget is still attached, so handlers can still read it.
    SendMessage(WM_DESTROY);
    if (g_capture == this)
        g_capture = nullptr;
    QWidget* w = m_hWnd;
    const bool owns = m_bOwnsWidget;
    Detach();
    // Owned widgets and top-level windows are deleted at once. A child widget owned by its parent
    // is deleted with deleteLater, on return to the event loop.
    if (owns || w->isWindow())
        delete w;
    else
        w->deleteLater();
    delete m_pBacking;
    m_pBacking = nullptr;
    ReleaseChildObjects();
    PostNcDestroy();   // may delete this object: nothing after it
    return TRUE;
}

// Changes only the stored ID and returns the old one.
int CWnd::SetDlgCtrlID(int nID)
{
    int old = static_cast<int>(m_nID);
    m_nID = static_cast<UINT>(nID);
    return old;
}

// Returns the first direct Qt child whose CWnd has the ID. Grandchildren are not searched, and the
// result is null when there is no widget.
CWnd* CWnd::GetDlgItem(int nID) const
{
    if (!m_hWnd)
        return nullptr;
    // Direct children first, in creation order.
    for (QObject* o : m_hWnd->children()) {
        CWnd* c = WndFromWidget(o);
        if (c && c->m_nID == static_cast<UINT>(nID) && o->isWidgetType())
            return c;
    }
    return nullptr;
}

// The parent stored at attach time wins; failing that, the CWnd of the Qt parent widget, which may
// be null.
CWnd* CWnd::GetParent() const
{
    if (m_pParent)
        return m_pParent;
    if (m_hWnd && m_hWnd->parentWidget())
        return FromHandle(m_hWnd->parentWidget());
    return nullptr;
}

CWnd* CWnd::GetOwner() const { return m_pOwner ? m_pOwner : GetParent(); }

DWORD CWnd::GetExStyle() const { return ControlExStyle(m_hWnd); }

// Changes only the stored style bits and never touches the widget; flags are ignored. Example:
// style 0x5, remove 0x4, add 0x8 gives 0x9 and TRUE. Returns FALSE when the bits end up unchanged.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    (void)flags;
    DWORD old = m_dwStyle;
    m_dwStyle = (m_dwStyle & ~remove) | add;
    return old != m_dwStyle;
}

// ---- text -----------------------------------------------------------------

void CWnd::SetWindowText(const std::string& text)
{
    // A window without a widget ignores the text. For an edit, the blocker keeps the edit's own Qt
    // signals quiet during setText, and EN_CHANGE is then sent explicitly through
    // NotifyParentCommand.
    if (!m_hWnd) {
        return;
    }
    const QString q = ToQ(text);
    if (auto* e = qobject_cast<QLineEdit*>(m_hWnd)) {
        // The program's own change notifies like a typed one, at once.
        {
            QSignalBlocker block(e);
            e->setText(q);
        }
        NotifyParentCommand(EN_CHANGE);
    } else if (auto* b = qobject_cast<QAbstractButton*>(m_hWnd)) {
        b->setText(q);
    } else if (auto* l = qobject_cast<QLabel*>(m_hWnd)) {
        l->setText(q);
    } else if (auto* g = qobject_cast<QGroupBox*>(m_hWnd)) {
        g->setTitle(q);
    } else if (m_hWnd->isWindow()) {
        m_hWnd->setWindowTitle(q);
    } else {
        // The fallback for plain widgets: the text is stored as a property, so it can be read back
        // but is not drawn by Qt.
        m_hWnd->setProperty(kTextProperty, q);
    }
}

// Uses the same type order as SetWindowText, with a combo box also giving its current text.
// Returns empty when there is no widget.
std::string CWnd::GetWindowTextString() const
{
    if (!m_hWnd)
        return std::string();
    QString q;
    if (auto* e = qobject_cast<QLineEdit*>(m_hWnd))
        q = e->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(m_hWnd))
        q = b->text();
    else if (auto* l = qobject_cast<QLabel*>(m_hWnd))
        q = l->text();
    else if (auto* g = qobject_cast<QGroupBox*>(m_hWnd))
        q = g->title();
    else if (auto* c = qobject_cast<QComboBox*>(m_hWnd))
        q = c->currentText();
    else if (m_hWnd->isWindow())
        q = m_hWnd->windowTitle();
    else
        q = m_hWnd->property(kTextProperty).toString();
    return FromQ(q);
}

void CWnd::GetWindowText(std::string& text) const { text = GetWindowTextString(); }

// Copies at most nMaxCount-1 bytes plus a terminator and returns the bytes copied. Example: text
// "aé" (bytes 61 C3 A9) with nMaxCount 3 gives n=2; s[2] is a continuation byte, so n drops to 1
// and the buffer holds "a".
int CWnd::GetWindowText(char* buffer, int nMaxCount) const
{
    if (!buffer || nMaxCount <= 0)
        return 0;
    const std::string s = GetWindowTextString();
    size_t n = std::min(s.size(), static_cast<size_t>(nMaxCount - 1));
    // Never cut a UTF-8 sequence in two.
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// The length is in UTF-8 bytes, not characters.
int CWnd::GetWindowTextLength() const { return static_cast<int>(GetWindowTextString().size()); }

void CWnd::SetDlgItemText(int nID, const std::string& text)
{
    if (CWnd* c = GetDlgItem(nID))
        c->SetWindowText(text);
}

std::string CWnd::GetDlgItemTextString(int nID) const
{
    CWnd* c = GetDlgItem(nID);
    return c ? c->GetWindowTextString() : std::string();
}

int CWnd::GetDlgItemText(int nID, std::string& text) const
{
    text = GetDlgItemTextString(nID);
    return static_cast<int>(text.size());
}

void CWnd::SetDlgItemInt(int nID, UINT value, BOOL bSigned)
{
    // With bSigned the value is read as int, so 0xFFFFFFFF is written as "-1".
    SetDlgItemText(nID, bSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value));
}

// Accepts optional spaces or tabs, a '-' only when signed, digits, then trailing spaces or tabs.
// There is no '+', and empty text fails. On failure it returns 0 and sets *pTranslated to FALSE.
UINT CWnd::GetDlgItemInt(int nID, BOOL* pTranslated, BOOL bSigned) const
{
    const std::string s = GetDlgItemTextString(nID);
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool neg = false;
    if (bSigned && i < s.size() && s[i] == '-') {
        neg = true;
        ++i;
    }
    long long v = 0;
    size_t digits = 0;
    // Reading stops once v reaches 2^32, so v cannot overflow. Any digits left make i differ from
    // s.size(), and the check below fails.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 0x100000000LL) {
        v = v * 10 + (s[i] - '0');
        ++i;
        ++digits;
    }
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    // Signed range is -2147483648..2147483647, unsigned range 0..4294967295. Example: "  -12 "
    // signed gives v=12, neg set, success.
    bool ok = digits > 0 && i == s.size() && (bSigned ? v <= (neg ? 2147483648LL : 2147483647LL) : v <= 0xFFFFFFFFLL);
    if (pTranslated)
        *pTranslated = ok ? TRUE : FALSE;
    if (!ok)
        return 0;
    // A negative value comes back in two's complement, e.g. -2147483648 becomes 0x80000000.
    return static_cast<UINT>(neg ? -v : v);
}

void CWnd::CheckDlgButton(int nID, UINT nCheck)
{
    // Any nonzero state checks the button. An ID that is not a button, or has no item, is ignored.
    if (CWnd* c = GetDlgItem(nID))
        if (auto* b = qobject_cast<QAbstractButton*>(c->m_hWnd))
            b->setChecked(nCheck != 0);
}

UINT CWnd::IsDlgButtonChecked(int nID) const
{
    if (CWnd* c = GetDlgItem(nID))
        if (auto* b = qobject_cast<QAbstractButton*>(c->m_hWnd))
            return b->isChecked() ? 1 : 0;
    return 0;
}

void CWnd::CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck)
{
    // Each ID from first to last inclusive is set, and only nIDCheck ends up checked. IDs without
    // an item are skipped.
    for (int id = nIDFirst; id <= nIDLast; ++id)
        CheckDlgButton(id, id == nIDCheck ? 1 : 0);
}

int CWnd::GetCheckedRadioButton(int nIDFirst, int nIDLast) const
{
    // Gives the lowest checked ID in the range, or 0 when none is checked.
    for (int id = nIDFirst; id <= nIDLast; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

// ---- state and placement ----------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow)
{
    // Returns whether the widget was visible before the call. Any command not listed here simply
    // shows the widget.
    if (!m_hWnd)
        return FALSE;
    const BOOL wasVisible = m_hWnd->isVisible() ? TRUE : FALSE;
    switch (nCmdShow) {
    case SW_HIDE:
        m_hWnd->hide();
        break;
    case SW_SHOWMAXIMIZED:
        m_hWnd->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        m_hWnd->showMinimized();
        break;
    case SW_RESTORE:
        m_hWnd->showNormal();
        break;
    default:
        m_hWnd->show();
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return m_hWnd && m_hWnd->isVisible() ? TRUE : FALSE; }

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_hWnd)
        return FALSE;
    // Returns TRUE when the window was disabled before the call.
    const BOOL wasDisabled = m_hWnd->isEnabled() ? FALSE : TRUE;
    m_hWnd->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_hWnd && m_hWnd->isEnabled() ? TRUE : FALSE; }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (!m_hWnd)
        return;
    // A dialog keeps a fixed size against the user's resizing, not against
    // its own code: moving it to a new size fixes the new size.
    if (m_hWnd->isWindow() && m_hWnd->minimumSize() == m_hWnd->maximumSize())
        m_hWnd->setFixedSize(std::max(0, nWidth), std::max(0, nHeight));
    // Negative sizes are clamped to 0.
    m_hWnd->setGeometry(x, y, std::max(0, nWidth), std::max(0, nHeight));
    if (bRepaint)
        Invalidate();
}

void CWnd::MoveWindow(const CRect* rect, BOOL bRepaint)
{
    if (rect)
        MoveWindow(rect->left, rect->top, rect->Width(), rect->Height(), bRepaint);
}

// Z-order is ignored. Move and size are applied independently according to the flags. If both
// SWP_SHOWWINDOW and SWP_HIDEWINDOW are set, the widget ends hidden because hide runs last.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    (void)pWndInsertAfter;
    if (!m_hWnd)
        return FALSE;
    if (!(nFlags & SWP_NOMOVE))
        m_hWnd->move(x, y);
    if (!(nFlags & SWP_NOSIZE))
        m_hWnd->resize(std::max(0, cx), std::max(0, cy));
    if (nFlags & SWP_SHOWWINDOW)
        m_hWnd->show();
    if (nFlags & SWP_HIDEWINDOW)
        m_hWnd->hide();
    return TRUE;
}

void CWnd::GetWindowRect(CRect* rect) const
{
    if (!rect)
        return;
    if (!m_hWnd) {
        rect->SetRectEmpty();
        return;
    }
    // The rectangle is in screen coordinates from the client origin; without a widget it is empty.
    const QPoint p = m_hWnd->mapToGlobal(QPoint(0, 0));
    rect->SetRect(p.x(), p.y(), p.x() + m_hWnd->width(), p.y() + m_hWnd->height());
}

void CWnd::GetClientRect(CRect* rect) const
{
    if (!rect)
        return;
    if (!m_hWnd)
        rect->SetRectEmpty();
    else
        rect->SetRect(0, 0, m_hWnd->width(), m_hWnd->height());
}

void CWnd::ScreenToClient(CPoint* point) const
{
    if (!point || !m_hWnd)
        return;
    // Subtracts the client origin's screen position. Example: origin (100,50) turns screen point
    // (130,70) into (30,20); ClientToScreen adds it back.
    const QPoint o = m_hWnd->mapToGlobal(QPoint(0, 0));
    point->x -= o.x();
    point->y -= o.y();
}

void CWnd::ScreenToClient(CRect* rect) const
{
    if (!rect || !m_hWnd)
        return;
    const QPoint o = m_hWnd->mapToGlobal(QPoint(0, 0));
    rect->OffsetRect(-o.x(), -o.y());
}

void CWnd::ClientToScreen(CPoint* point) const
{
    if (!point || !m_hWnd)
        return;
    const QPoint o = m_hWnd->mapToGlobal(QPoint(0, 0));
    point->x += o.x();
    point->y += o.y();
}

void CWnd::ClientToScreen(CRect* rect) const
{
    if (!rect || !m_hWnd)
        return;
    const QPoint o = m_hWnd->mapToGlobal(QPoint(0, 0));
    rect->OffsetRect(o.x(), o.y());
}

// Centres on the owner's client area in screen coordinates, or on the primary screen's available
// area, and does nothing when neither exists. Example: centre (400,300) and a 200 x 100 window
// give top-left (300,250). A child converts this to parent coordinates, since move is
// parent-relative.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    if (!m_hWnd)
        return;
    QRect area;
    CWnd* owner = alternateOwner ? alternateOwner : GetParent();
    if (owner && owner->m_hWnd)
        area = QRect(owner->m_hWnd->mapToGlobal(QPoint(0, 0)), owner->m_hWnd->size());
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    else
        return;
    const QPoint c = area.center();
    QPoint topLeft(c.x() - m_hWnd->width() / 2, c.y() - m_hWnd->height() / 2);
    if (!m_hWnd->isWindow() && m_hWnd->parentWidget())
        topLeft = m_hWnd->parentWidget()->mapFromGlobal(topLeft);
    m_hWnd->move(topLeft);
}

BOOL CWnd::SetForegroundWindow()
{
    if (!m_hWnd)
        return FALSE;
    m_hWnd->raise();
    m_hWnd->activateWindow();
    return TRUE;
}

// Returns the CWnd of the previously active window, which is null when that window has no CWnd.
CWnd* CWnd::SetActiveWindow()
{
    CWnd* prev = QApplication::activeWindow() ? FromHandle(QApplication::activeWindow()) : nullptr;
    if (m_hWnd)
        m_hWnd->activateWindow();
    return prev;
}

// ---- painting ----------------------------------------------------------------

void CWnd::SetBackingStyle(COLORREF face, bool blackFrame)
{
    m_backingFace = face;
    m_backingFrame = blackFrame;
}

// Rebuilt whenever the widget's size differs, and never smaller than 1 x 1, so old contents are
// lost on resize. Pixels are opaque 0xAARRGGBB: red 0x12, green 0x34, blue 0x56 give 0xFF123456. A
// one-pixel black border is added when the frame is on. Returns null without a widget.
CBitmap* CWnd::GetBackingBitmap()
{
    if (!m_hWnd)
        return nullptr;
    const int w = std::max(1, m_hWnd->width());
    const int h = std::max(1, m_hWnd->height());
    if (m_pBacking && m_pBacking->Width() == w && m_pBacking->Height() == h)
        return m_pBacking;
    auto* bm = new CBitmap;
    bm->CreateCompatibleBitmap(nullptr, w, h);
    const std::uint32_t face = 0xFF000000u | (GetRValue(m_backingFace) << 16) | (GetGValue(m_backingFace) << 8) |
                               GetBValue(m_backingFace);
    std::uint32_t* px = bm->Bits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = m_backingFrame && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
            px[static_cast<size_t>(y) * w + x] = edge ? 0xFF000000u : face;
        }
    delete m_pBacking;
    m_pBacking = bm;
    return m_pBacking;
}

void CWnd::ResizeBacking(int width, int height)
{
    // Only frees the bitmap; GetBackingBitmap builds the new one on demand.
    if (m_pBacking && (m_pBacking->Width() != width || m_pBacking->Height() != height)) {
        delete m_pBacking;
        m_pBacking = nullptr;
    }
}

void CWnd::Invalidate(BOOL bErase)
{
    (void)bErase;
    if (!m_hWnd)
        return;
    CRect all(0, 0, m_hWnd->width(), m_hWnd->height());
    InvalidateRect(&all, bErase);
}

// A null rect means the whole client area. Dirty areas accumulate in m_rcInvalid by union until a
// paint clears them. bErase is ignored.
void CWnd::InvalidateRect(const CRect* rect, BOOL bErase)
{
    (void)bErase;
    if (!m_hWnd)
        return;
    CRect r = rect ? *rect : CRect(0, 0, m_hWnd->width(), m_hWnd->height());
    CRect old = m_rcInvalid;
    m_rcInvalid.UnionRect(&old, &r);
    if (r.IsRectEmpty() && !rect) {
        // A window of no size still gets its WM_PAINT.
        m_rcInvalid.SetRect(0, 0, 1, 1);
    }
    // Nothing to repaint: the union is empty, so Qt is not asked.
    if (m_rcInvalid.IsRectEmpty())
        return;
    m_hWnd->update(r.left, r.top, r.Width(), r.Height());
}

void CWnd::ValidateAll() { m_rcInvalid.SetRectEmpty(); }

// The m_bInPaint guard drops a WM_PAINT raised inside a paint handler. The invalid area is cleared
// afterwards whether or not the handler validated it.
void CWnd::DispatchPaint()
{
    if (m_bInPaint)
        return;
    m_bInPaint = true;
    SendMessage(WM_PAINT);
    m_bInPaint = false;
    m_rcInvalid.SetRectEmpty();
}

// Merges the given area into the invalid rectangle before WM_PAINT, so a CPaintDC made in the
// handler clips to it.
void CWnd::WidgetPaint(const CRect& area)
{
    CRect old = m_rcInvalid;
    m_rcInvalid.UnionRect(&old, &area);
    DispatchPaint();
}

// Paints synchronously only when something is invalid, then schedules a Qt repaint of the whole
// widget.
void CWnd::UpdateWindow()
{
    if (!m_hWnd || m_rcInvalid.IsRectEmpty())
        return;
    DispatchPaint();
    m_hWnd->update();
}

BOOL CWnd::RedrawWindow()
{
    Invalidate();
    UpdateWindow();
    return TRUE;
}

// The caller hands the context back through ReleaseDC, which deletes it. Drawing on it asks the
// widget to repaint the touched area while the widget exists.
CDC* CWnd::GetDC()
{
    CBitmap* bm = GetBackingBitmap();
    if (!bm)
        return nullptr;
    QPointer<QWidget> w(m_hWnd);
    return new CWindowDC(bm, [w](const CRect& r) {
        if (w)
            w->update(r.left, r.top, r.Width(), r.Height());
    });
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC)
        return 0;
    delete pDC;
    return 1;
}

// The clip is the invalid area, or the whole client area when nothing is invalid. The window is
// then validated so the area counts as painted. A null window gets the shared 1 x 1 bitmap and no
// clip.
CPaintDC::CPaintDC(CWnd* wnd)
    : CWindowDC(DrawingBitmap(wnd), RepaintOnChange(wnd)), m_pWnd(wnd)
{
    m_ps.hdc = this;
    m_ps.fErase = TRUE;
    CRect inv = wnd ? wnd->GetInvalidRect() : CRect();
    if (wnd && inv.IsRectEmpty())
        wnd->GetClientRect(&inv);
    m_ps.rcPaint = inv;
    if (!inv.IsRectEmpty())
        SetDeviceClip(inv);
    if (wnd)
        wnd->ValidateAll();
}

CPaintDC::~CPaintDC() = default;

// Unlike CPaintDC, no clip and no validation: drawing may cover the whole client area.
CClientDC::CClientDC(CWnd* wnd)
    : CWindowDC(DrawingBitmap(wnd), RepaintOnChange(wnd)), m_pWnd(wnd)
{
}

// ---- capture and focus ------------------------------------------------------

CWnd* CWnd::SetCapture()
{
    // Releases the previous holder's grab when it is another window, and returns that previous
    // holder. g_capture is set even for hidden windows or on headless platforms.
    CWnd* prev = g_capture;
    if (prev && prev != this && prev->m_hWnd && prev->m_hWnd->isVisible() && !IsHeadlessPlatform())
        prev->m_hWnd->releaseMouse();
    g_capture = this;
    // Qt already keeps the mouse with the widget that was pressed; an
    // explicit grab is for moves after the button went up.
    if (m_hWnd && m_hWnd->isVisible() && !IsHeadlessPlatform())
        m_hWnd->grabMouse();
    return prev;
}

CWnd* CWnd::GetCapture() { return g_capture; }

// g_capture is cleared before WM_CAPTURECHANGED, so the old holder's handler already sees no
// capture. With no holder no message is sent. Always returns TRUE.
BOOL ReleaseCapture()
{
    CWnd* old = g_capture;
    g_capture = nullptr;
    if (old) {
        if (old->m_hWnd && old->m_hWnd->isVisible() && !IsHeadlessPlatform())
            old->m_hWnd->releaseMouse();
        old->SendMessage(WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

CWnd* CWnd::SetFocus()
{
    // Returns the previous focus window, which may be null.
    CWnd* prev = GetFocus();
    if (m_hWnd)
        m_hWnd->setFocus(Qt::OtherFocusReason);
    return prev;
}

// Without an application focus widget, it falls back to the focus widget of the active modal
// widget, else of the active window. The result is null when that widget has no CWnd.
CWnd* CWnd::GetFocus()
{
    QWidget* f = QApplication::focusWidget();
    if (!f) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            top = QApplication::activeWindow();
        if (top)
            f = top->focusWidget();
    }
    return f ? FromHandle(f) : nullptr;
}

// ---- messages -----------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

// Queued to the event loop. The QPointer drops the message if the bridge, and with it the window,
// is deleted before delivery. Always returns TRUE.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    QPointer<CWndBridge> bridge(Bridge());
    QMetaObject::invokeMethod(
        bridge.data(),
        [bridge, message, wParam, lParam]() {
            if (bridge && bridge->m_wnd)
                bridge->m_wnd->SendMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* c = GetDlgItem(nID);
    // Gives 0 when no child has the ID.
    return c ? c->SendMessage(message, wParam, lParam) : 0;
}

// Keeps one QTimer per ID, owned by the bridge. Calling again with the same ID restarts the timer
// with the new interval instead of adding a second one. Each timeout sends WM_TIMER with the ID in
// wParam.
std::uintptr_t CWnd::SetTimer(std::uintptr_t nIDEvent, UINT nElapse, void* unused)
{
    (void)unused;
    CWndBridge* bridge = Bridge();
    QTimer*& t = bridge->timers[nIDEvent];
    if (!t) {
        t = new QTimer(bridge);
        QObject::connect(t, &QTimer::timeout, bridge, [this, nIDEvent]() { SendMessage(WM_TIMER, nIDEvent, 0); });
    }
    t->start(static_cast<int>(nElapse));
    return nIDEvent;
}

// FALSE for an ID that has no timer.
BOOL CWnd::KillTimer(std::uintptr_t nIDEvent)
{
    if (!m_pBridge)
        return FALSE;
    auto it = m_pBridge->timers.find(nIDEvent);
    if (it == m_pBridge->timers.end())
        return FALSE;
    delete it->second;
    m_pBridge->timers.erase(it);
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message being handled is saved and restored, so a nested SendMessage from a handler does
    // not change what Default() repeats for the outer message.
    const CurrentMessage saved = m_current;
    m_current = {message, wParam, lParam};
    // The frame joins the m_pDispatch chain; the destructor sets destroyed on every frame in the
    // chain.
    DispatchFrame frame;
    frame.outer = m_pDispatch;
    m_pDispatch = &frame;
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result) && !frame.destroyed)
        result = DefWindowProc(message, wParam, lParam);
    if (frame.destroyed)
        return result;   // a handler deleted this window: touch nothing more
    m_pDispatch = frame.outer;
    m_current = saved;
    return result;
}

// Runs default processing of the message being handled, as recorded by WindowProc.
LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

void CWnd::OnPaint()
{
    // Nothing to draw: the window's area counts as painted.
    ValidateAll();
}

// WM_COMMAND goes through OnCommand and OnCmdMsg, giving result 1 when handled. WM_NOTIFY goes
// through OnNotify. Other messages use the message-map entry for the message, whose thunk's value
// is the result. FALSE lets WindowProc call DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        if (OnNotify(wParam, lParam, &r)) {
            if (pResult)
                *pResult = r;
            return TRUE;
        }
        return FALSE;
    }
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), AfxEntryMessage, message, 0, 0);
    if (!e)
        return FALSE;
    AfxMsgArgs args;
    args.message = message;
    args.wParam = wParam;
    args.lParam = lParam;
    LRESULT r = e->thunk(this, args);
    if (pResult)
        *pResult = r;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // The low word of wParam is the ID and the high word the notification code; lParam is not
    // used.
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (void)wParam;
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr)
        return FALSE;
    // The entry is chosen by the NMHDR's code and sender ID. The handler writes its result through
    // args.pResult.
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), AfxEntryNotify, WM_NOTIFY, hdr->code, hdr->idFrom);
    if (!e)
        return FALSE;
    LRESULT r = 0;
    AfxMsgArgs args;
    args.message = WM_NOTIFY;
    args.wParam = wParam;
    args.lParam = lParam;
    args.id = hdr->idFrom;
    args.code = hdr->code;
    args.extra = hdr;
    args.pResult = &r;
    e->thunk(this, args);
    if (pResult)
        *pResult = r;
    return TRUE;
}

// The control-specific default goes first. Then WM_CLOSE destroys the window, WM_SETTEXT sets the
// string in lParam (null gives empty text), and WM_GETTEXT copies at most wParam-1 bytes and
// returns the count.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    if (ControlDefaultProc(this, message, wParam, lParam, &r))
        return r;
    if (message == WM_CLOSE)
        DestroyWindow();
    else if (message == WM_SETTEXT)
        SetWindowText(lParam ? std::string(reinterpret_cast<const char*>(lParam)) : std::string());
    else if (message == WM_GETTEXT && lParam)
        return GetWindowText(reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    return 0;
}

// Sends WM_COMMAND with this window's ID in the low word, the code in the high word and this
// window as lParam. Nothing happens without a parent.
void CWnd::NotifyParentCommand(int code)
{
    CWnd* parent = GetParent();
    if (parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(m_nID, static_cast<UINT>(code)), reinterpret_cast<LPARAM>(this));
}

LRESULT CWnd::NotifyParent(int code)
{
    CWnd* parent = GetParent();
    if (!parent)
        return 0;
    // The header lives on the stack, so it is valid only during the send. The parent's result is
    // returned, or 0 without a parent.
    NMHDR hdr;
    hdr.hwndFrom = this;
    hdr.idFrom = m_nID;
    hdr.code = code;
    return parent->SendMessage(WM_NOTIFY, m_nID, reinterpret_cast<LPARAM>(&hdr));
}

// Data exchange lives with the dialogs (Dialog.cpp).
