#include "project/room_statistics.h"

#include <cmath>
#include <memory>

#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/localize.h"
#include "objects/part.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

namespace {

// An area of whole hundredths seldom comes out exactly through the unit factors; the
// allowance keeps it from losing a hundredth.
constexpr double kWholeHundredths = 1e-6;
constexpr uint32_t kLabelCentred = 1;
constexpr uint32_t kNoBackground = 0xEFFFFFFF;

CPlStringW Squared(const CPlStringW& unit)
{
    return u" " + unit + u"\u00B2";
}

}  // namespace

CPlStringW RoomStatisticNumber(double value)
{
    return CPlStringW(std::floor(value * 100.0 + kWholeHundredths) * 0.01);
}

CPlStringW RoomDisplayName(const CPlFloorRegion& room, int index)
{
    if (!room.name.empty())
        return room.name;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    return texts.GetText(texts.RoomMngDlgSection, 9, u"Room") + u" " + CPlStringW(index + 1);
}

SPlRoomStatisticsTexts BuildRoomStatisticsTexts(const CPlFloorPlan& plan, int room, int projectUnit, int unit)
{
    const double f = UnitCentimetres(projectUnit) / UnitCentimetres(unit);
    const CPlStringW symbol = ReportUnitName(unit);
    double width = 0.0;
    double depth = 0.0;
    double perimeter = 0.0;
    double area = 0.0;
    if (room >= 0 && room < static_cast<int>(plan.rooms.size())) {
        const CPlDPolygon& outline = plan.rooms[room].outline;
        if (!outline.Points.empty()) {
            const CPlDRect box = outline.BoundingBox();
            width = box.right - box.left;
            depth = box.bottom - box.top;
        }
        perimeter = outline.Perimeter();
        area = outline.Area();
    }
    SPlRoomStatisticsTexts texts;
    texts.dimensions = RoomStatisticNumber(width * f) + u"x" + RoomStatisticNumber(depth * f) + u" " + symbol;
    texts.perimeter = RoomStatisticNumber(perimeter * f) + u" " + symbol;
    texts.area = RoomStatisticNumber(area * f * f) + Squared(symbol);
    texts.usefulArea = RoomStatisticNumber(plan.RoomsArea() * f * f) + Squared(symbol);
    texts.builtUpArea = RoomStatisticNumber(plan.OutlinesArea() * f * f) + Squared(symbol);
    return texts;
}

int AddRoomAreaLabels(CPlProject& project, const CPlFloorPlan& plan, int unit, const PlLabelMeasurer& measure)
{
    CPlFloor& floor = *project.GetCurrentFloor();
    const double f = UnitCentimetres(project.UnitIndex) / UnitCentimetres(unit);
    const CPlStringW symbol = ReportUnitName(unit);
    CPlViewLayers& layers = floor.ViewLayers;
    // A file may name an active layer that is not there; the label must sit on one that is.
    const int layer = layers.Active >= 0 && layers.Active < layers.GetCount() ? layers.Active : layers.GetActiveLayer();
    int added = 0;
    for (size_t i = 0; i < plan.rooms.size(); ++i) {
        const CPlFloorRegion& room = plan.rooms[i];
        CPlPart& label = *floor.AddPart(nullptr, false);
        label.Type = EPlPartType::Label;
        label.Present = true;
        label.ZHeight = 0.0;
        label.Layer = layer;
        label.Caption = RoomDisplayName(room, static_cast<int>(i)) + u"\r\n"
            + RoomStatisticNumber(room.outline.Area() * f * f) + Squared(symbol);
        label.LineColor = kLabelCentred;
        label.AppearFill.color = kNoBackground;
        label.Font = std::make_unique<CPlFont>(project.CaptionFont);
        if (project.BaseZoom > 0.0)
            label.Font->Size /= project.BaseZoom;
        if (measure)
            measure(label);
        const CPlDPoint centre = room.floorPolygon.Centroid();
        label.PosX = centre.x - label.Width / 2.0;
        label.PosY = centre.y - label.Height / 2.0;
        ++added;
    }
    if (!layers.IsLayerVisible(layer))
        layers.SetLayerVisible(layer, true);
    return added;
}
