#include "dialogs/texture/RollDlg.h"

#include <cmath>
#include <vector>

#include "dialogs/texture/CellPreview.h"
#include "effects/EffectCommon.h"
#include "image/QzImage.h"

namespace {

constexpr double kTwoPi = 2 * qzfx::kPi;
constexpr double kPerDegree = 0.002777777777777778;   // 1/360

const char* ColorKey(int mode) { return mode == 3 ? "kaiten_h" : "kaiten_v"; }

// Where each of the n output positions of a line turned about its middle
// takes its value: source position src[i] plus shift[i], or the background
// where src[i] is -1. With d = n div 2 and g = trunc(d cos theta) the near
// half d - g .. d - 1 reads trunc(d - (d - i) / cos theta) and gains
// o sin theta (d - u); position d is kept; the far half d + 1 .. n + g - d - 1
// reads trunc(d + (i - d) / cos theta) and loses o sin theta (u - d).
struct TurnedLine {
    std::vector<int> src;
    std::vector<double> shift;
};

TurnedLine TurnLine(int n, double o, int angle)
{
    TurnedLine line{std::vector<int>(static_cast<std::size_t>(n), -1), std::vector<double>(static_cast<std::size_t>(n), 0.0)};
    const double theta = angle * qzfx::kPi * qzfx::kDegToRad;
    const double cs = std::cos(theta), sn = std::sin(theta);
    const int d = n / 2;
    const int g = static_cast<int>(d * cs);
    auto clampIndex = [n](double v) {
        const int u = static_cast<int>(v);
        return u < 0 ? 0 : (u > n - 1 ? n - 1 : u);
    };
    for (int k = g; k >= 1; --k) {
        const int u = clampIndex(d - k / cs);
        line.src[static_cast<std::size_t>(d - k)] = u;
        line.shift[static_cast<std::size_t>(d - k)] = o * sn * (d - u);
    }
    line.src[static_cast<std::size_t>(d)] = d;
    for (int v = d + 1; v <= n + g - d - 1; ++v) {
        const int u = clampIndex(d + (v - d) / cs);
        line.src[static_cast<std::size_t>(v)] = u;
        line.shift[static_cast<std::size_t>(v)] = -(o * sn * (u - d));
    }
    return line;
}

// Where each position of a line of n rolled onto a cylinder takes its value:
// source position src[k] plus shift[k]. The roll has 2f positions, f =
// trunc(n / 2 pi) (none when f is 0); with theta = acos(1 - k / f) position k
// reads (o + trunc(n theta / 2 pi + 0.5)) mod n, o = trunc(c s), and is
// shaded by -((f - f sin theta) / s) b.
struct RolledLine {
    std::vector<int> src;
    std::vector<double> shift;
};

RolledLine RollLine(int n, double s, double b, int c)
{
    RolledLine line;
    const int f = static_cast<int>(n / kTwoPi);
    if (f <= 0)
        return line;
    const int o = static_cast<int>(c * s);
    for (int k = 0; k < 2 * f; ++k) {
        const double theta = std::acos(1.0 - static_cast<double>(k) / f);
        const long long t = o + static_cast<long long>(theta * n / kTwoPi + 0.5);
        line.src.push_back(static_cast<int>(((t % n) + n) % n));
        line.shift.push_back(-(((f - f * std::sin(theta)) / s) * b));
    }
    return line;
}

// Each channel plus the shift, truncated and clamped.
void PutShifted(BYTE* out, const BYTE* in, double shift)
{
    for (int c = 0; c < 3; ++c)
        out[c] = qzfx::TruncClamp(in[c] + shift);
}

void PutBackground(BYTE* out, COLORREF colour)
{
    out[0] = GetBValue(colour);
    out[1] = GetGValue(colour);
    out[2] = GetRValue(colour);
}

}  // namespace

BEGIN_MESSAGE_MAP(CRollDlg, CEffectPreviewDlg)
    ON_WM_PAINT()
    ON_BN_CLICKED(1059, OnColorButton)
END_MESSAGE_MAP()

CRollDlg::CRollDlg(CWnd* pParent) : CEffectPreviewDlg(198, pParent)
{
    m_previewKind = PreviewKind::WholeImage;
    // The static shows the roll alone (2f columns or rows), not the picture
    // beside it.
    m_drawImageInThumbnail = false;
    m_originBy = OriginBy::None;
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}};
}

void CRollDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_shade);
    DDX_Slider(pDX, 1067, m_angle);
}

BOOL CRollDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    FitThumbnailToImage(12, 12);
    if (m_mode == 1 || m_mode == 2) {
        SetWindowText(m_mode == 1 ? "ロール（水平）" : "ロール（垂直）");
        SetSliders({{1066, -100, 100, 0}, {1067, 0, 360, 0}});
        for (int id : {1059, 1206, 1048})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    } else if (m_mode == 3 || m_mode == 4) {
        SetWindowText(m_mode == 3 ? "回転（水平）" : "回転（垂直）");
        SetSliders({{1066, 0, 100, 30}, {1067, -89, 89, 45}});
        m_color = StoredColor(ColorKey(m_mode), 0x00FFFFFF);
    }
    return TRUE;
}

