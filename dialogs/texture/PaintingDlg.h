#pragma once
// 絵画 (template 155): radius (1066, 1..7) and rank (1067, 0..(2r + 1)^2 - 1,
// set to the median whenever the radius slider is released) of the painting
// effect, with its preview.
#include "dialogs/tone/EffectPreviewDlg.h"

class CPaintingDlg : public CEffectPreviewDlg {
public:
    explicit CPaintingDlg(CWnd* pParent = nullptr);

    int m_radius = 0;
    int m_rank = 0;

    void OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult);
    // Per channel the value of rank k in the (2r + 1)^2 window.
    void PreviewRankFilter(CDC* mem, CDC* area, int r, int k, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()
};

// Shared by the painting and washi dialogs: the rank slider 1067 re-ranged
// to 0 .. (2r + 1)^2 - 1 at the median for the radius of slider 1066, and
// the two sliders as they open (radius 1..7 at 3, rank 0..48 at 24).
void RerangeRankSlider(CEffectPreviewDlg& dlg);
void SetRankSliders(CEffectPreviewDlg& dlg);
