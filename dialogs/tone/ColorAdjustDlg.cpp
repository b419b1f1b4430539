/*
 * One dialog serves five colour adjustments, chosen by m_mode. The kModes row of the mode gives
 * the title, the slider labels, the ranges and the start positions. These are applied at init and
 * again by the reset button. Each paint reads the region into an image, applies the mode's change
 * with the three slider positions, and writes back the buffer that change fills. Gamma positions
 * are shown in tenths through FormatEcho. The average-colour mode measures the whole image's
 * channel means once per opening.
 */
#include "dialogs/tone/ColorAdjustDlg.h"

#include "dialogs/tone/ToneDlgSupport.h"
#include "effects/ChannelMeans.h"
#include "image/QzImage.h"

namespace {

struct ModeRow {
    const char* title;
    const char* labels[3];
    int firstMin, firstMax;   // slider 1066
    int otherMin, otherMax;   // sliders 1067 and 1068
    int start;
};

const ModeRow kModes[5] = {
    {"カラーバランス", {"シアン～赤", "マゼンダ～緑", "黄色～青"}, -255, 255, -255, 255, 0},
    {"シアン・マゼンダ・イエロー　カラー調整", {"   C", "   M", "   Y"}, -100, 100, -100, 100, 0},
    {"色相・彩度・輝度", {"色相", "彩度", "輝度"}, -180, 180, -255, 255, 0},
    {"平均色調整", {"   R", "   G", "   B"}, 0, 255, 0, 255, 128},
    {"ガンマ補正", {"   R", "   G", "   B"}, 5, 50, 5, 50, 10},
};

// Modes are 1-based, so mode 1 takes kModes[0]. Any other mode gives null, which leaves the
// sliders, labels and title as the template has them and draws no preview.
const ModeRow* RowOf(int mode) { return mode >= 1 && mode <= 5 ? &kModes[mode - 1] : nullptr; }

}  // namespace

BEGIN_MESSAGE_MAP(CColorAdjustDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1072, OnReset)
END_MESSAGE_MAP()

CColorAdjustDlg::CColorAdjustDlg(CWnd* pParent) : CEffectPreviewDlg(136, pParent)
{
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}, {1068, 1057}};
}

void CColorAdjustDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1078, m_expand3);
    DDX_Control(pDX, 1077, m_expand2);
    DDX_Control(pDX, 1076, m_expand1);
    DDX_Control(pDX, 1075, m_detail3);
    DDX_Control(pDX, 1074, m_detail2);
    DDX_Control(pDX, 1073, m_detail1);
    DDX_Control(pDX, 1081, m_range3);
    DDX_Control(pDX, 1080, m_range2);
    DDX_Control(pDX, 1079, m_range1);
    DDX_Control(pDX, 1069, m_label1);
    DDX_Control(pDX, 1071, m_label3);
    DDX_Control(pDX, 1070, m_label2);
    DDX_Control(pDX, 1057, m_echo3);
    DDX_Control(pDX, 1056, m_echo2);
    DDX_Control(pDX, 1055, m_echo1);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Control(pDX, 1068, m_slider3);
    DDX_Control(pDX, 1067, m_slider2);
    DDX_Control(pDX, 1066, m_slider1);
    DDX_Slider(pDX, 1066, m_value1);
    DDX_Slider(pDX, 1067, m_value2);
    DDX_Slider(pDX, 1068, m_value3);
}

bool CColorAdjustDlg::ApplyRanges()
{
    const ModeRow* row = RowOf(m_mode);
    if (!row)
        return false;
    m_slider1.SetRange(row->firstMin, row->firstMax);
    m_slider2.SetRange(row->otherMin, row->otherMax);
    m_slider3.SetRange(row->otherMin, row->otherMax);
    CSliderCtrl* sliders[3] = {&m_slider1, &m_slider2, &m_slider3};
    CEdit* echoes[3] = {&m_echo1, &m_echo2, &m_echo3};
    const int ids[3] = {1066, 1067, 1068};
    for (int i = 0; i < 3; ++i) {
        sliders[i]->SetPos(row->start);
        // The echo is written here as well, with the same FormatEcho the custom-draw handler uses,
        // so the gamma sliders start out showing 1.0 for position 10.
        echoes[i]->SetWindowText(FormatEcho(ids[i], row->start));
    }
    return true;
}

