#pragma once
// The eight length units of a project, the unit in which room areas are listed, and the
// rounding that edits, transforms and dialogs apply to positions and sizes.

#include <cstdint>

#include "foundation/d_point.h"
#include "foundation/feet_inches.h"
#include "foundation/string_a.h"

constexpr int kPlUnitCount = 8;
constexpr int kPlUnitMm = 0;
constexpr int kPlUnitCm = 1;
// kPlUnitInch (2) comes with the length texts.
constexpr int kPlUnitDm = 3;
constexpr int kPlUnitFt = 4;
constexpr int kPlUnitYd = 5;
constexpr int kPlUnitM = 6;
constexpr int kPlUnitKm = 7;

// The file form of each unit (the inch is one double-quote character).
extern const char* const UnitShortNames[kPlUnitCount];
// The form of the RoomStatUnit setting.
extern const char* const UnitLongNames[kPlUnitCount];
// The ratio of two entries converts lengths between their units.
extern const double UnitSizeInCm[kPlUnitCount];

// The index of a short name (compared exactly), -1 for none.
int UnitIndexFromShortName(const CPlStringA& name);
// The index of a long name (compared exactly), -1 for none.
int UnitIndexFromLongName(const CPlStringA& name);
// Centimetres per unit; 1 for an index outside the tables.
double UnitCentimetres(int unitIndex);
// The base scale of a unit, which divides the built-in default sizes: inch 2, mm 0.1,
// dm 10, ft 20, m 100, any other 1.
double UnitDefaultScale(int unitIndex);

// The zoom range of the plan, in pixels per plan unit: from the smallest zoom step
// (2.5 %) at the smallest base scale (the millimetre's 0.1) to the largest zoom the view
// accepts.
constexpr double kPlMinZoom = 0.0025;
constexpr double kPlMaxZoom = 10000.0;

// Rounding kinds: a position; any other kind is a size.
constexpr int kPlRoundPosition = 4;
constexpr int kPlRoundSize = 2;

// The unit, precision and base-scale fields of a project and the operations that read
// only them and the settings (RoomStatUnit, ConvertFeetInEdit).
class CPlProjectUnits {
public:
    // The defaults of Reset.
    CPlProjectUnits();

    // The unit of the DefaultUnit setting, whole-unit moves, hundredths, 1/16 inch, base
    // scale 1.
    void Reset();
    // Sets the unit by its short name; UnitIndex follows when the name is known.
    void SetUnitName(const CPlStringA& name);

    // The unit in which room areas are listed: m for mm and cm, ft for inches, else the
    // unit named by RoomStatUnit, else the project's unit.
    int GetAreaUnit() const;

    // Half away from zero: to whole units without SubUnitMoves; else inch sizes (with
    // ConvertFeetInEdit) to 1/2^InchesPrecision inch and then to hundredths; else to
    // tenths (DecimalPrecision 1) or hundredths.
    void RoundValue(double& value, int kind) const;
    void RoundPoint(double& x, double& y, int kind) const;
    void RoundDPoint(CPlDPoint& point, int kind) const;

    int32_t UnitIndex = kPlUnitCm;  // names the same unit as UnitName when that is known
    CPlStringA UnitName;
    bool SubUnitMoves = false;  // coordinates may have decimals
    int32_t DecimalPrecision = 2;  // 1 tenths, any other value hundredths
    int32_t InchesPrecision = 4;  // inch sizes are rounded to 1/2^n inch
    double BaseZoom = 1.0;
};
