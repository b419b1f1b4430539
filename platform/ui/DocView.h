#pragma once
// Routing bases of the document/view architecture: the application, the
// document, the views and the frame window. The program's classes derive
// from them (the frame-window widgets, bars and splitters are built on top).
//
// Commands go, as the framework sends them, from the frame window to its
// active view (the view itself, then its document), then to the frame
// itself, then to the application object.
#include <string>
#include <vector>

#include "platform/ui/Wnd.h"

class CDocument;
class CView;
class CFrameWnd;
class CPrintInfo;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;
    CWnd* m_pMainWnd = nullptr;
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    DECLARE_MESSAGE_MAP()
};
// The application object (the last CWinApp constructed and still alive).
CWinApp* AfxGetApp();

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const std::string& path);
    virtual BOOL OnSaveDocument(const std::string& path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void SetTitle(const std::string& title) { m_strTitle = title; }
    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetPathName(const std::string& path, BOOL bAddToMRU = TRUE);
    const std::string& GetPathName() const { return m_strPathName; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    BOOL IsModified() const { return m_bModified; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    // Calls OnUpdate of every view but the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, void* pHint = nullptr);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    DECLARE_MESSAGE_MAP()

protected:
    std::string m_strTitle;
    std::string m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;
};

class CView : public CWnd {
public:
    CView() = default;
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* pSender, LPARAM lHint, void* pHint);
    virtual void OnDraw(CDC* pDC) { (void)pDC; }

    // Printing (platform/frame/ViewPrint.h runs the job and defines the
    // rest). A view that prints returns DoPreparePrinting(pInfo) here.
    virtual BOOL OnPreparePrinting(CPrintInfo*) { return TRUE; }
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    // Sets up a context before drawing: a paint's, or a printed page's.
    virtual void OnPrepareDC(CDC*, CPrintInfo* = nullptr) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
    // Prepares the printer: the print dialog, or the default printer when
    // printing directly or previewing; FALSE when cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // Handlers of ID_FILE_PRINT, ID_FILE_PRINT_DIRECT and ID_FILE_PRINT_PREVIEW.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    // The view first, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    CDocument* m_pDocument = nullptr;   // set by CDocument::AddView
    DECLARE_MESSAGE_MAP()
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The active view's document, else the frame's own document.
    CDocument* GetActiveDocument() const;
    void SetFrameDocument(CDocument* doc) { m_pDocument = doc; }

    // Active view (and its document), then the frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    // Menu and tool-bar commands (WM_COMMAND without a control) are routed
    // through OnCmdMsg.
    DECLARE_MESSAGE_MAP()

protected:
    CView* m_pViewActive = nullptr;
    CDocument* m_pDocument = nullptr;
};
