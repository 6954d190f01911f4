#pragma once
// What the symbol painters and drawing helpers ask of the application core: the current
// project's length unit and the colours of its current floor, the names of the library
// objects, and the system colours of the user interface. The core installs its
// implementation at start-up; until then (and in tools) the defaults below serve.

#include <cstdint>

#include "foundation/string_w.h"

// The floor colours that door and window symbols cut the wall open with (Windows RGB; a
// high byte of 0xEF marks an unset colour).
struct SPlFloorColors {
    uint32_t floorColor = 0xFFFFFF;  // the colour of the floor appearance
    uint32_t wallsColor = 0;  // "WallsColor"
    uint32_t wallsContour = 0;  // "WallsContour"
};

// System colours, by their Windows indexes.
constexpr int kPlSysColorWindow = 5;
constexpr int kPlSysColorBtnFace = 15;

class IPlDrawingServices {
public:
    // The colours of the current project's current floor; false when there is none.
    // Default: false.
    virtual bool GetCurrentFloorColors(SPlFloorColors& colors);
    // The current project's length unit index (0 "mm", 1 "cm", 2 inch, 3 "dm", 4 "ft",
    // 5 "yd", 6 "m", 7 "km"). Default: 1.
    virtual int GetProjectUnit();
    // The library object name of the id, empty when it has none. Default: empty.
    virtual CPlStringW GetLibraryObjectName(int id);
    // Default: the usual light scheme (window white, button face 0xF0F0F0).
    virtual uint32_t GetSysColor(int index);

    virtual ~IPlDrawingServices() = default;
};

// Installs the core's services; null brings the defaults back. The caller keeps owning
// the object.
void SetDrawingServices(IPlDrawingServices* services);
// Never null.
IPlDrawingServices& CurrentDrawingServices();
