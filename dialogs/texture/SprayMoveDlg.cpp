#include "dialogs/texture/SprayMoveDlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dialogs/tone/PreviewArea.h"
#include "image/QzImage.h"
#include "image/RowThreads.h"
#include "platform/sys/CRand.h"
#include "platform/ui/Desktop.h"

namespace {

constexpr int kThumb = 1064;
constexpr int kSlider = 1066;
constexpr int kEcho = 1055;
constexpr int kCombo = 1214;
constexpr int kComboLabel = 1215;
constexpr int kSliderLabel = 1213;
constexpr const char* kHint = "画像をクリックして中心を指定してください。";
// Rows of the result handed to the static at a time.
constexpr int kBandRows = 32;

int TruncDistance(double dx, double dy) { return static_cast<int>(std::sqrt(dx * dx + dy * dy)); }

// Moves a control to (x, y) of the dialog's client area keeping its size.
void MoveKeepingSize(CWnd* dlg, int id, int x, int y)
{
    CWnd* c = dlg->GetDlgItem(id);
    if (!c)
        return;
    CRect r;
    c->GetWindowRect(&r);
    c->MoveWindow(x, y, r.Width(), r.Height(), TRUE);
}

int WindowWidth(CWnd* dlg, int id)
{
    CRect r;
    if (CWnd* c = dlg->GetDlgItem(id))
        c->GetWindowRect(&r);
    return r.Width();
}

}  // namespace

BEGIN_MESSAGE_MAP(CSprayMoveDlg, CEffectPreviewDlg)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(kCombo, OnSelChangeDirection)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSprayMoveDlg::CSprayMoveDlg(CWnd* pParent) : CEffectPreviewDlg(191, pParent)
{
    m_previewKind = PreviewKind::WholeImage;
    m_originBy = OriginBy::None;
    m_sliderEchoes = {{kSlider, kEcho}};
}

CSprayMoveDlg::~CSprayMoveDlg() { FreeCache(); }

void CSprayMoveDlg::FreeCache()
{
    delete[] m_cachedPixels;
    m_cachedPixels = nullptr;
}

void CSprayMoveDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, kSlider, m_radius);
}

BOOL CSprayMoveDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    m_centerX = 0;
    m_centerY = 0;
    SetSlider(kSlider, 2, 300, 10);
    static_cast<CComboBox*>(GetDlgItem(kCombo))->SetCurSel(0);
    m_direction = 0;

    // Nearly the whole desktop, the controls on one row near the bottom.
    CRect desk;
    GetDesktopWindowRect(&desk);
    MoveWindow(75, 30, desk.Width() - 150, desk.Height() - 60, TRUE);
    const int W = desk.Width() - 150;
    const int Y = desk.Height() - 130;
    const int sliderWidth = WindowWidth(this, kSlider);
    const int comboWidth = WindowWidth(this, kCombo);
    MoveKeepingSize(this, IDOK, W - 220, Y);
    MoveKeepingSize(this, IDCANCEL, W - 120, Y);
    MoveKeepingSize(this, kSliderLabel, W - 580, Y);
    MoveKeepingSize(this, kSlider, W - 550, Y);
    MoveKeepingSize(this, kEcho, W - 535 + sliderWidth, Y);
    MoveKeepingSize(this, kCombo, W - 610 - comboWidth, Y);
    MoveKeepingSize(this, kComboLabel, W - 650 - comboWidth, Y);

    // The image at its own size or reduced to fit, never enlarged; the static
    // exactly as large as the shown image.
    if (CWnd* thumb = GetDlgItem(kThumb)) {
        CRect win, st;
        GetWindowRect(&win);
        thumb->GetWindowRect(&st);
        const int x = st.left - 75, y = st.top - 50;
        thumb->MoveWindow(x, y, win.Width() - 36, win.Height() - 100, TRUE);
        CQzImage* image = GetPreviewImage();
        if (image && image->width > 0 && image->height > 0) {
            CRect cr;
            thumb->GetClientRect(&cr);
            // The single-precision scale, multiplied in double.
            const double s0 = Scale(cr.Width(), cr.Height(), image->width, image->height);
            int dw = image->width, dh = image->height;
            if (s0 < 1.0) {
                dw = static_cast<int>(image->width * s0);
                dh = static_cast<int>(image->height * s0);
            }
            thumb->MoveWindow(x, y, dw, dh, TRUE);
        }
    }
    FreeCache();
    return TRUE;
}

void CSprayMoveDlg::OnDestroy()
{
    CEffectPreviewDlg::OnDestroy();
    FreeCache();
}

void CSprayMoveDlg::OnSelChangeDirection()
{
    m_direction = static_cast<CComboBox*>(GetDlgItem(kCombo))->GetCurSel();
    RequestRepaint();
}

void CSprayMoveDlg::DrawHint()
{
    if (m_direction != 5)
        return;
    CWnd* thumb = GetDlgItem(kThumb);
    if (!thumb)
        return;
    CRect cr;
    thumb->GetClientRect(&cr);
    if (CDC* dc = thumb->GetDC()) {
        dc->TextOut(2, cr.Height() - 20, kHint);
        thumb->ReleaseDC(dc);
    }
}

void CSprayMoveDlg::OnPaint()
{
    // The base draws the scaled image and, unless a click is under way, the
    // preview over it; the hint goes on top of either.
    CEffectPreviewDlg::OnPaint();
    DrawHint();
}

void CSprayMoveDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    CQzImage* image = GetPreviewImage();
    if (!image)
        return;
    // Image pixels to display pixels: the single-precision scale, multiplied in double.
    const double s = Scale(w, h, image->width, image->height);
    const int R = static_cast<int>(SliderPos(kSlider) * s);
    const int cx = static_cast<int>(m_centerX * s);
    const int cy = static_cast<int>(m_centerY * s);
    PreviewSprayMove(cx, cy, mem, area, w, h, R);
}

void CSprayMoveDlg::PreviewSprayMove(int cx, int cy, CDC* mem, CDC* area, int w, int h, int R)
{
    if (w <= 0 || h <= 0)
        return;
    const std::ptrdiff_t rowBytes = 3 * static_cast<std::ptrdiff_t>(w);
    if (!m_cachedPixels) {
        m_cachedPixels = new BYTE[static_cast<size_t>(rowBytes) * h];
        // Band by band on the row threads: the cache of a desktop-sized
        // image is fresh memory, which several threads fill sooner than one.
        // Cache rows [begin, end) are the static's rows h - end .. h - 1 - begin.
        ParallelRows(h, [&](int begin, int end) {
            previewarea::ReadRows(mem, h - end, w, end - begin, m_cachedPixels + (end - 1) * rowBytes, -rowBytes);
        });
    }
    crt::srand(0);

    const int hw = w / 2, hh = h / 2;
    int L = 0;
    switch (m_direction) {
    case 0:
    case 1: L = w; break;
    case 2:
    case 3: L = h; break;
    case 4: L = TruncDistance(hh, hw); break;
    default:
        L = std::max(std::max(TruncDistance(cx, cy), TruncDistance(w - cx, cy)),
                     std::max(TruncDistance(cx, h - cy), TruncDistance(w - cx, h - cy)));
        break;
    }
    // A scaled radius of 0, or no reach, shows the image unchanged (as R = 1).
    const bool spray = R >= 1 && L >= 1;
    // The result goes to the static a band of rows at a time, as bottom-up
    // 24-bit rows padded to 4 bytes, each row starting as the cache's; no
    // result of the whole image's size is needed.
    const std::ptrdiff_t bandStride = CQzImage::StrideFor(w);
    const int bandRows = std::min(h, kBandRows);
    std::vector<BYTE> band(static_cast<size_t>(bandStride) * bandRows);
    for (int y0 = 0; y0 < h; y0 += bandRows) {
        const int n = std::min(bandRows, h - y0);
        for (int y = y0; y < y0 + n; ++y) {
            BYTE* row = &band[(y - y0) * bandStride];
            std::memcpy(row, m_cachedPixels + y * rowBytes, static_cast<size_t>(rowBytes));
            if (!spray)
                continue;
            for (int x = 0; x < w; ++x) {
                const double d = crt::rand() % R - R / 2;
                int dx = 0, dy = 0;
                switch (m_direction) {
                case 0: dx = static_cast<int>(d * (w - x) / L); break;
                case 1: dx = static_cast<int>(d * x / L); break;
                case 2: dy = static_cast<int>(d * (h - y) / L); break;
                case 3: dy = static_cast<int>(d * y / L); break;
                default: {
                    const double u = m_direction == 4 ? hw - x : static_cast<double>(cx) - x;
                    const double v = m_direction == 4 ? hh - y : static_cast<double>(cy) - y;
                    if (u == 0.0 && v == 0.0)
                        continue;   // the centre keeps its colour
                    const double t = v / u;
                    const int D = TruncDistance(u, v);
                    if (std::fabs(t) < 1.0) {
                        dx = static_cast<int>(d * D / L);
                        dy = static_cast<int>(dx * t);
                    } else {
                        dy = static_cast<int>(d * D / L);
                        dx = static_cast<int>((1.0 / t) * dy);
                    }
                    break;
                }
                }
                const int cand[4][2] = {{y + dy, x + dx}, {y - dy, x + dx}, {y + dy, x - dx}, {y - dy, x - dx}};
                for (const auto& c : cand) {
                    if (c[0] >= 0 && c[0] < h && c[1] >= 0 && c[1] < w) {
                        std::memcpy(row + 3 * x, m_cachedPixels + c[0] * rowBytes + 3 * c[1], 3);
                        break;
                    }
                }
            }
        }
        // Result row y shows on the static's row h - 1 - y: the band's rows
        // y0 .. y0 + n - 1 are its rows h - y0 - n .. h - 1 - y0, bottom-up.
        previewarea::WriteRows(area, h - y0 - n, w, n, band.data() + (n - 1) * bandStride, -bandStride);
    }
}

// ---- the centre point (direction 5 only) ----------------------------------------------

void CSprayMoveDlg::OnLButtonDown(UINT, CPoint point)
{
    if (m_direction != 5)
        return;
    if (ThumbnailRect().PtInRect(point))
        SetCapture();
}

void CSprayMoveDlg::OnMouseMove(UINT, CPoint)
{
    if (m_direction == 5 && GetCapture() == this)
        RequestRepaint();
}

void CSprayMoveDlg::OnLButtonUp(UINT, CPoint point)
{
    if (m_direction != 5 || GetCapture() != this)
        return;
    ReleaseCapture();
    int x = 0, y = 0;
    if (!ThumbnailPointToImage(point, x, y))
        return;
    m_centerX = x;
    m_centerY = y;
    RequestRepaint();
}
