#include "viewer/engine/ui/keys.h"

#include <gtest/gtest.h>

namespace {

TEST(Keys, KeyToStrPutsModifiersInFixedOrder)
{
    struct Row {
        TKey Key;
        TModifierKeys Modifiers;
        bool CtrlIsCommand;
        const char* Expected;
    };
    const Row rows[] = {
        {K_A, mksCtrl | mksShift, false, "Shift+Ctrl+A"},
        {K_A, mksCtrl | mksShift | mksAlt, true, "Shift+Alt+Command+A"},
        {K_None, mksCtrl | mksShift, false, "None"},
        {K_PageUp, 0, false, "Page Up"},
        {K_Numpad_PageDown, 0, false, "Numpad PageDown"},
        {K_Numpad_7, 0, false, "Numpad 7"},
        {K_F12, mksAlt, false, "Alt+F12"},
        {K_7, 0, false, "7"},
        {K_LeftBracket, 0, false, "["},
        {K_Period, 0, false, "Period"},
        {20, 0, false, "Reserved_20"},
        {191, 0, false, "Reserved_191"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KeyToStr(row.Key, row.Modifiers, row.CtrlIsCommand), row.Expected) << row.Expected;
}

TEST(Keys, StrToKeyIsExactAndInvertsEveryName)
{
    EXPECT_EQ(StrToKey("page up", K_Escape), K_Escape);
    EXPECT_EQ(StrToKey("Page Up", K_Escape), K_PageUp);
    EXPECT_EQ(StrToKey("", K_Escape), K_Escape);
    for (TKey k = 0; k < KeyCount; ++k)
        EXPECT_EQ(StrToKey(KeyToStr(k), K_Escape), k) << k;
}

TEST(Keys, CharToNiceStrShowsHowTheCharacterIsTyped)
{
    struct Row {
        char C;
        TModifierKeys Modifiers;
        bool BackSpaceTabEnter;
        const char* Expected;
    };
    const Row rows[] = {
        {'a', 0, true, "A"},
        {'A', 0, true, "Shift+A"},
        {1, 0, true, "Ctrl+A"},
        {13, 0, true, "Ctrl+Enter"},
        {13, 0, false, "Ctrl+M"},
        {8, 0, false, "Ctrl+H"},
        {9, 0, true, "Ctrl+Tab"},
        {27, 0, true, "Esc"},
        {' ', 0, true, "Space"},
        {'+', mksAlt, true, "Alt++"},
        {'a', mksCtrl, true, "Ctrl+A"},
        {0, mksShift, true, "#0"},
        {'z', mksShift, true, "Shift+Z"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CharToNiceStr(row.C, row.Modifiers, row.BackSpaceTabEnter), row.Expected) << row.Expected;
}

TEST(Keys, WheelDirectionAndEvents)
{
    EXPECT_EQ(MouseWheelDirection(1, true), mwUp);
    EXPECT_EQ(MouseWheelDirection(-1, true), mwDown);
    EXPECT_EQ(MouseWheelDirection(0, true), mwDown);
    EXPECT_EQ(MouseWheelDirection(2, false), mwLeft);
    EXPECT_EQ(MouseWheelDirection(0, false), mwRight);
    EXPECT_EQ(InputMouseWheel(1, true).MouseWheel(), mwUp);
    EXPECT_EQ(InputKey(K_A, 'a').MouseWheel(), mwNone);
    const TInputEvent button = InputMouseButton(mbRight);
    EXPECT_EQ(button.EventType, itMouseButton);
    EXPECT_EQ(button.Key, K_None);
    EXPECT_EQ(button.MouseButton, mbRight);
}

TEST(KeysPressed, ReleaseFreesTheCharacterTheKeyProduced)
{
    TKeysPressed pressed;
    pressed.KeyDown(K_Shift, 0);
    pressed.KeyDown(K_A, 'A');
    EXPECT_EQ(pressed.Modifiers(), mksShift);
    pressed.KeyUp(K_Shift);  // Shift goes up first: the key still releases "A"
    EXPECT_TRUE(pressed.Character('A'));
    EXPECT_EQ(pressed.KeyUp(K_A), 'A');
    EXPECT_FALSE(pressed.Character('A'));
    EXPECT_FALSE(pressed.Key(K_A));
}

TEST(KeysPressed, SharedCharacterBelongsToTheLaterKey)
{
    TKeysPressed pressed;
    pressed.KeyDown(K_A, 'a');
    pressed.KeyDown(K_B, 'a');
    EXPECT_EQ(pressed.KeyUp(K_A), 0);
    EXPECT_TRUE(pressed.Character('a'));
    EXPECT_EQ(pressed.KeyUp(K_B), 'a');
    EXPECT_FALSE(pressed.Character('a'));
}

TEST(KeysPressed, NoKeyAndKeysOutsideTheEnumerationChangeNothing)
{
    TKeysPressed pressed;
    pressed.KeyDown(K_None, 'x');
    pressed.KeyDown(KeyCount, 'y');
    pressed.KeyDown(-5, 'z');
    EXPECT_FALSE(pressed.Character('x'));
    EXPECT_FALSE(pressed.Character('y'));
    EXPECT_EQ(pressed.KeyUp(KeyCount), 0);
    EXPECT_EQ(ModifiersDown(nullptr), 0);
    pressed.KeyDown(K_Ctrl, 0);
    pressed.KeyDown(K_C, 3);
    pressed.Clear();
    EXPECT_FALSE(pressed.Key(K_Ctrl));
    EXPECT_FALSE(pressed.Character(3));
    EXPECT_EQ(pressed.KeyUp(K_C), 0);
}

TEST(Keys, ConfigurationStoresKeysByName)
{
    TZidariConfig config;
    config.SetDeleteKey("inputs/a/key1", K_PageUp, K_None);
    EXPECT_EQ(config.GetValue("inputs/a/key1", ""), "Page Up");
    EXPECT_EQ(config.GetKey("inputs/a/key1", K_None), K_PageUp);
    config.SetValue("inputs/a/key1", "page up");
    EXPECT_EQ(config.GetKey("inputs/a/key1", K_Home), K_Home);
    config.SetDeleteKey("inputs/a/key1", K_Home, K_Home);
    EXPECT_EQ(config.GetValue("inputs/a/key1", "absent"), "absent");
}

}  // namespace
