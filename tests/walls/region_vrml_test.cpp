#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/code_page.h"
#include "objects/vrml_writer.h"
#include "tests/objects/vrml_test_support.h"
#include "tests/platform/scratch_folder.h"
#include "walls/floor_plan.h"

namespace {

using mirvale_test::CountOf;
using mirvale_test::MemoryStream;
using mirvale_test::ScratchFolder;

// A room whose wall centre lines form a 400 x 300 rectangle, written at 0.01 scene units
// per centimetre.
class RegionVrmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        walls.MakeRectangle(400, 300, 10, 265);
        walls.UpdateJoins();
        defaults.floorAppearance.color = 0xFFFFFF;
    }
    void AddOpening(double x, double y, double width, double depth)
    {
        CPlHoleInFloor hole;
        hole.kind = kPlHoleRectangle;
        hole.position = CPlDPoint(x, y);
        hole.width = width;
        hole.depth = depth;
        walls.holes.push_back(hole);
    }
    std::string WriteRooms(double slab = 0.3)
    {
        CPlFloorPlan plan;
        plan.Rebuild(walls, CPlFloorPlanDef(), defaults);
        MemoryStream out;
        for (CPlFloorRegion& room : plan.rooms)
            room.WriteVrml(out.File(), CPlStringW(), 0.01, slab, false, walls, state);
        return out.Text();
    }
    std::string WriteOutlines(double slab)
    {
        CPlFloorPlan plan;
        plan.Rebuild(walls, CPlFloorPlanDef(), defaults);
        MemoryStream out;
        for (CPlFloorRegion& outline : plan.outlines)
            outline.WriteVrml(out.File(), CPlStringW(), 0.01, slab, true, walls, state);
        return out.Text();
    }

    CPlRoomWalls walls;
    SPlRegionDefaults defaults;
    CPlVrmlWriterState state;
};

TEST_F(RegionVrmlTest, RoomFloorIsOneTwoSidedFaceToTheWallCentreLines)
{
    EXPECT_EQ(
        WriteRooms(),
        "Shape {\r\n appearance Appearance {material Material {diffuseColor 0 0 0 emissiveColor 1.00 1.00 1.00}}\r\n"
        " geometry IndexedFaceSet { coord Coordinate { point [\r\n"
        "  0.000 0 0.000, 4.000 0 0.000, 4.000 0 3.000, 0.000 0 3.000, ]}\r\n coordIndex [0 1 2 3 -1]\r\n"
        " solid FALSE convex FALSE\r\n}}\r\n");
}

TEST_F(RegionVrmlTest, OutlineHangsItsSlabJustBelowTheFloor)
{
    const std::string text = WriteOutlines(0.3);
    EXPECT_EQ(text.rfind("Transform { translation 0 -0.305 0 scale 1 0.300 1 children Shape {\r\n appearance "
                         "Appearance {material Material {diffuseColor ",
                         0),
              0u);
    // The cross-section closes on its first point.
    const size_t from = text.find("crossSection [\r\n  ") + 18;
    const std::string section = text.substr(from, text.find("]", from) - from);
    EXPECT_EQ(section.substr(0, section.find(',')), section.substr(section.rfind(", ") + 2));
    EXPECT_NE(text.find("ccw FALSE solid TRUE convex FALSE endCap FALSE}\r\n}}\r\n"), std::string::npos);
    EXPECT_EQ(WriteOutlines(0.0), "");
}

TEST_F(RegionVrmlTest, FloorOpeningsCutTheRoomFloor)
{
    // Wholly inside: one face whose ring runs round the opening too.
    AddOpening(100, 100, 50, 50);
    std::string text = WriteRooms();
    EXPECT_EQ(CountOf(text, "-1"), 1u);
    EXPECT_NE(text.find("1.000 0 1.000"), std::string::npos);

    // Across the whole room: two pieces, each a face of its own.
    walls.holes.clear();
    AddOpening(150, -50, 100, 400);
    text = WriteRooms();
    EXPECT_EQ(CountOf(text, "-1"), 2u);
    EXPECT_EQ(CountOf(text, "Shape {"), 1u);

    // Over the whole room: nothing.
    walls.holes.clear();
    AddOpening(-50, -50, 500, 400);
    EXPECT_EQ(WriteRooms(), "");
}

TEST_F(RegionVrmlTest, TiledFloorScalesItsTextureByTheRoomWidth)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string file = folder.Path() + "/tiles.png";
    std::ofstream(file) << "not read";
    defaults.floorAppearance.texture = Utf8ToWide(CPlStringA(file));
    defaults.floorAppearance.tiles = 1;
    defaults.floorAppearance.tileWidth = 50;
    defaults.floorAppearance.tileHeight = 0;
    const std::string text = WriteRooms();
    EXPECT_NE(text.find("appearance Appearance {texture DEF PL_WRLTEX_1 ImageTexture {repeatS TRUE repeatT TRUE"),
              std::string::npos);
    EXPECT_NE(text.find("textureTransform TextureTransform {scale 8.000 8.000 rotation 0.0000}}"), std::string::npos);
    EXPECT_NE(text.find("texCoord TextureCoordinate { point [0.00000 -0.00000, 1.00000 -0.00000, 1.00000 -0.75000, "),
              std::string::npos);

    // The same texture later in the scene is used by name.
    EXPECT_NE(WriteRooms().find("{texture USE PL_WRLTEX_1\r\n"), std::string::npos);
    // A turned texture covers the box its rotation needs.
    defaults.floorAppearance.tileAngle = 45;
    EXPECT_NE(WriteRooms().find("scale 11.314 11.314 rotation -0.7854"), std::string::npos);
}

}  // namespace
