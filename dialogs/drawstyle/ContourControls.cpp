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

void RerangeContourStrength(const CSliderCtrl& sensitivity, CSliderCtrl& strength)
{
    const int p = sensitivity.GetPos();
    strength.SetRangeMin(1, TRUE);
    strength.SetRangeMax(p, TRUE);
}
