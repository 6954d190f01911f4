// Library objects onto the plan (the Add Object menu, drops from the library panel), and
// the user's own library objects removed, renamed, reordered and exported.

#include <cmath>

#include "core/application_core.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/options.h"

namespace {

// A colour whose high byte marks it as none: a caption in it is not shown.
constexpr uint32_t kHiddenCaptionColor = 0xEF000000;
constexpr uint32_t kNoFillColor = 0xEFFFFFFF;
// Side of the room of an exported object file, in centimetres.
constexpr double kExportRoomSize = 500.0;

// On the user's own pages: the default page alone or user-named pages alone.
bool IsUsersOwn(const CPlPart& part)
{
    return part.LibraryPageTypes == (1u << kPlLibraryPageUser) || part.LibraryPageTypes == (1u << kPlLibraryPageNamed);
}

// Rounded up to a whole unit; a rounding error above a whole number stays on it.
double CeilWhole(double value)
{
    return std::ceil(value - 1e-9);
}

// The object's sizes and place times the factor, without rounding: a library object in
// centimetres keeps its exact size in every unit.
void ScaleExactly(CPlPart& part, double factor)
{
    part.PosX *= factor;
    part.PosY *= factor;
    part.PosZ *= factor;
    part.Width *= factor;
    part.Height *= factor;
    part.ZHeight *= factor;
    if (part.Font)
        part.Font->Size *= factor;
    part.AppearFill.ScaleTexture(factor, factor, factor);
    part.AppearFront.Edit().ScaleTexture(factor, factor, factor);
    part.BaseAppearFill.Edit().ScaleTexture(factor, factor, factor);
    part.InvalidateCache();
}

// A built-in object in a small unit: whole units, rounded up.
void ScaleRoundingUp(CPlPart& part, double unitSize)
{
    part.Width = CeilWhole(part.Width / unitSize);
    part.Height = CeilWhole(part.Height / unitSize);
    part.ZHeight = CeilWhole(part.ZHeight / unitSize);
    part.PosZ = CeilWhole(part.PosZ / unitSize);
    part.InvalidateCache();
}

}  // namespace

void CPlAppCore::PrepareLibraryObject(CPlPart& slot, int index)
{
    const double x = std::trunc(slot.PosX);
    const double y = std::trunc(slot.PosY);
    const CPlPart& source = m_userLibrary.Parts[index];
    slot = source;
    if (slot.LibObjID >= 800 || (!IsUsersOwn(slot) && slot.Type != EPlPartType::Complex)) {
        if (slot.Type != EPlPartType::Label)
            slot.Caption.Clear();
    } else if (!CPlOptions::GetInstance()->ShowUserLibCaptions) {
        slot.TextColor = kHiddenCaptionColor;
    }
    if (slot.Type == EPlPartType::MeasLine || slot.Type == EPlPartType::Angle)
        slot.Caption = u"~";
    slot.PosX = x;
    slot.PosY = y;

    const double c = UnitCentimetres(m_project.UnitIndex);
    if ((slot.LibraryPageTypes & (1u << kPlLibraryPageBasic)) != 0) {
        slot.Width /= m_project.BaseZoom;
        slot.Height /= m_project.BaseZoom;
        slot.ZHeight /= m_project.BaseZoom;
        slot.PosZ /= m_project.BaseZoom;
    } else if (IsUsersOwn(slot) || c > 10) {
        ScaleExactly(slot, 1.0 / c);
        if (slot.Width <= 0)
            slot.Width = 1.0;
        if (slot.Height <= 0)
            slot.Height = 1.0;
    } else {
        ScaleRoundingUp(slot, c);
    }
    slot.GroupID = slot.Type == EPlPartType::Complex ? CurrentFloor().NextPartNumber() : 0;
}

void CPlAppCore::ShowInsertedObject(int index)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    CPlFloor& floor = CurrentFloor();
    SelectOnly(index, false);
    const int layer = floor.Parts[index].Layer;
    if (!floor.ViewLayers.IsLayerVisible(layer)) {
        floor.ViewLayers.SetLayerVisible(layer, true);
        helper->RefreshLayersWindow();
    }
    helper->RedrawPlan();
}

