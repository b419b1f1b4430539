// The tone, colour, two-colour, gradient, print and hue effect commands.
// Each command is a row of a table: its name text, its dialog and mode, the
// frame variant and the operations; the effect command frame does the rest.
#include <memory>

#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "dialogs/tone/BrightMaxMinDlg.h"
#include "dialogs/tone/ColorAdjustDlg.h"
#include "dialogs/tone/HistogramDlg.h"
#include "dialogs/tone/HueGradationDlg.h"
#include "dialogs/tone/SingleHueFilterDlg.h"
#include "dialogs/tone/ToneDlg.h"
#include "dialogs/tone/TwoColorFilterDlg.h"
#include "editing/EffectFrame.h"
#include "editing/ToneIds.h"
#include "image/QzImage.h"
#include "platform/frame/AfxIds.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommonDialogs.h"

// Routes all forty-five command ids of this file to the handlers at its end; each handler only
// forwards its id to a runner below or to a dialog frame.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, ToneCommands)
    ON_COMMAND(ID_EFFECT_HUE_SATURATION, OnEffectHueSaturation)
    ON_COMMAND(ID_EFFECT_COLOR_BALANCE, OnEffectColorBalance)
    ON_COMMAND(ID_EFFECT_CMY_ADJUST, OnEffectCmyAdjust)
    ON_COMMAND(ID_EFFECT_AVERAGE_COLOR, OnEffectAverageColor)
    ON_COMMAND(ID_EFFECT_GAMMA, OnEffectGamma)
    ON_COMMAND(ID_EFFECT_LEVELS, OnEffectLevels)
    ON_COMMAND(ID_EFFECT_CONTRAST, OnEffectContrast)
    ON_COMMAND(ID_EFFECT_BRIGHTNESS, OnEffectBrightness)
    ON_COMMAND(ID_EFFECT_POSTERIZE, OnEffectPosterize)
    ON_COMMAND(ID_EFFECT_TWO_TONE, OnEffectTwoTone)
    ON_COMMAND(ID_EFFECT_INVERT, OnEffectInvert)
    ON_COMMAND(ID_EFFECT_GRAYSCALE, OnEffectGrayscale)
    ON_COMMAND(ID_EFFECT_REMOVE_NOISE, OnEffectRemoveNoise)
    ON_COMMAND(ID_EFFECT_BRIGHTNESS_MAX, OnEffectBrightnessMax)
    ON_COMMAND(ID_EFFECT_BRIGHTNESS_MIN, OnEffectBrightnessMin)
    ON_COMMAND(ID_EFFECT_LIGHTEN_MERGE, OnEffectLightenMerge)
    ON_COMMAND(ID_EFFECT_FLIP_VERTICAL, OnEffectFlipVertical)
    ON_COMMAND(ID_EFFECT_FLIP_HORIZONTAL, OnEffectFlipHorizontal)
    ON_COMMAND(ID_EFFECT_FLIP_BOTH, OnEffectFlipBoth)
    ON_COMMAND(ID_EFFECT_COLOR_FILTER_TWO_COLORS, OnEffectColorFilterTwoColors)
    ON_COMMAND(ID_EFFECT_COLOR_FILTER_SINGLE_HUE, OnEffectColorFilterSingleHue)
    ON_COMMAND(ID_EFFECT_HUE_GRADIENT_HORIZONTAL, OnEffectHueGradientHorizontal)
    ON_COMMAND(ID_EFFECT_HUE_GRADIENT_VERTICAL, OnEffectHueGradientVertical)
    ON_COMMAND(ID_EFFECT_HUE_GRADIENT_LEFT_DIAGONAL, OnEffectHueGradientLeftDiagonal)
    ON_COMMAND(ID_EFFECT_HUE_GRADIENT_CONCENTRIC, OnEffectHueGradientConcentric)
    ON_COMMAND(ID_EFFECT_HUE_GRADIENT_ROTATION, OnEffectHueGradientRotation)
    ON_COMMAND(ID_EFFECT_HUE_GRADIENT_RIGHT_DIAGONAL, OnEffectHueGradientRightDiagonal)
    ON_COMMAND(ID_EFFECT_HUE_GRADIENT_HEXAGON, OnEffectHueGradientHexagon)
    ON_COMMAND(ID_EFFECT_GRADIENT_1, OnEffectGradient1)
    ON_COMMAND(ID_EFFECT_GRADIENT_2, OnEffectGradient2)
    ON_COMMAND(ID_EFFECT_GRADIENT_3, OnEffectGradient3)
    ON_COMMAND(ID_EFFECT_GRADIENT_4, OnEffectGradient4)
    ON_COMMAND(ID_EFFECT_GRADIENT_5, OnEffectGradient5)
    ON_COMMAND(ID_EFFECT_GRADIENT_6, OnEffectGradient6)
    ON_COMMAND(ID_EFFECT_GRADIENT_7, OnEffectGradient7)
    ON_COMMAND(ID_EFFECT_GRADIENT_8, OnEffectGradient8)
    ON_COMMAND(ID_EFFECT_GRADIENT_9, OnEffectGradient9)
    ON_COMMAND(ID_EFFECT_GRADIENT_10, OnEffectGradient10)
    ON_COMMAND(ID_EFFECT_GRADIENT_11, OnEffectGradient11)
    ON_COMMAND(ID_EFFECT_GRADIENT_12, OnEffectGradient12)
    ON_COMMAND(ID_EFFECT_GRADIENT_13, OnEffectGradient13)
    ON_COMMAND(ID_EFFECT_GRADIENT_14, OnEffectGradient14)
    ON_COMMAND(ID_EFFECT_PRINT_TWO_COLOR_ORDERED, OnEffectPrintTwoColorOrdered)
    ON_COMMAND(ID_EFFECT_PRINT_TWO_COLOR_DIFFUSION, OnEffectPrintTwoColorDiffusion)
    ON_COMMAND(ID_EFFECT_PRINT_TWO_COLOR_THREE_LEVEL, OnEffectPrintTwoColorThreeLevel)
