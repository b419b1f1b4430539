#include "platform/ui/Desktop.h"

#include <optional>

#include <QGuiApplication>
#include <QScreen>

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
