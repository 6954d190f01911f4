#include <gtest/gtest.h>

#include <filesystem>

#include "core/application_core.h"
#include "project/floor.h"
#include "drawing/pic_buf.h"
#include "tests/core/core_test_support.h"
#include "tests/drawing/recording_dc.h"

using namespace mirvale_test;

namespace {

// A core whose program folder and documents folder lie in the scratch folder.
class ObjectLibraryTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        std::filesystem::create_directories(root / "prog");
        std::filesystem::create_directories(root / "docs");
        helper.documents = root / "docs/";
        ResetDataFolderCache();
        core->m_programFolder = Wide(root / "prog/");
    }
    // The program's own library: the usual set-up lines and the sections.
    void WriteBuiltIn(const std::string& sections) const
    {
        root.Write("prog/Library.mvl", "[LibSetup]\r\nFileVersion=720\r\n" + sections);
    }
    std::string UserLibraryPath() const { return Narrow(GetUserDataFolder()) + "UserLib.mvl"; }
    // A picture of cells × 1 thumbnails.
    void WriteStrip(const std::string& name, int cells) const
    {
        CPlPicBuf* picture = CreatePicBuf();
        picture->Allocate(56 * cells, 56);
        picture->FillRect(0, 0, 56 * cells, 56, 0x808080, 255);
        EXPECT_TRUE(picture->SavePng(Wide(root / name).CStr()));
        picture->Release();
    }
    CPlUserLibrary& Library() { return core->m_userLibrary; }
};

TEST_F(ObjectLibraryTest, NameTableGrowsBeyondTheLargestNumberButIsBounded)
{
    WriteBuiltIn("[Part1]\r\nType=LibraryObject\r\nCaption=Sofa\r\nLibObjID=5000\r\nZHeight=80\r\nWrlProto=sofa.wrl\r\n"
                 "[Part2]\r\nType=LibraryObject\r\nCaption=Couch\r\nLibObjID=5000\r\nZHeight=50\r\n"
                 "[Part3]\r\nType=LibraryObject\r\nCaption=Huge\r\nLibObjID=2000000000\r\n");
    core->LoadObjectLibrary();
    EXPECT_EQ(core->m_libraryObjectNames.size(), 5010u);
    EXPECT_EQ(core->GetLibraryObjectName(5000), u"Sofa");
    EXPECT_TRUE(core->GetLibraryObjectName(2000000000).IsEmpty());
    EXPECT_TRUE(core->GetLibraryObjectName(-1).IsEmpty());
    EXPECT_DOUBLE_EQ(core->GetLibraryObjectZHeight(5000), 80);
    EXPECT_EQ(core->GetLibraryObjectZHeight(7), -1.0);
    EXPECT_EQ(Narrow(core->GetLibraryObjectWrlProto(5000)), root / "prog/sofa.wrl");
    EXPECT_TRUE(core->GetLibraryObjectWrlProto(4999).IsEmpty());
    // The lower layers ask the same table.
    EXPECT_EQ(CurrentDrawingServices().GetLibraryObjectName(5000), u"Sofa");
    EXPECT_DOUBLE_EQ(CurrentPartCore().LibraryPartZHeight(5000), 80);
    EXPECT_EQ(Library().FirstUserPart, 3);
}

TEST_F(ObjectLibraryTest, PagesAreFoundByExactKeyOrAddedAsNamedPages)
{
    core->LoadObjectLibrary();
    int index = -1;
    EXPECT_EQ(core->FindOrAddLibraryPage(u"Basic", &index), kPlLibraryPageBasic);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(core->FindOrAddLibraryPage(u"basic", &index), kPlLibraryPageNamed);
    EXPECT_EQ(index, 14);
    EXPECT_EQ(core->m_libraryPages.size(), 15u);
    EXPECT_EQ(core->FindOrAddLibraryPage(u"basic", &index), kPlLibraryPageNamed);
    EXPECT_EQ(core->m_libraryPages.size(), 15u);
}

TEST_F(ObjectLibraryTest, FurtherLibraryPagesJoinTheCoresPagesWithTheirDimensionFlag)
{
    WriteBuiltIn("[Part1]\r\nType=Rectangle\r\nLibrary=Kitchen|Tables\r\n");
    root.Write("prog/Extra.mvl",
               "[LibSetup]\r\nFileVersion=720\r\nPage0=Garden\r\nPage1=Lamps\r\nObjAddDimensions=0\r\n"
               "[Part1]\r\nType=Rectangle\r\nUserLibID=1\r\n");
    core->LoadObjectLibrary();
    EXPECT_EQ(Library().Parts[0].LibraryPageTypes, (1u << kPlLibraryPageKitchen) | (1u << kPlLibraryPageTables));
    ASSERT_EQ(core->m_libraryPages.size(), 15u);
    EXPECT_EQ(core->m_libraryPages[14].GetKey(), u"Lamps");
    EXPECT_FALSE(core->m_libraryPages[14].Second);
    EXPECT_TRUE(core->m_libraryPages[kPlLibraryPageGarden].Second);
    EXPECT_EQ(Library().Parts[1].Library, u"Lamps");
}

