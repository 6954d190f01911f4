#pragma once
// The floor whose objects are being painted, as the object drawing asks for it: its
// colours and its walls. The plan view, the printed page and the previews each paint a
// floor of their own, which need not be the project's current one.

#include "objects/part_core.h"

class CPlFloor;

class CPlDrawnFloor final : public IPlPartFloor {
public:
    explicit CPlDrawnFloor(const CPlFloor* floor = nullptr) : m_floor(floor) { }
    void SetFloor(const CPlFloor* floor) { m_floor = floor; }
    const CPlFloor* Floor() const { return m_floor; }

    SPlFloorColors GetFloorColors() const override;
    bool GetWallGeometry(int32_t index, double originX, double originY, double zoom, SPlWindowPoint outline[6],
                         double& direction, double& thickness) const override;

private:
    const CPlFloor* m_floor;
};