void CPlAppCore::InsertObject(const CPlPart* libraryObject, EPlPartType type)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    helper->GetCursorPlanPos(m_mousePos.x, m_mousePos.y);
    RecordUndo(false);
    CPlFloor& floor = CurrentFloor();
    int index = -1;
    CPlPart& part = *floor.AddPart(&index, true);
    const double c = UnitCentimetres(m_project.UnitIndex);
    const bool usersOwn = libraryObject != nullptr && IsUsersOwn(*libraryObject);
    if (libraryObject != nullptr) {
        part = *libraryObject;
        if (usersOwn || c > 10)
            ScaleExactly(part, 1.0 / c);
        else
            ScaleRoundingUp(part, c);
    } else {
        part.Type = type;
        part.Width /= m_project.BaseZoom;
        part.Height /= m_project.BaseZoom;
        part.ZHeight /= m_project.BaseZoom;
        part.PosZ /= m_project.BaseZoom;
        switch (type) {
        case EPlPartType::Door:
        case EPlPartType::Window: part.SnapToWall = true; break;
        case EPlPartType::Arrow:
            part.Width /= 3;
            part.ZHeight = part.Width;
            break;
        case EPlPartType::Line: part.Width = 1.0; break;
        case EPlPartType::MeasLine:
            part.Width = 25 / m_project.BaseZoom;
            part.Caption = u"~";
            break;
        case EPlPartType::Compass: part.AppearFill.color = kNoFillColor; break;
        default: break;
        }
    }
    part.Present = true;
    part.Layer = floor.ViewLayers.Active;
    if ((libraryObject != nullptr && usersOwn) || part.Type == EPlPartType::Complex) {
        if (!CPlOptions::GetInstance()->ShowUserLibCaptions)
            part.TextColor = kHiddenCaptionColor;
    } else if (part.Type != EPlPartType::Label && part.Type != EPlPartType::MeasLine) {
        part.Caption.Clear();
    }
    part.PosX = m_mousePos.x / m_zoom - part.Width / 2;
    part.PosY = m_mousePos.y / m_zoom - part.Height / 2;
    part.InvalidateCache();
    part.SnapToWalls(floor.RoomWalls);
    part.GroupID = part.Type == EPlPartType::Complex ? floor.NextPartNumber() : 0;

    ShowInsertedObject(index);
    CPlPart& placed = floor.Parts[index];
    m_dragStarted = true;
    m_heldPart = index;
    m_mouseMode = kPlMouseModePlacing;
    helper->SetPlanCursor(9);
    const CPlIntRect r = placed.GetScreenRect(0, 0, m_zoom);
    GrabPart(placed, CPlDPoint((r.right - r.left) / 2, (r.bottom - r.top) / 2));
    helper->RefreshCursor();
    helper->SetStatusText(CPlLocalize::GetInstance()->GetMessageText(121, u"Click or press Enter to fix the object."));
}

void CPlAppCore::DropLibraryObject(int index, int x, int y)
{
    if (index < 0 || index >= m_userLibrary.GetPartCount())
        return;
    RecordUndo(false);
    x -= m_originPx[0];
    y -= m_originPx[1];
    CPlFloor& floor = CurrentFloor();
    int slot = -1;
    CPlPart& part = *floor.AddPart(&slot, true);
    PrepareLibraryObject(part, index);
    const CPlIntRect r = part.GetScreenRect(0, 0, m_zoom);
    const int hw = (r.right - r.left) / 2;
    const int hh = (r.bottom - r.top) / 2;
    part.PosX = (x - hw) / m_zoom;
    part.PosY = (y - hh) / m_zoom;
    // The pointer holds the object by its centre: every move places it from the pointer
    // and snaps it from there, wherever a wall took it on the way.
    CPlDPoint grab(x - part.PosX * m_zoom, y - part.PosY * m_zoom);
    m_project.RoundPoint(grab.x, grab.y, kPlRoundPosition);
    GrabPart(part, grab);
    part.Present = true;
    part.Layer = floor.ViewLayers.Active;
    part.InvalidateCache();
    const double rotation = part.Rotation;
    part.SnapToWalls(floor.RoomWalls);
    if (part.Rotation != rotation) {
        // Turned by the wall it landed on: placed again from the turned grab.
        const CPlDPoint corner = DPointDivide(HeldPartCorner(part, CPlDPoint(x, y)), m_zoom);
        part.PosX = corner.x;
        part.PosY = corner.y;
        part.InvalidateCache();
        part.SnapToWalls(floor.RoomWalls);
    }
    m_project.RoundPoint(part.PosX, part.PosY, kPlRoundPosition);

    ShowInsertedObject(slot);
    m_dragStarted = true;
    m_heldPart = slot;
    m_mousePos = CPlDPoint(x, y);
    m_mouseMode = kPlMouseModeAfterInsert;
}

