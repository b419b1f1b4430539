// The geometry, print, edge, stripe, colour-filter and half-mirror effect
// commands: one table row each (command, name text, progress multiple, frame
// form, operation); the effect command frame does the rest.
#include "app/VelmoraDoc.h"
#include "editing/EffectFrame.h"
#include "editing/PilesIds.h"
#include "image/QzImage.h"

namespace {

// The ordered-dither matrix of the ordered prints, filled once.
const int* DitherMatrix()
{
    static const int* m = [] {
        static int values[16];
        CQzImage::FillOrderedDitherMatrix(values);
        return values;
    }();
    return m;
}

enum class Form { Standard, WidthPlusHeight, ColorChoice };

struct PlainCommand {
    UINT id;
    const char* name;   // progress text and history line
    int k;              // progress range k x height
    Form form;
    void (*run)(CQzImage&);
};

struct ColorCommand {
    UINT id;
    const char* name;
    const char* key;    // profile section "color"
    void (*run)(CQzImage&, COLORREF);
};

const PlainCommand kPlainCommands[] = {
    {ID_EFFECT_PRINT_MONO_ORDERED, "モノクロの印刷物（組織的）", 2, Form::Standard,
     [](CQzImage& im) { im.PrintMonoOrdered(DitherMatrix(), 4); }},
    {ID_EFFECT_PRINT_COLOR_ORDERED, "カラーの印刷物（組織的）", 2, Form::Standard,
     [](CQzImage& im) { im.PrintColorOrdered(DitherMatrix(), 4); }},
    {ID_EFFECT_PRINT_MONO_DIFFUSION, "モノクロの印刷物（誤差拡散）", 2, Form::Standard,
     [](CQzImage& im) { im.PrintMonoDiffusion(); }},
    {ID_EFFECT_PRINT_COLOR_DIFFUSION, "カラーの印刷物（誤差拡散）", 4, Form::Standard,
     [](CQzImage& im) { im.PrintColorDiffusion(); }},
    {ID_EFFECT_PRINT_COLOR_THREE_LEVEL, "カラーの印刷物（３値化）", 4, Form::Standard,
     [](CQzImage& im) { im.PrintColorThreeLevel(); }},
    {ID_EFFECT_PRINT_MONO_THREE_LEVEL, "モノクロの印刷物（３値化）", 2, Form::Standard,
     [](CQzImage& im) { im.PrintMonoThreeLevel(); }},
    {ID_EFFECT_ROTATE_180, "180度回転", 2, Form::Standard, [](CQzImage& im) { im.Rotate180(); }},
    {ID_EFFECT_ROTATE_90_CW, "時計回りに90度回転", 0, Form::WidthPlusHeight,
     [](CQzImage& im) { im.RotateRight90(); }},
    {ID_EFFECT_ROTATE_90_CCW, "反時計回りに90度回転", 0, Form::WidthPlusHeight,
     [](CQzImage& im) { im.RotateLeft90(); }},
    {ID_EFFECT_EDGE_BLACK_BASE, "エッジ（黒ベース）", 2, Form::Standard, [](CQzImage& im) { im.EdgeBlackBase(); }},
    {ID_EFFECT_EDGE_WHITE_BASE, "エッジ（白ベース）", 2, Form::Standard, [](CQzImage& im) { im.EdgeWhiteBase(); }},
    {ID_EFFECT_HALF_MIRROR_HORIZONTAL, "水平に半分を反転", 2, Form::Standard,
     [](CQzImage& im) { im.HalfMirrorHorizontal(); }},
    {ID_EFFECT_HALF_MIRROR_VERTICAL, "垂直に半分を反転", 2, Form::Standard,
     [](CQzImage& im) { im.HalfMirrorVertical(); }},
    {ID_EFFECT_HALF_MIRROR_BOTH, "水平・垂直に半分を反転", 2, Form::Standard,
     [](CQzImage& im) { im.HalfMirrorBoth(); }},
};

const ColorCommand kColorCommands[] = {
    {ID_EFFECT_STRIPE_HORIZONTAL, "ストライプ（水平）", "stripe1",
     [](CQzImage& im, COLORREF c) { im.StripesHorizontal(c); }},
    {ID_EFFECT_STRIPE_VERTICAL, "ストライプ（垂直）", "stripe2",
     [](CQzImage& im, COLORREF c) { im.StripesVertical(c); }},
    {ID_EFFECT_COLOR_FILTER_HIGH, "カラーフィルタ（高濃度）", "stripe3",
     [](CQzImage& im, COLORREF c) { im.ColorFilterHighDensity(c); }},
    {ID_EFFECT_COLOR_FILTER_LOW, "カラーフィルタ（低濃度）", "stripe4",
     [](CQzImage& im, COLORREF c) { im.ColorFilterLowDensity(c); }},
    {ID_EFFECT_COLOR_FILTER_MEDIUM, "カラーフィルタ（中濃度）", "stripe5",
     [](CQzImage& im, COLORREF c) { im.ColorFilterMediumDensity(c); }},
    {ID_EFFECT_PRINT_SINGLE_ORDERED, "単一色の印刷物（組織的）", "soshiki_color",
     [](CQzImage& im, COLORREF c) { im.PrintSingleColorOrdered(DitherMatrix(), 4, c); }},
    {ID_EFFECT_PRINT_SINGLE_DIFFUSION, "単一色の印刷物（誤差拡散）", "gosakakusan_color",
     [](CQzImage& im, COLORREF c) { im.PrintSingleColorDiffusion(c); }},
    {ID_EFFECT_PRINT_SINGLE_THREE_LEVEL, "単一色の印刷物（３値化）", "sanchi_color",
     [](CQzImage& im, COLORREF c) { im.PrintSingleColorThreeLevel(c); }},
};

void RunPlainCommand(CVelmoraDoc& doc, UINT id)
{
    for (const PlainCommand& c : kPlainCommands) {
        if (c.id != id)
            continue;
        EffectFrameOptions opts;
        if (c.form == Form::WidthPlusHeight) {
            // The quarter turns change the size: the view refits after them.
            opts.sizeChanging = true;
            opts.progressRange = [](const CQzImage& im) { return im.width + im.height; };
        }
        RunStandardEffect(doc, {c.name, c.k}, EffectSettings{}, [&](CQzImage& im) { c.run(im); }, opts);
        return;
    }
}

void RunColorCommand(CVelmoraDoc& doc, UINT id)
{
    for (const ColorCommand& c : kColorCommands) {
        if (c.id != id)
            continue;
        RunColorChoiceEffect(doc, {c.name, 2}, c.key, [&](CQzImage& im, COLORREF col) { c.run(im, col); });
        return;
    }
}

}  // namespace

