#pragma once
// CScrollView: a view whose drawing is larger than its window. The total
// size is set with SetScrollSizes; scroll bars appear along the right and
// bottom edges when the total size exceeds the window, and the paint
// context's origin follows the scroll position, so OnDraw draws in logical
// coordinates (the drawing's own pixels).
//
//     SetScrollSizes(MM_TEXT, CSize(imageWidth, imageHeight));
//     CPoint pos = GetScrollPosition();   // logical point at the window's top-left
//
// A total size of (0, 0) removes the bars and scrolls back to the origin.
// Scroll bar moves arrive as WM_HSCROLL / WM_VSCROLL; the base handlers move
// the position and repaint.
#include <QPointer>
#include <QScrollBar>

#include "platform/ui/Controls.h"
#include "platform/ui/DocView.h"

// Mapping modes: only the pixel mapping is carried.
constexpr int MM_TEXT = 1;

class CScrollView : public CView {
public:
    CScrollView();
    ~CScrollView() override;

    // The default page and line sizes: a tenth of the total size per page,
    // a tenth of the page per line.
    static const CSize sizeDefault;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CSize GetTotalSize() const { return m_totalLog; }
    int GetMapMode() const { return m_nMapMode; }
    // The logical point shown at the window's top-left corner (equal to the
    // device position in the pixel mapping).
    CPoint GetScrollPosition() const { return m_scrollPos; }
    CPoint GetDeviceScrollPosition() const { return m_scrollPos; }
    // Moves the view to a logical point (clamped to the scroll range).
    void ScrollToPosition(POINT pt);
    // The largest scroll position in each direction (0 where no bar is
    // needed).
    CSize GetScrollLimit() const;
    // Whether the bars are shown now.
    bool IsHorzBarShown() const;
    bool IsVertBarShown() const;

    // Sets the context's origin to minus the scroll position; a printed
    // page starts at the drawing's origin whatever the scroll position.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    DECLARE_MESSAGE_MAP()

    // Base handlers (derived maps pass these messages on to them).
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

protected:
    // Shows, hides and ranges the bars for the total size and the window.
    void UpdateBars();
    void ScrollBy(int axis, int nSBCode, int nPos);

    int m_nMapMode = 0;
    CSize m_totalLog;
    CSize m_pageDev;
    CSize m_lineDev;
    CSize m_pageSet;   // as given (0: default)
    CSize m_lineSet;
    CPoint m_scrollPos;
    QPointer<QScrollBar> m_pHorz;
    QPointer<QScrollBar> m_pVert;
    bool m_bInUpdateBars = false;
};
