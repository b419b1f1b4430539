#include "dialogs/texture/RandomPolygonDlg.h"

#include <string>

#include "dialogs/texture/CellPreview.h"
#include "effects/CellTiles.h"

using qzfx::cells::Plane;

CRandomPolygonDlg::CRandomPolygonDlg(CWnd* pParent) : CEffectPreviewDlg(182, pParent)
{
    m_sliderEchoes = {{1066, 1055}};
}

void CRandomPolygonDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_fineness);
}

BOOL CRandomPolygonDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    if (m_mode == 0)
        SetWindowText("ランダムな三角形");
    else if (m_mode == 1)
        SetWindowText("ランダムな四角形");
    Slider(1066)->SetRange(m_minFineness, m_maxFineness, TRUE);
    const int start = (m_minFineness + m_maxFineness) / 2;
    Slider(1066)->SetPos(start);
    SetDlgItemText(1055, std::to_string(start));
    return TRUE;
}

void CRandomPolygonDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // Cells of about the size the whole image gets: the preview area's width
    // in image pixels holds Ws x F / W of them.
    const long long F = SliderPos(1066);
    const long long Ws = PreviewAreaSize().cx;
    long long a = 0, b = 0;
    if (m_imageWidth > 0) {
        a = Ws * F / m_imageWidth;
        b = a * m_imageHeight / m_imageWidth;
    }
    PreviewRandomPolygon(mem, area, static_cast<int>(a), static_cast<int>(b), w, h);
}

void CRandomPolygonDlg::PreviewRandomPolygon(CDC* mem, CDC* area, int a, int b, int w, int h)
{
    if (m_mode != 0 && m_mode != 1)
        return;
    const bool triangles = m_mode == 0;
    // The operation's own cells on the area's rows (from the top), seeded
    // as the operation seeds them.
    cellpreview::RunCells(mem, area, w, h, [&](const Plane& p) { qzfx::cells::RandomCells(p, a, b, triangles); });
}
