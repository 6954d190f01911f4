#include "document/length_units.h"

#include <cmath>

#include "foundation/number_text.h"
#include "foundation/options.h"

const char* const UnitShortNames[kPlUnitCount] = {"mm", "cm", "\"", "dm", "ft", "yd", "m", "km"};
const char* const UnitLongNames[kPlUnitCount] = {"mm", "cm", "inches", "dm", "ft", "yd", "m", "km"};
const double UnitSizeInCm[kPlUnitCount] = {0.1, 1.0, 2.54, 10.0, 30.48, 91.44, 100.0, 100000.0};

namespace {

int IndexIn(const char* const (&names)[kPlUnitCount], const CPlStringA& name)
{
    for (int i = 0; i < kPlUnitCount; ++i) {
        if (name.EqualsChars(names[i]))
            return i;
    }
    return -1;
}

}  // namespace

int UnitIndexFromShortName(const CPlStringA& name)
{
    return IndexIn(UnitShortNames, name);
}

int UnitIndexFromLongName(const CPlStringA& name)
{
    return IndexIn(UnitLongNames, name);
}

double UnitCentimetres(int unitIndex)
{
    return unitIndex >= 0 && unitIndex < kPlUnitCount ? UnitSizeInCm[unitIndex] : 1.0;
}

double UnitDefaultScale(int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= kPlUnitCount)
        return 1.0;
    CPlStringA name(UnitShortNames[unitIndex]);
    if (name == "\"")
        return 2.0;
    if (name == "mm")
        return 0.1;
    if (name == "dm")
        return 10.0;
    if (name == "ft")
        return 20.0;
    if (name == "m")
        return 100.0;
    return 1.0;
}

CPlProjectUnits::CPlProjectUnits()
{
    Reset();
}

void CPlProjectUnits::Reset()
{
    UnitIndex = kPlUnitCm;
    SetUnitName(CPlOptions::GetInstance()->DefaultUnit);
    SubUnitMoves = false;
    DecimalPrecision = 2;
    InchesPrecision = 4;
    BaseZoom = 1.0;
}

void CPlProjectUnits::SetUnitName(const CPlStringA& name)
{
    UnitName = name;
    int index = UnitIndexFromShortName(name);
    if (index >= 0)
        UnitIndex = index;
}

int CPlProjectUnits::GetAreaUnit() const
{
    if (UnitIndex == kPlUnitMm || UnitIndex == kPlUnitCm)
        return kPlUnitM;
    if (UnitIndex == kPlUnitInch)
        return kPlUnitFt;
    const CPlStringA& setting = CPlOptions::GetInstance()->RoomStatUnit;
    if (!setting.IsEmpty()) {
        int index = UnitIndexFromLongName(setting);
        if (index >= 0)
            return index;
    }
    return UnitIndex;
}

void CPlProjectUnits::RoundValue(double& value, int kind) const
{
    if (!SubUnitMoves) {
        value = RoundToInt(value);
        return;
    }
    if (UnitIndex == kPlUnitInch && kind != kPlRoundPosition && CPlOptions::GetInstance()->ConvertFeetInEdit) {
        // Sizes in inches snap to the fractions a tape measure shows.
        double base = std::ldexp(1.0, InchesPrecision);
        value = RoundToCent(RoundToInt(value * base) / base);
        return;
    }
    double base = DecimalPrecision == 1 ? 10.0 : 100.0;
    value = RoundToInt(value * base) / base;
}

void CPlProjectUnits::RoundPoint(double& x, double& y, int kind) const
{
    RoundValue(x, kind);
    RoundValue(y, kind);
}

void CPlProjectUnits::RoundDPoint(CPlDPoint& point, int kind) const
{
    RoundPoint(point.x, point.y, kind);
}
