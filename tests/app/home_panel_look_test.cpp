// The tool bars' look where the visual style gives gradient colours.

#include <gtest/gtest.h>

#include <QToolBar>

#include "app/home_panel_look.h"
#include "app/window_helpers.h"

namespace {

TEST(ToolBarGradient, BarsTakeTheColoursAndTheEditorBarsTheMainBarsHeight)
{
    QToolBar main, walls, side;
    main.addAction(QStringLiteral("New"));
    walls.addAction(QStringLiteral("Wall"));
    const int natural = main.sizeHint().height();
    ApplyToolBarGradient(&main, {&walls, &side, nullptr}, 0xEDDAD3, 0xF6E6E1);
    EXPECT_EQ(main.minimumHeight(), natural - 2);
    EXPECT_EQ(main.maximumHeight(), natural - 2);
    for (QToolBar* bar : {&main, &walls, &side}) {
        EXPECT_TRUE(bar->property(kPlToolBarGradientProperty).toBool());
        // Colour references: red in the low byte.
        EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("#d3daed"))) << bar->styleSheet().toStdString();
        EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("#e1e6f6")));
        EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("border: none")));
        EXPECT_EQ(bar->height(), natural - 2);
    }
}

}  // namespace
