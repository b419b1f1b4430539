// The geometry, print, edge, stripe, colour-filter and half-mirror effect
// commands: one table row each (command, name text, progress multiple, frame
// form, operation); the effect command frame does the rest.
#include "app/VelmoraDoc.h"
#include "dialogs/texture/PileDlg.h"
#include "dialogs/texture/RandomPolygonDlg.h"
#include "dialogs/texture/ReducedImageDlg.h"
#include "dialogs/texture/RollDlg.h"
#include "editing/EffectFrame.h"
#include "editing/PilesIds.h"
#include "image/QzImage.h"

namespace {

// The ordered-dither matrix of the ordered prints, filled once.
const int* DitherMatrix()
{
    // A function-local static runs its initialiser only on the first call. The matrix is therefore
    // computed once, and every later call returns the same pointer.
    static const int* m = [] {
        // values is static, so the pointer returned from the lambda stays valid after the lambda
        // ends.
        static int values[16];
        // Fills all 16 entries. Every ordered print passes this pointer together with 4.
        CQzImage::FillOrderedDitherMatrix(values);
        return values;
    }();
    // All ordered prints, mono, colour and single colour, share this one array.
    return m;
}

// Standard rows use the frame's default progress of k x height. WidthPlusHeight rows change the
// image size, so their k is 0 and the range is replaced.
enum class Form { Standard, WidthPlusHeight };

// One row of the plain table. RunPlainCommand finds the row by id and hands the rest to the
// standard effect frame.
struct PlainCommand {
    UINT id;
    const char* name;   // progress text and history line
    int k;              // progress range k x height
    Form form;
    // A plain function pointer, so each row's lambda must capture nothing.
    void (*run)(CQzImage&);
};

// One row of the colour table. Each row gets progress multiple 2 and the colour choice frame.
struct ColorCommand {
    UINT id;
    const char* name;
    // Each row has its own key, so each command keeps its own last colour.
    const char* key;    // profile section "color"
    // Receives the chosen colour as a COLORREF and passes it on whole.
    void (*run)(CQzImage&, COLORREF);
};

// Rows are found by command ID, so their order does not matter. The two rows with multiple 4 are
// the colour error diffusion and the colour three-level print.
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

// Every row has a name, a profile key and an operation taking the colour. The single-colour
// ordered print also takes the shared dither matrix.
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

// Runs the plain table row for id through the standard effect frame.
void RunPlainCommand(CVelmoraDoc& doc, UINT id)
{
    // Looks up the row whose id matches.
    const PlainCommand* c = FindCommandRow(kPlainCommands, id);
    // An ID without a row does nothing: no dialog, no history step.
    if (!c)
        return;
    // Starts from the default options, which only the quarter turns change.
    EffectFrameOptions opts;
    if (c->form == Form::WidthPlusHeight) {
        // The quarter turns change the size: the view refits after them.
        opts.sizeChanging = true;
        // The range comes from the image, not from k, which is 0 in these rows.
        opts.progressRange = WidthPlusHeight;
    }
    // Plain commands have no dialog, so their settings are empty.
    RunStandardEffect(doc, {c->name, c->k}, EffectSettings{}, c->run, opts);
}

// Runs the colour table row for id through the colour choice frame.
void RunColorCommand(CVelmoraDoc& doc, UINT id)
{
    // An ID without a row does nothing.
    if (const ColorCommand* c = FindCommandRow(kColorCommands, id))
        RunColorChoiceEffect(doc, {c->name, 2}, c->key, c->run);
}

// ---- piles, random tiles, brightness piles ---------------------------------------

// 光沢あり runs the adding operation of the row's direction, 光沢なし the
// subtracting one. Piles and brightness piles step by m_value2 tenths, one
// pixel thick; random tiles step by m_value3 tenths, m_value2 pixels thick.
using PileOperation = void (CQzImage::*)(int, double, int, int);

// Picks between the two operations by the dialog's gloss choice. It passes m_value1 first, then
// the step and thickness, then 1 for the gloss operation or 0 for the plain one.
void PileWith(CQzImage& im, const CPileDlg& d, PileOperation gloss, PileOperation plain, double step, int thickness)
{
    // Only 0 selects the gloss operation; any other value selects the plain one.
    if (d.m_gloss == 0)
        (im.*gloss)(d.m_value1, step, thickness, 1);
    else
        (im.*plain)(d.m_value1, step, thickness, 0);
}

// The direction is fixed by the pair of operations in the template arguments. Horizontal rows use
// FromStart as the gloss operation for left to right, and FromEnd for right to left.
template <PileOperation gloss, PileOperation plain>
void Pile(CQzImage& im, const CPileDlg& d)
{
    // m_value2 = 15 gives a step of 1.5 with thickness 1.
    PileWith(im, d, gloss, plain, 0.1 * d.m_value2, 1);
}

// Shares PileWith with Pile and differs only in where step and thickness come from.
template <PileOperation gloss, PileOperation plain>
void RandomTile(CQzImage& im, const CPileDlg& d)
{
    // m_value3 = 5 with m_value2 = 3 gives a step of 0.5 and a thickness of 3.
    PileWith(im, d, gloss, plain, 0.1 * d.m_value3, d.m_value2);
}

// The vertical directions walk the columns too: progress range W + H.
const DialogCommand<CPileDlg> kPileCommands[] = {
    {ID_EFFECT_PILE_LEFT_TO_RIGHT, "パイル（左から右へ）", 0,
     Pile<&CQzImage::PileHorizontalFromStart, &CQzImage::PileHorizontalFromEnd>},
    {ID_EFFECT_PILE_RIGHT_TO_LEFT, "パイル（右から左へ）", 1,
     Pile<&CQzImage::PileHorizontalFromEnd, &CQzImage::PileHorizontalFromStart>},
    {ID_EFFECT_PILE_TOP_TO_BOTTOM, "パイル（上から下へ）", 2,
     Pile<&CQzImage::PileVerticalFromEnd, &CQzImage::PileVerticalFromStart>, WidthPlusHeight},
    {ID_EFFECT_PILE_BOTTOM_TO_TOP, "パイル（下から上へ）", 3,
     Pile<&CQzImage::PileVerticalFromStart, &CQzImage::PileVerticalFromEnd>, WidthPlusHeight},
    {ID_EFFECT_RANDOM_TILE_LEFT_TO_RIGHT, "ランダムタイル（左から右へ）", 4,
     RandomTile<&CQzImage::PileHorizontalFromStart, &CQzImage::PileHorizontalFromEnd>},
    {ID_EFFECT_RANDOM_TILE_RIGHT_TO_LEFT, "ランダムタイル（右から左へ）", 5,
     RandomTile<&CQzImage::PileHorizontalFromEnd, &CQzImage::PileHorizontalFromStart>},
    {ID_EFFECT_RANDOM_TILE_TOP_TO_BOTTOM, "ランダムタイル（上から下へ）", 6,
     RandomTile<&CQzImage::PileVerticalFromEnd, &CQzImage::PileVerticalFromStart>, WidthPlusHeight},
    {ID_EFFECT_RANDOM_TILE_BOTTOM_TO_TOP, "ランダムタイル（下から上へ）", 7,
     RandomTile<&CQzImage::PileVerticalFromStart, &CQzImage::PileVerticalFromEnd>, WidthPlusHeight},
    {ID_EFFECT_BRIGHTNESS_PILE_LEFT_TO_RIGHT, "明るさパイル（左から右へ）", 8,
     Pile<&CQzImage::BrightnessPileHorizontalFromStart, &CQzImage::BrightnessPileHorizontalFromEnd>},
    {ID_EFFECT_BRIGHTNESS_PILE_RIGHT_TO_LEFT, "明るさパイル（右から左へ）", 9,
     Pile<&CQzImage::BrightnessPileHorizontalFromEnd, &CQzImage::BrightnessPileHorizontalFromStart>},
    {ID_EFFECT_BRIGHTNESS_PILE_TOP_TO_BOTTOM, "明るさパイル（上から下へ）", 10,
     Pile<&CQzImage::BrightnessPileVerticalFromEnd, &CQzImage::BrightnessPileVerticalFromStart>, WidthPlusHeight},
    {ID_EFFECT_BRIGHTNESS_PILE_BOTTOM_TO_TOP, "明るさパイル（下から上へ）", 11,
     Pile<&CQzImage::BrightnessPileVerticalFromStart, &CQzImage::BrightnessPileVerticalFromEnd>, WidthPlusHeight},
};

// ---- reduced images ------------------------------------------------------------------

// An image under 2 pixels in either direction has no thumbnail: the command
// does nothing (no dialog, no step).
void RunThumbnailCommand(CVelmoraDoc& doc, const char* name, int mode, void (CQzImage::*op)(int))
{
    // A missing image is not stopped here and goes on to the dialog frame. A 1 x 300 image returns
    // at once.
    if (doc.m_image && (doc.m_image->width < 2 || doc.m_image->height < 2))
        return;
    // The member pointer is captured by value, and the dialog's divisor is its only argument.
    // Modes 1 to 3 choose the dialog's form per command.
    RunDialogEffect<CReducedImageDlg>(doc, {name, 2}, mode,
                                      [op](CQzImage& im, const CReducedImageDlg& d) { (im.*op)(d.m_divisor); });
}

// ---- random shapes --------------------------------------------------------------------

// The dialog gets the image size and the fineness bounds min(W, H) div 25 ..
// min(W, H) div 2; after OK the image gets F cells across and (F x H) div W
// down (the operation takes 0 as 1), one progress step per cell and per row.
void RunRandomShapeCommand(CVelmoraDoc& doc, const char* name, int mode, void (CQzImage::*op)(int, int))
{
    // The dialog lives in this call, and the lambdas below read its fineness after it closes.
    CRandomPolygonDlg dlg;
    // 0 for triangles, 1 for rectangles.
    dlg.m_mode = mode;
    // Without an image the dialog gets no size or bounds.
    if (doc.m_image) {
        const int W = doc.m_image->width, H = doc.m_image->height;
        // The smaller side sets both bounds.
        const int m = W < H ? W : H;
        dlg.m_imageWidth = W;
        dlg.m_imageHeight = H;
        // For 400 x 300, m = 300, so the bounds are 12 and 150. Integer division: a side under 25
        // gives a minimum of 0.
        dlg.m_minFineness = m / 25;
        dlg.m_maxFineness = m / 2;
    }
    // F x H / W in 64 bits, so a large fineness times height cannot overflow int. A zero width
    // gives 0. F = 40 on 400 x 300 gives 30 rows of cells.
    auto cellsDown = [&](const CQzImage& im) {
        // It reads the width and height of the image handed in at run time, not the sizes sent to
        // the dialog.
        return im.width > 0 ? static_cast<int>(static_cast<long long>(dlg.m_fineness) * im.height / im.width) : 0;
    };
    EffectFrameOptions opts;
    // Cells plus rows: 40 x 30 + 300 = 1500 steps for the example above.
    opts.progressRange = [&](const CQzImage& im) {
        // Captures locals by reference, so it is valid only while this call runs.
        return static_cast<int>(static_cast<long long>(dlg.m_fineness) * cellsDown(im) + im.height);
    };
    // The operation gets the fineness across and the computed count down, the same count the
    // progress range uses.
    RunDialogEffect(
        doc, {name, 1}, dlg, [&](CQzImage& im, const CRandomPolygonDlg& d) { (im.*op)(d.m_fineness, cellsDown(im)); },
        opts);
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
    ON_COMMAND(ID_EFFECT_PILE_LEFT_TO_RIGHT, OnEffectPileLeftToRight)
    ON_COMMAND(ID_EFFECT_PILE_RIGHT_TO_LEFT, OnEffectPileRightToLeft)
    ON_COMMAND(ID_EFFECT_PILE_TOP_TO_BOTTOM, OnEffectPileTopToBottom)
    ON_COMMAND(ID_EFFECT_PILE_BOTTOM_TO_TOP, OnEffectPileBottomToTop)
    ON_COMMAND(ID_EFFECT_RANDOM_TILE_LEFT_TO_RIGHT, OnEffectRandomTileLeftToRight)
    ON_COMMAND(ID_EFFECT_RANDOM_TILE_RIGHT_TO_LEFT, OnEffectRandomTileRightToLeft)
    ON_COMMAND(ID_EFFECT_RANDOM_TILE_TOP_TO_BOTTOM, OnEffectRandomTileTopToBottom)
    ON_COMMAND(ID_EFFECT_RANDOM_TILE_BOTTOM_TO_TOP, OnEffectRandomTileBottomToTop)
    ON_COMMAND(ID_EFFECT_BRIGHTNESS_PILE_LEFT_TO_RIGHT, OnEffectBrightnessPileLeftToRight)
    ON_COMMAND(ID_EFFECT_BRIGHTNESS_PILE_RIGHT_TO_LEFT, OnEffectBrightnessPileRightToLeft)
    ON_COMMAND(ID_EFFECT_BRIGHTNESS_PILE_TOP_TO_BOTTOM, OnEffectBrightnessPileTopToBottom)
    ON_COMMAND(ID_EFFECT_BRIGHTNESS_PILE_BOTTOM_TO_TOP, OnEffectBrightnessPileBottomToTop)
    ON_COMMAND(ID_EFFECT_RANDOM_TRIANGLES, OnEffectRandomTriangles)
    ON_COMMAND(ID_EFFECT_RANDOM_RECTANGLES, OnEffectRandomRectangles)
    ON_COMMAND(ID_EFFECT_ROLL_HORIZONTAL, OnEffectRollHorizontal)
    ON_COMMAND(ID_EFFECT_ROLL_VERTICAL, OnEffectRollVertical)
    ON_COMMAND(ID_EFFECT_DOUBLE_IMAGE, OnEffectDoubleImage)
    ON_COMMAND(ID_EFFECT_THUMBNAIL_FILL, OnEffectThumbnailFill)
    ON_COMMAND(ID_EFFECT_THUMBNAIL_TRANSLUCENT, OnEffectThumbnailTranslucent)
    ON_COMMAND(ID_EFFECT_THUMBNAIL_KALEIDOSCOPE, OnEffectThumbnailKaleidoscope)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::OnEffectPrintMonoOrdered() { RunPlainCommand(*this, ID_EFFECT_PRINT_MONO_ORDERED); }
// Each plain handler only forwards its own ID, so the table row defines the command.
void CVelmoraDoc::OnEffectPrintColorOrdered() { RunPlainCommand(*this, ID_EFFECT_PRINT_COLOR_ORDERED); }
void CVelmoraDoc::OnEffectPrintMonoDiffusion() { RunPlainCommand(*this, ID_EFFECT_PRINT_MONO_DIFFUSION); }
void CVelmoraDoc::OnEffectPrintColorDiffusion() { RunPlainCommand(*this, ID_EFFECT_PRINT_COLOR_DIFFUSION); }
void CVelmoraDoc::OnEffectPrintColorThreeLevel() { RunPlainCommand(*this, ID_EFFECT_PRINT_COLOR_THREE_LEVEL); }
void CVelmoraDoc::OnEffectPrintMonoThreeLevel() { RunPlainCommand(*this, ID_EFFECT_PRINT_MONO_THREE_LEVEL); }
void CVelmoraDoc::OnEffectRotate180() { RunPlainCommand(*this, ID_EFFECT_ROTATE_180); }
// The quarter-turn rows are WidthPlusHeight, so these two refit the view.
void CVelmoraDoc::OnEffectRotate90Cw() { RunPlainCommand(*this, ID_EFFECT_ROTATE_90_CW); }
void CVelmoraDoc::OnEffectRotate90Ccw() { RunPlainCommand(*this, ID_EFFECT_ROTATE_90_CCW); }
void CVelmoraDoc::OnEffectEdgeBlackBase() { RunPlainCommand(*this, ID_EFFECT_EDGE_BLACK_BASE); }
void CVelmoraDoc::OnEffectEdgeWhiteBase() { RunPlainCommand(*this, ID_EFFECT_EDGE_WHITE_BASE); }
void CVelmoraDoc::OnEffectHalfMirrorHorizontal() { RunPlainCommand(*this, ID_EFFECT_HALF_MIRROR_HORIZONTAL); }
void CVelmoraDoc::OnEffectHalfMirrorVertical() { RunPlainCommand(*this, ID_EFFECT_HALF_MIRROR_VERTICAL); }
void CVelmoraDoc::OnEffectHalfMirrorBoth() { RunPlainCommand(*this, ID_EFFECT_HALF_MIRROR_BOTH); }
// The colour handlers forward to the colour table, whose row gives the profile key.
void CVelmoraDoc::OnEffectStripeHorizontal() { RunColorCommand(*this, ID_EFFECT_STRIPE_HORIZONTAL); }
void CVelmoraDoc::OnEffectStripeVertical() { RunColorCommand(*this, ID_EFFECT_STRIPE_VERTICAL); }
void CVelmoraDoc::OnEffectColorFilterHigh() { RunColorCommand(*this, ID_EFFECT_COLOR_FILTER_HIGH); }
void CVelmoraDoc::OnEffectColorFilterLow() { RunColorCommand(*this, ID_EFFECT_COLOR_FILTER_LOW); }
void CVelmoraDoc::OnEffectColorFilterMedium() { RunColorCommand(*this, ID_EFFECT_COLOR_FILTER_MEDIUM); }
void CVelmoraDoc::OnEffectPrintSingleOrdered() { RunColorCommand(*this, ID_EFFECT_PRINT_SINGLE_ORDERED); }
void CVelmoraDoc::OnEffectPrintSingleDiffusion() { RunColorCommand(*this, ID_EFFECT_PRINT_SINGLE_DIFFUSION); }
void CVelmoraDoc::OnEffectPrintSingleThreeLevel() { RunColorCommand(*this, ID_EFFECT_PRINT_SINGLE_THREE_LEVEL); }

// The pile handlers forward their ID with the pile table. The row gives the name, dialog form,
// operation and, for vertical rows, the W + H range.
void CVelmoraDoc::OnEffectPileLeftToRight() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_PILE_LEFT_TO_RIGHT); }
void CVelmoraDoc::OnEffectPileRightToLeft() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_PILE_RIGHT_TO_LEFT); }
void CVelmoraDoc::OnEffectPileTopToBottom() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_PILE_TOP_TO_BOTTOM); }
void CVelmoraDoc::OnEffectPileBottomToTop() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_PILE_BOTTOM_TO_TOP); }
void CVelmoraDoc::OnEffectRandomTileLeftToRight() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_RANDOM_TILE_LEFT_TO_RIGHT); }
void CVelmoraDoc::OnEffectRandomTileRightToLeft() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_RANDOM_TILE_RIGHT_TO_LEFT); }
void CVelmoraDoc::OnEffectRandomTileTopToBottom() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_RANDOM_TILE_TOP_TO_BOTTOM); }
void CVelmoraDoc::OnEffectRandomTileBottomToTop() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_RANDOM_TILE_BOTTOM_TO_TOP); }
void CVelmoraDoc::OnEffectBrightnessPileLeftToRight() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_BRIGHTNESS_PILE_LEFT_TO_RIGHT); }
void CVelmoraDoc::OnEffectBrightnessPileRightToLeft() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_BRIGHTNESS_PILE_RIGHT_TO_LEFT); }
void CVelmoraDoc::OnEffectBrightnessPileTopToBottom() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_BRIGHTNESS_PILE_TOP_TO_BOTTOM); }
void CVelmoraDoc::OnEffectBrightnessPileBottomToTop() { RunDialogCommand(*this, kPileCommands, ID_EFFECT_BRIGHTNESS_PILE_BOTTOM_TO_TOP); }

