#include "tests/viewer/engine/ui/ui_fixed_font.h"
#include "tests/viewer/engine/ui/ui_test_support.h"
#include "viewer/engine/ui/on_screen_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A menu measuring with the fixed font, logging its clicks and changes.
class TTestMenu : public TZidariOnScreenMenu {
public:
    TTestMenu() : TZidariOnScreenMenu(nullptr)
    {
        OnClick = [this](TZidariOnScreenMenu& menu) { Log.push_back("click " + std::to_string(menu.CurrentItem())); };
    }
    TFixedFont Font;
    std::vector<std::string> Log;
    void CurrentItemChanged() override
    {
        Log.push_back("changed " + std::to_string(CurrentItem()));
        TZidariOnScreenMenu::CurrentItemChanged();
    }

protected:
    TZidariFont* MenuFont() override { return &Font; }
};

// A fixed-width accessory that logs what reaches it.
class TLoggingAccessory : public TMenuItemAccessory {
public:
    explicit TLoggingAccessory(std::vector<std::string>& log, bool* destroyed = nullptr)
        : m_log(log), m_destroyed(destroyed)
    {
    }
    ~TLoggingAccessory() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    std::int32_t GetWidth() override { return 50; }
    void Draw(const TRectangle&) override { }
    bool KeyDown(TKey key, char, TZidariOnScreenMenu&) override
    {
        m_log.push_back("key " + std::to_string(key));
        return key == K_Left;
    }
    void MouseDown(std::int32_t x, std::int32_t y, TZidariOnScreenMenu&, const TRectangle&, TMouseButton) override
    {
        m_log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseMove(std::int32_t x, std::int32_t y, TZidariOnScreenMenu&, const TRectangle&, TMouseButtons) override
    {
        m_log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }

private:
    std::vector<std::string>& m_log;
    bool* m_destroyed;
};

class OnScreenMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        container.W = 800;
        container.H = 600;
    }
    void TearDown() override { container.Controls().Remove(&menu); }
    // Items "New" "Open file" "Quit" (this one with the accessory) in the 800 × 600 container.
    void AddThreeItems(TMenuItemAccessory* secondAccessory = nullptr)
    {
        for (const char* item : {"New", "Open file", "Quit"})
            menu.Items.Add(item);
        menu.Items.SetObjects(1, secondAccessory);
        container.Controls().Add(&menu);
    }
    // A left press at a container point given with Y from the bottom.
    bool PressAt(std::int32_t x, std::int32_t y, TMouseButton button = mbLeft)
    {
        container.X = x;
        container.Y = 600 - y;
        container.Buttons = MouseButtonBit(button);
        return menu.Press(InputMouseButton(button));
    }
    TFakeContainer container;
    TTestMenu menu;
};

TEST_F(OnScreenMenu, WithoutItemsThereIsNoCurrentItemAndOnlyTheMargins)
{
    container.Controls().Add(&menu);
    EXPECT_EQ(menu.CurrentItem(), -1);
    menu.NextItem();
    menu.PreviousItem();
    EXPECT_EQ(menu.CurrentItem(), -1);
    EXPECT_TRUE(menu.Log.empty());
    EXPECT_EQ(menu.AllItemsRectangle.Width, 60u);
    EXPECT_EQ(menu.AllItemsRectangle.Height, 60u);
    // Centred on the screen.
    EXPECT_EQ(menu.AllItemsRectangle.Left, 370);
    EXPECT_EQ(menu.AllItemsRectangle.Bottom, 270);
}

TEST_F(OnScreenMenu, ThreeItemsAreLaidOutTopDownAroundTheMiddle)
{
    AddThreeItems();
    // 60 + widest text ("Open file", 72) by 60 + 3 × 20 + 2 × 10.
    const TRectangle all = menu.AllItemsRectangle;
    EXPECT_EQ(all.Width, 132u);
    EXPECT_EQ(all.Height, 140u);
    EXPECT_EQ(all.Left + std::int32_t(all.Width) / 2, 400);
    EXPECT_EQ(all.Bottom + std::int32_t(all.Height) / 2, 300);
    EXPECT_EQ(menu.MaxItemWidth, 72);
    struct TRow {
        std::int32_t Left, Bottom;
        std::uint32_t Width, Height;
    };
    // Rows 20 + spacing 10 apart, the last one 30 above the bottom; 25 high (descend + row).
    const TRow rows[] = {{364, 320, 24, 25}, {364, 290, 72, 25}, {364, 260, 32, 25}};
    ASSERT_EQ(menu.Rectangles.Count(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TRectangle r = menu.Rectangles.Get(i);
        EXPECT_EQ(r.Left, rows[i].Left);
        EXPECT_EQ(r.Bottom, rows[i].Bottom);
        EXPECT_EQ(r.Width, rows[i].Width);
        EXPECT_EQ(r.Height, rows[i].Height);
    }
    EXPECT_EQ(menu.Rectangles.Get(2).Bottom, all.Bottom + 30);
}

TEST_F(OnScreenMenu, AccessoriesWidenEveryItem)
{
    std::vector<std::string> log;
    AddThreeItems(new TLoggingAccessory(log));
    // Text 72, a gap of 20 and the accessory's 50.
    EXPECT_EQ(menu.AllItemsRectangle.Width, 60u + 72 + 20 + 50);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(menu.Rectangles.Get(i).Width, 142u);
        EXPECT_EQ(menu.AccessoryRectangles.Get(i).Left, menu.Rectangles.Get(i).Left + 92);
        EXPECT_EQ(menu.AccessoryRectangles.Get(i).Bottom, menu.Rectangles.Get(i).Bottom);
    }
    EXPECT_EQ(menu.AccessoryRectangles.Get(1).Width, 50u);
    EXPECT_EQ(menu.AccessoryRectangles.Get(0).Width, 0u);
}

