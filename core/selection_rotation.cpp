#include "core/application_core.h"
#include "project/floor.h"
#include "foundation/angles.h"
#include "foundation/app_helper.h"
#include "objects/part_types.h"

void CPlAppCore::RotateSelection(double angle)
{
    CPlFloor& floor = CurrentFloor();
    if (m_currentPart < 0 || m_currentPart >= static_cast<int>(floor.Parts.size()))
        return;
    RecordUndo(true);
    for (CPlPart& part : floor.Parts) {
        // Windows keep their orientation in the wall.
        if (!part.Present || !part.Selected || part.EffectiveType(false) == EPlPartType::Window)
            continue;
        // Each object turns about the centre of its own bounding box.
        const CPlDRect before = part.GetBounds(1.0);
        part.Rotation = NormalizeAngle360(part.Rotation + angle);
        part.InvalidateCache();
        const CPlDRect after = part.GetBounds(1.0);
        part.PosX += (before.left + before.right) / 2.0 - (after.left + after.right) / 2.0;
        part.PosY += (before.top + before.bottom) / 2.0 - (after.top + after.bottom) / 2.0;
        m_project.RoundPoint(part.PosX, part.PosY, 4);
        part.SnapToWalls(floor.RoomWalls);
        part.InvalidateCache();
    }
    m_selection.Build(floor, m_zoom);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RefreshPartsList();
    helper->RedrawPlan();
}
