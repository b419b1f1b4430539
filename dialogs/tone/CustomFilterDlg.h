#pragma once
// カスタムフィルタ: an 11 x 11 kernel typed into a grid of edits (top row
// first) and its divisor (edit 1182), previewed as typed while "プレビュー"
// (check 1192) is on. Thumbnail 1177, preview area 1178.
#include "dialogs/tone/EffectPreviewDlg.h"

class CCustomFilterDlg : public CEffectPreviewDlg {
public:
    explicit CCustomFilterDlg(CWnd* pParent = nullptr);

    CProgressCtrl m_progress;
    CEdit m_divisorEdit;
    CStatic m_thumbnail;
    CStatic m_previewArea;
    int m_divisor = 1;
    int m_kernel[121] = {};
    CEdit m_cells[121];
    CWnd* m_previewCheckBox = nullptr;

    // The edit of grid cell i (row i / 11 from the top, column i % 11).
    static int CellId(int i);
    // A text read as the C library's atoi reads it, saturating at the int range.
    static int ParseInt(const std::string& text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    void OnChangeKernel();
    void OnReset();
    DECLARE_MESSAGE_MAP()
};
