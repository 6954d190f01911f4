#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "project/floor.h"
#include "project/project.h"
#include "project/user_library.h"
#include "foundation/file_helpers.h"
#include "tests/project/project_test_support.h"

using namespace mirvale_test;

namespace {

// The scratch services with the user's documents folder in the scratch folder too, and
// every message box recorded.
class LibraryHelper : public ScratchHelper {
public:
    explicit LibraryHelper(const ScratchFolder& root) : ScratchHelper(root), m_documents(root.Path() + "/docs/") { }
    CPlStringW GetDocumentsFolder() override { return Wide(m_documents); }
    int ShowMessageBox(const CPlStringW& text, const CPlStringW& caption, int flags, void*) override
    {
        boxes.push_back(Narrow(text));
        captions.push_back(Narrow(caption));
        return kPlMsgResultOk;
    }
    void CloseStartupSplash() override { ++splashCloses; }

    std::vector<std::string> boxes;
    std::vector<std::string> captions;
    int splashCloses = 0;

private:
    std::string m_documents;
};

class UserLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.Ok());
        m_savedOptions = *CPlOptions::GetInstance();
        m_savedDefaults = LibraryPartDefaults;
        SetAppHelperCallback(&helper);
        ResetDataFolderCache();
    }
    void TearDown() override
    {
        ResetDataFolderCache();
        SetAppHelperCallback(nullptr);
        *CPlOptions::GetInstance() = m_savedOptions;
        LibraryPartDefaults = m_savedDefaults;
    }

    CPlStringW Path(const std::string& name) const { return Wide(root / name); }
    // A library file of the given sections after the usual set-up lines.
    std::string WriteLibrary(const std::string& name, const std::string& body, int version = 720) const
    {
        return root.Write(name, "[LibSetup]\r\nFileVersion=" + std::to_string(version) + "\r\n" + body);
    }

    ScratchFolder root;
    LibraryHelper helper{root};

private:
    CPlOptions m_savedOptions;
    std::vector<SPlLibraryPartDefault> m_savedDefaults;
};

CPlPart& AddLibraryObject(CPlUserLibrary& library, EPlPartType type, const char16_t* caption, double width)
{
    CPlPart& part = *library.AddPart(nullptr, true);
    part.Type = type;
    part.Caption = caption;
    part.Width = width;
    part.Height = width / 2;
    part.Present = true;
    return part;
}

// "Part<n>" sections of the text in order.
std::vector<std::string> SectionNames(const std::string& text)
{
    std::vector<std::string> names;
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
        names.push_back(text.substr(at + 1, text.find(']', at) - at - 1));
    return names;
}

