// The room manager's measurements of a floor: per wall side its length, height, area and
// the area its doors, windows and openings take, and the table of all rooms with their
// floor areas and totals.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "document/length_units.h"
#include "project/floor.h"
#include "project/wall_side_appearances.h"
#include "project/wall_side_objects.h"
#include "foundation/localize.h"
#include "walls/floor_plan.h"
#include "walls/wall.h"

namespace {

// Objects of this library number are wall openings, not doors or windows.
constexpr int32_t kPlWallOpeningLibObjId = 106;
// Areas below this print no line of their own in the side hint.
constexpr double kPlVisibleArea = 0.00001;

// To hundredths, halves away from zero, at any size: areas in small units pass the
// range of whole cents that RoundToCent keeps to.
CPlStringW Number(double value)
{
    return CPlStringW(std::round(value * 100.0) * 0.01);
}

// The localised captions of the report.
struct SReportTexts {
    SReportTexts()
    {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        const int object = texts.ObjectPropertiesDlgSection;
        const int rooms = texts.RoomMngDlgSection;
        width = texts.GetText(object, 5, u"Width:");
        length = texts.GetText(object, 6, u"Length:");
        height = texts.GetText(object, 26, u"Height:");
        dimensions = texts.GetText(rooms, 5, u"Dimensions:");
        area = texts.GetText(rooms, 7, u"Area:");
        useful = texts.GetText(rooms, 8, u"Total useful area:");
        room = texts.GetText(rooms, 9, u"Room");
        openings = texts.GetText(rooms, 16, u"Floor and wall openings");
        totals = texts.GetText(rooms, 17, u"Totals");
        doors = texts.GetText(texts.LibrarySection, 14, u"Doors and Windows");
        id = texts.GetText(texts.PartsListDlgSection, 13, u"ID");
        wall = texts.GetMessageText(129, u"Wall");
    }
    CPlStringW width, length, height, dimensions, area, useful, room, openings, totals, doors, id, wall;
};

CPlStringW WithoutColons(CPlStringW text)
{
    text.erase(std::remove(text.begin(), text.end(), u':'), text.end());
    return text;
}

// Columns joined by TAB, ended by CR LF.
CPlStringW Row(std::initializer_list<CPlStringW> columns)
{
    CPlStringW row;
    bool first = true;
    for (const CPlStringW& column : columns) {
        if (!first)
            row += u'\t';
        row += column;
        first = false;
    }
    row += u"\r\n";
    return row;
}

}  // namespace

CPlStringW ReportUnitName(int unitIndex)
{
    return CPlStringW(CPlStringA(UnitShortNames[std::clamp(unitIndex, 0, kPlUnitCount - 1)]));
}

