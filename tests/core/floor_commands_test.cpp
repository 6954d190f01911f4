// The storey commands of the core: adding, removing and swapping floors, the floor colour
// of a room and the floors and rooms manager's result.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "walls/floor_plan.h"

using namespace mirvale_test;

namespace {

class FloorCommands : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        if (!core->m_floorPlan)
            core->m_floorPlan = std::make_unique<CPlFloorPlan>();
    }
    // Floors told apart by their floor colour (the index); the first one current.
    void MakeFloors(int count)
    {
        CPlProject& project = core->m_project;
        while (project.GetFloorCount() < count)
            project.AddFloor();
        for (int i = 0; i < count; ++i)
            project.GetFloor(i)->FloorAppear.color = static_cast<uint32_t>(i);
    }
    void AddViewpoint(int floor, const char16_t* name)
    {
        core->m_project.Viewpoints.Viewpoints.push_back(CPlViewpoint({0, 0}, 0, 0, true, true, floor, name));
    }
    // Each viewpoint as name@floor, in order.
    std::vector<std::string> Viewpoints() const
    {
        std::vector<std::string> list;
        for (const CPlViewpoint& viewpoint : core->m_project.Viewpoints.Viewpoints)
            list.push_back(Narrow(viewpoint.Caption) + "@" + std::to_string(viewpoint.Floor));
        return list;
    }
    // The floors' tags from the lowest up.
    std::vector<uint32_t> FloorOrder() const
    {
        std::vector<uint32_t> order;
        for (const auto& floor : core->m_project.Floors)
            order.push_back(floor->FloorAppear.color);
        return order;
    }
    // A door linked to the wall it stands in (the walls are relinked first).
    int AddDoor(double x, double y, double rotation)
    {
        const int index = AddObject(EPlPartType::Door, x, y, 80, 10);
        Floor().Parts[index].Rotation = rotation;
        Floor().Parts[index].SnapToWall = true;
        Floor().Parts[index].ZHeight = 200;
        return index;
    }
};

