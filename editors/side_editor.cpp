#include "editors/side_editor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "objects/part.h"
#include "objects/part_types.h"
#include "objects/side_view.h"

namespace {

std::unique_ptr<IPlSideEditorMode> MakeSideEditor(CPlAppCore& core)
{
    return std::make_unique<CPlSideEditor>(core);
}

// The axis codes (horizontal, vertical, depth) of each side.
constexpr int32_t kSideAxes[4][3] = {{-1, -3, -2}, {2, -3, -1}, {1, -3, 2}, {-2, -3, 1}};

bool IsLineType(const CPlPart& part)
{
    return part.Type == EPlPartType::Line || part.Type == EPlPartType::MeasLine;
}

// Objects the side view never shows.
bool IsSkippedInSideView(const CPlPart& part)
{
    return IsLineType(part) || part.Type == EPlPartType::Compass || part.Type == EPlPartType::Label;
}

// The complex object takes the look of its edited copy; its members keep their own.
void TakeComplexLook(CPlPart& target, const CPlPart& from)
{
    target.LineColor = from.LineColor;
    target.TextColor = from.TextColor;
    target.AppearFill = from.AppearFill;
    target.AppearFront = from.AppearFront;
    target.LineStyle = from.LineStyle;
    target.EmissiveColor = from.EmissiveColor;
    target.PropagateDefaultsToSubParts();
}

}  // namespace

void InstallSideEditor()
{
    RegisterSideEditorMaker(&MakeSideEditor);
}

CPlSideEditor::CPlSideEditor(CPlAppCore& core) : IPlSideEditorMode(core) { }

CPlStringW CPlSideEditor::GetName()
{
    return CPlLocalize::GetInstance()->GetMessageText(99, u"Side Editor");
}

bool CPlSideEditor::Start(int side)
{
    if (BeginEditing())
        return true;
    m_side = std::clamp(side, 0, 3);
    CPlProject& live = *m_targetProject;
    live.CopyTo(m_workingProject);
    CPlFloor& saved = *m_workingProject.GetCurrentFloor();
    m_referenceHeight = saved.RoomWalls.MaxHeight();
    // A floor without walls is framed at the height its new walls get.
    if (m_referenceHeight < 0.0)
        m_referenceHeight = saved.WallZHeight;

    CPlFloor& floor = *live.GetCurrentFloor();
    floor.Parts.clear();
    floor.PartCount = 0;
    const double baseZoom = live.BaseZoom > 0.0 ? live.BaseZoom : 1.0;
    double topClearance = 0.0;
    CPlDRect selection{0, 0, 0, 0};
    bool haveSelection = false;
    int accepted = 0;
    bool rejected = false;
    // The saved plan stays exactly as it was: angles are normalised in the copies, and
    // which objects the view shows is kept aside until an accept deselects the others.
    m_linked.assign(saved.Parts.size(), false);
    for (int i = 0; i < static_cast<int>(saved.Parts.size()); ++i) {
        const CPlPart& source = saved.Parts[i];
        if (!source.Present || !source.Selected || IsSkippedInSideView(source))
            continue;
        const double rotation = NormaliseSideAngle(source.Rotation);
        if (!IsQuarterTurn(rotation)) {
            rejected = true;
            continue;
        }
        const CPlDRect bounds = source.GetBounds(1.0);
        if (!haveSelection) {
            selection = bounds;
            haveSelection = true;
        } else {
            selection.left = std::min(selection.left, bounds.left);
            selection.top = std::min(selection.top, bounds.top);
            selection.right = std::max(selection.right, bounds.right);
            selection.bottom = std::max(selection.bottom, bounds.bottom);
        }
        const double top = source.PosZ + source.ZHeight + 10.0 / baseZoom;
        if (m_referenceHeight + topClearance < top)
            topClearance = top - m_referenceHeight;
        CPlPart* copy = floor.AddPart(nullptr, true);
        *copy = source;
        copy->Rotation = rotation;
        if (copy->Type == EPlPartType::Complex) {
            ComplexPartToSide(*copy, m_side);
            if (copy->SubParts.empty()) {
                // Nothing of it can be seen from the side: it stays as it is.
                floor.Parts.pop_back();
                floor.PartCount = static_cast<int>(floor.Parts.size());
                continue;
            }
        }
        copy->AppTag = i + 1;
        if (copy->SnapToWall) {
            copy->AppTag = -(i + 1);
            copy->SnapToWall = false;
        }
        m_linked[i] = true;
        ++accepted;
    }
    if (rejected || accepted == 0) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        CurrentAppHelper()->ShowMessageBox(
            texts.GetMessageText(100, u"Only objects with rotation 0, 90, 180 or 270 deg are allowed."),
            texts.GetMessageText(99, u"Side Editor"), kPlMsgIconWarning | kPlMsgOk, nullptr);
    }
    if (accepted == 0) {
        EndEditing(true);
        return false;
    }

    m_horizontalOffset = 0.0;
    ConvertPartsToSide(true, false);
    double left = 1e100;
    for (const CPlPart& part : floor.Parts) {
        if (part.Present)
            left = std::min(left, part.PosX - part.Width);
    }
    m_horizontalOffset = left;
    for (CPlPart& part : floor.Parts) {
        if (part.Present) {
            part.PosX -= m_horizontalOffset;
            part.InvalidateCache();
        }
    }

    const bool frontal = m_side == 0 || m_side == 2;
    const double extent = frontal ? selection.right - selection.left : selection.bottom - selection.top;
    floor.RoomWalls.MakeRectangle(extent, m_referenceHeight, floor.WallThickness, 100.0);
    floor.RoomWalls.UpdateJoins();
    floor.RoomWalls.holes.clear();
    CPlDRect walls{0, 0, extent, m_referenceHeight};
    floor.RoomWalls.GetBounds(&walls);
    live.Width = walls.right;
    live.Height = walls.bottom;
    live.SpaceAround[0] = live.SpaceAround[2] = live.Width * 0.5;
    live.SpaceAround[1] = live.SpaceAround[3] = std::max(live.Height * 0.5, 15.0 / baseZoom + topClearance);

    m_core.m_axisX = kSideAxes[m_side][0];
    m_core.m_axisY = kSideAxes[m_side][1];
    m_core.m_axisZ = kSideAxes[m_side][2];
    floor.FloorAppear.Reset();
    m_core.RebuildFloorPlan();
    m_core.OrderByZPosition(false);
    m_core.DeselectAll(false);

    CreateUndoManager();
    m_undoArmed = true;
    m_modified = false;
    return true;
}

