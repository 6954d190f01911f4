// A vertical list of text items over the 3D view: the current item is
// highlighted with a pulsing frame, keys and the mouse move the highlight,
// Enter or a left click clicks it. An item may carry an accessory drawn to
// the right of its text. The menu is anchored by relative positions on the
// screen and on itself; in designer mode it follows the mouse and keys
// change and print its placement.
#pragma once

#include "viewer/engine/base/rectangles.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/ui/fonts.h"
#include "viewer/engine/ui/keys.h"
#include "viewer/engine/ui/ui_controls.h"

#include <cstdint>
#include <functional>
#include <string>

class TZidariOnScreenMenu;

enum TPositionRelative : std::uint8_t { prLow, prMiddle, prHigh };

// Something an item shows and edits beside its text (a slider, a switch).
class TMenuItemAccessory {
public:
    virtual ~TMenuItemAccessory() = default;
    // Freed by the menu when the menu goes.
    bool OwnedByMenu = true;

    virtual std::int32_t GetWidth() = 0;
    virtual void Draw(const TRectangle& rect) = 0;
    // Whether the key was handled.
    virtual bool KeyDown(TKey key, char character, TZidariOnScreenMenu& menu) { return false; }
    virtual void MouseDown(std::int32_t x, std::int32_t y, TZidariOnScreenMenu& menu, const TRectangle& rect,
                           TMouseButton button)
    {
    }
    virtual void MouseMove(std::int32_t x, std::int32_t y, TZidariOnScreenMenu& menu, const TRectangle& rect,
                           TMouseButtons mousePressed)
    {
    }
};

// The menu's two sounds by index of the sound layer; 0, the none entry,
// plays nothing. The sound layer, which lies above, installs the player.
extern std::int32_t MenuClickSound;
extern std::int32_t MenuCurrentItemChangedSound;
extern void (*MenuSoundPlayer)(std::int32_t sound);

class TZidariOnScreenMenu : public TUIControl {
public:
    explicit TZidariOnScreenMenu(TComponent* owner);
    ~TZidariOnScreenMenu() override;

    // An item's object is its accessory (TMenuItemAccessory*) or null.
    TStringList Items;
    TMenuItemAccessory* Accessory(std::int32_t item) const
    {
        return static_cast<TMenuItemAccessory*>(Items.Objects(item));
    }

    std::function<void(TZidariOnScreenMenu&)> OnClick;
    std::function<void(TZidariOnScreenMenu&)> OnAccessoryValueChanged;
    bool FullSize = false;
    TPositionRelative PositionRelativeScreenX = prMiddle;
    TPositionRelative PositionRelativeScreenY = prMiddle;
    TPositionRelative PositionRelativeMenuX = prMiddle;
    TPositionRelative PositionRelativeMenuY = prMiddle;
    bool DrawBackgroundRectangle = true;
    float BackgroundOpacityFocused = 0.7f;
    float BackgroundOpacityNotFocused = 0.4f;
    std::uint32_t RegularSpaceBetweenItems = 10;
    bool DrawFocusedBorder = true;

    // Offset of the menu from its anchor.
    TVector2Integer Position{0, 0};
    TRectangleList Rectangles;
    TRectangleList AccessoryRectangles;
    TRectangle AllItemsRectangle{0, 0, 0, 0};
    std::int32_t MaxItemWidth = 0;
    TVector2Integer MenuCorner{0, 0};
    TVector2Integer PositionScreenAnchor{0, 0};
    TVector2Integer PositionMenuAnchor{0, 0};

    TKey KeyNextItem = K_Down;
    TKey KeyPreviousItem = K_Up;
    TKey KeySelectItem = K_Enter;
    TZidariColor CurrentItemBorderColor1{1, 1, 1, 1};
    TZidariColor CurrentItemBorderColor2{0.5f, 0.5f, 0.5f, 1};
    TZidariColor CurrentItemColor{1, 1, 0, 1};
    TZidariColor NonCurrentItemColor{1, 1, 1, 1};

    // In [0, 1): one highlight cycle every 2 seconds.
    float MenuAnimation = 0;
    std::int32_t ItemAccessoryGrabbed = -1;
    bool DesignerMode = false;

    // -1 without items, else the stored value clamped to the items.
    std::int32_t CurrentItem() const;
    void SetCurrentItem(std::int32_t value);
    void NextItem();
    void PreviousItem();

    // Lays out every rectangle; needs a container of known size.
    void FixItemsRectangles();

    bool Press(const TInputEvent& event) override;
    bool Release(const TInputEvent& event) override;
    bool MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY) override;
    void Idle(float secondsPassed, bool& handleInput) override;
    bool SuspendAllowed() override { return false; }
    void ContainerResize(std::uint32_t width, std::uint32_t height) override;
    bool PositionInside(std::int32_t x, std::int32_t y) override;
    void Draw() override;

    virtual void Click();
    virtual void CurrentItemSelected() { Click(); }
    virtual void AccessoryValueChanged();
    virtual void CurrentItemAccessoryValueChanged() { AccessoryValueChanged(); }
    virtual void CurrentItemChanged();
    virtual std::uint32_t SpaceBetweenItems(std::int32_t nextItemIndex) { return RegularSpaceBetweenItems; }

    // The placement as the designer's Ctrl+D shows it.
    std::string PlacementText() const;

protected:
    // The font items are measured and printed with.
    virtual TZidariFont* MenuFont();

private:
    bool KeyPress(const TInputEvent& event);
    bool DesignerKeyPress(char character);
    bool MousePress(const TInputEvent& event);
    // Cycles the relative position while keeping the menu where it is on screen.
    void CyclePosition(TPositionRelative& position);

    std::int32_t m_currentItem = 0;
};
