#include "dialogs/texture/RollDlg.h"

#include <cmath>
#include <vector>

#include "dialogs/texture/CellPreview.h"
#include "effects/EffectCommon.h"
#include "image/QzImage.h"

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979;
constexpr double kPerDegree = 0.002777777777777778;   // 1/360

}  // namespace

CRollDlg::CRollDlg(CWnd* pParent) : CEffectPreviewDlg(198, pParent)
{
    m_previewKind = PreviewKind::WholeImage;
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
        auto* shade = static_cast<CSliderCtrl*>(GetDlgItem(1066));
        auto* angle = static_cast<CSliderCtrl*>(GetDlgItem(1067));
        shade->SetRange(-100, 100, TRUE);
        shade->SetPos(0);
        angle->SetRange(0, 360, TRUE);
        angle->SetPos(0);
        for (int id : {1059, 1206, 1048})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    return TRUE;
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
}

void CRollDlg::PreviewRollHorizontal(CDC* mem, CDC* area, double s, int w, int h, double b, int c)
{
    const int f = static_cast<int>(w / kTwoPi);
    if (f <= 0 || h <= 0)
        return;
    const std::vector<BYTE> a = cellpreview::ReadArea(mem, w, h);
    const int o = static_cast<int>(c * s);
    for (int k = 0; k < 2 * f; ++k) {
        const double theta = std::acos(1.0 - static_cast<double>(k) / f);
        const long long t = o + static_cast<long long>(theta * w / kTwoPi + 0.5);
        const int u = static_cast<int>(((t % w) + w) % w);
        const double d = ((f - f * std::sin(theta)) / s) * b;
        for (int y = 0; y < h; ++y) {
            const BYTE* p = &a[(static_cast<std::size_t>(y) * w + u) * 3];
            area->SetPixelV(k, y, RGB(qzfx::TruncClamp(p[2] - d), qzfx::TruncClamp(p[1] - d), qzfx::TruncClamp(p[0] - d)));
        }
    }
}

void CRollDlg::PreviewRollVertical(CDC* mem, CDC* area, double s, int w, int h, double b, int c)
{
    const int f = static_cast<int>(h / kTwoPi);
    if (f <= 0 || w <= 0)
        return;
    const std::vector<BYTE> a = cellpreview::ReadArea(mem, w, h);
    const int o = static_cast<int>(s * c);
    for (int k = 0; k < 2 * f; ++k) {
        const double theta = std::acos(1.0 - static_cast<double>(k) / f);
        const long long t = o + static_cast<long long>(h * theta / kTwoPi + 0.5);
        const int r = static_cast<int>(((t % h) + h) % h);
        const double d = b * ((f - f * std::sin(theta)) / s);
        for (int x = 0; x < w; ++x) {
            const BYTE* p = &a[(static_cast<std::size_t>(r) * w + x) * 3];
            area->SetPixelV(x, k, RGB(qzfx::TruncClamp(p[2] - d), qzfx::TruncClamp(p[1] - d), qzfx::TruncClamp(p[0] - d)));
        }
    }
}