void CPlSideEditor::ConvertPartsToSide(bool invalidate, bool withoutOffset)
{
    if (m_targetProject == nullptr)
        return;
    const double pw = m_workingProject.Width;
    const double ph = m_workingProject.Height;
    for (CPlPart& part : m_targetProject->GetCurrentFloor()->Parts) {
        if (!part.Present)
            continue;
        PartPlanToSide(part, pw, ph, m_referenceHeight, m_side);
        // The offset is a distance along the view: it applies to side values.
        if (!withoutOffset && !IsLineType(part))
            part.PosX -= m_horizontalOffset;
        if (invalidate)
            part.InvalidateCache();
    }
}

void CPlSideEditor::ConvertPartsToPlan(bool invalidate, bool withoutOffset)
{
    if (m_targetProject == nullptr)
        return;
    const double pw = m_workingProject.Width;
    const double ph = m_workingProject.Height;
    for (CPlPart& part : m_targetProject->GetCurrentFloor()->Parts) {
        if (!part.Present)
            continue;
        if (!withoutOffset && !IsLineType(part))
            part.PosX += m_horizontalOffset;
        PartSideToPlan(part, pw, ph, m_referenceHeight, m_side);
        if (invalidate)
            part.InvalidateCache();
    }
}

void CPlSideEditor::PartSideViewToPlan(CPlPart& part) const
{
    if (!IsLineType(part))
        part.PosX += m_horizontalOffset;
    PartSideToPlan(part, m_workingProject.Width, m_workingProject.Height, m_referenceHeight, m_side);
}

void CPlSideEditor::RestoreSourceSubParts(CPlPart& part) const
{
    if (part.Type != EPlPartType::Complex || part.AppTag <= 0)
        return;
    const CPlFloor& saved = *const_cast<CPlProject&>(m_workingProject).GetCurrentFloor();
    const int index = part.AppTag - 1;
    if (index >= static_cast<int>(saved.Parts.size()))
        return;
    CPlPart source = saved.Parts[index];
    TakeComplexLook(source, part);
    part.SubParts = source.SubParts;
}

bool CPlSideEditor::EndEditing(bool discard)
{
    if (!m_active)
        return true;
    // A change the core marked on the scratch view stays marked when it is accepted.
    const bool markedModified = m_targetProject->Modified;
    if (!discard)
        MergeIntoSavedPlan();
    m_workingProject.CopyTo(*m_targetProject);
    if (!discard && markedModified)
        m_targetProject->Modified = true;
    m_core.m_axisX = 1;
    m_core.m_axisY = 2;
    m_core.m_axisZ = 3;
    m_undoManager.reset();
    m_workingProject.Reset();
    m_linked.clear();
    m_core.RebuildFloorPlan();
    IPlSpecialEditor::EndEditing(discard);
    return true;
}

