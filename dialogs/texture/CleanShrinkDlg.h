#pragma once
// CCleanShrinkDlg (template 196 "綺麗に縮小"): a smaller width and height
// for the clean shrink (edits 1218 and 1219, aspect check 1192 as in the
// scale dialog) and the colour the shrink keeps out of its averages. The
// preview area 1063 shows the image 1:1 untreated, the thumbnail 1064 moves
// it; with check 1222 on, a click in the preview area picks the ignored
// colour, shown in swatch 1221. OK is enabled only for a size smaller than
// the image in both directions.
#include "dialogs/tone/EffectPreviewDlg.h"

class CCleanShrinkDlg : public CEffectPreviewDlg {
public:
    explicit CCleanShrinkDlg(CWnd* pParent = nullptr);

    int m_width = 0;                      // preset by the command to the image width
    int m_height = 0;                     // preset to the image height
    COLORREF m_ignoreColor = 0x00FFFFFF;  // white when the dialog opens
    int m_typedWidth = 0;                 // the numbers last typed into 1218 and 1219
    int m_typedHeight = 0;
    int m_bSyncing = 0;                   // 1 while the other size is being written
    int m_bPressInPreview = 0;            // the last press lay in the preview area

    // The preview area's rectangle in client coordinates: its w x h pixels
    // showing the image (the area clipped to the image's size).
    CRect PreviewRect() const;

    void OnChangeWidth();
    void OnChangeHeight();
    void OnAdvice();
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Return in an edit asks for OK as well: nothing while OK is disabled
    // (a size not smaller than the image never reaches the shrink).
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void UpdateOkState();
};
