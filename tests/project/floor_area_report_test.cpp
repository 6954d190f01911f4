// The room manager's measurements: side hints and the room table, in the display unit.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/project/project_test_support.h"
#include "walls/floor_plan.h"

using namespace mirvale_test;

namespace {

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        fields.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return fields;
        start = at + separator.size();
    }
}

std::string Utf8(const CPlStringW& text)
{
    return WideToUtf8(text);
}

class FloorAreaReport : public ::testing::Test {
protected:
    // Centred walls 10 thick: a 400 × 300 box, with dividers at these x.
    void BuildBox(std::vector<double> dividers, double startHeight = 265, double endHeight = 265)
    {
        CPlRoomWalls& walls = floor.RoomWalls;
        walls.walls.clear();
        walls.wallCount = 0;
        walls.isDefaultRoom = false;
        walls.AppendWall().Set(0, 0, 400, 0, kPlWallBodyCentred, 10, startHeight, endHeight);
        walls.AppendWall().Set(400, 0, 400, 300, kPlWallBodyCentred, 10, 265, 265);
        walls.AppendWall().Set(0, 300, 400, 300, kPlWallBodyCentred, 10, 265, 265);
        walls.AppendWall().Set(0, 0, 0, 300, kPlWallBodyCentred, 10, 265, 265);
        for (double x : dividers)
            walls.AppendWall().Set(x, 0, x, 300, kPlWallBodyCentred, 10, 265, 265);
        walls.UpdateJoins();
    }
    // A wall-mounted object 90 wide and 210 high at (x, y).
    CPlPart& AddOpening(EPlPartType type, double x, double y, int32_t libObjId)
    {
        CPlPart& part = AddObject(floor, type, x, y, 90, 10, u"Opening");
        part.ZHeight = 210;
        part.SnapToWall = true;
        part.LibObjID = libObjId;
        return part;
    }
    void Trace()
    {
        floor.RebuildPlan(plan);
        floor.RelinkWalls(&plan);
    }
    // The room's run along the edge between the two plan vertices, either way; -1 for none.
    static int RunAlong(const CPlFloorRegion& room, double x1, double y1, double x2, double y2)
    {
        const size_t n = room.vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const CPlPlanVertex* a = room.vertices[i];
            const CPlPlanVertex* b = room.vertices[(i + 1) % n];
            if ((a->x == x1 && a->y == y1 && b->x == x2 && b->y == y2)
                || (a->x == x2 && a->y == y2 && b->x == x1 && b->y == y1))
                return room.runNumbers[i];
        }
        return -1;
    }
    // The table's rows, each split into its columns.
    std::vector<std::vector<std::string>> Table(int projectUnit, int displayUnit)
    {
        std::vector<std::vector<std::string>> rows;
        const std::string text = Utf8(floor.AreaReport(plan, projectUnit, displayUnit));
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        for (const std::string& line : Split(text.substr(0, text.size() - 2), "\r\n"))
            rows.push_back(Split(line, "\t"));
        return rows;
    }

    CPlFloor floor;
    CPlFloorPlan plan;
};

TEST_F(FloorAreaReport, HeaderNamesTheDisplayUnit)
{
    BuildBox({});
    Trace();
    const std::string text = Utf8(floor.AreaReport(plan, kPlUnitCm, kPlUnitM));
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
              "Room\tID\tWidth [m]\tLength [m]\tHeight [m]\tArea [m²]\tDoors and Windows [m²]\tFloor and wall openings "
              "[m²]\tTotal useful area [m²]\r\n");
    CPlFloorPlan empty;
    EXPECT_EQ(Utf8(floor.AreaReport(empty, kPlUnitCm, kPlUnitFt)),
              "Room\tID\tWidth [ft]\tLength [ft]\tHeight [ft]\tArea [ft²]\tDoors and Windows [ft²]\tFloor and wall "
              "openings [ft²]\tTotal useful area [ft²]\r\n")
        << "a plan without rooms gives the header alone";
}

TEST_F(FloorAreaReport, SideHintWithoutOpeningsHasThreeLines)
{
    BuildBox({});
    Trace();
    ASSERT_EQ(plan.rooms.size(), 1u);
    const int bottom = RunAlong(plan.rooms[0], 0, 0, 400, 0);
    ASSERT_GE(bottom, 0);
    EXPECT_EQ(Utf8(floor.WallSideReport(plan.rooms[0], kPlSideReportHint, kPlUnitCm, kPlUnitCm, bottom)),
              "Length: 390 cm\r\nHeight: 265 cm\r\nArea: 103350 cm²");
    EXPECT_EQ(Utf8(floor.WallSideReport(plan.rooms[0], kPlSideReportHint, kPlUnitCm, kPlUnitM, bottom)),
              "Length: 3.9 m\r\nHeight: 2.65 m\r\nArea: 10.34 m²");
}

