#include <algorithm>
#include <utility>
#include <vector>

#include "core/application_core.h"
#include "core/side_editor_mode.h"
#include "core/special_editor.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/ini_writer.h"
#include "objects/part_types.h"

namespace {

bool Overlap(const CPlDRect& a, const CPlDRect& b)
{
    CPlDRect overlap;
    return DRectIntersect(overlap, a, b);
}

// The union of the bounds of the present selected objects, with the lowest and the
// highest of their indices; false when none is selected.
bool SelectedBounds(std::vector<CPlPart>& parts, CPlDRect& bounds, int& first, int& last)
{
    first = -1;
    last = -1;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        if (!parts[i].Present || !parts[i].Selected)
            continue;
        const CPlDRect rect = parts[i].GetBounds(1.0);
        bounds = first < 0 ? rect : DRectUnion(bounds, rect);
        if (first < 0)
            first = i;
        last = i;
    }
    return first >= 0;
}

// The present objects whose index lies in [from, to) and whose selection is as asked
// (any with both flags), copied in order.
void AppendRange(std::vector<CPlPart>& out, const std::vector<CPlPart>& parts, int from, int to, bool selected,
                 bool unselected)
{
    for (int i = std::max(from, 0); i < std::min(to, static_cast<int>(parts.size())); ++i) {
        const CPlPart& part = parts[i];
        if (part.Present && ((part.Selected && selected) || (!part.Selected && unselected)))
            out.push_back(part);
    }
}

}  // namespace

void CPlAppCore::ReplaceFloorOrder(std::vector<CPlPart>&& order)
{
    CPlFloor& floor = CurrentFloor();
    floor.Parts = std::move(order);
    floor.PartCount = static_cast<int>(floor.Parts.size());
    // The current object is the last selected one in its new place.
    m_currentPart = -1;
    for (int i = 0; i < floor.PartCount; ++i) {
        if (floor.Parts[i].Selected)
            m_currentPart = i;
    }
    m_selection.Build(floor, m_zoom);
    CurrentAppHelper()->RedrawPlan();
}

namespace {

// The objects a properties dialog may change, as they were before its OK: only a change
// is a step of undo and marks the project changed.
class CPartsBeforeEdit {
public:
    // The object (when it lies on the floor) or, for several objects, the selected ones.
    CPartsBeforeEdit(const std::vector<CPlPart>& parts, const CPlPart* object, bool selection)
    {
        m_known = selection || (object >= parts.data() && object < parts.data() + parts.size());
        for (size_t i = 0; i < parts.size() && m_known; ++i)
            if (selection ? parts[i].Selected : &parts[i] == object)
                m_kept.emplace_back(i, parts[i]);
    }
    // True also when the object lies elsewhere, as it cannot be compared.
    bool Changed(const std::vector<CPlPart>& parts) const
    {
        if (!m_known || parts.size() < Needed())
            return true;
        for (const auto& [index, before] : m_kept)
            if (SavedText(parts[index]) != SavedText(before))
                return true;
        return false;
    }
    // The kept objects and the floor's change places.
    void Swap(std::vector<CPlPart>& parts)
    {
        if (m_known && parts.size() >= Needed())
            for (auto& [index, kept] : m_kept)
                std::swap(parts[index], kept);
    }

private:
    size_t Needed() const { return m_kept.empty() ? 0 : m_kept.back().first + 1; }
    // As the project file would hold it (saving may touch the object: a copy is saved).
    static CPlStringA SavedText(const CPlPart& part)
    {
        CPlPart copy = part;
        CPlStringWriter writer;
        copy.Save(writer, "Object", false, nullptr);
        return writer.GetText();
    }

    bool m_known = false;
    std::vector<std::pair<size_t, CPlPart>> m_kept;
};

// The selected objects after (front) or before (back) the others, each group in its order.
std::vector<CPlPart> SelectionMovedToEnd(const std::vector<CPlPart>& parts, bool front)
{
    const int count = static_cast<int>(parts.size());
    std::vector<CPlPart> order;
    AppendRange(order, parts, 0, count, !front, front);
    AppendRange(order, parts, 0, count, front, !front);
    return order;
}

}  // namespace

void CPlAppCore::BringToFront()
{
    if (m_currentPart < 0)
        return;
    RecordUndo(true);
    ReplaceFloorOrder(SelectionMovedToEnd(CurrentFloor().Parts, true));
}

void CPlAppCore::SendToBack()
{
    if (m_currentPart < 0)
        return;
    RecordUndo(true);
    ReplaceFloorOrder(SelectionMovedToEnd(CurrentFloor().Parts, false));
}

void CPlAppCore::BringForward()
{
    if (m_currentPart < 0)
        return;
    std::vector<CPlPart>& parts = CurrentFloor().Parts;
    const int count = static_cast<int>(parts.size());
    CPlDRect bounds;
    int first = 0;
    int last = 0;
    if (!SelectedBounds(parts, bounds, first, last))
        return;
    int above = -1;
    for (int i = last + 1; i < count && above < 0; ++i) {
        if (parts[i].Present && Overlap(parts[i].GetBounds(1.0), bounds))
            above = i;
    }
    if (above < 0)
        return;
    RecordUndo(true);
    std::vector<CPlPart> order;
    AppendRange(order, parts, 0, above + 1, false, true);
    AppendRange(order, parts, 0, count, true, false);
    AppendRange(order, parts, above + 1, count, false, true);
    ReplaceFloorOrder(std::move(order));
}

