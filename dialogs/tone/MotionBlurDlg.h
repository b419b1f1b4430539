#pragma once
// ぶれ: the direction of the motion blur (radio group 1059: 0 水平, 1 垂直,
// 2 右斜め, 3 左斜め, 4 縦横四方, 5 斜め四方). A click on the thumbnail moves
// the previewed region; the preview runs at every paint without the wait
// cursor, over the whole preview area.
#include "dialogs/tone/EffectPreviewDlg.h"

class CMotionBlurDlg : public CEffectPreviewDlg {
public:
    explicit CMotionBlurDlg(CWnd* pParent = nullptr);

    CWnd* m_directionRadios[6] = {};
    CProgressCtrl m_progress;
    CStatic m_thumbnail;
    CStatic m_previewArea;
    int m_direction = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void RunPreview(CDC* mem, CDC* area, int w, int h) override;
    void OnDirection();
    DECLARE_MESSAGE_MAP()
};
