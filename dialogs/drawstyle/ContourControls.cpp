/*
 * Sets up the contour sensitivity and strength sliders and the direction radios, and re-ranges
 * strength after sensitivity changes, for every dialog that draws contours.
 */
#include "dialogs/drawstyle/ContourControls.h"

void OpenContourSliders(CSliderCtrl& sensitivity, CSliderCtrl& strength)
{
    sensitivity.SetRangeMin(1, TRUE);
    sensitivity.SetRangeMax(5, TRUE);
    sensitivity.SetPos(3);
    strength.SetRangeMin(1, TRUE);
    strength.SetRangeMax(3, TRUE);
    strength.SetPos(2);
}

void OpenContourDirections(CEffectPreviewDlg& dlg, CWnd* (&radios)[9])
{
    dlg.GetGridRadios(radios);
    dlg.CheckRadioButton(1059, 1195, 1059);
}

void RerangeContourStrength(const CSliderCtrl& sensitivity, CSliderCtrl& strength)
{
    // Strength may then reach the sensitivity, matching BuildContourKernelCells' rule t <= s:
    // sensitivity 4 allows strength 1..4.
    const int p = sensitivity.GetPos();
    strength.SetRangeMin(1, TRUE);
    strength.SetRangeMax(p, TRUE);
}
