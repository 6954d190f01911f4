// The project file: the Room section, both file forms, and the working folder.
#include <cstdio>

#include "project/floor.h"
#include "project/project.h"
#include "project/referenced_file_check.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_helpers.h"
#include "foundation/file_refs.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/program_folders.h"
#include "foundation/progress_scope.h"
#include "foundation/string_tokenizer.h"

namespace {

// The leading numbers of "a|b|c..." read in the "C" form, up to the first that cannot
// be read; the count read.
int ScanBarNumbers(const CPlStringW& value, double* numbers, int count)
{
    CPlStringTokenizer tokens(value, u'|');
    int read = 0;
    while (read < count && tokens.HasMoreTokens()) {
        CPlStringW token = tokens.NextToken();
        double first = ScanDoubleDef(token, -1.0);
        if (first == -1.0 && ScanDoubleDef(token, 1.0) == 1.0)
            break;
        numbers[read++] = first;
    }
    return read;
}

CPlStringW WithoutFinalSlash(const CPlStringW& folder)
{
    if (!folder.IsEmpty() && folder.CharAt(folder.Length() - 1) == u'/')
        return folder.Left(folder.Length() - 1);
    return folder;
}

}  // namespace

void CPlProject::WriteRoom(CPlIniWriter& writer)
{
    writer.WriteSection("Room");
    writer.WriteInt("FileVersion", kFileVersion);
    writer.WriteString("Encoding", u"utf-8");
    writer.WriteDouble("Width", Width);
    writer.WriteDouble("Height", Height);
    writer.WriteString("GridColor", CPlStringW::FormatHex(GridColor, 6, true));
    writer.WriteDouble("GridSize", GridSize);
    writer.WriteInt("GridLineStyle", GridLineStyle);
    writer.WriteDouble("GroundPosZ", GroundPosZ);
    writer.WriteString("GroundAppear", GroundAppear.ToText(&writer));
    writer.WriteString("SkyColor", CPlStringW::FormatHex(SkyColor, 6, true));
    writer.WriteInt("SubUnitMoves", SubUnitMoves ? 1 : 0);
    writer.WriteInt("DecimalPrecision", DecimalPrecision);
    writer.WriteInt("InchesPrecision", InchesPrecision);
    if (UserCoord)
        writer.WriteInt("UserCoord", 1);
    int unit = UnitIndex >= 0 && UnitIndex < kPlUnitCount ? UnitIndex : kPlUnitCm;
    writer.WriteString("Unit", CPlStringW(CPlStringA(UnitShortNames[unit])));
    if (BaseZoom != 1.0)
        writer.WriteDouble("BaseZoom", BaseZoom);
    CPlStringW margins;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            margins += u'|';
        margins += FormatDoubleW(SpaceAround[i]);
    }
    writer.WriteString("SpaceAround", margins);
    const std::pair<const char*, const CPlStringW*> texts[] = {
        {"PrintSetup", &PrintSetup}, {"PrintTitle", &PrintTitle},         {"PrintNote1", &PrintNote1},
        {"PrintNote2", &PrintNote2}, {"PrintTitleFont", &PrintTitleFont}, {"PrintNotesFont", &PrintNotesFont}};
    for (const auto& [key, text] : texts) {
        if (!text->IsEmpty())
            writer.WriteString(key, *text);
    }
    writer.WriteString("CaptionFont", CaptionFont.ToText());
    writer.WriteString("CaptionPrintFont", CaptionPrintFont.ToText());
    writer.WriteInt("CurrentFloor", CurrentFloor);
}

bool CPlProject::Save(const CPlStringW& path, bool compressed)
{
    CPlStringW innerPath;
    std::unique_ptr<CPlIniWriter> writer;
    if (compressed) {
        innerPath = MakeUniqueFileName(GetProjUnpackFolder() + u"project.mvp");
        if (innerPath.IsEmpty())
            return false;
        writer = std::make_unique<CPlCompressIniWriter>(path, innerPath, kFileVersion, this);
    } else {
        writer = std::make_unique<CPlIniWriter>(path);
    }
    bool ok = writer->IsOpen();
    writer->SetFileNameMapper(this);
    if (ok) {
        WriteRoom(*writer);
        Viewpoints.Save(*writer, "Viewpoints");
        Attachments.Save(*writer, "Attachments");
        for (auto& floor : Floors)
            floor->Save(*writer);
        ok = writer->Close();
    }
    writer.reset();
    if (!innerPath.IsEmpty())
        CurrentAppHelper()->DeleteFile(innerPath);
    if (ok)
        Modified = false;
    return ok;
}

