#pragma once
// 明るさの最大値 / 明るさの最小値: radius (slider 1066, 1..20) and window
// shape (radio group 1059: 0 円形, 1 矩形, 2 ひし形, 3 水平, 4 垂直, 5 右斜め,
// 6 左斜め, 7 十字, 8 斜め十時).
#include "dialogs/tone/EffectPreviewDlg.h"

class CBrightMaxMinDlg : public CEffectPreviewDlg {
public:
    explicit CBrightMaxMinDlg(CWnd* pParent = nullptr);

    CStatic m_thumbnail;
    CStatic m_previewArea;
    CSliderCtrl m_radiusSlider;
    CEdit m_radiusEcho;
    int m_radius = 0;
    int m_shape = -1;
    CWnd* m_shapeRadios[9] = {};
    // 0 maximum, 1 minimum; set by the command.
    int m_mode = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    DECLARE_MESSAGE_MAP()
};
