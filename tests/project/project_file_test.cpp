// Saving and opening projects in both file forms, and the working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <vector>

#include "foundation/compress_ini.h"
#include "foundation/file_refs.h"
#include "foundation/log_file.h"
#include "foundation/program_folders.h"
#include "tests/platform/irregular_entries.h"
#include "tests/project/project_test_support.h"

using namespace mirvale_test;
namespace fs = std::filesystem;

namespace {

class ProjectFileTest : public DocumentTest {
protected:
    std::string UnpackRoot() const { return root.Path() + "/local/Mirvale/ProjUnpack"; }
    // The folders below the unpack root.
    std::vector<std::string> WorkingFolders() const
    {
        std::vector<std::string> folders;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(UnpackRoot(), error)) {
            if (entry.is_directory())
                folders.push_back(entry.path().filename().string());
        }
        return folders;
    }
    // Loads a plain project text written to the scratch folder.
    bool LoadText(CPlProject& project, const std::string& text, const std::string& name = "in.mvp")
    {
        WriteBytes(root / name, text);
        return project.Load(Wide(root / name));
    }
    // The section names of a file, in order.
    static std::vector<std::string> Sections(const std::string& bytes)
    {
        std::vector<std::string> names;
        size_t at = 0;
        while ((at = bytes.find("\r\n[", at)) != std::string::npos) {
            size_t end = bytes.find(']', at);
            names.push_back(bytes.substr(at + 3, end - at - 3));
            at = end;
        }
        return names;
    }
};

}  // namespace