TEST_F(UserLibraryTest, SavedFileHasSetupPagesAndGaplessSectionsAndReloadsByteIdentical)
{
    CPlUserLibrary library;
    library.Pages.push_back(CPlLibraryPage::FromName(u"Kitchen", false));
    library.Pages.push_back(CPlLibraryPage::FromName(u"Bath", false));
    AddLibraryObject(library, EPlPartType::Rectangle, u"Shelf", 80).PosX = 50;
    AddLibraryObject(library, EPlPartType::Circle, u"Stool", 40);
    AddLibraryObject(library, EPlPartType::Rectangle, u"Gone", 10).Present = false;
    CPlPart& group = AddLibraryObject(library, EPlPartType::Complex, u"Set", 100);
    group.GroupID = 1;
    CPlPart member;
    member.Type = EPlPartType::Rectangle;
    member.Present = true;
    member.Width = 500;
    member.GroupID = 1;
    group.SubParts.push_back(member);
    group.SubParts.push_back(member);
    AddLibraryObject(library, EPlPartType::Door, u"Door", 90).UserLibID = 1;

    const CPlStringW first = Path("first.mvl");
    ASSERT_TRUE(library.Save(first, 0));
    const std::string bytes = FileBytes(root / "first.mvl");
    EXPECT_EQ(bytes.substr(0, 5), "\xEF\xBB\xBF\r\n");
    EXPECT_NE(bytes.find("[LibSetup]\r\nFileVersion=720\r\nEncoding=utf-8\r\nPage0=Kitchen\r\nPage1=Bath\r\n"),
              std::string::npos);
    EXPECT_EQ(SectionNames(bytes),
              (std::vector<std::string>{"LibSetup", "Part1", "Part2", "Part3", "Part3.1", "Part3.2", "Part4"}));
    // Top-level objects have no place in a library; members keep theirs.
    const std::string top = bytes.substr(bytes.find("[Part1]"), bytes.find("[Part2]") - bytes.find("[Part1]"));
    EXPECT_EQ(top.find("PosX"), std::string::npos);
    EXPECT_EQ(top.find("Rotation="), std::string::npos);
    const size_t memberAt = bytes.find("[Part3.1]");
    EXPECT_NE(bytes.find("PosX", memberAt), std::string::npos);

    CPlUserLibrary reread;
    reread.Load(first, 0);
    ASSERT_EQ(reread.GetPartCount(), 4);
    EXPECT_EQ(reread.Parts[2].SubParts.size(), 2u);
    ASSERT_TRUE(reread.Save(Path("second.mvl"), 0));
    EXPECT_EQ(FileBytes(root / "second.mvl"), bytes);
}

TEST_F(UserLibraryTest, StartIndexBeyondTheObjectsWritesOnlyTheSetup)
{
    CPlUserLibrary library;
    AddLibraryObject(library, EPlPartType::Rectangle, u"Shelf", 80);
    ASSERT_TRUE(library.Save(Path("a.mvl"), 5));
    EXPECT_EQ(SectionNames(FileBytes(root / "a.mvl")), std::vector<std::string>{"LibSetup"});
}

TEST_F(UserLibraryTest, TopLevelObjectsAreScaledFromTheFileUnitAndLoseTheirPlace)
{
    WriteLibrary(
        "mm.mvl",
        "Unit=mm\r\n"
        "[Part1]\r\nType=Rectangle\r\nWidth=600\r\nHeight=400\r\nZHeight=900\r\nPosX=30\r\nPosY=40\r\nRotation=45\r\n"
        "[Part2]\r\nType=Door\r\nWidth=900\r\nHeight=50\r\nRotation=90\r\n"
        "[Part3]\r\nType=ComplexObject\r\nWidth=1000\r\nHeight=1000\r\nGroupID=4\r\n"
        "[Part3.1]\r\nType=Rectangle\r\nWidth=600\r\nHeight=300\r\nPosX=10\r\nGroupID=4\r\n");
    CPlUserLibrary library;
    library.Load(Path("mm.mvl"), 0);
    ASSERT_EQ(library.GetPartCount(), 3);
    const CPlPart& plain = library.Parts[0];
    EXPECT_DOUBLE_EQ(plain.Width, 60);
    EXPECT_DOUBLE_EQ(plain.Height, 40);
    EXPECT_DOUBLE_EQ(plain.ZHeight, 90);
    EXPECT_EQ(plain.PosX, 0.0);
    EXPECT_EQ(plain.PosY, 0.0);
    EXPECT_EQ(plain.Rotation, 0.0);
    EXPECT_EQ(library.Parts[1].Rotation, 90.0);  // a door keeps its swing side
    EXPECT_DOUBLE_EQ(library.Parts[2].Width, 100);
    ASSERT_EQ(library.Parts[2].SubParts.size(), 1u);
    EXPECT_DOUBLE_EQ(library.Parts[2].SubParts[0].Width, 600);  // members are relative
    EXPECT_DOUBLE_EQ(library.Parts[2].SubParts[0].PosX, 10);
    EXPECT_EQ(library.Pages.size(), 1u);  // a file without pages still gives one
}

