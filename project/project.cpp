#include "project/project.h"

#include <cmath>

#include "project/floor.h"
#include "foundation/options.h"
#include "objects/part_types.h"
#include "walls/room_walls.h"

CPlProject::CPlProject()
{
    // A DefaultUnit that names no unit keeps the index: centimetres.
    UnitIndex = kPlUnitCm;
    Reset();
}

CPlProject::~CPlProject() = default;

void CPlProject::Reset()
{
    Floors.clear();
    Floors.push_back(std::make_unique<CPlFloor>());
    CurrentFloor = 0;
    Modified = false;
    IsPackage = false;
    WorkingFolder.Clear();
    ImportedFiles.clear();
    RefusedFiles.clear();
    MissingFiles.clear();
    Width = 500.0;
    Height = 300.0;
    const CPlOptions& options = *CPlOptions::GetInstance();
    CPlAppearance floorAppear;
    floorAppear.FromText(options.FloorAppear, nullptr);
    DefFloorColor = floorAppear.color;
    GridColor = 0xE0E0E0;
    GroundPosZ = 0.0;
    GroundAppear.Reset();
    GroundAppear.color = 0x00804C;
    SkyColor = 0xFF0000;
    DefWallsColor = static_cast<uint32_t>(options.DefWallColor);
    DefWallsColor3D = 0xFFFFFF;
    GridSize = 50.0;
    GridLineStyle = 0;
    DefWallThickness = 10.0;
    DefWallZHeight = 265.0;
    SubUnitMoves = false;
    DecimalPrecision = 2;
    InchesPrecision = 4;
    for (double& margin : SpaceAround)
        margin = 60.0;
    SetUnitName(options.DefaultUnit);
    BaseZoom = 1.0;
    ZoomRefused = false;
    UserCoord = false;
    Viewpoints.Viewpoints.clear();
    Viewpoints.IncludeStandardViews = true;
    Attachments.Clear();
    PrintSetup.Clear();
    PrintTitle.Clear();
    PrintNote1.Clear();
    PrintNote2.Clear();
    PrintTitleFont = options.DefPrintTitleFont;
    PrintNotesFont = options.DefPrintNoteFont;
    CaptionFont = CPlFont();
    CaptionFont.FromText(options.DefCaptionFont);
    CaptionPrintFont = CPlFont();
    CaptionPrintFont.FromText(options.DefCaptionPrintFont);
}

void CPlProject::CopyTo(CPlProject& target) const
{
    if (&target == this)
        return;
    target.Floors.clear();
    target.CurrentFloor = CurrentFloor;
    target.Viewpoints = Viewpoints;
    target.Attachments = Attachments;
    target.Width = Width;
    target.Height = Height;
    target.GridColor = GridColor;
    target.GridSize = GridSize;
    target.GridLineStyle = GridLineStyle;
    for (int i = 0; i < 4; ++i)
        target.SpaceAround[i] = SpaceAround[i];
    static_cast<CPlProjectUnits&>(target) = static_cast<const CPlProjectUnits&>(*this);
    target.UserCoord = UserCoord;
    target.ZoomRefused = ZoomRefused;
    target.PrintSetup = PrintSetup;
    target.PrintTitle = PrintTitle;
    target.PrintNote1 = PrintNote1;
    target.PrintNote2 = PrintNote2;
    target.PrintTitleFont = PrintTitleFont;
    target.PrintNotesFont = PrintNotesFont;
    target.CaptionFont = CaptionFont;
    target.CaptionPrintFont = CaptionPrintFont;
    target.Modified = Modified;
    target.GroundPosZ = GroundPosZ;
    target.GroundAppear = GroundAppear;
    target.SkyColor = SkyColor;
    target.WorkingFolder = WorkingFolder;
    target.ImportedFiles = ImportedFiles;
    target.RefusedFiles = RefusedFiles;
    target.MissingFiles = MissingFiles;
    target.DefFloorColor = DefFloorColor;
    target.DefWallsColor = DefWallsColor;
    target.DefWallsColor3D = DefWallsColor3D;
    target.DefWallThickness = DefWallThickness;
    target.DefWallZHeight = DefWallZHeight;
    target.IsPackage = IsPackage;
    for (const auto& floor : Floors)
        target.Floors.push_back(std::make_unique<CPlFloor>(*floor));
}

