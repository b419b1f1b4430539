#pragma once
// The contour controls the draw-contour and drawing-style dialogs share:
// sensitivity slider 1066 (1..5, at 3 when the dialog opens) and strength
// slider 1067 (1..3 at 2 when it opens, 1..sensitivity after each mouse
// release of 1066).
#include "dialogs/tone/EffectPreviewDlg.h"

void OpenContourSliders(CSliderCtrl& sensitivity, CSliderCtrl& strength);

// The direction radios as the dialogs open: the nine gathered in grid order
// and the first (1059) checked in the group 1059..1195.
void OpenContourDirections(CEffectPreviewDlg& dlg, CWnd* (&radios)[9]);

// At the mouse release of the sensitivity slider: the strength slider
// re-ranged to 1..sensitivity.
void RerangeContourStrength(const CSliderCtrl& sensitivity, CSliderCtrl& strength);
