// The wall joins found through the sorted end points are those of the run over every pair
// of walls that the plan editor made before: on every project the program ships and the
// tests keep, on generated floors with end points at the edge of the plan tolerance, and
// at a size where the run over every pair would take seconds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "project/floor.h"
#include "project/project.h"
#include "tests/document/document_test_support.h"
#include "tests/project/project_test_support.h"
#include "walls/wall.h"
#include "walls/wall_joins.h"

namespace {

using mirvale_test::Wide;

// The program's data folders, where packages are unpacked, in a scratch folder.
class WallJoinsGolden : public mirvale_test::DocumentTest { };

// The reference: every pair i < j in order, as the joins were computed before.
void JoinEveryPair(std::vector<CPlWall>& walls, int count)
{
    for (int i = 0; i < count; ++i)
        walls[i].ResetJoins();
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            walls[i].JoinWith(walls[j]);
    for (int i = 0; i < count; ++i)
        walls[i].BuildOutline();
}

// Bit for bit, so that a NaN (no join) equals a NaN and -0 differs from 0.
template <class T, size_t N> bool SameBits(const std::array<T, N>& a, const std::array<T, N>& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(T) * N) == 0;
}

void ExpectSameJoins(const std::vector<CPlWall>& walls, int count, const std::string& what)
{
    std::vector<CPlWall> reference = walls;
    std::vector<CPlWall> indexed = walls;
    JoinEveryPair(reference, count);
    UpdateWallJoins(indexed, count);
    int differing = 0;
    for (size_t i = 0; i < walls.size() && differing < 5; ++i) {
        const CPlWall& r = reference[i];
        const CPlWall& n = indexed[i];
        const bool same = SameBits(r.joinLimit, n.joinLimit) && r.joinLimitFixed == n.joinLimitFixed
            && SameBits(r.joinCut, n.joinCut) && SameBits(r.joinCutAngle, n.joinCutAngle)
            && std::memcmp(r.outline.data(), n.outline.data(), sizeof(r.outline)) == 0;
        if (!same) {
            ++differing;
            ADD_FAILURE() << what << ": wall " << i << " joins differently";
        }
    }
}

TEST_F(WallJoinsGolden, EveryShippedAndTestProjectJoinsAsThePairwiseRun)
{
    const std::filesystem::path tests(MIRVALE_TEST_DATA_DIR);
    int projects = 0;
    int walls = 0;
    for (const std::filesystem::path& root : {tests / "../../data/projects", tests}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::filesystem::path& path = entry.path();
            if (!entry.is_regular_file())
                continue;
            std::vector<CPlFloor> floors;
            if (path.extension() == ".mvp") {
                CPlProject project;
                if (!project.Load(Wide(path.string())))
                    continue;
                for (int f = 0; f < project.GetFloorCount(); ++f)
                    floors.push_back(*project.GetFloor(f));
                project.DeleteTempFolder();
            } else if (path.parent_path().filename() == "floor_plan") {
                // The floor-plan fuzz inputs are the wall sections of a project.
                floors.emplace_back();
                mirvale_test::ReadWallSections(floors.back(), mirvale_test::FileBytes(path.string()));
            } else {
                continue;
            }
            ++projects;
            for (size_t f = 0; f < floors.size(); ++f) {
                const CPlRoomWalls& room = floors[f].RoomWalls;
                walls += room.wallCount;
                ExpectSameJoins(room.walls, room.wallCount, path.string() + " floor " + std::to_string(f));
            }
        }
    }
    EXPECT_GE(projects, 15);
    EXPECT_GT(walls, 50);
}

CPlWall Wall(double x1, double y1, double x2, double y2, int alignment, double thickness)
{
    CPlWall wall;
    wall.Set(x1, y1, x2, y2, alignment, thickness, 265, 265);
    return wall;
}

