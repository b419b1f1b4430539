// The spray and noise effect commands: twenty-two effects of the spray dialog
// (one table row each: command, name, dialog mode, operation), the moving
// spray, the added noise and the noise with fixed values.
#include "app/VelmoraDoc.h"
#include "dialogs/texture/AddNoiseDlg.h"
#include "dialogs/texture/SprayDlg.h"
#include "dialogs/texture/SprayMoveDlg.h"
#include "editing/EffectFrame.h"
#include "editing/SprayIds.h"
#include "image/QzImage.h"
#include "platform/sys/Progress.h"
#include "platform/ui/Ui.h"

namespace {

const DialogCommand<CSprayDlg> kSprayCommands[] = {
    {ID_EFFECT_SPRAY_EVEN, "スプレー（均等）", 0, [](CQzImage& im, const CSprayDlg& d) { im.SprayEven(d.m_value1); }},
    {ID_EFFECT_CUT_GLASS_GRID, "カットガラス（縦横）", 1,
     [](CQzImage& im, const CSprayDlg& d) { im.CutGlassGrid(d.m_value1); }},
    {ID_EFFECT_BLOCK_GLASS, "ブロックガラス", 2, [](CQzImage& im, const CSprayDlg& d) { im.BlockGlass(d.m_value1); }},
    {ID_EFFECT_SAND_ART, "砂絵", 3, [](CQzImage& im, const CSprayDlg& d) { im.SandArt(d.m_value1); }},
    {ID_EFFECT_SPRAY_HORIZONTAL, "スプレー（水平）", 4,
     [](CQzImage& im, const CSprayDlg& d) { im.SprayHorizontal(d.m_value1); }},
    {ID_EFFECT_SPRAY_VERTICAL, "スプレー（垂直）", 5,
     [](CQzImage& im, const CSprayDlg& d) { im.SprayVertical(d.m_value1); }},
    {ID_EFFECT_SPRAY_RISING_RIGHT, "スプレー（右上がり）", 6,
     [](CQzImage& im, const CSprayDlg& d) { im.SprayRisingRight(d.m_value1); }},
    {ID_EFFECT_SPRAY_RISING_LEFT, "スプレー（左上がり）", 7,
     [](CQzImage& im, const CSprayDlg& d) { im.SprayRisingLeft(d.m_value1); }},
    {ID_EFFECT_SPRAY_ANGLE, "スプレー（任意の角度）", 8,
     [](CQzImage& im, const CSprayDlg& d) { im.SprayAngle(d.m_value1, d.m_value2); }},
    {ID_EFFECT_LINE_HORIZONTAL, "ライン（水平）", 9,
     [](CQzImage& im, const CSprayDlg& d) { im.StreaksHorizontal(d.m_value1, 1); }},
    {ID_EFFECT_LINE_VERTICAL, "ライン（垂直）", 10,
     [](CQzImage& im, const CSprayDlg& d) { im.StreaksVertical(d.m_value1, 1); }, WidthPlusHeight},
    {ID_EFFECT_OIL_PAINTING, "油絵", 11,
     [](CQzImage& im, const CSprayDlg& d) { im.OilPainting(d.m_value1, d.m_value2); }},
    {ID_EFFECT_RANDOM_HORIZONTAL, "ランダム（横）", 12,
     [](CQzImage& im, const CSprayDlg& d) { im.StreaksHorizontal(d.m_value1, d.m_value2); }},
    {ID_EFFECT_RANDOM_VERTICAL, "ランダム（縦）", 13,
     [](CQzImage& im, const CSprayDlg& d) { im.StreaksVertical(d.m_value1, d.m_value2); }},
    {ID_EFFECT_CUT_GLASS_HORIZONTAL, "カットガラス（水平）", 14,
     [](CQzImage& im, const CSprayDlg& d) { im.CutGlassHorizontal(d.m_value1); }},
    {ID_EFFECT_CUT_GLASS_VERTICAL, "カットガラス（垂直）", 15,
     [](CQzImage& im, const CSprayDlg& d) { im.CutGlassVertical(d.m_value1); }},
    {ID_EFFECT_NOISE_COLOR, "ノイズ（全面カラー）", 16,
     [](CQzImage& im, const CSprayDlg& d) { im.NoiseColor(d.m_value1); }},
    {ID_EFFECT_NOISE_GRAY, "ノイズ（全面グレー）", 17, [](CQzImage& im, const CSprayDlg& d) { im.NoiseGray(d.m_value1); }},
    {ID_EFFECT_EDGE_SHADE, "エッジ（濃淡で描く）", 18,
     [](CQzImage& im, const CSprayDlg& d) { im.EdgeShaded(d.m_value1, d.m_value2); }},
    {ID_EFFECT_EDGE_COLOR, "エッジ（指定色で描く）", 19,
     [](CQzImage& im, const CSprayDlg& d) { im.EdgeColored(d.m_value1, static_cast<int>(d.m_color)); }},
    {ID_EFFECT_SAND_ART_SINGLE_COLOR_WHITE, "砂絵（単一色・白ベース）", 20,
     [](CQzImage& im, const CSprayDlg& d) { im.SandArtSingleColorWhite(d.m_value1, static_cast<int>(d.m_color)); }},
    {ID_EFFECT_SAND_ART_SINGLE_COLOR_BLACK, "砂絵（単一色・黒ベース）", 21,
     [](CQzImage& im, const CSprayDlg& d) { im.SandArtSingleColorBlack(d.m_value1, static_cast<int>(d.m_color)); }},
};

}  // namespace

