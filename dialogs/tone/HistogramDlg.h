#pragma once
// ヒストグラム補正: input minimum (slider 1066) and maximum (slider 1067) and
// the channel (radio group 1059: RGB, R, G, B) over a chart of the image's
// histogram (static 1188), with a live preview of the region.
#include <memory>

#include "dialogs/tone/EffectPreviewDlg.h"

class CHistogramDlg : public CEffectPreviewDlg {
public:
    explicit CHistogramDlg(CWnd* pParent = nullptr);

    CEdit m_maxEcho;          // 1056
    CEdit m_minEcho;          // 1055
    CSliderCtrl m_maxSlider;  // 1067
    CSliderCtrl m_minSlider;  // 1066
    CStatic m_chart;          // 1188
    CStatic m_thumbnail;      // 1064
    CStatic m_previewArea;    // 1063

    int m_min = 0;
    int m_max = 0;
    int m_channel = -1;   // 0 RGB, 1 R, 2 G, 3 B

    // The counts taken when the dialog opened (null before and after).
    const int* RedCounts() const { return m_red.get(); }

    // The chart's columns: for each value 0..255 the y (0 the top) up to
    // which its column is drawn from y = base, for the counts of `channel`
    // (0 the sum of the three, 1 red, 2 green, 3 blue) scaled by the largest
    // three-channel sum over the values 1..254; every column reaches the top
    // when that sum is 0.
    static void ChartColumnTops(const int* red, const int* green, const int* blue, int channel, int base,
                                int tops[256]);

    void OnPaint();
    void OnDestroy();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    DECLARE_MESSAGE_MAP()

private:
    void DrawChart();
    // The selected channel as the command's number; -1 when none.
    int SelectedChannel() const;

    std::unique_ptr<int[]> m_red;
    std::unique_ptr<int[]> m_green;
    std::unique_ptr<int[]> m_blue;
};
