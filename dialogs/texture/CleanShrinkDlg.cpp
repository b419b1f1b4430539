/*
 * Lets the user choose a smaller size for the clean shrink and pick the colour it ignores. The
 * width and height edits go through the shared size helpers. Each change rechecks whether OK may
 * be enabled, and OnOK refuses while it is not. A mouse press records whether it fell on the
 * visible part of the preview area. On release, a press outside the preview area moves the shown
 * region. A press inside it picks the pixel under the cursor as the ignored colour when the check
 * is on.
 */
#include "dialogs/texture/CleanShrinkDlg.h"

#include "dialogs/texture/ScaleDlg.h"
#include "image/QzImage.h"

namespace {

constexpr int kSwatch = 1221;
constexpr int kIgnoreCheck = 1222;
// The colour is packed as 0x00BBGGRR, so all three components are 255.
constexpr COLORREF kWhite = 0x00FFFFFF;

// Shown unchanged by the advice button.
const char* const kAdvice =
    "「綺麗に縮小」は縮小画像の各ピクセルの色を決定するのに、元画像のピクセルの色をぼかします。\n"
    "「無視する色」に設定された色はぼかす対象になりません。\n"
    "そのため「無視する色」の周囲は縮小後もシャープさが保たれます。\n"
    "\n"
    "「無視する色」の設定は「指定色を無視する」をチェックした状態で、左上の画像内をクリックすることでできます。";

}  // namespace

using namespace size_dlg;

BEGIN_MESSAGE_MAP(CCleanShrinkDlg, CEffectPreviewDlg)
    ON_EN_CHANGE(kWidthEdit, OnChangeWidth)
    ON_EN_CHANGE(kHeightEdit, OnChangeHeight)
    ON_BN_CLICKED(kAdviceButton, OnAdvice)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CCleanShrinkDlg::CCleanShrinkDlg(CWnd* pParent) : CEffectPreviewDlg(196, pParent)
{
    // The preview area shows the region untreated: no routine, no wait cursor.
    m_waitCursor = false;
}

void CCleanShrinkDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    ExchangeSizes(pDX, m_width, m_height);
}

BOOL CCleanShrinkDlg::OnInitDialog()
{
    // Loading the presets into the edits runs their change handlers with the
    // aspect check still off: the typed numbers start at the presets.
    CEffectPreviewDlg::OnInitDialog();
    m_ignoreColor = kWhite;
    m_bPressInPreview = 0;
    // Picking starts off, so early clicks in the preview area pick nothing.
    CheckDlgButton(kIgnoreCheck, BST_UNCHECKED);
    OpenSizeEdits(*this, m_bSyncing);
    m_previewX = 0;
    m_previewY = 0;
    return TRUE;
}

// ---- sizes --------------------------------------------------------------------------

void CCleanShrinkDlg::OnOK()
{
    // Return in an edit comes here too, so a disabled OK still blocks the shrink.
    if (GetDlgItem(IDOK)->IsWindowEnabled())
        CEffectPreviewDlg::OnOK();
}

void CCleanShrinkDlg::UpdateOkState()
{
    const CQzImage* image = GetPreviewImage();
    // Both sides must be strictly smaller: for an 800x600 image, 400x600 keeps OK disabled.
    // Without an image OK is always disabled.
    const bool smaller = image && m_typedWidth < image->width && m_typedHeight < image->height;
    GetDlgItem(IDOK)->EnableWindow(smaller ? TRUE : FALSE);
}

void CCleanShrinkDlg::OnChangeWidth()
{
    // m_bSyncing is passed on, so the helper can tell a typed change from one it writes into the
    // other edit.
    OnSizeEdited(*this, Side::Width, m_typedWidth, m_bSyncing);
    UpdateOkState();
}

void CCleanShrinkDlg::OnChangeHeight()
{
    OnSizeEdited(*this, Side::Height, m_typedHeight, m_bSyncing);
    UpdateOkState();
}

void CCleanShrinkDlg::OnAdvice() { AfxMessageBox(kAdvice, MB_OK); }

// ---- picture --------------------------------------------------------------------------

void CCleanShrinkDlg::OnPaint()
{
    // Thumbnail, frame and the untreated region; then the swatch.
    CEffectPreviewDlg::OnPaint();
    PaintColorSwatch(kSwatch, m_ignoreColor, 0);
}

CRect CCleanShrinkDlg::PreviewRect() const
{
    const CQzImage* image = GetPreviewImage();
    // An empty rectangle contains no point, so with no image or no area every press counts as
    // outside.
    if (!image || !GetDlgItem(static_cast<int>(m_previewAreaId)))
        return CRect();
    const CRect area = ControlRect(static_cast<int>(m_previewAreaId));
    const CRect bounds = image->GetBounds();
    // The area is clipped to the image in area coordinates, then moved to client coordinates. An
    // area of 300x200 at (10,20) with a 250x400 image gives (10,20)-(260,220).
    CRect shown(0, 0, area.Width(), area.Height());
    shown.IntersectRect(&shown, &bounds);
    shown.OffsetRect(area.left, area.top);
    return shown;
}

// ---- mouse ----------------------------------------------------------------------------

void CCleanShrinkDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press in the thumbnail starts the drag of the shown region.
    CEffectPreviewDlg::OnLButtonDown(nFlags, point);
    // The press is judged before any capture change, against the visible part only.
    m_bPressInPreview = PreviewRect().PtInRect(point) ? 1 : 0;
}

void CCleanShrinkDlg::OnMouseMove(UINT nFlags, CPoint point) { CEffectPreviewDlg::OnMouseMove(nFlags, point); }

void CCleanShrinkDlg::OnLButtonUp(UINT, CPoint point)
{
    const bool dragging = GetCapture() == this;
    // The release is ignored unless the window holds the capture or the press fell in the preview
    // area.
    if (!dragging && m_bPressInPreview != 1)
        return;
    const bool pressInPreview = m_bPressInPreview == 1;
    m_bPressInPreview = 0;
    ReleaseCapture();
    if (!pressInPreview) {
        // A drag released outside the preview area moves the shown region to the point.
        SetOriginFromPoint(point);
    } else if (IsDlgButtonChecked(kIgnoreCheck) == BST_CHECKED) {
        const CRect shown = PreviewRect();
        if (shown.PtInRect(point)) {
            CWnd* area = GetDlgItem(static_cast<int>(m_previewAreaId));
            if (CDC* dc = area->GetDC()) {
                // The point is turned into area coordinates before reading the pixel. CLR_INVALID,
                // returned for a point GetPixel cannot read, leaves the colour unchanged.
                const COLORREF c = dc->GetPixel(point.x - shown.left, point.y - shown.top);
                if (c != CLR_INVALID)
                    m_ignoreColor = c;
                area->ReleaseDC(dc);
            }
        }
    }
    // Repaints the region and swatch after a move or a pick.
    RequestRepaint();
    Default();
}
