#pragma once
// 和紙 (template 181): radius (1066, 1..7), the hidden rank (1067, the median
// of the radius's window) and roughness (1068, 2 .. M at M / 10, M the
// larger image side / 10, never below 2) of the washi effect, with its
// preview.
#include "dialogs/tone/EffectPreviewDlg.h"

class CWashiDlg : public CEffectPreviewDlg {
public:
    explicit CWashiDlg(CWnd* pParent = nullptr);

    int m_radius = 0;
    int m_rank = 0;
    int m_roughness = 0;

    void OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult);
    // The area scattered within a square of side a, then rank filtered.
    void PreviewWashi(CDC* mem, CDC* area, int r, int k, int a, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()
};
