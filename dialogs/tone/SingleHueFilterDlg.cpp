/*
 * Dialog for the single-hue colour filter. The slider picks the hue in -180..180, and its position
 * is echoed in 1055. Each preview reads the whole image, scaled into the preview area, as a small
 * image, applies the image's own single-hue filter to that copy and writes the result back in
 * place.
 */
#include "dialogs/tone/SingleHueFilterDlg.h"

#include "dialogs/tone/ToneDlgSupport.h"

CSingleHueFilterDlg::CSingleHueFilterDlg(CWnd* pParent) : CEffectPreviewDlg(188, pParent)
{
    m_previewKind = PreviewKind::WholeImage;
    m_originBy = OriginBy::None;
    m_sliderEchoes = {{1066, 1055}};
}

void CSingleHueFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    CEffectPreviewDlg::DoDataExchange(pDX);
    DDX_Control(pDX, 1066, m_slider);
    DDX_Control(pDX, 1055, m_echo);
    DDX_Control(pDX, 1064, m_preview);
    DDX_Slider(pDX, 1066, m_hue);
}

BOOL CSingleHueFilterDlg::OnInitDialog()
{
    CEffectPreviewDlg::OnInitDialog();
    m_slider.SetRange(-180, 180);
    m_slider.SetPos(0);
    m_echo.SetWindowText("0");
    // Without an image the static keeps its template size.
    FitThumbnailToImage(30, 30, true);
    return TRUE;
}

void CSingleHueFilterDlg::PreviewSingleHue(CDC* src, CDC* dst, int width, int height, int hue)
{
    auto area = tonedlg::ReadArea(src, width, height);
    // While this lives, the filter's progress steps go nowhere, so a preview never moves the main
    // progress bar.
    tonedlg::QuietProgress quiet;
    area->ColorFilterSingleHue(static_cast<short>(hue));
    tonedlg::WriteArea(dst, *area, area->pixels);
}

void CSingleHueFilterDlg::RunPreview(CDC* mem, CDC* area, int w, int h)
{
    PreviewSingleHue(mem, area, w, h, SliderPos(1066));
}