bool CPlAppCore::RemoveLibraryObject(int index)
{
    if (index < 0 || index >= m_userLibrary.GetPartCount())
        return false;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (helper->ShowMessageBox(texts.GetMessageText(102, u"Are you sure to remove this object?"),
                               texts.GetMessageText(33, u"Warning"), kPlMsgYesNo | kPlMsgIconQuestion, nullptr)
        != kPlMsgResultYes)
        return false;
    m_userLibrary.Parts[index].Present = false;
    const bool saved = m_userLibrary.SaveUserLibrary();
    helper->RefreshLibraryView(false);
    return saved;
}

bool CPlAppCore::RenameLibraryObject(int index, const CPlStringW& name)
{
    if (index < 0 || index >= m_userLibrary.GetPartCount())
        return false;
    const int other = m_userLibrary.FindPartByCaption(name, m_userLibrary.FirstUserPart);
    if (other == index)
        return false;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (other >= 0) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        if (helper->ShowMessageBox(
                texts.GetMessageText(11, u"There is already an object with this name.\nDo you want to overwrite it?"),
                texts.GetMessageText(33, u"Warning"), kPlMsgYesNo | kPlMsgIconQuestion, nullptr)
            != kPlMsgResultYes)
            return false;
        m_userLibrary.Parts[other].Present = false;
    }
    m_userLibrary.Parts[index].Caption = name;
    const bool saved = m_userLibrary.SaveUserLibrary();
    helper->RefreshLibraryView(false);
    return saved;
}

bool CPlAppCore::MoveLibraryObject(int from, int to, bool after)
{
    const int count = m_userLibrary.GetPartCount();
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    const bool up = to < from;
    int target = to;
    if (up && after)
        target = to + 1;
    else if (!up && !after)
        target = to - 1;
    if ((up && target >= from) || (!up && target <= from))
        return false;
    std::vector<CPlPart>& parts = m_userLibrary.Parts;
    CPlPart moved = std::move(parts[from]);
    if (up) {
        for (int i = from; i > target; --i)
            parts[i] = std::move(parts[i - 1]);
    } else {
        for (int i = from; i < target; ++i)
            parts[i] = std::move(parts[i + 1]);
    }
    parts[target] = std::move(moved);
    const bool saved = m_userLibrary.SaveUserLibrary();
    CurrentAppHelper()->RefreshLibraryView(false);
    return saved;
}

bool CPlAppCore::ExportLibraryObject(int index, const CPlStringW& path)
{
    if (index < 0 || index >= m_userLibrary.GetPartCount())
        return false;
    CPlProject project;
    project.SetUnit(kPlUnitCm);
    project.SubUnitMoves = true;
    project.Width = kExportRoomSize;
    project.Height = kExportRoomSize;
    CPlFloor& floor = *project.GetCurrentFloor();
    floor.FloorAppear.Reset();
    floor.RoomWalls.MakeRectangle(kExportRoomSize, kExportRoomSize, floor.WallThickness, floor.WallZHeight);
    CPlPart& part = *floor.AddPart(nullptr, true);
    part = m_userLibrary.Parts[index];
    part.Present = true;
    part.Layer = 0;
    part.PosX = (kExportRoomSize - part.Width) / 2;
    part.PosY = (kExportRoomSize - part.Height) / 2;
    part.InvalidateCache();
    const bool saved = project.Save(path, true);
    project.DeleteTempFolder();
    if (!saved) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        CurrentAppHelper()->ShowMessageBox(
            texts.GetMessageText(90, u"Saving of project failed. Try selecting another file or folder."),
            texts.GetMessageText(34, u"Error"), kPlMsgIconError, nullptr);
    }
    return saved;
}