TEST_F(ObjectLibraryTest, OnlyTheFirstOldUserLibraryMovesIn)
{
    root.Write("prog/UserLib.mvl", "[LibSetup]\r\nPage0=Old\r\n");
    root.Write("prog/catalog.kdk", "[LibSetup]\r\nPage0=Older\r\n");
    core->LoadObjectLibrary();
    EXPECT_TRUE(std::filesystem::exists(UserLibraryPath()));
    EXPECT_FALSE(std::filesystem::exists(root / "prog/UserLib.mvl"));
    EXPECT_TRUE(std::filesystem::exists(root / "prog/catalog.kdk"));
    ASSERT_EQ(Library().Pages.size(), 1u);
    EXPECT_EQ(Library().Pages[0].GetName(), u"Old");
}

TEST_F(ObjectLibraryTest, CaptionsShowSizesRoundedUpInTheProjectsUnit)
{
    CPlPart part;
    part.Caption = u"Desk";
    part.Width = 60;
    part.Height = 45;
    EXPECT_EQ(core->GetLibraryObjectCaption(part, false, false), u"Desk");
    EXPECT_EQ(core->GetLibraryObjectCaption(part, true, false), u"Desk; 60x45");
    core->m_project.SetUnit(kPlUnitM);
    EXPECT_EQ(core->GetLibraryObjectCaption(part, true, true), u"Desk; 0.6 x 0.45");
    part.Width = 60.2;
    EXPECT_EQ(core->GetLibraryObjectCaption(part, true, true), u"Desk; 0.61 x 0.45");
    core->m_project.SetUnit(kPlUnitCm);
    EXPECT_EQ(core->GetLibraryObjectCaption(part, true, false), u"Desk; 61x45");
    part.Caption.Clear();
    part.Type = EPlPartType::Circle;
    EXPECT_EQ(core->GetLibraryObjectCaption(part, false, false), u"Circle");
}

TEST_F(ObjectLibraryTest, PreviewsUseThumbnailCellsExceptForDoorsAndWindows)
{
    WriteStrip("prog/library.png", 2);
    WriteBuiltIn("[Part1]\r\nType=Rectangle\r\nWidth=60\r\nHeight=40\r\nLib3DImgIdx=2\r\n"
                 "[Part2]\r\nType=Door\r\nWidth=90\r\nHeight=5\r\nLib3DImgIdx=1\r\n"
                 "[Part3]\r\nType=Rectangle\r\nWidth=60\r\nHeight=40\r\nLib3DImgIdx=3\r\n");
    core->LoadObjectLibrary();
    ASSERT_TRUE(core->m_libraryPicturesAvailable);
    ASSERT_NE(core->FindLibrary3DImage(u""), nullptr);
    EXPECT_EQ(core->FindLibrary3DImage(Wide(root / "prog/LIBRARY.PNG")), core->FindLibrary3DImage(u""));
    EXPECT_EQ(core->FindLibrary3DImage(Wide(root / "prog/other.png")), nullptr);

    CPlRecordingDC dc;
    core->DrawLibraryObjectPreview(dc, Library().Parts[0], true, 10, 20, 56, 56);
    EXPECT_EQ(dc.CallsNamed("DrawPicture").size(), 1u);
    EXPECT_TRUE(dc.CallsNamed("Polygon").empty());
    for (int i : {1, 2}) {
        dc.ClearCalls();
        core->DrawLibraryObjectPreview(dc, Library().Parts[i], true, 10, 20, 56, 56);
        EXPECT_TRUE(dc.CallsNamed("DrawPicture").empty()) << i;  // a door, and a cell the strip lacks
        EXPECT_FALSE(dc.Calls().empty()) << i;
    }
    EXPECT_FALSE(Library().Parts[1].SnapToWall);
}

