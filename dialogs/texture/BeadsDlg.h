#pragma once
// ビーズ (template 148): radius (1066, 3..100), light (1067, 0..255), shade
// (1068, 0..255, a tenth per pixel), squareness (1069, 0..50) and overlap
// (radios 1059 シングル / 1060 ダブル) of the beads, with their preview.
#include "dialogs/tone/EffectPreviewDlg.h"

class CBeadsDlg : public CEffectPreviewDlg {
public:
    explicit CBeadsDlg(CWnd* pParent = nullptr);

    int m_radius = 0;
    int m_light = 0;
    int m_shade = 0;
    int m_squareness = 0;
    int m_overlap = -1;   // 0 シングル, 1 ダブル

    // The beads on the area (row 0 at the top); the extra layer when ダブル
    // is checked.
    void PreviewBeads(CDC* mem, CDC* area, int r, double light, double k, int s, int w, int h);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;

    DECLARE_MESSAGE_MAP()
};
