/*
 * Creates, opens and closes a program's single document together with its frame window.
 * OpenDocumentFile makes the document and frame from their runtime classes on first use, loads the
 * frame with a CCreateContext naming the view class, then runs OnNewDocument or OnOpenDocument and
 * finally the frame's initial update. When that fails, only what this call created is torn down.
 * CloseAllDocuments destroys the frames before the document, and GetDocString cuts one
 * newline-separated field out of the template's resource string.
 */
#include "platform/frame/DocTemplate.h"

#include "platform/frame/AfxIds.h"
#include "platform/frame/FrameWnd.h"
#include "platform/frame/View.h"
#include "platform/frame/WinApp.h"
#include "platform/sys/Resources.h"

namespace {
// The frame is found through the first view whose parent frame is a CFrameWndEx. Otherwise the
// main window is used, but only if its active document is doc.
CFrameWndEx* FrameOf(CDocument* doc)
{
    for (CView* v : doc->GetViews())
        if (auto* f = dynamic_cast<CFrameWndEx*>(AfxGetParentFrame(v)))
            return f;
    if (auto* main = dynamic_cast<CFrameWndEx*>(AfxGetMainWnd()); main && main->GetActiveDocument() == doc)
        return main;
    return nullptr;
}
} // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // The frames go first (their views leave the document), then the document.
    CDocument* doc = GetOnlyDocument();
    if (!doc)
        return;
    while (CFrameWndEx* frame = FrameOf(doc)) {
        frame->DestroyWindow();
        // If destroying the frame did not detach it from the document, the loop stops instead of
        // spinning forever.
        if (FrameOf(doc) == frame)
            break;
    }
    // OnCloseDocument runs while the template still holds the document; RemoveDocument then clears
    // m_pOnlyDoc before the delete.
    doc->OnCloseDocument();
    RemoveDocument(doc);
    delete doc;
}

void CDocTemplate::RemoveDocument(CDocument*) {}

BOOL CDocTemplate::GetDocString(std::string& rString, DocStringIndex index) const
{
    const std::string all = LoadResString(m_nIDResource);
    size_t start = 0;
    // Field index skips that many newlines. For "A\nB\nC", docName (1) gives "B"; regFileTypeName
    // (6) runs out of newlines and returns FALSE with an empty string.
    for (int i = 0; i < index; ++i) {
        const size_t nl = all.find('\n', start);
        if (nl == std::string::npos) {
            rString.clear();
            return FALSE;
        }
        start = nl + 1;
    }
    const size_t end = all.find('\n', start);
    rString = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty field also counts as failure.
    return !rString.empty();
}

CSingleDocTemplate::~CSingleDocTemplate() = default;

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}


CDocument* CSingleDocTemplate::OpenDocumentFile(const std::string& pathName, BOOL bMakeVisible)
{
    CDocument* doc = m_pOnlyDoc;
    CFrameWndEx* frame = nullptr;
    bool created = false;
    if (doc) {
        // The open document named again is only brought to the front.
        if (!pathName.empty() && pathName == doc->GetPathName()) {
            if (CFrameWndEx* f = FrameOf(doc))
                f->SetForegroundWindow();
            return doc;
        }
        frame = FrameOf(doc);
    } else {
        doc = dynamic_cast<CDocument*>(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
        if (!doc)
            return nullptr;
        m_pOnlyDoc = doc;
        created = true;
        CCreateContext ctx;
        ctx.m_pNewViewClass = m_pViewClass;
        ctx.m_pCurrentDoc = doc;
        ctx.m_pNewDocTemplate = this;
        frame = dynamic_cast<CFrameWndEx*>(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
        ctx.m_pCurrentFrame = frame;
        if (!frame || !frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &ctx)) {
            // A frame whose window failed has deleted itself.
            m_pOnlyDoc = nullptr;
            delete doc;
            return nullptr;
        }
    }

    const BOOL ok = pathName.empty() ? doc->OnNewDocument() : doc->OnOpenDocument(pathName);
    if (!ok) {
        // A reused document and frame are left in place; only objects made by this call are
        // undone.
        if (created) {
            CWinApp* app = AfxGetApp();
            // The main-window pointer is cleared first, so the application does not keep pointing
            // at the destroyed frame.
            if (app && app->m_pMainWnd == frame)
                app->m_pMainWnd = nullptr;
            frame->DestroyWindow();
            m_pOnlyDoc = nullptr;
            delete doc;
        }
        return nullptr;
    }
    if (!pathName.empty()) {
        doc->SetPathName(pathName);
        if (auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp()))
            app->AddToRecentFileList(pathName);
    } else {
        std::string title;
        GetDocString(title, docName);
        doc->SetTitle(title.empty() ? "無題" : title);
    }
    // The new frame becomes the main window only if none is set yet.
    if (CWinApp* app = AfxGetApp(); created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    if (frame)
        frame->InitialUpdateFrame(doc, created ? FALSE : bMakeVisible);
    return doc;
}
