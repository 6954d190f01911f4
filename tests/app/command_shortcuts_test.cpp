// The keys of the main window's commands have one source, the core's command table: each
// menu item that carries a command takes its key from there, the tool buttons' hints name
// the same key, and the keys the plan takes itself stay out of the menu shortcuts, so that
// a focused text field still gets them.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <set>

#include "app/command_shortcuts.h"
#include "app/library_panel.h"
#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_table.h"
#include "dialogs/coord_form.h"
#include "editors/wall_editor.h"
#include "editors/wall_tool_states.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "tests/test_time.h"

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
        for (EPlToolBar bar : AllToolBars()) {
            for (QAction* button : window.ToolBar(bar)->actions()) {
                if (!button->isSeparator() && button->data().toInt() == entry.id && entry.key != 0) {
                    EXPECT_TRUE(button->toolTip().endsWith(QStringLiteral(" (") + KeyText(entry) + QStringLiteral(")")))
                        << button->objectName().toStdString() << ": " << button->toolTip().toStdString();
                }
            }
        }
    }
    EXPECT_GT(menuKeys, 20);
    // No key is set on a control by hand beside the table.
    for (EPlAction action : AllActions()) {
        if (!window.Action(action)->shortcuts().isEmpty()) {
            EXPECT_EQ(carriers.count(window.Action(action)), 1u) << ActionName(action) << " has a key of its own";
        }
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
// search box they are text. The keys are the command table's.
TEST(CommandShortcuts, ZoomKeysZoomThePlanAndStayTextInTheSearchBox)
{
    auto run = apptest::StartWindowOnSample();
    TForm1& window = *run->window;
    CPlAppCore& core = window.Core();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString zoomKeys = QString(QChar(CommandCharacter(kPlCmdZoomIn))) + QChar(CommandCharacter(kPlCmdZoomOut));
    QLineEdit* search = window.LibraryPanel()->EdLibSearch;
    search->setFocus();
    const double before = core.m_zoom;
    QTest::keyClicks(search, zoomKeys);
    EXPECT_EQ(search->text(), zoomKeys);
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
        EPlCommand command;
        bool fromFitted;
        EExpect expect;
    } rows[] = {{kPlCmdZoomIn, false, kLarger},
                {kPlCmdZoomOut, false, kSmaller},
                {kPlCmdZoom100, true, kHundred},
                {kPlCmdBestFit, false, kFitted}};
    for (const auto& row : rows) {
        const char16_t key = CommandCharacter(row.command);
        SCOPED_TRACE(QString(QChar(key)).toStdString());
        ASSERT_NE(key, 0);
        row.fromFitted ? plan.BestFit() : plan.Zoom100();
        QTest::keyClick(&window, static_cast<char>(key));
        switch (row.expect) {
        case kLarger: EXPECT_GT(core.m_zoom, hundred); break;
        case kSmaller: EXPECT_LT(core.m_zoom, hundred); break;
        case kHundred: EXPECT_DOUBLE_EQ(core.m_zoom, hundred); break;
        case kFitted: EXPECT_DOUBLE_EQ(core.m_zoom, fitted); break;
        }
    }
}

// A table key, with its modifier bits, as the toolkit's key and modifiers.
QKeyCombination QtKeyOf(int tableModifiers, int tableKey)
{
    Qt::KeyboardModifiers modifiers;
    if (tableModifiers & kPlShiftBit)
        modifiers |= Qt::ShiftModifier;
    if (tableModifiers & kPlCtrlBit)
        modifiers |= Qt::ControlModifier;
    if (tableModifiers & kPlAltBit)
        modifiers |= Qt::AltModifier;
    Qt::Key key = static_cast<Qt::Key>(tableKey);
    if (tableKey == kPlKeyDel)
        key = Qt::Key_Delete;
    else if (tableKey == kPlKeyEnter)
        key = Qt::Key_Return;
    else if (tableKey == kPlKeyEsc)
        key = Qt::Key_Escape;
    else if (tableKey >= kPlKeyF1 && tableKey < kPlKeyF1 + 12)
        key = static_cast<Qt::Key>(Qt::Key_F1 + (tableKey - kPlKeyF1));
    return QKeyCombination(modifiers, key);
}

