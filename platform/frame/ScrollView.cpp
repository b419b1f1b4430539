/*
 * Implements a view that scrolls a larger drawing with child QScrollBars. SetScrollSizes stores
 * the total size and derives page and line steps. UpdateBars computes the scroll limit from the
 * window and bar sizes, clamps the position, and creates, ranges, places or hides the bars. A user
 * move of a bar becomes a WM_HSCROLL or WM_VSCROLL message, which OnHScroll or OnVScroll routes
 * through ScrollBy to ScrollToPosition. ScrollToPosition clamps, updates the bars with signals
 * blocked and repaints. OnPrepareDC shifts the context origin by m_scrollPos, the one position all
 * these share, so drawing uses logical coordinates.
 */
#include "platform/frame/ScrollView.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "platform/ui/PaintDC.h"

// Zero entries tell SetScrollSizes to derive the steps, since it takes only positive entries as
// given.
const CSize CScrollView::sizeDefault(0, 0);

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

int BarExtent()
{
    // At least 1, so a style reporting 0 still yields a positive bar size.
    return std::max(1, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

}  // namespace

CScrollView::CScrollView() = default;

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    // Negative totals become 0.
    m_totalLog = CSize(std::max<LONG>(0, sizeTotal.cx), std::max<LONG>(0, sizeTotal.cy));
    m_pageSet = sizePage;
    m_lineSet = sizeLine;
    // Total 1000x500 with default steps gives a page of 100x50 and a line of 10x5.
    m_pageDev.cx = m_pageSet.cx > 0 ? m_pageSet.cx : m_totalLog.cx / 10;
    m_pageDev.cy = m_pageSet.cy > 0 ? m_pageSet.cy : m_totalLog.cy / 10;
    m_lineDev.cx = m_lineSet.cx > 0 ? m_lineSet.cx : m_pageDev.cx / 10;
    m_lineDev.cy = m_lineSet.cy > 0 ? m_lineSet.cy : m_pageDev.cy / 10;
    m_pageDev.cx = std::max<LONG>(1, m_pageDev.cx);
    m_pageDev.cy = std::max<LONG>(1, m_pageDev.cy);
    m_lineDev.cx = std::max<LONG>(1, m_lineDev.cx);
    m_lineDev.cy = std::max<LONG>(1, m_lineDev.cy);
    UpdateBars();
}

CSize CScrollView::GetScrollLimit() const
{
    CRect client;
    GetClientRect(&client);
    int w = client.Width();
    int h = client.Height();
    const int bar = BarExtent();
    // A bar takes room from the other direction, which may then need its
    // own bar as well.
    bool needH = false;
    bool needV = false;
    // Two passes let a vertical bar narrow the width enough to need a horizontal bar. Window
    // 300x200, bar 16, total 290x250: pass 1 gives needH false and needV true; pass 2 gives needH
    // true (290 > 284). The limit is (6, 66).
    for (int pass = 0; pass < 2; ++pass) {
        needH = m_totalLog.cx > w - (needV ? bar : 0);
        needV = m_totalLog.cy > h - (needH ? bar : 0);
    }
    if (needV)
        w -= bar;
    if (needH)
        h -= bar;
    return CSize(needH ? std::max<LONG>(0, m_totalLog.cx - w) : 0, needV ? std::max<LONG>(0, m_totalLog.cy - h) : 0);
}

bool CScrollView::IsHorzBarShown() const { return m_pHorz && !m_pHorz->isHidden(); }

bool CScrollView::IsVertBarShown() const { return m_pVert && !m_pVert->isHidden(); }

