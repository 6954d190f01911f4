#pragma once
// The project's saved 3D viewpoints: where the visitor stands, on which floor, how high,
// which way and how steeply they look, and how they move from there; with the two
// switches of the 3D export.

#include <cstdint>
#include <vector>

#include "foundation/d_point.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlProjectUnits;

class CPlViewpoint {
public:
    CPlViewpoint() = default;
    CPlViewpoint(CPlDPoint position, double heading, double height, bool automaticHeight, bool walk, int32_t floor,
                 const CPlStringW& caption);
    static CPlViewpoint FromName(const CPlStringW& caption);

    CPlDPoint Position;
    double Heading = 0.0;  // degrees about the vertical
    double Pitch = -1.0;  // downward tilt in degrees; -1: not set, the export's own default
    bool AutomaticHeight = true;  // stand on top of the object under the position
    int32_t NavigationType = 1;  // 0 fly, 1 walk, 2 examine
    double Height = 0.0;  // added to the avatar's eye height
    int32_t Floor = 0;
    CPlStringW Caption;
};

class CPlViewpointSet : public IPlReadIniClient {
public:
    CPlViewpointSet() = default;
    virtual ~CPlViewpointSet() = default;
    CPlViewpointSet(const CPlViewpointSet&) = default;
    CPlViewpointSet& operator=(const CPlViewpointSet&) = default;

    void Save(CPlIniWriter& writer, const CPlStringA& sectionName) const;
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    // Positions are rounded by the units (none: not rounded), heights to hundredths.
    void Translate(double dx, double dy, double dz, const CPlProjectUnits* units);
    void Scale(double sx, double sy, double sz, const CPlProjectUnits* units);
    void Rotate(int degrees, const CPlProjectUnits* units);

    std::vector<CPlViewpoint> Viewpoints;
    bool IncludeStandardViews = true;  // the export appends the five standard views
    bool AllFloors = true;  // every floor's viewpoints are exported
};