TEST_F(FloorCommands, RemovingAFloorTakesItsViewpointsAndRenumbersThoseAbove)
{
    const struct {
        int current;
        std::vector<uint32_t> floorsAfter;
        int currentAfter;
        std::vector<std::string> viewpointsAfter;
    } rows[] = {
        {1, {0, 2}, 1, {"a@0", "c@1"}},  // the floor above moves into its place
        {2, {0, 1}, 1, {"a@0", "b@1", "d@1"}},  // the highest: the one below becomes current
        {0, {1, 2}, 0, {"b@0", "c@1", "d@0"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.current);
        core->ResetProject();
        MakeFloors(3);
        AddViewpoint(0, u"a");
        AddViewpoint(1, u"b");
        AddViewpoint(2, u"c");
        AddViewpoint(1, u"d");
        core->m_project.CurrentFloor = row.current;
        helper.boxes.clear();
        const int snapshots = Snapshots();
        core->RemoveFloor();
        ASSERT_EQ(helper.boxes.size(), 1u);
        EXPECT_EQ(helper.boxes[0].text, "Do you really want to remove current floor with everything it contains?");
        EXPECT_EQ(helper.boxes[0].caption, "Warning");
        EXPECT_EQ(helper.boxes[0].flags, kPlMsgIconQuestion | kPlMsgYesNo);
        EXPECT_EQ(FloorOrder(), row.floorsAfter);
        EXPECT_EQ(core->m_project.CurrentFloor, row.currentAfter);
        EXPECT_EQ(Viewpoints(), row.viewpointsAfter);
        EXPECT_EQ(Snapshots(), snapshots + 1);
    }
}

TEST_F(FloorCommands, RemovingIsRefusedForTheOnlyFloorAndOnNo)
{
    core->RemoveFloor();
    EXPECT_TRUE(helper.boxes.empty()) << "one floor: not even asked";
    MakeFloors(2);
    helper.boxAnswers = {kPlMsgResultNo};
    const int snapshots = Snapshots();
    core->RemoveFloor();
    EXPECT_EQ(FloorOrder(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(Snapshots(), snapshots);
}

TEST_F(FloorCommands, SwappingMovesTheStoreyWithItsViewpoints)
{
    MakeFloors(3);
    AddViewpoint(0, u"a");
    AddViewpoint(1, u"b");
    AddViewpoint(2, u"c");
    const int snapshots = Snapshots();
    core->SwapFloor(false);  // the lowest downwards
    core->m_project.CurrentFloor = 2;
    core->SwapFloor(true);  // the highest upwards
    EXPECT_EQ(FloorOrder(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(Snapshots(), snapshots) << "nothing to undo at either end";

    core->m_project.CurrentFloor = 1;
    core->SwapFloor(true);
    EXPECT_EQ(FloorOrder(), (std::vector<uint32_t>{0, 2, 1}));
    EXPECT_EQ(core->m_project.CurrentFloor, 2) << "the same storey stays current";
    EXPECT_EQ(Viewpoints(), (std::vector<std::string>{"a@0", "b@2", "c@1"}));
    EXPECT_EQ(Snapshots(), snapshots + 1);
}

TEST_F(FloorCommands, NewFloorTakesOnlyWallMountedObjectsAndNoPicture)
{
    SetWalls({{0, 0, 400, 0}, {400, 0, 400, 300}, {0, 300, 400, 300}, {0, 0, 0, 300}});
    const int door = AddDoor(100, 0, 0);
    AddObject(EPlPartType::Rectangle, 50, 50, 100, 60);
    Floor().Parts[door].Selected = true;
    Floor().BkgScanFile = u"/tmp/plan.png";
    Floor().BkgScanRect[2] = 500;
    Floor().ViewLayers.AddLayer(u"Furniture");
    const int snapshots = Snapshots();
    core->AddNewFloor();
    ASSERT_EQ(core->m_project.GetFloorCount(), 2);
    EXPECT_EQ(core->m_project.CurrentFloor, 1);
    EXPECT_TRUE(helper.boxes.empty()) << "only outer walls: nothing to ask";
    CPlFloor& added = Floor();
    ASSERT_EQ(added.PartCount, 1);
    EXPECT_EQ(added.Parts[0].Type, EPlPartType::Door);
    EXPECT_FALSE(added.Parts[0].Selected);
    EXPECT_TRUE(added.BkgScanFile.empty());
    EXPECT_EQ(std::vector<double>(added.BkgScanRect, added.BkgScanRect + 4), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(added.ViewLayers.GetCount(), 2) << "the layers come along";
    EXPECT_EQ(added.RoomWalls.wallCount, 4);
    EXPECT_EQ(Snapshots(), snapshots + 1);
    EXPECT_EQ(core->m_project.GetFloor(0)->PartCount, 2) << "the floor below keeps everything";
}

TEST_F(FloorCommands, NewFloorOfTheDefaultRoomIsNotAskedAbout)
{
    Floor().RoomWalls.MakeRectangle(400, 300, 10, 265);
    Floor().RoomWalls.AppendWall().Set(200, 0, 200, 300, kPlWallBodyCentred, 10, 265, 265);
    Floor().RoomWalls.isDefaultRoom = true;
    core->AddNewFloor();
    EXPECT_TRUE(helper.boxes.empty());
    EXPECT_EQ(Floor().RoomWalls.wallCount, 5);
}

// The divider comes first, so removing it renumbers every outer wall.
TEST_F(FloorCommands, NewFloorWithoutInnerWallsKeepsTheOuterDoorsOnTheirWalls)
{
    SetWalls({{200, 0, 200, 300}, {0, 0, 400, 0}, {400, 0, 400, 300}, {0, 300, 400, 300}, {0, 0, 0, 300}});
    const int inner = AddDoor(200, 150, 90);
    const int outer = AddDoor(300, 300, 0);
    Floor().RelinkWalls(nullptr);
    ASSERT_EQ(Floor().Parts[inner].WallLink & 0xFFFF, 0);
    const int outerWall = Floor().Parts[outer].WallLink & 0xFFFF;
    ASSERT_GE(Floor().Parts[outer].WallLink, 0);
    ASSERT_NE(outerWall, 0);
    const CPlWall wallBefore = Floor().RoomWalls.walls[outerWall];

    for (int answer : {kPlMsgResultNo, kPlMsgResultYes}) {
        SCOPED_TRACE(answer);
        core->GoToFloor(0);
        helper.boxes.clear();
        helper.boxAnswers = {answer};
        core->AddNewFloor();
        ASSERT_EQ(helper.boxes.size(), 1u);
        EXPECT_EQ(helper.boxes[0].text, "Do you want to remove all inner walls in the new floor?");
        EXPECT_EQ(helper.boxes[0].caption, "Add New Floor");
        EXPECT_EQ(helper.boxes[0].flags, kPlMsgIconQuestion | kPlMsgYesNo);
        CPlFloor& added = Floor();
        if (answer == kPlMsgResultNo) {
            EXPECT_EQ(added.RoomWalls.wallCount, 5) << "the new floor stays as copied";
            continue;
        }
        EXPECT_EQ(added.RoomWalls.wallCount, 4);
        int present = 0;
        for (const CPlPart& part : added.Parts) {
            if (!part.Present)
                continue;
            ++present;
            const int wall = part.WallLink & 0xFFFF;
            ASSERT_GE(part.WallLink, 0);
            ASSERT_LT(wall, added.RoomWalls.wallCount);
            EXPECT_EQ(added.RoomWalls.walls[wall].start.x, wallBefore.start.x) << "still on its own wall";
            EXPECT_EQ(added.RoomWalls.walls[wall].start.y, wallBefore.start.y);
            EXPECT_EQ(added.RoomWalls.walls[wall].end.y, wallBefore.end.y);
        }
        EXPECT_EQ(present, 1) << "the inner wall's door went with it";
        EXPECT_EQ(core->m_currentPart, -1);
    }
}

TEST_F(FloorCommands, RoomFloorColourIsStoredAndSetsTheFloorsOwnForASingleRoom)
{
    const struct {
        bool divided;
        bool floorTakesIt;
    } rows[] = {{false, true}, {true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.divided);
        core->ResetProject();
        if (row.divided)
            SetWalls({{0, 0, 400, 0}, {400, 0, 400, 300}, {0, 300, 400, 300}, {0, 0, 0, 300}, {200, 0, 200, 300}});
        else
            SetWalls({{0, 0, 400, 0}, {400, 0, 400, 300}, {0, 300, 400, 300}, {0, 0, 0, 300}});
        Floor().FloorAppear.color = 0x111111;
        core->RebuildFloorPlan();
        helper.colorChoice = [](CPlColorDialogParams& params) { params.Appearance.color = 0x3366CC; };
        const int snapshots = Snapshots();
        core->EditRoomFloorColor(0);
        EXPECT_EQ(Snapshots(), snapshots + 1);
        EXPECT_EQ(Floor().FloorAppear.color, row.floorTakesIt ? 0x3366CCu : 0x111111u);
        core->RebuildFloorPlan();
        EXPECT_EQ(core->m_floorPlan->rooms[0].floorAppearance.color, 0x3366CCu) << "kept through a rebuild";
        EXPECT_TRUE(helper.Called("RedrawPlan"));
    }

    helper.colorAnswers = {1};
    const int snapshots = Snapshots();
    core->EditRoomFloorColor(0);
    core->EditRoomFloorColor(-1);
    core->EditRoomFloorColor(5);
    EXPECT_EQ(Snapshots(), snapshots) << "cancelled or out of range";
}

TEST_F(FloorCommands, RoomManagerResultBecomesTheProject)
{
    MakeFloors(2);
    core->m_project.CurrentFloor = 1;
    CPlProject edited;
    core->m_project.CopyTo(edited);
    edited.GetFloor(1)->FloorAppear.color = 0xABCDEF;
    edited.CurrentFloor = 0;
    core->m_project.Modified = false;
    const int snapshots = Snapshots();
    core->ApplyRoomManagerProject(edited, -1);
    EXPECT_EQ(core->m_project.GetFloor(1)->FloorAppear.color, 0xABCDEFu);
    EXPECT_EQ(core->m_project.CurrentFloor, 1) << "the current floor stays";
    EXPECT_TRUE(core->m_project.Modified);
    EXPECT_EQ(edited.GetFloorCount(), 1) << "the manager's copy is emptied";
    EXPECT_EQ(Snapshots(), snapshots + 1);
}

}  // namespace
