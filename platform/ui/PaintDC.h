#pragma once
// Device contexts of windows: all draw into the window's backing image.
#include "platform/gdi/Gdi.h"
#include "platform/ui/Wnd.h"

// The context of a WM_PAINT handler: clipped to the invalid area, which it
// validates.
class CPaintDC : public CWindowDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};
    CWnd* m_pWnd;
};

// A context on the whole client area.
class CClientDC : public CWindowDC {
public:
    explicit CClientDC(CWnd* wnd);
    CWnd* m_pWnd;
};
