#pragma once
// The two image panes of the main window: HTML views that show a tiny page
// with one image, written into the work folder by the document. The right
// pane shows the selected source photo, the left pane the selected produced
// file; each either fits the image into the pane or shows it at its own size.
#include <string>

#include <QImage>

#include "platform/frame/HtmlView.h"
#include "platform/frame/RuntimeClass.h"

class CReSizeLeftView : public CHtmlView {
    DECLARE_DYNCREATE(CReSizeLeftView)

public:
    CReSizeLeftView();
    ~CReSizeLeftView() override;

    int m_bFit;                  // 1: fit the whole image; 0: its own size
    std::string m_strPagePath;   // work folder + "/ReSizeLeftView.htm"

    void OnInitialUpdate() override;
    // The right mouse button opens no menu in the page.
    BOOL PreTranslateMessage(UINT message) override;

    DECLARE_MESSAGE_MAP()
    void OnSize(UINT nType, int cx, int cy);
};

class CReSizeRightView : public CHtmlView {
    DECLARE_DYNCREATE(CReSizeRightView)

public:
    CReSizeRightView();
    ~CReSizeRightView() override;

    int m_bFit;
    std::string m_strPagePath;   // work folder + "/ReSizeRightView.htm"

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(UINT message) override;

    DECLARE_MESSAGE_MAP()
    void OnSize(UINT nType, int cx, int cy);
};

// A third HTML view that only the back and forward commands refer to; the
// main frame never creates it.
class CGorvaneResizeView : public CHtmlView {
    DECLARE_DYNCREATE(CGorvaneResizeView)

public:
    CGorvaneResizeView();
    ~CGorvaneResizeView() override;
    BOOL PreTranslateMessage(UINT message) override;
};

// Pictures a run already holds in memory, shown by the panes in place of
// their files: one per pane (0 the left pane, 1 the right pane), each a copy
// of the picture of `path` made for a page that gives it the width
// attribute `pageWidth` (0: none). That page takes the copy; any other page
// reads the file as usual.
void OfferPaneImage(int pane, const std::string& path, int pageWidth, QImage image);
// Forgets both pictures: the panes read their files again.
void ForgetPaneImages();

extern CReSizeLeftView* g_pLeftView;
extern CReSizeRightView* g_pRightView;
extern CGorvaneResizeView* g_pResizeView;
