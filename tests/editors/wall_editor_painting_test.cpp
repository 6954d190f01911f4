// What the wall editor paints: centre lines and handles over the walls, the objects of
// the restore point faded behind them only with Show Objects, nothing while the
// background image is placed.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "editors/wall_editor.h"
#include "editors/wall_tool_states.h"
#include "tests/core/core_test_support.h"
#include "tests/drawing/recording_dc.h"

using namespace mirvale_test;

namespace {

int CountStarting(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

class WallEditorPainting : public CoreTest {
protected:
    void SetUp() override
    {
        InstallWallEditor();
        CoreTest::SetUp();
        core->m_zoom = 1.0;
        SetWalls({{0, 0, 300, 0}, {300, 0, 300, 200}});
        core->UpdateZoom();
    }
    void TearDown() override
    {
        CoreTest::TearDown();
        RegisterWallEditorMaker(nullptr);
    }
    CPlWallEditor& Editor() { return static_cast<CPlWallEditor&>(*core->m_wallEditor); }
    void Enter()
    {
        core->RebuildFloorPlan();
        core->SetWallEditorMode(true, false, false);
    }
    // The faded background of the restore point's objects.
    std::vector<std::string> Faded()
    {
        CPlRecordingDC dc;
        const CPlIntRect all{-1000, -1000, 5000, 5000};
        Editor().PaintBeforeObjects(dc, 1.0, core->m_originPx[0], core->m_originPx[1], all, 0, 2);
        return dc.Calls();
    }
    int MeasurementLine(int32_t appTag)
    {
        const int index = AddObject(EPlPartType::MeasLine, 50, 100, 25, 200);
        Floor().Parts[index].AppTag = appTag;
        return index;
    }
};

TEST_F(WallEditorPainting, CentreLinesAndHandlesOverTheWalls)
{
    Enter();
    CPlRecordingDC dc;
    Editor().PaintAfterObjects(dc, 1.0, core->m_originPx[0], core->m_originPx[1]);
    const int ox = core->m_originPx[0];
    const int oy = core->m_originPx[1];
    const std::vector<std::string> lines = dc.CallsNamed("Line");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Line(" + std::to_string(ox) + "," + std::to_string(oy) + "," + std::to_string(ox + 300) + ","
                            + std::to_string(oy) + ")"),
              lines.end());
    EXPECT_GE(CountStarting(dc.Calls(), "Ellipse"), 3) << "a handle per wall point";

    Editor().m_state = kPlWallStateImagePlacement;
    CPlRecordingDC placing;
    Editor().PaintAfterObjects(placing, 1.0, ox, oy);
    EXPECT_TRUE(placing.Calls().empty());
}

TEST_F(WallEditorPainting, RestorePointObjectsAreFadedOnlyWithShowObjects)
{
    AddObject(EPlPartType::Circle, 100, 50, 40, 40);
    Enter();
    CPlOptions::GetInstance()->WallEditShowObjects = false;
    EXPECT_TRUE(Faded().empty());
    CPlOptions::GetInstance()->WallEditShowObjects = true;
    const std::vector<std::string> furniture = Faded();
    EXPECT_FALSE(furniture.empty());
    Editor().m_state = kPlWallStateImagePlacement;
    EXPECT_TRUE(Faded().empty());
}

TEST_F(WallEditorPainting, MovableMeasurementLinesAreNotPaintedTwice)
{
    AddObject(EPlPartType::Circle, 100, 50, 40, 40);
    MeasurementLine(0);
    Enter();
    CPlOptions::GetInstance()->WallEditShowObjects = true;
    const size_t withMovableLine = Faded().size();
    core->SetWallEditorMode(false, true, false);

    MeasurementLine(1);
    Enter();
    EXPECT_GT(Faded().size(), withMovableLine) << "a wall dimension line is part of the background";
}

}  // namespace
