#pragma once
// CSkusyouView: a second view of the document that shows its reduced image
// (m_reduced_image) 1:1, scrollable by a fixed 100 pixels each way. It has
// no commands and no mouse handling; like the editor view it ends the
// progress display after each paint.
#include "platform/frame/RuntimeClass.h"
#include "platform/frame/ScrollView.h"

class CVelmoraDoc;

class CSkusyouView : public CScrollView {
    DECLARE_DYNCREATE(CSkusyouView)

public:
    CSkusyouView();
    ~CSkusyouView() override;

    CVelmoraDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()
};

// The reduced-image view; null while none exists.
extern CSkusyouView* g_pSkusyouView;
