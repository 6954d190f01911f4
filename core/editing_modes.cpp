#include "core/editing_modes.h"

#include <cmath>

#include "core/application_core.h"
#include "core/viewpoints_editor_mode.h"
#include "foundation/localize.h"
#include "project/floor.h"
#include "objects/part_types.h"
#include "objects/side_view.h"

// ---- Walls

namespace {

PlWallEditorMaker& RegisteredWallEditorMaker()
{
    static PlWallEditorMaker maker = nullptr;
    return maker;
}

}  // namespace

void RegisterWallEditorMaker(PlWallEditorMaker maker)
{
    RegisteredWallEditorMaker() = maker;
}

std::unique_ptr<IPlWallEditorMode> MakeWallEditorMode(CPlAppCore& core)
{
    if (PlWallEditorMaker maker = RegisteredWallEditorMaker())
        return maker(core);
    return std::make_unique<CPlPlainWallEditor>(core);
}

void CPlPlainWallEditor::SetTarget(CPlProject* project, CPlFloorPlan*)
{
    m_targetProject = project;
}

void CPlPlainWallEditor::Start(bool copyProject, bool)
{
    if (m_active)
        return;
    if (m_targetProject == nullptr)
        m_targetProject = &m_core.m_project;
    m_active = true;
    m_modified = false;
    m_core.SetActiveEditor(this);
    if (copyProject)
        m_targetProject->CopyTo(m_workingProject);
    CreateUndoManager();
}

void CPlPlainWallEditor::RecordUndo(bool arm)
{
    RecordTargetState(arm);
}

int CPlPlainWallEditor::Undo()
{
    RestoreTargetState(false);
    return 0;
}

int CPlPlainWallEditor::Redo()
{
    RestoreTargetState(true);
    return 0;
}

bool CPlPlainWallEditor::EndEditing(bool discard)
{
    return EndOnTarget(discard);
}

// ---- Side view

namespace {

PlSideEditorMaker& RegisteredSideEditorMaker()
{
    static PlSideEditorMaker maker = nullptr;
    return maker;
}

}  // namespace

void RegisterSideEditorMaker(PlSideEditorMaker maker)
{
    RegisteredSideEditorMaker() = maker;
}

std::unique_ptr<IPlSideEditorMode> MakeSideEditorMode(CPlAppCore& core)
{
    if (PlSideEditorMaker maker = RegisteredSideEditorMaker())
        return maker(core);
    return nullptr;
}

bool CanEditSelectionFromSide(const CPlFloor& floor)
{
    bool found = false;
    for (const CPlPart& part : floor.Parts) {
        if (!part.Present || !part.Selected)
            continue;
        switch (part.Type) {
        case EPlPartType::Line:
        case EPlPartType::MeasLine:
        case EPlPartType::Compass:
        case EPlPartType::Entrance:
        case EPlPartType::QrCode:
        case EPlPartType::Label: continue;
        default: break;
        }
        if (IsQuarterTurn(part.Rotation))
            found = true;
    }
    return found;
}

// ---- Page layout

namespace {

PlPageLayoutEditorMaker& RegisteredPageLayoutEditorMaker()
{
    static PlPageLayoutEditorMaker maker = nullptr;
    return maker;
}

}  // namespace

void RegisterPageLayoutEditorMaker(PlPageLayoutEditorMaker maker)
{
    RegisteredPageLayoutEditorMaker() = maker;
}

std::unique_ptr<IPlPageLayoutEditorMode> MakePageLayoutEditorMode(CPlAppCore& core)
{
    if (PlPageLayoutEditorMaker maker = RegisteredPageLayoutEditorMaker())
        return maker(core);
    return std::make_unique<CPlPlainPageLayoutEditor>(core);
}

bool CPlPlainPageLayoutEditor::StartEditing(const CPlStringW& layoutFile, const SPlPageMetrics&)
{
    if (m_active)
        return true;
    BeginEditing();
    m_workingProject.Reset();
    m_targetProject->CopyTo(m_workingProject);
    CreateUndoManager();
    if (!layoutFile.IsEmpty() && !m_targetProject->Load(layoutFile)) {
        EndEditing(true);
        return false;
    }
    return true;
}

void CPlPlainPageLayoutEditor::RecordUndo(bool arm)
{
    RecordTargetState(arm);
}

int CPlPlainPageLayoutEditor::Undo()
{
    RestoreTargetState(false);
    return 0;
}

int CPlPlainPageLayoutEditor::Redo()
{
    RestoreTargetState(true);
    return 0;
}

bool CPlPlainPageLayoutEditor::EndEditing(bool)
{
    // The layout is edited outside the project: the project always comes back.
    return EndOnTarget(true);
}

// ---- Polygon

namespace {

PlPolygonEditorMaker& RegisteredPolygonEditorMaker()
{
    static PlPolygonEditorMaker maker = nullptr;
    return maker;
}

}  // namespace

void RegisterPolygonEditorMaker(PlPolygonEditorMaker maker)
{
    RegisteredPolygonEditorMaker() = maker;
}

std::unique_ptr<IPlPolygonEditorMode> MakePolygonEditorMode(CPlAppCore& core)
{
    if (PlPolygonEditorMaker maker = RegisteredPolygonEditorMaker())
        return maker(core);
    return std::make_unique<CPlPlainPolygonEditor>(core);
}

