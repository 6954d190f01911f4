// The background plan image of the wall editor: loading it under the current floor,
// calibrating its size against a scale object the user stretches over a known distance,
// and dragging it into place (the image placement state).

#include <memory>

#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/floor.h"
#include "project/project.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "editors/wall_editor.h"
#include "editors/wall_tool_states.h"
#include "foundation/app_helper.h"
#include "foundation/options.h"
#include "objects/part.h"
#include "objects/part_types.h"

namespace {

constexpr uint32_t kScaleObjectColor = 255;
constexpr double kScaleObjectRotation = 270.0;
constexpr double kScaleObjectExtension = 40.0;
constexpr int kCursorMove = 4;
constexpr int kCursorDefault = 1;

}  // namespace

void CPlWallEditor::LoadBackgroundImage(const CPlStringW& fileName)
{
    CPlStringW path = fileName;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (path.IsEmpty() && helper->ChooseAdvancedFile(path) != kPlDialogOk)
        return;
    if (path.IsEmpty())
        return;
    CPlPicBuf* picture = LoadPicture(path.CStr(), false, CPlOptions::GetInstance()->AntiAliasing);
    if (picture == nullptr)
        return;
    CPlFloor& floor = Floor();
    for (double& value : floor.BkgScanRect)
        value = 0.0;
    floor.BkgScanFile = path;
    m_core.SetBackgroundPicture(picture, true);
    // The core holds its own reference now.
    picture->Release();
    helper->RedrawPlan();
    BeginImageCalibration();
}

double ScaleObjectLength(double projectWidth)
{
    double length = 1.0;
    while (10.0 * length < projectWidth)
        length *= 10.0;
    return length;
}

void CPlWallEditor::BeginImageCalibration()
{
    CPlPart& background = m_core.m_backgroundPicture;
    if (background.Picture == nullptr || m_targetProject == nullptr)
        return;
    if (!background.Present)
        ToggleBackgroundImage();
    m_calibrationBackup = std::make_unique<CPlProject>();
    m_targetProject->CopyTo(*m_calibrationBackup);
    CPlFloor& floor = Floor();
    floor.Parts.clear();
    floor.PartCount = 0;
    int slot = -1;
    floor.AddPart(&slot, false);
    CPlPart& scale = floor.Parts[slot];
    scale.Type = EPlPartType::MeasLine;
    scale.Caption.Clear();
    scale.Width = kScaleObjectExtension / m_targetProject->BaseZoom;
    scale.Height = ScaleObjectLength(m_targetProject->Width);
    scale.Rotation = kScaleObjectRotation;
    scale.PosX = 0.0;
    scale.PosY = 0.0;
    scale.LineColor = kScaleObjectColor;
    scale.Present = true;
    scale.Selected = true;
    scale.Layer = floor.ViewLayers.Active;
    scale.InvalidateCache();
    m_scaleObject = slot;
    m_state = kStateImagePlacement;
    m_dragEdge = -1;
    m_core.SelectAll();
    CurrentAppHelper()->ShowScanCalibration();
}

void CPlWallEditor::SetImageScaleLength(double length)
{
    CPlPart& background = m_core.m_backgroundPicture;
    CPlFloor& floor = Floor();
    if (m_state != kStateImagePlacement || m_scaleObject < 0 || m_scaleObject >= floor.PartCount)
        return;
    CPlPart& scale = floor.Parts[m_scaleObject];
    const double measured = scale.Height;
    // Nothing measured, nothing typed or no picture: nothing to scale by.
    if (!(measured > 0.0) || !(length > 0.0) || background.Picture == nullptr || background.Picture->Width() <= 0)
        return;
    background.Width = background.Width * length / measured;
    background.Height = background.Picture->Height() * background.Width / background.Picture->Width();
    background.InvalidateCache();
    scale.Height = length;
    scale.InvalidateCache();
    m_core.UpdateZoom();
    CurrentAppHelper()->RedrawPlan();
}

void CPlWallEditor::EndImageCalibration()
{
    if (m_state != kStateImagePlacement)
        return;
    m_state = kStateSelect;
    m_dragEdge = -1;
    m_scaleObject = -1;
    if (m_calibrationBackup) {
        m_calibrationBackup->CopyTo(*m_targetProject);
        m_calibrationBackup.reset();
    }
    const CPlPart& background = m_core.m_backgroundPicture;
    CPlFloor& floor = Floor();
    floor.BkgScanRect[0] = background.PosX;
    floor.BkgScanRect[1] = background.PosY;
    floor.BkgScanRect[2] = background.PosX + background.Width;
    floor.BkgScanRect[3] = background.PosY + background.Height;
    m_imageChanged = true;
    m_core.DeselectAll(true);
    CurrentAppHelper()->RedrawPlan();
    m_core.ExecuteCommand(kPlCmdSelectionTool);
}

void CPlWallEditor::RemoveBackgroundImage()
{
    CPlFloor& floor = Floor();
    floor.BkgScanFile.Clear();
    for (double& value : floor.BkgScanRect)
        value = 0.0;
    m_core.RemoveBackgroundPicture();
    m_imageChanged = true;
    CurrentAppHelper()->RedrawPlan();
}

// ---- State 15

namespace {

// The picture is hit outside the core's handles and the scale object.
bool IsOverPicture(CPlWallEditor& editor, const CPlDPoint& p)
{
    CPlAppCore& core = editor.Core();
    if (core.m_selection.HitTest(p.x, p.y) != 0)
        return false;
    if (core.FindPartAt(static_cast<int>(p.x), static_cast<int>(p.y)) == 0)
        return false;
    return core.m_backgroundPicture.HitTest(p.x, p.y, editor.Zoom(), true, 0.0);
}

}  // namespace

bool CPlImagePlacementState::MouseDown(int button, int, const CPlDPoint& p)
{
    if (button != kPlButtonLeft)
        return true;
    if (!IsOverPicture(m_editor, p))
        return false;
    m_editor.m_dragEdge = 1;
    m_editor.m_mousePoint = p;
    return true;
}

bool CPlImagePlacementState::MouseMove(int, const CPlDPoint& p)
{
    if (m_editor.m_dragEdge != 1)
        return false;
    CPlPart& background = m_editor.Core().m_backgroundPicture;
    const double zoom = m_editor.Zoom();
    background.PosX += (p.x - m_editor.m_mousePoint.x) / zoom;
    background.PosY += (p.y - m_editor.m_mousePoint.y) / zoom;
    background.InvalidateCache();
    m_editor.m_mousePoint = p;
    CurrentAppHelper()->RedrawPlan();
    return true;
}

bool CPlImagePlacementState::MouseUp(int, int, const CPlDPoint&)
{
    if (m_editor.m_dragEdge != 1)
        return false;
    m_editor.m_dragEdge = -1;
    return true;
}

int CPlImagePlacementState::CursorKind()
{
    if (m_editor.m_dragEdge == 1)
        return kCursorMove;
    const CPlDPoint& p = m_editor.m_lastCursorPoint;
    if (m_editor.Core().m_selection.HitTest(p.x, p.y) != 0)
        return kCursorDefault;
    return IsOverPicture(m_editor, p) ? kCursorMove : kCursorDefault;
}