TEST_F(OnScreenMenu, CurrentItemIsClampedAndChangesOnlyWhenItsClampedValueDoes)
{
    AddThreeItems();
    menu.SetCurrentItem(10);
    EXPECT_EQ(menu.CurrentItem(), 2);
    menu.SetCurrentItem(11);
    EXPECT_EQ(menu.Log, std::vector<std::string>{"changed 2"});
    // Next wraps from the last to the first, previous back.
    menu.NextItem();
    EXPECT_EQ(menu.CurrentItem(), 0);
    menu.PreviousItem();
    EXPECT_EQ(menu.CurrentItem(), 2);
    menu.PreviousItem();
    EXPECT_EQ(menu.CurrentItem(), 1);
}

TEST_F(OnScreenMenu, KeysMoveTheHighlightAndSelectClicks)
{
    AddThreeItems();
    struct TCase {
        TKey Key;
        bool Handled;
        std::vector<std::string> Log;
    };
    const TCase cases[] = {
        {K_Down, true, {"changed 1"}}, {K_Down, true, {"changed 2"}}, {K_Down, true, {"changed 0"}},
        {K_Up, true, {"changed 2"}},   {K_Enter, true, {"click 2"}},  {K_Left, false, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        menu.Log.clear();
        EXPECT_EQ(menu.Press(InputKey(c.Key, 0)), c.Handled);
        EXPECT_EQ(menu.Log, c.Log);
    }
}

TEST_F(OnScreenMenu, AccessoryOfTheCurrentItemGetsItsKeysAndMouse)
{
    std::vector<std::string> log;
    AddThreeItems(new TLoggingAccessory(log));
    menu.SetCurrentItem(1);
    EXPECT_TRUE(menu.Press(InputKey(K_Left, 0)));
    EXPECT_FALSE(menu.Press(InputKey(K_Right, 0)));
    menu.Log.clear();
    EXPECT_TRUE(menu.Press(InputKey(K_Enter, 13)));
    EXPECT_EQ(log,
              (std::vector<std::string>{"key " + std::to_string(K_Left), "key " + std::to_string(K_Right),
                                        "key " + std::to_string(K_Enter)}));
    EXPECT_EQ(menu.Log, std::vector<std::string>{"click 1"});

    // A press on the accessory grabs it; a move over it then reaches it; the release lets go.
    log.clear();
    const TRectangle a = menu.AccessoryRectangles.Get(1);
    EXPECT_TRUE(PressAt(a.Left + 5, a.Bottom + 5));
    EXPECT_EQ(menu.ItemAccessoryGrabbed, 1);
    EXPECT_TRUE(menu.MouseMove(0, 0, a.Left + 7, 600 - (a.Bottom + 6)));
    EXPECT_EQ(log,
              (std::vector<std::string>{"down " + std::to_string(a.Left + 5) + "," + std::to_string(a.Bottom + 5),
                                        "move " + std::to_string(a.Left + 7) + "," + std::to_string(a.Bottom + 6)}));
    container.Buttons = 0;
    EXPECT_TRUE(menu.Release(InputMouseButton(mbLeft)));
    EXPECT_EQ(menu.ItemAccessoryGrabbed, -1);
}

TEST_F(OnScreenMenu, OnlyTheLeftButtonPicksAndClicksAnItem)
{
    AddThreeItems();
    const TRectangle quit = menu.Rectangles.Get(2);
    EXPECT_FALSE(PressAt(quit.Left + 1, quit.Bottom + 1, mbRight));
    EXPECT_EQ(menu.CurrentItem(), 0);
    EXPECT_TRUE(menu.Log.empty());
    EXPECT_TRUE(PressAt(quit.Left + 1, quit.Bottom + 1));
    EXPECT_EQ(menu.Log, (std::vector<std::string>{"changed 2", "click 2"}));
    // Outside every item a press is not the menu's.
    menu.Log.clear();
    EXPECT_FALSE(PressAt(5, 5));
    EXPECT_TRUE(menu.Log.empty());
    // Moving over an item makes it current.
    EXPECT_TRUE(menu.MouseMove(0, 0, menu.Rectangles.Get(0).Left + 2, 600 - (menu.Rectangles.Get(0).Bottom + 2)));
    EXPECT_EQ(menu.CurrentItem(), 0);
}

TEST_F(OnScreenMenu, DesignerKeysCycleAnchorsWithoutMovingTheMenu)
{
    AddThreeItems();
    menu.DesignerMode = true;
    const TRectangle before = menu.AllItemsRectangle;
    struct TCase {
        char Character;
        TPositionRelative TZidariOnScreenMenu::*Field;
        TPositionRelative After;
    };
    const TCase cases[] = {
        {'x', &TZidariOnScreenMenu::PositionRelativeScreenX, prHigh},
        {'x', &TZidariOnScreenMenu::PositionRelativeScreenX, prLow},
        {'x', &TZidariOnScreenMenu::PositionRelativeScreenX, prMiddle},
        {'y', &TZidariOnScreenMenu::PositionRelativeScreenY, prHigh},
        {24, &TZidariOnScreenMenu::PositionRelativeMenuX, prHigh},
        {25, &TZidariOnScreenMenu::PositionRelativeMenuY, prHigh},
        {25, &TZidariOnScreenMenu::PositionRelativeMenuY, prLow},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Character));
        EXPECT_TRUE(menu.Press(InputKey(K_None, c.Character)));
        EXPECT_EQ(menu.*c.Field, c.After);
        EXPECT_EQ(menu.AllItemsRectangle.Left, before.Left);
        EXPECT_EQ(menu.AllItemsRectangle.Bottom, before.Bottom);
    }
    EXPECT_TRUE(menu.Press(InputKey(K_None, 2)));
    EXPECT_FALSE(menu.DrawBackgroundRectangle);
    EXPECT_EQ(menu.PlacementText(),
              "Position := Vector2Integer(" + std::to_string(menu.Position[0]) + ", " + std::to_string(menu.Position[1])
                  + ");\r\nPositionRelativeScreenX := prMiddle;\r\nPositionRelativeScreenY := prHigh;\r\n"
                    "PositionRelativeMenuX := prHigh;\r\nPositionRelativeMenuY := prLow;\r\n"
                    "DrawBackgroundRectangle := false;");
    // Outside designer mode the same characters do nothing.
    menu.DesignerMode = false;
    EXPECT_FALSE(menu.Press(InputKey(K_None, 'x')));
    EXPECT_EQ(menu.PositionRelativeScreenX, prMiddle);
}

