#pragma once
// Qt side of the window layer (used inside platform/ui only).
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/ui/Wnd.h"

inline QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
inline std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

// The window object tied to a widget (null when none).
CWnd* WndFromWidget(const QObject* widget);
void SetWidgetWnd(QWidget* widget, CWnd* wnd);

// Per window object: notices the widget's destruction, carries posted
// messages and timers.
class CWndBridge : public QObject {
public:
    explicit CWndBridge(CWnd* wnd) : m_wnd(wnd) {}
    CWnd* m_wnd;
    std::map<std::uintptr_t, class QTimer*> timers;
};

// Mouse event -> WM_xBUTTONxxx / WM_MOUSEMOVE to the window, in client
// coordinates of that widget.
void DispatchMouseEvent(QWidget* widget, QMouseEvent* event, QEvent::Type type);
void DispatchMoveSizeShow(QWidget* widget, QEvent* event);

// A widget whose paint, mouse, size, move and show events become messages of
// its window object; it shows the window's backing image.
template <class Base>
class QzWndWidget : public Base {
public:
    using Base::Base;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        CWnd* w = WndFromWidget(this);
        if (w) {
            const QRect r = e->rect();
            w->WidgetPaint(CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
        }
        QPainter p(this);
        // A window that has drawn nothing yet still shows its background
        // (a black-frame static its frame).
        CBitmap* backing = w ? w->GetBackingBitmap() : nullptr;
        if (backing && backing->Bits())
            p.drawImage(0, 0, backing->AsQImage());
        else
            p.fillRect(this->rect(), this->palette().window());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        DispatchMouseEvent(this, e, e->type());
    }
    void mouseReleaseEvent(QMouseEvent* e) override { DispatchMouseEvent(this, e, e->type()); }
    void mouseMoveEvent(QMouseEvent* e) override { DispatchMouseEvent(this, e, e->type()); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { DispatchMouseEvent(this, e, e->type()); }
    void resizeEvent(QResizeEvent* e) override
    {
        Base::resizeEvent(e);
        DispatchMoveSizeShow(this, e);
    }
    void moveEvent(QMoveEvent* e) override
    {
        Base::moveEvent(e);
        DispatchMoveSizeShow(this, e);
    }
    void showEvent(QShowEvent* e) override
    {
        Base::showEvent(e);
        DispatchMoveSizeShow(this, e);
    }
    void hideEvent(QHideEvent* e) override
    {
        Base::hideEvent(e);
        DispatchMoveSizeShow(this, e);
    }
};

using QzPlainWidget = QzWndWidget<QWidget>;

// The top-level widget of a dialog: Enter presses the default button (or
// sends IDOK), Escape and the close box send IDCANCEL.
class QzDialogWidget : public QzWndWidget<QDialog> {
public:
    using QzWndWidget<QDialog>::QzWndWidget;
    void reject() override;
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};


#include <memory>
#include <vector>
struct DlgItemTemplate;

// Builds one template control as a child of the dialog's widget, with its
// default control object (kept in `owned`). `previous` is the control made
// just before (the auto buddy of a spin).
CWnd* CreateTemplateControl(const DlgItemTemplate& item, CWnd* dialog, CWnd* previous,
                            std::vector<std::unique_ptr<CWnd>>& owned);

// The controls of the radio group that holds `button` (WS_GROUP to WS_GROUP,
// radio buttons only, in template order).
std::vector<QWidget*> RadioGroupOf(QWidget* button);
// The template style a control was made with.
DWORD ControlStyle(const QWidget* w);
// The template's extended style of a control (its edges).
DWORD ControlExStyle(const QWidget* w);

// While alive, control changes are the program's: no user notifications.
struct ProgrammaticChange {
    ProgrammaticChange();
    ~ProgrammaticChange();
    static bool Active();
};

// The control messages (TBM_, PBM_, BM_, LB_, CB_, UDM_) a control's
// default processing answers; false when the message is not one of them.
bool ControlDefaultProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
