// The cell and texture effect commands: beads, circle tiles, crystal, the
// two twill weaves, painting and washi, each a standard effect command.
#include "app/VelmoraDoc.h"
#include "dialogs/texture/BeadsDlg.h"
#include "dialogs/texture/CircleDlg.h"
#include "dialogs/texture/CircleNewDlg.h"
#include "dialogs/texture/CrystalDlg.h"
#include "dialogs/texture/GlassDlg.h"
#include "dialogs/texture/PaintingDlg.h"
#include "dialogs/texture/PolygonTileDlg.h"
#include "dialogs/texture/TwillDlg.h"
#include "dialogs/texture/WashiDlg.h"
#include "editing/CellsIds.h"
#include "editing/EffectFrame.h"
#include "image/QzImage.h"
#include "platform/ui/Ui.h"

namespace {

// A twill weave: m_mode 0 縦横組織, 1 斜め組織; the pattern radio gives the
// weave's code and the shade step.
void RunTwill(CVelmoraDoc& doc, int mode)
{
    // The pair is the title and the progress multiple. `mode` goes to the dialog as its m_mode, as
    // kNoMode does for dialogs without one.
    RunDialogEffect<CTwillDlg>(doc, {mode == 0 ? "縦横組織" : "斜め組織", 2}, mode,
                               [mode](CQzImage& im, const CTwillDlg& d) {
                                   // The pattern radio feeds both the weave code and, together
                                   // with m_shade, the shade step. Change them together.
                                   const int code = CTwillDlg::PatternCode(d.m_pattern);
                                   const double step = CTwillDlg::ShadeStep(d.m_pattern, d.m_shade);
                                   // `mode` is captured by value, so the body chooses cross (0) or
                                   // oblique (1) without touching the dialog.
                                   if (mode == 0)
                                       im.TwillCross(d.m_radius, static_cast<double>(d.m_light), step, code);
                                   else
                                       im.TwillOblique(d.m_radius, static_cast<double>(d.m_light), step, code);
                               });
}

// The polygon tiles: the dialog's mode picks the shape.
const DialogCommand<CPolygonTileDlg> kPolygonTiles[] = {
    {ID_EFFECT_TRIANGLE_TILES, "正三角形", 0, [](CQzImage& im, const CPolygonTileDlg& d) { im.TileTriangles(d.m_side); }},
    {ID_EFFECT_DIAMOND_TILES, "ひし形", 1, [](CQzImage& im, const CPolygonTileDlg& d) { im.TileDiamonds(d.m_side); }},
    {ID_EFFECT_HEXAGON_TILES, "正六角形", 2, [](CQzImage& im, const CPolygonTileDlg& d) { im.TileHexagons(d.m_side); }},
};

// The disc, sphere and honeycomb effects: the dialog's mode and the
// operation with q = radius / spacing and the background bytes.
double Ratio(const CCircleNewDlg& d) { return static_cast<double>(d.m_radius) / d.m_interval; }

// Each entry holds the command id, title, dialog mode and body, and RunDialogCommand picks the
// entry by id. The dialog modes do not follow table order: 丸く盛上げる is 3 and 柄入りの球 is 2.
const DialogCommand<CCircleNewDlg> kDiscCommands[] = {
    {ID_EFFECT_DISC, "円板", 0,
     [](CQzImage& im, const CCircleNewDlg& d) { im.TileDisc(d.m_interval, Ratio(d), d.m_red, d.m_green, d.m_blue); }},
    {ID_EFFECT_SPHERE, "球", 1,
     [](CQzImage& im, const CCircleNewDlg& d) {
         // Ratio gives radius / spacing as a double. For example, radius 12 and interval 16 give q
         // = 0.75.
         im.TileSphere(d.m_interval, d.m_shading, d.m_brightness, Ratio(d), d.m_red, d.m_green, d.m_blue,
                       d.m_lightPos);
     }},
    {ID_EFFECT_RAISED_ROUND, "丸く盛上げる", 3,
     [](CQzImage& im, const CCircleNewDlg& d) {
         // The raised-round body takes no background bytes and no light position.
         im.TileRaisedRound(d.m_interval, d.m_shading, d.m_brightness, Ratio(d));
     }},
    {ID_EFFECT_PATTERNED_SPHERE, "柄入りの球", 2,
     [](CQzImage& im, const CCircleNewDlg& d) {
         im.TilePatternedSphere(d.m_interval, d.m_shading, d.m_brightness, Ratio(d), d.m_red, d.m_green, d.m_blue,
                                d.m_lightPos);
     }},
    {ID_EFFECT_PATTERNED_DISC, "柄入りの円板", 4,
     [](CQzImage& im, const CCircleNewDlg& d) {
         im.TilePatternedDisc(d.m_interval, Ratio(d), d.m_red, d.m_green, d.m_blue);
     }},
    {ID_EFFECT_HONEYCOMB, "蜂の巣", 5,
     [](CQzImage& im, const CCircleNewDlg& d) {
         // Here m_radius serves as the spacing, q is fixed at 1.1 and the light position at 0. The
         // interval setting and m_lightPos play no part.
         im.TileSphere(d.m_radius, d.m_shading, d.m_brightness, 1.1, d.m_red, d.m_green, d.m_blue, 0);
     }},
    {ID_EFFECT_PATTERNED_HONEYCOMB, "柄入りの蜂の巣", 6,
     [](CQzImage& im, const CCircleNewDlg& d) {
         // The patterned honeycomb uses the same fixed q of 1.1 and light position 0 as the plain
         // honeycomb.
         im.TilePatternedSphere(d.m_radius, d.m_shading, d.m_brightness, 1.1, d.m_red, d.m_green, d.m_blue, 0);
     }},
};

}  // namespace

