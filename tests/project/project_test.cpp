// The project document's defaults, units, bounds and deep copy.
#include <gtest/gtest.h>

#include "tests/project/project_test_support.h"

using namespace mirvale_test;

namespace {
class ProjectTest : public DocumentTest { };
}  // namespace

TEST_F(ProjectTest, NewProjectHasTheDefaults)
{
    CPlOptions::GetInstance()->DefaultUnit = "\"";
    CPlProject project;
    EXPECT_EQ(project.GetFloorCount(), 1);
    EXPECT_EQ(project.Width, 500.0);
    EXPECT_EQ(project.GridSize, 50.0);
    EXPECT_EQ(project.GridColor, 0xE0E0E0u);
    EXPECT_EQ(project.SpaceAround[3], 60.0);
    EXPECT_EQ(project.BaseZoom, 1.0);
    EXPECT_EQ(project.UnitIndex, kPlUnitInch);
    EXPECT_EQ(project.GroundAppear.color, 0x00804Cu);
}

TEST_F(ProjectTest, SetUnitAppliesTheUnitDefaults)
{
    CPlProject project;
    project.SetUnit(kPlUnitInch);
    EXPECT_EQ(project.BaseZoom, 2.0);
    EXPECT_TRUE(project.SubUnitMoves);
    EXPECT_EQ(project.GridSize, 20.0);
    EXPECT_EQ(project.SpaceAround[0], 40.0);
    EXPECT_EQ(project.GetFloor(0)->WallThickness, 5.0);
    project.SetUnit(kPlUnitYd);
    EXPECT_EQ(project.BaseZoom, 2.0);
    EXPECT_EQ(project.GridSize, 20.0);
    EXPECT_EQ(project.UnitName, "yd");
}

TEST_F(ProjectTest, FloorAccessTolerantOfBadIndices)
{
    CPlProject project;
    project.AddFloor();
    project.CurrentFloor = -1;
    EXPECT_EQ(project.GetCurrentFloor(), project.Floors[0].get());
    project.CurrentFloor = 2;
    EXPECT_EQ(project.GetCurrentFloor(), project.Floors[0].get());
    project.CurrentFloor = 1;
    EXPECT_EQ(project.GetFloor(9), project.Floors[1].get());
}

TEST_F(ProjectTest, ContentBoundsFollowTheWalls)
{
    CPlProject project;
    CPlFloor& ground = *project.GetFloor(0);
    ground.RoomWalls.walls.clear();
    ground.RoomWalls.wallCount = 0;
    CPlFloor& upper = *project.AddFloor();
    upper.RoomWalls.walls.clear();
    upper.RoomWalls.wallCount = 0;
    AddWall(upper, 0, 0, 900, 0);
    CPlDRect bounds = project.GetContentBounds();
    EXPECT_EQ(bounds.right, 900.0);
    EXPECT_EQ(bounds.bottom, 300.0);
    AddWall(ground, 10, 10, 20, 10);
    bounds = project.GetContentBounds();
    EXPECT_EQ(bounds.left, 0.0);
    EXPECT_EQ(bounds.right, 900.0);
    EXPECT_EQ(bounds.bottom, 10.0);
}

TEST_F(ProjectTest, CopyIsDeep)
{
    CPlProject project;
    BuildSampleProject(project);
    CPlProject copy;
    project.CopyTo(copy);
    ASSERT_EQ(copy.GetFloorCount(), 2);
    copy.GetFloor(0)->Parts[0].Caption = u"changed";
    copy.Floors.pop_back();
    EXPECT_EQ(project.GetFloorCount(), 2);
    EXPECT_EQ(Narrow(project.GetFloor(0)->Parts[0].Caption), "Door");
    EXPECT_NE(project.FindAppearanceByTexture(u""), nullptr);
    EXPECT_EQ(project.FindAppearanceByTexture(u"none.png"), nullptr);
}

TEST_F(ProjectTest, UndoSnapshotsAreWholeProjects)
{
    CPlProject project;
    project.Width = 640;
    CPlUndoManager undo(project);
    undo.RecordState(project);
    project.Width = 900;
    project.AddFloor();
    const IPlUndoDocument* before = undo.Undo(&project);
    ASSERT_NE(before, nullptr);
    before->CopyTo(project);
    EXPECT_EQ(project.Width, 640.0);
    EXPECT_EQ(project.GetFloorCount(), 1);
}