TEST_F(UserLibraryTest, NewerFilesWarnOnceExceptTheProgramsOwnLibrary)
{
    WriteLibrary("new.mvl", "[Part1]\r\nType=Rectangle\r\n", 721);
    WriteLibrary("same.mvl", "[Part1]\r\nType=Rectangle\r\n", 720);
    CPlUserLibrary library;
    library.Load(Path("same.mvl"), 0);
    EXPECT_TRUE(helper.boxes.empty());
    library.Load(Path("new.mvl"), 0);
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0],
              "The file was created using a higher version of Mirvale.\nThe room and objects can be incorrect!");
    EXPECT_EQ(helper.captions[0], "Warning");
    EXPECT_EQ(helper.splashCloses, 1);
    EXPECT_EQ(library.GetPartCount(), 1);  // read all the same
    library.Load(Path("new.mvl"), kPlLibLoadBuiltIn);
    EXPECT_EQ(helper.boxes.size(), 1u);
}

TEST_F(UserLibraryTest, ComplexObjectsAreRenumberedAcrossLoadsAndGatherOnlyTheirSections)
{
    const std::string body = "[Part1]\r\nType=ComplexObject\r\nGroupID=0\r\n"
                             "[Part1.1]\r\nType=Rectangle\r\nGroupID=0\r\n"
                             "[Part2]\r\nType=Rectangle\r\nGroupID=0\r\n"
                             "[Part3]\r\nType=ComplexObject\r\nGroupID=9\r\n"
                             "[Part3.1]\r\nType=Circle\r\nGroupID=9\r\n"
                             "[Part3.2]\r\nType=Circle\r\nGroupID=9\r\n"
                             "[Part4]\r\nType=Rectangle\r\nGroupID=5\r\n";
    WriteLibrary("groups.mvl", body);
    CPlUserLibrary library;
    library.Load(Path("groups.mvl"), 0);
    library.Load(Path("groups.mvl"), kPlLibLoadAppend);
    ASSERT_EQ(library.GetPartCount(), 8);
    std::vector<int> groups;
    for (const CPlPart& part : library.Parts) {
        if (part.Type == EPlPartType::Complex)
            groups.push_back(part.GroupID);
    }
    EXPECT_EQ(groups, (std::vector<int>{1, 2, 3, 4}));
    // A complex object without a number takes only its own member, not the plain object.
    EXPECT_EQ(library.Parts[0].SubParts.size(), 1u);
    EXPECT_EQ(library.Parts[1].Type, EPlPartType::Rectangle);
    EXPECT_EQ(library.Parts[2].SubParts.size(), 2u);
    EXPECT_EQ(library.Parts[3].Type, EPlPartType::Rectangle);
}

TEST_F(UserLibraryTest, PageKeysAndTheirDimensionFlagBecomeTheLibrarysPages)
{
    WriteLibrary("pages.mvl", "ObjAddDimensions=0\r\nPage0=Sofas\r\nPage1=Lamps\r\nObjAddDimensions=0\r\n");
    CPlUserLibrary library;
    library.Load(Path("pages.mvl"), 0);
    ASSERT_EQ(library.Pages.size(), 2u);
    EXPECT_EQ(library.Pages[0].GetName(), u"Sofas");
    EXPECT_TRUE(library.Pages[0].Second);  // the flag before any page is ignored
    EXPECT_FALSE(library.Pages[1].Second);
    EXPECT_EQ(library.Pages[1].Type, kPlLibraryPageNamed);
}

TEST_F(UserLibraryTest, SlotsAreReusedAndCaptionsFoundExactly)
{
    CPlUserLibrary library;
    AddLibraryObject(library, EPlPartType::Rectangle, u"Chair", 40);
    AddLibraryObject(library, EPlPartType::Rectangle, u"chair", 40).Present = false;
    AddLibraryObject(library, EPlPartType::Rectangle, u"chair", 40);
    EXPECT_EQ(library.FindPartByCaption(u"chair", 0), 2);
    EXPECT_EQ(library.FindPartByCaption(u"Chair", 1), -1);
    int index = -1;
    CPlPart* reused = library.AddPart(&index, false);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(reused->Present);
    EXPECT_TRUE(reused->Caption.IsEmpty());
    library.AddPart(&index, true);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(library.TruncateParts(2), 2);
}

