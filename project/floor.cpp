#include "project/floor.h"

#include <cstdio>

#include "document/length_units.h"
#include "project/project.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "foundation/string_tokenizer.h"
#include "objects/part_types.h"

std::vector<SPlLibraryPartDefault> LibraryPartDefaults;

namespace {

constexpr double kDefaultFloorThickness = 30.0;

}  // namespace

CPlFloor::CPlFloor()
{
    LocalCoords.Selected = 0;
    Reset(nullptr);
}

void CPlFloor::Reset(CPlProject* project)
{
    Parts.clear();
    PartCount = 0;
    const CPlOptions& options = *CPlOptions::GetInstance();
    FloorAppear.Reset();
    FloorAppear.FromText(options.FloorAppear, nullptr);
    WallsColor = static_cast<uint32_t>(options.DefWallColor);
    WallsContour = 0xEF404040;
    Walls3DAppear.Reset();
    Walls3DAppear.color = 0xFFFFFF;
    WallExtAppear.Reset();
    WallExtAppear.color = 0xFFFFFF;
    SetDefaultSizes(1.0);
    double width = 500.0, depth = 300.0;
    if (project) {
        width = project->Width;
        depth = project->Height;
        project->ApplyFloorDefaults(*this);
    }
    RoomWalls.MakeRectangle(width, depth, WallThickness, WallZHeight);
    RoomWalls.holes.clear();
    RoomWalls.appearances.clear();
    ViewLayers.Reset();
    FloorPlanDef.Items.clear();
    LocalCoords.Origins.clear();
    for (int i = 0; i < 4; ++i) {
        PrintArea[i] = 0.0;
        BkgScanRect[i] = 0.0;
    }
    PrintAreaFlag = false;
    BkgScanFile.Clear();
}

void CPlFloor::SetDefaultSizes(double divisor)
{
    WallThickness = kPlDefaultWallThickness;
    WallZHeight = kPlDefaultWallHeight;
    FloorThickness = kDefaultFloorThickness;
    if (divisor != 1.0) {
        WallThickness /= divisor;
        WallZHeight /= divisor;
        FloorThickness /= divisor;
    }
}

void CPlFloor::Save(CPlIniWriter& writer)
{
    writer.WriteSection("Floor");
    writer.WriteString("FloorAppear", FloorAppear.ToText(&writer));
    writer.WriteString("WallsColor", CPlStringW::FormatHex(WallsColor, 6, true));
    writer.WriteString("WallsContour", CPlStringW::FormatHex(WallsContour, 6, true));
    writer.WriteString("Walls3DAppear", Walls3DAppear.ToText(&writer));
    writer.WriteString("WallExtAppear", WallExtAppear.ToText(&writer));
    writer.WriteDouble("WallThickness", WallThickness);
    writer.WriteDouble("WallZHeight", WallZHeight);
    writer.WriteDouble("FloorThickness", FloorThickness);
    CPlStringW area;
    for (double number : PrintArea) {
        area += FormatDoubleW(number);
        area += u'|';
    }
    area += PrintAreaFlag ? u"1" : u"0";
    writer.WriteString("PrintArea", area);
    if (!BkgScanFile.IsEmpty()) {
        CPlStringW scan;
        for (double number : BkgScanRect) {
            scan += FormatDoubleW(number);
            scan += u'|';
        }
        CPlStringW path = BkgScanFile;
        scan += writer.MapFileName(path, EPlFileKind::Picture);
        writer.WriteString("BkgScan", scan);
    }
    if (!RoomWalls.isDefaultRoom)
        RoomWalls.Save(writer, "RoomWalls");
    FloorPlanDef.Save(writer, "FloorPlanDef");
    ViewLayers.Save(writer, "ViewLayers");
    LocalCoords.Save(writer, "LocalCoords");
    int number = 0;
    for (CPlPart& part : Parts) {
        if (!part.Present)
            continue;
        CPlStringA section;
        section.Format("Part%d", ++number);
        part.Save(writer, section, false, nullptr);
    }
    writer.WriteSection("EndFloor");
}

