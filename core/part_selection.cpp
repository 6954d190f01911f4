#include "core/part_selection.h"

void CPlPartSelection::Build(CPlFloor&, double) { }

void CPlPartSelection::Draw(CPlDC&, int, int) { }

int CPlPartSelection::HitTest(double, double)
{
    return 0;
}
