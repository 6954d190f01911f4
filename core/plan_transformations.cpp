// The Transformations dialog's operations on the whole project: every floor, the
// viewpoints and the settings change together, the core's plan of the current floor
// follows, and each is one undo step.

#include <cmath>

#include "core/application_core.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/options.h"

namespace {

// Below this a scaled project collapses to a point.
constexpr double kSmallestScale = 1e-7;

}  // namespace

void CPlAppCore::FinishProjectTransformation()
{
    m_project.Modified = true;
    m_project.RelinkWalls();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->UpdatePlanView(CPlOptions::GetInstance()->OpenInBestFit, true);
    helper->RefreshPartsList();
}

void CPlAppCore::ConvertUnits(int fromUnit, int toUnit)
{
    if (toUnit < 0 || toUnit >= kPlUnitCount)
        return;
    const double f = UnitCentimetres(fromUnit) / UnitCentimetres(toUnit);
    RecordUndo(true);
    m_project.UnitIndex = toUnit;
    m_project.UnitName = UnitShortNames[toUnit];
    m_project.BaseZoom = UnitDefaultScale(toUnit);
    if (toUnit != kPlUnitCm && toUnit != kPlUnitMm)
        m_project.SubUnitMoves = true;
    m_project.Scale(f, f, f, false, true);
    if (m_floorPlan)
        m_floorPlan->Scale(f, f, f);
    SetBackgroundPicture(nullptr, false);
    FinishProjectTransformation();
}

void CPlAppCore::ShiftProject(double dx, double dy)
{
    if (dx <= -m_project.Width)
        dx = 0;
    if (dy <= -m_project.Height)
        dy = 0;
    RecordUndo(true);
    m_project.Translate(dx, dy, 0);
    if (m_floorPlan)
        m_floorPlan->Translate(dx, dy);
    SetBackgroundPicture(nullptr, false);
    FinishProjectTransformation();
}

void CPlAppCore::ScaleProject(double factor)
{
    if (!std::isfinite(factor) || factor <= kSmallestScale)
        return;
    RecordUndo(true);
    m_project.Scale(factor, factor, factor, false, false);
    if (m_floorPlan)
        m_floorPlan->Scale(factor, factor, factor);
    SetBackgroundPicture(nullptr, false);
    FinishProjectTransformation();
}

void CPlAppCore::RotateProject(int degrees)
{
    RecordUndo(true);
    m_project.Rotate(degrees);
    if (m_floorPlan)
        m_floorPlan->Rotate(degrees, true);
    FinishProjectTransformation();
}

void CPlAppCore::FlipProject(bool vertical)
{
    RecordUndo(true);
    m_project.Flip(vertical);
    if (m_floorPlan)
        m_floorPlan->Mirror(vertical, true);
    FinishProjectTransformation();
}
