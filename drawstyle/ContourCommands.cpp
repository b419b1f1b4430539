// The draw-contour command: the directional contour kernel of the dialog's
// direction, sensitivity s and strength, (2s + 1) x (2s + 1) in storage row
// order, divisor 1, over the whole image; settings without a kernel commit
// the image unchanged with its history line.
//
// The molten-metal commands: soften passes of the 11 x 11 soften kernel on
// the over layer, then the metal tone curve of factor 80 - 光沢, after
// turning the image grey (溶けた金属（グレー）) or channel by channel
// (溶けた金属（カラー）). Each runs the effect command frame with the liquid
// dialog in its mode; the body makes and frees its own over layer and source
// copy, and only OK runs it. The update handler of these ids is the editor's
// effect-command handler (bound with the other effect ids).
#include "drawstyle/ContourCommands.h"

#include "app/VelmoraDoc.h"
#include "dialogs/drawstyle/ContourDlg.h"
#include "dialogs/drawstyle/ContourKernel.h"
#include "dialogs/drawstyle/LiquidDlg.h"
#include "drawstyle/ContourIds.h"
#include "editing/EffectFrame.h"
#include "image/QzImage.h"

BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, ContourCommands)
    ON_COMMAND(ID_EFFECT_DRAW_CONTOUR, OnEffectDrawContour)
    ON_COMMAND(ID_EFFECT_MOLTEN_METAL_GRAY, OnEffectMoltenMetalGray)
    ON_COMMAND(ID_EFFECT_MOLTEN_METAL_COLOR, OnEffectMoltenMetalColor)
END_EXTRA_MESSAGE_MAP()

void RunDrawContourBody(CQzImage& im, int direction, int sensitivity, int strength)
{
    try {
        im.CopyPixelsToSource();
        short kernel[kMaxContourCells];
        const int n = BuildContourKernelCells(direction, sensitivity, strength, kernel, ContourRows::Storage);
        if (n)
            im.Convolve(kernel, n, 1);
        im.FreeSource();
    } catch (...) {
        im.FreeSource();
        throw;
    }
}

void RunMoltenMetalBody(CVelmoraDoc& doc, CQzImage& im, int mode, int softness, int gloss)
{
    try {
        im.CopyPixelsToOver();
        doc.ApplySoftenPasses(softness);
        im.CopyOverToSource();
        im.FreeOver();
        if (mode == 0)
            im.MetalGray(80 - gloss);
        else
            im.MetalColor(80 - gloss);
        im.FreeSource();
    } catch (...) {
        // Nothing the body made outlives a failure.
        im.FreeSource();
        im.FreeOver();
        throw;
    }
}

namespace {

// mode 0 grey, 1 colour. The passes run only for 1..5 (the slider's range);
// other values soften nothing.
void RunMoltenMetal(CVelmoraDoc& doc, int mode)
{
    if (!doc.m_image)
        return;
    CLiquidDlg dlg;
    dlg.m_mode = mode;
    const int k = mode == 0 ? 3 : 2;
    EffectFrameOptions opts;
    opts.noSourceCopy = true;
    opts.progressRange = [&dlg, k](const CQzImage& im) { return (dlg.m_softness + k) * im.height; };
    RunDialogEffect(
        doc, {CLiquidDlg::ModeName(mode), k}, dlg,
        [&doc, mode](CQzImage& im, const CLiquidDlg& d) { RunMoltenMetalBody(doc, im, mode, d.m_softness, d.m_gloss); },
        opts);
}

}  // namespace

void CVelmoraDoc::OnEffectDrawContour()
{
    EffectFrameOptions opts;
    opts.noSourceCopy = true;
    RunDialogEffect<CContourDlg>(
        *this, {"輪郭を描く", 2}, kNoMode,
        [](CQzImage& im, const CContourDlg& d) { RunDrawContourBody(im, d.m_direction, d.m_sensitivity, d.m_strength); },
        opts);
}

void CVelmoraDoc::OnEffectMoltenMetalGray() { RunMoltenMetal(*this, 0); }
void CVelmoraDoc::OnEffectMoltenMetalColor() { RunMoltenMetal(*this, 1); }
