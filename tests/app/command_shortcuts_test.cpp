// The keys of the main window's commands have one source, the core's command table: each
// menu item that carries a command takes its key from there, the tool buttons' hints name
// the same key, and the keys the plan takes itself stay out of the menu shortcuts, so that
// a focused text field still gets them.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <set>

#include "app/command_shortcuts.h"
#include "app/library_panel.h"
#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_table.h"
#include "drawing/qt_text.h"

namespace {

QString KeyText(const SPlCommandEntry& entry)
{
    return QtText(CPlAppCore::ShortcutText(entry.modifiers, entry.key));
}

// The hints' text of a key in the key names of the toolkit, which calls Page Down "PgDown".
QKeySequence KeyOfText(const SPlCommandEntry& entry)
{
    return QKeySequence::fromString(KeyText(entry).replace(QStringLiteral("PgDn"), QStringLiteral("PgDown")),
                                    QKeySequence::PortableText);
}

// Built from the table: every entry with a key, against every control that carries its id.
TEST(CommandShortcuts, MenuItemsHintsAndTheTableNameTheSameKey)
{
    auto run = apptest::StartWindowOnSample();
    TForm1& window = *run->window;
    std::set<QAction*> carriers;
    int menuKeys = 0;
    for (const SPlCommandEntry& entry : CommandEntries()) {
        const QKeySequence menuKey = CommandMenuShortcut(entry.modifiers, entry.key);
        for (const SPlMenuCommand& row : MenuCommands()) {
            if (row.command != entry.id)
                continue;
            QAction* item = window.Action(row.action);
            carriers.insert(item);
            SCOPED_TRACE(ActionName(row.action));
            ASSERT_NE(entry.key, 0) << "a menu item carries a command without a key";
            if (menuKey.isEmpty()) {
                // The plan's own key: no shortcut, the caption names it.
                EXPECT_TRUE(item->shortcuts().isEmpty());
                EXPECT_TRUE(item->text().endsWith(QStringLiteral("(") + KeyText(entry) + QStringLiteral(")")))
                    << item->text().toStdString();
                continue;
            }
            ++menuKeys;
            // The menu shows the first key; the hints' text reads as the same key.
            EXPECT_EQ(item->shortcut(), menuKey);
            EXPECT_EQ(item->shortcut(), KeyOfText(entry)) << KeyText(entry).toStdString();
            EXPECT_EQ(item->shortcutContext(), row.second ? Qt::WidgetShortcut : Qt::WindowShortcut);
        }
        for (EPlToolBar bar : AllToolBars())
            for (QAction* button : window.ToolBar(bar)->actions())
                if (!button->isSeparator() && button->data().toInt() == entry.id && entry.key != 0) {
                    EXPECT_TRUE(button->toolTip().endsWith(QStringLiteral(" (") + KeyText(entry) + QStringLiteral(")")))
                        << button->objectName().toStdString() << ": " << button->toolTip().toStdString();
                }
    }
    EXPECT_GT(menuKeys, 20);
    // No key is set on a control by hand beside the table.
    for (EPlAction action : AllActions())
        if (!window.Action(action)->shortcuts().isEmpty()) {
            EXPECT_EQ(carriers.count(window.Action(action)), 1u) << ActionName(action) << " has a key of its own";
        }
}

TEST(CommandShortcuts, RedoShowsTheTablesKeyAndTakesThePlatformsToo)
{
    auto run = apptest::StartWindowOnSample();
    TForm1& window = *run->window;
    QAction* redo = window.Action(EPlAction::Redo1);
    EXPECT_EQ(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    EXPECT_EQ(window.Action(EPlAction::ToolButtonRedo)->toolTip(), QStringLiteral("Redo (Ctrl+Y)"));
    EXPECT_EQ(window.Action(EPlAction::Group1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
}

// The zoom keys are the plan's: typed on the plan they zoom, typed into the library's
// search box they are text.
TEST(CommandShortcuts, ZoomKeysZoomThePlanAndStayTextInTheSearchBox)
{
    auto run = apptest::StartWindowOnSample();
    TForm1& window = *run->window;
    CPlAppCore& core = window.Core();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* search = window.LibraryPanel()->EdLibSearch;
    search->setFocus();
    const double before = core.m_zoom;
    QTest::keyClicks(search, QStringLiteral("+-"));
    EXPECT_EQ(search->text(), QStringLiteral("+-"));
    EXPECT_DOUBLE_EQ(core.m_zoom, before);
    search->clear();
    search->clearFocus();

    CPlPlanView& plan = *window.PlanView();
    plan.Zoom100();
    const double hundred = core.m_zoom;
    plan.BestFit();
    const double fitted = core.m_zoom;
    ASSERT_NE(hundred, fitted);
    enum EExpect { kLarger, kSmaller, kHundred, kFitted };
    const struct {
        char key;
        bool fromFitted;
        EExpect expect;
    } rows[] = {{'+', false, kLarger}, {'-', false, kSmaller}, {'/', true, kHundred}, {'*', false, kFitted}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        row.fromFitted ? plan.BestFit() : plan.Zoom100();
        QTest::keyClick(&window, row.key);
        switch (row.expect) {
        case kLarger: EXPECT_GT(core.m_zoom, hundred); break;
        case kSmaller: EXPECT_LT(core.m_zoom, hundred); break;
        case kHundred: EXPECT_DOUBLE_EQ(core.m_zoom, hundred); break;
        case kFitted: EXPECT_DOUBLE_EQ(core.m_zoom, fitted); break;
        }
    }
}

}  // namespace