// Enabling: the document's update handler of the effect commands.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, CellsCommands)
    ON_COMMAND(ID_EFFECT_BEADS, OnEffectBeads)
    ON_COMMAND(ID_EFFECT_CIRCLE, OnEffectCircle)
    ON_COMMAND(ID_EFFECT_CRYSTAL, OnEffectCrystal)
    ON_COMMAND(ID_EFFECT_TWILL_OBLIQUE, OnEffectTwillOblique)
    ON_COMMAND(ID_EFFECT_TWILL_CROSS, OnEffectTwillCross)
    ON_COMMAND(ID_EFFECT_PAINTING, OnEffectPainting)
    ON_COMMAND(ID_EFFECT_WASHI, OnEffectWashi)
    ON_COMMAND(ID_EFFECT_GLASS, OnEffectGlass)
    ON_COMMAND(ID_EFFECT_TRIANGLE_TILES, OnEffectTriangleTiles)
    ON_COMMAND(ID_EFFECT_DIAMOND_TILES, OnEffectDiamondTiles)
    ON_COMMAND(ID_EFFECT_HEXAGON_TILES, OnEffectHexagonTiles)
    ON_COMMAND(ID_EFFECT_DISC, OnEffectDisc)
    ON_COMMAND(ID_EFFECT_SPHERE, OnEffectSphere)
    ON_COMMAND(ID_EFFECT_RAISED_ROUND, OnEffectRaisedRound)
    ON_COMMAND(ID_EFFECT_PATTERNED_SPHERE, OnEffectPatternedSphere)
    ON_COMMAND(ID_EFFECT_PATTERNED_DISC, OnEffectPatternedDisc)
    ON_COMMAND(ID_EFFECT_HONEYCOMB, OnEffectHoneycomb)
    ON_COMMAND(ID_EFFECT_PATTERNED_HONEYCOMB, OnEffectPatternedHoneycomb)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::OnEffectBeads()
{
    // No dialog mode. m_shade is scaled by 0.1, so 5 becomes 0.5.
    RunDialogEffect<CBeadsDlg>(*this, {"ビーズ", 2}, kNoMode, [](CQzImage& im, const CBeadsDlg& d) {
        const double light = d.m_light;
        const double shade = d.m_shade * 0.1;
        // Only overlap 0 and 1 run a bead pass; any other value leaves the pixels as the frame
        // gave them.
        if (d.m_overlap == 1)
            im.BeadsDouble(d.m_radius, light, shade, d.m_squareness);
        else if (d.m_overlap == 0)
            im.BeadsSingle(d.m_radius, light, shade, d.m_squareness);
    });
}

void CVelmoraDoc::OnEffectCircle()
{
    // The circle tiles take the radius and squareness as they stand, with no scaling.
    RunDialogEffect<CCircleDlg>(*this, {"円形", 3}, kNoMode, [](CQzImage& im, const CCircleDlg& d) {
        im.CircleTiles(d.m_radius, d.m_squareness);
    });
}

