#include "walls/room_walls.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/string_printers.h"

namespace {

// Feeds the first section of the text to a fresh walls object.
CPlRoomWalls ReadSection(const char* body, int32_t defaultHeight = 265)
{
    CPlRoomWalls walls;
    walls.defaultWallHeight = defaultHeight;
    CPlStringReader reader(CPlStringA(body), 65001);
    EXPECT_TRUE(reader.ReadFirstSection());
    reader.ReadSection(&walls);
    return walls;
}

CPlStringA SaveText(CPlRoomWalls& walls)
{
    CPlStringWriter writer;
    walls.Save(writer, "RoomWalls");
    return writer.GetText();
}

CPlAppearance Colour(uint32_t color)
{
    CPlAppearance appearance;
    appearance.color = color;
    return appearance;
}

void AddWall(CPlRoomWalls& walls, double x1, double y1, double x2, double y2, int alignment = kPlWallBodyRight,
             double thickness = 10, double h1 = 265, double h2 = 265)
{
    walls.AppendWall().Set(x1, y1, x2, y2, alignment, thickness, h1, h2);
}

TEST(RoomWallsSection, ReadingFollowsTheKeysInFileOrder)
{
    struct Row {
        const char* name;
        const char* body;
        int walls;
        int holes;
        int appearances;
    };
    const Row rows[] = {
        {"count is no size",
         "[RoomWalls]\nCount=5\nWall00=0|0|100|0|0|10|265|265|-1|-1|0|0|\n"
         "Wall01=0|0|0|100|0|10|265|265|-1|-1|0|0|\n",
         2, 0, 0},
        {"equal ends dropped",
         "[RoomWalls]\nCount=2\nWall00=10|10|10|10|0|10|265|265|-1|-1|0|0|\n"
         "Wall01=0|0|0|100|0|10|265|265|-1|-1|0|0|\n",
         1, 0, 0},
        {"ends within tolerance dropped", "[RoomWalls]\nWall00=10|10|10.00000001|10|0|10|265|\n", 0, 0, 0},
        {"opening without size dropped",
         "[RoomWalls]\nHole00=Rectangle|0|0|0|50|0|\n"
         "Hole01=Ellipse|0|0|50|-1|0|\nHole02=Rectangle|0|0|1|1|0|\n",
         0, 1, 0},
        {"polygon kept whatever its size",
         "[RoomWalls]\nHole00=Polygon|3|1|0;0;0|10;0;0|0;10;0|\n"
         "Hole01=Polygon|2|1|0;0;0|10;0;0|\n",
         0, 1, 0},
        {"short keys ignored",
         "[RoomWalls]\nWall=0|0|100|0|\nHole=Rectangle|0|0|5|5|0|\n"
         "Appear=0|\nAppear0=||0|\n",
         0, 0, 1},
        {"keys are case-sensitive", "[RoomWalls]\nwall00=0|0|100|0|\nWALL01=0|0|100|0|\ncount=1\n", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPlRoomWalls walls = ReadSection(row.body);
        EXPECT_EQ(walls.wallCount, row.walls);
        EXPECT_EQ(static_cast<int>(walls.walls.size()), row.walls);
        EXPECT_EQ(static_cast<int>(walls.holes.size()), row.holes);
        EXPECT_EQ(static_cast<int>(walls.appearances.size()), row.appearances);
    }
}

TEST(RoomWallsSection, WallsKeepTheOrderOfTheirKeys)
{
    CPlRoomWalls walls = ReadSection("[RoomWalls]\nCount=2\nWall07=0|0|700|0|\nWall03=0|0|300|0|\n");
    ASSERT_EQ(walls.wallCount, 2);
    EXPECT_EQ(walls.walls[0].end.x, 700);
    EXPECT_EQ(walls.walls[1].end.x, 300);
}

TEST(RoomWallsSection, CountEmptiesTheWallsOnly)
{
    CPlRoomWalls walls;
    walls.MakeRectangle(400, 300, 10, 265);
    walls.holes.emplace_back();
    walls.appearances.push_back(Colour(0xFF));
    ASSERT_TRUE(walls.isDefaultRoom);
    CPlStringReader reader(CPlStringA("[RoomWalls]\nCount=1\nWall00=0|0|50|0|\n"), 65001);
    reader.ReadFirstSection();
    reader.ReadSection(&walls);
    EXPECT_FALSE(walls.isDefaultRoom);
    EXPECT_EQ(walls.wallCount, 1);
    EXPECT_EQ(walls.holes.size(), 1u);
    EXPECT_EQ(walls.appearances.size(), 1u);
}

TEST(RoomWallsSection, WallsWithoutABodyGetTheFloorDefaults)
{
    CPlRoomWalls walls;
    walls.defaultWallThickness = 24;
    walls.defaultWallHeight = 250;
    CPlStringReader reader(CPlStringA("[RoomWalls]\nWall00=0|0|400|0|\nWall01=0|0|0|300|2|\n"
                                      "Wall02=0|0|0|200|1|12|240|\n"),
                           65001);
    reader.ReadFirstSection();
    reader.ReadSection(&walls);
    ASSERT_EQ(walls.wallCount, 3);
    EXPECT_EQ(walls.walls[0].alignment, kPlWallBodyRight);
    EXPECT_EQ(walls.walls[0].thickness, 24);
    EXPECT_EQ(walls.walls[0].startHeight, 250);
    EXPECT_EQ(walls.walls[0].endHeight, 250);
    EXPECT_EQ(walls.walls[1].alignment, kPlWallBodyLeft);
    EXPECT_EQ(walls.walls[1].thickness, 24);
    EXPECT_EQ(walls.walls[2].thickness, 12);
    EXPECT_EQ(walls.walls[2].endHeight, 240);
}

TEST(RoomWallsSection, OneWallIsStoredAsCountAndItsText)
{
    CPlRoomWalls walls;
    AddWall(walls, 0, 0, 400, 0);
    walls.walls[0].fillStyle = 3;
    EXPECT_EQ(SaveText(walls),
              CPlStringA("[Mirvale Clipboard]\r\n\r\n[RoomWalls]\r\nCount=1\r\n"
                         "Wall00=0|0|400|0|0|10|265|265|-1|-1|0|3|\r\n"));
}

TEST(RoomWallsSection, WrittenReadAndWrittenAgainIsIdentical)
{
    CPlRoomWalls walls;
    for (int i = 0; i < 12; ++i)
        AddWall(walls, i * 10.5, 0, i * 10.5, 100 + i / 3.0, i % 3, 10 + i, 250, 260 + i);
    walls.walls[2].rightAppearance = 1;
    walls.walls[5].leftAppearance = 0;
    walls.walls[11].fillStyle = 6;
    CPlHoleInFloor rectangle;
    rectangle.FromText(CPlStringW(u"Rectangle|100|50|80|60|0|"));
    CPlHoleInFloor ellipse;
    ellipse.FromText(CPlStringW(u"Ellipse|-20.25|5|33.333333|60|45|"));
    CPlHoleInFloor polygon;
    polygon.FromText(CPlStringW(u"Polygon|3|1|0;0;0|100;0;1|50;86.6;0|"));
    walls.holes = {rectangle, ellipse, polygon};
    walls.appearances = {Colour(0x102030), Colour(0xEFDEDEDE), Colour(0xFFFFFF)};
    walls.appearances[1].transparency = 40;
    walls.appearances[2].texture = CPlStringW(u"/textures/oak planks.jpg");
    walls.appearances[2].tiles = 1;
    walls.appearances[2].tileWidth = 30;

    const CPlStringA first = SaveText(walls);
    CPlRoomWalls copy;
    CPlStringReader reader(first, 65001);
    ASSERT_TRUE(reader.ReadFirstSection());  // the clipboard header
    ASSERT_TRUE(reader.ReadSection(nullptr));
    EXPECT_EQ(reader.SectionName, CPlStringA("RoomWalls"));
    reader.ReadSection(&copy);
    EXPECT_EQ(copy.wallCount, 12);
    EXPECT_EQ(copy.holes.size(), 3u);
    EXPECT_EQ(copy.appearances.size(), 3u);
    EXPECT_TRUE(copy.appearances[2].IsEqual(walls.appearances[2]));
    EXPECT_EQ(SaveText(copy), first);
    EXPECT_NE(first.find("Wall11="), std::string::npos);
    EXPECT_NE(first.find("Hole02=Polygon|3|1|"), std::string::npos);
    EXPECT_NE(first.find("Appear01="), std::string::npos);
}

TEST(RoomWallsAppearances, UnusedAppearancesAreDroppedAndFacesRenumbered)
{
    CPlRoomWalls walls;
    AddWall(walls, 0, 0, 100, 0);
    AddWall(walls, 0, 0, 0, 100);
    walls.walls[0].rightAppearance = 0;
    walls.walls[0].leftAppearance = 2;
    walls.walls[1].rightAppearance = 2;
    walls.walls[1].leftAppearance = -1;
    walls.appearances = {Colour(0xA), Colour(0xB), Colour(0xC)};
    walls.RemoveUnusedAppearances();
    ASSERT_EQ(walls.appearances.size(), 2u);
    EXPECT_EQ(walls.appearances[0].color, 0xAu);
    EXPECT_EQ(walls.appearances[1].color, 0xCu);
    EXPECT_EQ(walls.walls[0].rightAppearance, 0);
    EXPECT_EQ(walls.walls[0].leftAppearance, 1);
    EXPECT_EQ(walls.walls[1].rightAppearance, 1);
    EXPECT_EQ(walls.walls[1].leftAppearance, -1);

    walls.walls[0].rightAppearance = -1;
    walls.walls[0].leftAppearance = -1;
    walls.walls[1].rightAppearance = -1;
    walls.RemoveUnusedAppearances();
    EXPECT_TRUE(walls.appearances.empty());
}

TEST(RoomWallsAppearances, FindOrAddAppendsOnlyNewAppearances)
{
    CPlRoomWalls walls;
    EXPECT_EQ(walls.FindOrAddAppearance(Colour(0x1)), 0);
    EXPECT_EQ(walls.FindOrAddAppearance(Colour(0x2)), 1);
    CPlAppearance same = Colour(0x1);
    same.tileWidth = 99;  // not compared while tiles are off
    EXPECT_EQ(walls.FindOrAddAppearance(same), 0);
    EXPECT_EQ(walls.appearances.size(), 2u);
}

TEST(RoomWallsEditing, RectangleHasItsInsideAtTheGivenSize)
{
    CPlRoomWalls walls;
    AddWall(walls, 5, 5, 6, 6);
    walls.MakeRectangle(400, 300, 12, 250);
    ASSERT_EQ(walls.wallCount, 4);
    EXPECT_TRUE(walls.isDefaultRoom);
    const int alignments[4] = {kPlWallBodyRight, kPlWallBodyLeft, kPlWallBodyLeft, kPlWallBodyRight};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(walls.walls[i].alignment, alignments[i]);
        EXPECT_EQ(walls.walls[i].thickness, 12);
        EXPECT_EQ(walls.walls[i].endHeight, 250);
    }
    EXPECT_EQ(walls.walls[2].start.y, 300);
    EXPECT_EQ(walls.walls[3].start.x, 400);
    EXPECT_EQ(walls.walls[3].corners[2].x, 412);
}

TEST(RoomWallsEditing, AppendAndRemoveKeepTheCount)
{
    CPlRoomWalls walls;
    int32_t index = -1;
    walls.AppendWall(&index).Set(0, 0, 100, 0, 0, 10, 265, 265);
    EXPECT_EQ(index, 0);
    walls.AppendWall(&index).Set(0, 0, 200, 0, 0, 10, 265, 265);
    EXPECT_EQ(index, 1);
    walls.RemoveWall(2);
    walls.RemoveWall(-1);
    EXPECT_EQ(walls.wallCount, 2);
    walls.RemoveWall(0);
    EXPECT_EQ(walls.wallCount, 1);
    EXPECT_EQ(walls.walls.size(), 1u);
    EXPECT_EQ(walls.walls[0].end.x, 200);
}

TEST(RoomWallsEditing, FloorWideChanges)
{
    CPlRoomWalls walls;
    AddWall(walls, 0, 0, 100, 0);
    AddWall(walls, 0, 0, 0, 100, kPlWallBodyLeft);
    walls.walls[0].fillStyle = 3;
    walls.walls[1].fillStyle = 4;
    walls.SetAllThickness(20);
    EXPECT_EQ(walls.walls[1].corners[0].x, -20);
    walls.SetAllHeights(300);
    EXPECT_EQ(walls.walls[0].startHeight, 300);
    EXPECT_EQ(walls.walls[1].endHeight, 300);
    walls.ReplaceFillStyle(3, 7);
    EXPECT_EQ(walls.walls[0].fillStyle, 7);
    EXPECT_EQ(walls.walls[1].fillStyle, 4);
}

TEST(RoomWallsQueries, CommonThicknessAndHeight)
{
    struct Row {
        std::vector<double> thicknesses;
        double expected;
    };
    const Row thicknessRows[] = {{{0, 10, 10}, 10}, {{10, 0}, -1}, {{}, 0}, {{12}, 12}, {{10, 10.5}, -1}};
    for (const Row& row : thicknessRows) {
        CPlRoomWalls walls;
        for (double t : row.thicknesses)
            AddWall(walls, 0, 0, 100, 0, 0, t);
        EXPECT_EQ(walls.CommonThickness(), row.expected);
    }

    CPlRoomWalls single;
    AddWall(single, 0, 0, 100, 0, 0, 10, 250, 300);
    EXPECT_EQ(single.CommonHeight(), 250);
    EXPECT_EQ(single.MaxHeight(), 300);
    CPlRoomWalls two;
    AddWall(two, 0, 0, 100, 0, 0, 10, 250, 250);
    AddWall(two, 0, 0, 100, 0, 0, 10, 250, 300);
    EXPECT_EQ(two.CommonHeight(), -1);
    CPlRoomWalls none;
    EXPECT_EQ(none.CommonHeight(), 0);
    EXPECT_EQ(none.MaxHeight(), -1);
}

TEST(RoomWallsQueries, MostUsedFillStylePrefersTheSmallerOnTies)
{
    struct Row {
        std::vector<int> styles;
        int expected;
    };
    const Row rows[] = {{{2, 2, 5, 5, 7}, 2}, {{}, 0}, {{9, 9, 19}, 9}, {{25, 25, 4}, 4}, {{-3}, 0}};
    for (const Row& row : rows) {
        CPlRoomWalls walls;
        for (int style : row.styles) {
            AddWall(walls, 0, 0, 100, 0);
            walls.walls.back().fillStyle = style;
        }
        EXPECT_EQ(walls.MostUsedFillStyle(), row.expected);
    }
}

TEST(RoomWallsQueries, BoundsSpanTheEndPoints)
{
    CPlRoomWalls walls;
    CPlDRect rect(1, 2, 3, 4);
    EXPECT_FALSE(walls.GetBounds(&rect));
    EXPECT_EQ(rect.left, 1);
    AddWall(walls, -20, 5, 100, 40, 0, 50);
    AddWall(walls, 10, -30, 10, 0, 0, 50);
    EXPECT_FALSE(walls.GetBounds(nullptr));
    ASSERT_TRUE(walls.GetBounds(&rect));
    EXPECT_EQ(rect.left, -20);
    EXPECT_EQ(rect.top, -30);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 40);
}