TEST_F(ProjectFileTest, NewProjectSavesPlainInTheWrittenOrder)
{
    CPlProject project;
    std::string path = root / "new.mvp";
    ASSERT_TRUE(project.Save(Wide(path), false));
    std::string bytes = FileBytes(path);
    ASSERT_EQ(bytes.substr(0, 5), "\xEF\xBB\xBF\r\n");
    EXPECT_EQ(Sections(bytes),
              (std::vector<std::string>{"Room", "Viewpoints", "Attachments", "Floor", "FloorPlanDef", "ViewLayers",
                                        "LocalCoords", "EndFloor"}));
    size_t room = bytes.find("[Room]\r\n");
    std::string roomKeys = bytes.substr(room + 8, bytes.find("\r\n\r\n", room) - room - 6);
    EXPECT_EQ(roomKeys.substr(0, 16), "FileVersion=720\r");
    std::vector<std::string> keys;
    for (size_t at = 0; at < roomKeys.size();) {
        size_t end = roomKeys.find("\r\n", at);
        keys.push_back(roomKeys.substr(at, roomKeys.find('=', at) - at));
        at = end + 2;
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"FileVersion", "Encoding", "Width", "Height", "GridColor", "GridSize",
                                        "GridLineStyle", "GroundPosZ", "GroundAppear", "SkyColor", "SubUnitMoves",
                                        "DecimalPrecision", "InchesPrecision", "Unit", "SpaceAround", "CaptionFont",
                                        "CaptionPrintFont", "CurrentFloor"}));
    EXPECT_NE(bytes.find("SpaceAround=60|60|60|60\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("CurrentFloor=0\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Layer00=1|\r\n"), std::string::npos);
    EXPECT_FALSE(project.IsModified());

    CPlProject reopened;
    ASSERT_TRUE(reopened.Load(Wide(path)));
    std::string again = root / "again.mvp";
    ASSERT_TRUE(reopened.Save(Wide(again), false));
    EXPECT_EQ(FileBytes(again), bytes);
}

TEST_F(ProjectFileTest, FurnishedProjectRoundTripsByteIdenticallyInBothForms)
{
    CPlProject project;
    BuildSampleProject(project);
    const CPlStringW photo = Wide(WritePicture("photo.png", 4, 4, 1, 2, 3));
    for (bool compressed : {false, true}) {
        // A plain file names the picture relative to itself, and a reopened project points
        // at its working copy: only the package stores the same name on every save.
        if (compressed)
            project.Attachments.Items.push_back({photo, {310, 95.5}, 270, 0, u"Kitchen from the door"});
        std::string first = root / (compressed ? "first.pkg.mvp" : "first.mvp");
        std::string second = root / (compressed ? "second.pkg.mvp" : "second.mvp");
        ASSERT_TRUE(project.Save(Wide(first), compressed));
        CPlProject reopened;
        ASSERT_TRUE(reopened.Load(Wide(first)));
        ASSERT_EQ(reopened.GetFloorCount(), 2);
        EXPECT_EQ(reopened.GetFloor(0)->PartCount, 7);
        EXPECT_EQ(reopened.GetFloor(0)->RoomWalls.wallCount, 5);
        EXPECT_EQ(reopened.GetFloor(1)->FloorPlanDef.Items.size(), 1u);
        ASSERT_TRUE(reopened.Save(Wide(second), compressed));
        EXPECT_EQ(FileBytes(second), FileBytes(first)) << compressed;
        reopened.DeleteTempFolder();
    }
}

// Types are stored by keyword: every type comes back as itself and saves the same bytes
// again, and a keyword of no type (or a bare number) is read as a rectangle.
TEST_F(ProjectFileTest, EveryObjectTypeRoundTripsByteIdentically)
{
    CPlProject project;
    project.Reset();
    CPlFloor& ground = *project.GetFloor(0);
    std::vector<EPlPartType> types;
    for (EPlPartType type : EnumMembers<EPlPartType>()) {
        CPlPart& part = AddObject(ground, type, 20.0 + 30.0 * EnumNumber(type), 100, 25, 20, u"");
        types.push_back(type);
        if (type == EPlPartType::Complex) {
            // A complex object without members is not kept; opening numbers them from 1.
            part.GroupID = 1;
            CPlPart member;
            member.Present = true;
            member.Width = 500;
            member.Height = 400;
            part.SubParts.push_back(member);
        }
    }
    const std::string first = root / "types.mvp";
    const std::string second = root / "types-again.mvp";
    ASSERT_TRUE(project.Save(Wide(first), false));
    const std::string bytes = FileBytes(first);
    for (EPlPartType type : types)
        EXPECT_NE(bytes.find("\r\nType=" + Narrow(CPlPart::TypeKeyword(type)) + "\r\n"), std::string::npos)
            << Narrow(CPlPart::TypeKeyword(type));

    CPlProject reopened;
    ASSERT_TRUE(reopened.Load(Wide(first)));
    std::vector<EPlPartType> read;
    for (const CPlPart& part : reopened.GetFloor(0)->Parts) {
        if (part.Present)
            read.push_back(part.Type);
    }
    EXPECT_TRUE(read == types) << "types read back differ";
    ASSERT_TRUE(reopened.Save(Wide(second), false));
    EXPECT_EQ(FileBytes(second), bytes);
    reopened.DeleteTempFolder();

    for (const char* unknown : {"Cupboard", "7", "-1", ""}) {
        std::string text = bytes;
        const std::string door = "\r\nType=Door\r\n";
        text.replace(text.find(door), door.size(), "\r\nType=" + std::string(unknown) + "\r\n");
        CPlProject odd;
        ASSERT_TRUE(LoadText(odd, text, "odd.mvp")) << unknown;
        int rectangles = 0;
        for (const CPlPart& part : odd.GetFloor(0)->Parts)
            rectangles += part.Present && part.Type == EPlPartType::Rectangle ? 1 : 0;
        EXPECT_EQ(rectangles, 2) << unknown;
        odd.DeleteTempFolder();
    }
}

TEST_F(ProjectFileTest, RoomSectionReadingRules)
{
    CPlProject project;
    ASSERT_TRUE(LoadText(project, "[Room]\r\nFileVersion=720\r\nSpaceAround=25\r\nWidth=-5\r\nHeight=0\r\n"));
    for (double margin : project.SpaceAround)
        EXPECT_EQ(margin, 25.0);
    EXPECT_EQ(project.Width, 1.0);
    EXPECT_EQ(project.Height, 1.0);

    for (const auto& [version, style] : std::vector<std::pair<int, int>>{{700, 1}, {702, 2}, {0, 1}}) {
        CPlProject grid;
        std::string text = "[Room]\r\nGridLineStyle=2\r\n";
        if (version)
            text = "[Room]\r\nFileVersion=" + std::to_string(version) + "\r\nGridLineStyle=2\r\n";
        ASSERT_TRUE(LoadText(grid, text));
        EXPECT_EQ(grid.GridLineStyle, style) << version;
    }

    CPlProject start;
    ASSERT_TRUE(LoadText(start, "[Room]\r\nFileVersion=720\r\n3DStart=100|200|90\r\n"));
    ASSERT_EQ(start.Viewpoints.Viewpoints.size(), 1u);
    EXPECT_EQ(Narrow(start.Viewpoints.Viewpoints[0].Caption), "Start");
    EXPECT_EQ(start.Viewpoints.Viewpoints[0].Position.x, 100.0);
    EXPECT_EQ(start.Viewpoints.Viewpoints[0].Position.y, 200.0);
    EXPECT_EQ(start.Viewpoints.Viewpoints[0].Heading, 90.0);
    CPlProject centre;
    ASSERT_TRUE(LoadText(centre, "[Room]\r\nFileVersion=720\r\n3DStart=100\r\n"));
    ASSERT_EQ(centre.Viewpoints.Viewpoints.size(), 1u);
    EXPECT_EQ(centre.Viewpoints.Viewpoints[0].Position.x, 250.0);
    EXPECT_EQ(centre.Viewpoints.Viewpoints[0].Position.y, 150.0);
    EXPECT_EQ(centre.Viewpoints.Viewpoints[0].Heading, 0.0);

    CPlProject capitals;
    ASSERT_TRUE(LoadText(capitals, "[Room]\r\nFileVersion=720\r\nCompression=ZLIB\r\nWidth=640\r\n"));
    EXPECT_FALSE(capitals.IsPackage);
    EXPECT_EQ(capitals.Width, 640.0);

    CPlProject older;
    ASSERT_TRUE(LoadText(older, "[Room]\r\nFileVersion=600\r\nColor=0x123456\r\nWallThickness=24\r\n"));
    EXPECT_EQ(older.GetFloor(0)->FloorAppear.color, 0x123456u);
    EXPECT_EQ(older.GetFloor(0)->WallThickness, 24.0);

    CPlProject furlong;
    ASSERT_TRUE(LoadText(furlong, "[Room]\r\nUnit=furlong\r\n"));
    EXPECT_EQ(furlong.UnitIndex, kPlUnitCm);
}

TEST_F(ProjectFileTest, MissingFloorThicknessIsThirtyCentimetresInTheUnit)
{
    for (const auto& [unit, thickness] :
         std::vector<std::pair<const char*, double>>{{"mm", 300}, {"m", 0.3}, {"cm", 30}}) {
        CPlProject project;
        ASSERT_TRUE(LoadText(project,
                             std::string("[Room]\r\nFileVersion=720\r\nUnit=") + unit
                                 + "\r\n\r\n[Floor]\r\nWallThickness=5\r\n\r\n[EndFloor]\r\n"));
        EXPECT_DOUBLE_EQ(project.GetFloor(0)->FloorThickness, thickness) << unit;
    }
}

// A wall height far beyond any whole number of centimetres is no height the walls of the
// floor can take: they keep their default height rather than an undefined conversion.
TEST_F(ProjectFileTest, WallHeightBeyondTheIntRangeLeavesTheWallsDefaultHeight)
{
    CPlProject plain;
    ASSERT_TRUE(LoadText(plain,
                         "[Room]\r\nFileVersion=720\r\n\r\n[Floor]\r\nWallZHeight=x\r\n\r\n"
                         "[RoomWalls]\r\n\r\n[EndFloor]\r\n"));
    for (const char* height : {"2.6e51", "-2.6e51", "2147483648", "1e308"}) {
        CPlProject project;
        ASSERT_TRUE(LoadText(project,
                             std::string("[Room]\r\nFileVersion=720\r\n\r\n[Floor]\r\nWallZHeight=") + height
                                 + "\r\n\r\n[RoomWalls]\r\n\r\n[EndFloor]\r\n"));
        EXPECT_EQ(project.GetFloor(0)->RoomWalls.defaultWallHeight, plain.GetFloor(0)->RoomWalls.defaultWallHeight)
            << height;
    }
    CPlProject project;
    ASSERT_TRUE(LoadText(project,
                         "[Room]\r\nFileVersion=720\r\n\r\n[Floor]\r\nWallZHeight=300.7\r\n\r\n"
                         "[RoomWalls]\r\n\r\n[EndFloor]\r\n"));
    EXPECT_EQ(project.GetFloor(0)->RoomWalls.defaultWallHeight, 300);
}

TEST_F(ProjectFileTest, MissingFileFailsWithoutWorkingFolderAndKeepsTheProject)
{
    CPlProject project;
    project.Width = 777;
    EXPECT_FALSE(project.Load(Wide(root / "nothing.mvp")));
    EXPECT_EQ(project.Width, 777.0);
    EXPECT_TRUE(WorkingFolders().empty());
}

TEST_F(ProjectFileTest, FailedSaveKeepsOldFileAndModifiedFlag)
{
    CPlProject project;
    project.Modified = true;
    EXPECT_FALSE(project.Save(Wide(root / "no/such/folder/x.mvp"), false));
    EXPECT_FALSE(project.Save(Wide(root / "no/such/folder/x.mvp"), true));
    EXPECT_TRUE(project.IsModified());
}

TEST_F(ProjectFileTest, PackageCarriesTextureIntoFreshWorkingFolder)
{
    std::string texture = WritePicture("oak.png", 8, 8, 10, 20, 30);
    CPlProject project;
    project.GetFloor(0)->FloorAppear.texture = Wide(texture);
    std::string package = root / "pkg.mvp";
    ASSERT_TRUE(project.Save(Wide(package), true));
    EXPECT_FALSE(fs::exists(UnpackRoot() + "/project.mvp"));
    project.DeleteTempFolder();

    fs::create_directories(root / "elsewhere");
    fs::rename(package, root / "elsewhere/pkg.mvp");
    fs::remove(texture);
    CPlProject opened;
    ASSERT_TRUE(opened.Load(Wide(root / "elsewhere/pkg.mvp")));
    std::string copy = Narrow(opened.GetFloor(0)->FloorAppear.texture);
    EXPECT_EQ(copy.rfind(Narrow(opened.WorkingFolder), 0), 0u) << copy;
    EXPECT_EQ(fs::path(copy).filename(), "oak.png");
    EXPECT_EQ(FileBytes(copy).size(), fs::file_size(copy));
    EXPECT_GT(fs::file_size(copy), 0u);
    EXPECT_FALSE(opened.IsPackage);
    EXPECT_FALSE(fs::exists(UnpackRoot() + "/project.mvp"));
    opened.DeleteTempFolder();
    EXPECT_FALSE(fs::exists(Narrow(opened.WorkingFolder)));
}

TEST_F(ProjectFileTest, PackageWithoutLowerCaseProjectTextFails)
{
    // A package whose only text entry is named ".MVP", and one with no text at all.
    for (const char* name : {"PROJECT.MVP", "notes.txt"}) {
        std::string inner = "[Room]\r\nFileVersion=720\r\nWidth=640\r\n";
        std::string bytes = "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n[File]\r\nName="
            + std::string(name) + "\r\nDataSize=" + std::to_string(inner.size()) + "\r\n" + inner + "\r\n\r\n";
        CPlProject project;
        project.Width = 123;
        EXPECT_FALSE(LoadText(project, bytes, "bad.mvp")) << name;
        EXPECT_EQ(project.LoadFailure().fault, EPlLoadFault::Package) << name;
        EXPECT_EQ(project.LoadFailure().package, EPlPackageFault::NoProjectText) << name;
        EXPECT_EQ(project.Width, 123.0);
    }
    EXPECT_TRUE(WorkingFolders().empty());
}

// Every project file, plain or package, begins its project with "[Room]": any other file
// fails as one that holds no project, leaving the project and no working folder behind.
TEST_F(ProjectFileTest, FilesWithoutARoomSectionHoldNoProject)
{
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"a long line without an end", std::string(1 << 20, 'x')},
        {"a text file", "Shopping list\r\nmilk\r\n[eggs\r\n"},
        {"room keys outside a section", "Width=640\r\nHeight=480\r\n"},
        {"floor sections only", "[Floor]\r\nWallThickness=5\r\n\r\n[RoomWalls]\r\nCount=0\r\n[EndFloor]\r\n"},
        {"a picture", FileBytes(std::string(MIRVALE_TEST_DATA_DIR) + "/fuzz/picture_loader/rgb.jpg")},
        {"an empty file", ""},
        {"a room section named in capitals", "[ROOM]\r\nWidth=640\r\n"},
    };
    for (const auto& [rule, bytes] : rows) {
        CPlProject project;
        project.Width = 123;
        EXPECT_FALSE(LoadText(project, bytes, "notes.mvp")) << rule;
        EXPECT_EQ(project.LoadFailure().fault, EPlLoadFault::NoProject) << rule;
        EXPECT_EQ(project.Width, 123.0) << rule;
    }
    EXPECT_TRUE(WorkingFolders().empty());
    // The smallest project is its Room section.
    CPlProject project;
    ASSERT_TRUE(LoadText(project, "[Room]\r\nWidth=640\r\n"));
    EXPECT_EQ(project.Width, 640.0);
    EXPECT_EQ(project.LoadFailure().fault, EPlLoadFault::None);
    project.DeleteTempFolder();
}

