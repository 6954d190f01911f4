#include "editors/wall_editor.h"

#include <algorithm>
#include <cmath>

#include "core/application_core.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/wall_normalization.h"
#include "editors/wall_tool_states.h"
#include "foundation/app_helper.h"
#include "foundation/ini_writer.h"
#include "foundation/localize.h"
#include "objects/part_types.h"
#include "walls/floor_plan.h"

namespace {

// AppTag of the automatic wall dimension lines, which the mode does not edit.
constexpr int32_t kWallDimensionTag = 1;
constexpr int32_t kLineTagBase = 100;

// The walls as the project file stores them.
CPlStringA StoredWalls(CPlRoomWalls& walls)
{
    CPlStringWriter writer;
    walls.Save(writer, "RoomWalls");
    return writer.GetText();
}

std::unique_ptr<IPlWallEditorMode> MakeWallEditor(CPlAppCore& core)
{
    return std::make_unique<CPlWallEditor>(core);
}

}  // namespace

void InstallWallEditor()
{
    RegisterWallEditorMaker(&MakeWallEditor);
}

CPlWallEditor::CPlWallEditor(CPlAppCore& core) : IPlWallEditorMode(core)
{
    for (auto& state : m_states)
        state = std::make_unique<CPlWallToolState>(*this);
    m_states[kPlWallStateSelect] = std::make_unique<CPlWallSelectState>(*this);
    m_states[kPlWallStateDragVertex] = std::make_unique<CPlWallVertexDragState>(*this);
    m_states[kPlWallStateDragWall] = std::make_unique<CPlWallRunDragState>(*this);
    m_states[kPlWallStateDragOpening] = std::make_unique<CPlOpeningDragState>(*this, false);
    m_states[kPlWallStateDragOpeningVertex] = std::make_unique<CPlOpeningDragState>(*this, true);
    const int pairs[4][2] = {{kPlWallStateNewWall, kPlWallStateNewWallDrawing},
                             {kPlWallStateNewWallPolygon, kPlWallStateNewWallPolygonDrawing},
                             {kPlWallStateNewOpening, kPlWallStateNewOpeningDrawing},
                             {kPlWallStateNewEllipticalOpening, kPlWallStateNewEllipticalOpeningDrawing}};
    for (const auto& pair : pairs) {
        m_states[pair[0]] = std::make_unique<CPlWallWaitingToolState>(*this, pair[1]);
        if (pair[1] != kPlWallStateNewWallPolygonDrawing)
            m_states[pair[1]] = std::make_unique<CPlWallHeldDrawingState>(*this, pair[0]);
    }
    m_states[kPlWallStateNewWallPolygonDrawing] = std::make_unique<CPlWallPolygonDrawingState>(*this);
    m_states[kPlWallStateNewPolygonalOpening] =
        std::make_unique<CPlWallWaitingToolState>(*this, kPlWallStateNewPolygonalOpeningDrawing);
    m_states[kPlWallStateNewPolygonalOpeningDrawing] = std::make_unique<CPlPolygonalOpeningDrawingState>(*this);
    m_states[kPlWallStateImagePlacement] = std::make_unique<CPlImagePlacementState>(*this);
}

CPlWallEditor::~CPlWallEditor() = default;

void CPlWallEditor::SetTarget(CPlProject* project, CPlFloorPlan* plan)
{
    m_targetProject = project;
    m_plan = plan;
}

void CPlWallEditor::Start(bool copyProject, bool hidden)
{
    if (m_active)
        return;
    if (m_targetProject == nullptr)
        m_targetProject = &m_core.m_project;
    m_active = true;
    m_modified = false;
    m_imageChanged = false;
    m_core.SetActiveEditor(this);
    m_hidden = hidden;
    m_state = kStateSelect;
    m_actionUndoRecorded = false;
    m_dragEdge = -1;
    m_selKind = 0;
    m_tempDimensionParts.clear();
    m_broughtIn.clear();
    if (copyProject)
        m_core.m_project.CopyTo(m_workingProject);
    if (hidden)
        return;
    ShuffleOutObjects();
    CreateUndoManager();
    m_nudgeKind = 0;
    m_nudgeIndex = -1;
    m_contextKind = 0;
    m_contextIndex = -1;
    m_hasTempDimensions = false;
    if (m_plan != nullptr) {
        Floor().RebuildPlan(*m_plan);
        m_selection.Build(Floor(), *m_plan, Zoom());
    }
}

