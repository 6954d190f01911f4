#include "editors/polygon_editor.h"

#include <cmath>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "objects/part.h"

namespace {

std::unique_ptr<IPlPolygonEditorMode> MakePolygonEditor(CPlAppCore& core)
{
    return std::make_unique<CPlPolygonEditor>(core);
}

// The object's own frame turned onto the plan.
CPlDPoint FrameToPlan(const CPlPart& part, const CPlDPoint& stored)
{
    const double r = part.Rotation * M_PI / 180.0;
    const double u = stored.x * part.Width / 1000.0;
    const double v = stored.y * part.Height / 1000.0;
    return CPlDPoint(part.PosX + u * std::cos(r) - v * std::sin(r), part.PosY + u * std::sin(r) + v * std::cos(r));
}

bool SameOutline(const CPlDPolygon& a, const CPlDPolygon& b)
{
    if (a.Count() != b.Count() || a.Flags != b.Flags || a.Orientation != b.Orientation)
        return false;
    for (int i = 0; i < a.Count(); ++i) {
        if (!DPointEquals(a.Points[i], b.Points[i]))
            return false;
    }
    return true;
}

}  // namespace

void InstallPolygonEditor()
{
    RegisterPolygonEditorMaker(&MakePolygonEditor);
}

CPlPolygonEditor::CPlPolygonEditor(CPlAppCore& core) : IPlPolygonEditorMode(core) { }

CPlPolygonEditor::~CPlPolygonEditor() = default;

bool CPlPolygonEditor::Start(int index, std::unique_ptr<CPlPart> object)
{
    if (m_active)
        return true;
    if (!object) {
        // Only a Polygon object of the current floor has an outline to edit.
        const CPlFloor& floor = m_core.CurrentFloor();
        if (index < 0 || index >= static_cast<int>(floor.Parts.size()) || !floor.Parts[index].Present)
            return false;
    }
    BeginEditing();
    m_targetProject->CopyTo(m_workingProject);
    m_partIndex = index;
    m_givenPart = std::move(object);
    m_finishedPart.reset();
    m_selectionKind = kPlPolySelectNone;
    m_selectedIndex = -1;

    const CPlPart& source = m_givenPart ? *m_givenPart : m_workingProject.GetCurrentFloor()->Parts[index];
    m_startMode = m_givenPart ? kPlPolyStartGivenObject : kPlPolyStartOutline;
    if (!GivenStart()) {
        m_polygon = source.Polygon;
        for (CPlDPoint& p : m_polygon.Points)
            p = FrameToPlan(source, p);
        if (m_polygon.Flags.size() < m_polygon.Points.size())
            m_polygon.Flags.resize(m_polygon.Points.size(), false);
        m_startBounds = source.GetBounds(1.0);
    }
    m_startPolygon = m_polygon;
    m_lineColor = (source.LineColor >> 24) == kPlColorOffByte ? 0 : source.LineColor;
    m_fillColor = source.AppearFill.color;
    m_fillStyle = source.FillStyle;

    CPlFloor& scratchFloor = m_core.CurrentFloor();
    scratchFloor.Parts.clear();
    scratchFloor.PartCount = 0;
    CPlPart& scratch = *scratchFloor.AddPart(nullptr, true);
    if (GivenStart()) {
        scratch = *m_givenPart;
    } else {
        scratch.Polygon = m_polygon;
        scratch.Present = false;
        m_core.DeselectAll(true);
    }
    OnViewChanged();
    m_state = !GivenStart() && m_polygon.Count() < 3 ? kPlPolyStateWaiting : kPlPolyStateEditing;
    CreateUndoManager();
    m_modified = false;
    return true;
}

bool CPlPolygonEditor::IsModified(bool* modified)
{
    // Drawing a new outline records no snapshot, yet changes the object all the same.
    const bool changed = m_modified || (!GivenStart() && !SameOutline(m_polygon, m_startPolygon));
    if (modified != nullptr)
        *modified = changed;
    return changed;
}

