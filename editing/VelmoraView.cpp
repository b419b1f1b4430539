/*
 * Displays one image held by the document and lets the user draw mask shapes on it with the mouse,
 * in an MFC scrolling view. Paint, commands and resizes all pass through OnDraw, which picks what
 * to show from m_nDisplayMode and draws at m_fScale when fitting, or clipped to the visible area
 * at actual size. UpdateFitScale and UpdateScrollSizes must run again whenever the fit flag, the
 * client size or the image changes, and callers run the scale update first. A drag has three
 * steps: left button down records the start and captures the mouse, each move XOR-draws an
 * outline, and left button up erases it and applies the chosen tool to the mask. The tool number
 * comes from the main frame, and this view publishes itself through g_pView and a sink so other
 * code can ask it to repaint.
 */
#include "editing/VelmoraView.h"

#include "app/AppIds.h"
#include "app/EditorViewSink.h"
#include "app/MainFrm.h"
#include "app/ProcessingDlg.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "platform/frame/PopupMenu.h"
#include "platform/frame/ViewPrint.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Rgn.h"
#include "platform/sys/Profile.h"

// Lets the document template create the view from its runtime class.
IMPLEMENT_DYNCREATE(CVelmoraView, CScrollView)

BEGIN_MESSAGE_MAP(CVelmoraView, CScrollView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_VIEW_PROCESSING_END, OnViewProcessingEnd)
    ON_COMMAND(ID_VIEW_SOURCE, OnViewSource)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SOURCE, OnUpdateViewSource)
    ON_COMMAND(ID_VIEW_OVER, OnViewOver)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OVER, OnUpdateViewOver)
    ON_COMMAND(ID_VIEW_MASK, OnViewMask)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MASK, OnUpdateViewMask)
    ON_COMMAND(ID_VIEW_RESULT, OnViewResult)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RESULT, OnUpdateViewResult)
    ON_COMMAND(ID_VIEW_FIT, OnViewFit)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FIT, OnUpdateViewFit)
    ON_COMMAND(ID_VIEW_ACTUAL_SIZE, OnViewActualSize)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ACTUAL_SIZE, OnUpdateViewActualSize)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
    // Commands that do nothing in the editor; the first two stay enabled
    // through their own (empty) update handler.
    ON_COMMAND(32816, OnEmptyCommand)
    ON_UPDATE_COMMAND_UI(32816, OnUpdateEmptyCommand)
    ON_COMMAND(32845, OnEmptyCommand)
    ON_UPDATE_COMMAND_UI(32845, OnUpdateEmptyCommand)
    ON_COMMAND(32847, OnEmptyCommand)
    ON_COMMAND(32848, OnEmptyCommand)
    ON_COMMAND(32852, OnEmptyCommand)
    ON_COMMAND(32882, OnEmptyCommand)
    ON_COMMAND(32883, OnEmptyCommand)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kBackground = 0x808080;

// Tools that show a line while dragging; on release they map to gradient calls rather than
// regions.
bool IsLineTool(int tool) { return (tool >= 1 && tool <= 4) || tool == 7; }
// Tools that show and apply a rectangle; 8 adds to the mask where 5 replaces it.
bool IsRectTool(int tool) { return tool == 5 || tool == 8; }
// Tools that show and apply an ellipse; 9 adds to the mask where 6 replaces it.
bool IsEllipseTool(int tool) { return tool == 6 || tool == 9; }

}  // namespace