TEST_F(ObjectLibraryTest, PreviewFitsTheObjectIntoTheCellGrowingSmallOnesByHalf)
{
    CPlPart part;
    part.Type = EPlPartType::Rectangle;
    part.Width = 10;
    part.Height = 10;
    part.Present = true;
    CPlRecordingDC dc;
    core->DrawLibraryObjectPreview(dc, part, false, 0, 0, 44, 44);
    // The full factor would be 4; half of the growth beyond 1 gives 2.5, a 25-pixel square
    // centred in the cell.
    const std::vector<std::string> polygons = dc.CallsNamed("Polygon");
    ASSERT_FALSE(polygons.empty()) << ::testing::PrintToString(dc.Calls());
    EXPECT_EQ(polygons[0], "Polygon(9 9;34 9;34 34;9 34)");
}

// Insertion: the library's objects and the project's unit.
class LibraryInsertionTest : public ObjectLibraryTest {
protected:
    void SetUp() override
    {
        ObjectLibraryTest::SetUp();
        WriteBuiltIn("[Part1]\r\nType=LibraryObject\r\nCaption=Cupboard\r\nLibObjID=30\r\nWidth=45.5\r\nHeight=60\r\n"
                     "ZHeight=90\r\nLibrary=Kitchen\r\n"
                     "[Part2]\r\nType=Rectangle\r\nCaption=Box\r\nWidth=100\r\nHeight=100\r\nLibrary=Basic\r\n");
        root.Write("docs/UserLib.mvl",
                   "[LibSetup]\r\nFileVersion=720\r\nPage0=Mine\r\n"
                   "[Part1]\r\nType=Rectangle\r\nCaption=My shelf\r\nWidth=45.5\r\nHeight=30\r\n"
                   "[Part2]\r\nType=Rectangle\r\nCaption=My bench\r\nWidth=120\r\nHeight=40\r\n");
        core->LoadObjectLibrary();
        ASSERT_EQ(Library().GetPartCount(), 4);
        core->m_zoom = 1.0;
    }
    const CPlPart& Inserted() { return Floor().Parts[core->m_heldPart]; }
};

TEST_F(LibraryInsertionTest, BuiltInObjectsAreRoundedUpToWholeSmallUnitsAndExactInLargeOnes)
{
    struct Row {
        int unit;
        double width;
    };
    for (const Row& row : {Row{kPlUnitCm, 46}, Row{kPlUnitInch, 18}, Row{kPlUnitM, 0.455}}) {
        core->m_project.SetUnit(row.unit);
        core->InsertObject(&Library().Parts[0], Library().Parts[0].Type);
        EXPECT_DOUBLE_EQ(Inserted().Width, row.width) << row.unit;
        EXPECT_TRUE(Inserted().Caption.IsEmpty());
        core->DropLibraryObject(0, 100, 100);
        EXPECT_DOUBLE_EQ(Inserted().Width, row.width) << row.unit;
        EXPECT_EQ(core->m_mouseMode, kPlMouseModeAfterInsert);
    }
}

TEST_F(LibraryInsertionTest, UserObjectsKeepTheirExactSizeAndAHiddenCaption)
{
    core->m_project.SetUnit(kPlUnitInch);
    core->InsertObject(&Library().Parts[2], Library().Parts[2].Type);
    EXPECT_DOUBLE_EQ(Inserted().Width, 45.5 / 2.54);
    EXPECT_EQ(Inserted().Caption, u"My shelf");
    EXPECT_EQ(Inserted().TextColor, 0xEF000000u);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModePlacing);
    core->DropLibraryObject(2, 50, 50);
    EXPECT_DOUBLE_EQ(Inserted().Width, 45.5 / 2.54);
    EXPECT_EQ(Inserted().TextColor, 0xEF000000u);

    CPlOptions::GetInstance()->ShowUserLibCaptions = true;
    core->DropLibraryObject(2, 50, 50);
    EXPECT_NE(Inserted().TextColor, 0xEF000000u);
}

TEST_F(LibraryInsertionTest, MenuObjectIsCentredUnderTheMouseAndOneUndoStepTakesItBack)
{
    helper.cursor = CPlDPoint(300, 200);
    const int before = Snapshots();
    core->InsertObject(nullptr, EPlPartType::MeasLine);
    EXPECT_EQ(Inserted().Caption, u"~");
    EXPECT_DOUBLE_EQ(Inserted().Width, 25 / core->m_project.BaseZoom);
    EXPECT_DOUBLE_EQ(Inserted().PosX, 300 - Inserted().Width / 2);
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_TRUE(helper.Called("SetStatusText Click or press Enter to fix the object."));
    EXPECT_EQ(core->m_currentPart, core->m_heldPart);
}