END_EXTRA_MESSAGE_MAP()

namespace {

// ---- tone and colour ----------------------------------------------------------------

enum class Dialog { None, ColorAdjust, Tone, Histogram, BrightMaxMin };
// The frame a row runs in: Standard and Caption go through RunStandardEffect with the row's name,
// Caption with the main frame's caption removed for the duration, while Scratch and NoSnapshot use
// their own frames, which take no name.
enum class Variant { Standard, Scratch, NoSnapshot, Caption };

// The values a dialog leaves after OK.
struct Settings {
    int v1 = 0, v2 = 0, v3 = 0;   // colour adjustment; v1 also the tone value
    // Filled only by the histogram dialog.
    int min = 0, max = 0, channel = 0;
    // Filled only by the brightness maximum and minimum dialog; any field a dialog does not set
    // stays 0.
    int radius = 0, shape = 0;
};

using ToneOperation = void (*)(CQzImage&, const Settings&);

// One row per tone or colour command, found by id in kToneCommands. The dialog and mode decide
// what AskSettings shows, the variant picks the frame, and the operation reads the filled
// Settings.
struct ToneCommand {
    UINT id;
    const char* name;   // progress text and history line (null: none)
    Dialog dialog;
    // Passed to SetDialogMode; ignored when the dialog is None and for the histogram, which always
    // opens with kNoMode.
    int mode;
    Variant variant;
    ToneOperation operation;
};

// Narrows to short by keeping the low 16 bits: values from -32768 to 32767 pass unchanged, while
// 70000 would become 4464.
short S16(int v) { return static_cast<short>(v); }

// The rows with a null name are exactly the Scratch and NoSnapshot ones, whose frames take no
// name; every Standard and Caption row carries one.
const ToneCommand kToneCommands[] = {
    {ID_EFFECT_HUE_SATURATION, "色相・彩度", Dialog::ColorAdjust, 3, Variant::Standard,
     [](CQzImage& im, const Settings& s) { im.ChangeHSB(S16(s.v1), S16(s.v2), S16(s.v3)); }},
    {ID_EFFECT_COLOR_BALANCE, "カラーバランス", Dialog::ColorAdjust, 1, Variant::Standard,
     [](CQzImage& im, const Settings& s) { im.ChangeRGB(S16(s.v1), S16(s.v2), S16(s.v3)); }},
    // The scratch-file commands adjust the over layer; with the mask at 255
    // the composite makes it the image, so the step records the result.
    {ID_EFFECT_CMY_ADJUST, nullptr, Dialog::ColorAdjust, 2, Variant::Scratch,
     [](CQzImage& im, const Settings& s) {
         im.ChangeCMY(S16(s.v1), S16(s.v2), S16(s.v3));
         im.Composite();
     }},
    {ID_EFFECT_AVERAGE_COLOR, nullptr, Dialog::ColorAdjust, 4, Variant::Scratch,
     [](CQzImage& im, const Settings& s) {
         // The casts keep the low 8 bits of each value, so 0 to 255 pass unchanged.
         im.ColorAverage(static_cast<BYTE>(s.v1), static_cast<BYTE>(s.v2), static_cast<BYTE>(s.v3));
         im.Composite();
     }},
    {ID_EFFECT_GAMMA, "ガンマ補正", Dialog::ColorAdjust, 5, Variant::Standard,
     [](CQzImage& im, const Settings& s) { im.ChangeGamma(s.v1 * 0.1, s.v2 * 0.1, s.v3 * 0.1); }},
    {ID_EFFECT_LEVELS, "ヒストグラム補正", Dialog::Histogram, 0, Variant::Standard,
     [](CQzImage& im, const Settings& s) {
         // The first range stays fixed at 0 to 255; the dialog's minimum and maximum form the
         // second, and its channel passes as chosen.
         im.ChangeLevels(0.0f, 255.0f, static_cast<float>(s.min), static_cast<float>(s.max), s.channel);
     }},
    {ID_EFFECT_CONTRAST, "コントラスト", Dialog::Tone, 1, Variant::Standard,
     [](CQzImage& im, const Settings& s) {
         const float v = static_cast<float>(s.v1);
         // One value sets a symmetric second range: 30 gives 30 to 225, so raising the value moves
         // both ends inward. The channel is fixed at 0.
         im.ChangeLevels(0.0f, 255.0f, v, 255.0f - v, 0);
     }},
    {ID_EFFECT_BRIGHTNESS, "明るさ", Dialog::Tone, 2, Variant::Standard,
     [](CQzImage& im, const Settings& s) { im.ChangeBrightness(S16(s.v1)); }},
    {ID_EFFECT_POSTERIZE, "ポスタリゼーション", Dialog::Tone, 3, Variant::Standard,
     [](CQzImage& im, const Settings& s) { im.Posterize(s.v1); }},
    {ID_EFFECT_TWO_TONE, "二階調", Dialog::Tone, 4, Variant::Standard,
     [](CQzImage& im, const Settings& s) { im.ToBinary(s.v1); }},
    {ID_EFFECT_INVERT, "反転", Dialog::None, 0, Variant::Standard,
     [](CQzImage& im, const Settings&) { im.Invert(); }},
    {ID_EFFECT_GRAYSCALE, "グレースケール", Dialog::None, 0, Variant::Caption,
     [](CQzImage& im, const Settings&) { im.ToGray(); }},
    {ID_EFFECT_REMOVE_NOISE, "ノイズを除去", Dialog::None, 0, Variant::Standard,
     [](CQzImage& im, const Settings&) { im.RemoveNoise(); }},
    {ID_EFFECT_BRIGHTNESS_MAX, "明るさの最大値", Dialog::BrightMaxMin, 0, Variant::Standard,
     [](CQzImage& im, const Settings& s) { im.BrightnessMax(s.radius, s.shape); }},
    {ID_EFFECT_BRIGHTNESS_MIN, "明るさの最小値", Dialog::BrightMaxMin, 1, Variant::Standard,
     [](CQzImage& im, const Settings& s) { im.BrightnessMin(s.radius, s.shape); }},
    {ID_EFFECT_LIGHTEN_MERGE, nullptr, Dialog::None, 0, Variant::NoSnapshot,
     [](CQzImage& im, const Settings&) { im.LightenWithSource(); }},
    {ID_EFFECT_FLIP_VERTICAL, "垂直方向に反転", Dialog::None, 0, Variant::Standard,
     [](CQzImage& im, const Settings&) { im.FlipVertical(); }},
    {ID_EFFECT_FLIP_HORIZONTAL, "水平方向に反転", Dialog::None, 0, Variant::Standard,
     [](CQzImage& im, const Settings&) { im.FlipHorizontal(); }},
    {ID_EFFECT_FLIP_BOTH, "水平・垂直に反転", Dialog::None, 0, Variant::Standard,
     [](CQzImage& im, const Settings&) { im.Rotate180(); }},
};

// The dialog Dlg in `mode`, shown; after OK `read` takes its values. False
// on Cancel.
template <typename Dlg, typename Read>
bool AskDialog(int mode, Read&& read)
{
    // The dialog lives on the heap for this call only and is destroyed on every return path.
    auto dlg = std::make_unique<Dlg>();
    // The mode is set before DoModal so the dialog opens in that mode.
    SetDialogMode(*dlg, mode);
    if (dlg->DoModal() != IDOK)
        return false;
    // Values are read only after OK, so on Cancel the caller's Settings keep their zeros.
    read(*dlg);
    return true;
}

// Runs the command's dialog; true when it closed with OK, the settings
// filled in.
bool AskSettings(const ToneCommand& cmd, Settings& s)
{
    switch (cmd.dialog) {
    case Dialog::None:
        // A command without a dialog counts as confirmed, so nothing stands between it and its
        // operation.
        return true;
    case Dialog::ColorAdjust:
        return AskDialog<CColorAdjustDlg>(cmd.mode, [&s](const CColorAdjustDlg& d) {
            s.v1 = d.m_value1;
            s.v2 = d.m_value2;
            s.v3 = d.m_value3;
        });
    case Dialog::Tone:
        return AskDialog<CToneDlg>(cmd.mode, [&s](const CToneDlg& d) { s.v1 = d.m_value; });
    case Dialog::Histogram:
        // The histogram dialog ignores the row's mode and always opens with kNoMode.
        return AskDialog<CHistogramDlg>(kNoMode, [&s](const CHistogramDlg& d) {
            s.min = d.m_min;
            s.max = d.m_max;
            s.channel = d.m_channel;
        });
    case Dialog::BrightMaxMin:
        return AskDialog<CBrightMaxMinDlg>(cmd.mode, [&s](const CBrightMaxMinDlg& d) {
            s.radius = d.m_radius;
            s.shape = d.m_shape;
        });
    }
    // Reached only by a Dialog value outside the cases above, which is treated like Cancel.
    return false;
}

// Runs the row of a tone or colour command.
void RunToneCommand(CVelmoraDoc& doc, UINT id)
{
    // An id without a row, or a document without an image, does nothing.
    const ToneCommand* cmd = FindCommandRow(kToneCommands, id);
    if (!cmd || !doc.m_image)
        return;
    // Both lambdas capture s by reference: settings fills it through the dialog and operations
    // reads it, so operations sees the dialog's values only after settings has run.
    Settings s;
    const auto settings = [&] { return AskSettings(*cmd, s); };
    const auto operations = [&](CQzImage& im) { cmd->operation(im, s); };
    switch (cmd->variant) {
    case Variant::Standard:
        // The row's name and 2 go to the standard frame; the other frames below receive only the
        // two lambdas.
        RunStandardEffect(doc, {cmd->name, 2}, settings, operations);
        break;
    case Variant::Scratch:
        RunScratchFileEffect(doc, settings, operations);
        break;
    case Variant::NoSnapshot:
        RunNoSnapshotEffect(doc, settings, operations);
        break;
    case Variant::Caption: {
        // Checked before the caption is touched, so a command that cannot run leaves the main
        // frame's style as it was.
        if (!EffectCanRun(doc))
            return;
        // The caption goes while the frame is locked, inside the wait cursor.
        CWaitCursor wait;
        if (g_pMainFrame)
            g_pMainFrame->ModifyStyle(WS_CAPTION, 0);
        RunStandardEffect(doc, {cmd->name, 2}, settings, operations);
        if (g_pMainFrame)
            g_pMainFrame->ModifyStyle(0, WS_CAPTION);
        break;
    }
    }
}

}  // namespace

