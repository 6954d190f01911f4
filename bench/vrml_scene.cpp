// Exporting the 3D scene of a generated three-floor project (60 walls a floor with doors
// and windows in them, 500 objects in all) beside a plain write of the same bytes to the
// same folder, in MB/s, measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/scratch_folder.h"
#include "core/application_core.h"
#include "document/project/floor.h"
#include "foundation/code_page.h"
#include "objects/part_types.h"

namespace {

// Rooms of 300 x 200 in a grid of 5 x 5 on every floor (60 walls), a door and a window in
// some of them, and furniture, shapes and library objects spread over the rooms.
void GenerateFloor(CPlFloor& floor, int objects, int seed)
{
    CPlRoomWalls& walls = floor.RoomWalls;
    walls = CPlRoomWalls();
    const auto add = [&](double x1, double y1, double x2, double y2) {
        walls.AppendWall().Set(x1, y1, x2, y2, kPlWallBodyCentred, 10, 265, 265);
    };
    for (int row = 0; row <= 5; ++row)
        for (int column = 0; column < 5; ++column)
            add(column * 300.0, row * 200.0, (column + 1) * 300.0, row * 200.0);
    for (int column = 0; column <= 5; ++column)
        for (int row = 0; row < 5; ++row)
            add(column * 300.0, row * 200.0, column * 300.0, (row + 1) * 200.0);
    walls.UpdateJoins();
    for (int i = 0; i < objects; ++i) {
        int index = 0;
        CPlPart& part = *floor.AddPart(&index, true);
        const int column = (i + seed) % 5;
        const int row = (i / 5 + seed) % 5;
        part.Present = true;
        part.PosX = column * 300.0 + 20 + (i % 7) * 30;
        part.PosY = row * 200.0 + 20 + (i % 3) * 40;
        part.Width = 60;
        part.Height = 40;
        part.ZHeight = 80;
        part.AppearFill.color = static_cast<uint32_t>(0x203040 + 0x010203 * (i % 40));
        switch (i % 5) {
        case 0:
        case 1:
            part.Type = kPlPartLibrary;
            part.LibObjID = 20 + i % 60;
            break;
        case 2:
            part.Type = kPlPartRectangle;
            break;
        case 3:
            part.Type = kPlPartWindow;
            part.PosX = column * 300.0 + 100;
            part.PosY = row * 200.0;
            part.PosZ = 90;
            part.Width = 100;
            part.ZHeight = 120;
            part.SnapToWall = true;
            part.WallLink = column + 5 * row;
            break;
        default:
            part.Type = kPlPartCircle;
            break;
        }
    }
}

struct SFixture {
    SFixture()
    {
        core.InstallServices();
        core.ResetProject();
        CPlProject& project = core.m_project;
        project.Width = 1500;
        project.Height = 1000;
        while (project.GetFloorCount() < 3)
            project.AddFloor();
        const int objects[] = {167, 167, 166};
        for (int i = 0; i < 3; ++i)
            GenerateFloor(*project.GetFloor(i), objects[i], i);
        // As a project stands after loading: walls linked into their runs.
        project.RelinkWalls();
        project.Viewpoints.AllFloors = true;
        path = bench::Folder() + "/scene.wrl";
    }
    CPlAppCore core;
    std::string path;
};

SFixture& Fixture()
{
    static SFixture fixture;
    return fixture;
}

std::string SceneBytes()
{
    SFixture& f = Fixture();
    f.core.ExportVrmlScene(Utf8ToWide(CPlStringA(f.path)), u"library.wrl", 0, true, CPlStringW());
    std::ifstream in(f.path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_ExportVrmlScene(benchmark::State& state)
{
    SFixture& f = Fixture();
    const CPlStringW path = Utf8ToWide(CPlStringA(f.path));
    const size_t bytes = SceneBytes().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.core.ExportVrmlScene(path, u"library.wrl", 0, true, CPlStringW()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportVrmlScene)->Unit(benchmark::kMillisecond);

// The baseline: the same bytes written to a file in the same folder and renamed.
void BM_PlainWriteOfTheSameBytes(benchmark::State& state)
{
    const std::string bytes = SceneBytes();
    const std::string path = Fixture().path + ".plain";
    for (auto _ : state) {
        std::FILE* file = std::fopen((path + ".part").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        std::rename((path + ".part").c_str(), path.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
