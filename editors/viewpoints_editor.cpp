#include "editors/viewpoints_editor.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/application_core.h"
#include "core/command_ids.h"
#include "foundation/number_text.h"
#include "project/project.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/selection_handles.h"
#include "foundation/file_helpers.h"

namespace {

constexpr double kDegree = M_PI / 180.0;
constexpr double kHandleDistance = 24.0;
constexpr double kHitReach = 8.0;
constexpr double kDragThreshold = 3.0;
constexpr uint32_t kPathColour = 0x4040FF;
constexpr int kPathWidth = 3;
// The picture's point that stands on the viewpoint.
constexpr double kPictureAnchorX = 5.0;
constexpr double kPictureAnchorY = 14.0;

std::unique_ptr<IPlViewpointsEditorMode> MakeViewpointsEditor(CPlAppCore& core)
{
    return std::make_unique<CPlViewpointsEditor>(core);
}

// Held to the integer range however far the zoom takes a viewpoint.
int RoundPixel(double value)
{
    return TruncateToInt(std::floor(value + 0.5));
}

// The pointer's direction from the centre in whole degrees clockwise from straight up,
// -180 to 180 (0 on the centre itself).
int PointerAngle(const CPlDPoint& centre, const CPlDPoint& pointer)
{
    const double dx = pointer.x - centre.x;
    const double dy = pointer.y - centre.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0.0))
        return 0;
    const double c = std::clamp(-dy / d, -1.0, 1.0);
    int angle = static_cast<int>(std::acos(c) * 180.0 / M_PI);
    if (dx < 0.0)
        angle = -angle;
    return angle;
}

}  // namespace

void InstallViewpointsEditor()
{
    RegisterViewpointsEditorMaker(&MakeViewpointsEditor);
}

CPlViewpointsEditor::CPlViewpointsEditor(CPlAppCore& core) : IPlViewpointsEditorMode(core)
{
    m_passThrough = false;
}

CPlViewpointsEditor::~CPlViewpointsEditor()
{
    if (m_picture != nullptr)
        m_picture->Release();
}

bool CPlViewpointsEditor::Start()
{
    if (BeginEditing())
        return true;
    m_dragMode = kPlViewpointDragNone;
    m_selected = -1;
    m_dragged = -1;
    m_dragStarted = false;
    m_targetProject->CopyTo(m_workingProject);
    CreateUndoManager();
    m_lastNudged = -1;
    m_undoArmed = true;
    m_modified = false;
    return true;
}

bool CPlViewpointsEditor::EndEditing(bool discard)
{
    if (!m_active)
        return true;
    EndOnTarget(discard);
    m_workingProject.Reset();
    m_selected = -1;
    m_dragged = -1;
    m_dragMode = kPlViewpointDragNone;
    return false;
}

CPlStringW CPlViewpointsEditor::GetName()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    return texts.GetText(texts.Explore3DDlgSection, 1, u"Explore in 3D - Setup");
}

// ---- Commands

bool CPlViewpointsEditor::ExecuteCommand(int command)
{
    switch (command) {
    case kPlCmdAddAttachment: {
        CPlViewpoint viewpoint = CPlViewpoint::FromName(CPlStringW());
        viewpoint.Floor = m_core.m_project.CurrentFloor;
        AddViewpoint(viewpoint);
        return true;
    }
    case kPlCmdRemove: RemoveViewpoint(m_selected); return true;
    case kPlCmdProperties:
        if (m_selected >= 0 && m_selected < static_cast<int>(m_core.m_project.Viewpoints.Viewpoints.size())) {
            CPlViewpoint copy = m_core.m_project.Viewpoints.Viewpoints[m_selected];
            CurrentAppHelper()->EditViewpoint(copy);
        }
        return true;
    case kPlCmdBringForwardInList: MoveViewpoint(m_selected, true); return true;
    case kPlCmdSendBackwardInList: MoveViewpoint(m_selected, false); return true;
    default: return false;
    }
}

bool CPlViewpointsEditor::IsCommandAllowed(int command)
{
    switch (command) {
    case kPlCmdAcceptChangesAndClose:
    case kPlCmdDiscardChangesAndClose:
    case kPlCmdUndo:
    case kPlCmdRedo:
    case kPlCmdBestFit:
    case kPlCmdZoomIn:
    case kPlCmdZoomOut:
    case kPlCmdAddAttachment: return true;
    default: return false;
    }
}

bool CPlViewpointsEditor::IsCommandEnabled(int command, bool& useDefault)
{
    useDefault = false;
    if (m_selected < 0)
        return false;
    switch (command) {
    case kPlCmdRemove:
    case kPlCmdRelocate:
    case kPlCmdProperties:
    case kPlCmdBringForwardInList:
    case kPlCmdSendBackwardInList: return true;
    default: return false;
    }
}