// Each handler forwards its id; the matching row of kToneCommands supplies the name, dialog, mode,
// variant and operation.
void CVelmoraDoc::OnEffectHueSaturation() { RunToneCommand(*this, ID_EFFECT_HUE_SATURATION); }
void CVelmoraDoc::OnEffectColorBalance() { RunToneCommand(*this, ID_EFFECT_COLOR_BALANCE); }
void CVelmoraDoc::OnEffectCmyAdjust() { RunToneCommand(*this, ID_EFFECT_CMY_ADJUST); }
void CVelmoraDoc::OnEffectAverageColor() { RunToneCommand(*this, ID_EFFECT_AVERAGE_COLOR); }
void CVelmoraDoc::OnEffectGamma() { RunToneCommand(*this, ID_EFFECT_GAMMA); }
void CVelmoraDoc::OnEffectLevels() { RunToneCommand(*this, ID_EFFECT_LEVELS); }
void CVelmoraDoc::OnEffectContrast() { RunToneCommand(*this, ID_EFFECT_CONTRAST); }
void CVelmoraDoc::OnEffectBrightness() { RunToneCommand(*this, ID_EFFECT_BRIGHTNESS); }
void CVelmoraDoc::OnEffectPosterize() { RunToneCommand(*this, ID_EFFECT_POSTERIZE); }
void CVelmoraDoc::OnEffectTwoTone() { RunToneCommand(*this, ID_EFFECT_TWO_TONE); }
void CVelmoraDoc::OnEffectInvert() { RunToneCommand(*this, ID_EFFECT_INVERT); }
void CVelmoraDoc::OnEffectGrayscale() { RunToneCommand(*this, ID_EFFECT_GRAYSCALE); }
void CVelmoraDoc::OnEffectRemoveNoise() { RunToneCommand(*this, ID_EFFECT_REMOVE_NOISE); }
void CVelmoraDoc::OnEffectBrightnessMax() { RunToneCommand(*this, ID_EFFECT_BRIGHTNESS_MAX); }
void CVelmoraDoc::OnEffectBrightnessMin() { RunToneCommand(*this, ID_EFFECT_BRIGHTNESS_MIN); }
void CVelmoraDoc::OnEffectLightenMerge() { RunToneCommand(*this, ID_EFFECT_LIGHTEN_MERGE); }
void CVelmoraDoc::OnEffectFlipVertical() { RunToneCommand(*this, ID_EFFECT_FLIP_VERTICAL); }
void CVelmoraDoc::OnEffectFlipHorizontal() { RunToneCommand(*this, ID_EFFECT_FLIP_HORIZONTAL); }
void CVelmoraDoc::OnEffectFlipBoth() { RunToneCommand(*this, ID_EFFECT_FLIP_BOTH); }