// Fit starts from the saved "view/sFit" profile value; only the exact text "TRUE" turns it on.
// m_ptPrevious starts at (-1, -1), which means no rectangle or ellipse has been drawn yet in this
// drag.
CVelmoraView::CVelmoraView()
    : m_bFit(GetProfileString("view", "sFit", "TRUE") == "TRUE"),
      m_fScale(1.0f),
      m_nDisplayMode(1),
      m_ptStart(0, 0),
      m_ptCurrent(0, 0),
      m_ptEnd(0, 0),
      m_ptPrevious(-1, -1),
      m_pProcessingDlg(nullptr)
{
    // The view's own processing dialog stays hidden until a run shows it.
    m_pProcessingDlg = new CProcessingDlg(this);
    // Other code reaches the current view through this global; the destructor clears it only if it
    // still points here.
    g_pView = this;

    // The photo tools below the editor refresh the view through these.
    EditorViewSink sink;
    // Recomputes the fit scale before repainting, switches to the result display and repaints the
    // whole client, because the image size may have changed.
    sink.showResizedImage = [this]() {
        UpdateFitScale();
        m_nDisplayMode = 4;
        Invalidate(TRUE);
        UpdateScrollSizes();
    };
    // Shows the result display but repaints only the scaled image rectangle, as the size is taken
    // to be unchanged.
    sink.showImage = [this]() {
        m_nDisplayMode = 4;
        const CRect r = GetImageRect();
        InvalidateRect(&r, TRUE);
    };
    SetEditorViewSink(sink);
}

CVelmoraView::~CVelmoraView()
{
    // Clears the global pointer and sink only when this view still owns them, so a newer view's
    // registration is kept.
    if (g_pView == this) {
        g_pView = nullptr;
        SetEditorViewSink(EditorViewSink{});
    }
    delete m_pProcessingDlg;
    m_pProcessingDlg = nullptr;
}

CVelmoraDoc* CVelmoraView::GetDocument() const
{
    // Uses the framework's document when it is a CVelmoraDoc (including when it is null) and
    // otherwise falls back to the global document.
    if (auto* doc = dynamic_cast<CVelmoraDoc*>(m_pDocument))
        return doc;
    return g_pDoc;
}

BOOL CVelmoraView::PreCreateWindow(CREATESTRUCT& cs)
{
    (void)cs;
    // Leaves the create structure as given.
    return TRUE;
}

bool CVelmoraView::HasImage() const
{
    const CVelmoraDoc* doc = GetDocument();
    return doc && doc->m_image;
}

// Gives 0, which matches no tool, when there is no main frame, so drags then change nothing.
int CVelmoraView::ToolMode() const { return g_pMainFrame ? g_pMainFrame->m_nToolMode : 0; }

// ---- framework steps ---------------------------------------------------------

int CVelmoraView::OnCreate(LPCREATESTRUCT lpcs) { return CScrollView::OnCreate(lpcs); }

void CVelmoraView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    // Uses a small placeholder scroll size until an image sets a real one through
    // UpdateScrollSizes.
    SetScrollSizes(MM_TEXT, CSize(10, 10));
    m_fScale = 1.0f;
}

void CVelmoraView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The context's origin follows the scroll position: the visible area is
    // the client rectangle moved by it.
    CRect visible = client;
    // Example: with the view scrolled to (200, 50), a 400x300 client fills (200,50)-(600,350) in
    // the context's coordinates.
    visible.OffsetRect(GetScrollPosition().x, GetScrollPosition().y);
    pDC->FillSolidRect(&visible, kBackground);

    CVelmoraDoc* doc = GetDocument();
    if (CQzImage* image = doc ? doc->m_image : nullptr) {
        // Modes 1 to 3 show the source, overlay and mask layers, each only when that layer is not
        // empty; mode 4 shows the result.
        switch (m_nDisplayMode) {
        case 1:
            if (!image->IsSourceEmpty())
                image->DrawSource(pDC, m_fScale);
            break;
        case 2:
            if (!image->IsOverEmpty())
                image->DrawOver(pDC, m_fScale);
            break;
        case 3:
            if (!image->IsMaskEmpty())
                image->DrawMask(pDC, m_fScale);
            break;
        case 4:
            // Without pixels only a pending composite can make the picture.
            if (image->pixels || ((image->maskChanged || image->overChanged) && !image->IsSourceEmpty() &&
                                  !image->IsOverEmpty() && !image->IsMaskEmpty())) {
                // At fit scale the whole picture is drawn scaled; at actual size only the visible
                // rectangle is drawn.
                if (m_bFit)
                    image->Draw(pDC, m_fScale);
                else
                    image->DrawClipped(pDC, visible);
            }
            break;
        default:
            break;
        }
    }

    // A drag outline on the screen is part of the picture until the drag
    // ends: draw it again over what was just painted.
    if (m_bOutlineShown) {
        // Outline points come from ImageToClient, which already subtracts the scroll position, so
        // the scrolled origin is reset while drawing and then restored.
        const CPoint origin = pDC->SetViewportOrg(0, 0);
        DrawOutline(pDC);
        pDC->SetViewportOrg(origin);
    }

    // Whatever was drawn, the progress display of the command that led here
    // is over.
    if (g_pMainFrame) {
        // Runs on every paint, including a paint with no image, so the status bar progress is
        // reset each time.
        g_pMainFrame->EndProgress();
        g_pMainFrame->SetProgressPos(0);
        g_pMainFrame->SetProgressText("");
        g_pMainFrame->UpdateFolderStatus();
    }
}

