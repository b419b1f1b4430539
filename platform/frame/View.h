#pragma once
// Building views inside frames: the creation context the framework hands to
// a frame and its views, creating a view's window, and finding a window's
// frame.
#include "platform/frame/RuntimeClass.h"
#include "platform/ui/DocView.h"

class CDocTemplate;
class CFrameWndEx;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Creates the view's window as a child of parent with the given id (an HTML
// view gets its browser, any other view a plain child window whose paint and
// mouse events are messages), attaches it to the context's document and
// sends it WM_CREATE.
BOOL AfxCreateView(CView* view, CWnd* parent, const CRect& rect, UINT nID, CCreateContext* pContext);
// Destroys a view's window; it leaves its document and its frame's active view.
void AfxDestroyView(CView* view);
// The nearest frame window above the window; null when none.
CFrameWnd* AfxGetParentFrame(const CWnd* wnd);
