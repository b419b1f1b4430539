#pragma once
// ツイル (template 154): the two weaves 縦横組織 (m_mode 0) and 斜め組織
// (m_mode 1). Radius (1066, 3..100), light (1067, 0..255), shade (1068,
// 0..255) and the pattern, one radio group of twelve (m_pattern 0..11).
#include "dialogs/tone/EffectPreviewDlg.h"

class CTwillDlg : public CEffectPreviewDlg {
public:
    explicit CTwillDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_radius = 0;
    int m_light = 0;
    int m_shade = 0;
    int m_pattern = -1;

    // The radios in pattern order.
    static constexpr int kPatternIds[12] = {1187, 1062, 1195, 1072, 1060, 1061, 1193, 1194, 1059, 1188, 1073, 1075};
    // The weave operations' code of a pattern (0 outside 0..11) and the shade
    // step of a shade position: a 255th for the two weaves 編目, else a tenth.
    static int PatternCode(int pattern);
    static double ShadeStep(int pattern, int shade);

    // The weave of m_mode on the area with the checked pattern.
    void PreviewTwill(CDC* mem, CDC* area, int r, double light, double t, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()

private:
    int CheckedPattern() const;
};
