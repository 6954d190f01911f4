// The Transformations dialog's operations: one undo step each over every floor, the
// viewpoints and the unit settings.

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "walls/floor_plan.h"

using namespace mirvale_test;

namespace {

class PlanTransformations : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        if (!core->m_floorPlan)
            core->m_floorPlan = std::make_unique<CPlFloorPlan>();
        core->m_project.SetUnit(kPlUnitCm);
        core->m_project.SubUnitMoves = false;
        SetWalls({{0, 0, 400, 0}, {400, 0, 400, 300}, {0, 300, 400, 300}, {0, 0, 0, 300}});
        CPlFloorPlanDef::CFloorPlanItem kitchen;
        kitchen.Name = u"Kitchen";
        kitchen.P1 = {0, 0};
        kitchen.P2 = {400, 0};
        kitchen.FloorAppear.texture = u"/textures/tiles.png";
        kitchen.FloorAppear.tileWidth = 40;
        kitchen.WallsAppear.color = 0x445566;
        Floor().FloorPlanDef.Items = {kitchen};
        core->RebuildFloorPlan();
        ASSERT_EQ(core->m_floorPlan->rooms.size(), 1u);
        ASSERT_EQ(core->m_floorPlan->rooms[0].name, CPlStringW(u"Kitchen"));
    }
    // The room data the current floor's walls are traced with afresh.
    const CPlFloorRegion& TracedRoom()
    {
        core->RebuildFloorPlan();
        return core->m_floorPlan->rooms.at(0);
    }
};

TEST_F(PlanTransformations, NamedTexturedRoomKeepsItsDataThroughEachOperation)
{
    const struct {
        const char* what;
        std::function<void(CPlAppCore&)> operation;
    } rows[] = {
        {"convert units", [](CPlAppCore& c) { c.ConvertUnits(kPlUnitCm, kPlUnitM); }},
        {"shift", [](CPlAppCore& c) { c.ShiftProject(25, -40); }},
        {"scale", [](CPlAppCore& c) { c.ScaleProject(1.5); }},
        {"rotate", [](CPlAppCore& c) { c.RotateProject(90); }},
        {"flip", [](CPlAppCore& c) { c.FlipProject(true); }},
        {"mirror", [](CPlAppCore& c) { c.FlipProject(false); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const int snapshots = Snapshots();
        core->m_project.Modified = false;
        helper.calls.clear();
        row.operation(*core);
        EXPECT_EQ(Snapshots(), snapshots + 1);
        EXPECT_TRUE(core->m_project.Modified);
        EXPECT_TRUE(helper.Called("UpdatePlanView 11"));
        EXPECT_TRUE(helper.Called("RefreshPartsList"));
        const CPlFloorRegion& room = TracedRoom();
        EXPECT_EQ(room.name, CPlStringW(u"Kitchen"));
        EXPECT_EQ(room.floorAppearance.texture, CPlStringW(u"/textures/tiles.png"));
        EXPECT_EQ(room.wallsAppearance.color, 0x445566u);
    }
}

TEST_F(PlanTransformations, ConvertingUnitsScalesAndSetsTheUnitsDefaults)
{
    const struct {
        int from, to;
        bool subUnitsAfter;
        double zoomAfter;
        double factor;
    } rows[] = {
        {kPlUnitMm, kPlUnitM, true, 100, 0.001},
        {kPlUnitCm, kPlUnitMm, false, 0.1, 10},
        {kPlUnitCm, kPlUnitCm, false, 1, 1},  // nothing to scale, but the zoom is reset
        {kPlUnitCm, kPlUnitFt, true, 20, 1 / 30.48},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.to);
        core->m_project.SubUnitMoves = false;
        core->m_project.BaseZoom = 3;
        const int door = AddObject(EPlPartType::Rectangle, 1000, 2000, 500, 200);
        core->ConvertUnits(row.from, row.to);
        EXPECT_EQ(core->m_project.UnitIndex, row.to);
        EXPECT_EQ(core->m_project.UnitName, CPlStringA(UnitShortNames[row.to]));
        EXPECT_EQ(core->m_project.SubUnitMoves, row.subUnitsAfter);
        EXPECT_DOUBLE_EQ(core->m_project.BaseZoom, row.zoomAfter);
        EXPECT_NEAR(Floor().Parts[door].PosX, 1000 * row.factor, 0.006);
        EXPECT_NEAR(Floor().Parts[door].Width, 500 * row.factor, 0.006) << "sizes are rounded to hundredths";
        core->Undo();
        EXPECT_EQ(core->m_project.UnitIndex, kPlUnitCm) << "one undo takes the unit back";
        EXPECT_DOUBLE_EQ(core->m_project.BaseZoom, 3);
    }
}

TEST_F(PlanTransformations, ShiftingIgnoresAnAxisThatWouldLeaveTheArea)
{
    const int box = AddObject(EPlPartType::Rectangle, 100, 100, 50, 50);
    core->ShiftProject(-core->m_project.Width, 30);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 100);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosY, 130);
    core->ShiftProject(20, -core->m_project.Height - 5);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosX, 120);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].PosY, 130);
}

TEST_F(PlanTransformations, ScalingRefusesFactorsThatCollapseOrAreNotNumbers)
{
    const int box = AddObject(EPlPartType::Rectangle, 100, 100, 50, 50);
    const int snapshots = Snapshots();
    for (double factor :
         {0.0, -2.0, 1e-7, 1e-9, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(factor);
        core->ScaleProject(factor);
        EXPECT_EQ(Snapshots(), snapshots);
        EXPECT_DOUBLE_EQ(Floor().Parts[box].Width, 50);
    }
    core->ScaleProject(2);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Width, 100);
    EXPECT_DOUBLE_EQ(core->m_project.GridSize, 100) << "the settings are scaled too";
}

TEST_F(PlanTransformations, TurnsAndFlipsStartAtTheOriginAndFlippingTwiceGivesItBack)
{
    const int box = AddObject(EPlPartType::Rectangle, 100, 40, 60, 20);
    core->RotateProject(90);
    CPlDRect bounds = core->m_project.GetContentBounds();
    EXPECT_NEAR(bounds.left, 0, 1e-9);
    EXPECT_NEAR(bounds.top, 0, 1e-9);
    EXPECT_DOUBLE_EQ(Floor().Parts[box].Rotation, 90);

    const double x = Floor().Parts[box].PosX;
    const double y = Floor().Parts[box].PosY;
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical);
        core->FlipProject(vertical);
        bounds = core->m_project.GetContentBounds();
        EXPECT_NEAR(bounds.left, 0, 1e-9);
        EXPECT_NEAR(bounds.top, 0, 1e-9);
        core->FlipProject(vertical);
        EXPECT_NEAR(Floor().Parts[box].PosX, x, 1e-9);
        EXPECT_NEAR(Floor().Parts[box].PosY, y, 1e-9);
    }
}

}  // namespace