// Enabling: the document's update handler of the effect commands serves all
// of these but 32843, which is always enabled.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, SprayCommands)
    ON_COMMAND(ID_EFFECT_SPRAY_EVEN, OnEffectSprayEven)
    ON_COMMAND(ID_EFFECT_CUT_GLASS_GRID, OnEffectCutGlassGrid)
    ON_COMMAND(ID_EFFECT_BLOCK_GLASS, OnEffectBlockGlass)
    ON_COMMAND(ID_EFFECT_SAND_ART, OnEffectSandArt)
    ON_COMMAND(ID_EFFECT_SPRAY_HORIZONTAL, OnEffectSprayHorizontal)
    ON_COMMAND(ID_EFFECT_SPRAY_VERTICAL, OnEffectSprayVertical)
    ON_COMMAND(ID_EFFECT_SPRAY_RISING_RIGHT, OnEffectSprayRisingRight)
    ON_COMMAND(ID_EFFECT_SPRAY_RISING_LEFT, OnEffectSprayRisingLeft)
    ON_COMMAND(ID_EFFECT_SPRAY_ANGLE, OnEffectSprayAngle)
    ON_COMMAND(ID_EFFECT_SPRAY_MOVE, OnEffectSprayMove)
    ON_COMMAND(ID_EFFECT_LINE_HORIZONTAL, OnEffectLineHorizontal)
    ON_COMMAND(ID_EFFECT_LINE_VERTICAL, OnEffectLineVertical)
    ON_COMMAND(ID_EFFECT_OIL_PAINTING, OnEffectOilPainting)
    ON_COMMAND(ID_EFFECT_RANDOM_HORIZONTAL, OnEffectRandomHorizontal)
    ON_COMMAND(ID_EFFECT_RANDOM_VERTICAL, OnEffectRandomVertical)
    ON_COMMAND(ID_EFFECT_CUT_GLASS_HORIZONTAL, OnEffectCutGlassHorizontal)
    ON_COMMAND(ID_EFFECT_CUT_GLASS_VERTICAL, OnEffectCutGlassVertical)
    ON_COMMAND(ID_EFFECT_NOISE_COLOR, OnEffectNoiseColor)
    ON_COMMAND(ID_EFFECT_NOISE_GRAY, OnEffectNoiseGray)
    ON_COMMAND(ID_EFFECT_EDGE_SHADE, OnEffectEdgeShade)
    ON_COMMAND(ID_EFFECT_EDGE_COLOR, OnEffectEdgeColor)
    ON_COMMAND(ID_EFFECT_SAND_ART_SINGLE_COLOR_WHITE, OnEffectSandArtSingleColorWhite)
    ON_COMMAND(ID_EFFECT_SAND_ART_SINGLE_COLOR_BLACK, OnEffectSandArtSingleColorBlack)
    ON_COMMAND(ID_EFFECT_ADD_NOISE, OnEffectAddNoise)
    ON_COMMAND(ID_EFFECT_NOISE_FIXED, OnEffectNoiseFixed)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::OnEffectSprayEven() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_SPRAY_EVEN); }
