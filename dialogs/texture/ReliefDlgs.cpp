/*
 * Relief effect dialogs that share one flow. OnInitDialog sets the slider ranges. RunPreview reads
 * the slider positions and turns them into effect parameters, then calls a Preview routine. That
 * routine gives RunOnArea a lambda, which wraps the source and result buffers as a Plane and runs
 * the matching qzfx::relief rule. The pyramid and chocolate dialogs re-range their dependent
 * sliders when a size slider is released. The chocolate and cylinder dialogs read their radios at
 * paint time instead of through DDX.
 */
#include "dialogs/texture/ReliefDlgs.h"

#include <algorithm>

#include "dialogs/tone/PreviewArea.h"
#include "effects/Reliefs.h"
#include "image/QzImage.h"

using previewarea::Result;
using previewarea::RunOnArea;
using qzfx::relief::Plane;

namespace {

// TopDown and BottomUp choose the row order of the wrapped plane, which decides where each
// effect's rows and phases start.
Plane TopDown(const BYTE* src, BYTE* dst, int w, int h) { return previewarea::TopDown<Plane>(src, dst, w, h); }
Plane BottomUp(const BYTE* src, BYTE* dst, int w, int h) { return previewarea::BottomUp<Plane>(src, dst, w, h); }

}  // namespace

// ---- blinds -----------------------------------------------------------------------------

CBlindDlg::CBlindDlg(CWnd* pParent) : CEffectPreviewDlg(179, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}};
    // This dialog shows no wait cursor while it previews.
    m_waitCursor = false;
}

void CBlindDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_width);
    DDX_Slider(pDX, 1067, m_strength1);
    DDX_Slider(pDX, 1068, m_strength2);
}

BOOL CBlindDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // The stripe width runs from 10 to 150. Both strengths run from -255 to 255 and start at 30.
    SetSliders({{1066, 10, 150, 30}, {1067, -255, 255, 30}, {1068, -255, 255, 30}});
    static const char* const kCaptions[] = {
        "ブラインド（横方向）", "ブラインド（縦方向）", "ブラインド（左斜め)",
        "ブラインド（右斜め)", "ブラインド（縦横)",   "ブラインド（両斜め)",
    };
    // A mode outside 0..5 keeps the template caption and shows every control.
    if (m_mode >= 0 && m_mode <= 5) {
        SetWindowText(kCaptions[m_mode]);
        if (m_mode <= 3) {
            SetDlgItemText(1184, "明暗");
            // Single-direction modes hide the second strength's label, slider and echo.
            for (int id : {1204, 1068, 1057})
                GetDlgItem(id)->ShowWindow(SW_HIDE);
        } else {
            SetDlgItemText(1184, "明暗１");
            SetDlgItemText(1204, "明暗２");
        }
    }
    return TRUE;
}

void CBlindDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // The strength is in tenths, so slider 30 gives k1 = 3.0.
    const double k1 = SliderPos(1067) * 0.1;
    const double k2 = (m_mode == 4 || m_mode == 5) ? SliderPos(1068) * 0.1 : 0.0;
    PreviewBlind(mem, area, m_mode, SliderPos(1066), k1, k2, w, h);
}

void CBlindDlg::PreviewBlind(CDC* mem, CDC* area, int mode, int W, double k1, double k2, int w, int h)
{
    using qzfx::relief::Blind;
    using qzfx::relief::BlindPhase;
    // Any other mode leaves the area untouched.
    if (mode < 0 || mode > 5)
        return;
    RunOnArea(mem, area, w, h, Result::Zeroed, [&](BYTE* src, BYTE* dst) {
        // Rows counted from the bottom, the phases of the image operations
        // become those of the area: row from the top, x + (h - 1 - y), ...
        const Plane out = BottomUp(src, dst, w, h);
        // Modes 4 and 5 first stripe the source in place with k1. The second pass then reads that
        // striped source, so the two patterns stack.
        const Plane inPlace = BottomUp(src, src, w, h);
        switch (mode) {
        case 0: Blind(out, W, k1, BlindPhase::RowFromTop); break;
        case 1: Blind(out, W, k1, BlindPhase::Column); break;
        case 2: Blind(out, W, k1, BlindPhase::LeftDiagonal); break;
        case 3: Blind(out, W, k1, BlindPhase::RightDiagonal); break;
        case 4:
            Blind(inPlace, W, k1, BlindPhase::Column);
            Blind(out, W, k2, BlindPhase::RowFromTop);
            break;
        case 5:
            Blind(inPlace, W, k1, BlindPhase::LeftDiagonal);
            Blind(out, W, k2, BlindPhase::RightDiagonal);
            break;
        }
    });
}

// ---- button -----------------------------------------------------------------------------

CButtonEffectDlg::CButtonEffectDlg(CWnd* pParent) : CEffectPreviewDlg(180, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}};
    // The bevel is previewed on the whole image, not a region.
    m_previewKind = PreviewKind::WholeImage;
    m_originBy = OriginBy::None;
}

void CButtonEffectDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_height);
    DDX_Slider(pDX, 1067, m_leftRight);
    DDX_Slider(pDX, 1068, m_topBottom);
}

BOOL CButtonEffectDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    FitThumbnailToImage(15, 15, true);
    const CSize size = GetPreviewImageSize();
    const int side = std::min(size.cx, size.cy);
    // The height runs from 0 to half the smaller side and starts at a twentieth. For example, a
    // 400x300 image gives 0..150, starting at 15.
    SetSlider(1066, 0, side / 2, side / 20);
    SetSlider(1067, -255, 255, 128);
    SetSlider(1068, -255, 255, 128);
    return TRUE;
}

void CButtonEffectDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const CQzImage* image = GetPreviewImage();
    if (!image || image->width <= 0 || image->height <= 0)
        return;
    // The bevel height in thumbnail pixels: the single-precision scale, multiplied in double.
    const double s = Scale(w, h, image->width, image->height);
    // Slider 40 at scale 0.25 gives H = 10 thumbnail pixels.
    const int H = static_cast<int>(SliderPos(1066) * s);
    PreviewButton(mem, area, w, h, H, SliderPos(1067), SliderPos(1068));
}

void CButtonEffectDlg::PreviewButton(CDC* mem, CDC* area, int w, int h, int H, int leftRight, int topBottom)
{
    RunOnArea(mem, area, w, h, Result::Zeroed, [&](BYTE* src, BYTE* dst) {
        qzfx::relief::ButtonBevel(BottomUp(src, dst, w, h), H, leftRight, topBottom);
    });
}

// ---- pyramid ----------------------------------------------------------------------------

namespace {

// The apex sliders range over one to three block sizes.
void RangeApexSliders(CEffectPreviewDlg& dlg)
{
    // Block sliders count quarters, so the apex range p..3p is the middle half of a 4p block. For
    // example, p = 10 gives an apex range of 10..30 in a block of 40.
    const int p = dlg.SliderPos(1066);
    const int q = dlg.SliderPos(1067);
    dlg.Slider(1068)->SetRange(p, 3 * p, TRUE);
    dlg.Slider(1069)->SetRange(q, 3 * q, TRUE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPyramidDlg, CEffectPreviewDlg)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnRerangeSlider)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1067, OnRerangeSlider)
END_MESSAGE_MAP()

CPyramidDlg::CPyramidDlg(CWnd* pParent) : CEffectPreviewDlg(161, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}, {1069, 1061}};
    // The dialog's controls are disabled while the preview runs.
    m_disableWhilePreviewing = true;
}

void CPyramidDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_width);
    DDX_Slider(pDX, 1067, m_length);
    DDX_Slider(pDX, 1068, m_apexX);
    DDX_Slider(pDX, 1069, m_apexY);
}

BOOL CPyramidDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    for (int id : {1066, 1067})
        SetSlider(id, 1, 50, 10);
    // This must follow the block sliders' SetSlider calls because it reads their positions.
    RangeApexSliders(*this);
    // 20 lies inside the 10..30 range set for the starting block size of 10.
    Slider(1068)->SetPos(20);
    Slider(1069)->SetPos(20);
    return TRUE;
}

void CPyramidDlg::OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult)
{
    RangeApexSliders(*this);
    // The ranges are reset first, then the release is handled as for any other slider.
    OnReleasedCaptureSlider(pNMHDR, pResult);
}

void CPyramidDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // The block size is in quarters: slider 10 gives a block of 40 preview pixels.
    PreviewPyramid(mem, area, 4 * SliderPos(1066), 4 * SliderPos(1067), SliderPos(1068), SliderPos(1069), w, h);
}

void CPyramidDlg::PreviewPyramid(CDC* mem, CDC* area, int W, int L, int ax, int ay, int w, int h)
{
    // Rows from the top: the blocks sit from the area's top-left, the upper
    // faces are collected first and the apex is measured from the bottom.
    RunOnArea(mem, area, w, h, Result::CopyOfSource,
              [&](BYTE* src, BYTE* dst) { qzfx::relief::Pyramid(TopDown(src, dst, w, h), W, L, ax, L - ay); });
}

// ---- plate chocolate --------------------------------------------------------------------

namespace {

// Slider 1070 echoes as a fraction in both the chocolate and the cylinder dialogs.
std::string FractionEcho(int pos) { return std::to_string(pos) + "分の１"; }

}  // namespace

BEGIN_MESSAGE_MAP(CChocolateDlg, CEffectPreviewDlg)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1066, OnRerangeSlider)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1067, OnRerangeSlider)
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRefreshPreview)
END_MESSAGE_MAP()

CChocolateDlg::CChocolateDlg(CWnd* pParent) : CEffectPreviewDlg(150, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}, {1069, 1061}, {1070, 1062}};
}

void CChocolateDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_width);
    DDX_Slider(pDX, 1067, m_length);
    DDX_Slider(pDX, 1068, m_depth);
    DDX_Slider(pDX, 1069, m_shade);
    DDX_Slider(pDX, 1070, m_divisor);
    DDX_Radio(pDX, 1059, m_feed);
}

BOOL CChocolateDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // The starting bar is 50x40 with depth 10. The depth range is only narrowed once a bar slider
    // is released.
    SetSliders({{1066, 3, 300, 50}, {1067, 3, 300, 40}, {1068, 0, 20, 10}, {1069, -255, 255, 50}, {1070, 1, 10, 1}});
    CheckRadioButton(1059, 1060, 1059);
    return TRUE;
}

void CChocolateDlg::OnRerangeSlider(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The depth is capped at half the smaller bar side. For example, 50x40 gives a depth range of
    // 0..20.
    const int p = std::min(SliderPos(1066), SliderPos(1067));
    Slider(1068)->SetRange(0, p / 2, TRUE);
    OnReleasedCaptureSlider(pNMHDR, pResult);
}

std::string CChocolateDlg::FormatEcho(int sliderId, int pos)
{
    return sliderId == 1070 ? FractionEcho(pos) : CEffectPreviewDlg::FormatEcho(sliderId, pos);
}

void CChocolateDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int S = SliderPos(1069);
    // One shade slider drives both light and dark. The stagger slider is passed negated.
    PreviewChocolate(mem, area, SliderPos(1066), SliderPos(1067), SliderPos(1068), S, S, -SliderPos(1070), w, h);
}

void CChocolateDlg::PreviewChocolate(CDC* mem, CDC* area, int W, int L, int D, int light, int dark, int stagger,
                                     int w, int h)
{
    // The feed is vertical whenever radio 1059 is not checked.
    const bool vertical = IsDlgButtonChecked(1059) != BST_CHECKED;
    // The stagger arrives negated; the lattice takes the count itself.
    RunOnArea(mem, area, w, h, Result::CopyOfSource, [&](BYTE* src, BYTE* dst) {
        // Negating again gives the count back. For example, slider 3 passes -3, and this passes 3.
        qzfx::relief::PreviewChocolateLattice(BottomUp(src, dst, w, h), W, L, D, light, dark, -stagger, vertical);
    });
}

// ---- cylinder ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCylinderDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1072, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRadioRepaint)
    ON_BN_CLICKED(1073, OnRadioRepaint)
END_MESSAGE_MAP()

CCylinderDlg::CCylinderDlg(CWnd* pParent) : CEffectPreviewDlg(151, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}, {1069, 1061}, {1070, 1062}};
}

void CCylinderDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_width);
    DDX_Slider(pDX, 1067, m_length);
    DDX_Slider(pDX, 1068, m_light);
    DDX_Slider(pDX, 1069, m_shade);
    DDX_Slider(pDX, 1070, m_divisor);
    DDX_Radio(pDX, 1059, m_feed);
    DDX_Radio(pDX, 1072, m_roundness);
}

BOOL CCylinderDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // The shade slider runs from 0 to 255 and is read in tenths in RunPreview.
    SetSliders({{1066, 1, 300, 100}, {1067, 1, 300, 50}, {1068, 0, 255, 100}, {1069, 0, 255, 50}, {1070, 1, 10, 1}});
    CheckRadioButton(1059, 1060, 1059);
    CheckRadioButton(1072, 1073, 1072);
    return TRUE;
}

// UpdateWindow after the request paints immediately instead of waiting for the next idle paint.
void CCylinderDlg::OnRadioRepaint()
{
    RequestRepaint();
    UpdateWindow();
}

std::string CCylinderDlg::FormatEcho(int sliderId, int pos)
{
    return sliderId == 1070 ? FractionEcho(pos) : CEffectPreviewDlg::FormatEcho(sliderId, pos);
}

void CCylinderDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    int roundness;
    // If neither roundness radio is checked, no preview is drawn.
    if (IsDlgButtonChecked(1072) == BST_CHECKED)
        roundness = 0;
    else if (IsDlgButtonChecked(1073) == BST_CHECKED)
        roundness = 1;
    else
        return;
    // Shade slider 50 gives a shade of 5.0.
    PreviewCylinder(mem, area, SliderPos(1066), SliderPos(1067), static_cast<double>(SliderPos(1068)),
                    0.1 * SliderPos(1069), w, h, roundness, -SliderPos(1070));
}

void CCylinderDlg::PreviewCylinder(CDC* mem, CDC* area, int W, int L, double light, double shade, int w, int h,
                                   int roundness, int stagger)
{
    const bool vertical = IsDlgButtonChecked(1059) != BST_CHECKED;
    RunOnArea(mem, area, w, h, Result::CopyOfSource, [&](BYTE* src, BYTE* dst) {
        // Unlike the chocolate lattice, the cylinder plane counts rows from the top.
        qzfx::relief::PreviewCylinderLattice(TopDown(src, dst, w, h), W, L, light, shade, roundness != 0, -stagger,
                                             vertical);
    });
}