// ---- two colours, gradients, prints -------------------------------------------------------

namespace {

// The dialog mode of each command of the two-colour dialog.
int TwoColorMode(UINT id)
{
    // The range tests rely on the gradient ids and the print ids being consecutive. Gradient
    // offsets map to offset + 2, so GRADIENT_1 gives 2 and GRADIENT_11 gives 12, except the last
    // three, which give 14, 13 and 15. The prints give 16, 17 and 18, and every other id gives 0.
    if (id == ID_EFFECT_COLOR_FILTER_TWO_COLORS)
        return 1;
    if (id >= ID_EFFECT_GRADIENT_1 && id <= ID_EFFECT_GRADIENT_14) {
        switch (id - ID_EFFECT_GRADIENT_1) {
        case 11: return 14;   // 33036: upper left
        case 12: return 13;   // 33037: lower left
        case 13: return 15;
        // With the default, GRADIENT_5 (offset 4) gives mode 6.
        default: return static_cast<int>(id - ID_EFFECT_GRADIENT_1) + 2;
        }
    }
    // ORDERED gives 16, DIFFUSION 17 and THREE_LEVEL 18, the modes the print branch below tests.
    if (id >= ID_EFFECT_PRINT_TWO_COLOR_ORDERED && id <= ID_EFFECT_PRINT_TWO_COLOR_THREE_LEVEL)
        return static_cast<int>(id - ID_EFFECT_PRINT_TWO_COLOR_ORDERED) + 16;
    return 0;
}

using GradientOp = void (CQzImage::*)(COLORREF, COLORREF, int, int);

// The white-base and black-base operations of a shape (the linear shapes
// take no point; they are wrapped to the common form).
void RunGradient(CQzImage& im, qzfx::GradientShape shape, bool white, COLORREF end, COLORREF start, POINT p)
{
    using qzfx::GradientShape;
    // The two linear shapes take only the colours, so they are called directly and the point is
    // dropped.
    switch (shape) {
    case GradientShape::LeftRight:
        white ? im.GradientLeftRightWhite(end, start) : im.GradientLeftRightBlack(end, start);
        return;
    case GradientShape::TopBottom:
        white ? im.GradientTopBottomWhite(end, start) : im.GradientTopBottomBlack(end, start);
        return;
    default: break;
    }
    // The remaining shapes share the signature of GradientOp, so one member pointer picks the
    // white or black variant and a single call applies it.
    GradientOp op = nullptr;
    switch (shape) {
    case GradientShape::Radial: op = white ? &CQzImage::GradientRadialWhite : &CQzImage::GradientRadialBlack; break;
    case GradientShape::CentreHorizontal:
        op = white ? &CQzImage::GradientCentreHorizontalWhite : &CQzImage::GradientCentreHorizontalBlack;
        break;
    case GradientShape::CentreVertical:
        op = white ? &CQzImage::GradientCentreVerticalWhite : &CQzImage::GradientCentreVerticalBlack;
        break;
    case GradientShape::Square: op = white ? &CQzImage::GradientSquareWhite : &CQzImage::GradientSquareBlack; break;
    // A shape outside the four listed here draws nothing.
    default: return;
    }
    (im.*op)(end, start, p.x, p.y);
}

// Runs a command of the two-colour dialog by its mode.
void RunTwoColorCommand(CVelmoraDoc& doc, UINT id)
{
    // Ids outside the two-colour groups get mode 0. The command stops if Mode has no entry for the
    // mode or the document has no image.
    const int mode = TwoColorMode(id);
    const CTwoColorFilterDlg::ModeInfo* info = CTwoColorFilterDlg::Mode(mode);
    if (!info || !doc.m_image)
        return;
    using Kind = CTwoColorFilterDlg::Kind;
    // The dialog is made before the frame runs, so settings can show it and operations can read
    // its values afterwards. The mode is set on it directly rather than through SetDialogMode.
    auto dlg = std::make_unique<CTwoColorFilterDlg>();
    dlg->m_mode = mode;
    // Every filter mode shares one fixed name and every gradient mode another, while any other
    // kind uses the title of its mode entry.
    const char* name = info->kind == Kind::Filter ? "カラーフィルタ（２色指定）"
                                                   : (info->kind == Kind::Gradient ? "グラデーション" : info->title);
    const auto settings = [&] {
        // Filters and gradients show the dialog plainly, and its answer is what settings returns.
        if (info->kind != Kind::Print)
            return dlg->DoModal() == IDOK;
        // The prints lock the frame under the wait cursor before the dialog.
        CWaitCursor wait;
        // The main frame is disabled only while the print dialog is open and enabled again
        // whatever the answer.
        if (g_pMainFrame)
            g_pMainFrame->EnableWindow(FALSE);
        const bool ok = dlg->DoModal() == IDOK;
        if (g_pMainFrame)
            g_pMainFrame->EnableWindow(TRUE);
        return ok;
    };
    const auto operations = [&](CQzImage& im) {
        CTwoColorFilterDlg& d = *dlg;
        switch (info->kind) {
        case Kind::Filter:
            im.ColorFilterTwoColors(d.m_red1, d.m_green1, d.m_blue1, d.m_red2, d.m_green2, d.m_blue2);
            break;
        case Kind::Gradient:
            // Base 0 selects the white-base operation and 1 the black-base one; any other base
            // draws nothing. Colour 2 goes in as the end and colour 1 as the start, and the point
            // comes from the mode entry and the image's width and height.
            if (d.m_base == 0 || d.m_base == 1)
                RunGradient(im, info->shape, d.m_base == 0, d.m_color2, d.m_color1,
                            CTwoColorFilterDlg::ImagePoint(*info, im.width, im.height));
            break;
        case Kind::Print:
            // Mode 16 fills a 16-entry matrix and passes it with size 4, mode 17 diffuses, and
            // every other print mode, here 18, uses three levels. Colour 2 and colour 1 keep the
            // same order as in the gradients.
            if (mode == 16) {
                int matrix[16];
                CQzImage::FillOrderedDitherMatrix(matrix);
                // The 4 by 4 matrix is filled anew before each print.
                im.PrintTwoColorsOrdered(matrix, 4, d.m_color2, d.m_color1);
            } else if (mode == 17) {
                im.PrintTwoColorsDiffusion(d.m_color2, d.m_color1);
            } else {
                im.PrintTwoColorsThreeLevel(d.m_color2, d.m_color1);
            }
            break;
        }
    };
    // Every two-colour command, prints included, runs in the standard frame with the chosen name.
    RunStandardEffect(doc, {name, 2}, settings, operations);
}

}  // namespace