// Enabling: the document's update handler of the effect commands serves all.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, PilesCommands)
    ON_COMMAND(ID_EFFECT_PRINT_MONO_ORDERED, OnEffectPrintMonoOrdered)
    ON_COMMAND(ID_EFFECT_PRINT_COLOR_ORDERED, OnEffectPrintColorOrdered)
    ON_COMMAND(ID_EFFECT_PRINT_MONO_DIFFUSION, OnEffectPrintMonoDiffusion)
    ON_COMMAND(ID_EFFECT_PRINT_COLOR_DIFFUSION, OnEffectPrintColorDiffusion)
    ON_COMMAND(ID_EFFECT_PRINT_COLOR_THREE_LEVEL, OnEffectPrintColorThreeLevel)
    ON_COMMAND(ID_EFFECT_PRINT_MONO_THREE_LEVEL, OnEffectPrintMonoThreeLevel)
    ON_COMMAND(ID_EFFECT_ROTATE_180, OnEffectRotate180)
    ON_COMMAND(ID_EFFECT_ROTATE_90_CW, OnEffectRotate90Cw)
    ON_COMMAND(ID_EFFECT_ROTATE_90_CCW, OnEffectRotate90Ccw)
    ON_COMMAND(ID_EFFECT_EDGE_BLACK_BASE, OnEffectEdgeBlackBase)
    ON_COMMAND(ID_EFFECT_EDGE_WHITE_BASE, OnEffectEdgeWhiteBase)
    ON_COMMAND(ID_EFFECT_STRIPE_HORIZONTAL, OnEffectStripeHorizontal)
    ON_COMMAND(ID_EFFECT_STRIPE_VERTICAL, OnEffectStripeVertical)
    ON_COMMAND(ID_EFFECT_COLOR_FILTER_HIGH, OnEffectColorFilterHigh)
    ON_COMMAND(ID_EFFECT_COLOR_FILTER_LOW, OnEffectColorFilterLow)
    ON_COMMAND(ID_EFFECT_HALF_MIRROR_HORIZONTAL, OnEffectHalfMirrorHorizontal)
    ON_COMMAND(ID_EFFECT_HALF_MIRROR_VERTICAL, OnEffectHalfMirrorVertical)
    ON_COMMAND(ID_EFFECT_HALF_MIRROR_BOTH, OnEffectHalfMirrorBoth)
    ON_COMMAND(ID_EFFECT_COLOR_FILTER_MEDIUM, OnEffectColorFilterMedium)
    ON_COMMAND(ID_EFFECT_PRINT_SINGLE_ORDERED, OnEffectPrintSingleOrdered)
    ON_COMMAND(ID_EFFECT_PRINT_SINGLE_DIFFUSION, OnEffectPrintSingleDiffusion)
    ON_COMMAND(ID_EFFECT_PRINT_SINGLE_THREE_LEVEL, OnEffectPrintSingleThreeLevel)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::OnEffectPrintMonoOrdered() { RunPlainCommand(*this, ID_EFFECT_PRINT_MONO_ORDERED); }
