#pragma once
// The pile dialog (template 195) of the piles, random tiles and brightness
// piles in four directions (m_mode 0..11): run length, brightness step and
// band thickness sliders, the gloss radio, and the preview of the chosen
// pile on the previewed region.
#include "dialogs/tone/EffectPreviewDlg.h"

class CPileDlg : public CEffectPreviewDlg {
public:
    explicit CPileDlg(CWnd* pParent = nullptr);

    int m_mode = 0;
    int m_value1 = 0;
    int m_value2 = 0;
    int m_value3 = 0;
    int m_gloss = -1;   // 0 光沢あり, 1 光沢なし
    int m_originX = 0;
    int m_originY = 0;

    // The preview routines: runs of rand() mod L pixels in bands (strips) of
    // T rows (columns) from the area's top-left, a ramp of S per pixel added
    // (add 1) or subtracted (add 0), counted from the named end.
    void PreviewPileHorizontalFromLeft(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h);
    void PreviewPileHorizontalFromRight(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h);
    void PreviewPileVerticalFromTop(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h);
    void PreviewPileVerticalFromBottom(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h);
    void PreviewBrightnessPileHorizontalFromLeft(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h);
    void PreviewBrightnessPileHorizontalFromRight(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h);
    void PreviewBrightnessPileVerticalFromTop(CDC* mem, CDC* area, int L, double S, int T, int add, int w, int h);
    void PreviewBrightnessPileVerticalFromBottom(CDC* mem, CDC* area, int L, double S, int T, int add, int w,
                                                 int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()

private:
    CButton* m_glossRadio = nullptr;
    CButton* m_plainRadio = nullptr;
};
