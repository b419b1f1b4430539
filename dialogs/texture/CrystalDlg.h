#pragma once
// 結晶 (template 152): radius (1066, 3..100), light (1067, 0..255), shade
// (1068, 0..255, a tenth per pixel) and type (radios 1060 上向き / 1061 下向き;
// 1059 and 1062 stay hidden and disabled) of the crystal, with its previews.
#include "dialogs/tone/EffectPreviewDlg.h"

class CCrystalDlg : public CEffectPreviewDlg {
public:
    explicit CCrystalDlg(CWnd* pParent = nullptr);

    int m_radius = 0;
    int m_light = 0;
    int m_shade = 0;
    int m_type = -1;   // 0 上向き, 1 下向き

    // The area's rows run from the top, so the upward type lays its second
    // pass from the top down the way the image's downward type does from the
    // bottom up, and the other way round: each shows its type as seen.
    void PreviewCrystalUp(CDC* mem, CDC* area, int r, double light, double t, int w, int h);
    void PreviewCrystalDown(CDC* mem, CDC* area, int r, double light, double t, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()
};