BOOL CVelmoraView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CVelmoraView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CVelmoraView::OnEndPrinting(CDC*, CPrintInfo*) {}

// ---- what the editing commands call ---------------------------------------------

void CVelmoraView::UpdateFitScale()
{
    // At actual size the scale is always 1; with fit on and no usable image the previous scale is
    // kept.
    if (!m_bFit) {
        m_fScale = 1.0f;
        return;
    }
    const CVelmoraDoc* doc = GetDocument();
    const CQzImage* image = doc ? doc->m_image : nullptr;
    if (!image || image->width <= 0 || image->height <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    const float sx = static_cast<float>(client.Width()) / static_cast<float>(image->width);
    const float sy = static_cast<float>(client.Height()) / static_cast<float>(image->height);
    // Takes the smaller ratio so the whole image fits. Example: client 800x600, image 1600x800
    // gives sx 0.5 and sy 0.75, so the scale is 0.5.
    m_fScale = sx <= sy ? sx : sy;
}

void CVelmoraView::UpdateScrollSizes()
{
    // The whole image must be reachable: the total size is the image's own
    // size (one less would leave the last row and column out of reach).
    const CVelmoraDoc* doc = GetDocument();
    const CQzImage* image = doc ? doc->m_image : nullptr;
    // With fit on there is nothing to scroll, so a zero size turns the scroll bars off.
    if (m_bFit || !image)
        SetScrollSizes(MM_TEXT, CSize(0, 0));
    else
        SetScrollSizes(MM_TEXT, CSize(image->width, image->height));
}

CRect CVelmoraView::GetImageRect()
{
    const CVelmoraDoc* doc = GetDocument();
    const CQzImage* image = doc ? doc->m_image : nullptr;
    if (!image)
        return CRect();
    // Truncates the scaled size. Example: width 1001 at scale 0.5 gives 500.
    const CRect scaled(0, 0, static_cast<int>(static_cast<float>(image->width) * m_fScale),
                       static_cast<int>(static_cast<float>(image->height) * m_fScale));
    CRect client;
    GetClientRect(&client);
    CRect r;
    // Clips to the client, so only the visible part of the image is invalidated; with no overlap
    // the result is an empty rectangle.
    r.IntersectRect(&scaled, &client);
    return r;
}

// Writes the key and value the constructor reads, so the choice holds on the next start.
void CVelmoraView::SaveFitSetting() { WriteProfileString("view", "sFit", m_bFit ? "TRUE" : "FALSE"); }

// ---- display-mode and fit commands --------------------------------------------------

void CVelmoraView::SetDisplayMode(int mode, bool wholeClient)
{
    // Modes 1 to 3 repaint only the image area; mode 4 also asks for a repaint of the whole
    // client.
    m_nDisplayMode = mode;
    if (HasImage()) {
        const CRect r = GetImageRect();
        InvalidateRect(&r, TRUE);
    }
    if (wholeClient)
        Invalidate(TRUE);
}

void CVelmoraView::OnViewSource() { SetDisplayMode(1, false); }
void CVelmoraView::OnViewOver() { SetDisplayMode(2, false); }
void CVelmoraView::OnViewMask() { SetDisplayMode(3, false); }
void CVelmoraView::OnViewResult() { SetDisplayMode(4, true); }

namespace {
void UpdateDisplayModeItem(CCmdUI* pCmdUI, const CVelmoraDoc* doc, int current, int mode)
{
    pCmdUI->SetCheck(current == mode ? 1 : 0);
    // Every display-mode item is disabled unless the document's composite mode is 1, whichever
    // mode is checked.
    pCmdUI->Enable(doc && doc->m_composite_mode == 1);
}
}  // namespace

void CVelmoraView::OnUpdateViewSource(CCmdUI* pCmdUI) { UpdateDisplayModeItem(pCmdUI, GetDocument(), m_nDisplayMode, 1); }
void CVelmoraView::OnUpdateViewOver(CCmdUI* pCmdUI) { UpdateDisplayModeItem(pCmdUI, GetDocument(), m_nDisplayMode, 2); }
void CVelmoraView::OnUpdateViewMask(CCmdUI* pCmdUI) { UpdateDisplayModeItem(pCmdUI, GetDocument(), m_nDisplayMode, 3); }
void CVelmoraView::OnUpdateViewResult(CCmdUI* pCmdUI) { UpdateDisplayModeItem(pCmdUI, GetDocument(), m_nDisplayMode, 4); }

void CVelmoraView::ApplyFit(bool fit)
{
    // Returns early when nothing changes, so there is no repaint and no profile write.
    if (m_bFit == fit)
        return;
    m_bFit = fit;
    // Order matters: the scale must be set before scroll sizes and paint use it.
    UpdateFitScale();
    UpdateScrollSizes();
    Invalidate(TRUE);
    SaveFitSetting();
}

void CVelmoraView::OnViewFit() { ApplyFit(true); }
void CVelmoraView::OnViewActualSize() { ApplyFit(false); }

void CVelmoraView::OnUpdateViewFit(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bFit ? 1 : 0);
    // Both size items stay disabled until the document holds an image.
    pCmdUI->Enable(HasImage());
}

