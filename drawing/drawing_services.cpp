#include "drawing/drawing_services.h"

namespace {

IPlDrawingServices g_defaults;
IPlDrawingServices* g_current = nullptr;

}  // namespace

bool IPlDrawingServices::GetCurrentFloorColors(SPlFloorColors& colors)
{
    return false;
}

int IPlDrawingServices::GetProjectUnit()
{
    return 1;
}

CPlStringW IPlDrawingServices::GetLibraryObjectName(int id)
{
    return CPlStringW();
}

uint32_t IPlDrawingServices::GetSysColor(int index)
{
    return index == kPlSysColorBtnFace ? 0xF0F0F0 : 0xFFFFFF;
}

void SetDrawingServices(IPlDrawingServices* services)
{
    g_current = services;
}

IPlDrawingServices& CurrentDrawingServices()
{
    return g_current != nullptr ? *g_current : g_defaults;
}
