/*
 * Shows the document's reduced image unscaled on a grey background in a scroll view, then clears
 * the main frame's progress display after every paint. The constructor publishes the view in
 * g_pSkusyouView, and the destructor clears it only while it still points here.
 */
#include "editing/SkusyouView.h"

#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "image/QzImage.h"
#include "platform/gdi/Gdi.h"

CSkusyouView* g_pSkusyouView = nullptr;

IMPLEMENT_DYNCREATE(CSkusyouView, CScrollView)

BEGIN_MESSAGE_MAP(CSkusyouView, CScrollView)
END_MESSAGE_MAP()

CSkusyouView::CSkusyouView() { g_pSkusyouView = this; }

CSkusyouView::~CSkusyouView()
{
    if (g_pSkusyouView == this)
        g_pSkusyouView = nullptr;
}

CVelmoraDoc* CSkusyouView::GetDocument() const
{
    // A view whose document is not a CVelmoraDoc falls back to the global document.
    if (auto* doc = dynamic_cast<CVelmoraDoc*>(m_pDocument))
        return doc;
    return g_pDoc;
}

void CSkusyouView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void CSkusyouView::OnDraw(CDC* pDC)
{
    CRect visible;
    GetClientRect(&visible);
    visible.OffsetRect(GetScrollPosition().x, GetScrollPosition().y);
    pDC->FillSolidRect(&visible, 0x808080);
    const CVelmoraDoc* doc = GetDocument();
    if (CQzImage* reduced = doc ? doc->m_reduced_image : nullptr; reduced && reduced->pixels)
        reduced->DrawClipped(pDC, visible);
    if (g_pMainFrame) {
        g_pMainFrame->EndProgress();
        g_pMainFrame->SetProgressPos(0);
        g_pMainFrame->SetProgressText("");
        g_pMainFrame->UpdateFolderStatus();
    }
}