void CVelmoraDoc::OnEffectRandomTriangles()
{
    // Mode 0 puts the random shape dialog in its triangle form.
    RunRandomShapeCommand(*this, "ランダムな三角形", 0, &CQzImage::RandomTriangles);
}

void CVelmoraDoc::OnEffectRandomRectangles()
{
    // Mode 1 puts the random shape dialog in its rectangle form.
    RunRandomShapeCommand(*this, "ランダムな四角形", 1, &CQzImage::RandomRectangles);
}

void CVelmoraDoc::OnEffectDoubleImage()
{
    // Passes the dialog's X and Y shifts as they are, with no dialog form chosen.
    RunDialogEffect<CDoubleImageDlg>(*this, {"ぶれ", 2}, kNoMode, [](CQzImage& im, const CDoubleImageDlg& d) {
        im.DoubleImage(d.m_shiftX, d.m_shiftY);
    });
}

void CVelmoraDoc::OnEffectThumbnailFill()
{
    // Form 1 of the reduced image dialog. The under-2-pixel check happens first.
    RunThumbnailCommand(*this, "縮小画像（埋め尽くす）", 1, &CQzImage::ThumbnailFill);
}

void CVelmoraDoc::OnEffectThumbnailTranslucent()
{
    // Form 2 of the reduced image dialog.
    RunThumbnailCommand(*this, "縮小画像（半透明）", 2, &CQzImage::ThumbnailTranslucent);
}