TEST_F(FloorAreaReport, DoorsAndOpeningsTakeTheirShareOfTheSide)
{
    BuildBox({});
    AddOpening(EPlPartType::Door, 100, 5, 0);
    AddOpening(EPlPartType::Window, 150, 295, 106);
    Trace();
    ASSERT_NE(floor.Parts[0].WallLink, -1);
    ASSERT_NE(floor.Parts[1].WallLink, -1);
    const CPlFloorRegion& room = plan.rooms[0];
    const int bottom = RunAlong(room, 0, 0, 400, 0);
    const int top = RunAlong(room, 0, 300, 400, 300);
    EXPECT_EQ(Utf8(floor.WallSideReport(room, kPlSideReportHint, kPlUnitCm, kPlUnitM, bottom)),
              "Length: 3.9 m\r\nHeight: 2.65 m\r\nArea: 10.34 m²\r\nDoors and Windows: 1.89 m²\r\nTotal useful area: "
              "8.45 m²");
    EXPECT_EQ(
        Utf8(floor.WallSideReport(room, kPlSideReportHint, kPlUnitCm, kPlUnitM, top)),
        "Length: 3.9 m\r\nHeight: 2.65 m\r\nArea: 10.34 m²\r\nFloor and wall openings: 1.89 m²\r\nTotal useful area: "
        "8.45 m²");

    // Amounts only: the net area at each side's last edge.
    std::vector<double> useful(room.vertices.size(), -1.0);
    std::vector<int32_t> appearances(room.vertices.size(), -7);
    EXPECT_EQ(floor.WallSideReport(room, kPlSideReportAmounts, kPlUnitCm, kPlUnitCm, -1, nullptr, nullptr, nullptr,
                                   nullptr, useful.data(), appearances.data()),
              CPlStringW());
    for (size_t i = 0; i < room.vertices.size(); ++i) {
        const double expected = room.runNumbers[i] == bottom || room.runNumbers[i] == top ? 103350 - 18900 : 103350;
        if (room.wallIndices[i] == 1 || room.wallIndices[i] == 3) {
            EXPECT_NEAR(useful[i], 290 * 265, 1e-6) << i;
        } else {
            EXPECT_NEAR(useful[i], expected, 1e-6) << i;
        }
        EXPECT_EQ(appearances[i], -1) << "the floor's default";
    }
}

TEST_F(FloorAreaReport, SideHeightFollowsASlopingWallToTheJoin)
{
    BuildBox({200}, 250, 300);
    Trace();
    for (const CPlFloorRegion& room : plan.rooms) {
        const int run = RunAlong(room, 0, 0, 200, 0);
        if (run < 0)
            continue;
        const std::vector<std::string> lines =
            Split(Utf8(floor.WallSideReport(room, kPlSideReportHint, kPlUnitCm, kPlUnitCm, run)), "\r\n");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], "Height: 275 cm");
        return;
    }
    FAIL() << "no room along the first half of the sloping wall";
}

TEST_F(FloorAreaReport, TableHasABlockPerRoomWithItsSidesAndTotals)
{
    BuildBox({140, 270});
    Trace();
    ASSERT_EQ(plan.rooms.size(), 3u);
    plan.rooms[0].name = u"Hall";
    const auto rows = Table(kPlUnitCm, kPlUnitM);
    size_t row = 1;
    for (size_t k = 0; k < plan.rooms.size(); ++k) {
        SCOPED_TRACE(k);
        const CPlFloorRegion& room = plan.rooms[k];
        ASSERT_LT(row, rows.size());
        EXPECT_EQ(rows[row][0], k == 0 ? "Hall" : "Room " + std::to_string(k + 1));
        EXPECT_EQ(rows[row][1], "Dimensions");
        const double gross = room.outline.Area();
        EXPECT_EQ(rows[row][5], Utf8(CPlStringW(std::round(gross / 100) * 0.01)));
        ++row;
        double area = gross;
        while (row < rows.size() && rows[row].size() == 9 && rows[row][1] == "Wall") {
            area += std::stod(rows[row][5]) * 10000;
            ++row;
        }
        ASSERT_LT(row + 1, rows.size());
        EXPECT_EQ(rows[row][1], "Totals");
        EXPECT_EQ(rows[row][4], "2.65") << "the highest side";
        EXPECT_NEAR(std::stod(rows[row][5]), area / 10000, 0.05) << "floor and every side";
        EXPECT_EQ(rows[row + 1], std::vector<std::string>{""}) << "an empty line ends the block";
        row += 2;
    }
    EXPECT_EQ(row, rows.size());
    for (const auto& columns : rows) {
        if (columns.size() > 1) {
            EXPECT_EQ(columns.size(), 9u);
        }
    }
}

TEST_F(FloorAreaReport, UnitsConvertLengthsAndAreas)
{
    BuildBox({});
    Trace();
    const int bottom = RunAlong(plan.rooms[0], 0, 0, 400, 0);
    const struct {
        int project;
        int display;
        const char* expected;
    } rows[] = {
        {kPlUnitCm, kPlUnitMm, "Length: 3900 mm\r\nHeight: 2650 mm\r\nArea: 10335000 mm²"},
        {kPlUnitM, kPlUnitCm, "Length: 39000 cm\r\nHeight: 26500 cm\r\nArea: 1033500000 cm²"},
        {kPlUnitM, kPlUnitFt, "Length: 1279.53 ft\r\nHeight: 869.42 ft\r\nArea: 1112450.14 ft²"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(Utf8(floor.WallSideReport(plan.rooms[0], kPlSideReportHint, row.project, row.display, bottom)),
                  row.expected);
    }
}

}  // namespace
