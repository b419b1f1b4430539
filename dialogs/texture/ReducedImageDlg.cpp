/*
 * Settings dialogs with no live preview: one for the offset of a shifted copy and one for the
 * divisor of a reduced image. Each one sets its slider ranges from the preview image size in
 * OnInitDialog. DDX then moves the slider positions into the public fields.
 */
#include "dialogs/texture/ReducedImageDlg.h"

#include <algorithm>

#include "image/QzImage.h"

CDoubleImageDlg::CDoubleImageDlg(CWnd* pParent) : CEffectPreviewDlg(146, pParent)
{
    m_previewKind = PreviewKind::None;
    m_originBy = OriginBy::None;
    m_sliderEchoes = {{1066, 1055}, {1067, 1056}};
}

void CDoubleImageDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_shiftX);
    DDX_Slider(pDX, 1067, m_shiftY);
}

BOOL CDoubleImageDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    const CSize size = GetPreviewImageSize();
    const int w = size.cx, h = size.cy;
    // The offset runs from minus to plus half the side and starts at a tenth. For example, w = 300
    // gives -150..150, starting at 30.
    SetSlider(1066, -(w / 2), w / 2, w / 10);
    SetSlider(1067, -(h / 2), h / 2, h / 10);
    return TRUE;
}

CReducedImageDlg::CReducedImageDlg(CWnd* pParent) : CEffectPreviewDlg(199, pParent)
{
    m_previewKind = PreviewKind::None;
    m_originBy = OriginBy::None;
    m_sliderEchoes = {{1066, 1055}};
}

void CReducedImageDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Slider(pDX, 1066, m_divisor);
}

BOOL CReducedImageDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    // A divisor beyond the image's smaller side leaves no thumbnail pixel.
    int top = 30;
    if (const CQzImage* image = GetPreviewImage())
        top = std::max(2, std::min({30, image->width, image->height}));
    SetSlider(1066, 2, top, std::min(10, top));
    // Mode 0, and any other unlisted mode, keeps the caption from the template.
    if (m_mode == 1)
        SetWindowText("縮小画像（埋め尽くす）");
    else if (m_mode == 2)
        SetWindowText("縮小画像（半透明）");
    else if (m_mode == 3)
        SetWindowText("縮小画像（万華鏡）");
    return TRUE;
}

// The echo shows the position as a fraction. For example, 4 reads "4分の１".
std::string CReducedImageDlg::FormatEcho(int, int pos) { return std::to_string(pos) + "分の１"; }
