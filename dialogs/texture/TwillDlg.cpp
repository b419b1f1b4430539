#include "dialogs/texture/TwillDlg.h"

#include "dialogs/texture/CellPreview.h"

namespace {

// Pattern index to the weave code (右から, 左から, 上から, 下から, 左右１,
// 左右２, 上下１, 上下２, 編目１, 編目２, 球面, 四角錘).
constexpr int kCodes[12] = {5, 4, 10, 9, 2, 3, 7, 8, 1, 6, 11, 12};

}  // namespace

BEGIN_MESSAGE_MAP(CTwillDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1187, OnRefreshPreview)
    ON_BN_CLICKED(1062, OnRefreshPreview)
    ON_BN_CLICKED(1195, OnRefreshPreview)
    ON_BN_CLICKED(1072, OnRefreshPreview)
    ON_BN_CLICKED(1060, OnRefreshPreview)
    ON_BN_CLICKED(1061, OnRefreshPreview)
    ON_BN_CLICKED(1193, OnRefreshPreview)
    ON_BN_CLICKED(1194, OnRefreshPreview)
    ON_BN_CLICKED(1059, OnRefreshPreview)
    ON_BN_CLICKED(1188, OnRefreshPreview)
    ON_BN_CLICKED(1073, OnRefreshPreview)
    ON_BN_CLICKED(1075, OnRefreshPreview)
END_MESSAGE_MAP()

CTwillDlg::CTwillDlg(CWnd* pParent) : CEffectPreviewDlg(154, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}};
}

int CTwillDlg::PatternCode(int pattern)
{
    return pattern >= 0 && pattern < 12 ? kCodes[pattern] : 0;
}

double CTwillDlg::ShadeStep(int pattern, int shade)
{
    return (pattern == 8 || pattern == 9) ? shade * 0.00392156862745098 : shade * 0.1;
}

void CTwillDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_radius);
    DDX_Slider(pDX, 1067, m_light);
    DDX_Slider(pDX, 1068, m_shade);
    DDX_Radio(pDX, 1187, m_pattern);
}

BOOL CTwillDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    if (m_mode == 0)
        SetWindowText("縦横組織");
    else if (m_mode == 1)
        SetWindowText("斜め組織");
    SetSlider(1066, 3, 100, 10);
    SetSlider(1067, 0, 255, 100);
    SetSlider(1068, 0, 255, 100);
    CheckDlgButton(1187, 1);
    return TRUE;
}

int CTwillDlg::CheckedPattern() const { return CheckedRadio(kPatternIds); }

void CTwillDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int pattern = CheckedPattern();
    PreviewTwill(mem, area, SliderPos(1066), static_cast<double>(SliderPos(1067)),
                 ShadeStep(pattern, SliderPos(1068)), w, h);
}

void CTwillDlg::PreviewTwill(CDC* mem, CDC* area, int r, double light, double t, int w, int h)
{
    // The area's rows grow downward: "上から" (brighter upward as seen) is the
    // function dy there, the code the image rows give as -dy, and the other
    // way round for "下から".
    int code = PatternCode(CheckedPattern());
    if (code == 9 || code == 10)
        code = 19 - code;
    const bool oblique = m_mode == 1;
    cellpreview::RunCells(mem, area, w, h,
                          [&](const qzfx::cells::Plane& p) { qzfx::cells::Twill(p, r, light, t, code, oblique); });
}