void CVelmoraDoc::OnEffectCrystal()
{
    // Crystal scales light and shade the same way as beads; a type other than 0 or 1 changes
    // nothing.
    RunDialogEffect<CCrystalDlg>(*this, {"結晶", 2}, kNoMode, [](CQzImage& im, const CCrystalDlg& d) {
        const double light = d.m_light;
        const double shade = d.m_shade * 0.1;
        if (d.m_type == 0)
            im.CrystalUp(d.m_radius, light, shade);
        else if (d.m_type == 1)
            im.CrystalDown(d.m_radius, light, shade);
    });
}

// Oblique is RunTwill mode 1 and cross is mode 0, which is the reverse of the handler order.
void CVelmoraDoc::OnEffectTwillOblique() { RunTwill(*this, 1); }
void CVelmoraDoc::OnEffectTwillCross() { RunTwill(*this, 0); }

void CVelmoraDoc::OnEffectPainting()
{
    RunDialogEffect<CPaintingDlg>(*this, {"絵画", 2}, kNoMode, [](CQzImage& im, const CPaintingDlg& d) {
        // The painting effect is the rank filter alone, with the dialog's radius and rank.
        im.ApplyRankFilter(d.m_radius, d.m_rank);
    });
}

// Washi: the scattered image becomes the source of the rank filter; the
// progress range is (radius + 5) x height.
void CVelmoraDoc::OnEffectWashi()
{
    // Without an image, neither the dialog nor the frame is started.
    if (!m_image)
        return;
    CWashiDlg dlg;
    EffectFrameOptions opts;
    // dlg is captured by reference, so the range uses the radius the dialog holds when the frame
    // asks. For example, radius 3 and height 400 give 3200.
    opts.progressRange = [&dlg](const CQzImage& im) { return (dlg.m_radius + 5) * im.height; };
    RunDialogEffect(
        *this, {"和紙", 2}, dlg,
        [](CQzImage& im, const CWashiDlg& d) {
            // The spray writes to the pixels, so they are copied into the source before the rank
            // filter. The filter then reads the scattered image rather than the frame's original
            // source copy.
            im.SprayEven(d.m_roughness);
            im.CopyPixelsToSource();
            im.ApplyRankFilter(d.m_radius, d.m_rank);
        },
        opts);
}

void CVelmoraDoc::OnEffectGlass()
{
    RunDialogEffect<CGlassDlg>(*this, {"ガラス効果", 2}, kNoMode, [](CQzImage& im, const CGlassDlg& d) {
        // Shapes 0..2 pick triangle, diamond or hexagon glass; any other value leaves the image
        // unchanged.
        switch (d.m_shape) {
        case 0: im.GlassTriangles(d.m_width, d.m_length); break;
        case 1: im.GlassDiamonds(d.m_width, d.m_length); break;
        case 2: im.GlassHexagons(d.m_width, d.m_length); break;
        default: break;
        }
    });
}

// Each tile handler passes its own id so that RunDialogCommand finds the matching kPolygonTiles
// entry.
void CVelmoraDoc::OnEffectTriangleTiles() { RunDialogCommand(*this, kPolygonTiles, ID_EFFECT_TRIANGLE_TILES); }
void CVelmoraDoc::OnEffectDiamondTiles() { RunDialogCommand(*this, kPolygonTiles, ID_EFFECT_DIAMOND_TILES); }
void CVelmoraDoc::OnEffectHexagonTiles() { RunDialogCommand(*this, kPolygonTiles, ID_EFFECT_HEXAGON_TILES); }

// The disc-family handlers look their own ids up in kDiscCommands.
void CVelmoraDoc::OnEffectDisc() { RunDialogCommand(*this, kDiscCommands, ID_EFFECT_DISC); }
void CVelmoraDoc::OnEffectSphere() { RunDialogCommand(*this, kDiscCommands, ID_EFFECT_SPHERE); }
void CVelmoraDoc::OnEffectRaisedRound() { RunDialogCommand(*this, kDiscCommands, ID_EFFECT_RAISED_ROUND); }
void CVelmoraDoc::OnEffectPatternedSphere() { RunDialogCommand(*this, kDiscCommands, ID_EFFECT_PATTERNED_SPHERE); }
void CVelmoraDoc::OnEffectPatternedDisc() { RunDialogCommand(*this, kDiscCommands, ID_EFFECT_PATTERNED_DISC); }
void CVelmoraDoc::OnEffectHoneycomb() { RunDialogCommand(*this, kDiscCommands, ID_EFFECT_HONEYCOMB); }
void CVelmoraDoc::OnEffectPatternedHoneycomb() { RunDialogCommand(*this, kDiscCommands, ID_EFFECT_PATTERNED_HONEYCOMB); }
