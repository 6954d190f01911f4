#include "objects/part_core.h"

#include "drawing/library_pages.h"
#include "foundation/program_folders.h"

namespace {

class CPlDefaultPartCore final : public IPlPartCore { };

IPlPartCore*& InstalledCore()
{
    static IPlPartCore* core = nullptr;
    return core;
}

}  // namespace

bool IPlPartCore::StartupCompleted()
{
    return false;
}

double IPlPartCore::LibraryPartZHeight(int32_t)
{
    return -1.0;
}

CPlStringW IPlPartCore::LibraryPartWrlProto(int32_t)
{
    return CPlStringW();
}

int32_t IPlPartCore::FindOrAddLibraryPage(const CPlStringW& name)
{
    for (int32_t type = kPlLibraryPageUser; type < kPlLibraryPageBuiltInCount; ++type) {
        if (LibraryPageKey(type) == name)
            return type;
    }
    return kPlLibraryPageNamed;
}

int32_t IPlPartCore::MergeLibraryPage(const CPlStringW& name, bool)
{
    return FindOrAddLibraryPage(name);
}

const CPlProjectUnits* IPlPartCore::CurrentProjectUnits()
{
    return nullptr;
}

bool IPlPartCore::IsPrinting()
{
    return false;
}

const CPlFont* IPlPartCore::CaptionFont(bool)
{
    return nullptr;
}

const IPlPartFloor* IPlPartCore::DrawnFloor()
{
    return nullptr;
}

CPlStringW IPlPartCore::ProgramFolder()
{
    return GetProgramFolder();
}

CPlStringW IPlPartCore::WorkingFolder()
{
    return CPlStringW();
}

int IPlPartCore::ViewLayerCount()
{
    return 1;
}

CPlStringW IPlPartCore::ViewLayerName(int)
{
    return CPlStringW();
}

void SetPartCore(IPlPartCore* core)
{
    InstalledCore() = core;
}

IPlPartCore& CurrentPartCore()
{
    static CPlDefaultPartCore fallback;
    IPlPartCore* core = InstalledCore();
    return core != nullptr ? *core : fallback;
}