bool CPlPolygonEditor::EndEditing(bool discard)
{
    const bool changed = IsModified();
    if (IPlSpecialEditor::EndEditing(discard))
        return true;
    const CPlFloor& scratchFloor = m_core.CurrentFloor();
    if (!discard && m_givenPart && !scratchFloor.Parts.empty())
        *m_givenPart = scratchFloor.Parts[0];
    m_workingProject.CopyTo(*m_targetProject);
    if (!discard && !GivenStart() && changed && m_polygon.Count() > 2) {
        CPlFloor& floor = *m_targetProject->GetCurrentFloor();
        if (m_partIndex >= 0 && m_partIndex < static_cast<int>(floor.Parts.size())
            && !WriteOutlineBack(floor.Parts[m_partIndex])) {
            const CPlLocalize& texts = *CPlLocalize::GetInstance();
            CurrentAppHelper()->ShowMessageBox(
                texts.GetMessageText(200, u"The outline has no extent in one direction; the old outline is kept."),
                texts.GetMessageText(33, u"Warning"), kPlMsgIconWarning | kPlMsgOk, nullptr);
        }
    }
    m_undoManager.reset();
    m_workingProject.Reset();
    m_handles.Clear();
    m_finishedPart = std::move(m_givenPart);
    return true;
}

CPlStringW CPlPolygonEditor::GetName()
{
    return CPlLocalize::GetInstance()->GetMessageText(126, u"Polygon Editor");
}

bool CPlPolygonEditor::WriteOutlineBack(CPlPart& part) const
{
    const double r = part.Rotation * M_PI / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    CPlDPolygon turned = m_polygon;
    for (CPlDPoint& p : turned.Points)
        p = CPlDPoint(p.x * c + p.y * s, -p.x * s + p.y * c);
    const CPlDRect box = turned.CurveBoundingBox();
    const double width = box.right - box.left;
    const double height = box.bottom - box.top;
    // Outlines are stored relative to the box: a flat one has no frame to store it in.
    if (!(width > 1e-7) || !(height > 1e-7))
        return false;
    part.PosX = box.left * c - box.top * s;
    part.PosY = box.left * s + box.top * c;
    part.Width = width;
    part.Height = height;
    part.Polygon = m_polygon;
    for (int i = 0; i < turned.Count(); ++i)
        part.Polygon.Points[i] = CPlDPoint((turned.Points[i].x - box.left) * 1000.0 / width,
                                           (turned.Points[i].y - box.top) * 1000.0 / height);
    bool negative = false;
    part.Polygon.Area(&negative);
    part.Polygon.Orientation = negative ? 1 : 2;
    m_targetProject->RoundPoint(part.PosX, part.PosY, kPlRoundPosition);
    m_targetProject->RoundValue(part.Width, kPlRoundSize);
    m_targetProject->RoundValue(part.Height, kPlRoundSize);
    return true;
}

// ---- Undo

void CPlPolygonEditor::StoreOutline()
{
    CPlFloor& floor = m_core.CurrentFloor();
    if (!floor.Parts.empty())
        floor.Parts[0].Polygon = m_polygon;
}

void CPlPolygonEditor::RecordUndo(bool arm)
{
    if (m_undoManager && !GivenStart())
        StoreOutline();
    RecordTargetState(arm);
}

void CPlPolygonEditor::TakeSnapshot(const IPlUndoDocument* snapshot)
{
    if (GivenStart()) {
        if (snapshot != nullptr && snapshot != m_targetProject)
            snapshot->CopyTo(*m_targetProject);
    } else if (const auto* project = dynamic_cast<const CPlProject*>(snapshot)) {
        const CPlFloor& floor = *project->GetCurrentFloor();
        if (!floor.Parts.empty())
            m_polygon = floor.Parts[0].Polygon;
        m_handles.EndDrag();
        m_state = m_polygon.Count() < 3 ? kPlPolyStateWaiting : kPlPolyStateEditing;
    }
    OnViewChanged();
    CurrentAppHelper()->UpdateUndoCommands();
    m_selectionKind = kPlPolySelectNone;
}

int CPlPolygonEditor::Undo()
{
    // The newest snapshot is a placeholder until an undo fills it.
    if (!CanUndo())
        return 0;
    if (!GivenStart())
        StoreOutline();
    TakeSnapshot(m_undoManager->Undo(m_targetProject));
    return 0;
}

int CPlPolygonEditor::Redo()
{
    if (!CanRedo())
        return 0;
    TakeSnapshot(m_undoManager->Redo());
    return 0;
}