bool CPlProject::Load(const CPlStringW& path, bool inner)
{
    // A failed open leaves this project as it was: the file is read into a fresh project.
    CPlProject loaded;
    const bool read = loaded.LoadFile(path, inner);
    m_loadFailure = loaded.m_loadFailure;
    if (!read) {
        if (!inner)
            loaded.DeleteTempFolder();
        return false;
    }
    loaded.CopyTo(*this);
    return true;
}

bool CPlProject::LoadFile(const CPlStringW& path, bool inner)
{
    Reset();
    m_loadFailure = SPlLoadFailure();
    CPlIniFileReader reader(path, 0);
    if (!reader.IsOpen()) {
        m_loadFailure.fault = EPlLoadFault::Unreadable;
        return false;
    }
    reader.SourceKind = kPlSourceProject;
    WorkingFolder = path.ExtractFolder();
    const CPlStringW unpackRoot = GetProjUnpackFolder();
    // Every referenced file is checked, also in a package's text, whose references the
    // next save would embed; only a file read from outside has them copied.
    reader.SetFileNameMapper(this);
    m_copyReferencedFiles = false;
    if (!inner && !IsPathInFolder(WorkingFolder, unpackRoot)) {
        // Created exclusively, so that two running editors never share a folder.
        CPlStringW folder = MakeUniqueFolderName(unpackRoot + path.ExtractFileName());
        if (folder.IsEmpty()) {
            WorkingFolder.Clear();
            m_loadFailure.fault = EPlLoadFault::NoWorkingFolder;
            return false;
        }
        WorkingFolder = folder + u"/";
        m_copyReferencedFiles = true;
    }
    reader.ReadFirstSection();
    // Every project file, plain or package, has its "[Room]"; a file without one is no
    // project, and opening it as an empty one would let Save overwrite it.
    bool hasRoom = false;
    while (!reader.SectionName.IsEmpty()) {
        const CPlStringA name = reader.SectionName;
        if (name == "Room") {
            hasRoom = true;
            reader.ReadSection(this);
            if (IsPackage)
                return ReadPackage(path);
            if (Width <= 0.0)
                Width = 1.0;
            if (Height <= 0.0)
                Height = 1.0;
            if (ZoomRefused)
                BaseZoom = UnitDefaultScale(UnitIndex);
            if (reader.FileVersion < 702)
                GridLineStyle = 1;
            Floors.front()->LoadSection(reader, this);
        } else if (name == "Viewpoints") {
            reader.ReadSection(&Viewpoints);
        } else if (name == "Attachments") {
            reader.ReadSection(&Attachments);
        } else if (name == "Floor") {
            Floors.push_back(std::make_unique<CPlFloor>());
            Floors.back()->LoadSection(reader, this);
        } else {
            reader.ReadSection(nullptr);
        }
    }
    if (!hasRoom) {
        m_loadFailure.fault = EPlLoadFault::NoProject;
        return false;
    }
    return true;
}

bool CPlProject::ReadPackage(const CPlStringW& path)
{
    // The extractor checks every entry name and size, so a package writes only plain
    // file names inside the working folder.
    CPlCompressIniReader extractor;
    bool extracted;
    {
        CPlProgressScope unpacking(0.0, 0.5);
        extracted = extractor.Extract(path, WorkingFolder);
    }
    if (!extracted) {
        m_loadFailure.fault = EPlLoadFault::Package;
        m_loadFailure.package = extractor.GetFault();
        m_loadFailure.entry = extractor.GetFaultEntry();
        return false;
    }
    const CPlStringW innerPath = extractor.GetProjectTextPath();
    const CPlStringW folder = WorkingFolder;
    CPlProgressScope reading(0.5, 1.0);
    // The text's references may name the entries as the package names them.
    m_package = &extractor;
    const bool read = LoadFile(innerPath, true);
    m_package = nullptr;
    if (!read)
        return false;
    WorkingFolder = folder;
    return true;
}

