#include "dialogs/texture/RandomPolygonDlg.h"

#include <string>
#include <vector>

#include "dialogs/texture/CellPreview.h"
#include "platform/gdi/Rgn.h"
#include "platform/sys/CRand.h"

namespace {

using qzfx::cells::Plane;

// The random cells on the preview's plane (rows from the top): the jittered
// grid drawn as the image operation draws it (seed 0, x then y per point,
// columns left to right, points top to bottom), then each cell's polygons
// in their mean colour, later cells over earlier ones. A pixel belongs to
// the first polygon of its cell that holds it. The pixels are found from the
// polygons' row spans inside the cell's scan window, so a cell costs its
// own pixels, not its window's.
void PreviewCells(const Plane& p, int a, int b, bool triangles)
{
    const int cw = p.w / a + 1;
    const int ch = p.h / b + 1;
    const int cols = a + 2, rows = b + 2;
    std::vector<POINT> grid(static_cast<std::size_t>(cols) * rows);
    auto P = [&](int c, int k) -> POINT& { return grid[static_cast<std::size_t>(c) * rows + k]; };
    crt::srand(0);
    for (int c = 0; c < cols; ++c)
        for (int k = 0; k < rows; ++k) {
            const int x = -cw + c * cw + crt::rand() % cw;
            const int y = -ch + k * ch + crt::rand() % ch;
            P(c, k) = POINT{x, y};
        }
    for (int c = 0; c <= a; ++c)
        for (int k = 0; k <= b; ++k) {
            POINT polys[2][4];
            int counts[2];
            int npoly;
            if (triangles) {
                // The lower-right half first: it keeps the shared diagonal.
                polys[0][0] = P(c + 1, k);
                polys[0][1] = P(c, k + 1);
                polys[0][2] = P(c + 1, k + 1);
                polys[1][0] = P(c, k);
                polys[1][1] = P(c + 1, k);
                polys[1][2] = P(c, k + 1);
                counts[0] = counts[1] = 3;
                npoly = 2;
            } else {
                polys[0][0] = P(c, k);
                polys[0][1] = P(c + 1, k);
                polys[0][2] = P(c + 1, k + 1);
                polys[0][3] = P(c, k + 1);
                counts[0] = 4;
                npoly = 1;
            }
            CRgn rgn[2];
            bool ok[2] = {false, false};
            for (int q = 0; q < npoly; ++q)
                ok[q] = rgn[q].CreatePolygonRgn(polys[q], counts[q], ALTERNATE) != FALSE;
            const POINT o = P(c, k);
            const int y0 = o.y - 2 * ch < 0 ? 0 : o.y - 2 * ch;
            const int y1 = o.y + 2 * ch - 1 > p.h - 1 ? p.h - 1 : o.y + 2 * ch - 1;
            const int x0 = o.x - 2 * cw < 0 ? 0 : o.x - 2 * cw;
            const int x1 = o.x + 2 * cw > p.w ? p.w : o.x + 2 * cw;   // one past the window
            // fn(q, x, y) for each pixel of polygon q in the window and the
            // plane that no earlier polygon of the cell holds.
            auto forEachPixel = [&](auto&& fn) {
                for (int q = 0; q < npoly; ++q) {
                    if (!ok[q])
                        continue;
                    for (int y = y0; y <= y1; ++y)
                        rgn[q].ForEachRowSpan(y, [&](int s0, int s1) {
                            if (s0 < x0)
                                s0 = x0;
                            if (s1 > x1)
                                s1 = x1;
                            for (int x = s0; x < s1; ++x) {
                                bool earlier = false;
                                for (int e = 0; e < q && !earlier; ++e)
                                    earlier = ok[e] && rgn[e].PtInRegion(x, y);
                                if (!earlier)
                                    fn(q, x, y);
                            }
                        });
                }
            };
            double sum[2][3] = {};
            long long count[2] = {0, 0};
            forEachPixel([&](int q, int x, int y) {
                const BYTE* s = p.src + y * p.stride + 3 * x;
                sum[q][0] += s[0];
                sum[q][1] += s[1];
                sum[q][2] += s[2];
                ++count[q];
            });
            BYTE mean[2][3] = {};
            for (int q = 0; q < npoly; ++q)
                if (count[q] > 0)
                    for (int ch3 = 0; ch3 < 3; ++ch3)
                        mean[q][ch3] = static_cast<BYTE>(static_cast<int>(sum[q][ch3] / static_cast<double>(count[q])));
            forEachPixel([&](int q, int x, int y) {
                BYTE* d = p.dst + y * p.stride + 3 * x;
                d[0] = mean[q][0];
                d[1] = mean[q][1];
                d[2] = mean[q][2];
            });
        }
}

}  // namespace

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
    cellpreview::RunCells(mem, area, w, h,
                          [&](const Plane& p) { PreviewCells(p, a < 1 ? 1 : a, b < 1 ? 1 : b, triangles); });
}
