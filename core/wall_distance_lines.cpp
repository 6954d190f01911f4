#include "core/application_core.h"

void CPlAppCore::UpdateWallDistanceLines(CPlIntRect*) { }

void CPlAppCore::RemoveWallDistanceLines() { }
