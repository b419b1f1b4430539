#pragma once
// The mosaic composer's two dialogs: the final size and tile size (200), and
// the orientation of the tiles (204).
#include "platform/ui/Dialog.h"

constexpr UINT IDD_MOSAIC_CONDITIONS = 200;
constexpr UINT IDD_MOSAIC_MATERIAL = 204;

enum : int {
    IDC_MOSAIC_FINAL_SIZE = 1066,   // 1 .. 10: final size = position x 1000
    IDC_MOSAIC_TILE_SIZE = 1067,    // 2 .. 20: tile side = position x 10
    IDC_MOSAIC_UPRIGHT = 1059,      // first of the five orientation radios
    IDC_MOSAIC_UPRIGHT_RIGHT = 1060,
    IDC_MOSAIC_UPRIGHT_LEFT = 1061,
    IDC_MOSAIC_IN_TURN = 1062,
    IDC_MOSAIC_RANDOM = 1187,
};

// 条件設定: two slider positions.
class CMosaicConditionDlg : public CDialog {
public:
    explicit CMosaicConditionDlg(CWnd* parent = nullptr) : CDialog(IDD_MOSAIC_CONDITIONS, parent) {}
    int m_final_pos = 3;   // final size / 1000
    int m_tile_pos = 3;    // tile side / 10

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// 素材の設定: the index of the checked orientation.
class CMaterialDlg : public CDialog {
public:
    explicit CMaterialDlg(CWnd* parent = nullptr) : CDialog(IDD_MOSAIC_MATERIAL, parent) {}
    int m_direction = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
