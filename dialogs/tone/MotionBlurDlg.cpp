#include "dialogs/tone/MotionBlurDlg.h"

#include <cstring>

#include "dialogs/tone/PreviewOps.h"
#include "image/QzImage.h"

BEGIN_MESSAGE_MAP(CMotionBlurDlg, CEffectPreviewDlg)
    ON_BN_CLICKED(1059, OnDirection)
    ON_BN_CLICKED(1060, OnDirection)
    ON_BN_CLICKED(1061, OnDirection)
    ON_BN_CLICKED(1062, OnDirection)
    ON_BN_CLICKED(1187, OnDirection)
    ON_BN_CLICKED(1188, OnDirection)
END_MESSAGE_MAP()

CMotionBlurDlg::CMotionBlurDlg(CWnd* pParent) : CEffectPreviewDlg(140, pParent)
{
    m_originBy = OriginBy::Click;
    m_waitCursor = false;
    m_hasProgress = true;
}

void CMotionBlurDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1186, m_progress);
    DDX_Control(pDX, 1064, m_thumbnail);
    DDX_Control(pDX, 1063, m_previewArea);
    DDX_Radio(pDX, 1059, m_direction);
}

BOOL CMotionBlurDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    GetGridRadios(m_directionRadios);
    CheckDlgButton(1059, BST_CHECKED);
    return TRUE;
}

void CMotionBlurDlg::OnDirection()
{
    CRect rc;
    m_previewArea.GetClientRect(&rc);
    InvalidateRect(&rc, TRUE);
}

void CMotionBlurDlg::RunPreview(CDC* mem, CDC* area, int, int)
{
    const int d = CheckedRadio(kGridRadioIds, 6);
    if (d < 0)
        return;
    // The preview reads kernel rows downward on screen, the image upward:
    // the rows reversed show the command's result.
    short stored[121], kernel[121];
    const int divisor = CQzImage::MotionBlurKernel(d, stored);
    for (int r = 0; r < 11; ++r)
        std::memcpy(kernel + r * 11, stored + (10 - r) * 11, 11 * sizeof(short));
    // Over the whole preview area: where the image is smaller, the black
    // part of the memory bitmap enters the sums.
    CRect rc;
    m_previewArea.GetClientRect(&rc);
    PreviewConvolve(mem, area, kernel, 11, divisor, rc.Width(), rc.Height(), GetProgressBar());
}
