/*
 * Implements a one-row static splitter on a QSplitter subclass. CreateStatic makes the widget and,
 * under a CFrameWndEx, registers it as the frame's client pane. CreateView builds each pane's view
 * from its runtime class, inserts it at its column and records its initial width. The first resize
 * with a nonzero width applies those widths once, giving the rest to the last column. m_panes is
 * the row-major list used for lookup, pane cycling and destruction.
 */
#include "platform/frame/Splitter.h"

#include <QResizeEvent>
#include <QSplitter>

#include "platform/frame/AfxIds.h"
#include "platform/frame/FrameWnd.h"
#include "platform/frame/View.h"
#include "platform/ui/DialogTemplate.h"

class SplitterWidget : public QSplitter {
public:
    SplitterWidget(QWidget* parent, CSplitterWnd* owner) : QSplitter(Qt::Horizontal, parent), m_owner(owner)
    {
        // Dragging a handle cannot collapse a pane to nothing.
        setChildrenCollapsible(false);
        setHandleWidth(6);
        setOpaqueResize(true);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QSplitter::resizeEvent(e);
        // Before the first real size no width is known; m_bSized keeps later resizes from
        // resetting the panes.
        if (m_owner && !m_owner->m_bSized && e->size().width() > 0)
            m_owner->ApplyInitialSizes(e->size().width());
    }

private:
    CSplitterWnd* m_owner;
};

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // Only a single row of at least one column is accepted.
    if (!pParentWnd || nRows != 1 || nCols < 1)
        return FALSE;
    m_nRows = nRows;
    m_nCols = nCols;
    m_panes.assign(static_cast<size_t>(nRows * nCols), nullptr);
    m_idealWidths.assign(static_cast<size_t>(nCols), 0);
    auto* w = new SplitterWidget(pParentWnd->GetSafeHwnd(), this);
    AttachWidget(w, pParentWnd, nID, dwStyle, true);
    if (dwStyle & WS_VISIBLE)
        w->show();
    if (auto* frame = dynamic_cast<CFrameWndEx*>(pParentWnd))
        frame->SetClientPane(this);
    return TRUE;
}

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    // Each row gets a block of 16 ids: row 0, col 2 is AFX_IDW_PANE_FIRST + 2; row 1, col 0 is +
    // 16.
    return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, CSize sizeInit, CCreateContext* pContext)
{
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !pViewClass)
        return FALSE;
    auto* view = dynamic_cast<CView*>(pViewClass->CreateObject());
    if (!view)
        return FALSE;
    if (!AfxCreateView(view, this, CRect(0, 0, sizeInit.cx, sizeInit.cy), static_cast<UINT>(IdFromRowCol(row, col)), pContext)) {
        // No pane took the view, so it is deleted here.
        delete view;
        return FALSE;
    }
    auto* splitter = static_cast<QSplitter*>(m_hWnd);
    splitter->insertWidget(col, view->GetSafeHwnd());
    // Only the last column stretches; the others keep their width on resize.
    splitter->setStretchFactor(col, col == m_nCols - 1 ? 1 : 0);
    m_panes[static_cast<size_t>(row * m_nCols + col)] = view;
    m_idealWidths[static_cast<size_t>(col)] = sizeInit.cx;
    if (pContext)
        pContext->m_pLastView = view;
    return TRUE;
}

void CSplitterWnd::ApplyInitialSizes(int width)
{
    auto* splitter = static_cast<QSplitter*>(m_hWnd);
    // Until every column has its view this returns, m_bSized stays false, and the next resize
    // tries again.
    if (!splitter || splitter->count() != m_nCols)
        return;
    QList<int> sizes;
    int used = 0;
    for (int c = 0; c < m_nCols - 1; ++c) {
        sizes << m_idealWidths[static_cast<size_t>(c)];
        used += m_idealWidths[static_cast<size_t>(c)];
    }
    // Width 800, two columns, first ideal width 200, handle 6: sizes 200 and 594.
    sizes << std::max(0, width - used - splitter->handleWidth() * (m_nCols - 1));
    splitter->setSizes(sizes);
    m_bSized = true;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return nullptr;
    return m_panes[static_cast<size_t>(row * m_nCols + col)];
}

BOOL CSplitterWnd::CanActivateNext() const
{
    // Counts every slot, filled or not.
    return m_panes.size() > 1;
}

void CSplitterWnd::ActivateNext(BOOL bPrev)
{
    auto* frame = dynamic_cast<CFrameWnd*>(GetParent());
    if (!frame || m_panes.empty())
        return;
    const int n = static_cast<int>(m_panes.size());
    int cur = -1;   // no active pane: the next is the first, the previous the last
    for (int i = 0; i < n; ++i)
        if (m_panes[static_cast<size_t>(i)] == frame->GetActiveView())
            cur = i;
    // With 3 panes, previous from pane 0 is 2; next with no active pane is 0.
    const int next = bPrev ? (cur < 0 ? n - 1 : (cur + n - 1) % n) : (cur + 1) % n;
    if (auto* view = dynamic_cast<CView*>(m_panes[static_cast<size_t>(next)])) {
        frame->SetActiveView(view);
        view->SetFocus();
    }
}

BOOL CSplitterWnd::DestroyWindow()
{
    for (CWnd*& pane : m_panes) {
        if (pane) {
            CWnd* p = pane;
            // The slot is cleared before destruction, so GetPane returns null meanwhile.
            pane = nullptr;
            if (auto* view = dynamic_cast<CView*>(p))
                AfxDestroyView(view);
            else
                p->DestroyWindow();
            // The splitter owns its pane objects and deletes them.
            delete p;
        }
    }
    return CWnd::DestroyWindow();
}