void CVelmoraDoc::OnEffectPrintColorOrdered() { RunPlainCommand(*this, ID_EFFECT_PRINT_COLOR_ORDERED); }
void CVelmoraDoc::OnEffectPrintMonoDiffusion() { RunPlainCommand(*this, ID_EFFECT_PRINT_MONO_DIFFUSION); }
void CVelmoraDoc::OnEffectPrintColorDiffusion() { RunPlainCommand(*this, ID_EFFECT_PRINT_COLOR_DIFFUSION); }
void CVelmoraDoc::OnEffectPrintColorThreeLevel() { RunPlainCommand(*this, ID_EFFECT_PRINT_COLOR_THREE_LEVEL); }
void CVelmoraDoc::OnEffectPrintMonoThreeLevel() { RunPlainCommand(*this, ID_EFFECT_PRINT_MONO_THREE_LEVEL); }
void CVelmoraDoc::OnEffectRotate180() { RunPlainCommand(*this, ID_EFFECT_ROTATE_180); }
void CVelmoraDoc::OnEffectRotate90Cw() { RunPlainCommand(*this, ID_EFFECT_ROTATE_90_CW); }
void CVelmoraDoc::OnEffectRotate90Ccw() { RunPlainCommand(*this, ID_EFFECT_ROTATE_90_CCW); }
void CVelmoraDoc::OnEffectEdgeBlackBase() { RunPlainCommand(*this, ID_EFFECT_EDGE_BLACK_BASE); }
void CVelmoraDoc::OnEffectEdgeWhiteBase() { RunPlainCommand(*this, ID_EFFECT_EDGE_WHITE_BASE); }
void CVelmoraDoc::OnEffectHalfMirrorHorizontal() { RunPlainCommand(*this, ID_EFFECT_HALF_MIRROR_HORIZONTAL); }
void CVelmoraDoc::OnEffectHalfMirrorVertical() { RunPlainCommand(*this, ID_EFFECT_HALF_MIRROR_VERTICAL); }
void CVelmoraDoc::OnEffectHalfMirrorBoth() { RunPlainCommand(*this, ID_EFFECT_HALF_MIRROR_BOTH); }
void CVelmoraDoc::OnEffectStripeHorizontal() { RunColorCommand(*this, ID_EFFECT_STRIPE_HORIZONTAL); }
void CVelmoraDoc::OnEffectStripeVertical() { RunColorCommand(*this, ID_EFFECT_STRIPE_VERTICAL); }
void CVelmoraDoc::OnEffectColorFilterHigh() { RunColorCommand(*this, ID_EFFECT_COLOR_FILTER_HIGH); }
void CVelmoraDoc::OnEffectColorFilterLow() { RunColorCommand(*this, ID_EFFECT_COLOR_FILTER_LOW); }
void CVelmoraDoc::OnEffectColorFilterMedium() { RunColorCommand(*this, ID_EFFECT_COLOR_FILTER_MEDIUM); }
void CVelmoraDoc::OnEffectPrintSingleOrdered() { RunColorCommand(*this, ID_EFFECT_PRINT_SINGLE_ORDERED); }
void CVelmoraDoc::OnEffectPrintSingleDiffusion() { RunColorCommand(*this, ID_EFFECT_PRINT_SINGLE_DIFFUSION); }
void CVelmoraDoc::OnEffectPrintSingleThreeLevel() { RunColorCommand(*this, ID_EFFECT_PRINT_SINGLE_THREE_LEVEL); }