TEST_F(UserLibraryTest, ReferencedFilesAreCopiedOnceAndNameClashesGetUniqueNames)
{
    std::filesystem::create_directories(root / "a");
    std::filesystem::create_directories(root / "b");
    root.Write("a/wood.jpg", "first texture");
    root.Write("b/wood.jpg", "another texture");
    CPlUserLibrary library;
    AddLibraryObject(library, EPlPartType::Rectangle, u"One", 40).AppearFill.texture = Path("a/wood.jpg");
    AddLibraryObject(library, EPlPartType::Rectangle, u"Two", 40).AppearFill.texture = Path("a/wood.jpg");
    AddLibraryObject(library, EPlPartType::Rectangle, u"Three", 40).AppearFill.texture = Path("b/wood.jpg");
    ASSERT_TRUE(library.Save(Path("lib.mvl"), 0));
    ASSERT_TRUE(library.Save(Path("lib.mvl"), 0));
    EXPECT_EQ(helper.copies, 2);
    ASSERT_EQ(library.CopiedFiles.size(), 2u);
    const std::string folder = Narrow(GetUserDataFolder()) + "ObjectLibTextures/";
    EXPECT_EQ(Narrow(library.CopiedFiles[0].copy), folder + "wood.jpg");
    const std::string second = Narrow(library.CopiedFiles[1].copy);
    EXPECT_EQ(second.rfind(folder + "wood_", 0), 0u) << second;
    EXPECT_EQ(FileBytes(second), "another texture");

    CPlUserLibrary reread;
    reread.Load(Path("lib.mvl"), 0);
    EXPECT_EQ(Narrow(reread.Parts[0].AppearFill.texture), folder + "wood.jpg");
}

class LibrarySetupTest : public UserLibraryTest {
protected:
    void SetUp() override
    {
        UserLibraryTest::SetUp();
        std::filesystem::create_directories(root / "prog");
        std::filesystem::create_directories(root / "user");
    }
    std::string Objects(int count) const
    {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += "[Part" + std::to_string(i) + "]\r\nType=Rectangle\r\nCaption=o" + std::to_string(i) + "\r\n";
        return text;
    }
};

TEST_F(LibrarySetupTest, ProgramFolderLoadsItsOwnLibraryFirstThenTheOthersButNotAUserLibrary)
{
    WriteLibrary("prog/Library.mvl", Objects(16));
    WriteLibrary("prog/Extra.mvl", "Page0=Extras\r\n" + Objects(10));
    WriteLibrary("prog/userlib.MVL", Objects(3));
    CPlOptions::GetInstance()->LibAddLibs = {Wide(root.Path() + "\\prog\\Extra.mvl").ReplaceAll(u"/", u"\\")};
    CPlUserLibrary library;
    library.LoadStartupLibraries(Path("prog/"));
    EXPECT_EQ(library.GetPartCount(), 26);
    EXPECT_EQ(library.Parts[0].Caption, u"o1");
    EXPECT_EQ(library.Parts[16].Caption, u"o1");
    // Objects of a further file name their page, which joined the core's pages.
    EXPECT_EQ(library.Parts[16].LibraryPageTypes, 1u << kPlLibraryPageNamed);
    EXPECT_EQ(library.Parts[16].Library, u"Extras");
}

