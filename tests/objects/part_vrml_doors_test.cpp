// Doors in the exported VRML scene: their leaves with open and closed values, and the
// frames of doors and library windows set into walls.

#include "tests/objects/objects_test_support.h"
#include "tests/objects/vrml_test_support.h"

namespace mirvale_test {
namespace {

constexpr double kScale = 0.01;

class DoorVrmlTest : public PartTest {
protected:
    std::string Write(const CPlPart& part)
    {
        MemoryStream out;
        part.WriteVrml(out.File(), u"library.wrl#", CPlStringW(), kScale, walls, nullptr, state);
        return out.Text();
    }
    // A closed door without frame or wall link; the handle and sub-type 0.
    static CPlPart Door(EPlPartType type, int32_t id, double x, double y, double width)
    {
        CPlPart door = ScenePart(type, x, y, width, 10, 200);
        door.LibObjID = id;
        door.SubType = 0;
        door.HandleType = 0;
        door.Opened = door.Doorframe = door.SnapToWall = false;
        door.WallLink = -1;
        return door;
    }
    // A hinged door 80 wide (its swing square) and 10 deep, 200 high, at (100, 200).
    static CPlPart HingedDoor()
    {
        CPlPart door = Door(EPlPartType::Door, 0, 100, 200, 80);
        door.SubType = 1;
        door.HandleType = 2;
        return door;
    }
    static CPlPart LibraryDoor(int32_t id, double width = 80) { return Door(EPlPartType::Library, id, 0, 0, width); }
    // The text between "children " and the first "{" of the leaf: the prototype name.
    static std::string LeafOf(const std::string& text)
    {
        const size_t start = text.find(" children ") + 10;
        return text.substr(start, text.find(' ', start) - start);
    }