// The plan's own keys beside the menus, each pressed as the table gives it, do their
// command: a key changed in the table changes the key the plan takes.
TEST(CommandShortcuts, ThePlansKeysAreTheTablesKeys)
{
    auto run = apptest::StartWindowOnSample();
    TForm1& window = *run->window;
    CPlAppCore& core = window.Core();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto press = [&](EPlCommand command) {
        const SPlCommandEntry* entry = FindCommandEntry(command);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->key, 0);
        const QKeyCombination key = QtKeyOf(entry->modifiers, entry->key);
        QTest::keyClick(&window, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    };
    const auto pressSecond = [&](EPlCommand command) {
        const SPlCommandEntry* entry = FindCommandEntry(command);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->secondKey, 0);
        QTest::keyClick(&window, QtKeyOf(0, entry->secondKey).key());
        QApplication::processEvents();
    };
    const auto present = [&] {
        int count = 0;
        for (const CPlPart& part : core.CurrentFloor().Parts)
            count += part.Present ? 1 : 0;
        return count;
    };
    ASSERT_GT(present(), 1);

    // Delete removes the selected object.
    core.SelectOnly(0, true);
    const int objects = present();
    press(kPlCmdRemove);
    EXPECT_EQ(present(), objects - 1);

    // Properties: the selected object's dialog opens by either of the table's keys.
    core.SelectOnly(core.CurrentFloor().Parts[0].Present ? 0 : 1, true);
    int propertyDialogs = 0;
    const auto cancelShownDialog = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++propertyDialogs;
                dialog->reject();
            }
        });
    };
    // The plan has the keys again once the dialog's field has lost the focus.
    const auto backToThePlan = [&] {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                QWidget* focused = QApplication::focusWidget();
                return QApplication::activeModalWidget() == nullptr && focused == nullptr;
            },
            testtime::Scaled(testtime::ReactionMs)));
    };
    cancelShownDialog();
    press(kPlCmdProperties);
    EXPECT_EQ(propertyDialogs, 1) << "the table's key opened no properties";
    backToThePlan();
    cancelShownDialog();
    pressSecond(kPlCmdProperties);
    EXPECT_EQ(propertyDialogs, 2) << "the table's second key opened no properties";
    backToThePlan();

    // Local Coordinates: the plan's letter switches them on with their dialog, the menu's
    // key opens the dialog.
    int dialogs = 0;
    window.runDialog = [&](QDialog* dialog) {
        dialogs += dialog == &window.CoordForm() ? 1 : 0;
        return 1;
    };
    press(kPlCmdLocalCoordinatesMenu);
    EXPECT_EQ(dialogs, 1) << "the menu's key opened no dialog";
    window.runDialog = nullptr;

    // The wall editor: entered, its tools chosen and left by the table's keys.
    press(kPlCmdEditWalls);
    ASSERT_EQ(core.ActiveEditor(), core.m_wallEditor.get());
    const auto& walls = static_cast<const CPlWallEditor&>(*core.m_wallEditor);
    const struct {
        EPlCommand tool;
        int state;
    } tools[] = {{kPlCmdNewWall, kPlWallStateNewWall},
                 {kPlCmdNewWallPolygon, kPlWallStateNewWallPolygon},
                 {kPlCmdSelectionTool, kPlWallStateSelect}};
    for (const auto& row : tools) {
        QTest::keyClick(&window, static_cast<char>(CommandCharacter(row.tool)));
        EXPECT_EQ(walls.m_state, row.state) << row.tool;
    }
    press(kPlCmdAcceptChangesAndClose);
    EXPECT_EQ(core.ActiveEditor(), nullptr);
}

}  // namespace
