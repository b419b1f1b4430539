/*
 * One dialog serves four tone commands, chosen by m_mode. OnInitDialog takes the slider range,
 * start position, title and label from the mode's row of kModes. RunPreview reads the preview
 * region as a small image, applies the mode's operation with progress silenced and writes the
 * result back. A mode outside 1..4 leaves the template as it is and previews nothing.
 */
#include "dialogs/tone/ToneDlg.h"

#include "dialogs/tone/ToneDlgSupport.h"
#include "effects/EffectCommon.h"

namespace {

struct ModeRow {
    const char* title;
    const char* label;
    int min, max, start;
};

// Rows are in mode order 1..4. min and max bound slider 1066, and start is its first position; for
// example, posterize starts at 4 levels within 2..10.
const ModeRow kModes[4] = {
    {"コントラスト", "", -100, 100, 0},
    {"明るさ", "", -100, 100, 0},
    {"ポスタリゼーション", "階調数", 2, 10, 4},
    {"二階調", "閾値", 0, 255, 128},
};

}  // namespace

CToneDlg::CToneDlg(CWnd* pParent) : CEffectPreviewDlg(143, pParent)
{
    m_sliderEchoes = {{1066, 1055}};
}

void CToneDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1190, m_label);
    DDX_Control(pDX, 1189, m_spin);
    DDX_Control(pDX, 1055, m_echo);
    DDX_Control(pDX, 1066, m_slider);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Slider(pDX, 1066, m_value);
}

BOOL CToneDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    if (m_mode >= 1 && m_mode <= 4) {
        const ModeRow& row = kModes[m_mode - 1];
        m_slider.SetRange(row.min, row.max);
        m_slider.SetPos(row.start);
        m_echo.SetWindowText(std::to_string(row.start));
        SetWindowText(row.title);
        m_label.SetWindowText(row.label);
    }
    return TRUE;
}

void CToneDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    const int a = SliderPos(1066);
    auto region = tonedlg::ReadArea(mem, w, h);
    tonedlg::QuietProgress quiet;
    switch (m_mode) {
    case 1: {
        // A zero position returns before anything is written, so the preview area is not redrawn
        // from the copy.
        if (a == 0)
            return;
        // The levels a .. 255 - a.
        BYTE lut[256];
        // For a = 50 the table maps 50..205 onto 0..255. For example, v = 100 gives 255 / 155 x 50
        // ≈ 82.3, stored as 82.
        tonedlg::LevelsTable(a, 255 - a, lut);
        const int stride = region->Stride();
        for (int y = 0; y < h; ++y) {
            BYTE* row = region->pixels + static_cast<std::ptrdiff_t>(y) * stride;
            for (int i = 0; i < 3 * w; ++i)
                row[i] = lut[row[i]];
        }
        break;
    }
    case 2:
        if (a == 0)
            return;
        region->ChangeBrightness(static_cast<short>(a));
        break;
    case 3:
        region->Posterize(a);
        break;
    case 4:
        region->ToBinary(a);
        break;
    default:
        return;
    }
    tonedlg::WriteArea(area, *region, region->pixels);
}
