/*
 * Drives the washi preview. The base class paints the untreated region and calls RunPreview, which
 * passes the three slider positions to PreviewWashi. PreviewWashi reads the region from the memory
 * context, scatters it within squares whose side is the roughness, rank filters the result by
 * radius and rank, and writes it into the area. The rank slider is set up and re-ranged by the
 * shared helpers from PaintingDlg.
 */
#include "dialogs/texture/WashiDlg.h"

#include <algorithm>

#include "dialogs/texture/CellPreview.h"
#include "dialogs/texture/PaintingDlg.h"

BEGIN_MESSAGE_MAP(CWashiDlg, CEffectPreviewDlg)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnRerangeSlider)
END_MESSAGE_MAP()

CWashiDlg::CWashiDlg(CWnd* pParent) : CEffectPreviewDlg(181, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}};
}

void CWashiDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_radius);
    DDX_Slider(pDX, 1067, m_rank);
    DDX_Slider(pDX, 1068, m_roughness);
}

BOOL CWashiDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    SetRankSliders(*this);
    // A larger side under 20 pixels gives M below 2; the scatter needs at
    // least 2, so the range never ends below it.
    const CSize size = GetPreviewImageSize();
    const int m = std::max(size.cx, size.cy) / 10;
    const int top = std::max(2, m);
    // Example: a 640 x 480 image gives m 64, so the range is 2..64 and the start is clamp(6, 2,
    // 64) = 6; a 15-pixel image gives m 1, so the range is 2..2 at 2.
    SetSlider(1068, 2, top, std::clamp(m / 10, 2, top));
    return TRUE;
}

// The rank slider is re-ranged for the radius just released before the base handler requests the
// repaint, so the next preview reads both positions afterwards.
void CWashiDlg::OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult)
{
    RerangeRankSlider(*this);
    OnReleasedCaptureSlider(pNMHDR, pResult);
}

void CWashiDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    PreviewWashi(mem, area, SliderPos(1066), SliderPos(1067), SliderPos(1068), w, h);
}

void CWashiDlg::PreviewWashi(CDC* mem, CDC* area, int r, int k, int a, int w, int h)
{
    // With an empty area there is nothing to scatter or filter, so nothing is written and the area
    // keeps what the paint already drew there.
    if (w <= 0 || h <= 0)
        return;
    const std::vector<BYTE> scattered = cellpreview::Scatter(cellpreview::ReadArea(mem, w, h), w, h, a);
    cellpreview::WriteArea(area, cellpreview::RankFilter(scattered, w, h, r, k), w, h);
}
