#pragma once
// The Room section of a clipboard text: the unit the objects were copied in, the floor
// index they were copied from and the project file they came from.

#include "foundation/ini_reader.h"
#include "foundation/string_w.h"

class CPlUnitReader : public IPlReadIniClient {
public:
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    int UnitIndex = -1;  // -1: no known unit was read
    int CurrentFloor = 0;
    CPlStringW ProjectFile;
};
