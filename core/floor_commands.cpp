// The storey commands: adding, removing and reordering floors, the floor colour of a
// room, and the hand-over to and from the floors and rooms manager.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/wall_normalization.h"
#include "project/wall_side_appearances.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"

namespace {

// A wall number is inner when no outline of the plan runs along it.
std::vector<bool> InnerWalls(const CPlFloorPlan& plan, int wallCount)
{
    std::vector<bool> inner(wallCount, true);
    for (const CPlFloorRegion& outline : plan.outlines)
        for (int32_t wall : outline.wallIndices)
            if (wall >= 0 && wall < wallCount)
                inner[wall] = false;
    return inner;
}

// Removes the walls marked, with the wall-mounted objects on them; the other objects
// follow their walls' new numbers.
void RemoveWallsWithTheirObjects(CPlFloor& floor, const std::vector<bool>& remove)
{
    std::vector<int32_t> newIndex(remove.size(), -1);
    int32_t next = 0;
    for (size_t i = 0; i < remove.size(); ++i)
        if (!remove[i])
            newIndex[i] = next++;
    for (CPlPart& part : floor.Parts) {
        if (part.Present && part.SnapToWall && part.WallLink != -1) {
            const int32_t wall = part.WallLink & 0xFFFF;
            if (wall < static_cast<int32_t>(remove.size()) && remove[wall])
                part.Present = false;
        }
    }
    for (int i = static_cast<int>(remove.size()) - 1; i >= 0; --i)
        if (remove[i])
            floor.RoomWalls.RemoveWall(i);
    floor.RoomWalls.UpdateJoins();
    RemapWallReferences(floor, newIndex);
}

}  // namespace

void CPlAppCore::AddNewFloor()
{
    RecordUndo(true);
    const CPlFloor& current = CurrentFloor();
    auto added = std::make_unique<CPlFloor>(current);
    added->Parts.clear();
    added->PartCount = 0;
    added->BkgScanFile.Clear();
    for (double& corner : added->BkgScanRect)
        corner = 0.0;
    // Doors, windows and other wall-mounted objects keep their wall numbers, which name
    // the copied walls.
    for (const CPlPart& part : current.Parts) {
        if (!part.Present || !part.SnapToWall)
            continue;
        added->Parts.push_back(part);
        added->Parts.back().Selected = false;
    }
    added->PartCount = static_cast<int>(added->Parts.size());
    m_project.Floors.push_back(std::move(added));
    if (!GoToFloor(m_project.GetFloorCount() - 1))
        return;
    CPlFloor& floor = CurrentFloor();
    if (floor.RoomWalls.isDefaultRoom || !m_floorPlan)
        return;
    RebuildFloorPlan();
    const int wallCount = floor.RoomWalls.wallCount;
    const std::vector<bool> inner = InnerWalls(*m_floorPlan, wallCount);
    int innerCount = 0;
    for (bool isInner : inner)
        innerCount += isInner ? 1 : 0;
    if (innerCount == 0 || innerCount == wallCount)
        return;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const int answer = helper->ShowMessageBox(
        texts.GetMessageText(117, u"Do you want to remove all inner walls in the new floor?"),
        texts.GetText(texts.MainMenuSection, 83, u"Add New Floor"), kPlMsgIconQuestion | kPlMsgYesNo, nullptr);
    if (answer != kPlMsgResultYes)
        return;
    RemoveWallsWithTheirObjects(floor, inner);
    RebuildFloorPlan();
    MergeCollinearWalls(floor, *m_floorPlan, true, 2);
    m_currentPart = -1;
    SelectionChanged();
    helper->UpdatePlanView(false, false);
}

