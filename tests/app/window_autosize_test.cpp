// The main window fitted to its plan inside the work area.

#include <gtest/gtest.h>

#include "app/window_autosize.h"

namespace {

TEST(WindowAutoSize, FitsThePlanWithAMarginWithinTheWorkArea)
{
    struct Row {
        QRect window;
        QRect area;
        QSize plan;
        bool bars;
        int toolBarRight;
        QRect fitted;
        const char* what;
    };
    // The scroll box's client is 600 x 450 in every row, so the frame around it is
    // 200 x 150; scroll bars are 17 pixels.
    const Row rows[] = {
        {{100, 100, 800, 600},
         {0, 0, 1920, 1040},
         {900, 500},
         false,
         300,
         {0, 40, 1170, 720},
         "grows by the plan and 70 pixels, kept inside on the left"},
        {{500, 300, 800, 600},
         {0, 0, 1920, 1040},
         {100, 100},
         false,
         400,
         {520, 400, 720, 400},
         "a small plan gives the least size, moved by a quarter of the change"},
        {{0, 0, 800, 600},
         {0, 0, 1920, 1000},
         {1000, 2000},
         false,
         300,
         {0, 0, 1217, 1000},
         "too high: the work area's height and room for a vertical scroll bar"},
        {{100, 100, 800, 600},
         {0, 0, 1920, 1040},
         {900, 500},
         true,
         300,
         {0, 49, 1153, 703},
         "shown scroll bars are not part of the frame"},
        {{100, 100, 800, 600},
         {0, 0, 1920, 1040},
         {100, 500},
         false,
         900,
         {54, 40, 986, 720},
         "never narrower than the main tool bar"},
    };
    for (const Row& row : rows) {
        SPlAutoSizeInput in;
        in.window = row.window;
        in.workArea = row.area;
        in.clientWidth = 600;
        in.clientHeight = 450;
        in.planWidth = row.plan.width();
        in.planHeight = row.plan.height();
        in.verticalBar = in.horizontalBar = row.bars;
        in.verticalBarWidth = in.horizontalBarHeight = 17;
        in.toolBarRight = row.toolBarRight;
        EXPECT_EQ(AutoSizedWindow(in), row.fitted) << row.what;
    }
}

TEST(WindowAutoSize, SnappedIsHalfTheWorkAreaAtOneEdge)
{
    const QRect area(0, 0, 1920, 1040);
    EXPECT_TRUE(IsWindowSnapped(QRect(0, 0, 960, 1040), area));
    EXPECT_TRUE(IsWindowSnapped(QRect(960, 0, 960, 1040), area));
    EXPECT_FALSE(IsWindowSnapped(QRect(0, 0, 961, 1040), area));
    EXPECT_FALSE(IsWindowSnapped(QRect(0, 10, 960, 1030), area));
    EXPECT_FALSE(IsWindowSnapped(QRect(400, 0, 960, 1040), area));
}

}  // namespace
