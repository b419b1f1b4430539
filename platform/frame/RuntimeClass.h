#pragma once
// Classes the framework creates by itself (documents, frames, views) carry a
// run-time class with a factory:
//
//     class CMyView : public CView { DECLARE_DYNCREATE(CMyView) ... };
//     IMPLEMENT_DYNCREATE(CMyView, CView)
//     ... RUNTIME_CLASS(CMyView)->CreateObject()
class CCmdTarget;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CCmdTarget* (*m_pfnCreateObject)();
    CCmdTarget* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

#define DECLARE_DYNCREATE(theClass)                          \
public:                                                      \
    static const CRuntimeClass class##theClass;              \
    static CCmdTarget* CreateObject();                       \
    virtual const CRuntimeClass* GetRuntimeClass() const;

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                             \
    CCmdTarget* theClass::CreateObject() { return new theClass; }                            \
    const CRuntimeClass theClass::class##theClass = {#theClass, &theClass::CreateObject};    \
    const CRuntimeClass* theClass::GetRuntimeClass() const { return &theClass::class##theClass; }

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