TEST_F(OnScreenMenu, InDesignerModeTheMenuFollowsTheMouse)
{
    AddThreeItems();
    menu.DesignerMode = true;
    menu.MouseMove(0, 0, 100, 500);
    // The menu's corner comes to the mouse (100, 100 from the bottom).
    EXPECT_EQ(menu.AllItemsRectangle.Left, 100);
    EXPECT_EQ(menu.AllItemsRectangle.Bottom, 100);
    EXPECT_EQ(menu.Rectangles.Get(2).Left, 130);
    menu.MouseMove(100, 500, 300, 200);
    EXPECT_EQ(menu.AllItemsRectangle.Left, 300);
    EXPECT_EQ(menu.AllItemsRectangle.Bottom, 400);
    // Outside designer mode the menu stays.
    menu.DesignerMode = false;
    menu.MouseMove(300, 200, 10, 10);
    EXPECT_EQ(menu.AllItemsRectangle.Left, 300);
}

TEST_F(OnScreenMenu, OwnedAccessoriesGoWithTheMenu)
{
    std::vector<std::string> log;
    bool ownedGone = false, keptGone = false;
    TLoggingAccessory* kept = new TLoggingAccessory(log, &keptGone);
    kept->OwnedByMenu = false;
    {
        TTestMenu local;
        local.Items.AddObject("owned", new TLoggingAccessory(log, &ownedGone));
        local.Items.AddObject("kept", kept);
    }
    EXPECT_TRUE(ownedGone);
    EXPECT_FALSE(keptGone);
    delete kept;
}

TEST_F(OnScreenMenu, AnimationCyclesEveryTwoSeconds)
{
    AddThreeItems();
    bool handleInput = true;
    menu.Idle(0.5f, handleInput);
    EXPECT_FLOAT_EQ(menu.MenuAnimation, 0.25f);
    menu.Idle(1.7f, handleInput);
    EXPECT_NEAR(menu.MenuAnimation, 0.1f, 1e-5f);
}

}  // namespace