void CPlWallEditor::ShuffleOutObjects()
{
    CPlProject& project = *m_targetProject;
    m_broughtIn.resize(project.GetFloorCount());
    m_wallsAsCut.assign(project.GetFloorCount(), CPlStringA());
    for (int i = 0; i < project.GetFloorCount(); ++i) {
        CPlFloor& floor = *project.GetFloor(i);
        const CPlFloor& restore = *m_workingProject.GetFloor(i);
        const std::vector<CPlPart> restoreParts = restore.Parts;
        floor.Parts.clear();
        floor.PartCount = 0;
        for (size_t j = 0; j < restoreParts.size(); ++j) {
            const CPlPart& line = restoreParts[j];
            if (!line.Present || line.Type != EPlPartType::MeasLine || line.AppTag == kWallDimensionTag)
                continue;
            CPlPart& copy = *floor.AddPart(nullptr, true);
            copy = line;
            copy.AppTag = kLineTagBase + static_cast<int32_t>(j);
            m_broughtIn[i].push_back(static_cast<int>(j));
        }
        CPlFloorPlan plan;
        floor.RebuildPlan(plan);
        SplitWallsAtPlanVertices(floor, plan, true);
        m_wallsAsCut[i] = StoredWalls(floor.RoomWalls);
    }
}

bool CPlWallEditor::EndEditing(bool discard)
{
    if (!m_active)
        return true;
    IPlSpecialEditor::EndEditing(discard);
    RemoveTempDimensions(*m_targetProject->GetCurrentFloor(), false);
    if (discard)
        m_workingProject.CopyTo(m_core.m_project);
    else {
        MergeMeasurementLines();
        RestoreUneditedWalls();
    }
    m_broughtIn.clear();
    m_wallsAsCut.clear();
    m_undoManager.reset();
    return true;
}

void CPlWallEditor::MergeMeasurementLines()
{
    CPlProject& project = *m_targetProject;
    for (int i = 0; i < project.GetFloorCount(); ++i) {
        CPlFloor& edited = *project.GetFloor(i);
        const CPlFloor& restore = *m_workingProject.GetFloor(i);
        std::vector<CPlPart> lines = edited.Parts;
        if (&edited != &restore) {
            edited.Parts = restore.Parts;
            edited.PartCount = static_cast<int>(edited.Parts.size());
        }
        // Each line brought in finds its working copy by the tag it was given; one that
        // has none was deleted in the mode.
        if (i < static_cast<int>(m_broughtIn.size())) {
            for (int slot : m_broughtIn[i]) {
                if (slot >= edited.PartCount)
                    continue;
                CPlPart& original = edited.Parts[slot];
                CPlPart* copy = nullptr;
                for (CPlPart& candidate : lines) {
                    if (candidate.Present && candidate.AppTag == kLineTagBase + slot) {
                        copy = &candidate;
                        break;
                    }
                }
                if (copy == nullptr) {
                    original.Selected = false;
                    original.Present = false;
                    continue;
                }
                copy->AppTag = original.AppTag;
                original = *copy;
                copy->Present = false;
                original.InvalidateCache();
            }
        }
        // What is left was drawn in the mode.
        for (const CPlPart& line : lines) {
            if (!line.Present || line.AppTag < 0)
                continue;
            CPlPart& added = *edited.AddPart(nullptr, false);
            added = line;
            added.AppTag = 0;
            added.InvalidateCache();
        }
    }
}