void CPlAppCore::SendBackward()
{
    if (m_currentPart < 0)
        return;
    std::vector<CPlPart>& parts = CurrentFloor().Parts;
    const int count = static_cast<int>(parts.size());
    CPlDRect bounds;
    int first = 0;
    int last = 0;
    if (!SelectedBounds(parts, bounds, first, last))
        return;
    int below = -1;
    for (int i = first - 1; i >= 0 && below < 0; --i) {
        if (parts[i].Present && Overlap(parts[i].GetBounds(1.0), bounds))
            below = i;
    }
    if (below < 0)
        return;
    RecordUndo(true);
    std::vector<CPlPart> order;
    AppendRange(order, parts, 0, below, false, true);
    AppendRange(order, parts, 0, count, true, false);
    AppendRange(order, parts, below, count, false, true);
    ReplaceFloorOrder(std::move(order));
}

void CPlAppCore::OrderByZPosition(bool repaint)
{
    RecordUndo(true);
    CPlFloor& floor = CurrentFloor();
    std::vector<int> slots;
    std::vector<CPlPart> sorted;
    for (int i = 0; i < static_cast<int>(floor.Parts.size()); ++i) {
        const CPlPart& part = floor.Parts[i];
        if (!part.Present || !part.Selected)
            continue;
        slots.push_back(i);
        // Insertion keeps equal tops in their old order; a reversed depth axis (a side
        // view looking the other way) sorts the largest first.
        const double top = part.PosZ + part.ZHeight;
        const bool descending = m_axisZ < 0;
        auto at = sorted.end();
        while (at != sorted.begin()) {
            const double before = (at - 1)->PosZ + (at - 1)->ZHeight;
            if (descending ? !(before < top) : !(before > top))
                break;
            --at;
        }
        sorted.insert(at, part);
    }
    for (size_t k = 0; k < slots.size(); ++k)
        floor.Parts[slots[k]] = std::move(sorted[k]);
    if (repaint)
        CurrentAppHelper()->RedrawPlan();
    m_selection.Build(floor, m_zoom);
}

CPlPart* CPlAppCore::GetMultiSelectionPart()
{
    if (m_currentPart < 0)
        return nullptr;
    CPlFloor& floor = CurrentFloor();
    CPlPart* lastLabel = nullptr;
    CPlPart* firstOther = nullptr;
    int count = 0;
    for (CPlPart& part : floor.Parts) {
        if (!part.Present || !part.Selected)
            continue;
        ++count;
        if (part.Type == EPlPartType::Label)
            lastLabel = &part;
        else if (firstOther == nullptr)
            firstOther = &part;
    }
    if (count < 2)
        return nullptr;
    return firstOther != nullptr ? firstOther : lastLabel;
}

bool CPlAppCore::ShowProperties(CPlPart* object)
{
    CPlFloor& floor = CurrentFloor();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (object == nullptr) {
        int index = m_currentPart;
        if (index < 0)
            index = FindPartAt(static_cast<int>(m_anchorPoint.x), static_cast<int>(m_anchorPoint.y));
        if (index < 0 || index >= static_cast<int>(floor.Parts.size()))
            return false;
        object = &floor.Parts[index];
    }
    CPlPart* multi = GetMultiSelectionPart();
    const bool label = (multi != nullptr ? multi : object)->Type == EPlPartType::Label;
    // In the side view the dialog shows and edits the objects' true plan values.
    IPlSideEditorMode* side = IsModeActive(m_sideEditor.get()) ? m_sideEditor.get() : nullptr;
    if (!label)
        helper->SetPropertiesDialogMode(true);
    if (side != nullptr)
        side->ConvertPartsToPlan(false, false);
    if (multi != nullptr)
        helper->FillPropertiesFromSelection(label, &floor, multi);
    else
        helper->FillPropertiesDialog(label, object);
    if (side != nullptr)
        side->ConvertPartsToSide(false, false);
    uint8_t storedInLibrary = 0;
    const int answer = helper->ShowPropertiesDialog(label, label ? nullptr : &storedInLibrary);
    if (storedInLibrary != 0) {
        m_userLibrary.ReloadUserLibrary();
        helper->RefreshLibraryView(false);
    }
    if (answer == kPlDialogCancel) {
        m_mouseMode = kPlMouseModeNormal;
        helper->RefreshCursor();
        return false;
    }
    CPartsBeforeEdit before(floor.Parts, object, multi != nullptr);
    if (side != nullptr)
        side->ConvertPartsToPlan(false, false);
    if (multi != nullptr) {
        helper->ReadPropertiesIntoSelection(label, &floor);
    } else {
        helper->ReadPropertiesIntoObject(label, object, 0);
        object->SnapToWalls(floor.RoomWalls);
    }
    if (side != nullptr)
        side->ConvertPartsToSide(false, false);
    if (before.Changed(floor.Parts)) {
        // The step of undo holds the objects as they were.
        before.Swap(floor.Parts);
        RecordUndo(true);
        before.Swap(floor.Parts);
    }
    if (multi == nullptr)
        object->InvalidateCache();
    m_selection.Build(floor, m_zoom);
    if (m_currentPart >= 0)
        ShowSelectionInfo(1, m_currentPart);
    helper->RedrawPlan();
    m_mouseMode = kPlMouseModeNormal;
    helper->RefreshCursor();
    helper->RefreshPartsList();
    return true;
}
