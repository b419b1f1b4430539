#include "platform/ui/Desktop.h"

#include <optional>

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/GdiObjects.h"

// The window type goes straight to the X server where there is one to
// reach: Qt declares its X11 interface only when it was built for X11.
#include <QtGui/qtguiglobal.h>
#if defined(QUILLORA_HAVE_XCB) && QT_CONFIG(xcb)
#define QUILLORA_X11_WINDOW_TYPE 1
#include <xcb/xcb.h>
#endif

namespace {
std::optional<CRect>& Override()
{
    static std::optional<CRect> rect;
    return rect;
}
}  // namespace

void GetDesktopWindowRect(CRect* rect)
{
    if (!rect)
        return;
    if (Override()) {
        *rect = *Override();
        return;
    }
    *rect = CRect(0, 0, 0, 0);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        *rect = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
}

void SetDesktopWindowRectForTesting(const CRect* rect)
{
    if (rect && rect->Width() > 0 && rect->Height() > 0)
        Override() = *rect;
    else
        Override().reset();
}

void UseDesktopFont()
{
    if (!qGuiApp)
        return;
    CFont face;
    face.CreateStockObject(DEFAULT_GUI_FONT);
    const std::string family = face.MappedFamily();
    if (family.empty() || face.EmSize() <= 0)
        return;
    QFont f = QGuiApplication::font();
    f.setFamily(QString::fromStdString(family));
    f.setPixelSize(face.EmSize());
    QGuiApplication::setFont(f);
}

void ShowAsOwnedPanel(QWidget* window)
{
#ifdef QUILLORA_X11_WINDOW_TYPE
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!window || !window->isWindow() || !c)
        return;
    const auto atom = [c](const char* name) {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
        const xcb_atom_t a = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    // A torn-off toolbar: alone in the list, since a window manager that
    // finds a dialog or normal type beside it treats the window as that.
    const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t panel = atom("_NET_WM_WINDOW_TYPE_TOOLBAR");
    if (type == XCB_ATOM_NONE || panel == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &panel);
    xcb_flush(c);
#else
    (void)window;
#endif
}