void CPlAppCore::RemoveFloor()
{
    if (m_project.GetFloorCount() < 2)
        return;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int answer = CurrentAppHelper()->ShowMessageBox(
        texts.GetMessageText(116, u"Do you really want to remove current floor with everything it contains?"),
        texts.GetMessageText(33, u"Warning"), kPlMsgIconQuestion | kPlMsgYesNo, nullptr);
    if (answer != kPlMsgResultYes)
        return;
    RecordUndo(true);
    const int removed = m_project.CurrentFloor;
    m_project.Floors.erase(m_project.Floors.begin() + removed);
    int next = removed;
    if (next > m_project.GetFloorCount() - 1)
        next = removed - 1;
    // The viewpoints above keep standing on the same storeys.
    std::vector<CPlViewpoint>& viewpoints = m_project.Viewpoints.Viewpoints;
    std::vector<CPlViewpoint> kept;
    for (CPlViewpoint& viewpoint : viewpoints) {
        if (viewpoint.Floor == removed)
            continue;
        if (viewpoint.Floor > removed)
            --viewpoint.Floor;
        kept.push_back(std::move(viewpoint));
    }
    viewpoints = std::move(kept);
    m_project.CurrentFloor = next;
    GoToFloor(next);
}

void CPlAppCore::SwapFloor(bool up)
{
    const int current = m_project.CurrentFloor;
    const int target = up ? current + 1 : current - 1;
    if (target < 0 || target >= m_project.GetFloorCount())
        return;
    RecordUndo(true);
    std::swap(m_project.Floors[current], m_project.Floors[target]);
    for (CPlViewpoint& viewpoint : m_project.Viewpoints.Viewpoints) {
        if (viewpoint.Floor == current)
            viewpoint.Floor = target;
        else if (viewpoint.Floor == target)
            viewpoint.Floor = current;
    }
    GoToFloor(target);
}

void CPlAppCore::EditRoomFloorColor(int room)
{
    if (!m_floorPlan || room < 0 || room >= static_cast<int>(m_floorPlan->rooms.size()))
        return;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlAppearance& appearance = m_floorPlan->rooms[room].floorAppearance;
    CPlAppearance chosen = appearance;
    uint32_t colour = chosen.color;
    CPlStringW texture = chosen.texture;
    if (!RunColorDialog(texts.GetText(texts.RoomPropertiesDlgSection, 4, u"Floor Color"), &colour, nullptr, 1, nullptr,
                        &texture, kPlColorDiffers, &chosen, 1))
        return;
    RecordUndo(true);
    appearance = chosen;
    CPlFloor& floor = CurrentFloor();
    floor.FloorPlanDef.Items = m_floorPlan->ExportDefinitions().Items;
    if (m_floorPlan->rooms.size() == 1)
        floor.FloorAppear = m_floorPlan->rooms[0].floorAppearance;
    CurrentAppHelper()->RedrawPlan();
    if (m_editInfoKind == 0 || m_editInfoKind == 3)
        ShowSelectionInfo(3, room);
}

void CPlAppCore::ShowRoomsInProject(int room)
{
    CPlFloor& floor = CurrentFloor();
    if (m_floorPlan && AssignWallSideAppearances(floor, *m_floorPlan))
        floor.RelinkWalls(m_floorPlan.get());
    const int rooms = m_floorPlan ? static_cast<int>(m_floorPlan->rooms.size()) : 0;
    CurrentAppHelper()->ShowRoomManager(room < rooms ? room : -1);
}

void CPlAppCore::ApplyRoomManagerProject(CPlProject& project, int room)
{
    RecordUndo(true);
    const int current = m_project.CurrentFloor;
    project.CopyTo(m_project);
    project.Reset();
    // A copy with fewer floors must not leave the index past the last one.
    m_project.CurrentFloor = std::min(current, m_project.GetFloorCount() - 1);
    m_project.Modified = true;
    RebuildFloorPlan();
    CurrentAppHelper()->RedrawPlan();
    if ((m_editInfoKind == 0 || m_editInfoKind == 3) && room >= 0)
        ShowSelectionInfo(3, room);
}