// Each handler passes its id; TwoColorMode turns it into the dialog mode that picks the kind, the
// name and the operation.
void CVelmoraDoc::OnEffectColorFilterTwoColors() { RunTwoColorCommand(*this, ID_EFFECT_COLOR_FILTER_TWO_COLORS); }
void CVelmoraDoc::OnEffectGradient1() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_1); }
void CVelmoraDoc::OnEffectGradient2() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_2); }
void CVelmoraDoc::OnEffectGradient3() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_3); }
void CVelmoraDoc::OnEffectGradient4() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_4); }
void CVelmoraDoc::OnEffectGradient5() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_5); }
void CVelmoraDoc::OnEffectGradient6() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_6); }
void CVelmoraDoc::OnEffectGradient7() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_7); }
void CVelmoraDoc::OnEffectGradient8() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_8); }
void CVelmoraDoc::OnEffectGradient9() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_9); }
void CVelmoraDoc::OnEffectGradient10() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_10); }
void CVelmoraDoc::OnEffectGradient11() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_11); }
void CVelmoraDoc::OnEffectGradient12() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_12); }
void CVelmoraDoc::OnEffectGradient13() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_13); }
void CVelmoraDoc::OnEffectGradient14() { RunTwoColorCommand(*this, ID_EFFECT_GRADIENT_14); }
void CVelmoraDoc::OnEffectPrintTwoColorOrdered() { RunTwoColorCommand(*this, ID_EFFECT_PRINT_TWO_COLOR_ORDERED); }
void CVelmoraDoc::OnEffectPrintTwoColorDiffusion() { RunTwoColorCommand(*this, ID_EFFECT_PRINT_TWO_COLOR_DIFFUSION); }
void CVelmoraDoc::OnEffectPrintTwoColorThreeLevel() { RunTwoColorCommand(*this, ID_EFFECT_PRINT_TWO_COLOR_THREE_LEVEL); }