void CPlSideEditor::MergeIntoSavedPlan()
{
    ConvertPartsToPlan(true, false);
    CPlFloor& live = *m_targetProject->GetCurrentFloor();
    CPlFloor& saved = *m_workingProject.GetCurrentFloor();
    for (int i = 0; i < static_cast<int>(saved.Parts.size()); ++i) {
        CPlPart& original = saved.Parts[i];
        if (!original.Present)
            continue;
        // Objects the view did not show keep their place and leave the selection.
        if (i >= static_cast<int>(m_linked.size()) || !m_linked[i]) {
            original.Selected = false;
            continue;
        }
        CPlPart* edited = nullptr;
        for (CPlPart& part : live.Parts) {
            if (part.Present && !IsLineType(part) && (part.AppTag == i + 1 || part.AppTag == -(i + 1))) {
                edited = &part;
                break;
            }
        }
        if (edited == nullptr) {
            // Deleted in the side view.
            original.Selected = false;
            original.Present = false;
            continue;
        }
        if (edited->AppTag < 0) {
            // A wall-mounted object keeps its place in the wall.
            edited->Present = false;
            continue;
        }
        edited->AppTag = original.AppTag;
        if (edited->Type == EPlPartType::Complex) {
            TakeComplexLook(original, *edited);
            edited->SubParts = original.SubParts;
        }
        original = *edited;
        edited->Present = false;
        original.Selected = true;
        original.InvalidateCache();
    }
    // Objects made in the side view join the plan; measurement lines drawn there do not.
    for (CPlPart& part : live.Parts) {
        if (!part.Present || part.AppTag < 0 || IsLineType(part))
            continue;
        CPlPart* added = saved.AddPart(nullptr, false);
        *added = part;
        added->AppTag = 0;
        added->Selected = true;
        added->InvalidateCache();
    }
    saved.ViewLayers = live.ViewLayers;
}

bool CPlSideEditor::ExecuteCommand(int)
{
    return false;
}

bool CPlSideEditor::IsCommandAllowed(int command)
{
    switch (command) {
    case kPlCmdPrint:
    case kPlCmdAcceptChangesAndClose:
    case kPlCmdDiscardChangesAndClose:
    case kPlCmdSelectTheSide:
    case kPlCmdUndo:
    case kPlCmdRedo:
    case kPlCmdNewMeasurement:
    case kPlCmdSelectMoreObjects:
    case kPlCmdBestFit:
    case kPlCmdZoomIn:
    case kPlCmdZoomOut:
    case kPlCmdExport: return true;
    default: return false;
    }
}

bool CPlSideEditor::OnCommandKey(int key, int shift)
{
    // The keys of Group, Rotate Left and Rotate Right do nothing in the side view.
    if (key == 'G' || key == 'L' || key == 'R')
        return true;
    if (m_core.m_mouseMode != kPlMouseModeNormal)
        return false;
    if (key == kPlKeyEsc) {
        if (ConfirmDiscard())
            m_core.SetSideEditorMode(false, true, 0);
        return true;
    }
    if (key == kPlKeyEnter && (shift & kPlCtrlBit) != 0) {
        m_core.SetSideEditorMode(false, false, 0);
        return true;
    }
    return false;
}

void CPlSideEditor::RecordUndo(bool arm)
{
    if (m_undoArmed && m_undoManager)
        m_undoManager->RecordState(*m_targetProject);
    m_undoArmed = arm;
    m_modified = true;
    CurrentAppHelper()->UpdateUndoCommands();
}

int CPlSideEditor::Undo()
{
    return Restore(false);
}

int CPlSideEditor::Redo()
{
    return Restore(true);
}

int CPlSideEditor::Restore(bool redo)
{
    if (!m_undoManager || !(redo ? m_undoManager->CanRedo() : m_undoManager->CanUndo()))
        return 0;
    const IPlUndoDocument* state = redo ? m_undoManager->Redo() : m_undoManager->Undo(m_targetProject);
    m_undoArmed = true;
    int changed = 0;
    if (state != nullptr && state != m_targetProject) {
        const auto* snapshot = static_cast<const CPlProject*>(state);
        changed = std::fabs(snapshot->GetExtentX() - m_targetProject->GetExtentX()) >= 1e-7
            || std::fabs(snapshot->GetExtentY() - m_targetProject->GetExtentY()) >= 1e-7;
        snapshot->CopyTo(*m_targetProject);
    }
    m_core.RebuildFloorPlan();
    CurrentAppHelper()->UpdateUndoCommands();
    return changed;
}
