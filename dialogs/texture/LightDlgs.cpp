/*
 * Dialogs for the glow and glint effects, the light source or picture frame, and the metal effect,
 * each built on CEffectPreviewDlg with its sliders, echo labels and a RunPreview that redraws the
 * previewed block. The glow and glint dialogs share one class that differs only in its list of
 * opening angles, which fixes how many angle sliders sit between the radius slider and the
 * threshold slider. Their previews read the block top-down, diffuse bright pixels with the light
 * rules and advance the dialog's bar from the rules' per-row callback. The light-source dialog
 * keeps a light position in image pixels, set by a press on the thumbnail and the release, scales
 * it to preview pixels and draws a bottom-up block.
 */
#include "dialogs/texture/LightDlgs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dialogs/tone/PreviewArea.h"
#include "dialogs/tone/PreviewOps.h"
#include "effects/EffectCommon.h"
#include "effects/LightRules.h"
#include "effects/Reliefs.h"
#include "image/QzImage.h"

using previewarea::BottomUp;
using previewarea::Result;
using previewarea::RunOnArea;
using previewarea::TopDown;

namespace {

// The radius, size and gloss constants share id 1066 because each belongs to a different dialog
// template.
constexpr int kRadiusSlider = 1066;
constexpr int kSizeSlider = 1066;
constexpr int kSpreadSlider = 1067;
constexpr int kGlossSlider = 1066;
constexpr int kColorButton = 1057;
constexpr int kSwatch = 1048;

// One step of the dialog's bar, as the light rules report their rows.
void StepBar(void* ctx) { StepProgress(static_cast<CProgressCtrl*>(ctx)); }

}  // namespace

// ---- glow and glints -------------------------------------------------------------------

CLightDiffusionDlg::CLightDiffusionDlg(UINT templateId, std::vector<int> initialAngles, CWnd* pParent)
    : CEffectPreviewDlg(templateId, pParent), m_initialAngles(std::move(initialAngles))
{
    // Five echo labels serve at most five sliders: radius, up to three angles and threshold, so
    // the snow dialog's three angles fill the table exactly and more angles would need more
    // entries.
    static const int kEchoes[] = {1055, 1056, 1057, 1061, 1062};
    // Radius and threshold plus one slider per angle, e.g. two angles give sliders 1066 to 1069.
    const int sliders = 2 + static_cast<int>(m_initialAngles.size());
    for (int i = 0; i < sliders; ++i)
        m_sliderEchoes.push_back({1066 + i, kEchoes[i]});
    m_hasProgress = true;
    m_previewCheck = PreviewCheck::StartsCleared;
    m_disableWhilePreviewing = true;
}

void CLightDiffusionDlg::DoDataExchange(CDataExchange* pDX)
{
    // The base exchange runs first, then the radius, each angle member in slider order, and the
    // threshold, which always sits just after the last angle slider.
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, kRadiusSlider, m_radius);
    const std::vector<int*> angles = AngleMembers();
    for (std::size_t i = 0; i < angles.size(); ++i)
        DDX_Slider(pDX, 1067 + static_cast<int>(i), *angles[i]);
    DDX_Slider(pDX, ThresholdSlider(), m_threshold);
}

BOOL CLightDiffusionDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // Radius opens at 20 in 1..150, each angle at its opening value in -90..90, and the threshold
    // at 255 in 0..255.
    SetSlider(kRadiusSlider, 1, 150, 20);
    for (std::size_t i = 0; i < m_initialAngles.size(); ++i)
        SetSlider(1067 + static_cast<int>(i), -90, 90, m_initialAngles[i]);
    SetSlider(ThresholdSlider(), 0, 255, 255);
    return TRUE;
}

std::string CLightDiffusionDlg::FormatEcho(int sliderId, int pos)
{
    // Only the angle sliders get the degree sign: for the snow dialog 1067 to 1069 do, while
    // radius 1066 and threshold 1070 show the bare number.
    if (sliderId >= 1067 && sliderId < ThresholdSlider())
        return std::to_string(pos) + "°";
    return std::to_string(pos);
}

void CLightDiffusionDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int r = SliderPos(kRadiusSlider);
    const int t = SliderPos(ThresholdSlider());
    // No angles means the glow, which diffuses over the whole disc rather than along glints.
    if (m_initialAngles.empty()) {
        PreviewCloud(mem, area, r, t, w, h);
        return;
    }
    // The block's rows run from the top: the angles are negated.
    std::vector<int> angles;
    for (std::size_t i = 0; i < m_initialAngles.size(); ++i)
        angles.push_back(-SliderPos(1067 + static_cast<int>(i)));
    PreviewGlint(mem, area, r, angles, t, w, h);
}

namespace {

void DiffuseBlock(CDC* mem, CDC* area, int r, int t, const std::vector<double>& thetas, int w, int h,
                  CProgressCtrl* bar)
{
    // The block is run with Result::CopyOfSource and read from the top, as the header's rule for
    // these previews requires.
    RunOnArea(mem, area, w, h, Result::CopyOfSource, [&](BYTE* src, BYTE* dst) {
        auto p = TopDown<qzfx::light::Plane>(src, dst, w, h);
        // The rules call StepBar once per row with the bar as context, and StepBar casts the
        // context back to the progress control.
        p.step = &StepBar;
        p.ctx = bar;
        // An empty angle list passes a null pointer and a count of 0 to GlowOffsets, the case the
        // glow relies on.
        const int count = static_cast<int>(thetas.size());
        qzfx::light::Diffuse(p, r, qzfx::ClampInt(t),
                             qzfx::light::GlowOffsets(r, count ? thetas.data() : nullptr, count));
    });
}

}  // namespace

void CLightDiffusionDlg::PreviewCloud(CDC* mem, CDC* area, int r, int t, int w, int h)
{
    DiffuseBlock(mem, area, r, t, {}, w, h, GetProgressBar());
}

void CLightDiffusionDlg::PreviewGlint(CDC* mem, CDC* area, int r, const std::vector<int>& angles, int t, int w,
                                      int h)
{
    std::vector<double> thetas;
    // Each angle becomes a double for the offsets; the glint routine takes them already negated by
    // RunPreview.
    for (int a : angles)
        thetas.push_back(a * qzfx::kPi * qzfx::kDegToRad);
    DiffuseBlock(mem, area, r, t, thetas, w, h, GetProgressBar());
}

// Each dialog fixes its template and its opening angles, for example the cross opens with sliders
// at 45 and -45 and its threshold slider on 1069.
CCloudDlg::CCloudDlg(CWnd* pParent) : CLightDiffusionDlg(160, {}, pParent) {}
CLightLineDlg::CLightLineDlg(CWnd* pParent) : CLightDiffusionDlg(157, {0}, pParent) {}
CLightCrossDlg::CLightCrossDlg(CWnd* pParent) : CLightDiffusionDlg(158, {45, -45}, pParent) {}
CLightSnowDlg::CLightSnowDlg(CWnd* pParent) : CLightDiffusionDlg(159, {-30, 30, 90}, pParent) {}

// ---- light source -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLightSourceDlg, CEffectPreviewDlg)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_BN_CLICKED(kColorButton, OnColorButton)
END_MESSAGE_MAP()

CLightSourceDlg::CLightSourceDlg(CWnd* pParent) : CEffectPreviewDlg(174, pParent)
{
    // The light dialog echoes size on 1055 and spread on 1056, and previews the whole image with
    // no origin of its own.
    m_sliderEchoes = {{kSizeSlider, 1055}, {kSpreadSlider, 1056}};
    m_previewKind = PreviewKind::WholeImage;
    m_originBy = OriginBy::None;
}

