// The ten drawing-style commands. Each runs the effect command frame with the
// drawing-style dialog in its mode; the frame makes no source copy, as every
// body makes and frees its own source copy, over layer and mask. Only OK runs
// a body. The update handler of these ids is the editor's effect-command
// handler (bound with the other effect ids).
//
// Ink styles (0 カラーインク, 1 水墨画, 2 黒インク): soften passes on the over
// layer, the metal tone curve (colour, or grey for 1 and 2) of strength
// 80 - 明るさ, the inverted contour, then levels くっきり..255 - くっきり (0, 1)
// or a two-level threshold at くっきり (2).
//
// Line styles (3 トレース .. 9 コンテ画): the trace steps (the image's own
// colour kept along its contour, white paper elsewhere); trace ends there.
// Then a stroke kernel of pressure p (4-6) or an even spray of side 粗さ
// (7-9), levels 濃度..255 (4, 5, 7, 8) or a threshold at 濃度 (6, 9), and
// grey for 鉛筆 and 木炭画.
#include "app/VelmoraDoc.h"
#include "dialogs/drawstyle/ContourKernel.h"
#include "dialogs/drawstyle/DrawingStyleDlg.h"
#include "drawstyle/DrawStyleCommands.h"
#include "drawstyle/DrawStyleIds.h"
#include "editing/EffectFrame.h"
#include "image/QzImage.h"

BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, DrawStyleCommands)
    ON_COMMAND(ID_EFFECT_COLOR_INK, OnEffectColorInk)
    ON_COMMAND(ID_EFFECT_INK_PAINTING, OnEffectInkPainting)
    ON_COMMAND(ID_EFFECT_BLACK_INK, OnEffectBlackInk)
    ON_COMMAND(ID_EFFECT_TRACE, OnEffectTrace)
    ON_COMMAND(ID_EFFECT_COLOR_PENCIL, OnEffectColorPencil)
    ON_COMMAND(ID_EFFECT_PENCIL, OnEffectPencil)
    ON_COMMAND(ID_EFFECT_PEN, OnEffectPen)
    ON_COMMAND(ID_EFFECT_PASTEL, OnEffectPastel)
    ON_COMMAND(ID_EFFECT_CHARCOAL, OnEffectCharcoal)
    ON_COMMAND(ID_EFFECT_CONTE, OnEffectConte)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::BuildContourKernel(CDrawingStyleDlg* dlg)
{
    short kernel[kMaxContourCells];
    const int n = BuildContourKernelCells(dlg->m_direction, dlg->m_sensitivity, dlg->m_strength, kernel,
                                          ContourRows::Storage);
    if (n)
        m_image->ConvolveInverted(kernel, n, 1);
}

namespace {

void InkBody(CVelmoraDoc& doc, CDrawingStyleDlg& dlg, CQzImage& im)
{
    im.CopyPixelsToOver();
    doc.ApplySoftenPasses(dlg.m_vagueness);
    im.CopyOverToSource();
    im.FreeOver();
    const int a = 80 - dlg.m_brightness;
    if (dlg.m_mode == 0)
        im.MetalColor(a);
    else
        im.MetalGray(a);
    im.CopyPixelsToSource();
    doc.BuildContourKernel(&dlg);
    im.CopyPixelsToSource();
    if (dlg.m_mode == 2) {
        im.ToBinary(dlg.m_sharpness);
    } else {
        const float s = static_cast<float>(dlg.m_sharpness);
        im.ChangeLevels(0.0f, 255.0f, s, 255.0f - s, 0);
    }
    im.FreeSource();
}

void LineBody(CVelmoraDoc& doc, CDrawingStyleDlg& dlg, CQzImage& im)
{
    im.CopyPixelsToOver();
    im.CopyPixelsToSource();
    doc.BuildContourKernel(&dlg);
    im.CopyPixelsToSource();
    im.ToGray();
    im.MaskFromPixels();
    im.InvertMask();
    im.FillSource(255, 255, 255);
    im.Composite();
    im.FreeSource();
    im.FreeOver();
    im.FreeMask();
    const int mode = dlg.m_mode;
    if (mode == 3)
        return;
    im.CopyPixelsToSource();
    const int v = dlg.m_vagueness;
    if (mode <= 6) {
        // Pressures outside 1..5 (never offered by the dialog) skip the stroke.
        if (v >= 1 && v <= 5) {
            const short stroke[9] = {-1, -1, -1, -1, static_cast<short>(14 - v), -1, -1, -1, -1};
            im.Convolve(stroke, 3, 6 - v);
        }
    } else if (v >= 1) {
        im.SprayEven(v);
    }
    im.CopyPixelsToSource();
    if (mode == 6 || mode == 9)
        im.ToBinary(dlg.m_brightness);
    else
        im.ChangeLevels(0.0f, 255.0f, static_cast<float>(dlg.m_brightness), 255.0f, 0);
    if (mode == 5 || mode == 8) {
        im.CopyPixelsToSource();
        im.ToGray();
    }
    im.FreeSource();
}

// Progress multiples per style (ink styles add the vagueness).
constexpr int kProgressK[10] = {4, 5, 4, 4, 6, 7, 6, 6, 7, 6};

void RunDrawingStyle(CVelmoraDoc& doc, int mode)
{
    if (!doc.m_image)
        return;
    CDrawingStyleDlg dlg;
    dlg.m_mode = mode;
    EffectFrameOptions opts;
    opts.noSourceCopy = true;
    opts.progressRange = [&dlg, mode](const CQzImage& im) {
        return (kProgressK[mode] + (mode <= 2 ? dlg.m_vagueness : 0)) * im.height;
    };
    RunDialogEffect(
        doc, {CDrawingStyleDlg::StyleName(mode), kProgressK[mode]}, dlg,
        [&doc](CQzImage& im, CDrawingStyleDlg& d) {
            try {
                RunDrawingStyleBody(doc, d, im);
            } catch (...) {
                // Nothing the body made outlives a failure.
                im.FreeSource();
                im.FreeOver();
                im.FreeMask();
                throw;
            }
        },
        opts);
}

}  // namespace

void RunDrawingStyleBody(CVelmoraDoc& doc, CDrawingStyleDlg& dlg, CQzImage& image)
{
    if (dlg.m_mode >= 0 && dlg.m_mode <= 2)
        InkBody(doc, dlg, image);
    else if (dlg.m_mode >= 3 && dlg.m_mode <= 9)
        LineBody(doc, dlg, image);
}

void CVelmoraDoc::OnEffectColorInk() { RunDrawingStyle(*this, 0); }
void CVelmoraDoc::OnEffectInkPainting() { RunDrawingStyle(*this, 1); }
void CVelmoraDoc::OnEffectBlackInk() { RunDrawingStyle(*this, 2); }
void CVelmoraDoc::OnEffectTrace() { RunDrawingStyle(*this, 3); }
void CVelmoraDoc::OnEffectColorPencil() { RunDrawingStyle(*this, 4); }
void CVelmoraDoc::OnEffectPencil() { RunDrawingStyle(*this, 5); }
void CVelmoraDoc::OnEffectPen() { RunDrawingStyle(*this, 6); }
void CVelmoraDoc::OnEffectPastel() { RunDrawingStyle(*this, 7); }
void CVelmoraDoc::OnEffectCharcoal() { RunDrawingStyle(*this, 8); }
void CVelmoraDoc::OnEffectConte() { RunDrawingStyle(*this, 9); }