void CVelmoraView::OnUpdateViewActualSize(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bFit ? 0 : 1);
    pCmdUI->Enable(HasImage());
}

void CVelmoraView::OnEmptyCommand() {}

// Having a handler at all keeps the menu items for these ids enabled, although the command does
// nothing.
void CVelmoraView::OnUpdateEmptyCommand(CCmdUI* pCmdUI) { (void)pCmdUI; }

// ---- messages --------------------------------------------------------------------------

void CVelmoraView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // Without an image the scale and scroll sizes keep their current values across resizes.
    if (HasImage()) {
        UpdateFitScale();
        UpdateScrollSizes();
    }
}

BOOL CVelmoraView::OnEraseBkgnd(CDC* pDC)
{
    // The paint fills the background itself.
    (void)pDC;
    // Returning TRUE reports the erase as done, so the window is not erased to another colour
    // before OnDraw fills it.
    return TRUE;
}

void CVelmoraView::OnRButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    CMenu menu;
    if (!menu.LoadMenu(IDR_VIEW_POPUP))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ClientToScreen(&point);
    CWnd* owner = AfxGetMainWnd();
    // Menu commands go to the main window when there is one, so its command routing handles them.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner ? owner : this);
}

// Left empty so that WM_CONTEXTMENU adds nothing; the menu comes from OnRButtonDown instead.
void CVelmoraView::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    (void)pWnd;
    (void)pos;
}

LRESULT CVelmoraView::OnViewProcessingEnd(WPARAM, LPARAM)
{
    // Clears the document's busy flag and hides the dialog only if its window exists.
    if (CVelmoraDoc* doc = GetDocument())
        doc->m_busy = 0;
    if (m_pProcessingDlg && m_pProcessingDlg->GetSafeHwnd())
        m_pProcessingDlg->ShowWindow(SW_HIDE);
    return 0;
}

// ---- mask drag ---------------------------------------------------------------------------

CPoint CVelmoraView::ClientToImage(CPoint point) const
{
    const CPoint scroll = GetScrollPosition();
    // With a zero, negative or NaN scale the division is skipped and the point maps to the scroll
    // position.
    if (!(m_fScale > 0.0f))
        return scroll;
    // Example: at scale 0.5 with no scroll, client (40, 20) maps to image (80, 40).
    return CPoint(static_cast<int>(static_cast<float>(point.x) / m_fScale) + scroll.x,
                  static_cast<int>(static_cast<float>(point.y) / m_fScale) + scroll.y);
}