// Mode 0 and 1 have their own keys, and every other mode, negative ones included, reads and writes
// the frame's key.
const char* CLightSourceDlg::ColorKey(int mode)
{
    switch (mode) {
    case 0:
        return "Light1_kyu";
    case 1:
        return "Light1_cross";
    default:
        return "Light1_gaku";
    }
}

void CLightSourceDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, kSizeSlider, m_size);
    DDX_Slider(pDX, kSpreadSlider, m_spread);
}

BOOL CLightSourceDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    static const char* const kTitles[] = {"光源を追加（球体）", "光源を追加（クロスレーザー）", "額縁"};
    // A mode outside 0..2 keeps the template's title but is still treated as a light rather than a
    // frame below.
    if (m_mode >= 0 && m_mode <= 2)
        SetWindowText(kTitles[m_mode]);
    if (m_mode == 2) {
        SetDlgItemText(1185, "額縁の幅");
        SetDlgItemText(1204, "額縁の色");
        // The frame uses only a width, so it hides the spread slider 1067, its echo 1056 and the
        // label 1184.
        for (int id : {kSpreadSlider, 1056, 1184})
            if (CWnd* item = GetDlgItem(id))
                item->ShowWindow(SW_HIDE);
    } else {
        SetDlgItemText(1185, "光源の大きさ");
        SetDlgItemText(1184, "拡散範囲");
        SetDlgItemText(1204, "光源の色");
    }
    // The colour is read from the profile key of the current mode, white when absent, and split
    // into the bytes the preview uses.
    m_color = StoredColor(ColorKey(m_mode), 0x00FFFFFF);
    SplitColor(m_color, m_red, m_green, m_blue);

    const CSize size = GetPreviewImageSize();
    const int iw = size.cx, ih = size.cy;
    // The light opens at the image centre, e.g. (400, 300) on an 800 x 600 image.
    m_lightX = iw / 2;
    m_lightY = ih / 2;
    // At least a pixel each way, so the scale of a release is never 0.
    FitThumbnailToImage(30, 30, true);
    if (m_mode == 2) {
        // The frame's width goes up to half the shorter side: on 800 x 600, m is 600, giving
        // 0..300 at 30.
        const int m = iw > ih ? ih : iw;
        SetSlider(kSizeSlider, 0, m / 2, m / 20);
    } else {
        // The light's lengths follow the image diagonal: on 800 x 600, d is 1000, so size runs
        // 0..100 at 50 and spread 0..1000 at 500.
        const int d = static_cast<int>(std::sqrt(static_cast<double>(iw) * iw + static_cast<double>(ih) * ih));
        SetSlider(kSizeSlider, 0, d / 10, d / 20);
        SetSlider(kSpreadSlider, 0, d, d / 2);
    }
    return TRUE;
}

void CLightSourceDlg::OnPaint()
{
    CEffectPreviewDlg::OnPaint();
    PaintColorSwatch(kSwatch, m_color);
}

void CLightSourceDlg::OnLButtonDown(UINT, CPoint point)
{
    // Capture is taken only for a press on the thumbnail, so a release counts only after such a
    // press.
    if (ThumbnailRect().PtInRect(point))
        SetCapture();
}

void CLightSourceDlg::OnLButtonUp(UINT, CPoint point)
{
    // A release without our capture, such as one after a press outside the thumbnail, is ignored.
    if (GetCapture() != this)
        return;
    ReleaseCapture();
    int x = 0, y = 0;
    // When the point cannot be mapped to the image, the light keeps its old position.
    if (!ThumbnailPointToImage(point, x, y))
        return;
    m_lightX = x;
    m_lightY = y;
    RequestRepaint();
}

void CLightSourceDlg::OnColorButton()
{
    // The same per-mode key as OnInitDialog, so each mode keeps its own colour.
    ChooseColor(ColorKey(m_mode), 0x00FFFFFF, m_color, m_red, m_green, m_blue);   // stores the colour and repaints
}

void CLightSourceDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // Image pixels to preview pixels: the single-precision scale, multiplied in double.
    const double s = ThumbnailScale();
    // Each image length is scaled on its own, e.g. with a scale of 0.25 a light at x 400 becomes
    // preview x 100.
    const auto scaled = [s](int v) { return TruncToInt(v * s); };
    const int size = SliderPos(kSizeSlider);
    // The frame takes only the scaled width and the colour; position and spread play no part.
    if (m_mode == 2) {
        PreviewFrame(mem, area, w, h, scaled(size), m_red, m_green, m_blue);
        return;
    }
    const int spread = SliderPos(kSpreadSlider);
    // Mode 1 draws the cross laser and every other mode the round light.
    if (m_mode == 1)
        PreviewCrossLaser(mem, area, w, h, scaled(m_lightX), scaled(m_lightY), scaled(spread), scaled(size), m_red,
                          m_green, m_blue);
    else
        PreviewSphereLight(mem, area, w, h, scaled(m_lightX), scaled(m_lightY), scaled(spread), scaled(size), m_red,
                           m_green, m_blue);
}

namespace {

// The block with row 0 at its bottom edge.
void LightBlock(CDC* mem, CDC* area, int w, int h, bool cross, int x, int y, int spread, int size, BYTE red,
                BYTE green, BYTE blue)
{
    // Result::Zeroed, and BottomUp so that y counts from the bottom edge like the stored light
    // position.
    RunOnArea(mem, area, w, h, Result::Zeroed, [&](BYTE* src, BYTE* dst) {
        qzfx::light::LightSource(BottomUp<qzfx::light::Plane>(src, dst, w, h), cross, x, y, spread, size, red, green,
                                 blue);
    });
}

}  // namespace

void CLightSourceDlg::PreviewSphereLight(CDC* mem, CDC* area, int w, int h, int x, int y, int spread, int size,
                                         BYTE red, BYTE green, BYTE blue)
{
    LightBlock(mem, area, w, h, false, x, y, spread, size, red, green, blue);
}

void CLightSourceDlg::PreviewCrossLaser(CDC* mem, CDC* area, int w, int h, int x, int y, int spread, int size,
                                        BYTE red, BYTE green, BYTE blue)
{
    LightBlock(mem, area, w, h, true, x, y, spread, size, red, green, blue);
}

void CLightSourceDlg::PreviewFrame(CDC* mem, CDC* area, int w, int h, int width, BYTE red, BYTE green, BYTE blue)
{
    RunOnArea(mem, area, w, h, Result::Zeroed, [&](BYTE* src, BYTE* dst) {
        // The frame uses the same bottom-up block with Result::Zeroed, but with the relief rules'
        // plane type.
        qzfx::relief::PictureFrame(BottomUp<qzfx::relief::Plane>(src, dst, w, h), width, red, green, blue);
    });
}

// ---- metal ------------------------------------------------------------------------------

CMetalDlg::CMetalDlg(CWnd* pParent) : CEffectPreviewDlg(176, pParent)
{
    // The single gloss slider echoes on 1055.
    m_sliderEchoes = {{kGlossSlider, 1055}};
}

void CMetalDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, kGlossSlider, m_gloss);
}

BOOL CMetalDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // Modes other than 0 and 1 keep the template's title.
    if (m_mode == 1)
        SetWindowText("金属（グレー）");
    else if (m_mode == 0)
        SetWindowText("金属（カラー）");
    // Gloss opens at 10, the low end of 10..70.
    SetSlider(kGlossSlider, 10, 70, 10);
    return TRUE;
}

// The echo shows the position less 10, so the slider reads 0..60.
std::string CMetalDlg::FormatEcho(int, int pos) { return std::to_string(pos - 10); }

void CMetalDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // The curve factor runs opposite to the slider: gloss 10 gives 70 and gloss 70 gives 10, and
    // mode 1 passes true to grey the region first.
    PreviewToneCurve(mem, area, 80 - SliderPos(kGlossSlider), w, h, m_mode == 1);
}
