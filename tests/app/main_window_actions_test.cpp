// The main window's named actions: every action its commands reach by name exists, once,
// in the started window.
#include <gtest/gtest.h>

#include <QAction>

#include "app/main_window_actions.h"
#include "app_test_support.h"

namespace {

// The list is taken from the window's own table, so that an action added to it is
// checked at once; an action that was renamed or never made fails here by its name.
TEST(MainWindowActions, EveryActionTheCommandsReachIsCarriedByTheWindowOnce)
{
    auto run = apptest::StartWindowOnSample();
    const TForm1& window = *run->window;
    ASSERT_FALSE(AllActions().empty());
    for (EPlAction action : AllActions()) {
        const QString name = QString::fromLatin1(ActionName(action));
        EXPECT_NE(window.Action(action), nullptr) << "no action named " << ActionName(action);
        EXPECT_EQ(window.findChildren<QAction*>(name).size(), 1) << ActionName(action) << " is ambiguous";
    }
}

}  // namespace
