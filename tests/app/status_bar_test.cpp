#include "app/status_bar.h"

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "core/application_core.h"
#include "project/floor.h"

namespace {

// A core of its own on a 500 x 300 cm project at 100 %.
class StatusBarText : public ::testing::Test {
protected:
    void SetUp() override
    {
        *CPlOptions::GetInstance() = CPlOptions();
        core.InstallServices();
        core.ResetProject();
        core.m_project.SetUnitName("cm");
        core.m_project.Width = 500.0;
        core.m_project.Height = 300.0;
        core.m_zoom = core.m_project.BaseZoom;
        core.m_originPx[0] = 0;
        core.m_originPx[1] = 0;
    }
    CPlStringW Left(const CPlStringW& statusText = CPlStringW(), SPlHandleDrag drag = {})
    {
        return ComposeStatusLeftText(core, statusText, drag);
    }
    int AddObject(double width, double depth, double rotation)
    {
        int index = 0;
        CPlFloor& floor = core.CurrentFloor();
        floor.AddPart(&index, true);
        CPlPart& part = floor.Parts[index];
        part.Width = width;
        part.Height = depth;
        part.Rotation = rotation;
        part.Present = true;
        return index;
    }

    CPlAppCore core;
};

TEST_F(StatusBarText, ProjectSummaryShowsFloorsAndLayersOnlyWhenThereAreSeveral)
{
    EXPECT_EQ(Left(), CPlStringW(u"Project: 500cm x 300cm -- Zoom: 100% -- Use Ctrl + mouse wheel to zoom."));
    core.m_project.AddFloor();
    core.CurrentFloor().ViewLayers.Layers.resize(3);
    EXPECT_EQ(
        Left(),
        CPlStringW(u"Project: 500cm x 300cm, Floor: 1/2, 3 layers -- Zoom: 100% -- Use Ctrl + mouse wheel to zoom."));
}

TEST_F(StatusBarText, ZoomPercentRoundsHalfUp)
{
    const struct {
        double ratio;
        const char16_t* piece;
    } rows[] = {{0.995, u"Zoom: 100%"}, {0.994, u"Zoom: 99%"}, {1.3, u"Zoom: 130%"}, {0.25, u"Zoom: 25%"}};
    for (const auto& row : rows) {
        core.m_zoom = core.m_project.BaseZoom * row.ratio;
        EXPECT_GE(Left().Find(row.piece), 0) << row.ratio;
    }
}

TEST_F(StatusBarText, HandleDragShowsRotationOrSizeAndStatusTextWins)
{
    const int index = AddObject(80.0, 60.0, 45.0);
    core.m_mouseMode = kPlMouseModeHandleDrag;
    EXPECT_EQ(Left(CPlStringW(), {index, kPlRotationHandleSymbol}),
              CPlStringW(u"Rotation: 45deg -- Use Shift to rotate the object in 45deg multiples."));
    EXPECT_EQ(Left(CPlStringW(), {index, 1}), CPlStringW(u"Size: 80cm x 60cm"));
    EXPECT_EQ(Left(u"Autosave: The project was saved.", {index, 1}), CPlStringW(u"Autosave: The project was saved."));
    core.m_mouseMode = kPlMouseModeNormal;
}

TEST_F(StatusBarText, PointerPositionRoundsByTheSubUnitSetting)
{
    const struct {
        bool subUnits;
        double px;
        double py;
        const char16_t* text;
    } rows[] = {
        {true, 120.0, 45.5, u"(x:120 y:45.5cm)"},
        {false, 12.9, 45.5, u"(x:12 y:45cm)"},
        {false, 0.0, 5.0, u""},  // on the paint box's left edge: no position
        {false, 5.0, -1.0, u""},
    };
    for (const auto& row : rows) {
        core.m_project.SubUnitMoves = row.subUnits;
        EXPECT_EQ(ComposeStatusRightText(core, row.px, row.py), CPlStringW(row.text)) << row.px;
    }
    // Negative plan coordinates round towards minus infinity.
    core.m_project.SubUnitMoves = false;
    core.m_originPx[0] = 10;
    EXPECT_EQ(ComposeStatusRightText(core, 9.5, 20.0), CPlStringW(u"(x:-1 y:20cm)"));
    core.m_project.UserCoord = true;
    const CPlStringW local = ComposeStatusRightText(core, 30.0, 20.0);
    EXPECT_EQ(local.substr(local.size() - 3), CPlStringW(u") L"));
}

TEST(StatusBar, WindowsStatusTextReplacesTheSummaryUntilCleared)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    CPlStringW left;
    CPlStringW right;
    ASSERT_TRUE(run->window->ComposeStatusTexts(left, right));
    EXPECT_GE(left.Find(u"Zoom: 100%"), 0);
    run->window->SetStatusText(u"Working");
    ASSERT_TRUE(run->window->ComposeStatusTexts(left, right));
    EXPECT_EQ(left, CPlStringW(u"Working"));
    run->window->SetStatusText(CPlStringW());
}

}  // namespace