    FakeSnapWalls walls;
    CPlVrmlWriterState state;
};

TEST_F(DoorVrmlTest, HingedDoorSwingsBetweenItsClosedAndOpenValues)
{
    CPlPart door = HingedDoor();
    EXPECT_EQ(
        Write(door),
        "Transform {translation 1.000 0.000 2.800 rotation 0 1 0 -0.0000\r\n"
        " children OpenDoorST {OpenRot 0 1 0 -0.00 ClosedRot 1.57, scale 0.800 2.000 0.100 doormodel DoorModel1 "
        "{appearance DEF PL_WRLAPP_1 Appearance {material Material {diffuseColor 0.50 0.00 0.00 emissiveColor 0.50 "
        "0.00 0.00 transparency 0.00}}} handlemodel DoorHandleModel2 {} }}\r\n");
    door.Opened = true;
    EXPECT_NE(Write(door).find("{OpenRot 0 1 0 1.57 ClosedRot -0.00, scale "), std::string::npos);
}

TEST_F(DoorVrmlTest, HingedDoorInAWallTurnsWithTheWallAndItsSide)
{
    const int32_t wall = walls.Add(30, 20);
    const struct {
        int side;
        const char* expected;
    } rows[] = {
        {0, "rotation 0 1 0 -0.5236\r\n children OpenDoorST {OpenRot 0 1 0 -0.00 ClosedRot 1.57,"},
        {90, "rotation 0 1 0 -0.5236\r\n children OpenDoorST {OpenRot 0 1 0 -0.00 ClosedRot -1.57,"},
        {180, "rotation 0 1 0 -3.6652\r\n children OpenDoorST {OpenRot 0 1 0 -0.00 ClosedRot 1.57,"},
        {270, "rotation 0 1 0 -3.6652\r\n children OpenDoorST {OpenRot 0 1 0 -0.00 ClosedRot -1.57,"},
    };
    for (const auto& row : rows) {
        CPlPart door = HingedDoor();
        door.SnapToWall = true;
        door.WallLink = WallLinkOf(wall, row.side);
        EXPECT_NE(Write(door).find(row.expected), std::string::npos) << row.side;
    }
    // A link to a wall the floor does not have keeps the door's own rotation.
    CPlPart stray = HingedDoor();
    stray.SnapToWall = true;
    stray.WallLink = WallLinkOf(7, 180);
    EXPECT_NE(Write(stray).find("rotation 0 1 0 -0.0000\r\n"), std::string::npos);
}

TEST_F(DoorVrmlTest, FrameIsWrittenOnlyForADoorSetIntoAWallWithAFrame)
{
    const int32_t wall = walls.Add(0, 20);
    CPlPart door = HingedDoor();
    door.Doorframe = true;
    EXPECT_EQ(Write(door).find("PLDFR"), std::string::npos);
    door.SnapToWall = true;
    EXPECT_EQ(Write(door).find("PLDFR"), std::string::npos);
    door.WallLink = WallLinkOf(5, 0);
    EXPECT_EQ(Write(door).find("PLDFR"), std::string::npos);
    door.WallLink = WallLinkOf(wall, 0);
    const std::string text = Write(door);
    const size_t frame = text.find("Transform {translation 1.000 0.000 2.800 rotation 0 1 0 -0.0000 children [\r\n");
    ASSERT_NE(frame, std::string::npos) << text;
    EXPECT_EQ(text.substr(frame),
              "Transform {translation 1.000 0.000 2.800 rotation 0 1 0 -0.0000 children [\r\n"
              "  Transform {translation -.07 0 -.012 scale .071 2.000 0.224 children DEF PLDFR1 Rectangle "
              "{appearance USE PL_WRLAPP_1}}\r\n"
              "  Transform {translation 0.799 0 -.012 scale .071 2.000 0.224 children USE PLDFR1}\r\n"
              "  Transform {translation -.07 1.999 -.012 scale 0.940 .071 0.224 children USE PLDFR1}\r\n"
              "  Transform {translation -.01 0 0 scale .02 2.000 0.200 children USE PLDFR1}\r\n"
              "  Transform {translation 0.790 0 0 scale .02 2.000 0.200 children USE PLDFR1}\r\n"
              "  Transform {translation -.01 1.990 0 scale 0.820 .02 0.200 children USE PLDFR1}\r\n"
              "]}\r\n");
    EXPECT_NE(Write(door).find("DEF PLDFR2 Rectangle"), std::string::npos);
}

TEST_F(DoorVrmlTest, LibraryWindowInAWallGetsAFrameAfterItsTransform)
{
    const int32_t wall = walls.Add(90, 30);
    CPlPart window = ScenePart(EPlPartType::Library, 100, 0, 100, 30, 120);
    window.LibObjID = 106;
    window.Rotation = 90;
    window.Doorframe = window.SnapToWall = true;
    window.WallLink = WallLinkOf(wall, 0);
    MemoryStream declarations;
    window.DeclareVrmlPrototypes(declarations.File(), u"library.wrl#", CPlStringW(), state);
    const std::string text = Write(window);
    EXPECT_EQ(text.find("Transform {translation 1.000 0.000 0.000 rotation 0 1 0 -1.5708 scale"), 0u) << text;
    EXPECT_NE(text.find("}}\r\nTransform {translation 1.000 0.000 0.000 rotation 0 1 0 -1.5708 children [\r\n"
                        "  Transform {translation -.07 0 -.012 scale .071 1.200 0.324 children DEF PLDFR1 "),
              std::string::npos)
        << text;
}

TEST_F(DoorVrmlTest, LibraryDoorsAreThinWhateverTheirDepth)
{
    CPlPart sliding = LibraryDoor(195);
    EXPECT_EQ(
        Write(sliding),
        "Transform {translation 0.000 0.000 0.000 rotation 0 1 0 -0.0000\r\n"
        " children SlidingDoorST {OpenRot 0.00 0 0 ClosedRot -0.72 scale 0.800 2.000 0.030 doormodel DoorModel0 "
        "{appearance DEF PL_WRLAPP_1 Appearance {material Material {diffuseColor 0.50 0.00 0.00 emissiveColor 0.50 "
        "0.00 0.00 transparency 0.00}}}  handlemodel DoorHandleModel0 {}}}\r\n");
    sliding.Height = 0.01;  // far below a thousandth of a scene unit, yet the leaf is written
    sliding.Opened = true;
    EXPECT_NE(Write(sliding).find("{OpenRot -0.72 0 0 ClosedRot 0.00 scale 0.800 2.000 0.030 "), std::string::npos);
    CPlPart middle = LibraryDoor(199);
    middle.Height = 20;
    EXPECT_EQ(Write(middle).substr(0, 41), "Transform {translation 0.000 0.000 0.100 ");
}

TEST_F(DoorVrmlTest, DoubleAndFoldingDoorsSplitTheirWidthIntoLeaves)
{
    const std::string pair = Write(LibraryDoor(200));
    EXPECT_EQ(CountOf(pair, "OpenDoorST {"), 2u);
    EXPECT_NE(pair.find("Transform {translation 0.000 0.000 0.000 rotation 0 1 0 -0.0000\r\n children OpenDoorST "
                        "{OpenRot 0 1 0 -0.00 ClosedRot 1.57 scale 0.400 2.000 0.030 doormodel"),
              std::string::npos)
        << pair;
    EXPECT_NE(pair.find("Transform {translation 0.800 0.000 0.000 rotation 0 1 0 -3.1416\r\n children OpenDoorST "
                        "{OpenRot 0 1 0 -0.00 ClosedRot -1.57 scale 0.400 2.000 0.030 doormodel"),
              std::string::npos)
        << pair;

    CPlPart folding = LibraryDoor(263, 90);
    EXPECT_NE(Write(folding).find(" children FoldingDoorST3 {OpenRot 0 1 0 -0.00 ClosedRot 1.57 scale 0.300 2.000 "
                                  "0.030 OpenRot2 0 1 0 0.00 shift2 0.300 0 0.010 doormodel DoorModel0 {"),
              std::string::npos);
    const struct {
        int32_t id;
        const char* leaf;
    } rows[] = {{197, "FoldingDoorST"},
                {198, "FoldingDoorST"},
                {264, "FoldingDoorST3"},
                {265, "FoldingDoorST4"},
                {266, "FoldingDoorST4"}};
    for (const auto& row : rows)
        EXPECT_EQ(LeafOf(Write(LibraryDoor(row.id))), row.leaf) << row.id;
    CPlPart opened = LibraryDoor(198, 100);
    opened.Height = 20;
    opened.Opened = true;
    EXPECT_NE(Write(opened).find("Transform {translation 0.000 0.000 0.200 rotation 0 1 0 -0.0000\r\n children "
                                 "FoldingDoorST {OpenRot 0 1 0 -1.57 ClosedRot -0.00 scale 0.500 2.000 0.030 "
                                 "OpenRot2 0 1 0 3.14 shift2 0.500 0 0.015 "),
              std::string::npos);
}

TEST_F(DoorVrmlTest, GarageDoorVariantsHangFromTheTopEdge)
{
    const struct {
        int subType;
        const char* expected;
    } rows[] = {
        {0, " children GarageDoor {OpenRot 1 0 0 -0.00 ClosedRot -1.57 scale 2.500 2.000 0.030 appearance "},
        {1, " children GarageDoor1 {OpenRot 1 0 0 -0.00 ClosedRot -1.57 scale 2.500 2.000 0.030 appearance "},
        {2,
         " children GarageDoor2 {OpenRot 1 0 0 -0.00 ClosedRot -1.57 scale 2.500 0.500 0.030 shift2 0 0.500 0 "
         "appearance "},
    };
    for (const auto& row : rows) {
        CPlPart garage = LibraryDoor(kPlLibSimpleDoor, 250);
        garage.SubType = static_cast<int16_t>(row.subType);
        garage.PosZ = 10;
        // A garage door gets no frame even where one is asked for.
        garage.Doorframe = garage.SnapToWall = true;
        garage.WallLink = WallLinkOf(walls.Add(0, 20), 0);
        const std::string text = Write(garage);
        EXPECT_EQ(text.substr(0, 41), "Transform {translation 0.000 2.100 0.000 ") << row.subType;
        EXPECT_NE(text.find(row.expected), std::string::npos) << text;
        EXPECT_EQ(text.find("PLDFR"), std::string::npos);
    }
}

TEST_F(DoorVrmlTest, DoorsNeverTakeLinksOrSoundsAndMembersHaveNoFrame)
{
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Ok());
    const int32_t wall = walls.Add(0, 20);
    CPlPart door = HingedDoor();
    door.FileLink = u"http://example.org";
    door.SoundClip = Wide(scratch.Write("creak.wav", "RIFF"));
    door.Doorframe = door.SnapToWall = true;
    door.WallLink = WallLinkOf(wall, 0);
    const std::string alone = Write(door);
    EXPECT_EQ(alone.substr(0, 10), "Transform ");
    EXPECT_EQ(alone.find("Anchor"), std::string::npos);
    EXPECT_EQ(alone.find("Sound"), std::string::npos);
    EXPECT_NE(alone.find("PLDFR1"), std::string::npos);

    CPlPart group = ScenePart(EPlPartType::Complex, 0, 0, 100, 100, 200);
    door.PosX = door.PosY = 0;
    door.Width = 800;
    door.Height = 100;
    door.ZHeight = 1000;
    group.SubParts = {door};
    const std::string grouped = Write(group);
    EXPECT_NE(grouped.find(" children OpenDoorST {"), std::string::npos) << grouped;
    EXPECT_EQ(grouped.find("PLDFR"), std::string::npos);
    EXPECT_EQ(state.GetVrmlRoutes(), "");
}

}  // namespace
}  // namespace mirvale_test
