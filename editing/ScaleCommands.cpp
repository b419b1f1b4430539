// The resize and clean-shrink commands: the scale or clean-shrink dialog
// preset to the image's size, then the resampler at the chosen size. Both
// change the image size, so the view refits after them; the progress range
// is twice the new height.
#include "app/VelmoraDoc.h"
#include "dialogs/texture/CleanShrinkDlg.h"
#include "dialogs/texture/ScaleDlg.h"
#include "editing/EffectFrame.h"
#include "editing/PilesIds.h"
#include "image/QzImage.h"

namespace {

// A layer of the new size is taken once and given back before the resampler
// releases the old one: a size the memory cannot hold fails here, with the
// image still whole, and the frame records no step.
void ReserveLayer(int w, int h)
{
    BYTE* probe = CQzImage::AllocLayer(w, h, false);
    CQzImage::FreeLayer(probe);
}

EffectFrameOptions SizeChanging(const int& newHeight)
{
    EffectFrameOptions opts;
    opts.sizeChanging = true;
    opts.progressRange = [&newHeight](const CQzImage&) { return 2 * newHeight; };
    return opts;
}

}  // namespace

// Enabling: the document's update handler of the effect commands serves both.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, ScaleCommands)
    ON_COMMAND(ID_EFFECT_RESIZE, OnEffectResize)
    ON_COMMAND(ID_EFFECT_CLEAN_SHRINK, OnEffectCleanShrink)
END_EXTRA_MESSAGE_MAP()

// Interpolation 0 is the nearest neighbour, 1 bilinear; with any other value
// the image keeps its pixels and the step is recorded all the same.
void CVelmoraDoc::OnEffectResize()
{
    if (!m_image)
        return;
    CScaleDlg dlg;
    dlg.m_mode = 0;
    dlg.m_width = m_image->width;
    dlg.m_height = m_image->height;
    RunDialogEffect(
        *this, {"拡大・縮小", 2}, dlg,
        [](CQzImage& im, const CScaleDlg& d) {
            if (d.m_interpolation == 0) {
                ReserveLayer(d.m_width, d.m_height);
                im.ResizeNearest(d.m_width, d.m_height);
            } else if (d.m_interpolation == 1) {
                ReserveLayer(d.m_width, d.m_height);
                im.ResizeBilinear(d.m_width, d.m_height);
            }
        },
        SizeChanging(dlg.m_height));
}

// The ignored colour goes to the shrink whether or not the dialog's check
// was on: white unless a colour was picked.
void CVelmoraDoc::OnEffectCleanShrink()
{
    if (!m_image)
        return;
    CCleanShrinkDlg dlg;
    dlg.m_width = m_image->width;
    dlg.m_height = m_image->height;
    RunDialogEffect(
        *this, {"綺麗に縮小", 2}, dlg,
        [](CQzImage& im, const CCleanShrinkDlg& d) {
            ReserveLayer(d.m_width, d.m_height);
            im.ShrinkSmooth(d.m_width, d.m_height, d.m_ignoreColor);
        },
        SizeChanging(dlg.m_height));
}
