#pragma once
// What the lower layers ask of the application core (the length unit and rounding of the
// current project, its floor colours, the library, the plan's mouse state), answered
// from one core. The core installs it at start-up and takes it back when it goes: every
// length shown or typed anywhere in the program then follows the open project's unit.

#include "core/drawn_floor.h"
#include "document/core_services.h"
#include "drawing/drawing_services.h"
#include "foundation/feet_inches.h"
#include "foundation/plan_mouse_state.h"
#include "objects/part_core.h"
#include "walls/wall_transforms.h"

class CPlAppCore;

class CPlCoreServices final : public IPlPartCore,
                              public IPlDocumentCore,
                              public IPlDrawingServices,
                              public IPlPositionRounding,
                              public IPlPlanMouseState,
                              public IPlLengthUnitProvider {
public:
    explicit CPlCoreServices(CPlAppCore& core) : m_core(core) { }
    ~CPlCoreServices() override = default;

    void Install();
    // Puts the defaults back, where this object is the one installed.
    void Uninstall();

    // IPlPartCore; the object library is empty until it is loaded.
    bool StartupCompleted() override;
    double LibraryPartZHeight(int32_t libObjId) override;
    CPlStringW LibraryPartWrlProto(int32_t libObjId) override;
    int32_t FindOrAddLibraryPage(const CPlStringW& name) override;
    int32_t MergeLibraryPage(const CPlStringW& name, bool addDimensions) override;
    const CPlProjectUnits* CurrentProjectUnits() override;
    bool IsPrinting() override;
    const CPlFont* CaptionFont(bool print) override;
    // The floor the core paints now, else the current floor.
    const IPlPartFloor* DrawnFloor() override;
    CPlStringW ProgramFolder() override;
    CPlStringW WorkingFolder() override;
    int ViewLayerCount() override;
    CPlStringW ViewLayerName(int index) override;

    // IPlDocumentCore
    int CurrentUnitIndex() override;
    void WallsChanged(const CPlFloor* onlyIfCurrent) override;

    // IPlDrawingServices
    bool GetCurrentFloorColors(SPlFloorColors& colors) override;
    int GetProjectUnit() override;
    CPlStringW GetLibraryObjectName(int id) override;

    // IPlPositionRounding
    void RoundPoint(double& x, double& y, int kind) override;

    // IPlPlanMouseState
    int GetMouseState() override;
    void SetMouseState(int state) override;
    double GetMeasuredLength() override;
    void SetMeasuredLength(double length) override;

    // IPlLengthUnitProvider: the open project's unit and inch rounding, read at each call.
    int GetLengthUnit() override;
    int GetInchesPrecision() override;

private:
    CPlAppCore& m_core;
    CPlDrawnFloor m_drawnFloor;
};
