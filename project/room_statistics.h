#pragma once
// What the floors and rooms manager reads out of a floor plan: the room and floor
// figures as texts in a chosen unit, the rooms' list names, and the area labels it puts
// on the floor.

#include <functional>

#include "foundation/string_w.h"

class CPlFloorPlan;
class CPlFloorRegion;
class CPlPart;
class CPlProject;

// Cut down (never rounded up) to hundredths in the shortest plain form: 12.349 is
// "12.34", 0.999 "0.99", 3 "3". The figures never claim more than there is.
CPlStringW RoomStatisticNumber(double value);

// The room's own name, else "Room" (localised) + " " + its number from 1.
CPlStringW RoomDisplayName(const CPlFloorRegion& room, int index);

// The figures of one room (-1: none selected, which reads zero) and of the whole floor,
// lengths of the project unit shown in the statistics unit.
struct SPlRoomStatisticsTexts {
    CPlStringW dimensions;  // "5x4 m"
    CPlStringW perimeter;  // "18 m"
    CPlStringW area;  // "20 m²"
    CPlStringW usefulArea;  // the rooms together
    CPlStringW builtUpArea;  // the outlines together
};
SPlRoomStatisticsTexts BuildRoomStatisticsTexts(const CPlFloorPlan& plan, int room, int projectUnit, int unit);

// The size a label's text takes, set into its Width and Height (plan units).
using PlLabelMeasurer = std::function<void(CPlPart& label)>;

// One centred label per room of the plan on the project's current floor, on its active
// layer (which is shown afterwards): the room's list name and its area in the unit, its
// centre on the floor polygon's centroid. Returns the number of labels added.
int AddRoomAreaLabels(CPlProject& project, const CPlFloorPlan& plan, int unit, const PlLabelMeasurer& measure);
