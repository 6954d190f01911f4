#include "walls/wall_vrml.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/view_layers.h"
#include "objects/part.h"
#include "objects/part_types.h"
#include "objects/vrml_writer.h"
#include "foundation/code_page.h"
#include "tests/objects/vrml_test_support.h"
#include "tests/platform/scratch_folder.h"
#include "walls/room_walls.h"

namespace {

using mirvale_test::CountOf;
using mirvale_test::MemoryStream;
using mirvale_test::ScenePart;
using mirvale_test::WallLinkOf;

// One floor's walls and objects written at 1 scene unit per metre of a centimetre plan.
class WallVrmlTest : public ::testing::Test {
protected:
    void SetUp() override { exterior.color = 0xFFFFFF; }

    int AddWall(double x1, double y1, double x2, double y2, double h1 = 265, double h2 = 265, double thickness = 10)
    {
        int index = 0;
        walls.AppendWall(&index).Set(x1, y1, x2, y2, kPlWallBodyRight, thickness, h1, h2);
        walls.UpdateJoins();
        return index;
    }
    // A window set into the wall from start along it, sill and head above the floor.
    void AddWindow(int wall, double start, double width, double sill, double head)
    {
        const CPlWall& w = walls.walls[wall];
        CPlPart part = ScenePart(EPlPartType::Window, w.start.x + w.dirX * start, w.start.y + w.dirY * start, width, 10,
                                 head - sill);
        part.PosZ = sill;
        part.SnapToWall = true;
        part.WallLink = WallLinkOf(wall, 0);
        parts.push_back(part);
    }
    std::string Write(int wall, const SPlWallStacking& stacking = SPlWallStacking())
    {
        MemoryStream out;
        SPlWallVrmlParams params;
        params.stream = out.File();
        params.scale = 0.01;
        params.millimetre = 0.1;
        params.stacking = stacking;
        params.state = &state;
        SPlVrmlFloorContent floor;
        floor.parts = &parts;
        floor.layers = &layers;
        floor.exteriorAppearance = &exterior;
        walls.walls[wall].WriteVrml(params, floor, walls, wall);
        return out.Text();
    }
    // The translation and scale texts of the pieces, in file order.
    static std::vector<std::string> Pieces(const std::string& text)
    {
        std::vector<std::string> pieces;
        for (size_t at = text.find(" Transform {translation "); at != std::string::npos;
             at = text.find(" Transform {translation ", at + 1)) {
            const size_t from = at + 24;
            pieces.push_back(text.substr(from, text.find("\r\n", from) - from));
        }
        return pieces;
    }