void CPlProject::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    auto colour = [&](uint32_t& field) {
        field = static_cast<uint32_t>(CPlIniFileReader::ValueToInt(value, static_cast<int>(field)));
    };
    auto whole = [&](int32_t& field) { field = CPlIniFileReader::ValueToInt(value, field); };
    // Sizes and positions: a number beyond plan numbers leaves the field.
    auto real = [&](double& field) { field = ScanPlanNumber(value, field); };
    if (key == "FileVersion") {
        reader.FileVersion = value.ToInt(1);
        if (reader.FileVersion > kFileVersion) {
            CPlLocalize* texts = CPlLocalize::GetInstance();
            // Opened at start-up, the project's warning would lie under the splash.
            CurrentAppHelper()->CloseStartupSplash();
            CurrentAppHelper()->ShowMessageBox(
                texts->GetMessageText(32,
                                      u"The file was created using a higher version of Mirvale.\n"
                                      u"The room and objects can be incorrect!"),
                texts->GetMessageText(33, u"Warning"), 4, nullptr);
        }
    } else if (key == "Encoding") {
        reader.SetCodePage(CodePageFromEncodingName(value.CStr()));
    } else if (key == "Compression") {
        IsPackage = value == u"zlib";
    } else if (key == "Color") {
        colour(DefFloorColor);
    } else if (key == "WallsColor") {
        colour(DefWallsColor);
    } else if (key == "WallsColor3D") {
        colour(DefWallsColor3D);
    } else if (key == "WallThickness") {
        real(DefWallThickness);
    } else if (key == "WallZHeight") {
        real(DefWallZHeight);
    } else if (key == "GroundColor") {
        colour(GroundAppear.color);
    } else if (key == "SubUnitMoves") {
        SubUnitMoves = CPlIniFileReader::ValueToInt(value, SubUnitMoves ? 1 : 0) > 0;
    } else if (key == "UserCoord") {
        UserCoord = CPlIniFileReader::ValueToInt(value, UserCoord ? 1 : 0) > 0;
    } else if (key == "Unit") {
        SetUnitName(CPlStringA(value));
    } else if (key == "GroundAppear") {
        GroundAppear.FromText(value, &reader);
    } else if (key == "SpaceAround") {
        double numbers[4];
        int read = ScanBarNumbers(value, numbers, 4);
        for (int i = 0; i < read; ++i)
            SpaceAround[i] = PlanNumberOr(numbers[i], SpaceAround[i]);
        if (read > 0 && read < 4) {
            for (int i = 1; i < 4; ++i)
                SpaceAround[i] = SpaceAround[0];
        }
    } else if (key == "3DStart") {
        double numbers[3];
        if (ScanBarNumbers(value, numbers, 3) < 3 || !IsPlanNumber(numbers[0]) || !IsPlanNumber(numbers[1])) {
            numbers[0] = Width * 0.5;
            numbers[1] = Height * 0.5;
            numbers[2] = 0.0;
        }
        CPlStringW caption = CPlLocalize::GetInstance()->GetMessageText(49, u"Start");
        Viewpoints.Viewpoints.push_back(
            CPlViewpoint({numbers[0], numbers[1]}, numbers[2], 0.0, true, true, 0, caption));
    } else if (key == "CaptionFont") {
        CaptionFont.FromText(value);
        CaptionPrintFont = CaptionFont;
    } else if (key == "CaptionPrintFont") {
        CaptionPrintFont.FromText(value);
    } else if (key == "PrintSetup") {
        PrintSetup = value;
    } else if (key == "PrintTitle") {
        PrintTitle = value;
    } else if (key == "PrintNote1") {
        PrintNote1 = value;
    } else if (key == "PrintNote2") {
        PrintNote2 = value;
    } else if (key == "PrintTitleFont") {
        PrintTitleFont = value;
    } else if (key == "PrintNotesFont") {
        PrintNotesFont = value;
    } else if (key == "Width") {
        real(Width);
    } else if (key == "Height") {
        real(Height);
    } else if (key == "GridColor") {
        colour(GridColor);
    } else if (key == "GridSize") {
        real(GridSize);
    } else if (key == "GridLineStyle") {
        whole(GridLineStyle);
    } else if (key == "GroundPosZ") {
        real(GroundPosZ);
    } else if (key == "SkyColor") {
        colour(SkyColor);
    } else if (key == "DecimalPrecision") {
        whole(DecimalPrecision);
    } else if (key == "InchesPrecision") {
        whole(InchesPrecision);
    } else if (key == "BaseZoom") {
        // Zero or a scale no zoom command reaches would open an empty plan at "0%".
        const double zoom = CPlIniFileReader::ValueToDouble(value, BaseZoom);
        if (zoom >= kPlMinZoom && zoom <= kPlMaxZoom)
            BaseZoom = zoom;
        else
            ZoomRefused = true;
    } else if (key == "CurrentFloor") {
        whole(CurrentFloor);
    }
}

bool CPlProject::MapStoredFileName(CPlStringW& path, const CPlStringW& storedName, const CPlStringW& folder,
                                   EPlFileKind kind)
{
    // A name found missing before is not looked for in every case again: a project may
    // name it from thousands of objects.
    path = ResolveStoredPath(storedName, folder);
    if (MissingFiles.count(path) != 0)
        return true;
    path = FindStoredFile(storedName, folder);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (m_package != nullptr && !helper->FileExists(path)) {
        const CPlStringW entry = m_package->FindEntry(storedName);
        if (!entry.IsEmpty())
            path = entry;
    }
    if (!helper->FileExists(path)) {
        MissingFiles.emplace(path, storedName);
        return true;
    }
    // A package carries its own files: a name that leads out of it names the receiver's
    // files, which the next save would carry away to whoever gets it then.
    if (m_package != nullptr && IsRegularFile(path) && !IsFileInsideFolder(path, WorkingFolder)
        && !IsBuiltInTexture(path)) {
        if (!IsRefused(path))
            RefuseReference(path, kind, storedName, "Load", "outside the package");
        return true;
    }
    if (AdmitReferencedFile(path, kind, storedName, "Load") && m_copyReferencedFiles)
        path = ImportFileToTemp(path);
    return true;
}

