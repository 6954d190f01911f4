// The floor's operations across walls, objects and layers, and the rooms of a project.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/project/project_test_support.h"
#include "walls/floor_plan.h"

using namespace mirvale_test;

namespace {

class FloorOperationsTest : public DocumentTest {
protected:
    // Objects on the given layers (-1: a free slot), captioned by their slot number.
    void AddOnLayers(CPlFloor& floor, const std::vector<int>& layers)
    {
        for (size_t i = 0; i < layers.size(); ++i) {
            CPlPart& part = AddObject(floor, EPlPartType::Rectangle, 0, 0, 10, 10, u"");
            part.Caption = CPlStringW(std::to_string(i).c_str());
            part.Layer = layers[i] < 0 ? 0 : layers[i];
            part.Present = layers[i] >= 0;
        }
    }

    // Each slot as "caption@layer", "free" for a free slot.
    std::vector<std::string> Slots(const CPlFloor& floor)
    {
        std::vector<std::string> slots;
        for (const CPlPart& part : floor.Parts)
            slots.push_back(part.Present
                                ? WideToUtf8(part.Caption).CStr() + std::string("@") + std::to_string(part.Layer)
                                : "free");
        return slots;
    }

    CPlFloor ThreeLayers()
    {
        CPlFloor floor;
        floor.ViewLayers.AddLayer(u"one");
        floor.ViewLayers.AddLayer(u"two");
        AddOnLayers(floor, {0, 1, 2, 1});
        return floor;
    }
};

TEST_F(FloorOperationsTest, SortingByLayerKeepsTheOrderWithinALayer)
{
    CPlFloor floor;
    AddOnLayers(floor, {2, 0, -1, 1, 0});
    floor.SortPartsByLayer();
    EXPECT_EQ(Slots(floor), (std::vector<std::string>{"1@0", "4@0", "3@1", "0@2", "free"}));
}

TEST_F(FloorOperationsTest, DeletingALayerDeletesItsObjectsAndRenumbersTheRest)
{
    CPlFloor floor = ThreeLayers();
    ASSERT_TRUE(floor.DeleteLayer(1));
    EXPECT_EQ(floor.ViewLayers.GetCount(), 2);
    EXPECT_EQ(floor.ViewLayers.GetLayerName(1), CPlStringW(u"two"));
    EXPECT_EQ(Slots(floor), (std::vector<std::string>{"0@0", "free", "2@1", "free"}));

    CPlFloor single;
    AddOnLayers(single, {0});
    EXPECT_FALSE(single.DeleteLayer(0));
    EXPECT_FALSE(floor.DeleteLayer(5));
    EXPECT_EQ(Slots(single), (std::vector<std::string>{"0@0"}));
}

TEST_F(FloorOperationsTest, MergingLayers)
{
    CPlFloor all = ThreeLayers();
    all.ViewLayers.SetLayerName(0, u"base");
    all.ViewLayers.SetLayerVisible(0, false);
    all.MergeAllLayers();
    EXPECT_EQ(all.ViewLayers.GetCount(), 1);
    EXPECT_EQ(all.ViewLayers.GetLayerName(0), CPlStringW(u"base"));
    EXPECT_TRUE(all.ViewLayers.IsLayerVisible(0));
    EXPECT_EQ(Slots(all), (std::vector<std::string>{"0@0", "1@0", "3@0", "2@0"}));

    // Layers 0 and 2 of four visible: they merge into 0, layers 1 and 3 move down to 1 and 2.
    CPlFloor visible = ThreeLayers();
    visible.ViewLayers.AddLayer(u"three");
    AddOnLayers(visible, {3});
    visible.ViewLayers.SetLayerVisible(1, false);
    visible.ViewLayers.SetLayerVisible(3, false);
    visible.ViewLayers.Active = 3;
    visible.MergeVisibleLayers();
    EXPECT_EQ(visible.ViewLayers.GetCount(), 3);
    EXPECT_EQ(visible.ViewLayers.Active, 0);
    // Sorted before the move: the merged objects keep their slots.
    EXPECT_EQ(Slots(visible), (std::vector<std::string>{"0@0", "1@1", "3@1", "2@0", "0@2"}));

    CPlFloor hidden = ThreeLayers();
    for (int layer = 0; layer < 3; ++layer)
        hidden.ViewLayers.SetLayerVisible(layer, false);
    hidden.MergeVisibleLayers();
    EXPECT_EQ(hidden.ViewLayers.GetCount(), 3);
}

TEST_F(FloorOperationsTest, SwappingLayersChecksBothIndicesFirst)
{
    CPlFloor floor = ThreeLayers();
    floor.SwapLayers(0, 2);
    EXPECT_EQ(Slots(floor), (std::vector<std::string>{"0@2", "1@1", "2@0", "3@1"}));
    EXPECT_EQ(floor.ViewLayers.GetLayerName(0), CPlStringW(u"two"));
    EXPECT_EQ(floor.ViewLayers.Active, 2);

    // An index beyond the list would move objects onto a layer that does not exist.
    floor.SwapLayers(1, 7);
    floor.SwapLayers(-1, 1);
    EXPECT_EQ(Slots(floor), (std::vector<std::string>{"0@2", "1@1", "2@0", "3@1"}));
    EXPECT_EQ(floor.ViewLayers.Active, 2);
}

TEST_F(FloorOperationsTest, NextPartNumberIsAboveTheHighestComplexObject)
{
    CPlFloor floor;
    EXPECT_EQ(floor.NextPartNumber(), 1);
    for (int group : {1, 2, 5})
        AddObject(floor, EPlPartType::Complex, 0, 0, 10, 10, u"").GroupID = group;
    AddObject(floor, EPlPartType::Rectangle, 0, 0, 10, 10, u"").GroupID = 9;  // not a complex object
    CPlPart& removed = AddObject(floor, EPlPartType::Complex, 0, 0, 10, 10, u"");
    removed.GroupID = 12;
    removed.Present = false;
    EXPECT_EQ(floor.NextPartNumber(), 6);
}

TEST_F(FloorOperationsTest, MaxHeightIsTheHighestWallOrObjectInTheScene)
{
    CPlFloor floor;
    floor.RoomWalls.walls.clear();
    floor.RoomWalls.wallCount = 0;
    EXPECT_EQ(floor.MaxHeight(), -1);
    floor.RoomWalls.MakeRectangle(400, 300, 10, 265);
    CPlPart& box = AddObject(floor, EPlPartType::Rectangle, 0, 0, 10, 10, u"Box");
    box.PosZ = 300;
    box.ZHeight = 50;
    AddObject(floor, EPlPartType::Line, 0, 0, 10, 10, u"").ZHeight = 1000;  // no body in 3D
    EXPECT_EQ(floor.MaxHeight(), 350);
    floor.Parts[0].Present = false;
    EXPECT_EQ(floor.MaxHeight(), 265);
}

TEST_F(FloorOperationsTest, RelinkingSeatsWallMountedObjects)
{
    CPlProject project;
    BuildSampleProject(project);
    CPlFloor& ground = *project.GetFloor(0);
    CPlPart& window = ground.Parts[2];
    window.SnapToWall = true;
    window.PosY = 40;  // moved off its wall
    CPlPart& sofa = ground.Parts[6];
    const double sofaY = sofa.PosY;
    project.RelinkWalls();
    EXPECT_EQ(window.WallLink & 0xFFFF, 0);
    EXPECT_EQ(window.PosY, ground.RoomWalls.walls[0].corners[2].y);
    EXPECT_EQ(window.Height, ground.RoomWalls.walls[0].thickness);
    EXPECT_EQ(sofa.PosY, sofaY);
    // The walls along the bottom of each room got their own run keys.
    const std::vector<CPlWall>& walls = ground.RoomWalls.walls;
    EXPECT_NE(walls[0].runKey, walls[1].runKey);
}

TEST_F(FloorOperationsTest, SampleProjectNamesItsRooms)
{
    CPlProject project;
    ASSERT_TRUE(project.Load(Wide(std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/projects/sample.mvp")));
    ASSERT_EQ(project.GetFloorCount(), 2);
    const std::vector<std::vector<std::u16string>> expected{{u"Kitchen", u"Living room"}, {u"Bedroom"}};
    for (int f = 0; f < 2; ++f) {
        CPlFloorPlan plan;
        project.GetFloor(f)->RebuildPlan(plan);
        std::vector<std::u16string> names;
        for (const CPlFloorRegion& room : plan.rooms)
            names.emplace_back(room.name.CStr());
        EXPECT_EQ(names, expected[f]) << f;
        EXPECT_EQ(plan.outlines.size(), 1u) << f;
    }
}

}  // namespace
