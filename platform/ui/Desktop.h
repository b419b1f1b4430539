#pragma once
// The desktop window's rectangle in screen coordinates: the primary screen's
// whole geometry (0, 0, width, height on a single screen). Tests and
// benchmarks may set a rectangle of their own; an empty one (or null)
// returns to the screen.
#include "platform/gdi/GdiTypes.h"

class QWidget;

void GetDesktopWindowRect(CRect* rect);
void SetDesktopWindowRectForTesting(const CRect* rect);

// Tells the window manager that a top-level window is a small panel of the
// program's main window (a window shown over it while work goes on): it keeps
// its caption but gets no minimize or maximize button. Minimizing such a
// window would take the main window with it while the work goes on. A title
// only in the window's flags is not enough for every window manager: some
// keep both buttons on any dialog whatever its hints say, and drop them only
// for a panel. Call it before the window is first shown; it creates the
// window's native window. Does nothing where there is no X11 window manager.
void ShowAsOwnedPanel(QWidget* window);

// Makes the desktop's message font (the one the system's message boxes, menus
// and file dialogs draw with) the application's default: the face the
// drawing code serves for the desktop's Gothic at its 12-pixel size, rather
// than whatever the font configuration picks, whose underscores may be too
// faint to read. Dialogs built from templates use their template's font.
void UseDesktopFont();