void CVelmoraDoc::OnEffectCutGlassGrid() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_CUT_GLASS_GRID); }
void CVelmoraDoc::OnEffectBlockGlass() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_BLOCK_GLASS); }
void CVelmoraDoc::OnEffectSandArt() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_SAND_ART); }
void CVelmoraDoc::OnEffectSprayHorizontal() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_SPRAY_HORIZONTAL); }
void CVelmoraDoc::OnEffectSprayVertical() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_SPRAY_VERTICAL); }
void CVelmoraDoc::OnEffectSprayRisingRight() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_SPRAY_RISING_RIGHT); }
void CVelmoraDoc::OnEffectSprayRisingLeft() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_SPRAY_RISING_LEFT); }
void CVelmoraDoc::OnEffectSprayAngle() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_SPRAY_ANGLE); }
void CVelmoraDoc::OnEffectLineHorizontal() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_LINE_HORIZONTAL); }
void CVelmoraDoc::OnEffectLineVertical() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_LINE_VERTICAL); }
void CVelmoraDoc::OnEffectOilPainting() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_OIL_PAINTING); }
void CVelmoraDoc::OnEffectRandomHorizontal() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_RANDOM_HORIZONTAL); }
void CVelmoraDoc::OnEffectRandomVertical() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_RANDOM_VERTICAL); }
void CVelmoraDoc::OnEffectCutGlassHorizontal() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_CUT_GLASS_HORIZONTAL); }
void CVelmoraDoc::OnEffectCutGlassVertical() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_CUT_GLASS_VERTICAL); }
void CVelmoraDoc::OnEffectNoiseColor() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_NOISE_COLOR); }
void CVelmoraDoc::OnEffectNoiseGray() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_NOISE_GRAY); }
void CVelmoraDoc::OnEffectEdgeShade() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_EDGE_SHADE); }
void CVelmoraDoc::OnEffectEdgeColor() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_EDGE_COLOR); }
void CVelmoraDoc::OnEffectSandArtSingleColorWhite() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_SAND_ART_SINGLE_COLOR_WHITE); }
void CVelmoraDoc::OnEffectSandArtSingleColorBlack() { RunDialogCommand(*this, kSprayCommands, ID_EFFECT_SAND_ART_SINGLE_COLOR_BLACK); }

// The moving spray: the operation follows the direction chosen in the combo;
// only the last one passes the centre point (image pixels, row from the bottom).
void CVelmoraDoc::OnEffectSprayMove()
{
    RunDialogEffect<CSprayMoveDlg>(*this, {"スプレー（移動）", 2}, kNoMode, [](CQzImage& im, const CSprayMoveDlg& d) {
        switch (d.m_direction) {
        case 0: im.SprayMoveRightToLeft(d.m_radius); break;
        case 1: im.SprayMoveLeftToRight(d.m_radius); break;
        case 2: im.SprayMoveTopToBottom(d.m_radius); break;
        case 3: im.SprayMoveBottomToTop(d.m_radius); break;
        case 4: im.SprayMoveFromCentre(d.m_radius); break;
        case 5: im.SprayMoveFromPoint(d.m_radius, d.m_centerX, d.m_centerY); break;
        default: break;
        }
    });
}

// The added noise: dots on a grid of pitch m_roughness, or one chance in
// m_roughness per position; the dot size is both width and height.
void CVelmoraDoc::OnEffectAddNoise()
{
    RunDialogEffect<CAddNoiseDlg>(*this, {"ノイズを加える", 3}, kNoMode, [](CQzImage& im, const CAddNoiseDlg& d) {
        if (d.m_noiseType == 0)
            im.AddNoiseGrid(d.m_red, d.m_green, d.m_blue, d.m_roughness, d.m_roughness, d.m_size, d.m_size);
        else
            im.AddNoiseRandom(d.m_red, d.m_green, d.m_blue, d.m_size, d.m_size, d.m_roughness);
    });
}

// The noise with fixed values: the dialog is shown and its settings are not
// used; yellow 3 x 3 dots, one chance in 100, straight onto the image with
// no snapshot, line, progress or redraw. With no step to undo, Cancel must
// leave the image alone, so only OK runs it (the frame of these commands
// does not look at the dialog's answer). The frame makes the source copy the
// operation reads from the current image and frees it afterwards; the steps
// the operation counts are taken back, so the bar stays where it was.
void CVelmoraDoc::OnEffectNoiseFixed()
{
    bool ok = false;
    RunNoSnapshotEffect(
        *this,
        [&ok] {
            CAddNoiseDlg dlg;
            ok = dlg.DoModal() == IDOK;
            return ok;
        },
        [&ok](CQzImage& im) {
            if (!ok)
                return;
            ProgressSink* sink = GetProgressSink();
            const int pos = sink ? sink->GetProgressPos() : 0;
            im.AddNoiseRandom(255, 255, 0, 3, 3, 100);
            if (sink)
                sink->SetProgressPos(pos);
        });
}
