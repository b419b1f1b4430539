#include "app/ReSizeView.h"

#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"

CReSizeLeftView* g_pLeftView = nullptr;
CReSizeRightView* g_pRightView = nullptr;
CGorvaneResizeView* g_pResizeView = nullptr;

namespace {
// Right-button presses and double clicks never reach the page.
BOOL SwallowRightButton(UINT message)
{
    return message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
}

// A fitted picture follows its pane's size once the frame has sized its
// lists, and no longer while the frame is being destroyed.
bool PanesFollowSize()
{
    return g_pMainFrame && g_pMainFrame->m_bSized == 1 && !g_pMainFrame->IsClosing();
}

bool ListHasEntryAndSelection(CListBox* list)
{
    return list && list->GetCount() > 0 && list->GetCurSel() != LB_ERR;
}

struct PaneOffer {
    std::string path;
    int pageWidth = 0;
    QImage image;
};

PaneOffer g_offers[2];

// A pane's page: a blank page named `fileName` in the document's work folder,
// written and shown when the view is first updated, deleted with the view.
void OpenPanePage(CHtmlView& view, const char* fileName, std::string& pagePath)
{
    auto* doc = dynamic_cast<CVelmoraDoc*>(view.GetDocument());
    if (!doc)
        return;
    pagePath = doc->GetWorkFolder() + "/" + fileName;
    doc->WritePanePageBlank(pagePath);
    view.Navigate2(pagePath);
}

void DeletePanePage(const std::string& pagePath)
{
    if (!pagePath.empty())
        CVelmoraDoc::DeleteWorkFile(pagePath);
}

QImage OfferedImage(const std::string& path, int width)
{
    for (const PaneOffer& offer : g_offers) {
        if (!offer.image.isNull() && offer.path == path && offer.pageWidth == width)
            return offer.image;
    }
    return QImage();
}
} // namespace

void OfferPaneImage(int pane, const std::string& path, int pageWidth, QImage image)
{
    if (pane < 0 || pane > 1)
        return;
    static const bool installed = [] {
        SetPaneImageSource(OfferedImage);
        return true;
    }();
    (void)installed;
    g_offers[pane] = PaneOffer{path, pageWidth, std::move(image)};
}

void ForgetPaneImages()
{
    for (PaneOffer& offer : g_offers)
        offer = PaneOffer{};
}

// ---- left pane ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CReSizeLeftView, CHtmlView)

BEGIN_MESSAGE_MAP(CReSizeLeftView, CHtmlView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CReSizeLeftView::CReSizeLeftView() : m_bFit(1)
{
    g_pLeftView = this;
}

CReSizeLeftView::~CReSizeLeftView()
{
    DeletePanePage(m_strPagePath);
    if (g_pLeftView == this)
        g_pLeftView = nullptr;
}

void CReSizeLeftView::OnInitialUpdate()
{
    OpenPanePage(*this, "ReSizeLeftView.htm", m_strPagePath);
}

BOOL CReSizeLeftView::PreTranslateMessage(UINT message)
{
    return SwallowRightButton(message);
}

void CReSizeLeftView::OnSize(UINT, int, int)
{
    // A fitted image follows the pane's size once the frame has sized its lists.
    if (PanesFollowSize() && m_bFit == 1 && ListHasEntryAndSelection(g_pMainFrame->GetLeftList()))
        g_pMainFrame->ShowOutputSelection();
}

// ---- right pane -----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CReSizeRightView, CHtmlView)

BEGIN_MESSAGE_MAP(CReSizeRightView, CHtmlView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CReSizeRightView::CReSizeRightView() : m_bFit(1)
{
    g_pRightView = this;
}

CReSizeRightView::~CReSizeRightView()
{
    DeletePanePage(m_strPagePath);
    if (g_pRightView == this)
        g_pRightView = nullptr;
}

void CReSizeRightView::OnInitialUpdate()
{
    OpenPanePage(*this, "ReSizeRightView.htm", m_strPagePath);
}

BOOL CReSizeRightView::PreTranslateMessage(UINT message)
{
    return SwallowRightButton(message);
}

void CReSizeRightView::OnSize(UINT, int, int)
{
    if (PanesFollowSize() && m_bFit == 1 && ListHasEntryAndSelection(g_pMainFrame->GetRightList()))
        g_pMainFrame->ShowSourceSelection();
}

// ---- the third view -------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGorvaneResizeView, CHtmlView)

CGorvaneResizeView::CGorvaneResizeView()
{
    g_pResizeView = this;
}

CGorvaneResizeView::~CGorvaneResizeView()
{
    if (g_pResizeView == this)
        g_pResizeView = nullptr;
}

BOOL CGorvaneResizeView::PreTranslateMessage(UINT message)
{
    return SwallowRightButton(message);
}
