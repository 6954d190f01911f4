#include "core/application_core.h"

#include <algorithm>
#include <cstdlib>

#include "core/editing_modes.h"
#include "project/floor.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_repos.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part_types.h"

int CPlAppCore::SelectionCount()
{
    if (IsModeActive(m_wallEditor.get()))
        return 0;
    int count = 0;
    for (const CPlPart& part : CurrentFloor().Parts) {
        if (part.Present && part.Selected)
            ++count;
    }
    return count;
}

int CPlAppCore::FirstSelectedIndex()
{
    const auto& parts = CurrentFloor().Parts;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].Present && parts[i].Selected)
            return static_cast<int>(i);
    }
    return -1;
}

void CPlAppCore::SelectionChanged()
{
    RebuildSelectionHandles();
    CurrentAppHelper()->RefreshPartsListAndCommands();
    if (m_currentPart >= 0)
        ShowSelectionInfo(1, m_currentPart);
    else
        ShowSelectionInfo(0, -1);
}

void CPlAppCore::DeselectAll(bool repaint)
{
    m_lastNudgedPart = -1;
    if (m_currentPart < 0)
        return;
    m_currentPart = -1;
    for (CPlPart& part : CurrentFloor().Parts)
        part.Selected = false;
    if (repaint) {
        SelectionChanged();
        CurrentAppHelper()->RedrawPlan();
    }
}

void CPlAppCore::SelectOnly(int index, bool repaint)
{
    m_lastNudgedPart = -1;
    if (index == m_currentPart)
        return;
    DeselectAll(false);
    auto& parts = CurrentFloor().Parts;
    if (index >= 0 && index < static_cast<int>(parts.size())) {
        m_currentPart = index;
        parts[index].Selected = true;
    }
    SelectionChanged();
    if (repaint)
        CurrentAppHelper()->RedrawPlan();
}

void CPlAppCore::SelectAll()
{
    CPlFloor& floor = CurrentFloor();
    for (size_t i = 0; i < floor.Parts.size(); ++i) {
        CPlPart& part = floor.Parts[i];
        // Doors and windows in walls go with their walls, not with Select All.
        if (!part.Present || part.SnapToWall || !floor.ViewLayers.IsLayerVisible(part.Layer))
            continue;
        part.Selected = true;
        m_currentPart = static_cast<int>(i);
    }
    SelectionChanged();
    CurrentAppHelper()->RedrawPlan();
}

void CPlAppCore::AddToSelection(int index, bool repaint)
{
    m_lastNudgedPart = -1;
    if (index == m_currentPart)
        return;
    auto& parts = CurrentFloor().Parts;
    if (index >= 0 && index < static_cast<int>(parts.size())) {
        m_currentPart = index;
        parts[index].Selected = true;
    }
    SelectionChanged();
    if (repaint)
        CurrentAppHelper()->RedrawPlan();
}

void CPlAppCore::RemoveFromSelection(int index, bool repaint)
{
    m_lastNudgedPart = -1;
    auto& parts = CurrentFloor().Parts;
    if (index >= 0 && index < static_cast<int>(parts.size()))
        parts[index].Selected = false;
    if (index == m_currentPart)
        m_currentPart = FirstSelectedIndex();
    SelectionChanged();
    if (repaint)
        CurrentAppHelper()->RedrawPlan();
}

void CPlAppCore::SelectInRect(const CPlIntRect& rect, bool touching, bool repaint)
{
    DeselectAll(false);
    AddRectToSelection(rect, touching, repaint);
}

void CPlAppCore::AddRectToSelection(const CPlIntRect& rect, bool touching, bool repaint)
{
    if (std::abs(rect.right - rect.left) <= 1 && std::abs(rect.bottom - rect.top) <= 1) {
        // A band that never grew is a click: it toggles the object under it.
        const int index = FindPartAt(rect.left, rect.top);
        if (index < 0)
            return;
        if (CurrentFloor().Parts[index].Selected)
            RemoveFromSelection(index, true);
        else
            AddToSelection(index, true);
        return;
    }
    CPlIntRect band;
    IntRectSet(band, std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
               std::max(rect.top, rect.bottom));
    CPlFloor& floor = CurrentFloor();
    for (size_t i = 0; i < floor.Parts.size(); ++i) {
        CPlPart& part = floor.Parts[i];
        if (!part.Present || !floor.ViewLayers.IsLayerVisible(part.Layer))
            continue;
        const CPlIntRect own = part.GetScreenRect(0, 0, m_zoom);
        CPlIntRect common;
        if (!IntRectIntersect(common, own, band))
            continue;
        if (!touching
            && (common.left != own.left || common.top != own.top || common.right != own.right
                || common.bottom != own.bottom))
            continue;
        part.Selected = true;
        m_currentPart = static_cast<int>(i);
    }
    SelectionChanged();
    if (repaint)
        CurrentAppHelper()->RedrawPlan();
}

namespace {

// The colour Objects with Same Color compares: the fill's, or the line's without a fill.
uint32_t SelectionColor(const CPlPart& part)
{
    const uint32_t fill = part.AppearFill.color;
    return (fill >> 24) == kPlNoColorByte ? part.LineColor : fill;
}

}  // namespace

