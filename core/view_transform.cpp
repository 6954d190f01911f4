#include "core/application_core.h"

#include "foundation/number_text.h"
#include "project/floor.h"

void CPlAppCore::UpdateZoom()
{
    CurrentFloor().RoomWalls.UpdateJoins();
    UpdateZoomOfJoinedWalls();
}

void CPlAppCore::UpdateZoomOfJoinedWalls()
{
    // Truncated toward zero, so that a margin below one pixel gives no offset; one whose
    // pixels do not fit gives none either.
    m_originPx[0] = IntegerOrDefault(m_project.SpaceAround[0] * m_zoom, 0);
    m_originPx[1] = IntegerOrDefault(m_project.SpaceAround[1] * m_zoom, 0);
    m_extentPx[0] = IntegerOrDefault(m_project.SpaceAround[2] * m_zoom, 0);
    m_extentPx[1] = IntegerOrDefault(m_project.SpaceAround[3] * m_zoom, 0);
    for (CPlPart& part : CurrentFloor().Parts) {
        if (part.Present)
            part.InvalidateCache();
    }
    RebuildSelectionHandles();
}

void CPlAppCore::ToDisplayCoords(double& x, double& y) const
{
    if (m_project.UserCoord)
        m_project.GetCurrentFloor()->LocalCoords.PlanToLocal(x, y);
}

void CPlAppCore::FromDisplayCoords(double& x, double& y) const
{
    if (m_project.UserCoord)
        m_project.GetCurrentFloor()->LocalCoords.LocalToPlan(x, y);
}