// ---- single hue and hue gradations ---------------------------------------------------------

namespace {

// The hue gradations: the dialog's mode picks the shape and titles the step;
// the rotation and the hexagon take five times the interval.
const DialogCommand<CHueGradationDlg> kHueGradients[] = {
    {ID_EFFECT_HUE_GRADIENT_HORIZONTAL, CHueGradationDlg::Title(0), 0,
     [](CQzImage& im, const CHueGradationDlg& d) { im.HueGradientHorizontal(d.m_interval, d.m_baseHue); }},
    {ID_EFFECT_HUE_GRADIENT_VERTICAL, CHueGradationDlg::Title(1), 1,
     [](CQzImage& im, const CHueGradationDlg& d) { im.HueGradientVertical(d.m_interval, d.m_baseHue); }},
    {ID_EFFECT_HUE_GRADIENT_LEFT_DIAGONAL, CHueGradationDlg::Title(2), 2,
     [](CQzImage& im, const CHueGradationDlg& d) { im.HueGradientLeftDiagonal(d.m_interval, d.m_baseHue); }},
    {ID_EFFECT_HUE_GRADIENT_CONCENTRIC, CHueGradationDlg::Title(3), 3,
     [](CQzImage& im, const CHueGradationDlg& d) { im.HueGradientConcentric(d.m_interval, d.m_baseHue); }},
    {ID_EFFECT_HUE_GRADIENT_ROTATION, CHueGradationDlg::Title(4), 4,
     [](CQzImage& im, const CHueGradationDlg& d) { im.HueGradientRotation(5 * d.m_interval, d.m_baseHue); }},
    {ID_EFFECT_HUE_GRADIENT_RIGHT_DIAGONAL, CHueGradationDlg::Title(5), 5,
     [](CQzImage& im, const CHueGradationDlg& d) { im.HueGradientRightDiagonal(d.m_interval, d.m_baseHue); }},
    {ID_EFFECT_HUE_GRADIENT_HEXAGON, CHueGradationDlg::Title(6), 6,
     [](CQzImage& im, const CHueGradationDlg& d) { im.HueGradientHexagon(d.m_side, 5 * d.m_interval, d.m_baseHue); }},
};

}  // namespace

