// Dimension lines attached to the walls of the current floor: one wall, or all of them
// with the margins grown to show every line.

#include <algorithm>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/wall_dimension_lines.h"
#include "project/wall_side_appearances.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "objects/part_types.h"

namespace {

bool IsWallDimension(const CPlPart& part)
{
    return part.Present && part.Type == EPlPartType::MeasLine && (part.AppTag & 1) != 0;
}

}  // namespace

void CPlAppCore::PrepareWallDimensioning()
{
    CPlFloor& floor = CurrentFloor();
    if (m_floorPlan && AssignWallSideAppearances(floor, *m_floorPlan))
        floor.RelinkWalls(m_floorPlan.get());
    RecordUndo(true);
}

void CPlAppCore::DimensionWall(int wallIndex)
{
    if (wallIndex < 0 || wallIndex >= CurrentFloor().RoomWalls.wallCount)
        return;
    PrepareWallDimensioning();
    DimensionWallWithOpenings(CurrentFloor(), m_floorPlan.get(), wallIndex, m_project.BaseZoom, true);
    CurrentAppHelper()->RedrawPlan();
}

void CPlAppCore::DimensionAllWalls()
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    bool found = false;
    for (const CPlPart& part : CurrentFloor().Parts)
        found = found || IsWallDimension(part);
    bool remove = false;
    if (found) {
        const int answer = helper->ShowMessageBox(
            texts.GetMessageText(97, u"It seems walls already have dimensions. Do you want to remove them?"),
            texts.GetText(texts.MainMenuSection, 69, u"Dimension All Walls"), kPlMsgIconQuestion | kPlMsgYesNoCancel,
            nullptr);
        if (answer == kPlMsgResultCancel)
            return;
        remove = answer == kPlMsgResultYes;
    }
    PrepareWallDimensioning();
    CPlFloor& floor = CurrentFloor();
    for (CPlPart& part : floor.Parts) {
        if (!IsWallDimension(part))
            continue;
        if (remove) {
            part.Present = false;
        } else {
            // Kept as a plain measurement line that later runs leave alone.
            part.AppTag = 0;
            part.WallLink = -1;
        }
    }
    for (int i = 0; i < floor.RoomWalls.wallCount; ++i)
        DimensionWallWithOpenings(floor, m_floorPlan.get(), i, m_project.BaseZoom, true);

    // The margins grow until every wall dimension is inside the drawing area.
    CPlDRect walls;
    if (!floor.RoomWalls.GetBounds(&walls))
        walls = CPlDRect();
    const double* space = m_project.SpaceAround;
    CPlDRect r{std::min(walls.left, -space[0]), std::min(walls.top, -space[1]),
               std::max(walls.right, m_project.Width + space[2]), std::max(walls.bottom, m_project.Height + space[3])};
    CPlDRect g = r;
    for (CPlPart& part : floor.Parts) {
        if (!IsWallDimension(part))
            continue;
        const CPlDRect b = part.GetBounds(1.0);
        const double half = part.Width / 2.0;
        g.left = std::min(g.left, b.left - half);
        g.top = std::min(g.top, b.top - half);
        g.right = std::max(g.right, b.right + half);
        g.bottom = std::max(g.bottom, b.bottom + half);
    }
    if (g.left == r.left && g.top == r.top && g.right == r.right && g.bottom == r.bottom) {
        helper->RedrawPlan();
        return;
    }
    m_project.SpaceAround[0] += r.left - g.left;
    m_project.SpaceAround[1] += r.top - g.top;
    m_project.SpaceAround[2] += g.right - r.right;
    m_project.SpaceAround[3] += g.bottom - r.bottom;
    helper->UpdatePlanView(true, true);
}
