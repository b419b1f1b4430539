/*
 * Connects views to frames and documents. AfxCreateView makes the view's widget, adds it to the
 * context's document, sends WM_CREATE, and undoes both when the view answers -1. AfxDestroyView
 * does the reverse, after clearing the frame's active view. AfxGetParentFrame walks up the parent
 * chain.
 */
#include "platform/frame/View.h"

#include <QWidget>

#include "platform/frame/HtmlView.h"
#include "platform/ui/DialogTemplate.h"

CFrameWnd* AfxGetParentFrame(const CWnd* wnd)
{
    // The search begins at the parent, so a frame passed in is not returned itself.
    for (CWnd* w = wnd ? wnd->GetParent() : nullptr; w; w = w->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(w))
            return f;
    return nullptr;
}

BOOL AfxCreateView(CView* view, CWnd* parent, const CRect& rect, UINT nID, CCreateContext* pContext)
{
    // A view that already has a window is refused.
    if (!view || view->GetSafeHwnd())
        return FALSE;
    const DWORD style = WS_CHILD | WS_VISIBLE;
    if (auto* html = dynamic_cast<CHtmlView*>(view)) {
        if (!html->CreateBrowser(parent, rect, nID))
            return FALSE;
    } else if (!view->CreateChild(parent, rect, nID, style)) {
        return FALSE;
    }
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(view);
    CREATESTRUCT cs;
    cs.hwndParent = parent;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.style = style;
    // On -1 the view leaves its document and its window is destroyed; the object itself is not
    // deleted here.
    if (view->SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (view->GetDocument())
            view->GetDocument()->RemoveView(view);
        view->DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void AfxDestroyView(CView* view)
{
    if (!view)
        return;
    // Clears the frame's active view first, so the frame does not point at the destroyed view.
    if (CFrameWnd* frame = AfxGetParentFrame(view); frame && frame->GetActiveView() == view)
        frame->SetActiveView(nullptr, FALSE);
    if (view->GetDocument())
        view->GetDocument()->RemoveView(view);
    view->DestroyWindow();
}