TEST(RoomWallsQueries, NearestWallPrefersTheGivenDirectionOnTies)
{
    CPlRoomWalls walls;
    EXPECT_EQ(walls.FindNearestWall(0, 0, nullptr, 0), -1);
    // Two walls meeting at (100, 0): the point at the corner is equally near to both.
    AddWall(walls, 0, 0, 100, 0);
    AddWall(walls, 100, 0, 100, 100, kPlWallBodyLeft);
    double t = -1;
    EXPECT_EQ(walls.FindNearestWall(100, 0, &t, 45), 0);
    EXPECT_EQ(walls.FindNearestWall(100, 0, &t, 90), 1);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(walls.FindNearestWall(50, 3, &t, 90), 0);
    EXPECT_DOUBLE_EQ(t, 0.5);
}

TEST(RoomWallsQueries, HintPointBreaksTiesBetweenParallelWalls)
{
    CPlRoomWalls walls;
    // Both walls lie 5 from the probe point and run in the given direction 0.
    AddWall(walls, 0, -5, 100, -5, kPlWallBodyCentred, 0);
    AddWall(walls, 0, 5, 100, 5, kPlWallBodyCentred, 0);
    double t = -1;
    EXPECT_EQ(walls.FindNearestWall(50, 0, &t, 0), 1);
    EXPECT_EQ(walls.FindNearestWall(50, 0, &t, 45), 0);
    // The later wall keeps the tie only while it is not farther from the hint.
    EXPECT_EQ(walls.FindNearestWallWithHint(50, 0, &t, 0, 50, 20), 1);
    EXPECT_EQ(walls.FindNearestWallWithHint(50, 0, &t, 0, 50, -20), 0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // A crossing wall of the given direction wins the tie outright.
    AddWall(walls, 50, -200, 50, 200, kPlWallBodyCentred, 0);
    EXPECT_EQ(walls.FindNearestWallWithHint(55, 0, &t, 90, 50, 20), 2);
    EXPECT_EQ(walls.FindNearestWallWithHint(55, 0, &t, 0, 50, 20), 1);
}

TEST(RoomWallsQueries, WallAndOpeningUnderThePoint)
{
    CPlRoomWalls walls;
    walls.MakeRectangle(400, 300, 10, 265);
    walls.UpdateJoins();
    CPlHoleInFloor hole;
    hole.FromText(CPlStringW(u"Ellipse|100|100|100|50|0|"));
    walls.holes.push_back(hole);
    EXPECT_EQ(walls.FindWallAt(200, -5, 1), 0);
    EXPECT_EQ(walls.FindWallAt(810, 300, 2), 3);
    EXPECT_EQ(walls.FindWallAt(200, 150, 1), -1);
    EXPECT_EQ(walls.FindHoleAt(300, 250, 2), 0);
    EXPECT_EQ(walls.FindHoleAt(101, 101, 1), -1);
}

// Rooms given as boundary lists, as a floor plan reports them.
class FakeRooms : public IPlRoomBoundaries {
public:
    struct Room {
        std::vector<int32_t> walls;
        std::vector<int32_t> runs;
    };
    explicit FakeRooms(std::vector<Room> rooms) : m_rooms(std::move(rooms)) { }
    int GetRoomCount() const override { return static_cast<int>(m_rooms.size()); }
    const std::vector<int32_t>& GetRoomWallIndices(int room) const override { return m_rooms[room].walls; }
    const std::vector<int32_t>& GetRoomRunNumbers(int room) const override { return m_rooms[room].runs; }

private:
    std::vector<Room> m_rooms;
};

TEST(RoomWallsRunKeys, EqualKeysMeanEqualRoomsAndRuns)
{
    CPlRoomWalls walls;
    for (int i = 0; i < 7; ++i)
        AddWall(walls, 0, 0, 100 + i, 0);
    // Walls 0 and 1 form one run of room 0 that borders room 1 too; wall 2 borders the
    // same rooms in another run of room 1; wall 3 only room 0's run 0; wall 4 run 0 of
    // room 0 and run 1 of room 1 (as wall 2 but with the runs exchanged); walls 5 and 6
    // border no room, and the entry for wall 99 names no wall.
    const FakeRooms plan({
        {{0, 1, 3, 2, 4, 99}, {0, 0, 0, 1, 0, 3}},
        {{1, 0, 2, 4}, {5, 5, 0, 1}},
    });
    walls.AssignRunKeys(plan);
    const auto key = [&](int i) { return walls.walls[i].runKey; };
    EXPECT_EQ(key(0), key(1));
    EXPECT_NE(key(0), key(2));
    EXPECT_NE(key(0), key(3));
    EXPECT_NE(key(2), key(4));
    EXPECT_NE(key(3), key(4));
    EXPECT_EQ(key(5), 5);
    EXPECT_EQ(key(6), 6);
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_GE(key(i), 7) << i;
}

TEST(RoomWallsRunKeys, LargeRunNumbersNeverMakeDifferentSetsMeet)
{
    CPlRoomWalls walls;
    for (int i = 0; i < 4; ++i)
        AddWall(walls, 0, 0, 100 + i, 0);
    // Folded into one number these pairs could wrap onto each other.
    const FakeRooms plan({
        {{0, 1, 2}, {INT_MAX, INT_MIN, 0}},
        {{0, 1, 3}, {INT_MIN, INT_MAX, INT_MAX}},
    });
    walls.walls[3].runKey = 77;
    walls.AssignRunKeys(plan);
    EXPECT_NE(walls.walls[0].runKey, walls.walls[1].runKey);
    EXPECT_NE(walls.walls[2].runKey, walls.walls[3].runKey);
    EXPECT_NE(walls.walls[0].runKey, walls.walls[3].runKey);
    // Assigning again gives the same keys.
    std::vector<int32_t> first;
    for (const CPlWall& wall : walls.walls)
        first.push_back(wall.runKey);
    walls.AssignRunKeys(plan);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(walls.walls[i].runKey, first[i]);
}

}  // namespace