TEST_F(ProjectFileTest, ImportCopiesEachDistinctFileOnce)
{
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    fs::create_directories(root / "c");
    WriteBytes(root / "a/t.png", "first");
    WriteBytes(root / "b/t.png", "second");
    WriteBytes(root / "c/t.png", "first");
    CPlProject project;
    CPlStringW a = project.ImportFileToTemp(Wide(root / "a/t.png"));
    CPlStringW b = project.ImportFileToTemp(Wide(root / "b/t.png"));
    CPlStringW c = project.ImportFileToTemp(Wide(root / "c/t.png"));
    EXPECT_EQ(Narrow(a), Narrow(project.WorkingFolder) + "t.png");
    EXPECT_NE(a, b);
    EXPECT_EQ(FileBytes(Narrow(b)), "second");
    EXPECT_EQ(a, c);
    EXPECT_EQ(project.ImportFileToTemp(Wide(root / "a/t.png")), a);
    EXPECT_EQ(project.ImportFileToTemp(a), a);
    EXPECT_EQ(Narrow(project.ImportFileToTemp(Wide(root / "gone.png"))), root / "gone.png");
    EXPECT_EQ(project.ImportedFiles.size(), 3u);
    EXPECT_EQ(fs::path(Narrow(project.WorkingFolder)).parent_path().filename().string().substr(0, 7), "NewProj");
    project.DeleteTempFolder();
}