void CPlProject::CopyTo(IPlUndoDocument& target) const
{
    CopyTo(static_cast<CPlProject&>(target));
}

CPlFloor* CPlProject::GetCurrentFloor() const
{
    if (CurrentFloor >= 0 && CurrentFloor < GetFloorCount())
        return Floors[CurrentFloor].get();
    return Floors.front().get();
}

CPlFloor* CPlProject::GetFloor(int index) const
{
    if (index >= 0 && index < GetFloorCount())
        return Floors[index].get();
    return GetCurrentFloor();
}

CPlFloor* CPlProject::AddFloor()
{
    Floors.push_back(std::make_unique<CPlFloor>());
    Floors.back()->Reset(this);
    return Floors.back().get();
}

void CPlProject::SetUnit(int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= kPlUnitCount)
        return;
    UnitIndex = unitIndex;
    UnitName = UnitShortNames[unitIndex];
    auto apply = [this](double zoom, int subUnits, double grid, double margin) {
        BaseZoom = zoom;
        if (subUnits >= 0)
            SubUnitMoves = subUnits > 0;
        GridSize = grid;
        for (double& value : SpaceAround)
            value = margin;
    };
    switch (unitIndex) {
    case kPlUnitCm: apply(1.0, 0, 50.0, 60.0); break;
    case kPlUnitInch: apply(2.0, 1, 20.0, 40.0); break;
    case kPlUnitMm: apply(0.1, -1, 500.0, 600.0); break;
    case kPlUnitDm: apply(10.0, 1, 10.0, 6.0); break;
    case kPlUnitFt: apply(20.0, 1, 5.0, 6.0); break;
    case kPlUnitM: apply(100.0, 1, 2.0, 2.0); break;
    default: break;  // yards and kilometres keep everything
    }
    for (auto& floor : Floors)
        floor->SetDefaultSizes(BaseZoom);
}

CPlDRect CPlProject::GetContentBounds() const
{
    CPlDRect bounds{0.0, 0.0, Width, Height};
    for (size_t i = 0; i < Floors.size(); ++i) {
        CPlDRect walls;
        if (!Floors[i]->RoomWalls.GetBounds(&walls))
            continue;
        bounds = i == 0 ? walls : DRectUnion(bounds, walls);
    }
    return bounds;
}

CPlDRect CPlProject::GetSceneBounds() const
{
    CPlDRect bounds{-SpaceAround[0], -SpaceAround[1], Width + SpaceAround[2], Height + SpaceAround[3]};
    for (const auto& floor : Floors) {
        for (const CPlPart& part : floor->Parts) {
            if (!part.Present || !part.HasCapability(EPlCapability::In3DScene))
                continue;
            // An object whose place or size is no finite number stays out of the scene,
            // and out of its bounds.
            const CPlDRect box = part.GetBounds(1.0);
            if (std::isfinite(box.left) && std::isfinite(box.top) && std::isfinite(box.right)
                && std::isfinite(box.bottom))
                bounds = DRectUnion(bounds, box);
        }
    }
    return bounds;
}

void CPlProject::ApplyFloorDefaults(CPlFloor& floor) const
{
    floor.FloorAppear.color = DefFloorColor;
    floor.WallsColor = DefWallsColor;
    floor.Walls3DAppear.color = DefWallsColor3D;
    floor.WallThickness = DefWallThickness;
    floor.WallZHeight = DefWallZHeight;
}

CPlAppearance* CPlProject::FindAppearanceByTexture(const CPlStringW& file)
{
    for (auto& floor : Floors) {
        for (auto& item : floor->FloorPlanDef.Items) {
            if (item.FloorAppear.texture == file)
                return &item.FloorAppear;
        }
        for (CPlAppearance& appearance : floor->RoomWalls.appearances) {
            if (appearance.texture == file)
                return &appearance;
        }
        for (CPlPart& part : floor->Parts) {
            if (part.AppearFill.texture == file)
                return &part.AppearFill;
            if (part.AppearFront->texture == file)
                return &part.AppearFront.Edit();
        }
    }
    return nullptr;
}