CPlStringW CPlFloor::WallSideReport(const CPlFloorRegion& region, int kind, int projectUnit, int displayUnit, int side,
                                    double* maxHeight, double* openings, double* doors, double* wallArea,
                                    double* useful, int32_t* appearances) const
{
    const double f = UnitCentimetres(projectUnit) / UnitCentimetres(displayUnit);
    const double f2 = f * f;
    const int n = static_cast<int>(region.vertices.size());
    CPlStringW result;
    if (n == 0 || static_cast<int>(region.outline.Points.size()) < n || static_cast<int>(region.wallIndices.size()) < n
        || static_cast<int>(region.runNumbers.size()) < n)
        return result;
    const SReportTexts texts;
    const CPlStringW unit = ReportUnitName(displayUnit);
    const CPlStringW squared = CPlStringW(u" ") + unit + u"\u00B2";
    double L = 0, H = 0, A = 0, D = 0, O = 0;
    for (int i = 0; i < n; ++i) {
        if (side != -1 && region.runNumbers[i] != side)
            continue;
        const int wallIndex = region.wallIndices[i];
        const bool hasWall = wallIndex >= 0 && wallIndex < RoomWalls.wallCount;
        const CPlDPoint& p0 = region.outline.Points[i];
        const CPlDPoint& p1 = region.outline.Points[(i + 1) % n];
        const CPlPlanVertex& v0 = *region.vertices[i];
        const CPlPlanVertex& v1 = *region.vertices[(i + 1) % n];
        const double l = DPointDistance(p0, p1);
        L += l;
        if (hasWall) {
            const CPlWall& wall = RoomWalls.walls[wallIndex];
            const double h0 = WallHeightAt(wall, v0);
            const double h1 = WallHeightAt(wall, v1);
            A += l * (h0 + h1) / 2.0;
            H = std::max(H, h1);
            H = std::max(H, h0);
            for (const CPlPart& part : Parts) {
                double offset = 0.0;
                if (!FindObjectAlongEdge(part, RoomWalls, wall, p0, p1, v0, v1, offset))
                    continue;
                const double opening = part.Width * part.ZHeight;
                if (part.LibObjID == kPlWallOpeningLibObjId)
                    O += opening;
                else
                    D += opening;
            }
        }
        if (i != n - 1 && region.runNumbers[i + 1] == region.runNumbers[i])
            continue;

        const double net = A - D - O;
        if (kind == kPlSideReportHint) {
            result += texts.length + u" " + Number(L * f) + u" " + unit + u"\r\n";
            result += texts.height + u" " + Number(H * f) + u" " + unit + u"\r\n";
            result += texts.area + u" " + Number(A * f2) + squared + u"\r\n";
            if (D > kPlVisibleArea)
                result += texts.doors + u": " + Number(D * f2) + squared + u"\r\n";
            if (O > kPlVisibleArea)
                result += texts.openings + u": " + Number(O * f2) + squared + u"\r\n";
            if (D > kPlVisibleArea || O > kPlVisibleArea)
                result += texts.useful + u" " + Number(net * f2) + squared + u"\r\n";
        } else if (kind == kPlSideReportRows) {
            result += Row({CPlStringW(), texts.wall, CPlStringW(), Number(L * f), Number(H * f), Number(A * f2),
                           Number(D * f2), Number(O * f2), Number(net * f2)});
        }
        if (kind == kPlSideReportAmounts) {
            if (appearances)
                appearances[i] = GetRegionWallSideAppearance(RoomWalls, region, i);
            if (useful)
                useful[i] = net;
        } else {
            if (maxHeight)
                *maxHeight = std::max(*maxHeight, H);
            if (openings)
                *openings += O;
            if (doors)
                *doors += D;
            if (wallArea)
                *wallArea += A;
            if (useful)
                *useful += net;
        }
        L = H = A = D = O = 0;
    }
    if (side != -1 && kind == kPlSideReportHint && result.size() >= 2)
        result.erase(result.size() - 2);
    return result;
}

CPlStringW CPlFloor::AreaReport(const CPlFloorPlan& plan, int projectUnit, int displayUnit) const
{
    const double f = UnitCentimetres(projectUnit) / UnitCentimetres(displayUnit);
    const double f2 = f * f;
    const SReportTexts texts;
    const CPlStringW unit = ReportUnitName(displayUnit);
    const CPlStringW lengthTitle = CPlStringW(u" [") + unit + u"]";
    const CPlStringW areaTitle = CPlStringW(u" [") + unit + u"\u00B2]";
    CPlStringW result = Row({texts.room, texts.id, WithoutColons(texts.width + lengthTitle),
                             WithoutColons(texts.length + lengthTitle), WithoutColons(texts.height + lengthTitle),
                             WithoutColons(texts.area + areaTitle), WithoutColons(texts.doors + areaTitle),
                             WithoutColons(texts.openings + areaTitle), WithoutColons(texts.useful + areaTitle)});
    for (size_t k = 0; k < plan.rooms.size(); ++k) {
        const CPlFloorRegion& room = plan.rooms[k];
        CPlStringW name = room.name;
        if (name.empty())
            name = texts.room + u" " + CPlStringW(static_cast<int>(k + 1));
        const CPlDRect box = room.outline.BoundingBox();
        const double dx = box.right - box.left;
        const double dy = box.bottom - box.top;
        const double gross = room.outline.Area();
        const double net = room.floorPolygon.Area();
        result += Row({name, WithoutColons(texts.dimensions), Number(dx * f), Number(dy * f), CPlStringW(),
                       Number(gross * f2), CPlStringW(), Number((gross - net) * f2), Number(net * f2)});
        double maxHeight = 0.0;
        double openings = gross - net;
        double doors = 0.0;
        double area = gross;
        double useful = net;
        result += WallSideReport(room, kPlSideReportRows, projectUnit, displayUnit, -1, &maxHeight, &openings, &doors,
                                 &area, &useful);
        result += Row({CPlStringW(), texts.totals, Number(dx * f), Number(dy * f), Number(maxHeight * f),
                       Number(area * f2), Number(doors * f2), Number(openings * f2), Number(useful * f2)});
        result += u"\r\n";
    }
    return result;
}
