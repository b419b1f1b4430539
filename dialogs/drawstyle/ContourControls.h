#pragma once
// The contour controls the draw-contour and drawing-style dialogs share:
// sensitivity slider 1066 (1..5, at 3 when the dialog opens) and strength
// slider 1067 (1..3 at 2 when it opens, 1..sensitivity after each mouse
// release of 1066).
#include "dialogs/tone/EffectPreviewDlg.h"

void OpenContourSliders(CSliderCtrl& sensitivity, CSliderCtrl& strength);

// The mouse release of the sensitivity slider: asks for a repaint and
// re-ranges the strength slider; the notification result is 0.
void RerangeContourStrength(CEffectPreviewDlg& dlg, CSliderCtrl& sensitivity, CSliderCtrl& strength,
                            LRESULT* pResult);
