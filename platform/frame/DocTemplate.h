#pragma once
// CSingleDocTemplate: ties one document class to one frame class (and a view
// class) for a program that shows one document at a time.
#include <string>

#include "platform/frame/RuntimeClass.h"
#include "platform/ui/CmdTarget.h"

class CDocument;
class CFrameWndEx;

class CDocTemplate : public CCmdTarget {
public:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    // Empty path: a new document. Otherwise the file is opened through the
    // document (which reads nothing from it). Null on failure.
    virtual CDocument* OpenDocumentFile(const std::string& pathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual CDocument* GetOnlyDocument() const = 0;

    UINT GetResourceID() const { return m_nIDResource; }
    // One field of the document string (window title, document name, new
    // file name, filter name, extension, file type id, file type name).
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    BOOL GetDocString(std::string& rString, DocStringIndex index) const;

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(const std::string& pathName, BOOL bMakeVisible = TRUE) override;
    void RemoveDocument(CDocument* pDoc) override;
    CDocument* GetOnlyDocument() const override { return m_pOnlyDoc; }

private:
    CDocument* m_pOnlyDoc = nullptr;
};