bool CPlProject::MapFileNameForStore(CPlStringW& storedName, const CPlStringW& fullPath, const CPlStringW& folder)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (const auto missing = MissingFiles.find(fullPath); missing != MissingFiles.end()) {
        if (helper->FileExists(fullPath))
            return false;
        storedName = missing->second;
        return true;
    }
    for (const SPlRefusedFile& refused : RefusedFiles) {
        if (refused.path == fullPath && !refused.storedName.IsEmpty()) {
            storedName = refused.storedName;
            return true;
        }
    }
    for (const auto& [source, copy] : ImportedFiles) {
        if (copy == fullPath && helper->FileExists(source)) {
            storedName = MakeStoredPath(source, folder);
            return true;
        }
    }
    return false;
}

bool CPlProject::IsRefused(const CPlStringW& path) const
{
    for (const SPlRefusedFile& refused : RefusedFiles) {
        if (refused.path == path)
            return true;
    }
    return false;
}

void CPlProject::RefuseReference(const CPlStringW& path, EPlFileKind kind, const CPlStringW& storedName,
                                 const char* action, const char* reason)
{
    RefusedFiles.push_back({path, kind, storedName});
    LogPrintf("%s - Referenced file refused (%s): %s\n", action, reason, WideToUtf8(path).c_str());
}

bool CPlProject::AdmitReferencedFile(const CPlStringW& path, EPlFileKind kind, const CPlStringW& storedName,
                                     const char* action)
{
    // The project's own files, and names of no plain file, are nothing to take in: a
    // stored name is outside data, and a device or a pipe would never end or would block.
    if (path.Length() <= 2 || IsFileInsideFolder(path, WorkingFolder) || !IsRegularFile(path))
        return true;
    // The program's own textures are no other program's secrets, wherever it is installed.
    if (FindImportedCopy(path) != nullptr || IsBuiltInTexture(path))
        return true;
    for (const SPlRefusedFile& refused : RefusedFiles) {
        if (refused.path == path && refused.kind == kind)
            return false;
    }
    const char* refusal = ReferencedFileRefusal(path, kind);
    if (refusal == nullptr)
        return true;
    RefuseReference(path, kind, storedName, action, refusal);
    return false;
}

bool CPlProject::MayCarryFile(const CPlStringW& path, EPlFileKind kind)
{
    // Whatever reached the project since it was read (a paste, a merge, a library
    // object) is checked here too: a package takes in only what its reference says.
    if (!IsRegularFile(path))
        return false;
    if (FindImportedCopy(path) != nullptr)
        return true;
    if (IsRefused(path))
        return false;
    return AdmitReferencedFile(path, kind, CPlStringW(), "Save");
}

void CPlProject::CreateTempFolder()
{
    if (!WorkingFolder.IsEmpty())
        return;
    CPlStringW folder = MakeUniqueFolderName(GetProjUnpackFolder() + u"NewProj");
    if (!folder.IsEmpty())
        WorkingFolder = folder + u"/";
}

CPlStringW CPlProject::GetTempFolder()
{
    CreateTempFolder();
    return WorkingFolder;
}

CPlStringW CPlProject::ImportFileToTemp(const CPlStringW& path)
{
    if (path.Length() <= 2)
        return path;
    CreateTempFolder();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (WorkingFolder.IsEmpty() || IsPathInFolder(path, WorkingFolder) || !helper->FileExists(path)
        || !IsRegularFile(path))
        return path;
    if (const CPlStringW* copy = FindImportedCopy(path))
        return *copy;
    CPlStringW target = WorkingFolder + path.ExtractFileName();
    bool reuse = false;
    if (helper->FileExists(target)) {
        reuse = FilesEqual(path, target);
        if (!reuse) {
            target = MakeUniqueFileName(target);
            if (target.IsEmpty())
                return path;
        }
    }
    if (!reuse && !helper->CopyFile(path, target))
        return path;
    ImportedFiles.emplace_back(path, target);
    return target;
}

const CPlStringW* CPlProject::FindImportedCopy(const CPlStringW& source) const
{
    for (const auto& [imported, copy] : ImportedFiles) {
        if (imported == source)
            return &copy;
    }
    return nullptr;
}

void CPlProject::DeleteTempFolder()
{
    CPlStringW folder = WithoutFinalSlash(WorkingFolder);
    if (!folder.IsEmpty() && IsPathInFolder(folder, GetProjUnpackFolder()))
        DeleteFolderFiles(folder);
}