// The swatch first (inside its frame; nothing shows while it is hidden),
// then the preview.
void CRollDlg::OnPaint()
{
    PaintColorSwatch(1048, m_color);
    CEffectPreviewDlg::OnPaint();
}

void CRollDlg::OnColorButton()
{
    if (m_mode != 3 && m_mode != 4)
        return;
    m_color = StoredColor(ColorKey(m_mode), 0x00FFFFFF);
    ChooseColor(ColorKey(m_mode), 0x00FFFFFF, m_color);   // stores the colour and repaints
}

void CRollDlg::RunPreview(CDC* mem, CDC* area, int, int)
{
    const CQzImage* image = GetPreviewImage();
    if (!image || image->width <= 0 || image->height <= 0)
        return;
    const double s = ThumbnailScale();
    const int W = image->width, H = image->height;
    const int w = static_cast<int>(W * s), h = static_cast<int>(H * s);
    const int A = SliderPos(1067), S = SliderPos(1066);
    if (m_mode == 1)
        PreviewRollHorizontal(mem, area, s, w, h, (-static_cast<double>(S) / W) * 30,
                              static_cast<int>(A * W * kPerDegree));
    else if (m_mode == 2)
        PreviewRollVertical(mem, area, s, w, h, (-static_cast<double>(S) / H) * 30,
                            static_cast<int>(A * H * kPerDegree));
    else if (m_mode == 3)
        PreviewRotateHorizontal(mem, area, s, w, h, 10.0 * S, A, m_color);
    else if (m_mode == 4)
        PreviewRotateVertical(mem, area, s, w, h, -10.0 * S, A, m_color);
}

void CRollDlg::PreviewRollHorizontal(CDC* mem, CDC* area, double s, int w, int h, double b, int c)
{
    // The roll fills the first 2f columns.
    const RolledLine line = RollLine(w, s, b, c);
    const int cols = static_cast<int>(line.src.size());
    if (cols == 0 || h <= 0)
        return;
    const std::vector<BYTE> a = cellpreview::ReadArea(mem, w, h);
    std::vector<BYTE> roll(static_cast<std::size_t>(cols) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < cols; ++k)
            PutShifted(&roll[(static_cast<std::size_t>(y) * cols + k) * 3],
                       &a[(static_cast<std::size_t>(y) * w + line.src[k]) * 3], line.shift[k]);
    cellpreview::WriteArea(area, roll, cols, h);
}

void CRollDlg::PreviewRollVertical(CDC* mem, CDC* area, double s, int w, int h, double b, int c)
{
    // The roll fills the first 2f rows.
    const RolledLine line = RollLine(h, s, b, c);
    const int rows = static_cast<int>(line.src.size());
    if (rows == 0 || w <= 0)
        return;
    const std::vector<BYTE> a = cellpreview::ReadArea(mem, w, h);
    std::vector<BYTE> roll(static_cast<std::size_t>(w) * rows * 3);
    for (int k = 0; k < rows; ++k)
        for (int x = 0; x < w; ++x)
            PutShifted(&roll[(static_cast<std::size_t>(k) * w + x) * 3],
                       &a[(static_cast<std::size_t>(line.src[k]) * w + x) * 3], line.shift[k]);
    cellpreview::WriteArea(area, roll, w, rows);
}

void CRollDlg::PreviewRotateHorizontal(CDC* mem, CDC* area, double, int w, int h, double x, int angle,
                                       COLORREF background)
{
    previewarea::RunOnArea(mem, area, w, h, previewarea::Result::Zeroed, [&](const BYTE* a, BYTE* o) {
        const TurnedLine line = TurnLine(w, x / w, angle);
        for (int y = 0; y < h; ++y) {
            const BYTE* in = a + static_cast<std::size_t>(y) * w * 3;
            BYTE* out = o + static_cast<std::size_t>(y) * w * 3;
            for (int i = 0; i < w; ++i) {
                const int u = line.src[static_cast<std::size_t>(i)];
                if (u < 0)
                    PutBackground(out + 3 * i, background);
                else
                    PutShifted(out + 3 * i, in + 3 * u, line.shift[static_cast<std::size_t>(i)]);
            }
        }
    });
}

void CRollDlg::PreviewRotateVertical(CDC* mem, CDC* area, double, int w, int h, double x, int angle,
                                     COLORREF background)
{
    previewarea::RunOnArea(mem, area, w, h, previewarea::Result::Zeroed, [&](const BYTE* a, BYTE* o) {
        const TurnedLine line = TurnLine(h, x / h, angle);
        for (int i = 0; i < h; ++i) {
            const int u = line.src[static_cast<std::size_t>(i)];
            BYTE* out = o + static_cast<std::size_t>(i) * w * 3;
            for (int c = 0; c < w; ++c) {
                if (u < 0)
                    PutBackground(out + 3 * c, background);
                else
                    PutShifted(out + 3 * c, a + (static_cast<std::size_t>(u) * w + c) * 3,
                               line.shift[static_cast<std::size_t>(i)]);
            }
        }
    });
}
