/*
 * Dialog for the painting effect's radius and rank sliders, with a preview that reads the region,
 * applies a per-channel rank filter over the square window and writes the result back. Releasing
 * the radius slider resets the rank slider's range and position before the base release handling.
 */
#include "dialogs/texture/PaintingDlg.h"

#include "dialogs/texture/CellPreview.h"

BEGIN_MESSAGE_MAP(CPaintingDlg, CEffectPreviewDlg)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnRerangeSlider)
END_MESSAGE_MAP()

void RerangeRankSlider(CEffectPreviewDlg& dlg)
{
    const int r = dlg.SliderPos(1066);
    // The window is 2r + 1 pixels across: r 3 gives 49 values, range 0..48 at 24, the median.
    const int n = (2 * r + 1) * (2 * r + 1);
    dlg.SetSlider(1067, 0, n - 1, n / 2);
}

void SetRankSliders(CEffectPreviewDlg& dlg)
{
    // These opening values agree with RerangeRankSlider for radius 3.
    dlg.SetSlider(1066, 1, 7, 3);
    dlg.SetSlider(1067, 0, 48, 24);
}

CPaintingDlg::CPaintingDlg(CWnd* pParent) : CEffectPreviewDlg(155, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}};
}

void CPaintingDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_radius);
    DDX_Slider(pDX, 1067, m_rank);
}

BOOL CPaintingDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    SetRankSliders(*this);
    return TRUE;
}

void CPaintingDlg::OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult)
{
    RerangeRankSlider(*this);
    // The rank is reranged first, so the base handling runs with the new range and median already
    // set.
    OnReleasedCaptureSlider(pNMHDR, pResult);
}

void CPaintingDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    PreviewRankFilter(mem, area, SliderPos(1066), SliderPos(1067), w, h);
}

void CPaintingDlg::PreviewRankFilter(CDC* mem, CDC* area, int r, int k, int w, int h)
{
    // An empty area is neither read nor written.
    if (w <= 0 || h <= 0)
        return;
    const std::vector<BYTE> src = cellpreview::ReadArea(mem, w, h);
    cellpreview::WriteArea(area, cellpreview::RankFilter(src, w, h, r, k), w, h);
}
