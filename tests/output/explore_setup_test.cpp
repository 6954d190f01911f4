// The 3D setup's decisions: detection, the target rows, the options read from their
// edits, the viewpoint lines, and the in-window view's stored placement.

#include "core/viewpoints_editor_mode.h"
#include "project/floor.h"
#include "output/explore_setup.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

TEST(ExploreSetup, DetectionRunsOnceAndAsksTheDesktopForVrml)
{
    SPl3DViewerDetection detection;
    std::vector<CPlStringW> asked;
    int inWindowAsked = 0;
    auto inWindow = [&] {
        ++inWindowAsked;
        return false;
    };
    auto associated = [&](const CPlStringW& file) {
        asked.push_back(file);
        return true;
    };
    Detect3DViewers(detection, inWindow, associated, u"/opt/mirvale/library.wrl");
    EXPECT_TRUE(detection.detected);
    EXPECT_FALSE(detection.cortona);
    EXPECT_FALSE(detection.bsContact);
    EXPECT_FALSE(detection.inWindow);
    EXPECT_TRUE(detection.outside);
    EXPECT_EQ(asked, std::vector<CPlStringW>{u"/opt/mirvale/library.wrl"});
    Detect3DViewers(detection, inWindow, associated, u"/opt/mirvale/library.wrl");
    EXPECT_EQ(inWindowAsked, 1);
    EXPECT_EQ(asked.size(), 1u);
}

TEST(ExploreSetup, TargetRowsStoreTargetsNotRows)
{
    SPl3DViewerDetection none;
    none.detected = true;
    const std::vector<int> two = Build3DTargetRows(none);
    EXPECT_EQ(two, (std::vector<int>{kPl3DTargetOwnViewer, kPl3DTargetBrowser}));
    SPl3DViewerDetection outside = none;
    outside.outside = true;
    const std::vector<int> three = Build3DTargetRows(outside);
    EXPECT_EQ(three, (std::vector<int>{kPl3DTargetOwnViewer, kPl3DTargetPlugin, kPl3DTargetBrowser}));

    struct Case {
        const std::vector<int>* rows;
        int stored;
        int row;
    };
    const Case cases[] = {
        {&two, 5, 1}, {&two, -3, 0},  {&two, 0, 0},   {&two, 2, 1},
        {&two, 1, 1}, {&three, 1, 1}, {&three, 2, 2}, {&three, 5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Row3DTarget(*c.rows, c.stored), c.row) << c.rows->size() << " rows, stored " << c.stored;
}

TEST(ExploreSetup, OptionsReadFromTheirEdits)
{
    EXPECT_EQ(Read3DZoom(u"80.9", 100), 80);
    EXPECT_EQ(Read3DZoom(u"zoom", 120), 120);
    EXPECT_DOUBLE_EQ(Read3DEyeHeight(u"0.5", 160), 1.0);
    EXPECT_DOUBLE_EQ(Read3DEyeHeight(u"-20", 160), 1.0);
    EXPECT_DOUBLE_EQ(Read3DEyeHeight(u"172.5", 160), 172.5);
    EXPECT_DOUBLE_EQ(Read3DEyeHeight(u"", 150), 150);
}

class ViewpointLines : public CoreTest { };

TEST_F(ViewpointLines, NamesNumbersAndFloors)
{
    CPlProject& project = core->m_project;
    project.Viewpoints.Viewpoints = {CPlViewpoint::FromName(u""), CPlViewpoint::FromName(u"Kitchen"),
                                     CPlViewpoint::FromName(u"")};
    EXPECT_EQ(ViewpointDisplayName(project, 0), u"Viewpoint 1 (Start)");
    EXPECT_EQ(ViewpointDisplayName(project, 1), u"Kitchen");
    EXPECT_EQ(ViewpointDisplayName(project, 2), u"Viewpoint 3");
    EXPECT_EQ(ViewpointDisplayName(project, 3), u"");

    project.Floors.push_back(std::make_unique<CPlFloor>());
    project.Viewpoints.Viewpoints[1].Floor = 1;
    EXPECT_EQ(ViewpointDisplayName(project, 1), u"2 - Kitchen");
    EXPECT_EQ(ViewpointDisplayName(project, 0), u"1 - Viewpoint 1 (Start)");
}

TEST(View3DPlacement, StoredSizeKeptOnTheScreen)
{
    struct Case {
        const char* text;
        bool read;
        SPlWindowBounds bounds;
    };
    const Case cases[] = {
        {"10~20~100~300~", true, {10, 20, 174, 300}},
        {"1800~0~400~300~", true, {1520, 0, 400, 300}},
        {"-5~-9~800~600~", true, {0, 0, 800, 600}},
        {"100~1000~400~300~", true, {100, 780, 400, 300}},
        {"1~2~3~4~", false, {}},  // 9 characters
        {"a~b~c~d~e~f", false, {}},
        // Sizes the clamps cannot bring onto the screen, and numbers beyond an int.
        {"0~3333333~200~-5000000~", false, {}},
        {"0~0~-400~300~", false, {}},
        {"0~0~2000~300~", false, {}},
        {"0~0~400~1081~", false, {}},
        {"0~0~400~99999999999~", false, {}},
        {"99999999999~0~400~300~", false, {}},
        {"0~0~1920~1080~", true, {0, 0, 1920, 1080}},
        {"2147483647~2147483647~400~300~", true, {1520, 780, 400, 300}},
    };
    for (const Case& c : cases) {
        SPlWindowBounds bounds;
        ASSERT_EQ(Parse3DViewSize(c.text, 1920, 1080, bounds), c.read) << c.text;
        if (!c.read)
            continue;
        EXPECT_EQ(bounds.left, c.bounds.left) << c.text;
        EXPECT_EQ(bounds.top, c.bounds.top) << c.text;
        EXPECT_EQ(bounds.width, c.bounds.width) << c.text;
        EXPECT_EQ(bounds.height, c.bounds.height) << c.text;
    }
    EXPECT_EQ(std::string(Build3DViewSize({10, 20, 174, 300})), "10~20~174~300~");
}

TEST(View3DPlacement, MaximisedOptions)
{
    EXPECT_TRUE(Parse3DViewMaximised("0~1~"));
    EXPECT_FALSE(Parse3DViewMaximised("0~0~"));
    EXPECT_FALSE(Parse3DViewMaximised("1~"));
    EXPECT_FALSE(Parse3DViewMaximised("0~99999999999~"));
    EXPECT_TRUE(Parse3DViewMaximised(Build3DViewOptions(true)));
    EXPECT_FALSE(Parse3DViewMaximised(Build3DViewOptions(false)));
}

}  // namespace
}  // namespace mirvale_test