    CPlRoomWalls walls;
    std::vector<CPlPart> parts;
    CPlViewLayers layers;
    CPlAppearance exterior;
    CPlVrmlWriterState state;
};

TEST_F(WallVrmlTest, RectangleRoomWallRunsThroughTheCornersToAMillimetreShortOfTheNeighbours)
{
    walls.MakeRectangle(400, 300, 10, 265);
    walls.UpdateJoins();
    int bottom = -1;
    for (int i = 0; i < walls.wallCount; ++i)
        if (walls.walls[i].start.x == 0 && walls.walls[i].start.y == 0 && walls.walls[i].end.x == 400)
            bottom = i;
    ASSERT_GE(bottom, 0);
    const std::string text = Write(bottom);
    EXPECT_EQ(text.rfind("Transform {translation 0.000 0 0.000 rotation 0 1 0 -0.0000 children [\r\n", 0), 0u);
    EXPECT_NE(text.find(" Transform {translation -0.099 0.000 -0.100 scale 4.198 2.650 0.100\r\n  children TriWall {"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "]}\r\n");
}

TEST_F(WallVrmlTest, FreeWallEndsAMillimetreShortAndCarriesTheTwelvePoints)
{
    AddWall(0, 0, 400, 0);
    const std::string text = Write(0);
    EXPECT_EQ(Pieces(text), std::vector<std::string>({"0.001 0.000 -0.100 scale 3.998 2.650 0.100"}));
    EXPECT_NE(text.find("points [0 0 -0.003, 1 0 -0.003, 0 1.00 -0.003, 1 1.00 -0.003, 0 0 0.500, 1 0 0.500, "
                        "0 1.00 0.500, 1 1.00 0.500, 0 0 1.003, 1 0 1.003, 0 1.00 1.003, 1 1.00 1.003, ] "
                        "texPoints [0 0, 0 1.00, 1 1.00, 1 0, 0 .05, 1 .05]}}\r\n"),
              std::string::npos);
    // Both faces without an appearance of their own show the floor's exterior appearance.
    EXPECT_EQ(CountOf(text,
                      "Material { diffuseColor 0.40 0.40 0.40 emissiveColor 0.60 0.60 0.60  transparency "
                      "0.00}}"),
              2u);
}

TEST_F(WallVrmlTest, WindowLeavesPiecesLeftRightBelowAndAbove)
{
    AddWall(0, 0, 400, 0);
    AddWindow(0, 150, 100, 90, 210);
    EXPECT_EQ(Pieces(Write(0)),
              std::vector<std::string>({
                  "0.001 0.000 -0.100 scale 1.499 2.650 0.100",
                  "2.500 0.000 -0.100 scale 1.499 2.650 0.100",
                  "1.500 0.000 -0.100 scale 1.000 0.900 0.100",
                  "1.500 2.100 -0.100 scale 1.000 0.550 0.100",
              }));
}

TEST_F(WallVrmlTest, OpeningsThatReachTheEdgesLeaveNothingThere)
{
    AddWall(0, 0, 400, 0);
    AddWindow(0, 150, 100, 0, 300);  // from the floor to above the top
    EXPECT_EQ(Pieces(Write(0)).size(), 2u);
    parts.clear();
    AddWindow(0, 0, 400, 0, 300);  // the whole wall
    EXPECT_EQ(Write(0), "Transform {translation 0.000 0 0.000 rotation 0 1 0 -0.0000 children [\r\n]}\r\n");
}

TEST_F(WallVrmlTest, OverlappingOpeningsCutOnlyWhatIsLeft)
{
    AddWall(0, 0, 400, 0);
    AddWindow(0, 100, 100, 0, 300);
    AddWindow(0, 150, 100, 0, 300);
    EXPECT_EQ(Pieces(Write(0)),
              std::vector<std::string>({
                  "0.001 0.000 -0.100 scale 0.999 2.650 0.100",
                  "2.500 0.000 -0.100 scale 1.499 2.650 0.100",
              }));
}

TEST_F(WallVrmlTest, WallWithoutThicknessWritesNothing)
{
    AddWall(0, 0, 400, 0, 265, 265, 0);
    EXPECT_EQ(Write(0), "");
}

TEST_F(WallVrmlTest, StackedFloorsReachIntoTheSlabs)
{
    AddWall(0, 0, 400, 0, 265, 200);
    SPlWallStacking stacking;
    stacking.upperFloor = true;
    stacking.topHeight = 265;
    stacking.halfFloorThickness = 15;
    stacking.halfUpperFloorThickness = 15;
    // From -15 up to 280 at the start (the greatest height) and 200 at the end.
    const std::string text = Write(0, stacking);
    EXPECT_EQ(Pieces(text), std::vector<std::string>({"0.001 -0.150 -0.100 scale 3.998 2.950 0.100"}));
    EXPECT_NE(text.find("0 1.00 -0.003, 1 0.73 -0.003"), std::string::npos);

    // A door standing on the floor cuts from just below the floor level.
    AddWindow(0, 150, 100, 0, 210);
    const std::vector<std::string> pieces = Pieces(Write(0, stacking));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[2], "1.500 -0.150 -0.100 scale 1.000 0.145 0.100");
}

TEST_F(WallVrmlTest, SlopedTopAboveAnOpeningBecomesATriangle)
{
    AddWall(0, 0, 400, 0, 300, 200);
    AddWindow(0, 0, 400, 100, 250);
    const std::vector<std::string> pieces = Pieces(Write(0));
    // Below the sill, flat at 100; above the head up to where the top passes 250.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "0.001 0.000 -0.100 scale 3.998 1.000 0.100");
    EXPECT_EQ(pieces[1], "0.001 2.500 -0.100 scale 1.999 0.500 0.100");
}

TEST_F(WallVrmlTest, FaceAppearancesFollowTheFloorsWallAppearances)
{
    AddWall(0, 0, 400, 0);
    CPlAppearance red;
    red.color = 0x0000FF;
    walls.appearances.push_back(red);
    walls.walls[0].rightAppearance = 0;
    walls.walls[0].leftAppearance = 5;  // out of range: the exterior appearance
    const std::string text = Write(0);
    const size_t right = text.find("appearL Appearance {material Material { diffuseColor 0.40 0.00 0.00");
    const size_t left = text.find("appearR Appearance {material Material { diffuseColor 0.40 0.40 0.40");
    EXPECT_NE(right, std::string::npos);
    EXPECT_NE(left, std::string::npos);
}

TEST_F(WallVrmlTest, TiledFacesRunOnFromPieceToPiece)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string file = folder.Path() + "/bricks.png";
    std::ofstream(file) << "not read";
    AddWall(100, 0, 500, 0);
    AddWindow(0, 150, 100, 90, 210);
    CPlAppearance bricks;
    bricks.texture = Utf8ToWide(CPlStringA(file));
    bricks.tiles = 1;
    bricks.tileWidth = 50;
    walls.appearances.push_back(bricks);
    walls.walls[0].leftAppearance = 0;
    const std::string text = Write(0);
    // The right of the window starts 250 along a wall that starts at x 100: u = 350 / 149.9.
    EXPECT_NE(text.find("appearR Appearance {texture USE PL_WRLTEX_1\r\n    textureTransform TextureTransform "
                        "{translation 2.335 0.000 scale 2.998 5.300 rotation 0.0000}}"),
              std::string::npos);
    EXPECT_EQ(CountOf(text, "DEF PL_WRLTEX_"), 1u);

    // Without a tile width the texture is asked for untiled and gets no transform.
    walls.appearances[0].tileWidth = 0;
    const std::string untiled = Write(0);
    EXPECT_NE(untiled.find("appearR Appearance {texture DEF PL_WRLTEX_2 ImageTexture {repeatS FALSE repeatT FALSE"),
              std::string::npos);
    EXPECT_EQ(untiled.find("textureTransform"), std::string::npos);
}

}  // namespace

// Sizes from a spoilt file: a huge height is still a wall, a height that is no number is left out.
TEST_F(WallVrmlTest, HugeSizesAreWrittenAndSizesThatAreNoNumberLeftOut)
{
    const int huge = AddWall(0, 0, 400, 0, 1e100, 1e100);
    EXPECT_EQ(Pieces(Write(huge)).size(), 1u);
    walls = CPlRoomWalls();
    const int spoilt = AddWall(0, 0, 400, 0, std::nan(""), std::nan(""));
    EXPECT_TRUE(Pieces(Write(spoilt)).empty());
}
