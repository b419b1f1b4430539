/*
 * This dialog is shared by unsharp mask (m_mode 4) and flowing lines (m_mode 5). OnInitDialog sets
 * the title, slider ranges and labels per mode, and FormatEcho writes both slider echoes.
 * RunPreview builds the mode's kernel and runs the shared preview routines, stepping the hidden
 * progress bar. m_amount follows the amount slider at opening, at mouse release, before each
 * preview and at OK.
 */
#include "dialogs/tone/UnsharpMaskDlg.h"

#include "dialogs/tone/PreviewOps.h"
#include "image/QzImage.h"

namespace {

// The unsharp amount of an amount slider position: tenths, in single precision.
float AmountOf(int pos) { return static_cast<float>(pos) * 0.1f; }

}  // namespace

BEGIN_MESSAGE_MAP(CUnsharpMaskDlg, CEffectPreviewDlg)
    ON_NOTIFY(NM_RELEASEDCAPTURE, 1067, OnAmountReleased)
END_MESSAGE_MAP()

CUnsharpMaskDlg::CUnsharpMaskDlg(CWnd* pParent) : CEffectPreviewDlg(138, pParent)
{
    m_hasProgress = true;   // hidden, stepped by the routines
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}};
}

const char* CUnsharpMaskDlg::PresetText(int preset)
{
    static const char* const kTexts[9] = {"0°", "25°", "45°", "75°", "90°", "115°", "135°", "165°", "180°"};
    // Presets 1..9 map to entries 0..8; for example, preset 3 reads "45°".
    return preset >= 1 && preset <= 9 ? kTexts[preset - 1] : "";
}

void CUnsharpMaskDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1186, m_progress);
    DDX_Control(pDX, 1184, m_amountLabel);
    DDX_Control(pDX, 1185, m_radiusLabel);
    DDX_Control(pDX, 1056, m_amountEcho);
    DDX_Control(pDX, 1055, m_radiusEcho);
    DDX_Control(pDX, 1067, m_amountSlider);
    DDX_Control(pDX, 1066, m_radiusSlider);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Slider(pDX, 1066, m_radius);
    DDX_Slider(pDX, 1067, m_strength);
    // A keyboard change of the amount sends no release: take it at OK too.
    if (pDX->m_bSaveAndValidate)
        m_amount = AmountOf(m_strength);
}

BOOL CUnsharpMaskDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    if (m_mode == 4) {
        SetWindowText("アンシャープマスク");
        m_radiusSlider.SetRangeMin(1);
        m_radiusSlider.SetRangeMax(5);
        m_amountSlider.SetRangeMin(1);
        m_amountSlider.SetRangeMax(40);
        // The amount slider starts at 1, so m_amount opens at 0.1f.
        m_amountSlider.SetPos(1);
        m_amount = AmountOf(m_amountSlider.GetPos());
        m_radiusLabel.SetWindowText("半径");
        m_amountLabel.SetWindowText("適用");
    } else if (m_mode == 5) {
        SetWindowText("流れるように");
        m_radiusSlider.SetRangeMin(1);
        m_radiusSlider.SetRangeMax(9);
        m_amountSlider.SetRangeMin(1);
        m_amountSlider.SetRangeMax(5);
        m_radiusLabel.SetWindowText("角度");
        m_amountLabel.SetWindowText("強度");
    }
    return TRUE;
}

std::string CUnsharpMaskDlg::FormatEcho(int sliderId, int pos)
{
    if (sliderId == 1066) {
        if (m_mode == 4)
            return std::to_string(pos);
        if (m_mode == 5)
            return PresetText(pos);
        return "";
    }
    // In mode 4 the amount echo appends "0%", so position 15 reads "150%", which is the 1.5 amount
    // as a percentage. In mode 5 the echo is the bare number.
    return std::to_string(pos) + (m_mode == 4 ? "0%" : "");
}

void CUnsharpMaskDlg::OnAmountReleased(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_amount = AmountOf(m_amountSlider.GetPos());
    OnReleasedCaptureSlider(pNMHDR, pResult);
}

void CUnsharpMaskDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    // 121 cells hold the largest kernel: 11 x 11 at radius 5, and the fixed 11 x 11 flowing
    // kernel.
    short kernel[121];
    if (m_mode == 4) {
        const int r = SliderPos(1066);
        // A radius outside 1..5 draws nothing. For example, r = 3 gives a 7 x 7 blur, and
        // BlurKernel returns its divisor.
        if (r < 1 || r > 5)
            return;
        m_amount = AmountOf(SliderPos(1067));
        const int n = 2 * r + 1;
        const int divisor = CQzImage::BlurKernel(n, kernel);
        PreviewUnsharpMask(mem, area, kernel, n, divisor, m_amount, w, h, GetProgressBar());
    } else if (m_mode == 5) {
        const int p = SliderPos(1066), s = SliderPos(1067);
        if (p < 1 || p > 9 || s < 1 || s > 5)
            return;
        const int divisor = CQzImage::FlowingLineKernel(p, kernel, true);
        // The flowing kernel is always 11 x 11 and runs strength + 1 in-place passes, each reading
        // the last one's output. Strength 3 gives 4 passes, and the bar spans 4 x h.
        RepeatConvolution(mem, area, kernel, 11, divisor, s + 1, w, h, GetProgressBar());
    }
}
