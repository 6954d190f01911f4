#pragma once
// The new-room shapes opened one at a time in a project of their own behind a hidden
// wall editor, as the new-room wizard does.
#include <gtest/gtest.h>

#include "project/wall_dimension_lines.h"
#include "editors/room_shapes.h"
#include "editors/wall_editor.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {

class RoomShapesFixture : public CoreTest {
protected:
    void SetUp() override
    {
        InstallWallEditor();
        CoreTest::SetUp();
        BuildNewRoomShapes(shapes);
    }
    void TearDown() override
    {
        Editor().EndEditing(true);
        CoreTest::TearDown();
        RegisterWallEditorMaker(nullptr);
    }

    CPlWallEditor& Editor() { return static_cast<CPlWallEditor&>(*core->m_wallEditor); }

    CPlFloor& Open(int shape)
    {
        *shapeProject.GetFloor(0) = shapes[shape];
        CPlFloor& floor = *shapeProject.GetFloor(0);
        floor.RebuildPlan(plan);
        UpdateWallDimensionLines(floor, &plan, 1, false);
        Editor().Start(true, true);
        Editor().SetTarget(&shapeProject, &plan);
        return floor;
    }

    TPlNewRoomShapes shapes;
    CPlProject shapeProject;
    CPlFloorPlan plan;
};

}  // namespace mirvale_test
