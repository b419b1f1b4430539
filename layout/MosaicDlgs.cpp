// The mosaic composer's dialogs: plain data exchange, no handlers.
#include "layout/MosaicDlgs.h"

void CMosaicConditionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Slider(pDX, IDC_MOSAIC_FINAL_SIZE, m_final_pos);
    DDX_Slider(pDX, IDC_MOSAIC_TILE_SIZE, m_tile_pos);
}

BOOL CMosaicConditionDlg::OnInitDialog()
{
    // The ranges first, so that the positions land inside them.
    if (auto* s = static_cast<CSliderCtrl*>(GetDlgItem(IDC_MOSAIC_FINAL_SIZE)))
        s->SetRange(1, 10);
    if (auto* s = static_cast<CSliderCtrl*>(GetDlgItem(IDC_MOSAIC_TILE_SIZE)))
        s->SetRange(2, 20);
    return CDialog::OnInitDialog();
}

void CMaterialDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_MOSAIC_UPRIGHT, m_direction);
}
