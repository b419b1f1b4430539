// The light and material effect commands: the four light diffusions, the
// two light sources and the picture frame, and the two metals. All are
// standard effect commands; the angles go from degrees to radians without
// negation (the image's rows count from the bottom), the metals pass the
// curve factor 80 - gloss.
#include "app/VelmoraDoc.h"
#include "dialogs/drawstyle/LiquidDlg.h"
#include "dialogs/texture/LightDlgs.h"
#include "editing/EffectFrame.h"
#include "editing/LightIds.h"
#include "image/QzImage.h"
#include "platform/ui/Ui.h"

namespace {

// Multiplies by pi and by 1/180, turning degrees into radians: 90 gives about 1.5708 and 45 about
// 0.7854. The sign is kept, so a negative angle stays negative.
double Theta(int degrees) { return degrees * 3.14159265358979 * 0.005555555555555556; }

// Narrows the dialog's int threshold to a BYTE by keeping its low 8 bits. Only 0..255 arrive
// unchanged: 200 passes as 200.
BYTE Threshold(int t) { return static_cast<BYTE>(t); }

}  // namespace

// Only command handlers are mapped here. None of these IDs gets an update handler in this map.
BEGIN_EXTRA_MESSAGE_MAP(CVelmoraDoc, LightCommands)
    ON_COMMAND(ID_EFFECT_LIGHT_DIFFUSION_LINE, OnEffectLightDiffusionLine)
    ON_COMMAND(ID_EFFECT_LIGHT_DIFFUSION_CROSS, OnEffectLightDiffusionCross)
    ON_COMMAND(ID_EFFECT_LIGHT_DIFFUSION_SNOW, OnEffectLightDiffusionSnow)
    ON_COMMAND(ID_EFFECT_LIGHT_DIFFUSION_CLOUD, OnEffectLightDiffusionCloud)
    ON_COMMAND(ID_EFFECT_LIGHT_SPHERE, OnEffectLightSphere)
    ON_COMMAND(ID_EFFECT_LIGHT_CROSS_LASER, OnEffectLightCrossLaser)
    ON_COMMAND(ID_EFFECT_PICTURE_FRAME, OnEffectPictureFrame)
    ON_COMMAND(ID_EFFECT_METAL_GRAY, OnEffectMetalGray)
    ON_COMMAND(ID_EFFECT_METAL_COLOR, OnEffectMetalColor)
    ON_COMMAND(ID_EFFECT_ILLUSTRATION, OnEffectIllustration)
END_EXTRA_MESSAGE_MAP()

void CVelmoraDoc::OnEffectLightDiffusionLine()
{
    // kNoMode opens the line dialog without choosing a form. The pair is the name text and the
    // progress multiple, as in the effect command tables.
    RunDialogEffect<CLightLineDlg>(*this, {"光の拡散（ライン）", 2}, kNoMode, [](CQzImage& im, const CLightLineDlg& d) {
        // One angle sets the line's direction. The radius passes as it is, and the threshold
        // passes narrowed to a byte.
        im.LightLine(d.m_radius, Theta(d.m_angle), Threshold(d.m_threshold));
    });
}

void CVelmoraDoc::OnEffectLightDiffusionCross()
{
    // The cross dialog has two angle fields.
    RunDialogEffect<CLightCrossDlg>(*this, {"光の拡散（クロス）", 2}, kNoMode, [](CQzImage& im, const CLightCrossDlg& d) {
        // Each angle is converted on its own, so the two arms of the cross can point in unrelated
        // directions.
        im.LightCross(d.m_radius, Theta(d.m_angle1), Theta(d.m_angle2), Threshold(d.m_threshold));
    });
}

void CVelmoraDoc::OnEffectLightDiffusionSnow()
{
    // Same frame as the cross, with a third angle.
    RunDialogEffect<CLightSnowDlg>(*this, {"光の拡散（スノー）", 2}, kNoMode, [](CQzImage& im, const CLightSnowDlg& d) {
        // Three converted angles, then the radius and threshold as in the other diffusions: angles
        // of 0, 60 and 120 reach the image as 0, about 1.047 and about 2.094.
        im.LightSnow(d.m_radius, Theta(d.m_angle1), Theta(d.m_angle2), Theta(d.m_angle3), Threshold(d.m_threshold));
    });
}

