#include "document/core_services.h"

#include "document/length_units.h"
#include "foundation/options.h"

namespace {

IPlDocumentCore*& InstalledCore()
{
    static IPlDocumentCore* core = nullptr;
    return core;
}

}  // namespace

void SetDocumentCore(IPlDocumentCore* core)
{
    InstalledCore() = core;
}

IPlDocumentCore* CurrentDocumentCore()
{
    return InstalledCore();
}

int CurrentProjectUnitIndex()
{
    if (IPlDocumentCore* core = CurrentDocumentCore())
        return core->CurrentUnitIndex();
    int index = UnitIndexFromShortName(CPlOptions::GetInstance()->DefaultUnit);
    return index >= 0 ? index : kPlUnitCm;
}

void NotifyWallsChanged(const CPlFloor* onlyIfCurrent)
{
    if (IPlDocumentCore* core = CurrentDocumentCore())
        core->WallsChanged(onlyIfCurrent);
}