CPoint CVelmoraView::ImageToClient(CPoint point) const
{
    const CPoint scroll = GetScrollPosition();
    // Example: at scale 0.5 with no scroll, image (80, 40) maps back to client (40, 20).
    return CPoint(static_cast<int>(static_cast<float>(point.x - scroll.x) * m_fScale),
                  static_cast<int>(static_cast<float>(point.y - scroll.y) * m_fScale));
}

namespace {
// White, one pixel wide, XOR: drawing the same figure twice leaves the
// picture as it was.
class OutlinePen {
public:
    // Selects the hollow stock brush so rectangles and ellipses draw only their border.
    explicit OutlinePen(CDC* dc) : m_dc(dc), m_pen(PS_SOLID, 1, RGB(255, 255, 255))
    {
        m_oldPen = m_dc->SelectObject(&m_pen);
        m_oldBrush = m_dc->SelectStockObject(NULL_BRUSH);
        m_oldRop = m_dc->SetROP2(R2_XORPEN);
    }
    ~OutlinePen()
    {
        // Restores the mix mode, brush and pen, so the context leaves as it came.
        m_dc->SetROP2(m_oldRop);
        if (m_oldBrush)
            m_dc->SelectObject(m_oldBrush);
        if (m_oldPen)
            m_dc->SelectObject(m_oldPen);
    }
    OutlinePen(const OutlinePen&) = delete;
    OutlinePen& operator=(const OutlinePen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_oldPen = nullptr;
    CGdiObject* m_oldBrush = nullptr;
    int m_oldRop = R2_COPYPEN;
};
}  // namespace

void CVelmoraView::DrawDragLine(CDC* pDC)
{
    const int tool = ToolMode();
    CPoint to;
    // Tool 1 keeps the start's y and tool 2 keeps its x, so the line is horizontal or vertical;
    // other line tools follow the pointer.
    if (tool == 1)
        to = CPoint(m_ptCurrent.x, m_ptStart.y);
    else if (tool == 2)
        to = CPoint(m_ptStart.x, m_ptCurrent.y);
    else if (tool == 3 || tool == 4 || tool == 7)
        to = m_ptCurrent;
    else
        return;
    OutlinePen pen(pDC);
    const CPoint a = ImageToClient(m_ptStart);
    const CPoint b = ImageToClient(to);
    pDC->MoveTo(a.x, a.y);
    pDC->LineTo(b.x, b.y);
}

namespace {
void DrawFigure(CDC* dc, CPoint a, CPoint b, bool ellipse)
{
    OutlinePen pen(dc);
    if (ellipse)
        dc->Ellipse(a.x, a.y, b.x, b.y);
    else
        dc->Rectangle(a.x, a.y, b.x, b.y);
}
}  // namespace

void CVelmoraView::DrawDragRect(CDC* pDC)
{
    // Draws the last rectangle again to XOR it off the screen, then draws the new one and
    // remembers it for the next move.
    if (m_ptPrevious != CPoint(-1, -1))
        DrawFigure(pDC, ImageToClient(m_ptStart), ImageToClient(m_ptPrevious), false);
    DrawFigure(pDC, ImageToClient(m_ptStart), ImageToClient(m_ptCurrent), false);
    m_ptPrevious = m_ptCurrent;
}

void CVelmoraView::DrawDragEllipse(CDC* pDC)
{
    // Same erase-and-redraw step as DrawDragRect, with ellipses.
    if (m_ptPrevious != CPoint(-1, -1))
        DrawFigure(pDC, ImageToClient(m_ptStart), ImageToClient(m_ptPrevious), true);
    DrawFigure(pDC, ImageToClient(m_ptStart), ImageToClient(m_ptCurrent), true);
    m_ptPrevious = m_ptCurrent;
}

// Draws the outline as it stands without changing m_ptPrevious; since XOR drawing toggles, it
// serves both to restore the outline after a paint and to remove it on release.
void CVelmoraView::DrawOutline(CDC* pDC)
{
    const int tool = ToolMode();
    if (IsLineTool(tool))
        DrawDragLine(pDC);
    else if ((IsRectTool(tool) || IsEllipseTool(tool)) && m_ptPrevious != CPoint(-1, -1))
        DrawFigure(pDC, ImageToClient(m_ptStart), ImageToClient(m_ptPrevious), IsEllipseTool(tool));
}

void CVelmoraView::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (!HasImage())
        return;
    // The start point is stored in image coordinates, so later moves and the release use the same
    // space.
    m_ptStart = ClientToImage(point);
    SetCapture();
}