TEST_F(WallJoinsGolden, GeneratedFloorsJoinAsThePairwiseRun)
{
    // Walls between the points of a small lattice, each end moved by a fraction of the
    // tolerance (some of them just past it), in every alignment and two thicknesses:
    // L corners, T and Y joints, crossings, walls that continue each other, doubled walls
    // and stars of many walls at one point.
    const double nudges[] = {0.0, 0.4e-7, -0.6e-7, 0.99e-7, 1.01e-7, -1.5e-7};
    std::vector<CPlWall> walls;
    unsigned seed = 12345;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int i = 0; i < 1500; ++i) {
        const double x1 = 100.0 * next(6) + nudges[next(6)];
        const double y1 = 100.0 * next(6) + nudges[next(6)];
        double x2 = 100.0 * next(6) + nudges[next(6)];
        const double y2 = 100.0 * next(6) + nudges[next(6)];
        if (x1 == x2 && y1 == y2)
            x2 += 100;
        walls.push_back(Wall(x1, y1, x2, y2, static_cast<int>(next(3)), next(2) ? 10 : 24));
    }
    // Ends that never equal anything.
    walls.push_back(Wall(std::nan(""), 0, 100, 0, 0, 10));
    walls.push_back(Wall(0, 0, INFINITY, 0, 0, 10));
    walls.push_back(Wall(-INFINITY, 100, 100, 100, 1, 10));
    ExpectSameJoins(walls, static_cast<int>(walls.size()), "lattice");
    // Only the first walls count; the others keep what they had.
    ExpectSameJoins(walls, 700, "the first 700 walls");
    // Far from the origin the tolerance is below the spacing of the numbers.
    std::vector<CPlWall> far;
    for (int i = 0; i < 200; ++i) {
        const double base = 1e12 + 100.0 * next(4);
        far.push_back(Wall(base, base + 100.0 * next(3), base + 100.0 * next(3) + 100, base, 1, 10));
    }
    ExpectSameJoins(far, static_cast<int>(far.size()), "far away");
}

// A grid of rooms of 300 x 200, each wall one room long.
std::vector<CPlWall> RoomGrid(int columns, int rows)
{
    std::vector<CPlWall> walls;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column < columns; ++column)
            walls.push_back(Wall(column * 300.0, row * 200.0, (column + 1) * 300.0, row * 200.0, 1, 10));
    for (int column = 0; column <= columns; ++column)
        for (int row = 0; row < rows; ++row)
            walls.push_back(Wall(column * 300.0, row * 200.0, column * 300.0, (row + 1) * 200.0, 1, 10));
    return walls;
}

TEST_F(WallJoinsGolden, OnlyWallsThatShareAnEndPointAreCompared)
{
    std::vector<CPlWall> small = RoomGrid(20, 20);
    ExpectSameJoins(small, static_cast<int>(small.size()), "grid of 20 x 20 rooms");
    UpdateWallJoins(small, static_cast<int>(small.size()));

    // 60,300 walls: every pair would be 1.8e9 comparisons. At a grid point of k walls
    // k (k - 1) / 2 pairs meet: 6 inside, 3 on the border, 1 at a corner.
    const int columns = 150, rows = 200;
    std::vector<CPlWall> walls = RoomGrid(columns, rows);
    const long long inner = static_cast<long long>(columns - 1) * (rows - 1);
    const long long border = 2LL * (columns - 1) + 2LL * (rows - 1);
    EXPECT_EQ(UpdateWallJoins(walls, static_cast<int>(walls.size())), 6 * inner + 3 * border + 4);
    // The middle of the grid is mitred as in the small one.
    const CPlWall& middle = walls[static_cast<size_t>(rows / 2) * columns + columns / 2];
    const CPlWall& reference = small[10 * 20 + 10];
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(middle.outline[i].x - middle.start.x, reference.outline[i].x - reference.start.x, 1e-9) << i;
        EXPECT_NEAR(middle.outline[i].y - middle.start.y, reference.outline[i].y - reference.start.y, 1e-9) << i;
    }
}

}  // namespace