// Its dialog is titled after it (mode 3).
void CVelmoraDoc::OnEffectThumbnailKaleidoscope()
{
    // Mode 3 is passed the same way as the other two.
    RunThumbnailCommand(*this, "縮小画像（万華鏡）", 3, &CQzImage::ThumbnailKaleidoscope);
}

// The rolls: the image narrower (lower) than 7 pixels has no cylinder, so the
// command does nothing (no dialog, no step). The size changes: the view refits.
void CVelmoraDoc::OnEffectRollHorizontal()
{
    // A missing image passes this check and goes on to the frame. Only an existing image narrower
    // than 7 stops here.
    if (m_image && m_image->width < 7)
        return;
    EffectFrameOptions opts;
    // The horizontal roll keeps the frame's default progress range.
    opts.sizeChanging = true;
    RunDialogEffect<CRollDlg>(
        *this, {"ロール（水平）", 2}, 1,
        [](CQzImage& im, const CRollDlg& d) {
            // The width is read when the effect runs, from the image handed in.
            const int W = im.width;
            // With W = 720, shade 12 and angle 90, the first argument is -(12/720) x 30 = -0.5.
            // The second is 90 x 720 / 360 = 180, truncated toward zero.
            im.RollHorizontal((-static_cast<double>(d.m_shade) / W) * 30,
                              static_cast<int>(d.m_angle * W * 0.002777777777777778));
        },
        opts);
}

void CVelmoraDoc::OnEffectRollVertical()
{
    // Same guard as the horizontal roll, applied to the height.
    if (m_image && m_image->height < 7)
        return;
    EffectFrameOptions opts;
    opts.sizeChanging = true;
    // Replaces the default range for the vertical roll only.
    opts.progressRange = [](const CQzImage& im) {
        // Twice the truncated H / (2 pi): H = 600 gives 95.49, truncated to 95, so the range is
        // 190.
        return 2 * static_cast<int>(im.height / (2 * 3.14159265358979));
    };
    RunDialogEffect<CRollDlg>(
        *this, {"ロール（垂直）", 2}, 2,
        [](CQzImage& im, const CRollDlg& d) {
            // The height plays the part the width plays in the horizontal roll.
            const int H = im.height;
            // With H = 360, shade 6 and angle 180, the arguments are -(6/360) x 30 = -0.5 and 180
            // x 360 / 360 = 180.
            im.RollVertical((-static_cast<double>(d.m_shade) / H) * 30,
                            static_cast<int>(d.m_angle * H * 0.002777777777777778));
        },
        opts);
}
