#pragma once
// The named origins of one floor, one of which may be chosen: with the project's local
// coordinates switched on, positions are shown and typed relative to it.

#include <cstdint>
#include <vector>

#include "foundation/d_point.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlProjectUnits;

class CPlLocalCoordsSet : public IPlReadIniClient {
public:
    struct CLocalCoord {
        CLocalCoord() = default;
        explicit CLocalCoord(const CPlStringW& name) : Name(name) { }

        CPlDPoint Position;
        int32_t Reserved = 0;  // kept with the origin and written back unchanged
        CPlStringW Name;
    };

    CPlLocalCoordsSet() = default;
    virtual ~CPlLocalCoordsSet() = default;
    CPlLocalCoordsSet(const CPlLocalCoordsSet&) = default;
    CPlLocalCoordsSet& operator=(const CPlLocalCoordsSet&) = default;

    void Save(CPlIniWriter& writer, const CPlStringA& sectionName) const;
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    // Each origin moves with the plan and is rounded as a position by the units (none:
    // not rounded).
    void Translate(double dx, double dy, const CPlProjectUnits* units);
    void Scale(double sx, double sy, const CPlProjectUnits* units);
    void Rotate(int degrees, const CPlProjectUnits* units);

    // Without a chosen origin in range both leave the pair unchanged.
    void LocalToPlan(double& x, double& y) const;
    void PlanToLocal(double& x, double& y) const;

    std::vector<CLocalCoord> Origins;
    int32_t Selected = 0;  // outside the list: none chosen

private:
    const CLocalCoord* SelectedOrigin() const;
};
