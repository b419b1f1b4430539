#pragma once
// CVelmoraView: the editor's view of the document's image. It shows the
// image, its source copy, its over layer or its mask, either scaled to fit
// the window or 1:1 with scroll bars, and in composite mode lets the mouse
// draw mask ramps and mask regions with the main frame's current tool.
//
// The editing commands reach it through g_pView: they write m_nDisplayMode,
// ask for GetImageRect, call UpdateFitScale / UpdateScrollSizes and
// invalidate it. While it exists it also offers layout/ the two refreshes of
// app/EditorViewSink.h. It prints and previews what it paints.
#include "platform/frame/RuntimeClass.h"
#include "platform/frame/ScrollView.h"

class CVelmoraDoc;
class CProcessingDlg;

// Commands of the view.
constexpr UINT ID_VIEW_RESULT = 32787;
constexpr UINT ID_VIEW_OVER = 32788;
constexpr UINT ID_VIEW_MASK = 32789;
constexpr UINT ID_VIEW_SOURCE = 32790;
constexpr UINT ID_VIEW_FIT = 32880;
constexpr UINT ID_VIEW_ACTUAL_SIZE = 32881;
// The view's right-button menu (its first popup holds ID_VIEW_FIT and
// ID_VIEW_ACTUAL_SIZE).
constexpr UINT IDR_VIEW_POPUP = 170;

class CVelmoraView : public CScrollView {
    DECLARE_DYNCREATE(CVelmoraView)

public:
    CVelmoraView();
    ~CVelmoraView() override;

    // ---- fields, in this order ----
    bool m_bFit;                        // scaled to fit the window (else 1:1 with scroll bars)
    float m_fScale;                     // display scale: 1 at 1:1, else the fit scale
    int m_nDisplayMode;                 // 1 source copy, 2 over layer, 3 mask, 4 image
    CPoint m_ptStart;                   // image point where the drag began
    CPoint m_ptCurrent;                 // image point of the last mouse move
    CPoint m_ptEnd;                     // image point where the drag was released
    CPoint m_ptPrevious;                // corner of the last rectangle/ellipse outline; (-1, -1) none
    CProcessingDlg* m_pProcessingDlg;   // hidden, owned

    CVelmoraDoc* GetDocument() const;

    // ---- framework steps ----
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    // Printing and print preview (ID_FILE_PRINT, ID_FILE_PRINT_DIRECT,
    // ID_FILE_PRINT_PREVIEW) print what OnDraw draws; nothing is prepared
    // beyond the printer and nothing is left to clean up.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- what the editing commands call ----
    // 1 at 1:1; fitting: the smaller of client width / image width and
    // client height / image height (the width ratio on a tie).
    void UpdateFitScale();
    // (0, 0) when fitting, else the image's width and height.
    void UpdateScrollSizes();
    // (0, 0, width x scale, height x scale) clipped to the client area.
    CRect GetImageRect();
    // Profile "view"/"sFit": "TRUE" or "FALSE".
    void SaveFitSetting();

    // ---- drag outlines (white, XOR; the paint redraws the one shown) ----
    void DrawDragLine(CDC* pDC);
    void DrawDragRect(CDC* pDC);
    void DrawDragEllipse(CDC* pDC);

    // The image point of a client point: client / scale, truncated, plus the
    // scroll position (y counted from the top of the picture).
    CPoint ClientToImage(CPoint point) const;
    // Whether a drag outline is on the screen now.
    bool IsOutlineShown() const { return m_bOutlineShown; }

    DECLARE_MESSAGE_MAP()

    // ---- commands ----
    void OnViewSource();
    void OnViewOver();
    void OnViewMask();
    void OnViewResult();
    void OnUpdateViewSource(CCmdUI* pCmdUI);
    void OnUpdateViewOver(CCmdUI* pCmdUI);
    void OnUpdateViewMask(CCmdUI* pCmdUI);
    void OnUpdateViewResult(CCmdUI* pCmdUI);
    void OnViewFit();
    void OnViewActualSize();
    void OnUpdateViewFit(CCmdUI* pCmdUI);
    void OnUpdateViewActualSize(CCmdUI* pCmdUI);
    void OnEmptyCommand();
    void OnUpdateEmptyCommand(CCmdUI* pCmdUI);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    LRESULT OnViewProcessingEnd(WPARAM wParam, LPARAM lParam);

private:
    bool HasImage() const;
    int ToolMode() const;
    void SetDisplayMode(int mode, bool wholeClient);
    void ApplyFit(bool fit);
    // Draws (or, drawn again, erases) the outline of the current tool for
    // the current drag state.
    void DrawOutline(CDC* pDC);
    CPoint ImageToClient(CPoint point) const;
    bool m_bOutlineShown = false;
};
