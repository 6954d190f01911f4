#pragma once
// What the document model needs of the application core, which owns the current
// project: the core implements this interface and installs it at start-up, so the
// document code never reaches into the core itself.

class CPlFloor;

class IPlDocumentCore {
public:
    // The length unit of the current project (an index into the unit tables).
    virtual int CurrentUnitIndex() = 0;
    // Walls of a floor changed shape: the core fits its view again. With a floor given,
    // only when that floor is the one the core shows.
    virtual void WallsChanged(const CPlFloor* onlyIfCurrent) { }

protected:
    // The installed object outlives every use and is never deleted through the interface.
    ~IPlDocumentCore() = default;
};

// Installs the core's implementation (null: none, as in tests and tools).
void SetDocumentCore(IPlDocumentCore* core);
// The installed implementation, or null.
IPlDocumentCore* CurrentDocumentCore();

// The length unit of the current project; without a core, the unit a new project gets
// from the DefaultUnit setting (centimetres when that names no unit).
int CurrentProjectUnitIndex();

// Tells the installed core (if any) that walls changed; see IPlDocumentCore::WallsChanged.
void NotifyWallsChanged(const CPlFloor* onlyIfCurrent = nullptr);
