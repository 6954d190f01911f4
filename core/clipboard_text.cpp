#include "core/application_core.h"
#include "document/project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/ini_writer.h"

namespace {

// The clipboard text of the floor's present selected objects; with cut, each one leaves
// the floor once it is written.
CPlStringW WriteSelection(CPlFloor& floor, const CPlProject& project, const CPlStringW& projectFile, bool cut)
{
    CPlStringWriter writer;
    writer.WriteSection("Room");
    writer.WriteString("Unit", CPlStringW(project.UnitName));
    writer.WriteInt("CurrentFloor", project.CurrentFloor);
    writer.WriteString("ProjectFile", projectFile);
    int count = 0;
    for (CPlPart& part : floor.Parts) {
        if (!part.Present || !part.Selected)
            continue;
        ++count;
        CPlStringA section;
        section.Format("Part%d", count);
        part.Save(writer, section, false, nullptr);
        if (cut) {
            part.Present = false;
            part.Selected = false;
        }
    }
    // The writer's text is UTF-8; it is widened as such, so that every character of a
    // label or a name comes back unchanged when the text is pasted.
    return Utf8ToWide(writer.GetText());
}

}  // namespace

CPlStringW CPlAppCore::CopySelection()
{
    if (m_currentPart == -1)
        return CPlStringW();
    return WriteSelection(CurrentFloor(), m_project, m_projectFileName, false);
}

CPlStringW CPlAppCore::CutSelection()
{
    if (m_currentPart == -1)
        return CPlStringW();
    RecordUndo(true);
    const CPlStringW text = WriteSelection(CurrentFloor(), m_project, m_projectFileName, true);
    m_currentPart = -1;
    DeselectAll(false);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RefreshPartsList();
    helper->RedrawPlan();
    return text;
}
