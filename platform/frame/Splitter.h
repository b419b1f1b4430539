#pragma once
// CSplitterWnd: a static splitter of one row and several columns holding
// views. Column 0 keeps its width when the splitter is resized; the last
// column takes the rest.
#include <vector>

#include "platform/frame/RuntimeClass.h"
#include "platform/ui/Wnd.h"

struct CCreateContext;

class CSplitterWnd : public CWnd {
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID);
    BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, CSize sizeInit, CCreateContext* pContext);
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const;
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }

    // Pane switching (the next and previous pane commands).
    BOOL CanActivateNext() const;
    void ActivateNext(BOOL bPrev = FALSE);

    BOOL DestroyWindow() override;

private:
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<CWnd*> m_panes;        // row-major
    std::vector<int> m_idealWidths;
    bool m_bSized = false;
    friend class SplitterWidget;
    void ApplyInitialSizes(int width);
};
