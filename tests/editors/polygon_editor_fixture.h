#pragma once
// A core in the polygon editor on a Polygon object the test places, with recording
// services that hold the left button as the test says and record the context menu.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editors/polygon_editor.h"
#include "tests/core/core_test_support.h"
#include "walls/plan_graph.h"

namespace mirvale_test {

class PolygonHelper : public RecordingHelper {
public:
    using RecordingHelper::RecordingHelper;
    bool IsMouseButtonDown(int button) override { return button == kPlMouseButtonLeft && leftDown; }
    int PopupPolygonEditorMenu(bool point, bool curved) override
    {
        menus.push_back({point, curved});
        return 0;
    }
    int EditWallVertex(CPlPlanVertex& vertex, double height, const CPlStringA&) override
    {
        vertexHeights.push_back(height);
        return onVertexDialog ? onVertexDialog(vertex) : 1;
    }
    struct SMenu {
        bool point;
        bool curved;
    };
    bool leftDown = false;
    std::vector<SMenu> menus;
    std::vector<double> vertexHeights;
    std::function<int(CPlPlanVertex&)> onVertexDialog;
};

class PolygonEditorTest : public CoreTest {
protected:
    void SetUp() override
    {
        InstallPolygonEditor();
        CoreTest::SetUp();
        SetAppHelperCallback(&tools);
        core->m_project.Width = 800;
        core->m_project.Height = 600;
        core->m_project.SubUnitMoves = true;
        core->m_zoom = 1.0;
        core->UpdateZoom();
        core->m_started = true;
    }
    void TearDown() override
    {
        CoreTest::TearDown();
        RegisterPolygonEditorMaker(nullptr);
    }

    CPlPolygonEditor& Editor() { return static_cast<CPlPolygonEditor&>(*core->m_polygonEditor); }
    const CPlDPolygon& Outline() { return Editor().Outline(); }

    // A Polygon object with the stored points (thousandths of its box), straight edges.
    int AddPolygon(double x, double y, double width, double height, std::vector<CPlDPoint> stored = {},
                   double rotation = 0.0)
    {
        const int index = AddObject(EPlPartType::Polygon, x, y, width, height);
        CPlPart& part = Floor().Parts[index];
        part.Rotation = rotation;
        part.Polygon.Points = std::move(stored);
        part.Polygon.Flags.assign(part.Polygon.Points.size(), false);
        part.Polygon.Orientation = 2;
        return index;
    }
    // The unit square outline of a box at (100, 100), 200 x 100, on the plan.
    int AddBox() { return AddPolygon(100, 100, 200, 100, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}); }
    void Enter(int index)
    {
        ASSERT_EQ(core->SetPolygonEditorMode(true, false, index, nullptr), 1);
        tools.calls.clear();
    }
    void Accept() { core->SetPolygonEditorMode(false, false, -1, nullptr); }

    // Plan point to plan-image pixels.
    double X(double x) const { return x * core->m_zoom + core->m_originPx[0]; }
    double Y(double y) const { return y * core->m_zoom + core->m_originPx[1]; }
    void Press(double x, double y, int button = kPlButtonLeft, int shift = 0)
    {
        tools.leftDown = button == kPlButtonLeft;
        core->OnMouseDown(button, shift, X(x), Y(y));
    }
    // The core asks for the cursor after every move, which makes the handle there current.
    void Move(double x, double y, int shift = 0)
    {
        core->OnMouseMove(shift, X(x), Y(y));
        Editor().GetCursorKind(shift, X(x), Y(y));
    }
    void Release(double x, double y, int button = kPlButtonLeft)
    {
        tools.leftDown = false;
        core->OnMouseUp(button, 0, X(x), Y(y));
    }
    void Click(double x, double y)
    {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }
    // As the window delivers it: press, release, double click, release.
    void DoubleClick(double x, double y)
    {
        Click(x, y);
        Editor().OnDoubleClick(X(x), Y(y));
        Release(x, y);
    }
    void Drag(const CPlDPoint& from, const CPlDPoint& to)
    {
        Move(from.x, from.y);
        Press(from.x, from.y);
        Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        Move(to.x, to.y);
        Release(to.x, to.y);
    }
    void Key(int key, int shift = 0) { Editor().OnCommandKey(key, shift); }

    PolygonHelper tools{root};
};

}  // namespace mirvale_test
