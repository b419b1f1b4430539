#pragma once
// Two small settings dialogs without a preview: the shake ぶれ (template
// 146: the shifted copy's offset) and the reduced image 縮小画像 (template
// 199: the divisor of the thumbnail, echoed as "N分の１").
#include <string>

#include "dialogs/tone/EffectPreviewDlg.h"

class CDoubleImageDlg : public CEffectPreviewDlg {
public:
    explicit CDoubleImageDlg(CWnd* pParent = nullptr);

    int m_shiftX = 0;   // > 0 moves the copy right
    int m_shiftY = 0;   // > 0 moves the copy down

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CReducedImageDlg : public CEffectPreviewDlg {
public:
    explicit CReducedImageDlg(CWnd* pParent = nullptr);

    int m_mode = 0;      // 1 fill, 2 translucent, 3 kaleidoscope
    int m_divisor = 0;   // 2 .. 30, never beyond the image's smaller side

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    std::string FormatEcho(int sliderId, int pos) override;
};
