#include "viewer/engine/ui/input_shortcuts.h"

#include "tests/viewer/engine/ui/ui_test_support.h"
#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/xml_config.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Local shortcuts in a list of their own, freed with it.
class ShortcutListTest : public ::testing::Test {
protected:
    TInputShortcut* Make(const std::string& caption, TKey key1, TKey key2 = K_None, char character = 0,
                         bool mouseButtonUse = false, TMouseButton button = mbLeft, TMouseWheelDirection wheel = mwNone)
    {
        auto* s = new TInputShortcut(nullptr, caption, "Input_" + caption, igLocal);
        s->Assign(key1, key2, character, mouseButtonUse, button, wheel);
        list.Add(s);
        return s;
    }
    TInputShortcutList list{true};
};

TEST(InputShortcuts, GlobalOnesAreRegisteredByGroupAndOwnedByTheList)
{
    TComponent owner(nullptr);
    const std::int32_t before = AllInputShortcuts().Count();
    auto* local = new TInputShortcut(&owner);
    auto* first = new TInputShortcut(nullptr, "Forward", "Input_RegForward", igBasic);
    auto* second = new TInputShortcut(nullptr, "Jump", "Input_RegJump", igItems);
    EXPECT_EQ(local->Index, -1);
    EXPECT_FALSE(AllInputShortcuts().Contains(local));
    EXPECT_EQ(first->Index, before);
    EXPECT_EQ(second->Index, before + 1);
    EXPECT_TRUE(GroupInputShortcuts(igBasic).Contains(first));
    EXPECT_FALSE(GroupInputShortcuts(igBasic).Contains(second));
    EXPECT_TRUE(GroupInputShortcuts(igItems).Contains(second));
    EXPECT_EQ(AllInputShortcuts().FindName("Input_RegJump"), second);
    EXPECT_EQ(AllInputShortcuts().FindName("input_regjump"), nullptr);
    EXPECT_EQ(first->Caption, "Forward");
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_THROW(TInputShortcut(&owner, "Bad", "1bad", igLocal), EComponentError);
    // Freed early, a global shortcut leaves both lists.
    delete first;
    EXPECT_FALSE(AllInputShortcuts().Contains(first));
    EXPECT_FALSE(GroupInputShortcuts(igBasic).Contains(first));
    EXPECT_TRUE(InputShortcutsAvailable());
}

TEST_F(ShortcutListTest, DescriptionNamesEveryUsedInput)
{
    EXPECT_EQ(Make("Jump", K_Space, K_None, 0, true, mbLeft)->Description(), "key \"Space\" or mouse \"left\"");
    EXPECT_EQ(Make("Move", K_W, K_Up)->Description(), "key \"W\" or \"Up\"");
    EXPECT_EQ(Make("Second", K_None, K_Down)->Description(), "key \"Down\"");
    EXPECT_EQ(Make("Speed", K_None, K_None, '+', false, mbLeft, mwUp)->Description(), "char \"+\" or wheel \"up\"");
    EXPECT_EQ(Make("Ctrl", K_None, K_None, 1)->Description(), "char \"Ctrl+A\"");
    EXPECT_EQ(Make("Nothing", K_None)->Description(), "\"Nothing\" key");
    EXPECT_EQ(list[5]->Description("none"), "none");
}

TEST_F(ShortcutListTest, EventsAndHeldInputsMatchOnlyUsedParts)
{
    TInputShortcut* s = Make("Fire", K_None, K_F, 'f', true, mbRight, mwDown);
    EXPECT_TRUE(s->IsEvent(InputKey(K_F, 0)));
    EXPECT_TRUE(s->IsEvent(InputKey(K_None, 'f')));
    EXPECT_FALSE(s->IsEvent(InputKey(K_None, 0)));
    EXPECT_TRUE(s->IsEvent(InputMouseButton(mbRight)));
    EXPECT_FALSE(s->IsEvent(InputMouseButton(mbLeft)));
    EXPECT_TRUE(s->IsEvent(InputMouseWheel(-1, true)));
    EXPECT_FALSE(s->IsEvent(InputMouseWheel(1, true)));
    EXPECT_FALSE(s->IsKey(K_None, 0));

    TKeysPressed pressed;
    EXPECT_FALSE(s->IsPressed(&pressed, 0));
    EXPECT_FALSE(s->IsPressed(nullptr, MouseButtonBit(mbLeft)));
    EXPECT_TRUE(s->IsPressed(nullptr, MouseButtonBit(mbRight)));
    pressed.KeyDown(K_F, 'f');
    EXPECT_TRUE(s->IsPressed(&pressed, 0));
    TFakeContainer container;
    container.Buttons = MouseButtonBit(mbRight);
    EXPECT_TRUE(s->IsPressed(container));

    // Cleared, it matches nothing, but the button comes back with MouseButtonUse.
    s->MakeClear();
    EXPECT_FALSE(s->IsPressed(&pressed, MouseButtonBit(mbRight)));
    EXPECT_FALSE(s->IsEvent(InputKey(K_F, 'f')));
    s->SetMouseButtonUse(true);
    EXPECT_EQ(s->MouseButton(), mbRight);
    s->MakeDefault();
    EXPECT_EQ(s->Key2(), K_F);
    EXPECT_EQ(Make("Run", K_Shift, K_Ctrl)->Modifiers(), mksShift | mksCtrl);
}

