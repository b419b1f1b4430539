/*
 * This dialog handles the two-colour filter, the gradients and the two-colour prints, and each
 * mode is one row of kModes. OnInitDialog titles the window from the row, checks the white base
 * for gradients or hides the base controls otherwise, and loads both colours from the profile; the
 * colour buttons choose them again. RunPreview dispatches on the row's kind. Filter and print
 * modes preview the two-colour filter, while gradients draw the row's shape around the row's
 * point, using the checked base.
 */
#include "dialogs/tone/TwoColorFilterDlg.h"

#include <vector>

#include "dialogs/tone/ToneDlgSupport.h"

using qzfx::GradientShape;
using Kind = CTwoColorFilterDlg::Kind;
using Across = CTwoColorFilterDlg::Across;
using Upright = CTwoColorFilterDlg::Upright;

namespace {

// Mode reaches these rows at m_mode - 1. RunPreview reads shape, across and upright only for
// Kind::Gradient rows.
const CTwoColorFilterDlg::ModeInfo kModes[18] = {
    {"カラーフィルタ（２色指定）", Kind::Filter, GradientShape::LeftRight, false, Across::Left, Upright::Top},
    {"グラデーション（左から右へ）", Kind::Gradient, GradientShape::LeftRight, false, Across::Left, Upright::Top},
    {"グラデーション（上から下へ）", Kind::Gradient, GradientShape::TopBottom, false, Across::Left, Upright::Top},
    {"グラデーション（中心から円周へ）", Kind::Gradient, GradientShape::Radial, true, Across::Centre, Upright::Centre},
    {"グラデーション（右下中心の円）", Kind::Gradient, GradientShape::Radial, true, Across::Right, Upright::Bottom},
    {"グラデーション（左下中心の円）", Kind::Gradient, GradientShape::Radial, true, Across::Left, Upright::Bottom},
    {"グラデーション（中心から左右へ）", Kind::Gradient, GradientShape::CentreHorizontal, true, Across::Centre,
     Upright::Centre},
    {"グラデーション（中心から上下へ）", Kind::Gradient, GradientShape::CentreVertical, true, Across::Centre,
     Upright::Centre},
    {"グラデーション（右上中心の円）", Kind::Gradient, GradientShape::Radial, true, Across::Right, Upright::Top},
    {"グラデーション（左上中心の円）", Kind::Gradient, GradientShape::Radial, true, Across::Left, Upright::Top},
    {"グラデーション（右下から上と左へ）", Kind::Gradient, GradientShape::Square, true, Across::Right, Upright::Bottom},
    {"グラデーション（右上から下と左へ）", Kind::Gradient, GradientShape::Square, true, Across::Right, Upright::Top},
    {"グラデーション（左下から上と右へ）", Kind::Gradient, GradientShape::Square, true, Across::Left, Upright::Bottom},
    {"グラデーション（左上から下と右へ）", Kind::Gradient, GradientShape::Square, true, Across::Left, Upright::Top},
    {"グラデーション（中心から上下左右へ）", Kind::Gradient, GradientShape::Square, true, Across::Centre,
     Upright::Centre},
    {"２色の印刷物（組織的）", Kind::Print, GradientShape::LeftRight, false, Across::Left, Upright::Top},
    {"２色の印刷物（誤差拡散）", Kind::Print, GradientShape::LeftRight, false, Across::Left, Upright::Top},
    {"２色の印刷物（３値化）", Kind::Print, GradientShape::LeftRight, false, Across::Left, Upright::Top},
};

// The point in the preview's pixels (y from the top): the right and bottom
// ends lie one beyond the last column and row.
POINT PreviewPoint(const CTwoColorFilterDlg::ModeInfo& info, int wp, int hp)
{
    POINT p{0, 0};
    // For a 100 x 60 preview, Left gives x 0, Centre 50 and Right 100; Top gives y 0, Centre 30
    // and Bottom 60.
    p.x = info.across == Across::Left ? 0 : (info.across == Across::Centre ? wp / 2 : wp);
    p.y = info.upright == Upright::Top ? 0 : (info.upright == Upright::Centre ? hp / 2 : hp);
    return p;
}

}  // namespace