// The program's own library is found whatever the case of its name on disk, and is
// still not loaded a second time as one of the further files.
TEST_F(LibrarySetupTest, ProgramLibraryIsFoundWhateverItsCase)
{
    for (const char* name : {"library.mvl", "LIBRARY.MVL"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(root / "prog");
        std::filesystem::create_directories(root / "prog");
        WriteLibrary(std::string("prog/") + name, Objects(5));
        WriteLibrary("prog/Extra.mvl", "Page0=Extras\r\n" + Objects(2));
        CPlUserLibrary library;
        library.LoadStartupLibraries(Path("prog/"));
        ASSERT_EQ(library.GetPartCount(), 7);
        EXPECT_EQ(library.Parts[4].Caption, u"o5");
        EXPECT_EQ(library.Parts[5].Library, u"Extras");
    }
}

TEST_F(LibrarySetupTest, AdditionalLibrariesLoadInListOrderWhenTheyExist)
{
    WriteLibrary("prog/Library.mvl", Objects(1));
    std::filesystem::create_directories(root / "shared");
    WriteLibrary("shared/b.mvl", Objects(2));
    WriteLibrary("shared/a.mvl", Objects(3));
    CPlOptions::GetInstance()->LibAddLibs = {Path("shared/b.mvl"), Path("shared/missing.mvl"), Path("shared/a.mvl")};
    CPlUserLibrary library;
    library.LoadStartupLibraries(Path("prog"));
    EXPECT_EQ(library.GetPartCount(), 6);
    EXPECT_EQ(library.Parts[3].Caption, u"o1");  // a.mvl after b.mvl
}

TEST_F(LibrarySetupTest, UserLibraryReloadsAfterTheLoadedObjectsAndSavesOnlyItsOwn)
{
    WriteLibrary("prog/Library.mvl", Objects(4));
    WriteLibrary("user/UserLib.mvl", "Page0=Mine\r\n" + Objects(2));
    CPlUserLibrary library;
    library.LibraryFolder = Path("user/");
    library.LoadStartupLibraries(Path("prog/"));
    library.ReloadUserLibrary();
    library.ReloadUserLibrary();
    EXPECT_EQ(library.FirstUserPart, 4);
    EXPECT_EQ(library.GetPartCount(), 6);
    ASSERT_EQ(library.Pages.size(), 1u);
    EXPECT_EQ(library.Pages[0].GetName(), u"Mine");
    library.Parts[5].Present = false;
    ASSERT_TRUE(library.SaveUserLibrary());
    const std::string saved = FileBytes(root / "user/UserLib.mvl");
    EXPECT_EQ(SectionNames(saved), (std::vector<std::string>{"LibSetup", "Part1"}));
    EXPECT_NE(saved.find("Caption=o1"), std::string::npos);
}

TEST_F(LibrarySetupTest, UserLibrarySavesEvenWhenNothingWasLoadedBeforeIt)
{
    CPlUserLibrary library;
    library.LibraryFolder = Path("user/");
    EXPECT_FALSE(library.SaveUserLibrary());  // before the user part is fixed, nothing is written
    EXPECT_FALSE(std::filesystem::exists(root / "user/UserLib.mvl"));
    library.ReloadUserLibrary();
    EXPECT_EQ(library.FirstUserPart, 0);
    AddLibraryObject(library, EPlPartType::Rectangle, u"Mine", 40);
    ASSERT_TRUE(library.SaveUserLibrary());
    CPlUserLibrary reread;
    reread.LibraryFolder = Path("user/");
    reread.ReloadUserLibrary();
    ASSERT_EQ(reread.GetPartCount(), 1);
    EXPECT_EQ(reread.Parts[0].Caption, u"Mine");
}

TEST_F(LibrarySetupTest, FailedUserLibrarySaveIsReportedAndKeepsTheOldFile)
{
    WriteLibrary("user/UserLib.mvl", Objects(1));
    const std::string before = FileBytes(root / "user/UserLib.mvl");
    CPlUserLibrary library;
    library.LibraryFolder = Path("user/missing-folder/");
    library.ReloadUserLibrary();
    AddLibraryObject(library, EPlPartType::Rectangle, u"Mine", 40);
    EXPECT_FALSE(library.SaveUserLibrary());
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.captions[0], "Error");
    EXPECT_EQ(FileBytes(root / "user/UserLib.mvl"), before);
}

