#include "core/application_core.h"

#include "core/editing_modes.h"
#include "document/project/floor.h"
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
    if (m_backgroundPicture.Picture != nullptr)
        m_backgroundPicture.Picture->Release();
    m_backgroundPicture.Type = kPlPartLogo;
    m_backgroundPicture.Picture = picture;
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
    if (m_backgroundPicture.Picture != nullptr) {
        m_backgroundPicture.Picture->Release();
        m_backgroundPicture.Picture = nullptr;
    }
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
        if (part.HasCapability(kPlCapLibrary3D) && part.FrontColorEnable) {
            m_editInfoKind = 2;
            m_editInfoAppearance = part.AppearFront;
            caption = texts.GetText(section, 40, u"Front:");
        } else if (part.HasCapability(kPlCapFill)) {
            m_editInfoAppearance = part.AppearFill;
            m_editInfoFillStyle = part.FillStyle;
            m_editInfoLineColor = part.LineColor;
            caption = texts.GetText(section, 12, u"Fill:");
        } else {
            m_editInfoKind = 0;
        }
        link = texts.GetText(section, 1, u"Object Properties");
    } else {
        // Rooms are described once the floor plan traces them.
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