bool CPlViewpointsEditor::GetCommandText(int command, CPlStringW& text, bool)
{
    if (command != kPlCmdAddAttachment)
        return false;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    text = texts.GetText(texts.Explore3DDlgSection, 12, u"Add Viewpoint");
    return true;
}

// ---- The list

void CPlViewpointsEditor::AddViewpoint(const CPlViewpoint& viewpoint)
{
    RecordUndo(true);
    CPlProject& project = m_core.m_project;
    CPlViewpoint added = viewpoint;
    if (added.Position.x == 0.0 && added.Position.y == 0.0)
        added.Position = CPlDPoint(project.Width / 2.0, project.Height / 2.0);
    project.Viewpoints.Viewpoints.push_back(added);
    m_modified = true;
    SelectViewpoint(static_cast<int>(project.Viewpoints.Viewpoints.size()) - 1);
}

bool CPlViewpointsEditor::RemoveViewpoint(int index)
{
    std::vector<CPlViewpoint>& list = m_core.m_project.Viewpoints.Viewpoints;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return false;
    RecordUndo(true);
    list.erase(list.begin() + index);
    m_modified = true;
    // The list changed even when nothing was selected.
    ShowSelection(-1);
    return true;
}

void CPlViewpointsEditor::MoveViewpoint(int index, bool earlier)
{
    std::vector<CPlViewpoint>& list = m_core.m_project.Viewpoints.Viewpoints;
    const int target = earlier ? index - 1 : index + 1;
    if (index < 0 || index >= static_cast<int>(list.size()) || target < 0 || target >= static_cast<int>(list.size()))
        return;
    RecordUndo(true);
    std::swap(list[index], list[target]);
    ShowSelection(target);
}

void CPlViewpointsEditor::SelectViewpoint(int index)
{
    if (index != m_selected)
        ShowSelection(index);
}

void CPlViewpointsEditor::ShowSelection(int index)
{
    m_selected = index;
    const std::vector<CPlViewpoint>& list = m_core.m_project.Viewpoints.Viewpoints;
    if (index >= 0 && index < static_cast<int>(list.size()) && !OnCurrentFloor(list[index]))
        m_core.GoToFloor(list[index].Floor);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->RedrawPlan();
    helper->RefreshViewpointList(m_selected);
}

void CPlViewpointsEditor::SetSelectedViewpoint(const CPlViewpoint& viewpoint)
{
    std::vector<CPlViewpoint>& list = m_core.m_project.Viewpoints.Viewpoints;
    if (m_selected < 0 || m_selected >= static_cast<int>(list.size()))
        return;
    RecordUndo(true);
    list[m_selected] = viewpoint;
    if (OnCurrentFloor(viewpoint))
        CurrentAppHelper()->RedrawPlan();
    else
        SelectViewpoint(-1);
}

CPlStringW CPlViewpointsEditor::GetViewpointDisplayName(int index) const
{
    return ViewpointDisplayName(m_core.m_project, index);
}

// ---- Geometry and hit test

bool CPlViewpointsEditor::OnCurrentFloor(const CPlViewpoint& viewpoint) const
{
    return viewpoint.Floor == m_core.m_project.CurrentFloor;
}

CPlDPoint CPlViewpointsEditor::CentreOf(const CPlViewpoint& viewpoint) const
{
    return CPlDPoint(viewpoint.Position.x * m_core.m_zoom, viewpoint.Position.y * m_core.m_zoom);
}

CPlDPoint CPlViewpointsEditor::HandleOf(const CPlViewpoint& viewpoint) const
{
    const CPlDPoint c = CentreOf(viewpoint);
    const double a = viewpoint.Heading * kDegree;
    return CPlDPoint(c.x + kHandleDistance * std::sin(a), c.y - kHandleDistance * std::cos(a));
}

int CPlViewpointsEditor::HitTest(double x, double y, int& kind) const
{
    kind = kPlViewpointDragNone;
    const std::vector<CPlViewpoint>& list = m_core.m_project.Viewpoints.Viewpoints;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (!OnCurrentFloor(list[i]))
            continue;
        if (i == m_selected) {
            const CPlDPoint h = HandleOf(list[i]);
            if (std::fabs(h.x - x) <= kHitReach && std::fabs(h.y - y) <= kHitReach) {
                kind = kPlViewpointDragTurn;
                return i;
            }
        }
        const CPlDPoint c = CentreOf(list[i]);
        if (std::fabs(c.x - x) <= kHitReach && std::fabs(c.y - y) <= kHitReach) {
            kind = kPlViewpointDragMove;
            return i;
        }
    }
    return -1;
}