TEST_F(ShortcutListTest, SharedKeysAndButtonsConflictButCharactersDoNot)
{
    std::string text;
    Make("A", K_None, K_None, 'x', false, mbLeft, mwUp);
    Make("B", K_None, K_None, 'x', false, mbLeft, mwUp);
    EXPECT_FALSE(list.SeekConflict(text));
    Make("C", K_Q, K_None, 0, true, mbMiddle);
    TInputShortcut* d = Make("D", K_E, K_Q);
    EXPECT_TRUE(list.SeekConflict(text));
    EXPECT_EQ(text, "\"C\" conflicts with \"D\"");
    d->SetKey2(K_None);
    EXPECT_FALSE(list.SeekConflict(text));
    d->SetMouseButtonUse(true);
    d->SetMouseButton(mbMiddle);
    EXPECT_TRUE(list.SeekConflict(text));
}

class ShortcutConfigTest : public ShortcutListTest {
protected:
    void SetUp() override
    {
        Make("Forward", K_W, K_Up);
        Make("Back", K_S, K_Down);
        Make("Interact", K_None, K_None, 0, true, mbLeft, mwUp);
        m_previous = SetMessageWriter([this](TMessageKind kind, const std::string& text) {
            if (kind == TMessageKind::Warning)
                warnings.push_back(text);
        });
    }
    void TearDown() override { SetMessageWriter(m_previous); }

    std::vector<std::string> warnings;
    TZidariConfig config;

private:
    TMessageWriter m_previous;
};

TEST_F(ShortcutConfigTest, SavedFileHoldsOnlyWhatDiffersFromTheDefaults)
{
    config.SetValue("inputs/Input_Forward/key2", "Page Up");  // stale entry of a default
    list.SaveToConfig(config);
    EXPECT_EQ(config.GetValue("inputs/Input_Forward/key2", "absent"), "absent");
    list[0]->SetKey1(K_Home);
    list[2]->SetMouseButton(mbRight);
    list[2]->SetMouseWheel(mwLeft);
    list.SaveToConfig(config);
    EXPECT_EQ(config.GetValue("inputs/Input_Forward/key1", ""), "Home");
    EXPECT_EQ(config.GetValue("inputs/Input_Forward/key2", "absent"), "absent");
    EXPECT_EQ(config.GetValueInt("inputs/Input_Interact/mouse_button", -1), 2);
    EXPECT_EQ(config.GetValueInt("inputs/Input_Interact/mouse_wheel", -1), 3);
    EXPECT_EQ(config.GetValue("inputs/Input_Interact/mouse_button_use", "absent"), "absent");

    list.RestoreDefaults();
    list.LoadFromConfig(config);
    EXPECT_EQ(list[0]->Key1(), K_Home);
    EXPECT_EQ(list[2]->MouseButton(), mbRight);
    EXPECT_EQ(list[2]->MouseWheel(), mwLeft);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ShortcutConfigTest, StoredNumbersAndNamesOutsideTheirRangesGiveTheDefaults)
{
    config.SetValue("inputs/Input_Interact/mouse_button", "7");
    config.SetValue("inputs/Input_Interact/mouse_wheel", "-1");
    config.SetValue("inputs/Input_Back/key1", "No such key");
    list.LoadFromConfig(config);
    EXPECT_EQ(list[2]->MouseButton(), mbLeft);
    EXPECT_EQ(list[2]->MouseWheel(), mwUp);
    EXPECT_EQ(list[1]->Key1(), K_S);
    config.SetValue("inputs/Input_Interact/mouse_wheel", "5");
    list.LoadFromConfig(config);
    EXPECT_EQ(list[2]->MouseWheel(), mwUp);
}

TEST_F(ShortcutConfigTest, ConflictingUserLayoutIsReportedAndReset)
{
    config.SetValue("inputs/Input_Back/key1", "W");
    list.LoadFromConfig(config);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Your key/mouse shortcuts layout has conflicts. This can happen if you just "
                                "upgraded the game to newer version",
                                0),
              0u);
    EXPECT_NE(warnings[0].find("I will reset your key/mouse shortcuts to default now.\r\n\r\n"
                               "Detailed conflict description: \"Forward\" conflicts with \"Back\""),
              std::string::npos);
    EXPECT_EQ(list[1]->Key1(), K_S);
}

TEST_F(ShortcutConfigTest, ConflictingDefaultsAreAProgrammingError)
{
    Make("Clash", K_Up);
    try {
        list.LoadFromConfig(config);
        FAIL() << "no error";
    } catch (const EInternalError& e) {
        EXPECT_NE(std::string(e.what()).find("Default key/mouse shortcuts layout has conflicts: \"Forward\" "
                                             "conflicts with \"Clash\""),
                  std::string::npos);
    }
}

TEST(InputShortcuts, GlobalListLoadsThroughTheConfigurationHandlersInGroupOrder)
{
    auto* late = new TInputShortcut(nullptr, "Late", "Input_OrderLate", igOther);
    auto* early = new TInputShortcut(nullptr, "Early", "Input_OrderEarly", igOther);
    late->GroupOrder = 5;
    late->Assign(K_F5);
    early->Assign(K_F6);
    TZidariConfig& config = Config();
    config.SetValue("inputs/Input_OrderEarly/key1", "F7");
    for (std::int32_t i = 0; i < config.OnLoad.Count(); ++i)
        config.OnLoad[i](config);
    EXPECT_EQ(early->Key1(), K_F7);
    const TInputShortcutList& group = GroupInputShortcuts(igOther);
    std::int32_t earlyAt = -1, lateAt = -1;
    for (std::int32_t i = 0; i < group.Count(); ++i) {
        if (group[i] == early)
            earlyAt = i;
        if (group[i] == late)
            lateAt = i;
    }
    EXPECT_LT(earlyAt, lateAt);
    delete late;
    delete early;
    config.DeleteValue("inputs/Input_OrderEarly/key1");
}

}  // namespace
