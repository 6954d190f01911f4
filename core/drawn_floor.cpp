#include "core/drawn_floor.h"

#include "project/floor.h"

SPlFloorColors CPlDrawnFloor::GetFloorColors() const
{
    SPlFloorColors colors;
    if (m_floor != nullptr) {
        colors.floorColor = m_floor->FloorAppear.color;
        colors.wallsColor = m_floor->WallsColor;
        colors.wallsContour = m_floor->WallsContour;
    }
    return colors;
}

bool CPlDrawnFloor::GetWallGeometry(int32_t index, double originX, double originY, double zoom,
                                    SPlWindowPoint outline[6], double& direction, double& thickness) const
{
    if (m_floor == nullptr || index < 0 || static_cast<size_t>(index) >= m_floor->RoomWalls.walls.size())
        return false;
    const CPlWall& wall = m_floor->RoomWalls.walls[static_cast<size_t>(index)];
    wall.GetScreenOutline(outline, nullptr, originX, originY, zoom);
    direction = wall.angle;
    thickness = wall.thickness;
    return true;
}