void CPlFloor::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    auto color = [&](uint32_t current) {
        return static_cast<uint32_t>(CPlIniFileReader::ValueToInt(value, static_cast<int>(current)));
    };
    if (key == "Color") {
        FloorAppear.color = color(FloorAppear.color);
    } else if (key == "FloorAppear") {
        FloorAppear.FromText(value, &reader);
    } else if (key == "WallsColor") {
        WallsColor = color(WallsColor);
    } else if (key == "WallsContour") {
        WallsContour = color(WallsContour);
    } else if (key == "WallsColor3D") {
        Walls3DAppear.color = color(Walls3DAppear.color);
    } else if (key == "Walls3DAppear") {
        Walls3DAppear.FromText(value, &reader);
    } else if (key == "WallsExtColor") {
        WallExtAppear.color = color(WallExtAppear.color);
    } else if (key == "WallExtAppear") {
        WallExtAppear.FromText(value, &reader);
    } else if (key == "WallThickness") {
        WallThickness = ScanPlanNumber(value, WallThickness);
    } else if (key == "WallZHeight") {
        WallZHeight = ScanPlanNumber(value, WallZHeight);
    } else if (key == "FloorThickness") {
        FloorThickness = ScanPlanNumber(value, FloorThickness);
    } else if (key == "PrintArea") {
        // Only a complete value changes the area; the numbers are read in the "C" form.
        double numbers[4];
        int flag = 0;
        CPlStringTokenizer tokens(value, u'|');
        int read = 0;
        for (; read < 5 && tokens.HasMoreTokens(); ++read) {
            CPlStringW token = tokens.NextToken();
            if (read < 4) {
                double number = ScanDoubleDef(token, -1.0);
                if (number == -1.0 && ScanDoubleDef(token, 1.0) == 1.0)
                    break;
                numbers[read] = number;
            } else {
                int parsed = token.ToInt(-0x7FFFFFFF);
                if (parsed == -0x7FFFFFFF && token.ToInt(0) == 0)
                    break;
                flag = parsed;
            }
        }
        if (read == 5) {
            for (int i = 0; i < 4; ++i)
                PrintArea[i] = PlanNumberOr(numbers[i], PrintArea[i]);
            PrintAreaFlag = flag > 0;
        }
    } else if (key == "BkgScan") {
        CPlStringTokenizer tokens(value, u'|');
        for (int index = 0; tokens.HasMoreTokens() && index < 5; ++index) {
            CPlStringW token = tokens.NextToken();
            if (index < 4)
                BkgScanRect[index] = ScanPlanNumber(token, 0.0);
            else
                BkgScanFile = token;  // mapped when the section ends
        }
    }
}

void CPlFloor::LoadSection(CPlIniFileReader& reader, CPlProject* project)
{
    Reset(project);
    while (!reader.SectionName.IsEmpty()) {
        const CPlStringA name = reader.SectionName;
        if (name == "Floor") {
            FloorThickness = -1.0;
            reader.ReadSection(this);
            double width = project ? project->Width : 500.0;
            double depth = project ? project->Height : 300.0;
            RoomWalls.MakeRectangle(width, depth, WallThickness, WallZHeight);
            if (FloorThickness < 0.0) {
                FloorThickness = kDefaultFloorThickness;
                if (project)
                    FloorThickness /= UnitCentimetres(project->UnitIndex);
            }
            if (!BkgScanFile.IsEmpty())
                BkgScanFile = reader.MapFileName(BkgScanFile, EPlFileKind::Picture);
        } else if (name == "EndFloor") {
            reader.ReadSection(nullptr);
            break;
        } else if (name == "RoomWalls") {
            RoomWalls.defaultWallThickness = WallThickness;
            RoomWalls.defaultWallHeight = IntegerOrDefault(WallZHeight, RoomWalls.defaultWallHeight);
            reader.ReadSection(&RoomWalls);
            RoomWalls.RemoveUnusedAppearances();
        } else if (name == "ViewLayers") {
            reader.ReadSection(&ViewLayers);
        } else if (name == "FloorPlanDef") {
            reader.ReadSection(&FloorPlanDef);
        } else if (name == "LocalCoords") {
            reader.ReadSection(&LocalCoords);
        } else if (project && name == "Viewpoints") {
            reader.ReadSection(&project->Viewpoints);
        } else if (project && name == "Attachments") {
            reader.ReadSection(&project->Attachments);
        } else if (name.Left(4) == "Part") {
            int index = 0;
            AddPart(&index, true);
            CPlPart& part = Parts[index];
            part.LoadFromReader(reader);
            if (reader.FileVersion < 400 && part.LibObjID > 0
                && static_cast<size_t>(part.LibObjID) < LibraryPartDefaults.size()) {
                const SPlLibraryPartDefault& def = LibraryPartDefaults[part.LibObjID];
                if (part.AppearFill.transparency == 0)
                    part.AppearFill.transparency = def.transparency;
                if (part.EmissiveColor == 0)
                    part.EmissiveColor = def.emissiveColor;
            }
            if (part.Layer < 0 || part.Layer >= ViewLayers.GetCount())
                part.Layer = 0;
        } else {
            reader.ReadSection(nullptr);
        }
    }
    GroupSubParts();
}