TEST_F(LibraryInsertionTest, DropOntoAHiddenLayerShowsItAndCentresTheObjectOnThePoint)
{
    Floor().ViewLayers.AddLayer(u"Hidden");
    Floor().ViewLayers.Active = 1;
    Floor().ViewLayers.SetLayerVisible(1, false);
    core->m_originPx[0] = 20;
    core->m_originPx[1] = 10;
    core->DropLibraryObject(1, 120, 110);  // the Basic box, 100 × 100
    EXPECT_EQ(Inserted().Layer, 1);
    EXPECT_TRUE(Floor().ViewLayers.IsLayerVisible(1));
    EXPECT_TRUE(helper.Called("RefreshLayersWindow"));
    EXPECT_DOUBLE_EQ(Inserted().PosX, 50);
    EXPECT_DOUBLE_EQ(Inserted().PosY, 50);
}

TEST_F(LibraryInsertionTest, ExportedObjectFileHoldsOneRoomWithTheObjectInItsMiddle)
{
    core->m_project.SetUnit(kPlUnitMm);
    const CPlStringW path = Wide(root / "bench.mvo");
    ASSERT_TRUE(core->ExportLibraryObject(3, path));
    CPlProject project;
    ASSERT_TRUE(project.Load(path));
    EXPECT_EQ(project.UnitIndex, kPlUnitCm);
    const CPlFloor& floor = *project.GetCurrentFloor();
    EXPECT_EQ(floor.RoomWalls.wallCount, 4);
    ASSERT_EQ(floor.Parts.size(), 1u);
    EXPECT_EQ(floor.Parts[0].Caption, u"My bench");
    EXPECT_DOUBLE_EQ(floor.Parts[0].PosX, (500 - 120) / 2.0);
    EXPECT_DOUBLE_EQ(floor.Parts[0].PosY, (500 - 40) / 2.0);

    CPlUserLibrary imported;
    EXPECT_EQ(imported.ImportObjectFile(path, 0), 1);
    EXPECT_EQ(imported.Parts[0].Caption, u"My bench");
    EXPECT_DOUBLE_EQ(imported.Parts[0].Width, 120);
}

TEST_F(LibraryInsertionTest, FailedExportIsReported)
{
    EXPECT_FALSE(core->ExportLibraryObject(3, Wide(root / "no/such/folder/bench.mvo")));
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].caption, "Error");
}

TEST_F(LibraryInsertionTest, RenamingAndRemovingEditTheUserLibraryFile)
{
    EXPECT_FALSE(core->RenameLibraryObject(2, u"My shelf"));
    EXPECT_TRUE(helper.boxes.empty());

    helper.boxAnswers = {kPlMsgResultNo};
    EXPECT_FALSE(core->RenameLibraryObject(2, u"My bench"));
    EXPECT_TRUE(Library().Parts[3].Present);

    ASSERT_TRUE(core->RenameLibraryObject(2, u"My bench"));
    EXPECT_FALSE(Library().Parts[3].Present);
    EXPECT_EQ(Library().Parts[2].Caption, u"My bench");
    core->m_userLibrary.ReloadUserLibrary();
    ASSERT_EQ(Library().GetPartCount(), 3);
    EXPECT_EQ(Library().Parts[2].Caption, u"My bench");

    helper.boxAnswers = {kPlMsgResultNo};
    EXPECT_FALSE(core->RemoveLibraryObject(2));
    EXPECT_TRUE(Library().Parts[2].Present);
    EXPECT_TRUE(core->RemoveLibraryObject(2));
    EXPECT_EQ(helper.boxes.back().text, "Are you sure to remove this object?");
    EXPECT_EQ(helper.boxes.back().flags, kPlMsgYesNo | kPlMsgIconQuestion);
    core->m_userLibrary.ReloadUserLibrary();
    EXPECT_EQ(Library().GetPartCount(), 2);
}

TEST_F(LibraryInsertionTest, MovingAnObjectShiftsTheOthersAndOntoItselfDoesNothing)
{
    EXPECT_FALSE(core->MoveLibraryObject(2, 2, false));
    EXPECT_FALSE(core->MoveLibraryObject(2, 3, false));  // before the next one: its own place
    EXPECT_TRUE(core->MoveLibraryObject(2, 3, true));
    EXPECT_EQ(Library().Parts[2].Caption, u"My bench");
    EXPECT_EQ(Library().Parts[3].Caption, u"My shelf");
    EXPECT_TRUE(core->MoveLibraryObject(3, 2, false));
    EXPECT_EQ(Library().Parts[2].Caption, u"My shelf");
    core->m_userLibrary.ReloadUserLibrary();
    EXPECT_EQ(Library().Parts[2].Caption, u"My shelf");
}

}  // namespace
