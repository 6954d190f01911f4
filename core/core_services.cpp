#include "core/core_services.h"

#include "core/application_core.h"
#include "project/floor.h"

void CPlCoreServices::Install()
{
    SetPartCore(this);
    SetDocumentCore(this);
    SetDrawingServices(this);
    SetPositionRounding(this);
    SetPlanMouseState(this);
    SetLengthUnitProvider(this);
}

void CPlCoreServices::Uninstall()
{
    if (&CurrentPartCore() == this)
        SetPartCore(nullptr);
    if (CurrentDocumentCore() == this)
        SetDocumentCore(nullptr);
    if (&CurrentDrawingServices() == this)
        SetDrawingServices(nullptr);
    if (CurrentPositionRounding() == this)
        SetPositionRounding(nullptr);
    if (CurrentPlanMouseState() == this)
        SetPlanMouseState(nullptr);
    if (CurrentLengthUnitProvider() == this)
        SetLengthUnitProvider(nullptr);
}

bool CPlCoreServices::StartupCompleted()
{
    return m_core.m_started;
}

double CPlCoreServices::LibraryPartZHeight(int32_t libObjId)
{
    return m_core.GetLibraryObjectZHeight(libObjId);
}

CPlStringW CPlCoreServices::LibraryPartWrlProto(int32_t libObjId)
{
    return m_core.GetLibraryObjectWrlProto(libObjId);
}

int32_t CPlCoreServices::FindOrAddLibraryPage(const CPlStringW& name)
{
    return m_core.FindOrAddLibraryPage(name);
}

int32_t CPlCoreServices::MergeLibraryPage(const CPlStringW& name, bool addDimensions)
{
    int index = -1;
    const int32_t type = m_core.FindOrAddLibraryPage(name, &index);
    m_core.m_libraryPages[index].Second = addDimensions;
    return type;
}

const CPlProjectUnits* CPlCoreServices::CurrentProjectUnits()
{
    return &m_core.m_project;
}

bool CPlCoreServices::IsPrinting()
{
    return m_core.m_printing;
}

const CPlFont* CPlCoreServices::CaptionFont(bool print)
{
    return print ? &m_core.m_project.CaptionPrintFont : &m_core.m_project.CaptionFont;
}

const IPlPartFloor* CPlCoreServices::DrawnFloor()
{
    m_drawnFloor.SetFloor(m_core.m_paintedFloor != nullptr ? m_core.m_paintedFloor : &m_core.CurrentFloor());
    return &m_drawnFloor;
}

CPlStringW CPlCoreServices::ProgramFolder()
{
    return m_core.m_programFolder.IsEmpty() ? IPlPartCore::ProgramFolder() : m_core.m_programFolder;
}

CPlStringW CPlCoreServices::WorkingFolder()
{
    return m_core.m_project.WorkingFolder;
}

int CPlCoreServices::ViewLayerCount()
{
    return m_core.CurrentFloor().ViewLayers.GetCount();
}

CPlStringW CPlCoreServices::ViewLayerName(int index)
{
    return m_core.CurrentFloor().ViewLayers.GetLayerName(index);
}

int CPlCoreServices::CurrentUnitIndex()
{
    return m_core.m_project.UnitIndex;
}

void CPlCoreServices::WallsChanged(const CPlFloor* onlyIfCurrent)
{
    if (onlyIfCurrent == nullptr || onlyIfCurrent == m_core.m_project.GetCurrentFloor())
        m_core.UpdateZoom();
}

bool CPlCoreServices::GetCurrentFloorColors(SPlFloorColors& colors)
{
    const CPlFloor& floor = m_core.m_paintedFloor != nullptr ? *m_core.m_paintedFloor : m_core.CurrentFloor();
    colors.floorColor = floor.FloorAppear.color;
    colors.wallsColor = floor.WallsColor;
    colors.wallsContour = floor.WallsContour;
    return true;
}

int CPlCoreServices::GetProjectUnit()
{
    return m_core.m_project.UnitIndex;
}

CPlStringW CPlCoreServices::GetLibraryObjectName(int id)
{
    return m_core.GetLibraryObjectName(id);
}

void CPlCoreServices::RoundPoint(double& x, double& y, int kind)
{
    m_core.m_project.RoundPoint(x, y, kind);
}

int CPlCoreServices::GetMouseState()
{
    return m_core.m_mouseMode;
}

void CPlCoreServices::SetMouseState(int state)
{
    m_core.m_mouseMode = state;
}

double CPlCoreServices::GetMeasuredLength()
{
    return m_core.m_measuredLength;
}

void CPlCoreServices::SetMeasuredLength(double length)
{
    m_core.m_measuredLength = length;
}

int CPlCoreServices::GetLengthUnit()
{
    return m_core.m_project.UnitIndex;
}

int CPlCoreServices::GetInchesPrecision()
{
    return m_core.m_project.InchesPrecision;
}