bool CPlPlainPolygonEditor::Start(int index, std::unique_ptr<CPlPart> object)
{
    if (m_active)
        return false;
    if (!object) {
        const CPlFloor& floor = m_core.CurrentFloor();
        if (index < 0 || index >= static_cast<int>(floor.Parts.size()) || !floor.Parts[index].Present)
            return false;
    }
    if (BeginEditing())
        return false;
    m_targetProject->CopyTo(m_workingProject);
    CreateUndoManager();
    m_index = index;
    m_object = std::move(object);
    m_finished.reset();
    return true;
}

void CPlPlainPolygonEditor::RecordUndo(bool arm)
{
    RecordTargetState(arm);
}

int CPlPlainPolygonEditor::Undo()
{
    RestoreTargetState(false);
    return 0;
}

int CPlPlainPolygonEditor::Redo()
{
    RestoreTargetState(true);
    return 0;
}

bool CPlPlainPolygonEditor::EndEditing(bool discard)
{
    const bool failed = EndOnTarget(discard);
    if (!failed) {
        m_finished = std::move(m_object);
        m_index = -1;
    }
    return failed;
}

// ---- Attachments and viewpoints take every input while they run.

namespace {

PlAttachmentEditorMaker& RegisteredAttachmentEditorMaker()
{
    static PlAttachmentEditorMaker maker = nullptr;
    return maker;
}

PlViewpointsEditorMaker& RegisteredViewpointsEditorMaker()
{
    static PlViewpointsEditorMaker maker = nullptr;
    return maker;
}

}  // namespace

void RegisterAttachmentEditorMaker(PlAttachmentEditorMaker maker)
{
    RegisteredAttachmentEditorMaker() = maker;
}

std::unique_ptr<IPlAttachmentEditorMode> MakeAttachmentEditorMode(CPlAppCore& core)
{
    if (PlAttachmentEditorMaker maker = RegisteredAttachmentEditorMaker())
        return maker(core);
    return std::make_unique<CPlPlainAttachmentEditor>(core);
}

void RegisterViewpointsEditorMaker(PlViewpointsEditorMaker maker)
{
    RegisteredViewpointsEditorMaker() = maker;
}

std::unique_ptr<IPlViewpointsEditorMode> MakeViewpointsEditorMode(CPlAppCore& core)
{
    if (PlViewpointsEditorMaker maker = RegisteredViewpointsEditorMaker())
        return maker(core);
    return std::make_unique<CPlPlainViewpointsEditor>(core);
}

CPlPlainAttachmentEditor::CPlPlainAttachmentEditor(CPlAppCore& core) : IPlAttachmentEditorMode(core)
{
    m_passThrough = false;
}

bool CPlPlainAttachmentEditor::Start()
{
    if (BeginEditing())
        return false;
    m_targetProject->CopyTo(m_workingProject);
    return true;
}

void CPlPlainAttachmentEditor::RecordUndo(bool arm)
{
    RecordTargetState(arm);
}

bool CPlPlainAttachmentEditor::EndEditing(bool discard)
{
    if (!m_active)
        return true;
    if (discard)
        m_targetProject->Attachments = m_workingProject.Attachments;
    m_workingProject.Reset();
    return IPlSpecialEditor::EndEditing(discard);
}

CPlPlainViewpointsEditor::CPlPlainViewpointsEditor(CPlAppCore& core) : IPlViewpointsEditorMode(core)
{
    m_passThrough = false;
}

bool CPlPlainViewpointsEditor::Start()
{
    if (BeginEditing())
        return false;
    m_targetProject->CopyTo(m_workingProject);
    CreateUndoManager();
    return true;
}

void CPlPlainViewpointsEditor::AddViewpoint(const CPlViewpoint& viewpoint)
{
    RecordUndo(true);
    CPlViewpoint added = viewpoint;
    if (added.Position.x == 0.0 && added.Position.y == 0.0)
        added.Position = CPlDPoint(m_targetProject->Width / 2.0, m_targetProject->Height / 2.0);
    m_targetProject->Viewpoints.Viewpoints.push_back(added);
    m_modified = true;
}

void CPlPlainViewpointsEditor::RecordUndo(bool arm)
{
    RecordTargetState(arm);
}

int CPlPlainViewpointsEditor::Undo()
{
    RestoreTargetState(false);
    return 0;
}

int CPlPlainViewpointsEditor::Redo()
{
    RestoreTargetState(true);
    return 0;
}

bool CPlPlainViewpointsEditor::EndEditing(bool discard)
{
    return EndOnTarget(discard);
}

CPlStringW ViewpointDisplayName(const CPlProject& project, int index)
{
    const std::vector<CPlViewpoint>& viewpoints = project.Viewpoints.Viewpoints;
    if (index < 0 || index >= static_cast<int>(viewpoints.size()))
        return CPlStringW();
    const CPlViewpoint& viewpoint = viewpoints[index];
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW line;
    if (project.GetFloorCount() > 1)
        line = CPlStringW(viewpoint.Floor + 1) + u" - ";
    if (!viewpoint.Caption.IsEmpty())
        return line + viewpoint.Caption;
    line += texts.GetText(texts.Explore3DDlgSection, 14, u"Viewpoint") + u" " + CPlStringW(index + 1);
    if (index == 0)
        line += u" (" + texts.GetMessageText(49, u"Start") + u")";
    return line;
}
