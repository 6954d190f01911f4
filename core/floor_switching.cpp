#include "core/application_core.h"
#include "core/wall_editor_mode.h"
#include "project/floor.h"
#include "foundation/app_helper.h"

bool CPlAppCore::GoToFloor(int index)
{
    if (index < 0 || index > m_project.GetFloorCount() - 1)
        return false;
    m_project.CurrentFloor = index;
    // Selected flags stay with the objects: every floor keeps its own selection.
    m_currentPart = FirstSelectedIndex();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RefreshLayersMenu(true);
    SelectionChanged();
    helper->RefreshFloorControls();
    SetBackgroundPicture(nullptr, false);
    if (m_wallEditor && IsModeActive(m_wallEditor.get())) {
        RebuildFloorPlan();
        m_wallEditor->OnViewChanged();
    }
    helper->UpdatePlanView(false, false);
    return true;
}