const CTwoColorFilterDlg::ModeInfo* CTwoColorFilterDlg::Mode(int mode)
{
    // Modes 1..18 map to rows 0..17. Anything else, including the initial m_mode 0, gives null,
    // and every caller here then skips its mode-specific work.
    return mode >= 1 && mode <= 18 ? &kModes[mode - 1] : nullptr;
}

POINT CTwoColorFilterDlg::ImagePoint(const ModeInfo& info, int width, int height)
{
    POINT p{0, 0};
    // Unlike the preview point, the far ends here are the last column and row, and rows count from
    // the bottom. On a 100 x 60 image, Right gives x 99, Top gives y 59, Bottom gives y 0, and
    // Centre gives (50, 30).
    p.x = info.across == Across::Left ? 0 : (info.across == Across::Centre ? width / 2 : width - 1);
    p.y = info.upright == Upright::Bottom ? 0 : (info.upright == Upright::Centre ? height / 2 : height - 1);
    return p;
}

// Both base radios, 1059 and 1060, route to the same refresh handler.
BEGIN_MESSAGE_MAP(CTwoColorFilterDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1057, OnColorButton1)
    ON_WM_PAINT()
    ON_BN_CLICKED(1072, OnColorButton2)
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRefreshPreview)
END_MESSAGE_MAP()

CTwoColorFilterDlg::CTwoColorFilterDlg(CWnd* pParent) : CEffectPreviewDlg(187, pParent)
{
    m_previewKind = PreviewKind::WholeImage;
    m_originBy = OriginBy::None;
}

void CTwoColorFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1227, m_baseGroup);
    DDX_Control(pDX, 1063, m_swatch2);
    DDX_Control(pDX, 1064, m_preview);
    DDX_Control(pDX, 1048, m_swatch1);
    DDX_Radio(pDX, 1059, m_base);
}

// Mode 1, the two-colour filter, keeps its colours under its own keys; all other modes share the
// gradient keys.
const char* CTwoColorFilterDlg::Color1Key() const { return m_mode == 1 ? "ColorFilter1" : "ColorGra1"; }
const char* CTwoColorFilterDlg::Color2Key() const { return m_mode == 1 ? "ColorFilter2" : "ColorGra2"; }

namespace {
// Colour 2 defaults to 0x00FF0000 in mode 1 and 0x00FFFFFF otherwise, while colour 1 defaults to
// 0x00FFFFFF in every mode.
COLORREF Color2Default(int mode) { return mode == 1 ? 0x00FF0000 : 0x00FFFFFF; }
}  // namespace

BOOL CTwoColorFilterDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    if (const ModeInfo* info = Mode(m_mode)) {
        SetWindowText(info->title);
        if (info->kind == Kind::Gradient) {
            // Gradients open with the 1059 base checked. The filter and print modes hide the group
            // and both radios, since their preview never reads them.
            CheckDlgButton(1059, BST_CHECKED);
        } else {
            for (int id : {1227, 1059, 1060})
                if (CWnd* w = GetDlgItem(id))
                    w->ShowWindow(SW_HIDE);
        }
    }
    m_color1 = StoredColor(Color1Key(), 0x00FFFFFF);
    m_color2 = StoredColor(Color2Key(), Color2Default(m_mode));
    // The previews take the byte fields, not the COLORREFs, so both colours are split here.
    SplitColor(m_color1, m_red1, m_green1, m_blue1);
    SplitColor(m_color2, m_red2, m_green2, m_blue2);
    FitThumbnailToImage(24, 24, true);
    return TRUE;
}

void CTwoColorFilterDlg::OnColorButton1()
{
    m_color1 = StoredColor(Color1Key(), 0x00FFFFFF);
    ChooseColor(Color1Key(), 0x00FFFFFF, m_color1, m_red1, m_green1, m_blue1);
}

void CTwoColorFilterDlg::OnColorButton2()
{
    m_color2 = StoredColor(Color2Key(), Color2Default(m_mode));
    ChooseColor(Color2Key(), Color2Default(m_mode), m_color2, m_red2, m_green2, m_blue2);
}

