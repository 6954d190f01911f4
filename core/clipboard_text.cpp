#include <map>
#include <utility>
#include <vector>

#include "core/application_core.h"
#include "core/clipboard_units.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/ini_writer.h"
#include "foundation/localize.h"
#include "objects/part_types.h"

void CPlUnitReader::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&)
{
    if (key == "Unit")
        UnitIndex = UnitIndexFromShortName(WideToUtf8(value));
    else if (key == "CurrentFloor")
        CurrentFloor = CPlIniFileReader::ValueToInt(value, 0);
    else if (key == "ProjectFile")
        ProjectFile = value;
}

namespace {

constexpr const char* kClipboardHeader = "Mirvale Clipboard";

// A member of a complex object read from the text: it waits to be folded into it.
bool IsPastedMember(const CPlPart& part)
{
    return part.GroupID != 0 && part.Type != EPlPartType::Complex;
}

void ScaleLengths(CPlPart& part, double factor, bool plan, bool vertical)
{
    if (plan) {
        part.Width *= factor;
        part.Height *= factor;
        part.PosX *= factor;
        part.PosY *= factor;
    }
    if (vertical) {
        part.ZHeight *= factor;
        part.PosZ *= factor;
    }
}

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

bool CPlAppCore::PasteText(const CPlStringW& text)
{
    // The text is UTF-8 widened by CopySelection, so it is narrowed the same way.
    CPlStringReader reader(WideToUtf8(text), 65001);
    reader.FileVersion = CPlProject::kFileVersion;
    reader.SourceKind = kPlSourceProject;
    if (!reader.ReadFirstSection() || reader.SectionName != kClipboardHeader)
        return false;
    reader.ReadSection(nullptr);
    CPlUnitReader units;
    std::vector<CPlPart> pasted;
    while (!reader.SectionName.IsEmpty()) {
        if (reader.SectionName == "Room") {
            reader.ReadSection(&units);
        } else if (reader.SectionName.Left(4) == "Part") {
            pasted.emplace_back();
            pasted.back().ResetToDefaults();
            pasted.back().LoadFromReader(reader);
        } else {
            reader.ReadSection(nullptr);
        }
    }
    // A paste that brings no object leaves the project and its undo alone.
    bool anyObject = false;
    for (const CPlPart& part : pasted)
        anyObject = anyObject || !IsPastedMember(part);
    if (!anyObject)
        return false;

    CPlFloor& floor = CurrentFloor();
    int groupOffset = 0;
    for (const CPlPart& part : floor.Parts) {
        if (part.Present && part.Type == EPlPartType::Complex && part.GroupID >= groupOffset)
            groupOffset = part.GroupID + 1;
    }
    RecordUndo(false);
    DeselectAll(false);
    double factor = 1.0;
    if (units.UnitIndex >= 0 && units.UnitIndex != m_project.UnitIndex)
        factor = UnitCentimetres(units.UnitIndex) / UnitCentimetres(m_project.UnitIndex);
    const int activeLayer = floor.ViewLayers.GetActiveLayer();
    // Members hold thousandths of their group, except heights that stay absolute while
    // the group has no height of its own: those follow the unit as well.
    std::map<int, bool> absoluteHeights;
    bool haveBounds = false;
    CPlDRect bounds;
    for (CPlPart& source : pasted) {
        int index = 0;
        floor.AddPart(&index, true);
        CPlPart& part = floor.Parts[index];
        part = std::move(source);
        part.Present = true;
        if (part.GroupID > 0)
            part.GroupID += groupOffset;
        if (IsPastedMember(part)) {
            auto group = absoluteHeights.find(part.GroupID);
            if (factor != 1.0 && group != absoluteHeights.end() && group->second)
                ScaleLengths(part, factor, false, true);
            continue;
        }
        if (factor != 1.0)
            ScaleLengths(part, factor, true, true);
        if (part.Type == EPlPartType::Complex)
            absoluteHeights[part.GroupID] = !(part.ZHeight > 1e-7);
        part.Selected = true;
        if (part.Locked == 1)
            part.Locked = 0;
        part.AppTag = 0;
        part.Layer = activeLayer;
        part.SnapToWalls(floor.RoomWalls);
        part.InvalidateCache();
        m_currentPart = index;
        const CPlDRect rect = part.GetBounds(1.0);
        bounds = haveBounds ? DRectUnion(bounds, rect) : rect;
        haveBounds = true;
    }
    floor.GroupSubParts();
    m_currentPart = FirstSelectedIndex();
    SelectionChanged();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!floor.ViewLayers.IsLayerVisible(activeLayer)) {
        floor.ViewLayers.SetLayerVisible(activeLayer, true);
        helper->RefreshLayersWindow();
    }
    if (units.CurrentFloor != m_project.CurrentFloor || m_currentPart < 0) {
        // Left where the text put them: nothing follows the pointer, so undo is armed again.
        RecordUndo(true);
        helper->RefreshCursor();
        helper->RedrawPlan();
        return true;
    }
    StartPlacingSelection(bounds);
    helper->RefreshCursor();
    helper->SetStatusText(CPlLocalize::GetInstance()->GetMessageText(121, u"Click or press Enter to fix the object."));
    helper->RedrawPlan();
    return true;
}
