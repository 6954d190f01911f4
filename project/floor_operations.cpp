#include <algorithm>
#include <utility>

#include "project/floor.h"
#include "project/project.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

SPlRegionDefaults CPlFloor::RegionDefaults() const
{
    SPlRegionDefaults defaults;
    defaults.floorAppearance = FloorAppear;
    defaults.wallsAppearance = Walls3DAppear;
    defaults.wallsColor = WallsColor;
    return defaults;
}

void CPlFloor::RebuildPlan(CPlFloorPlan& plan) const
{
    plan.Rebuild(RoomWalls, FloorPlanDef, RegionDefaults());
}

void CPlFloor::RelinkWalls(CPlFloorPlan* plan)
{
    CPlFloorPlan temporary;
    if (!plan) {
        RebuildPlan(temporary);
        plan = &temporary;
    }
    RoomWalls.AssignRunKeys(*plan);
    for (CPlPart& part : Parts)
        if (part.Present)
            part.SnapToWalls(RoomWalls);
}

double CPlFloor::MaxHeight() const
{
    double highest = RoomWalls.MaxHeight();
    for (const CPlPart& part : Parts)
        if (part.HasCapability(EPlCapability::In3DScene))
            highest = std::max(highest, part.PosZ + part.ZHeight);
    return highest;
}

void CPlFloor::SortPartsByLayer()
{
    // A stable bubble sort: objects of one layer keep their drawing order.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < PartCount; ++i) {
            CPlPart& a = Parts[i];
            CPlPart& b = Parts[i + 1];
            if (b.Present && (!a.Present || a.Layer > b.Layer)) {
                std::swap(a, b);
                swapped = true;
            }
        }
    }
}

void CPlFloor::MergeAllLayers()
{
    SortPartsByLayer();
    for (CPlPart& part : Parts)
        part.Layer = 0;
    const CPlStringW name = ViewLayers.GetLayerName(0);
    ViewLayers.Reset();
    ViewLayers.SetLayerName(0, name);
    ViewLayers.SetLayerVisible(0, true);
    ViewLayers.Active = 0;
}

void CPlFloor::MergeVisibleLayers()
{
    SortPartsByLayer();
    int first = -1;
    for (int layer = 0; layer < ViewLayers.GetCount() && first < 0; ++layer)
        if (ViewLayers.IsLayerVisible(layer))
            first = layer;
    if (first < 0)
        return;
    for (CPlPart& part : Parts)
        if (part.Present && ViewLayers.IsLayerVisible(part.Layer))
            part.Layer = first;
    for (int layer = ViewLayers.GetCount() - 1; layer > first; --layer)
        if (ViewLayers.IsLayerVisible(layer))
            DeleteLayer(layer);
    ViewLayers.Active = first;
}

bool CPlFloor::DeleteLayer(int layer)
{
    if (!ViewLayers.RemoveLayer(layer))
        return false;
    for (CPlPart& part : Parts) {
        if (!part.Present)
            continue;
        if (part.Layer == layer)
            part.Present = false;
        else if (part.Layer > layer)
            --part.Layer;
    }
    return true;
}

void CPlFloor::SwapLayers(int a, int b)
{
    // Both layers must exist: swapping the objects' numbers alone would move them onto a
    // layer the list does not have.
    const int count = ViewLayers.GetCount();
    if (a < 0 || a >= count || b < 0 || b >= count)
        return;
    for (CPlPart& part : Parts) {
        if (!part.Present)
            continue;
        if (part.Layer == a)
            part.Layer = b;
        else if (part.Layer == b)
            part.Layer = a;
    }
    ViewLayers.SwapLayers(a, b);
    ViewLayers.Active = b;
}

int CPlFloor::NextPartNumber() const
{
    int next = 1;
    for (const CPlPart& part : Parts)
        if (part.Present && part.Type == EPlPartType::Complex && part.GroupID >= next)
            next = part.GroupID + 1;
    return next;
}

void CPlProject::RelinkWalls()
{
    for (const std::unique_ptr<CPlFloor>& floor : Floors)
        floor->RelinkWalls(nullptr);
}