void CScrollView::UpdateBars()
{
    // A nested call made while the bars are set up returns at once.
    if (m_bInUpdateBars)
        return;
    m_bInUpdateBars = true;
    const CSize limit = GetScrollLimit();
    const CPoint old = m_scrollPos;
    // Shrinking the total pulls the position back inside; a total of 0 returns it to the origin.
    m_scrollPos.x = std::clamp<LONG>(m_scrollPos.x, 0, limit.cx);
    m_scrollPos.y = std::clamp<LONG>(m_scrollPos.y, 0, limit.cy);
    // Without a widget only the position is kept up to date.
    if (m_hWnd) {
        const bool showH = limit.cx > 0;
        const bool showV = limit.cy > 0;
        const int bar = BarExtent();
        const int w = m_hWnd->width();
        const int h = m_hWnd->height();
        auto setUp = [&](QPointer<QScrollBar>& sb, Qt::Orientation o, bool show, int range, int page, int line,
                         int pos, UINT message) {
            // A bar no longer needed is hidden, not deleted, and reused when needed again.
            if (!show) {
                if (sb)
                    sb->hide();
                return;
            }
            if (!sb) {
                sb = new QScrollBar(o, m_hWnd);
                // Connected once per bar. The value rides in the message's 16-bit high word, which
                // is why ScrollBy reads the bar itself.
                QObject::connect(sb, &QScrollBar::valueChanged, sb, [this, message](int value) {
                    SendMessage(message, MAKEWPARAM(SB_THUMBTRACK, static_cast<UINT>(value)), 0);
                });
            }
            // Keeps these programmatic changes from sending scroll messages back.
            const QSignalBlocker block(sb);
            sb->setRange(0, range);
            sb->setPageStep(page);
            sb->setSingleStep(line);
            sb->setValue(pos);
            // Along the bottom and right edges; each bar is shortened by the other's thickness
            // when both are shown, so they do not overlap in the corner.
            if (o == Qt::Horizontal)
                sb->setGeometry(0, h - bar, std::max(0, w - (showV ? bar : 0)), bar);
            else
                sb->setGeometry(w - bar, 0, bar, std::max(0, h - (showH ? bar : 0)));
            sb->show();
        };
        setUp(m_pHorz, Qt::Horizontal, showH, limit.cx, m_pageDev.cx, m_lineDev.cx, m_scrollPos.x, WM_HSCROLL);
        setUp(m_pVert, Qt::Vertical, showV, limit.cy, m_pageDev.cy, m_lineDev.cy, m_scrollPos.y, WM_VSCROLL);
    }
    m_bInUpdateBars = false;
    // Repaints only when clamping moved the position.
    if (old != m_scrollPos)
        Invalidate(TRUE);
}

void CScrollView::ScrollToPosition(POINT pt)
{
    const CSize limit = GetScrollLimit();
    const CPoint pos(std::clamp<LONG>(pt.x, 0, limit.cx), std::clamp<LONG>(pt.y, 0, limit.cy));
    // An unchanged position causes no repaint.
    if (pos == m_scrollPos)
        return;
    m_scrollPos = pos;
    if (m_pHorz) {
        const QSignalBlocker block(m_pHorz);
        m_pHorz->setValue(pos.x);
    }
    if (m_pVert) {
        const QSignalBlocker block(m_pVert);
        m_pVert->setValue(pos.y);
    }
    Invalidate(TRUE);
}

void CScrollView::ScrollBy(int axis, int nSBCode, int nPos)
{
    CPoint pos = m_scrollPos;
    LONG& v = axis == 0 ? pos.x : pos.y;
    const LONG line = axis == 0 ? m_lineDev.cx : m_lineDev.cy;
    const LONG page = axis == 0 ? m_pageDev.cx : m_pageDev.cy;
    switch (nSBCode) {
    // The step is not clamped here: at y 5 with a line of 10, SB_LINEUP gives -5, which
    // ScrollToPosition clamps to 0.
    case SB_LINEUP: v -= line; break;
    case SB_LINEDOWN: v += line; break;
    case SB_PAGEUP: v -= page; break;
    case SB_PAGEDOWN: v += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The message carries 16 bits; the bar itself holds the full value.
        QScrollBar* sb = axis == 0 ? m_pHorz.data() : m_pVert.data();
        v = sb ? sb->value() : nPos;
        break;
    }
    // Any other code leaves the position alone.
    default: return;
    }
    ScrollToPosition(pos);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { ScrollBy(0, static_cast<int>(nSBCode), static_cast<int>(nPos)); }

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { ScrollBy(1, static_cast<int>(nSBCode), static_cast<int>(nPos)); }

void CScrollView::OnSize(UINT, int, int) { UpdateBars(); }

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC)
        return;
    if (pDC->IsPrinting())
        pDC->SetViewportOrg(0, 0);
    else
        pDC->SetViewportOrg(-m_scrollPos.x, -m_scrollPos.y);
    // The base handler runs after the origin is set.
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}
