#pragma once
// A core in the wall editor over a floor of walls the test lays down, with recording
// services that hold the left button as the test says.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/project.h"
#include "editors/wall_editor.h"
#include "walls/hole_in_floor.h"
#include "walls/plan_graph.h"
#include "walls/wall.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {

// The recording services, with the left button held as a test says and the overlay
// texts kept.
class ToolHelper : public RecordingHelper {
public:
    using RecordingHelper::RecordingHelper;
    bool IsMouseButtonDown(int button) override { return button == kPlMouseButtonLeft && leftDown; }
    void DrawOverlayText(int, int, const char16_t* text, int) override { labels.push_back(Narrow(CPlStringW(text))); }
    int SetToolMode(int tool) override
    {
        tools.push_back(tool);
        return 0;
    }
    int EditWallVertex(CPlPlanVertex& vertex, double height, const CPlStringA&) override
    {
        vertexHeights.push_back(height);
        return onVertexDialog ? onVertexDialog(vertex, height) : 0;
    }
    void EditWallProperties(CPlWall& wall, const CPlStringA&, int) override
    {
        if (onWallDialog)
            onWallDialog(wall);
    }
    int EditFloorHole(CPlHoleInFloor& hole, const CPlStringA&) override
    {
        return onHoleDialog ? onHoleDialog(hole) : 0;
    }
    int EditWallsNumerically(CPlProject& project) override { return onNumericDialog ? onNumericDialog(project) : 1; }
    int PopupWallEditorMenu() override
    {
        ++menus;
        return 0;
    }
    // The file dialog for a picture: cancelled.
    int ChooseAdvancedFile(CPlStringW&) override
    {
        ++fileDialogs;
        return kPlDialogCancel;
    }
    bool leftDown = true;
    int menus = 0;
    int fileDialogs = 0;
    std::vector<double> vertexHeights;
    std::function<int(CPlPlanVertex&, double)> onVertexDialog;
    std::function<void(CPlWall&)> onWallDialog;
    std::function<int(CPlHoleInFloor&)> onHoleDialog;
    std::function<int(CPlProject&)> onNumericDialog;
    std::vector<std::string> labels;
    std::vector<int> tools;
};

class WallEditorTest : public CoreTest {
protected:
    void SetUp() override
    {
        InstallWallEditor();
        CoreTest::SetUp();
        SetAppHelperCallback(&tools);
        CPlProject& project = core->m_project;
        project.Width = 800;
        project.Height = 600;
        Walls().walls.clear();
        Walls().wallCount = 0;
        Walls().isDefaultRoom = false;
        core->m_zoom = 1.0;
        core->UpdateZoom();
        core->m_started = true;
    }
    void TearDown() override
    {
        CoreTest::TearDown();
        RegisterWallEditorMaker(nullptr);
    }

    CPlWallEditor& Editor() { return static_cast<CPlWallEditor&>(*core->m_wallEditor); }
    CPlRoomWalls& Walls() { return Floor().RoomWalls; }
    void AddWall(double x1, double y1, double x2, double y2, double h1 = 265, double h2 = 265, int align = 1,
                 double thickness = 10)
    {
        Walls().AppendWall().Set(x1, y1, x2, y2, align, thickness, h1, h2);
        Walls().UpdateJoins();
    }
    void Enter()
    {
        core->RebuildFloorPlan();
        ASSERT_EQ(core->SetWallEditorMode(true, false, false), 1);
        tools.calls.clear();
    }
    // Plan point to paint-box pixels.
    double X(double x) const { return x * core->m_zoom + core->m_originPx[0]; }
    double Y(double y) const { return y * core->m_zoom + core->m_originPx[1]; }
    void Press(double x, double y, int button = kPlButtonLeft, int shift = 0)
    {
        core->OnMouseDown(button, shift, X(x), Y(y));
    }
    void Move(double x, double y, int shift = 0) { core->OnMouseMove(shift, X(x), Y(y)); }
    void Release(double x, double y, int button = kPlButtonLeft) { core->OnMouseUp(button, 0, X(x), Y(y)); }
    // The core asks for the cursor after every move, which makes the handle there current.
    int Hover(double x, double y) { return Editor().GetCursorKind(0, X(x), Y(y)); }
    void Click(double x, double y, int button = kPlButtonLeft)
    {
        Press(x, y, button);
        Release(x, y, button);
    }
    bool HasWall(double x1, double y1, double x2, double y2)
    {
        for (const CPlWall& wall : Walls().walls) {
            const bool forward = wall.start.x == x1 && wall.start.y == y1 && wall.end.x == x2 && wall.end.y == y2;
            const bool backward = wall.start.x == x2 && wall.start.y == y2 && wall.end.x == x1 && wall.end.y == y1;
            if (forward || backward)
                return true;
        }
        return false;
    }
    const CPlWall* WallFrom(double x, double y)
    {
        for (const CPlWall& wall : Walls().walls)
            if ((wall.start.x == x && wall.start.y == y) || (wall.end.x == x && wall.end.y == y))
                return &wall;
        return nullptr;
    }

    ToolHelper tools{root};
};

}  // namespace mirvale_test