// ---- Input

bool CPlViewpointsEditor::OnMouseDown(int button, int, double x, double y)
{
    const CPlDPoint p(x - m_core.m_originPx[0], y - m_core.m_originPx[1]);
    int kind = kPlViewpointDragNone;
    const int hit = HitTest(p.x, p.y, kind);
    m_dragged = -1;
    if (button == kPlButtonLeft) {
        if (hit >= 0 && (CPlOptions::GetInstance()->MoveNonSelected || hit == m_selected))
            m_dragged = hit;
        SelectViewpoint(hit);
        if (m_dragged >= 0) {
            m_dragMode = kind;
            m_pressPoint = p;
        }
        m_dragStarted = false;
    } else if (button == kPlButtonRight) {
        SelectViewpoint(hit);
        if (m_selected >= 0)
            CurrentAppHelper()->PopupWallEditorMenu();
    }
    return true;
}

bool CPlViewpointsEditor::OnMouseMove(int shift, double x, double y)
{
    if (m_dragMode == kPlViewpointDragNone)
        return true;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (!helper->IsMouseButtonDown(kPlMouseButtonLeft)) {
        OnMouseUp(kPlButtonLeft, shift, x, y);
        return true;
    }
    std::vector<CPlViewpoint>& list = m_core.m_project.Viewpoints.Viewpoints;
    if (m_dragged < 0 || m_dragged >= static_cast<int>(list.size()))
        return true;
    const CPlDPoint p(x - m_core.m_originPx[0], y - m_core.m_originPx[1]);
    if (!m_dragStarted) {
        if (DPointDistance(m_pressPoint, p) < kDragThreshold)
            return true;
        m_dragStarted = true;
        RecordUndo(true);
    }
    CPlViewpoint& viewpoint = list[m_dragged];
    if (m_dragMode == kPlViewpointDragMove) {
        CPlDPoint position(p.x / m_core.m_zoom, p.y / m_core.m_zoom);
        m_core.m_project.RoundDPoint(position, 4);
        viewpoint.Position = position;
    } else if (m_dragMode == kPlViewpointDragTurn) {
        const int a = PointerAngle(CentreOf(viewpoint), p);
        if ((shift & kPlShiftBit) != 0)
            viewpoint.Heading = ((a + 382) / 45 * 45) % 360;
        else
            viewpoint.Heading = (a + 360) % 360;
    }
    helper->RedrawPlan();
    return true;
}

bool CPlViewpointsEditor::OnMouseUp(int, int, double, double)
{
    m_dragMode = kPlViewpointDragNone;
    m_dragged = -1;
    if (m_dragStarted) {
        m_modified = true;
        m_dragStarted = false;
    }
    return true;
}

bool CPlViewpointsEditor::OnDoubleClick(double, double)
{
    if (m_selected >= 0)
        ExecuteCommand(kPlCmdProperties);
    return true;
}

int CPlViewpointsEditor::GetCursorKind(int, double x, double y)
{
    if (m_dragMode == kPlViewpointDragMove)
        return 4;
    if (m_dragMode == kPlViewpointDragTurn)
        return 13;
    int kind = kPlViewpointDragNone;
    HitTest(x - m_core.m_originPx[0], y - m_core.m_originPx[1], kind);
    if (kind == kPlViewpointDragMove)
        return 4;
    if (kind == kPlViewpointDragTurn)
        return 13;
    return 2;
}

bool CPlViewpointsEditor::OnCommandKey(int key, int shift)
{
    const bool coreIdle = m_core.m_mouseMode == kPlMouseModeNormal;
    if (key == kPlKeyEsc) {
        if (coreIdle && ConfirmDiscard())
            m_core.SetViewpointsEditorMode(false, true);
    } else if (key == kPlKeyEnter) {
        if ((shift & kPlCtrlBit) != 0 && coreIdle)
            m_core.SetViewpointsEditorMode(false, false);
        else if (shift == kPlAltBit && m_selected >= 0)
            ExecuteCommand(kPlCmdProperties);
    }
    return true;
}

bool CPlViewpointsEditor::OnKeyDown(int key, int)
{
    std::vector<CPlViewpoint>& list = m_core.m_project.Viewpoints.Viewpoints;
    if (m_selected < 0 || m_selected >= static_cast<int>(list.size()) || !(m_core.m_zoom > 0.0))
        return true;
    const double step = 1.0 / m_core.m_zoom;
    CPlDPoint offset;
    switch (key) {
    case kPlKeyLeft: offset.x = -step; break;
    case kPlKeyRight: offset.x = step; break;
    case kPlKeyUp: offset.y = -step; break;
    case kPlKeyDown: offset.y = step; break;
    default: return true;
    }
    if (m_lastNudged != m_selected) {
        RecordUndo(true);
        m_lastNudged = m_selected;
    }
    list[m_selected].Position.x += offset.x;
    list[m_selected].Position.y += offset.y;
    CurrentAppHelper()->RedrawPlan();
    return true;
}