// The single-hue filter needs no table: one dialog, no mode, and the hue narrowed to short for the
// operation.
void CVelmoraDoc::OnEffectColorFilterSingleHue()
{
    RunDialogEffect<CSingleHueFilterDlg>(
        *this, {"カラーフィルタ（単一色相）", 2}, kNoMode,
        [](CQzImage& im, const CSingleHueFilterDlg& d) { im.ColorFilterSingleHue(static_cast<short>(d.m_hue)); });
}

// Each handler forwards only its id; the row of kHueGradients with that id carries the mode, title
// and operation, so ids and rows must stay in step.
void CVelmoraDoc::OnEffectHueGradientHorizontal() { RunDialogCommand(*this, kHueGradients, ID_EFFECT_HUE_GRADIENT_HORIZONTAL); }
void CVelmoraDoc::OnEffectHueGradientVertical() { RunDialogCommand(*this, kHueGradients, ID_EFFECT_HUE_GRADIENT_VERTICAL); }
void CVelmoraDoc::OnEffectHueGradientLeftDiagonal() { RunDialogCommand(*this, kHueGradients, ID_EFFECT_HUE_GRADIENT_LEFT_DIAGONAL); }
void CVelmoraDoc::OnEffectHueGradientConcentric() { RunDialogCommand(*this, kHueGradients, ID_EFFECT_HUE_GRADIENT_CONCENTRIC); }
void CVelmoraDoc::OnEffectHueGradientRotation() { RunDialogCommand(*this, kHueGradients, ID_EFFECT_HUE_GRADIENT_ROTATION); }
void CVelmoraDoc::OnEffectHueGradientRightDiagonal() { RunDialogCommand(*this, kHueGradients, ID_EFFECT_HUE_GRADIENT_RIGHT_DIAGONAL); }
void CVelmoraDoc::OnEffectHueGradientHexagon() { RunDialogCommand(*this, kHueGradients, ID_EFFECT_HUE_GRADIENT_HEXAGON); }
