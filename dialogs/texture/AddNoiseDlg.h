#pragma once
// CAddNoiseDlg (template 144): square dots of one colour, on a grid
// ("均等") or at random places ("ランダム"). Dot size 1..10 (edit 1055 with
// spin 1189), roughness 10..10000 (edit 1056 with spin 1191: the grid pitch,
// or one chance in that many per position), the colour kept in the profile
// under "color"/"Noise". The preview draws the dots straight over the
// untreated region; "表示の更新" (1072) and the radios repaint it. After OK:
// m_noiseType (0 grid, 1 random), m_size, m_roughness and m_red, m_green,
// m_blue of m_color.
#include "dialogs/tone/EffectPreviewDlg.h"

class CAddNoiseDlg : public CEffectPreviewDlg {
public:
    explicit CAddNoiseDlg(CWnd* pParent = nullptr);

    int m_size = 1;
    int m_roughness = 10;
    int m_noiseType = -1;
    COLORREF m_color = 0x00FFFFFF;
    BYTE m_red = 255;
    BYTE m_green = 255;
    BYTE m_blue = 255;

    void OnPaint();
    void OnColorButton();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()
};