BOOL CColorAdjustDlg::OnInitDialog()
{
    // The flag is cleared on every init, so each opening of the dialog measures the means again
    // before the first average-colour preview.
    m_haveMeans = false;
    CEffectPreviewDlg::OnInitDialog();
    if (const ModeRow* row = RowOf(m_mode)) {
        ApplyRanges();
        m_label1.SetWindowText(row->labels[0]);
        m_label2.SetWindowText(row->labels[1]);
        m_label3.SetWindowText(row->labels[2]);
        SetWindowText(row->title);
    }
    return TRUE;
}

void CColorAdjustDlg::OnReset()
{
    ApplyRanges();
    // The repaint marks the preview stale, so the next paint computes with the start positions
    // just set.
    RequestRepaint();
}

std::string CColorAdjustDlg::FormatEcho(int sliderId, int pos)
{
    if (m_mode != 5)
        return CEffectPreviewDlg::FormatEcho(sliderId, pos);
    // Gamma in tenths: 5 shows 0.5, 25 shows 2.5.
    const int tenths = pos < 0 ? -pos : pos;
    // The sign is taken apart from the digits because in C++ -5 / 10 is 0 and -5 % 10 is -5; that
    // would print "0.-5" instead of "-0.5".
    std::string text = pos < 0 ? "-" : "";
    text += std::to_string(tenths / 10);
    text += '.';
    text += std::to_string(tenths % 10);
    return text;
}

void CColorAdjustDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    if (!RowOf(m_mode))
        return;
    const int a = SliderPos(1066), b = SliderPos(1067), c = SliderPos(1068);
    auto region = tonedlg::ReadArea(mem, w, h);
    tonedlg::QuietProgress quiet;
    const BYTE* result = nullptr;
    switch (m_mode) {
    case 1:
        region->ChangeRGB(static_cast<short>(a), static_cast<short>(b), static_cast<short>(c));
        result = region->pixels;
        break;
    case 2:
        region->ChangeCMY(static_cast<short>(a), static_cast<short>(b), static_cast<short>(c));
        // The CMY change leaves its result in overPixels rather than pixels, so that buffer is the
        // one written back.
        result = region->overPixels;
        break;
    case 3:
        region->ChangeHSB(static_cast<short>(a), static_cast<short>(b), static_cast<short>(c));
        result = region->pixels;
        break;
    case 4: {
        // The means of the whole current image, as the command will find
        // them in its source copy.
        const CQzImage* image = GetPreviewImage();
        // Without an image or its pixels, nothing is written and the area keeps the untreated
        // region.
        if (!image || !image->pixels)
            return;
        if (!m_haveMeans) {
            qzfx::ChannelMeans(*image, image->pixels, m_meanR, m_meanG, m_meanB);
            m_haveMeans = true;
        }
        // The targets become offsets from the means. Example: a red target of 128 on an image
        // whose red mean is 100 shifts red by +28 through the colour-balance change.
        region->ChangeRGB(static_cast<short>(a - m_meanR), static_cast<short>(b - m_meanG),
                          static_cast<short>(c - m_meanB));
        result = region->pixels;
        break;
    }
    case 5:
        // Positions are tenths: the start position 10 gives gamma 1.0 on every channel, and the
        // range 5..50 spans 0.5..5.0.
        region->ChangeGamma(a * 0.1, b * 0.1, c * 0.1);
        result = region->pixels;
        break;
    default:
        return;
    }
    // Only the buffer chosen by the mode is copied into the area.
    tonedlg::WriteArea(area, *region, result);
}