bool CPlFloor::FreeSearchStartHolds() const
{
    return m_freeSearchSlots != nullptr && m_freeSearchSlots == Parts.data() && m_freeSearchSlotCount == Parts.size()
        && m_freeSearchFreedCount == CPlPresentFlag::FreedCount();
}

void CPlFloor::KeepFreeSearchStart(size_t start)
{
    m_freeSearchStart = start;
    m_freeSearchSlots = Parts.data();
    m_freeSearchSlotCount = Parts.size();
    m_freeSearchFreedCount = CPlPresentFlag::FreedCount();
}

CPlPart* CPlFloor::AddPart(int* index, bool forceAppend)
{
    const bool startHolds = FreeSearchStartHolds();
    if (!forceAppend) {
        // The slot handed out last may still be free: the search starts at it.
        for (size_t i = startHolds ? m_freeSearchStart : 0; i < Parts.size(); ++i) {
            if (!Parts[i].Present) {
                if (index)
                    *index = static_cast<int>(i);
                Parts[i].ResetToDefaults();
                KeepFreeSearchStart(i);
                return &Parts[i];
            }
        }
    }
    // Growing moves the slots (free ones among them) but frees none.
    const size_t end = Parts.size();
    // A new object starts at its defaults.
    Parts.emplace_back();
    PartCount = static_cast<int>(Parts.size());
    if (index)
        *index = PartCount - 1;
    if (!forceAppend)
        KeepFreeSearchStart(end);
    else if (startHolds)
        KeepFreeSearchStart(m_freeSearchStart);
    return &Parts.back();
}

void CPlFloor::ReserveParts(size_t more)
{
    Parts.reserve(Parts.size() + more);
}

CPlPart* CPlFloor::FindPartAtPoint(int x, int y, bool rectangle)
{
    for (CPlPart& part : Parts) {
        if (part.Present && part.HitTest(x, y, 1.0, rectangle, -1.0))
            return &part;
    }
    return nullptr;
}

void CPlFloor::InvalidatePartCaches()
{
    for (CPlPart& part : Parts) {
        if (part.Present)
            part.InvalidateCache();
    }
}

void CPlFloor::GroupSubParts()
{
    // A text that names members after their owner ("Part3.1") tells every object's place
    // by its section name, top-level objects included: the number pass below is only for
    // flat older texts, and must not take an object whose number is merely stale.
    bool namedText = false;
    for (const CPlPart& part : Parts)
        namedText = namedText || (part.Present && part.IsLoadedMember());
    std::vector<bool> placedByName(Parts.size(), false);
    for (size_t i = 0; i < Parts.size(); ++i)
        placedByName[i] = namedText && !Parts[i].LoadedSection.IsEmpty();
    // Members read from sections named after their owner find it by name; the slots
    // stay where they are.
    GroupLoadedMembers(Parts);
    // Pass 1: the members of flat texts by the complex object's number; 0 is the number
    // of an object that belongs to none.
    int current = -1;
    for (size_t i = 0; i < Parts.size(); ++i) {
        CPlPart& part = Parts[i];
        if (!part.Present || placedByName[i])
            continue;
        if (part.Type == EPlPartType::Complex) {
            current = static_cast<int>(i);
        } else if (current >= 0 && part.GroupID != 0 && part.GroupID == Parts[current].GroupID) {
            Parts[current].SubParts.push_back(part);
            part.Present = false;
        }
    }
    // Pass 2: compact and number the complex objects.
    int k = -1, n = 0;
    for (size_t i = 0; i < Parts.size(); ++i) {
        if (!Parts[i].Present)
            continue;
        if (Parts[i].Type == EPlPartType::Complex) {
            Parts[i].PropagateDefaultsToSubParts();
            Parts[i].GroupID = ++n;
        }
        ++k;
        if (static_cast<size_t>(k) != i) {
            Parts[k] = std::move(Parts[i]);
            Parts[i].Present = false;
        }
    }
    Parts.resize(static_cast<size_t>(k + 1));
    PartCount = k + 1;
}