TEST_F(ProjectFileTest, LoadingTwiceMakesASecondWorkingFolder)
{
    CPlProject project;
    ASSERT_TRUE(project.Save(Wide(root / "twice.mvp"), false));
    CPlProject first, second;
    ASSERT_TRUE(first.Load(Wide(root / "twice.mvp")));
    ASSERT_TRUE(second.Load(Wide(root / "twice.mvp")));
    EXPECT_NE(first.WorkingFolder, second.WorkingFolder);
    EXPECT_EQ(WorkingFolders().size(), 2u);
}

// The bundled sample project is written by this code; MIRVALE_WRITE_SAMPLE=1 rewrites it.
TEST_F(ProjectFileTest, BundledSampleProjectIsCurrent)
{
    CPlProject project;
    BuildSampleProject(project);
    std::string fresh = root / "sample.mvp";
    ASSERT_TRUE(project.Save(Wide(fresh), false));
    std::string bundled = std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/projects/sample.mvp";
    if (const char* write = std::getenv("MIRVALE_WRITE_SAMPLE"); write && std::string(write) == "1") {
        fs::create_directories(fs::path(bundled).parent_path());
        fs::copy_file(fresh, bundled, fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(FileBytes(bundled), FileBytes(fresh));
    CPlProject opened;
    ASSERT_TRUE(opened.Load(Wide(bundled)));
    EXPECT_EQ(opened.GetFloorCount(), 2);
}

namespace {

// Counts the message boxes instead of showing them.
class CountingHelper : public ScratchHelper {
public:
    using ScratchHelper::ScratchHelper;
    int ShowMessageBox(const CPlStringW& text, const CPlStringW&, int flags, void*) override
    {
        ++boxes;
        lastText = text;
        lastFlags = flags;
        splashClosedBeforeBox = splashCloses > 0;
        return 0;
    }
    void CloseStartupSplash() override { ++splashCloses; }
    int splashCloses = 0;
    bool splashClosedBeforeBox = false;
    int boxes = 0;
    int lastFlags = 0;
    CPlStringW lastText;
};

}  // namespace

TEST_F(ProjectFileTest, NewerVersionWarnsOncePerRoomSectionAndStillLoads)
{
    CountingHelper counting(root);
    SetAppHelperCallback(&counting);
    ResetDataFolderCache();
    CPlProject project;
    ASSERT_TRUE(LoadText(project, "[Room]\r\nFileVersion=721\r\nWidth=640\r\n"));
    EXPECT_EQ(counting.boxes, 1);
    EXPECT_EQ(counting.lastFlags, 4);
    EXPECT_TRUE(counting.splashClosedBeforeBox) << "the start-up splash covers the warning";
    EXPECT_EQ(project.Width, 640.0);

    // The package header and its inner text each warn.
    std::string inner = "[Room]\r\nFileVersion=721\r\nWidth=320\r\n";
    std::string bytes =
        "[Room]\r\nFileVersion=721\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n[File]\r\nName=project.mvp\r\n"
        "DataSize="
        + std::to_string(inner.size()) + "\r\n" + inner + "\r\n\r\n";
    counting.boxes = 0;
    CPlProject packaged;
    ASSERT_TRUE(LoadText(packaged, bytes, "newer.mvp"));
    EXPECT_EQ(counting.boxes, 2);
    EXPECT_EQ(packaged.Width, 320.0);
    SetAppHelperCallback(&helper);
    ResetDataFolderCache();
}

TEST_F(ProjectFileTest, ReferencesToDevicesAreNotCopied)
{
    CPlProject project;
    ASSERT_TRUE(LoadText(project, "[Room]\r\nFileVersion=720\r\n\r\n[Attachments]\r\nItem0=/dev/zero|x\r\n"));
    ASSERT_EQ(project.Attachments.Items.size(), 1u);
    EXPECT_EQ(Narrow(project.Attachments.Items[0].File), "/dev/zero");
    EXPECT_TRUE(project.ImportedFiles.empty());
}

// A texture that names a pipe, folder, link loop or device is a missing texture: both
// file forms save at once, keep the reference and carry the rest.
TEST_F(ProjectFileTest, TexturesThatAreNoRegularFileSaveAsMissingOnes)
{
    fs::create_directories(root / "odd");
    IrregularEntries odd(root / "odd");
    const std::string oak = WritePicture("oak.png", 8, 8, 10, 20, 30);
    for (const auto& entry : odd.All()) {
        SCOPED_TRACE(entry.kind);
        CPlProject project;
        ASSERT_TRUE(LoadText(project,
                             "[Room]\r\nFileVersion=720\r\n[Floor]\r\nFloorAppear=" + entry.path
                                 + "||0|1|0|0|-1|\r\nWallZHeight=250\r\n[Part1]\r\nType=Rectangle\r\n"
                                   "AppearFill="
                                 + oak + "||0|1|0|0|-1|\r\n[EndFloor]\r\n"));
        EXPECT_EQ(Narrow(project.GetFloor(0)->FloorAppear.texture), entry.path);
        ASSERT_TRUE(project.Save(Wide(root / "odd.mvp"), false));
        ASSERT_TRUE(project.Save(Wide(root / "odd-package.mvp"), true));
        // The text names the working folder's copy of the picture; the package carries it.
        for (const char* saved : {"odd.mvp", "odd-package.mvp"}) {
            CPlProject opened;
            ASSERT_TRUE(opened.Load(Wide(root / saved))) << saved;
            EXPECT_EQ(Narrow(opened.GetFloor(0)->FloorAppear.texture), entry.path) << saved;
            const std::string carried = Narrow(opened.GetFloor(0)->Parts[0].AppearFill.texture);
            EXPECT_EQ(fs::path(carried).filename(), "oak.png") << saved;
            EXPECT_EQ(FileBytes(carried), FileBytes(oak)) << saved;
            opened.DeleteTempFolder();
        }
        project.DeleteTempFolder();
    }
    EXPECT_FALSE(odd.PipeWasOpened());
}

namespace {

// Files a shared project may name: a private file, and one real file of each kind.
class ReferencedFilesTest : public ProjectFileTest {
protected:
    void SetUp() override
    {
        ProjectFileTest::SetUp();
        fs::create_directories(root / "private");
        fs::create_directories(root / "media");
        secret = root.Write("private/secret.key", "PRIVATE-KEY-BYTES");
        picture = WritePicture("media/oak.png", 4, 4, 10, 20, 30);
        sound = root.Write("media/bell.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(24, '\0'));
        prototype = root.Write("media/chair.wrl", "#VRML V2.0 utf8\nPROTO Chair [] { Group {} }\n");
    }
    // A project text whose first floor holds the sections.
    static std::string ProjectText(const std::string& sections)
    {
        return "[Room]\r\nFileVersion=720\r\n\r\n[Floor]\r\n\r\n" + sections + "\r\n[EndFloor]\r\n";
    }
    static std::string Part(int number, const std::string& keys)
    {
        return "[Part" + std::to_string(number) + "]\r\nType=Rectangle\r\n" + keys + "\r\n";
    }
    // The files of the project's working folder.
    static std::vector<std::string> WorkingFiles(const CPlProject& project)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Narrow(project.WorkingFolder), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string secret, picture, sound, prototype;
};

}  // namespace

TEST_F(ReferencedFilesTest, OnlyFilesOfTheKeysKindAreCopiedAndCarried)
{
    // Each key once with the private file and once with a real file of its kind; a
    // picture named as a sound is not a sound.
    const std::string text =
        ProjectText("BkgScan=0|0|100|100|" + secret + "\r\n\r\n" + Part(1, "Texture=" + secret)
                    + Part(2, "Texture=" + picture) + Part(3, "SoundClip=" + secret + "\r\nWrlProto=" + secret)
                    + Part(4, "SoundClip=" + sound + "\r\nWrlProto=" + prototype)
                    + Part(5, "SoundClip=" + WritePicture("media/chime.png", 2, 2, 1, 1, 1)));
    CPlProject project;
    ASSERT_TRUE(LoadText(project, text));
    const CPlFloor& floor = *project.GetFloor(0);
    ASSERT_EQ(floor.PartCount, 5);
    const std::string folder = Narrow(project.WorkingFolder);
    EXPECT_EQ(Narrow(floor.BkgScanFile), secret);
    EXPECT_EQ(Narrow(floor.Parts[0].AppearFill.texture), secret);
    EXPECT_EQ(Narrow(floor.Parts[1].AppearFill.texture), folder + "oak.png");
    EXPECT_EQ(Narrow(floor.Parts[2].SoundClip), secret);
    EXPECT_EQ(Narrow(floor.Parts[2].WrlProto), secret);
    EXPECT_EQ(Narrow(floor.Parts[3].SoundClip), folder + "bell.wav");
    EXPECT_EQ(Narrow(floor.Parts[3].WrlProto), folder + "chair.wrl");
    EXPECT_EQ(Narrow(floor.Parts[4].SoundClip), root / "media/chime.png");
    EXPECT_EQ(WorkingFiles(project), (std::vector<std::string>{"bell.wav", "chair.wrl", "oak.png"}));

    // The next package save keeps the refused references as names and embeds none of them.
    const std::string package = root / "shared.mvp";
    ASSERT_TRUE(project.Save(Wide(package), true));
    const std::string bytes = FileBytes(package);
    EXPECT_EQ(bytes.find("Name=secret.key"), std::string::npos);
    EXPECT_EQ(bytes.find("PRIVATE-KEY-BYTES"), std::string::npos);
    for (const char* name : {"Name=oak.png\r\n", "Name=bell.wav\r\n", "Name=chair.wrl\r\n"})
        EXPECT_NE(bytes.find(name), std::string::npos) << name;
    EXPECT_EQ(WorkingFiles(project), (std::vector<std::string>{"bell.wav", "chair.wrl", "oak.png"}));

    CPlProject reopened;
    ASSERT_TRUE(reopened.Load(Wide(package)));
    EXPECT_EQ(Narrow(reopened.GetFloor(0)->Parts[0].AppearFill.texture), secret);
    EXPECT_EQ(Narrow(reopened.GetFloor(0)->Parts[1].AppearFill.texture), Narrow(reopened.WorkingFolder) + "oak.png");
    project.DeleteTempFolder();
    reopened.DeleteTempFolder();
}

TEST_F(ReferencedFilesTest, PackageTextNamingOutsideFilesCannotCarryThemAway)
{
    // A package made elsewhere whose text names a private file by an absolute path and by
    // a relative one that climbs out of the working folder.
    const std::string climbing = "../../../../private/secret.key";
    const std::string inner = ProjectText(Part(1, "Texture=" + secret) + Part(2, "Texture=" + climbing));
    const std::string bytes = "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n[File]\r\n"
                              "Name=project.mvp\r\nDataSize="
        + std::to_string(inner.size()) + "\r\n" + inner + "\r\n\r\n";
    CPlProject project;
    ASSERT_TRUE(LoadText(project, bytes, "received.mvp"));
    ASSERT_EQ(project.GetFloor(0)->PartCount, 2);
    EXPECT_TRUE(fs::equivalent(Narrow(project.GetFloor(0)->Parts[1].AppearFill.texture), secret));

    const std::string package = root / "resent.mvp";
    ASSERT_TRUE(project.Save(Wide(package), true));
    const std::string saved = FileBytes(package);
    EXPECT_EQ(saved.find("Name=secret.key"), std::string::npos);
    EXPECT_EQ(saved.find("PRIVATE-KEY-BYTES"), std::string::npos);
    project.DeleteTempFolder();
}

TEST_F(ReferencedFilesTest, NothingIsTakenFromHiddenFoldersOfTheHome)
{
    EnvironmentGuard environment;
    const std::string home = root / "home";
    environment.Set("HOME", home);
    fs::create_directories(home + "/.cache/thumbnails");
    fs::create_directories(home + "/Pictures");
    fs::copy_file(picture, home + "/.cache/thumbnails/last.png");
    fs::copy_file(picture, home + "/Pictures/wall.png");
    fs::copy_file(picture, home + "/.face.png");
    // Through a link, and through ".." out of a visible folder.
    fs::create_symlink(home + "/.cache/thumbnails/last.png", home + "/Pictures/linked.png");
    // The program's own textures, installed below the home's hidden data folder.
    const CPlStringW builtIn = GetBuiltInTexturesFolder();
    const std::string installed = home + "/.local/share/mirvale/textures";
    fs::create_directories(installed);
    fs::copy_file(picture, installed + "/oak.png");
    SetBuiltInTexturesFolder(Wide(installed));
    struct SRestored {
        CPlStringW folder;
        ~SRestored() { SetBuiltInTexturesFolder(folder); }
    } restored{builtIn};
    const std::vector<std::pair<std::string, bool>> cases{
        {"{$BT}/oak.png", true},
        {home + "/Pictures/wall.png", true},
        {home + "/.cache/thumbnails/last.png", false},
        {home + "/.face.png", false},
        {home + "/Pictures/linked.png", false},
        {home + "/Pictures/../.cache/thumbnails/last.png", false},
    };
    for (const auto& [path, copied] : cases) {
        CPlProject project;
        ASSERT_TRUE(LoadText(project, ProjectText(Part(1, "Texture=" + path)), "home.mvp"));
        const std::string texture = Narrow(project.GetFloor(0)->Parts[0].AppearFill.texture);
        EXPECT_EQ(texture.rfind(Narrow(project.WorkingFolder), 0) == 0, copied) << path;
        EXPECT_EQ(WorkingFiles(project).size(), copied ? 1u : 0u) << path;
        project.DeleteTempFolder();
    }
}

TEST_F(ReferencedFilesTest, EachRefusedReferenceIsLoggedOnce)
{
    const std::string log = root / "mverrlog.txt";
    OpenLogFile(Wide(log));
    CPlProject project;
    ASSERT_TRUE(LoadText(
        project,
        ProjectText(Part(1, "Texture=" + secret) + Part(2, "Texture=" + secret) + Part(3, "Texture=" + picture))));
    CloseLogFile();
    const std::string lines = FileBytes(log);
    size_t count = 0;
    for (size_t at = lines.find(secret); at != std::string::npos; at = lines.find(secret, at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << lines;
    EXPECT_NE(lines.find("not a picture"), std::string::npos) << lines;
    EXPECT_EQ(lines.find(picture), std::string::npos) << lines;
    project.DeleteTempFolder();
}

TEST_F(ProjectFileTest, RoomSizesAndStartPositionsBeyondPlanNumbersKeepTheirDefaults)
{
    struct Row {
        const char* lines;
        double width, height, startX, startY;
    };
    const Row rows[] = {
        {"Width=600\r\nHeight=1e70\r\n", 600, 300, 300, 150},
        {"Width=-1e70\r\nHeight=400\r\n", 500, 400, 250, 200},
        {"Width=600\r\nHeight=45555555555555555555555555555555555555555555555555555555555555555555500\r\n", 600, 300,
         300, 150},
        {"Width=1e11\r\nHeight=400\r\n", 1e11, 400, 5e10, 200},
        {"Width=600\r\nHeight=400\r\n3DStart=1e70|0|0\r\n", 600, 400, 300, 200},
        {"Width=600\r\nHeight=400\r\n3DStart=10|-1e300|45\r\n", 600, 400, 300, 200},
        {"Width=600\r\nHeight=400\r\n3DStart=10|20|45\r\n", 600, 400, 10, 20},
    };
    for (const Row& row : rows) {
        CPlProject project;
        ASSERT_TRUE(LoadText(project, std::string("[Room]\r\nFileVersion=720\r\n") + row.lines)) << row.lines;
        EXPECT_EQ(project.Width, row.width) << row.lines;
        EXPECT_EQ(project.Height, row.height) << row.lines;
        if (project.Viewpoints.Viewpoints.empty())
            continue;
        EXPECT_EQ(project.Viewpoints.Viewpoints[0].Position.x, row.startX) << row.lines;
        EXPECT_EQ(project.Viewpoints.Viewpoints[0].Position.y, row.startY) << row.lines;
    }
    // The viewpoints' own section: a position or height beyond plan numbers reads as 0.
    CPlProject viewpoints;
    ASSERT_TRUE(LoadText(viewpoints,
                         "[Room]\r\nFileVersion=720\r\n[Viewpoints]\r\nVP0=A|1e70|20|-1e300|90|1|0|0|0\r\n"
                         "VP1=B|15|25|120|0|1|0|0|0\r\n"));
    ASSERT_EQ(viewpoints.Viewpoints.Viewpoints.size(), 2u);
    EXPECT_EQ(viewpoints.Viewpoints.Viewpoints[0].Position.x, 0.0);
    EXPECT_EQ(viewpoints.Viewpoints.Viewpoints[0].Position.y, 20.0);
    EXPECT_EQ(viewpoints.Viewpoints.Viewpoints[0].Height, 0.0);
    EXPECT_EQ(viewpoints.Viewpoints.Viewpoints[1].Position.x, 15.0);
    EXPECT_EQ(viewpoints.Viewpoints.Viewpoints[1].Height, 120.0);
}

// Numbers at the ends of the double range: what the reader takes is what the writer
// writes, so a second save gives the bytes of the first, and every number of the file is
// short and unsigned at zero.
TEST_F(ProjectFileTest, ExtremeNumbersReadBackAsTheyWereSaved)
{
    const std::string text = "[Room]\r\nFileVersion=720\r\nWidth=-0\r\nHeight=4.9e-324\r\nGridSize=1e308\r\n"
                             "[Floor]\r\nWallZHeight=1e308\r\nWallThickness=2.2250738585072014e-308\r\n"
                             "FloorThickness=-1e-320\r\nBkgScan=1e308|-0|-1e-9|5|x.png\r\n"
                             "PrintArea=1e308|-0|4.9e-324|9223372036854775808|1\r\n"
                             "FloorAppear=||0|1|0|0|-1|1e308|-0|4.9e-324|-1e308|5|6|0xFFFFFF|\r\n"
                             "[LocalCoords]\r\nCoord0=Corner|1e308|-0|0\r\n"
                             "[FloorPlanDef]\r\nRoom1=Hall|0xFFFFFF|0xFFFFFF|1e308|-0|4.9e-324|5|0|||\r\n"
                             "[Part1]\r\nType=Rectangle\r\nWidth=4.9e-324\r\nHeight=-0\r\nZHeight=1e308\r\n"
                             "PosX=9223372036854775808\r\nPosY=-2147483649\r\nRotation=-1e-300\r\n"
                             "[EndFloor]\r\n";
    CPlProject first;
    ASSERT_TRUE(LoadText(first, text));
    EXPECT_EQ(first.Width, 1.0);
    EXPECT_EQ(first.Height, 1.0);
    const CPlFloor& floor = *first.GetFloor(0);
    EXPECT_EQ(floor.WallZHeight, 265.0);
    EXPECT_EQ(floor.WallThickness, 0.0);
    EXPECT_FALSE(std::signbit(floor.FloorThickness));
    const CPlPart& part = floor.Parts.at(0);
    EXPECT_EQ(part.Width, 0.0);
    EXPECT_EQ(part.ZHeight, 100.0);
    EXPECT_EQ(part.PosX, 100.0);
    EXPECT_EQ(part.PosY, -2147483649.0);
    ASSERT_TRUE(first.Save(Wide(root / "first.mvp"), false));
    const std::string saved = FileBytes(root / "first.mvp");

    CPlProject second;
    ASSERT_TRUE(second.Load(Wide(root / "first.mvp")));
    ASSERT_TRUE(second.Save(Wide(root / "second.mvp"), false));
    EXPECT_EQ(FileBytes(root / "second.mvp"), saved);
    EXPECT_FALSE(std::regex_search(saved, std::regex("[0-9]{20}"))) << saved;
    EXPECT_FALSE(std::regex_search(saved, std::regex("(=|\\|)-0(\\.0+)?(\\||\r)"))) << saved;
    first.DeleteTempFolder();
    second.DeleteTempFolder();
}

// A door of no size keeps the colour chosen for it through loading and saving.
TEST_F(ProjectFileTest, SampleDoorOfNoSizeKeepsItsColour)
{
    std::string sample = FileBytes(std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/projects/sample.mvp");
    const size_t door = sample.find("Type=Door");
    ASSERT_NE(door, std::string::npos);
    sample.replace(sample.find("Width=90", door), 8, "Width=0");
    sample.replace(sample.find("Height=10", door), 9, "Height=0");
    CPlProject project;
    ASSERT_TRUE(LoadText(project, sample));
    ASSERT_TRUE(project.Save(Wide(root / "door.mvp"), false));
    CPlProject reopened;
    ASSERT_TRUE(reopened.Load(Wide(root / "door.mvp")));
    const CPlPart& part = reopened.GetFloor(0)->Parts.at(0);
    ASSERT_EQ(part.Type, EPlPartType::Door);
    EXPECT_EQ(part.AppearFill.color, 0xD9FFFFu);
    EXPECT_EQ(part.Width, 0.0);
    project.DeleteTempFolder();
    reopened.DeleteTempFolder();
}

TEST_F(ProjectFileTest, BaseZoomOutsideTheZoomRangeIsRefusedForTheUnitsScale)
{
    struct Row {
        const char* lines;
        double zoom;
        bool refused;
    };
    const Row rows[] = {
        {"BaseZoom=0\r\n", 1.0, true},
        {"BaseZoom=1e-300\r\n", 1.0, true},
        {"BaseZoom=-2\r\n", 1.0, true},
        {"BaseZoom=1e9\r\n", 1.0, true},
        {"Unit=mm\r\nBaseZoom=0\r\n", 0.1, true},
        {"BaseZoom=0\r\nUnit=m\r\n", 100.0, true},
        {"BaseZoom=0.0025\r\n", 0.0025, false},
        {"BaseZoom=10000\r\n", 10000.0, false},
        {"Unit=\"\r\nBaseZoom=2\r\n", 2.0, false},
        {"BaseZoom=abc\r\n", 1.0, false},
    };
    for (const Row& row : rows) {
        CPlProject project;
        ASSERT_TRUE(LoadText(project, std::string("[Room]\r\nFileVersion=720\r\n") + row.lines)) << row.lines;
        EXPECT_EQ(project.BaseZoom, row.zoom) << row.lines;
        EXPECT_EQ(project.ZoomRefused, row.refused) << row.lines;
    }
    // A project read after a refused one starts afresh.
    CPlProject project;
    ASSERT_TRUE(LoadText(project, "[Room]\r\nFileVersion=720\r\nBaseZoom=0\r\n"));
    ASSERT_TRUE(LoadText(project, "[Room]\r\nFileVersion=720\r\nBaseZoom=2\r\n"));
    EXPECT_FALSE(project.ZoomRefused);
    EXPECT_EQ(project.BaseZoom, 2.0);
}

namespace {

// A package as another program wrote it, kept among the package reader's fuzz seeds.
std::string CraftedPackage(const std::string& name)
{
    return FileBytes(std::string(MIRVALE_TEST_DATA_DIR) + "/fuzz/compress_ini/" + name);
}

std::string TextureBytes()
{
    return FileBytes(std::string(MIRVALE_TEST_DATA_DIR) + "/fuzz/picture_loader/rgb.jpg");
}

// The files of a package unpacked into the folder, and its project text.
std::map<std::string, std::string> Unpacked(const std::string& package, const std::string& folder, std::string& text)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    CPlCompressIniReader reader;
    std::map<std::string, std::string> files;
    if (!reader.Extract(Wide(package), Wide(folder)))
        return files;
    for (const CPlStringW& file : reader.GetExtractedFiles())
        files[fs::path(Narrow(file)).filename().string()] = FileBytes(Narrow(file));
    text = FileBytes(Narrow(reader.GetProjectTextPath()));
    return files;
}

}  // namespace

// The text of a package names its textures as the system that wrote it found them: in
// another case, through "..", by the entry's name with its folder, the first of two
// entries of one name. Each is found, and every save carries it under the name it has in
// the working folder; a texture the package does not hold keeps its name as it was.
TEST_F(ProjectFileTest, PackageTextFindsItsEntriesAsTheirSystemNamedThem)
{
    struct SRow {
        const char* package;
        const char* floorTexture;  // the name in the working folder
        const char* partTexture;  // the same, or the name a missing texture keeps
    };
    const SRow rows[] = {
        {"texture_named_in_other_case.mvp", "tex_oak.jpg", "GONE.JPG"},
        {"texture_named_through_dot_dot.mvp", "oak.jpg", "oak.jpg"},
        {"entry_in_subfolder.mvp", "Tex.JPG", nullptr},
        {"entry_name_repeated.mvp", "tex.jpg", nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.package);
        WriteBytes(root / "in.mvp", CraftedPackage(row.package));
        CPlProject project;
        ASSERT_TRUE(project.Load(Wide(root / "in.mvp")));
        const std::string folder = Narrow(project.WorkingFolder);
        const CPlFloor& floor = *project.GetFloor(0);
        EXPECT_EQ(Narrow(floor.FloorAppear.texture), folder + row.floorTexture);
        EXPECT_EQ(FileBytes(Narrow(floor.FloorAppear.texture)), TextureBytes());

        const std::string first = root / "first.mvp";
        ASSERT_TRUE(project.Save(Wide(first), true));
        std::string text;
        const auto files = Unpacked(first, root / "unpacked", text);
        ASSERT_EQ(files.count(row.floorTexture), 1u);
        EXPECT_EQ(files.at(row.floorTexture), TextureBytes());
        EXPECT_EQ(files.size(), 2u) << "the texture and the project text";
        EXPECT_NE(text.find(std::string("FloorAppear=") + row.floorTexture + "|"), std::string::npos) << text;
        if (row.partTexture != nullptr) {
            EXPECT_NE(text.find(std::string("AppearFill=") + row.partTexture + "|"), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("ProjUnpack"), std::string::npos) << text;

        CPlProject reopened;
        ASSERT_TRUE(reopened.Load(Wide(first)));
        const std::string second = root / "second.mvp";
        ASSERT_TRUE(reopened.Save(Wide(second), true));
        EXPECT_TRUE(FileBytes(second) == FileBytes(first)) << "the second save differs";
        // A plain save names the missing texture as it was read, too.
        ASSERT_TRUE(reopened.Save(Wide(root / "plain.mvp"), false));
        if (row.partTexture != nullptr && std::string(row.partTexture) == "GONE.JPG") {
            EXPECT_NE(FileBytes(root / "plain.mvp").find("AppearFill=GONE.JPG|"), std::string::npos);
        }
        project.DeleteTempFolder();
        reopened.DeleteTempFolder();
    }
}

// A plain project from elsewhere: its textures are found as its system found them and
// copied into the working folder, and a plain save names the user's own files again,
// never the copies that go with the working folder.
TEST_F(ProjectFileTest, PlainSavesNameTheUsersFilesNotTheWorkingCopies)
{
    fs::create_directories(root / "proj");
    const std::string oak = root.Write("proj/oak.jpg", TextureBytes());
    const std::string text = "[Room]\r\nFileVersion=720\r\n\r\n[Floor]\r\nFloorAppear=sub/../oak.jpg||0|\r\n\r\n"
                             "[Part1]\r\nType=Rectangle\r\nAppearFill=OAK.JPG||0|\r\n\r\n"
                             "[Part2]\r\nType=Rectangle\r\nAppearFill=gone/../../missing.jpg||0|\r\n\r\n[EndFloor]\r\n";
    WriteBytes(root / "proj/in.mvp", text);
    CPlProject project;
    ASSERT_TRUE(project.Load(Wide(root / "proj/in.mvp")));
    const std::string copy = Narrow(project.WorkingFolder) + "oak.jpg";
    EXPECT_EQ(Narrow(project.GetFloor(0)->FloorAppear.texture), copy);
    EXPECT_EQ(Narrow(project.GetFloor(0)->Parts[0].AppearFill.texture), copy);
    EXPECT_EQ(FileBytes(copy), TextureBytes());

    const std::vector<std::pair<std::string, std::string>> saves = {
        {root / "proj/again.mvp", "oak.jpg"},
        {root / "elsewhere.mvp", "proj/oak.jpg"},
    };
    for (const auto& [path, name] : saves) {
        ASSERT_TRUE(project.Save(Wide(path), false));
        const std::string saved = FileBytes(path);
        EXPECT_NE(saved.find("FloorAppear=" + name + "|"), std::string::npos) << saved;
        EXPECT_NE(saved.find("AppearFill=" + name + "|"), std::string::npos) << saved;
        EXPECT_NE(saved.find("AppearFill=gone/../../missing.jpg|"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("ProjUnpack"), std::string::npos) << saved;
    }
    // The package carries the copy.
    ASSERT_TRUE(project.Save(Wide(root / "carried.mvp"), true));
    std::string packed;
    EXPECT_EQ(Unpacked(root / "carried.mvp", root / "unpacked", packed).at("oak.jpg"), TextureBytes());
    project.DeleteTempFolder();
}
