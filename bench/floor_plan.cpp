// Rebuilding the floor plan (graph, crossings, rooms, outlines, wall-face polygons and
// stored room data) of generated floors of 500, 1,000 and 2,000 walls, beside sorting the
// same walls' end points, measured in the same run: the rebuild should grow like the sort.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/figure.h"
#include "bench/wall_grid.h"
#include "walls/floor_plan.h"

namespace {

// A square grid of 300 x 200 rooms, each side its own wall, and walls standing into the
// rooms from the middle of their bottom walls until the count is reached.
CPlRoomWalls GeneratedFloor(int wallCount)
{
    int cells = 1;
    while (2 * (cells + 1) * (cells + 2) <= wallCount)
        ++cells;
    CPlRoomWalls walls;
    bench::AppendWallGrid(walls, cells);
    for (int stub = 0; walls.wallCount < wallCount; ++stub) {
        const int column = stub % cells, row = (stub / cells) % cells;
        walls.AppendWall().Set(column * 300.0 + 150, row * 200.0, column * 300.0 + 150, row * 200.0 + 80,
                               kPlWallBodyCentred, 10, 265, 265);
    }
    walls.UpdateJoins();
    return walls;
}

struct SFloor {
    CPlRoomWalls walls;
    CPlFloorPlanDef definitions;
};

const SFloor& Floor(int wallCount)
{
    static std::vector<std::pair<int, SFloor>> floors;
    for (const auto& entry : floors)
        if (entry.first == wallCount)
            return entry.second;
    SFloor floor;
    floor.walls = GeneratedFloor(wallCount);
    // Every room named, as a floor whose rooms the user has edited.
    CPlFloorPlan plan;
    plan.Rebuild(floor.walls, CPlFloorPlanDef(), SPlRegionDefaults());
    floor.definitions = plan.ExportDefinitions();
    floors.emplace_back(wallCount, std::move(floor));
    return floors.back().second;
}

void BM_FloorPlanRebuild(benchmark::State& state)
{
    const SFloor& floor = Floor(static_cast<int>(state.range(0)));
    const SPlRegionDefaults defaults;
    CPlFloorPlan plan;
    for (auto _ : state) {
        plan.Rebuild(floor.walls, floor.definitions, defaults);
        benchmark::DoNotOptimize(plan.rooms.data());
    }
    state.counters["rooms"] = static_cast<double>(plan.rooms.size());
    state.SetComplexityN(state.range(0));
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure
    kFigure("BM_FloorPlanRebuild", "BM_SortWallEnds",
            "rebuilding the floor plan of 500 / 1,000 / 2,000 generated walls, beside sorting their end points");

BENCHMARK(BM_FloorPlanRebuild)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();

// The baseline: both end points of every wall copied and sorted by position.
void BM_SortWallEnds(benchmark::State& state)
{
    const SFloor& floor = Floor(static_cast<int>(state.range(0)));
    std::vector<CPlDPoint> ends;
    for (auto _ : state) {
        ends.clear();
        for (const CPlWall& wall : floor.walls.walls) {
            ends.push_back(wall.start);
            ends.push_back(wall.end);
        }
        std::sort(ends.begin(), ends.end(),
                  [](const CPlDPoint& a, const CPlDPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        benchmark::DoNotOptimize(ends.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortWallEnds)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
