#pragma once
// What the user gave the rooms of one floor (name, floor and wall appearances, an
// attribute), kept apart from the rooms themselves: the floor plan derives the rooms
// from the walls on every change and gives each room back the definition whose first
// outline edge it still starts with.

#include <cstdint>
#include <vector>

#include "document/appearance.h"
#include "foundation/d_point.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlFloorPlanDef : public IPlReadIniClient {
public:
    class CFloorPlanItem {
    public:
        CFloorPlanItem() = default;

        // Name|0xFLOOR|0xWALLS|x1|y1|x2|y2|attribute||
        CPlStringW ToText(CPlIniWriter& writer) const;
        // True when at least one coordinate is not 0.
        bool FromText(const CPlStringW& text, CPlIniFileReader& reader);

        CPlDPoint P1;  // first vertex of the room's outline
        CPlDPoint P2;  // the vertex after it
        CPlStringW Name;
        CPlAppearance FloorAppear;
        CPlAppearance WallsAppear;
        int32_t Attribute = 0;
    };

    virtual ~CPlFloorPlanDef() = default;

    void Save(CPlIniWriter& writer, const CPlStringA& sectionName);
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    std::vector<CFloorPlanItem> Items;
};