void CTwoColorFilterDlg::OnPaint()
{
    // The swatches are painted before the base paint, and the print note after it, so the note is
    // drawn over what the base class paints at the dialog's top-left.
    PaintColorSwatch(1048, m_color1);
    PaintColorSwatch(1063, m_color2);
    CEffectPreviewDlg::OnPaint();
    const ModeInfo* info = Mode(m_mode);
    if (info && info->kind == Kind::Print) {
        if (CDC* dc = GetDC()) {
            dc->TextOut(0, 0, "実際はプレビューより粗い画像になります");
            ReleaseDC(dc);
        }
    }
}

void CTwoColorFilterDlg::PreviewTwoColor(CDC* src, CDC* dst, int width, int height, BYTE r1, BYTE g1, BYTE b1,
                                         BYTE r2, BYTE g2, BYTE b2)
{
    auto area = tonedlg::ReadArea(src, width, height);
    const int stride = area->Stride();
    for (int y = 0; y < height; ++y) {
        BYTE* row = area->pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            BYTE* p = row + 3 * x;
            // The luma comes from the pixel's red, green and blue (stored blue first).
            // TwoColourValue uses it per channel to blend between the two colours.
            const double luma = qzfx::LumaBGR(p[2], p[1], p[0]);
            p[0] = qzfx::TwoColourValue(b1, b2, luma);
            p[1] = qzfx::TwoColourValue(g1, g2, luma);
            p[2] = qzfx::TwoColourValue(r1, r2, luma);
        }
    }
    tonedlg::WriteArea(dst, *area, area->pixels);
}

void CTwoColorFilterDlg::PreviewGradient(CDC* src, CDC* dst, int width, int height, GradientShape shape,
                                         bool whiteBase, BYTE r2, BYTE g2, BYTE b2, BYTE r1, BYTE g1, BYTE b1, int x,
                                         int y)
{
    // The area is held with its bottom row first; the point's row is turned
    // the same way (distances and the corners' reach do not change).
    auto area = tonedlg::ReadArea(src, width, height);
    // The point's row is flipped because the area image holds its bottom row first. For example, y
    // 0 of a 60-row preview becomes stored row 59.
    const qzfx::GradientPlan plan(shape, width, height, x, height - 1 - y);
    const int stride = area->Stride();
    for (int row = 0; row < height; ++row) {
        BYTE* line = area->pixels + static_cast<std::ptrdiff_t>(row) * stride;
        for (int col = 0; col < width; ++col) {
            BYTE* p = line + 3 * col;
            const double luma = qzfx::LumaBGR(p[2], p[1], p[0]);
            // The plan gives wE, wS and n per pixel. GradientValue combines these with the luma
            // and the base for each channel.
            double wE, wS, n;
            plan.Weights(col, row, wE, wS, n);
            p[0] = qzfx::GradientValue(whiteBase, b2, b1, wE, wS, n, luma);
            p[1] = qzfx::GradientValue(whiteBase, g2, g1, wE, wS, n, luma);
            p[2] = qzfx::GradientValue(whiteBase, r2, r1, wE, wS, n, luma);
        }
    }
    tonedlg::WriteArea(dst, *area, area->pixels);
}

void CTwoColorFilterDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const ModeInfo* info = Mode(m_mode);
    if (!info)
        return;
    // Print modes preview like the filter; only gradients read the base radios and the point.
    if (info->kind != Kind::Gradient) {
        PreviewTwoColor(mem, area, w, h, m_red1, m_green1, m_blue1, m_red2, m_green2, m_blue2);
        return;
    }
    bool white;
    // 1060 is tested first, so the black base wins if both are checked. With neither checked, no
    // preview is drawn.
    if (IsDlgButtonChecked(1060) == BST_CHECKED)
        white = false;
    else if (IsDlgButtonChecked(1059) == BST_CHECKED)
        white = true;
    else
        return;
    // The point is in preview pixels, with right and bottom one beyond the last column and row.
    const POINT p = PreviewPoint(*info, w, h);
    PreviewGradient(mem, area, w, h, info->shape, white, m_red2, m_green2, m_blue2, m_red1, m_green1, m_blue1, p.x,
                    p.y);
}
