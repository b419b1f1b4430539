// The relief effect commands: six blinds (one table row each: command,
// name, dialog mode, operation), the button bevel, the pyramid, the plate
// chocolate and the cylinder. All are standard effect commands with the
// progress range 2 x height.
#include "app/VelmoraDoc.h"
#include "dialogs/texture/ReliefDlgs.h"
#include "editing/EffectFrame.h"
#include "editing/ReliefIds.h"
#include "image/QzImage.h"
#include "platform/ui/Ui.h"

namespace {

// The history lines of the diagonal blinds end in an ASCII ")", those of
// the crossed ones in a full-width one.
const DialogCommand<CBlindDlg> kBlindCommands[] = {
    {ID_EFFECT_BLIND_VERTICAL, "ブラインド（縦方向）", 1,
     [](CQzImage& im, const CBlindDlg& d) { im.BlindVertical(d.m_width, d.m_strength1 * 0.1); }},
    {ID_EFFECT_BLIND_HORIZONTAL, "ブラインド（横方向）", 0,
     [](CQzImage& im, const CBlindDlg& d) { im.BlindHorizontal(d.m_width, d.m_strength1 * 0.1); }},
    {ID_EFFECT_BLIND_LEFT_DIAGONAL, "ブラインド（左斜め)", 2,
     [](CQzImage& im, const CBlindDlg& d) { im.BlindLeftDiagonal(d.m_width, d.m_strength1 * 0.1); }},
    {ID_EFFECT_BLIND_RIGHT_DIAGONAL, "ブラインド（右斜め)", 3,
     [](CQzImage& im, const CBlindDlg& d) { im.BlindRightDiagonal(d.m_width, d.m_strength1 * 0.1); }},
    {ID_EFFECT_BLIND_CROSS, "ブラインド（縦横）", 4,
     [](CQzImage& im, const CBlindDlg& d) { im.BlindCross(d.m_width, d.m_strength1 * 0.1, d.m_strength2 * 0.1); }},
    {ID_EFFECT_BLIND_BOTH_DIAGONALS, "ブラインド（両斜め）", 5,
     [](CQzImage& im, const CBlindDlg& d) {
         // Each strength in this table reaches its operation in tenths of the dialog value, so a
         // strength of 7 becomes 0.7. The two-strength rows, crossed and both diagonals, scale the
         // second strength the same way.
         im.BlindBothDiagonals(d.m_width, d.m_strength1 * 0.1, d.m_strength2 * 0.1);
     }},
};

}  // namespace

// Routes the ten relief command ids to the handlers below. The six blind ids must match rows of
// kBlindCommands, since those handlers find their row by id.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, ReliefCommands)
    ON_COMMAND(ID_EFFECT_BLIND_VERTICAL, OnEffectBlindVertical)
    ON_COMMAND(ID_EFFECT_BLIND_HORIZONTAL, OnEffectBlindHorizontal)
    ON_COMMAND(ID_EFFECT_BLIND_LEFT_DIAGONAL, OnEffectBlindLeftDiagonal)
    ON_COMMAND(ID_EFFECT_BLIND_RIGHT_DIAGONAL, OnEffectBlindRightDiagonal)
    ON_COMMAND(ID_EFFECT_BLIND_CROSS, OnEffectBlindCross)
    ON_COMMAND(ID_EFFECT_BLIND_BOTH_DIAGONALS, OnEffectBlindBothDiagonals)
    ON_COMMAND(ID_EFFECT_BUTTON, OnEffectButton)
    ON_COMMAND(ID_EFFECT_PYRAMID, OnEffectPyramid)
    ON_COMMAND(ID_EFFECT_CHOCOLATE_BAR, OnEffectChocolateBar)
    ON_COMMAND(ID_EFFECT_CYLINDER, OnEffectCylinder)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::OnEffectBlindVertical() { RunDialogCommand(*this, kBlindCommands, ID_EFFECT_BLIND_VERTICAL); }
// Each blind handler passes only its id. RunDialogCommand takes the name, dialog mode and
// operation from the row of kBlindCommands with that id.
void CVelmoraDoc::OnEffectBlindHorizontal() { RunDialogCommand(*this, kBlindCommands, ID_EFFECT_BLIND_HORIZONTAL); }
void CVelmoraDoc::OnEffectBlindLeftDiagonal() { RunDialogCommand(*this, kBlindCommands, ID_EFFECT_BLIND_LEFT_DIAGONAL); }
void CVelmoraDoc::OnEffectBlindRightDiagonal() { RunDialogCommand(*this, kBlindCommands, ID_EFFECT_BLIND_RIGHT_DIAGONAL); }
void CVelmoraDoc::OnEffectBlindCross() { RunDialogCommand(*this, kBlindCommands, ID_EFFECT_BLIND_CROSS); }
void CVelmoraDoc::OnEffectBlindBothDiagonals() { RunDialogCommand(*this, kBlindCommands, ID_EFFECT_BLIND_BOTH_DIAGONALS); }

void CVelmoraDoc::OnEffectButton()
{
    // A single command needs no table row: its name pair and kNoMode go straight to the dialog
    // frame, with the same 2 as the pyramid, chocolate and cylinder commands.
    RunDialogEffect<CButtonEffectDlg>(*this, {"ボタン", 2}, kNoMode, [](CQzImage& im, const CButtonEffectDlg& d) {
        // The three dialog values pass through unscaled, unlike the blind strengths.
        im.ButtonBevel(d.m_height, d.m_leftRight, d.m_topBottom);
    });
}

void CVelmoraDoc::OnEffectPyramid()
{
    RunDialogEffect<CPyramidDlg>(*this, {"四角錘", 2}, kNoMode, [](CQzImage& im, const CPyramidDlg& d) {
        // Width and length are multiplied by 4 before the operation, so a dialog width of 10 gives
        // 40; the apex coordinates pass unscaled.
        im.Pyramid(4 * d.m_width, 4 * d.m_length, d.m_apexX, d.m_apexY);
    });
}

void CVelmoraDoc::OnEffectChocolateBar()
{
    RunDialogEffect<CChocolateDlg>(*this, {"板チョコ", 2}, kNoMode, [](CQzImage& im, const CChocolateDlg& d) {
        // Feed 0 selects the horizontal-feed operation and 1 the vertical-feed one; with any other
        // value the operation leaves the image as it was.
        if (d.m_feed == 0)
            im.PlateChocolateHorizontalFeed(d.m_width, d.m_length, d.m_depth, d.m_shade, d.m_shade, d.m_divisor);
        else if (d.m_feed == 1)
            im.PlateChocolateVerticalFeed(d.m_width, d.m_length, d.m_depth, d.m_shade, d.m_shade, d.m_divisor);
    });
}

void CVelmoraDoc::OnEffectCylinder()
{
    RunDialogEffect<CCylinderDlg>(*this, {"円筒", 2}, kNoMode, [](CQzImage& im, const CCylinderDlg& d) {
        // The light value is widened to double, while the shade is taken in tenths: a shade of 5
        // reaches the operation as 0.5.
        const double light = static_cast<double>(d.m_light);
        // As with the chocolate bar, only feeds 0 and 1 run an operation.
        if (d.m_feed == 0)
            im.CylinderHorizontalFeed(d.m_width, d.m_length, light, d.m_shade * 0.1, d.m_roundness, d.m_divisor);
        else if (d.m_feed == 1)
            im.CylinderVerticalFeed(d.m_width, d.m_length, light, d.m_shade * 0.1, d.m_roundness, d.m_divisor);
    });
}