void CVelmoraDoc::OnEffectLightDiffusionCloud()
{
    // The cloud dialog has no angle field.
    RunDialogEffect<CCloudDlg>(*this, {"光の拡散（クラウド）", 2}, kNoMode, [](CQzImage& im, const CCloudDlg& d) {
        // Only the radius and the narrowed threshold reach the cloud.
        im.LightCloud(d.m_radius, Threshold(d.m_threshold));
    });
}

// The light sources take the spread (outer radius) before the size.
void CVelmoraDoc::OnEffectLightSphere()
{
    // The three CLightSourceDlg commands share one dialog class. The number after the name pair (0
    // here, 1 for the cross laser, 2 for the frame) picks the dialog's form.
    RunDialogEffect<CLightSourceDlg>(*this, {"光源を追加（球体）", 2}, 0, [](CQzImage& im, const CLightSourceDlg& d) {
        // Position first, then spread and size, then the three colour parts.
        im.LightSourceSphere(d.m_lightX, d.m_lightY, d.m_spread, d.m_size, d.m_red, d.m_green, d.m_blue);
    });
}

// Uses the same dialog as the sphere, in form 1.
void CVelmoraDoc::OnEffectLightCrossLaser()
{
    // Form 1 of the light source dialog.
    RunDialogEffect<CLightSourceDlg>(*this, {"光源を追加（クロスレーザー）", 2}, 1,
                                     [](CQzImage& im, const CLightSourceDlg& d) {
                                         // The argument order is the sphere's, so both light
                                         // sources read the same fields.
                                         im.LightSourceCrossLaser(d.m_lightX, d.m_lightY, d.m_spread, d.m_size,
                                                                  d.m_red, d.m_green, d.m_blue);
                                     });
}

// Runs the light source dialog in form 2.
void CVelmoraDoc::OnEffectPictureFrame()
{
    // Form 2 of the light source dialog.
    RunDialogEffect<CLightSourceDlg>(*this, {"額縁", 2}, 2, [](CQzImage& im, const CLightSourceDlg& d) {
        // Only the size and the three colour parts reach the frame. The dialog's light position
        // and spread are not passed.
        im.PictureFrame(d.m_size, d.m_red, d.m_green, d.m_blue);
    });
}

// The grey metal uses the metal dialog in form 1.
void CVelmoraDoc::OnEffectMetalGray()
{
    // Gloss becomes the curve factor 80 - gloss: gloss 30 gives 50, and gloss 80 gives 0. This
    // command alone among the metals uses progress multiple 3.
    RunDialogEffect<CMetalDlg>(*this, {"金属（グレー）", 3}, 1,
                               [](CQzImage& im, const CMetalDlg& d) { im.MetalGray(80 - d.m_gloss); });
}

// The colour metal uses form 0 of the same dialog.
void CVelmoraDoc::OnEffectMetalColor()
{
    // Same factor as the grey metal, with form 0 and multiple 2.
    RunDialogEffect<CMetalDlg>(*this, {"金属（カラー）", 2}, 0,
                               [](CQzImage& im, const CMetalDlg& d) { im.MetalColor(80 - d.m_gloss); });
}

// The illustration shares the molten-metal dialog (its third form).
void CVelmoraDoc::OnEffectIllustration()
{
    // Form 2 of the liquid dialog, with progress multiple 3.
    RunDialogEffect<CLiquidDlg>(*this, {"イラスト", 3}, 2, [](CQzImage& im, const CLiquidDlg& d) {
        // Reuses the 80 - gloss factor and adds the softness unchanged: gloss 20 with softness 5
        // reaches the image as 60 and 5.
        im.Illustration(80 - d.m_gloss, d.m_softness);
    });
}
