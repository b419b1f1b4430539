#pragma once
// CFillDlg (template 132 "塗りつぶし"): the width, length and colour of a new
// solid image, and the colour of the fill effect. One object lives in the
// document and is shown again by each command; width, length and colour keep
// the values of the last OK between showings (the colour is read from the
// profile "color"/"NewSolid" at each opening, so a stored colour wins).
//
// It has no preview: of the preview-dialog base it uses the colour button
// and the swatch only.
#include <functional>

#include "dialogs/tone/EffectPreviewDlg.h"
#include "platform/ui/Controls.h"

// Whether the width and length edits are enabled when the dialog opens: the
// document's flag, through the source the document side installs (enabled
// without one). An empty source removes it.
using FillSizeEditableSource = std::function<bool()>;
void SetFillSizeEditableSource(FillSizeEditableSource source);

class CFillDlg : public CEffectPreviewDlg {
public:
    explicit CFillDlg(CWnd* pParent = nullptr);

    int m_width;        // edit 1055, 1..30000
    int m_length;       // edit 1056, 1..30000
    COLORREF m_color;   // 0x00BBGGRR
    CEdit m_editLength;
    CEdit m_editWidth;
    CStatic m_swatch;

    void OnColorButton();
    void OnPaint();
    void OnShowWindow(BOOL bShow, UINT nStatus) { CEffectPreviewDlg::OnShowWindow(bShow, nStatus); }
    void OnDestroy() { CEffectPreviewDlg::OnDestroy(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // A refused value keeps the dialog open and the members at the last OK.
    void OnOK() override;

    DECLARE_MESSAGE_MAP()
};