void CVelmoraView::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (!HasImage())
        return;
    // Without capture the move only tracks m_ptCurrent; nothing is drawn.
    const bool dragging = GetCapture() == this;
    const int tool = ToolMode();
    CDC* dc = GetDC();
    // Take the line of the last move off the screen before moving on (the
    // rectangle and the ellipse take their own off).
    if (dragging && dc && m_bOutlineShown && IsLineTool(tool))
        DrawDragLine(dc);
    m_ptCurrent = ClientToImage(point);
    if (dragging && dc) {
        if (IsLineTool(tool)) {
            DrawDragLine(dc);
            m_bOutlineShown = true;
        } else if (IsRectTool(tool)) {
            DrawDragRect(dc);
            m_bOutlineShown = true;
        } else if (IsEllipseTool(tool)) {
            DrawDragEllipse(dc);
            m_bOutlineShown = true;
        }
    }
    if (dc)
        ReleaseDC(dc);
}

void CVelmoraView::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // A release without a matching press on this view does nothing.
    if (GetCapture() != this)
        return;
    // The outline goes with the drag.
    if (m_bOutlineShown) {
        if (CDC* dc = GetDC()) {
            // XOR-draws the outline a second time, which removes it before the mask changes and
            // the repaint.
            DrawOutline(dc);
            ReleaseDC(dc);
        }
        m_bOutlineShown = false;
    }
    CVelmoraDoc* doc = GetDocument();
    CQzImage* image = doc ? doc->m_image : nullptr;
    if (image) {
        m_ptEnd = ClientToImage(point);
        const int h = image->height;
        const int tool = ToolMode();
        // Tools 7 to 9 add to the mask the shapes that 4 to 6 set.
        const bool add = tool >= 7;
        CRgn region;
        switch (tool) {
        case 1:
            // The gradient runs from 0 at the start x to 255 at the end x.
            image->SetMaskGradientH(m_ptStart.x, m_ptEnd.x, 0, 255);
            break;
        case 2:
            // The vertical, linear and radial calls take y counted from the image's bottom.
            // Example: with h = 100, image row 10 is passed as 90.
            image->SetMaskGradientV(h - m_ptStart.y, h - m_ptEnd.y, 0, 255);
            break;
        case 3:
            image->SetMaskLinearGradient(m_ptStart.x, h - m_ptStart.y, m_ptEnd.x, h - m_ptEnd.y, 0, 255);
            break;
        case 4:
        case 7:
            (image->*(add ? &CQzImage::AddMaskRadialGradient : &CQzImage::SetMaskRadialGradient))(
                m_ptStart.x, h - m_ptStart.y, m_ptEnd.x, h - m_ptEnd.y, 0, 255);
            break;
        case 5:
        case 6:
        case 8:
        case 9:
            // The region is built from the start and end points as given, with y not flipped.
            if (tool == 5 || tool == 8)
                region.CreateRectRgn(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y);
            else
                region.CreateEllipticRgn(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y);
            (image->*(add ? &CQzImage::AddMaskRegion : &CQzImage::SetMaskRegion))(&region);
            break;
        default:
            break;
        }
        // The repaint happens only for tools 1 to 9, which are the tools that changed the mask.
        if (tool >= 1 && tool <= 9) {
            const CRect r = GetImageRect();
            InvalidateRect(&r, TRUE);
        }
    }
    ReleaseCapture();
    m_ptStart = CPoint(0, 0);
    m_ptCurrent = CPoint(0, 0);
    m_ptEnd = CPoint(0, 0);
    // Putting back the marker means the next drag does not XOR-erase a figure left over from this
    // one.
    m_ptPrevious = CPoint(-1, -1);
}