void CPlWallEditor::RestoreUneditedWalls()
{
    // The cuts serve the editing only: accepted without an edit, the walls stay the user's.
    CPlProject& project = *m_targetProject;
    const int floors = std::min(project.GetFloorCount(), static_cast<int>(m_wallsAsCut.size()));
    for (int i = 0; i < floors; ++i) {
        CPlFloor& edited = *project.GetFloor(i);
        const CPlFloor& restore = *m_workingProject.GetFloor(i);
        if (&edited != &restore && StoredWalls(edited.RoomWalls) == m_wallsAsCut[i])
            edited.RoomWalls = restore.RoomWalls;
    }
}

void CPlWallEditor::CommitToCore()
{
    if (m_targetProject == nullptr || m_targetProject == &m_core.m_project)
        return;
    m_targetProject->CopyTo(m_core.m_project);
    CurrentAppHelper()->UpdatePlanView(true, true);
}

void CPlWallEditor::ToggleBackgroundImage()
{
    CPlPart& background = m_core.m_backgroundPicture;
    if (background.Picture == nullptr) {
        LoadBackgroundImage(CPlStringW());
        return;
    }
    background.Present = !background.Present;
    CurrentAppHelper()->UpdateBackgroundImageCommands();
    CurrentAppHelper()->RedrawPlan();
}

bool CPlWallEditor::IsModified(bool* outAny)
{
    if (outAny != nullptr)
        *outAny = m_modified || m_imageChanged;
    return m_modified;
}

bool CPlWallEditor::ConfirmDiscard()
{
    if (!IsModified())
        return true;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int answer = CurrentAppHelper()->ShowMessageBox(
        texts.GetMessageText(91, u"Walls were modified. Do you really want to lose all changes?"),
        texts.GetMessageText(33, u"Warning"), kPlMsgIconWarning | kPlMsgYesNo, nullptr);
    return answer != kPlMsgResultNo;
}

void CPlWallEditor::RecordUndo(bool rearm)
{
    if (m_state == kStateImagePlacement)
        return;
    m_nudgeKind = 0;
    RecordTargetState(rearm);
}

int CPlWallEditor::Undo()
{
    return Restore(false);
}

int CPlWallEditor::Redo()
{
    return Restore(true);
}

int CPlWallEditor::Restore(bool redo)
{
    if (!m_undoManager || m_targetProject == nullptr)
        return 0;
    const IPlUndoDocument* state = redo ? m_undoManager->Redo() : m_undoManager->Undo(m_targetProject);
    const auto* snapshot = dynamic_cast<const CPlProject*>(state);
    if (snapshot == nullptr)
        return 0;
    const bool extentsMoved = std::fabs(m_targetProject->GetExtentX() - snapshot->GetExtentX()) >= 1e-7
        || std::fabs(m_targetProject->GetExtentY() - snapshot->GetExtentY()) >= 1e-7;
    if (snapshot != m_targetProject)
        snapshot->CopyTo(*m_targetProject);
    if (m_plan != nullptr) {
        m_targetProject->GetCurrentFloor()->RebuildPlan(*m_plan);
        m_selection.Build(Floor(), *m_plan, Zoom());
    }
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->UpdateUndoCommands();
    m_selKind = 0;
    helper->Hook36();
    return extentsMoved ? 1 : 0;
}

CPlStringW CPlWallEditor::GetName()
{
    return CPlLocalize::GetInstance()->GetMessageText(98, u"Wall Editor");
}

void CPlWallEditor::RefreshView()
{
    m_core.UpdateZoom();
    CurrentAppHelper()->RedrawPlan();
}

void CPlWallEditor::RemoveTempDimensions(CPlFloor& floor, bool refresh)
{
    for (int index : m_tempDimensionParts)
        if (index >= 0 && index < floor.PartCount)
            floor.Parts[index].Present = false;
    m_tempDimensionParts.clear();
    if (!m_hasTempDimensions)
        return;
    m_hasTempDimensions = false;
    if (refresh)
        RefreshView();
}
