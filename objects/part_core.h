#pragma once
// What placed objects need of the application core, which owns the current project and
// the object library: the core implements this interface and installs it at start-up.
// Until then (and in tools and tests) the bodies here answer as a core with no project
// and an empty library would.

#include <cstdint>

#include "drawing/drawing_services.h"
#include "foundation/d_point.h"
#include "foundation/string_w.h"

class CPlFont;
class CPlProjectUnits;

// The floor whose objects are being drawn, as a door or window set into a wall sees it:
// the floor's colours and its walls. The core answers for the floor it is painting
// (plan view, printed page, previews), which need not be the current one.
class IPlPartFloor {
public:
    virtual SPlFloorColors GetFloorColors() const = 0;
    // The wall's outline in pixels at the origin and zoom, its direction (degrees, any
    // range) and thickness in plan units; false for an index that names no wall.
    virtual bool GetWallGeometry(int32_t index, double originX, double originY, double zoom, SPlWindowPoint outline[6],
                                 double& direction, double& thickness) const = 0;

protected:
    ~IPlPartFloor() = default;
};

class IPlPartCore {
public:
    // The core's start-up has completed, so library item names can be asked for.
    // Default: false.
    virtual bool StartupCompleted();
    // ZHeight of the first object of the core's object library with this LibObjID; -1.0
    // when there is none. Default: -1.0.
    virtual double LibraryPartZHeight(int32_t libObjId);
    // WrlProto of that object; empty when there is none. Default: empty.
    virtual CPlStringW LibraryPartWrlProto(int32_t libObjId);
    // The type of the library page with this name (1..13 built-in pages, 30 for
    // user-named ones), adding a user-named page when no page has the name. Default: the
    // built-in page whose key is the name, else 30.
    virtual int32_t FindOrAddLibraryPage(const CPlStringW& name);
    // A page a library file declares: found or added by FindOrAddLibraryPage, then given
    // the file's choice of showing the objects' dimensions. Default: FindOrAddLibraryPage.
    virtual int32_t MergeLibraryPage(const CPlStringW& name, bool addDimensions);
    // The rounding and base zoom of the current project; null when there is none.
    // Default: null.
    virtual const CPlProjectUnits* CurrentProjectUnits();

    // What the object drawing needs.

    // A printed page is being painted. Default: false.
    virtual bool IsPrinting();
    // The project's "CaptionPrintFont" (print) or "CaptionFont"; null without a project.
    // Default: null.
    virtual const CPlFont* CaptionFont(bool print);
    // The floor being drawn; null when there is none. Default: null.
    virtual const IPlPartFloor* DrawnFloor();
    // The program's data folder with a final "/". Default: GetProgramFolder().
    virtual CPlStringW ProgramFolder();
    // The project's working folder with a final "/", or empty. Default: empty.
    virtual CPlStringW WorkingFolder();
    // The number of view layers of the current floor and the name of one. Default: 1, "".
    virtual int ViewLayerCount();
    virtual CPlStringW ViewLayerName(int index);

protected:
    // The installed object outlives every use and is never deleted through the interface.
    ~IPlPartCore() = default;
};

// Installs the core's implementation; null brings the defaults back.
void SetPartCore(IPlPartCore* core);
// Never null.
IPlPartCore& CurrentPartCore();