void CPlAppCore::SelectSameColor()
{
    CPlFloor& floor = CurrentFloor();
    if (m_mouseMode != kPlMouseModeNormal || m_currentPart < 0 || m_currentPart >= static_cast<int>(floor.Parts.size()))
        return;
    const uint32_t colour = SelectionColor(floor.Parts[m_currentPart]);
    for (CPlPart& part : floor.Parts) {
        if (part.Present && floor.ViewLayers.IsLayerVisible(part.Layer) && SelectionColor(part) == colour)
            part.Selected = true;
    }
    SelectionChanged();
    CurrentAppHelper()->RedrawPlan();
}

void CPlAppCore::MoveSelection(double dx, double dy, CPlIntRect* dirty)
{
    CPlFloor& floor = CurrentFloor();
    for (CPlPart& part : floor.Parts) {
        if (!part.Present || !part.Selected || part.Locked == 1)
            continue;
        AddPartScreenRect(dirty, part, false);
        part.PosX += dx;
        part.PosY += dy;
        part.InvalidateCache();
        part.SnapToWalls(floor.RoomWalls);
        AddPartScreenRect(dirty, part, false);
    }
    m_selection.Build(floor, m_zoom);
}

bool CPlAppCore::SetBackgroundPicture(CPlPicBuf* picture, bool show)
{
    CPlFloor& floor = CurrentFloor();
    bool ownReference = false;
    if (picture == nullptr && !floor.BkgScanFile.IsEmpty()) {
        picture = LoadPicture(floor.BkgScanFile.CStr(), false, CPlOptions::GetInstance()->AntiAliasing);
        ownReference = picture != nullptr;
    }
    if (picture == nullptr) {
        floor.BkgScanFile.Clear();
        RemoveBackgroundPicture();
        return false;
    }
    if (!ownReference)
        picture->AddRef();
    m_backgroundPicture.Type = EPlPartType::Logo;
    m_backgroundPicture.Picture.Adopt(picture);
    const double* rect = floor.BkgScanRect;
    if (rect[0] >= rect[2] || rect[1] >= rect[3]) {
        // Fitted into the drawing extent with its proportions, centred.
        const double extentW = m_project.GetExtentX();
        const double extentH = m_project.GetExtentY();
        const double pictureW = picture->Width() > 0 ? picture->Width() : 1;
        const double pictureH = picture->Height() > 0 ? picture->Height() : 1;
        double width = extentW;
        double height = extentW * pictureH / pictureW;
        if (extentW / extentH > pictureW / pictureH) {
            height = extentH;
            width = extentH * pictureW / pictureH;
        }
        m_backgroundPicture.PosX = (extentW - width) / 2 - m_project.SpaceAround[0];
        m_backgroundPicture.PosY = (extentH - height) / 2 - m_project.SpaceAround[1];
        m_backgroundPicture.Width = width;
        m_backgroundPicture.Height = height;
    } else {
        m_backgroundPicture.PosX = rect[0];
        m_backgroundPicture.PosY = rect[1];
        m_backgroundPicture.Width = rect[2] - rect[0];
        m_backgroundPicture.Height = rect[3] - rect[1];
    }
    m_backgroundPicture.InvalidateCache();
    if (show)
        m_backgroundPicture.Present = true;
    CurrentAppHelper()->UpdateBackgroundImageCommands();
    return true;
}

void CPlAppCore::RemoveBackgroundPicture()
{
    m_backgroundPicture.Picture.Reset();
    m_backgroundPicture.AppearFill.texture.Clear();
    m_backgroundPicture.Present = false;
    CurrentAppHelper()->UpdateBackgroundImageCommands();
}

void CPlAppCore::ShowSelectionInfo(int kind, int index)
{
    m_editInfoKind = kind;
    m_editInfoIndex = index;
    m_editInfoFillStyle = 0;
    m_editInfoAppearance.Reset();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.ObjectPropertiesDlgSection;
    CPlStringW caption;
    CPlStringW link;
    const auto& parts = CurrentFloor().Parts;
    if (kind == 1 && index >= 0 && index < static_cast<int>(parts.size())) {
        const CPlPart& part = parts[index];
        if (part.HasCapability(EPlCapability::Library3D) && part.FrontColorEnable) {
            m_editInfoKind = 2;
            m_editInfoAppearance = *part.AppearFront;
            caption = texts.GetText(section, 40, u"Front:");
        } else if (part.HasCapability(EPlCapability::Fill)) {
            m_editInfoAppearance = part.AppearFill;
            m_editInfoFillStyle = part.FillStyle;
            m_editInfoLineColor = part.LineColor;
            caption = texts.GetText(section, 12, u"Fill:");
        } else {
            m_editInfoKind = 0;
        }
        link = texts.GetText(section, 1, u"Object Properties");
    } else if (kind == 3 && m_floorPlan && index >= 0 && index < m_floorPlan->GetRoomCount()) {
        m_editInfoAppearance = m_floorPlan->rooms[index].floorAppearance;
        const int rooms = texts.FindSection("RoomPropertiesDlg");
        caption = texts.GetText(rooms, 4, u"Floor color:");
        link = texts.GetText(rooms, 9, u"Wall color:");
        link = link.ReplaceAll(u":", u"");
    } else {
        m_editInfoKind = 0;
        m_editInfoIndex = -1;
    }
    CurrentAppHelper()->UpdateHomeEditPicker(caption, link);
}

void CPlAppCore::CancelCurrentTool(int flag)
{
    if (m_multiSelect) {
        m_multiSelect = false;
        return;
    }
    if (m_activeEditor != nullptr)
        m_activeEditor->CancelAction(flag);
}