// ---- Undo

void CPlViewpointsEditor::RecordUndo(bool arm)
{
    RecordTargetState(arm);
    m_lastNudged = -1;
}

void CPlViewpointsEditor::RestoreSnapshot(bool redo)
{
    if (!m_undoManager)
        return;
    // The two export switches are settings, not edits: undo leaves them as they are.
    CPlViewpointSet& set = m_core.m_project.Viewpoints;
    const bool includeStandard = set.IncludeStandardViews;
    const bool allFloors = set.AllFloors;
    RestoreTargetState(redo);
    set.IncludeStandardViews = includeStandard;
    set.AllFloors = allFloors;
    m_selected = -1;
    m_dragged = -1;
    m_dragMode = kPlViewpointDragNone;
    CurrentAppHelper()->RefreshViewpointList(-1);
}

int CPlViewpointsEditor::Undo()
{
    if (CanUndo())
        RestoreSnapshot(false);
    return 0;
}

int CPlViewpointsEditor::Redo()
{
    if (CanRedo())
        RestoreSnapshot(true);
    return 0;
}

// ---- Painting

void CPlViewpointsEditor::PaintAfterObjects(CPlDC& dc, double zoom, int originX, int originY)
{
    if (!m_pictureTried) {
        m_pictureTried = true;
        const CPlStringW path = FileInAnyCase(m_core.m_programFolder, u"textures/viewpoint.png");
        m_picture = LoadPicture(path.c_str(), false, true);
    }
    const CPlProject& project = m_core.m_project;
    const std::vector<CPlViewpoint>& list = project.Viewpoints.Viewpoints;
    const int current = project.CurrentFloor;
    struct SPlacement {
        int x;
        int y;
        double angle;
    };
    std::vector<SPlacement> placements;

    dc.PushPen(0, kPathWidth, kPathColour, 255);
    SPlWindowPoint previous{-1, -1};
    int previousFloor = -1;
    for (const CPlViewpoint& viewpoint : list) {
        const SPlWindowPoint p{RoundPixel(viewpoint.Position.x * zoom + originX),
                               RoundPixel(viewpoint.Position.y * zoom + originY)};
        if (viewpoint.Floor == current && previousFloor == current) {
            dc.Line(p.x, p.y, previous.x, previous.y);
        } else if (project.Viewpoints.AllFloors && previousFloor != -1
                   && (viewpoint.Floor == current || previousFloor == current)) {
            // A leg to another floor: the half on this floor's side, dashed.
            const SPlWindowPoint m{(p.x + previous.x) / 2, (p.y + previous.y) / 2};
            dc.PushPen(1, kPathWidth, kPathColour, 255);
            if (viewpoint.Floor == current)
                dc.Line(p.x, p.y, m.x, m.y);
            else
                dc.Line(m.x, m.y, previous.x, previous.y);
            dc.PopPen();
        }
        previous = p;
        previousFloor = viewpoint.Floor;
        if (viewpoint.Floor == current) {
            const double angle = viewpoint.Heading - 90.0;
            const double a = angle * kDegree;
            const double rx = kPictureAnchorX * std::cos(a) - kPictureAnchorY * std::sin(a);
            const double ry = kPictureAnchorX * std::sin(a) + kPictureAnchorY * std::cos(a);
            const double cx = viewpoint.Position.x * zoom + originX;
            const double cy = viewpoint.Position.y * zoom + originY;
            placements.push_back({RoundPixel(cx - rx), RoundPixel(cy - ry), angle});
        }
    }
    if (m_picture != nullptr) {
        for (const SPlacement& placement : placements)
            dc.DrawPicture(placement.x, placement.y, m_picture->Width(), m_picture->Height(), placement.angle,
                           m_picture, true);
    }
    dc.PopPen();

    if (m_selected >= 0 && m_selected < static_cast<int>(list.size())) {
        const CPlViewpoint& viewpoint = list[m_selected];
        const CPlDPoint c = CentreOf(viewpoint);
        const CPlDPoint h = HandleOf(viewpoint);
        DrawSelSymbol(dc, RoundPixel(c.x + originX), RoundPixel(c.y + originY), 0xFFFFFF, 0);
        DrawSelSymbol(dc, RoundPixel(h.x + originX), RoundPixel(h.y + originY), 0x00FF00, 0);
    }
}