// An object file: a project package whose current floor holds the objects.
void WriteObjectFile(const CPlStringW& path, int count, int unit, const char16_t* caption = u"")
{
    CPlProject project;
    project.SetUnit(unit);
    CPlFloor& floor = *project.GetCurrentFloor();
    for (int i = 0; i < count; ++i) {
        CPlPart& part = AddObject(floor, EPlPartType::Rectangle, 120, 80, 500, 400, caption);
        part.ZHeight = 700;
        part.Rotation = 30;
    }
    ASSERT_TRUE(project.Save(path, true));
}

TEST_F(LibrarySetupTest, ObjectFilesBecomeUserObjectsNamedAfterTheFile)
{
    const CPlStringW one = Path("chair.mvo");
    const CPlStringW three = Path("three/chair.mvo");
    std::filesystem::create_directories(root / "three");
    WriteObjectFile(one, 1, 1);
    WriteObjectFile(three, 3, 0);
    CPlUserLibrary library;
    EXPECT_EQ(library.ImportObjectFile(one, 2), 1);
    const CPlPart& chair = library.Parts[0];
    EXPECT_EQ(chair.Caption, u"chair");
    EXPECT_EQ(chair.UserLibID, 2);
    EXPECT_EQ(chair.PosX, 0.0);
    EXPECT_EQ(chair.PosY, 0.0);
    EXPECT_EQ(chair.Rotation, 0.0);
    EXPECT_DOUBLE_EQ(chair.Width, 500);

    EXPECT_EQ(library.ImportObjectFile(three, -1), 3);
    ASSERT_EQ(library.GetPartCount(), 4);
    for (int i = 0; i < 3; ++i) {
        const CPlPart& part = library.Parts[1 + i];
        EXPECT_EQ(part.Caption, u"chair " + CPlStringW(i));
        EXPECT_DOUBLE_EQ(part.Width, 50);  // millimetres to centimetres
        EXPECT_DOUBLE_EQ(part.ZHeight, 70);
        EXPECT_EQ(part.UserLibID, 0);
    }
}

TEST_F(LibrarySetupTest, UnreadableObjectFileIsReported)
{
    root.Write("broken.mvo", "not a project");
    CPlUserLibrary library;
    EXPECT_EQ(library.ImportObjectFile(Path("missing.mvo"), 0), -1);
    EXPECT_EQ(library.GetPartCount(), 0);
    EXPECT_EQ(helper.boxes.size(), 1u);
}

TEST_F(LibrarySetupTest, SortingOrdersByPageThenOnePageByTheKind)
{
    CPlUserLibrary library;
    library.ReloadUserLibrary();
    struct Row {
        int page;
        const char16_t* caption;
        EPlPartType type;
        const char16_t* id;
    };
    const Row rows[] = {{1, u"a", EPlPartType::Circle, u"3"},
                        {0, u"z", EPlPartType::Rectangle, u"1"},
                        {1, u"B", EPlPartType::Rectangle, u"2"},
                        {1, u"aa", EPlPartType::Door, u"1"},
                        {0, u"y", EPlPartType::Circle, u"0"}};
    auto fill = [&] {
        library.Parts.clear();
        for (const Row& row : rows) {
            CPlPart& part = AddLibraryObject(library, row.type, row.caption, 10);
            part.UserLibID = row.page;
            part.CustomID = row.id;
        }
    };
    auto captions = [&] {
        std::vector<std::string> out;
        for (const CPlPart& part : library.Parts)
            out.push_back(Narrow(part.Caption));
        return out;
    };
    fill();
    library.SortUserParts(kPlSortByCaption, 1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"z", "y", "B", "a", "aa"}));
    fill();
    library.SortUserParts(kPlSortByType, 1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"z", "y", "B", "a", "aa"}));
    fill();
    library.SortUserParts(kPlSortByCustomId, 1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"z", "y", "aa", "B", "a"}));
}

}  // namespace
