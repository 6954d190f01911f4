// Command texts with their shortcuts, and what an active mode may put in their place.
#include <gtest/gtest.h>

#include "core/command_ids.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

// A mode that renames "Undo" and, when asked to, gives it its own shortcut.
class RenamingMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;
    bool GetCommandText(int command, CPlStringW& text, bool) override
    {
        if (command != kPlCmdUndo)
            return false;
        text = u"&Undo Wall";
        return true;
    }
    bool GetCommandShortcut(int command, int& modifiers, int& key) override
    {
        if (command != kPlCmdUndo || !ownShortcut)
            return false;
        modifiers = kPlAltBit;
        key = kPlKeyF1 + 1;
        return true;
    }
    bool ownShortcut = false;
};

}  // namespace

TEST_F(CoreTest, CommandTextsCarryTheirShortcutsAndDialogDots)
{
    struct Case {
        int id;
        bool withShortcut;
        const char* expected;
    };
    const Case cases[] = {
        {15, true, "Undo (Ctrl+Z)"},
        {15, false, "Undo"},
        {98, true, "Remove (Del)"},
        {128, true, "Align Left (Alt+left)"},
        {84, true, "Browse User Library..."},
        {8, true, ""},
        {56, false, ""},
        {1, true, "Start New Project... (Ctrl+N)"},
        {3, true, "Open / Start New Project"},
        {5, true, "Save As... (F12)"},
        {12, true, "Accept Changes and Close (Ctrl+Enter)"},
        {29, true, "Zoom to Selected Objects (Ctrl++)"},
        {61, true, "Go Up One Floor (Ctrl+PgUp)"},
        {103, false, "Properties..."},
        {103, true, "Properties...         DblClick (Alt+Enter)"},
        {108, true, "Duplicate Object (Shift+D)"},
        {142, true, "Order by Z-position"},
        {143, true, "Local Coordinates... (Ctrl+T)"},
        {144, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(core->GetCommandText(c.id, c.withShortcut)), c.expected) << c.id;
}

TEST_F(CoreTest, ShortcutTextPutsTheModifiersInAFixedOrder)
{
    struct Case {
        int modifiers;
        int key;
        const char* expected;
    };
    const Case cases[] = {
        {7, 'D', "Ctrl+Shift+Alt+D"},
        {2, kPlKeyPgUp, "Ctrl+PgUp"},
        {4, kPlKeyLeft, "Alt+left"},
        {0, kPlKeyEsc, "Esc"},
        {1, kPlKeyF12, "Shift+F12"},
        {0, '+', "+"},
        {2, 0, "Ctrl+"},
        {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(CPlAppCore::ShortcutText(c.modifiers, c.key)), c.expected) << c.expected;
    int modifiers = -1;
    int key = -1;
    EXPECT_FALSE(core->GetCommandShortcut(kPlCmdRecentFile, modifiers, key));
    EXPECT_EQ(modifiers, 0);
    EXPECT_EQ(key, 0);
}

TEST_F(CoreTest, ModeTextLosesItsMarksAndKeepsTheCoreShortcutUnlessItHasOne)
{
    RenamingMode mode(*core);
    mode.BeginEditing();
    EXPECT_EQ(Narrow(core->GetCommandText(kPlCmdUndo, true)), "Undo Wall (Ctrl+Z)");
    mode.ownShortcut = true;
    EXPECT_EQ(Narrow(core->GetCommandText(kPlCmdUndo, true)), "Undo Wall (Alt+F2)");
    EXPECT_EQ(Narrow(core->GetCommandText(kPlCmdRedo, true)), "Redo (Ctrl+Y)");
    mode.EndEditing(false);
}
