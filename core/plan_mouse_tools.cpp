#include "core/application_core.h"

bool CPlAppCore::OnMouseDown(int, int, double, double)
{
    return true;
}

bool CPlAppCore::OnMouseMove(int, double, double)
{
    return m_started;
}

bool CPlAppCore::OnMouseUp(int, int, double, double)
{
    return true;
}

int CPlAppCore::GetCursorKind(int, int, int)
{
    return -1;
}

void CPlAppCore::OnEscape() { }

void CPlAppCore::TrackMeasureLine(int, int, int) { }

void CPlAppCore::TrackSelectionRect(int, int) { }

void CPlAppCore::AddMeasuredLine() { }
