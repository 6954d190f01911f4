#include "viewer/engine/ui/on_screen_menu.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/ui/controls_2d.h"
#include "viewer/engine/ui/theme.h"

#include <algorithm>
#include <cmath>

std::int32_t MenuClickSound = 0;
std::int32_t MenuCurrentItemChangedSound = 0;
void (*MenuSoundPlayer)(std::int32_t sound) = nullptr;

namespace {

// Margin around the items, on every side.
constexpr std::int32_t MenuMargin = 30;
// Between an item's text and its accessory.
constexpr std::int32_t AccessoryGap = 20;

void PlayMenuSound(std::int32_t sound)
{
    if (sound != 0 && MenuSoundPlayer)
        MenuSoundPlayer(sound);
}

std::int32_t RelativeOffset(TPositionRelative position, std::int32_t size)
{
    switch (position) {
    case prLow: return 0;
    case prMiddle: return size / 2;
    case prHigh: return size;
    }
    throw EInternalError("PositionRelative* = ?");
}

const char* RelativeName(TPositionRelative position)
{
    switch (position) {
    case prLow: return "prLow";
    case prMiddle: return "prMiddle";
    case prHigh: return "prHigh";
    }
    return "?";
}

// Blended with source alpha over what is drawn, in container pixels.
void FillBlended(const TRectangle& rect, const TZidariColor& color)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(color[0], color[1], color[2], color[3]);
    glRecti(rect.Left, rect.Bottom, rect.Left + std::int32_t(rect.Width), rect.Bottom + std::int32_t(rect.Height));
    glPopAttrib();
}

}  // namespace

TZidariOnScreenMenu::TZidariOnScreenMenu(TComponent* owner) : TUIControl(owner) { }

TZidariOnScreenMenu::~TZidariOnScreenMenu()
{
    for (std::int32_t i = 0; i < Items.Count(); ++i) {
        TMenuItemAccessory* accessory = Accessory(i);
        if (accessory && accessory->OwnedByMenu)
            delete accessory;
        Items.SetObjects(i, nullptr);
    }
}

TZidariFont* TZidariOnScreenMenu::MenuFont()
{
    return DefaultUIFont();
}

std::int32_t TZidariOnScreenMenu::CurrentItem() const
{
    if (Items.Count() == 0)
        return -1;
    return std::clamp(m_currentItem, 0, Items.Count() - 1);
}

void TZidariOnScreenMenu::SetCurrentItem(std::int32_t value)
{
    const std::int32_t old = CurrentItem();
    m_currentItem = value;
    if (CurrentItem() != old)
        CurrentItemChanged();
}

void TZidariOnScreenMenu::NextItem()
{
    if (Items.Count() == 0)
        return;
    SetCurrentItem(CurrentItem() == Items.Count() - 1 ? 0 : CurrentItem() + 1);
}

void TZidariOnScreenMenu::PreviousItem()
{
    if (Items.Count() == 0)
        return;
    SetCurrentItem(CurrentItem() == 0 ? Items.Count() - 1 : CurrentItem() - 1);
}

void TZidariOnScreenMenu::Click()
{
    if (OnClick)
        OnClick(*this);
    PlayMenuSound(MenuClickSound);
}

void TZidariOnScreenMenu::AccessoryValueChanged()
{
    VisibleChange();
    if (OnAccessoryValueChanged)
        OnAccessoryValueChanged(*this);
}

void TZidariOnScreenMenu::CurrentItemChanged()
{
    VisibleChange();
    PlayMenuSound(MenuCurrentItemChangedSound);
}

void TZidariOnScreenMenu::FixItemsRectangles()
{
    if (!ContainerSizeKnown())
        return;
    TZidariFont* font = MenuFont();
    const std::int32_t count = Items.Count();
    ItemAccessoryGrabbed = -1;
    AccessoryRectangles.SetCount(count);
    Rectangles.SetCount(count);

    MaxItemWidth = 0;
    std::int32_t accessoriesWidth = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        MaxItemWidth = std::max(MaxItemWidth, font->TextWidth(Items[i]));
        const std::int32_t width = Accessory(i) ? Accessory(i)->GetWidth() : 0;
        AccessoryRectangles.GetList()[std::size_t(i)].Width = std::uint32_t(std::max(width, 0));
        accessoriesWidth = std::max(accessoriesWidth, width);
    }
    const std::int32_t rowHeight = font->RowHeight(), descend = font->Descend();
    std::int32_t width = MaxItemWidth + (accessoriesWidth != 0 ? accessoriesWidth + AccessoryGap : 0);
    std::int32_t height = rowHeight * count;
    for (std::int32_t i = 1; i < count; ++i)
        height += std::int32_t(SpaceBetweenItems(i));
    width += 2 * MenuMargin;
    height += 2 * MenuMargin;

    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t itemWidth =
            accessoriesWidth != 0 ? MaxItemWidth + accessoriesWidth + AccessoryGap : font->TextWidth(Items[i]);
        Rectangles.GetList()[std::size_t(i)] =
            Rectangle(0, 0, std::uint32_t(itemWidth), std::uint32_t(descend + rowHeight));
    }

    PositionScreenAnchor = {RelativeOffset(PositionRelativeScreenX, std::int32_t(ContainerWidth())),
                            RelativeOffset(PositionRelativeScreenY, std::int32_t(ContainerHeight()))};
    PositionMenuAnchor = {RelativeOffset(PositionRelativeMenuX, width), RelativeOffset(PositionRelativeMenuY, height)};
    MenuCorner = {Position[0] + PositionScreenAnchor[0] - PositionMenuAnchor[0],
                  Position[1] + PositionScreenAnchor[1] - PositionMenuAnchor[1]};
    AllItemsRectangle = Rectangle(MenuCorner[0], MenuCorner[1], std::uint32_t(width), std::uint32_t(height));

    // From the last item up: the first item is the highest.
    std::int32_t bottom = MenuCorner[1] + MenuMargin;
    for (std::int32_t i = count - 1; i >= 0; --i) {
        if (i < count - 1)
            bottom += rowHeight + std::int32_t(SpaceBetweenItems(i + 1));
        TRectangle& item = Rectangles.GetList()[std::size_t(i)];
        item.Left = MenuCorner[0] + MenuMargin;
        item.Bottom = bottom;
        TRectangle& accessory = AccessoryRectangles.GetList()[std::size_t(i)];
        accessory.Left = item.Left + MaxItemWidth + AccessoryGap;
        accessory.Bottom = item.Bottom;
        accessory.Height = item.Height;
    }
}

void TZidariOnScreenMenu::ContainerResize(std::uint32_t width, std::uint32_t height)
{
    TUIControl::ContainerResize(width, height);
    FixItemsRectangles();
}

bool TZidariOnScreenMenu::PositionInside(std::int32_t x, std::int32_t y)
{
    return FullSize || AllItemsRectangle.Contains(x, std::int32_t(ContainerHeight()) - y);
}

void TZidariOnScreenMenu::Draw()
{
    if (!GetExists())
        return;
    TZidariFont* font = MenuFont();
    if (DrawBackgroundRectangle)
        FillBlended(AllItemsRectangle, {0, 0, 0, Focused() ? BackgroundOpacityFocused : BackgroundOpacityNotFocused});
    const TZidariColor highlight = MenuAnimation <= 0.5f
        ? LerpVector4(MenuAnimation / 0.5f, CurrentItemBorderColor1, CurrentItemBorderColor2)
        : LerpVector4((MenuAnimation - 0.5f) / 0.5f, CurrentItemBorderColor2, CurrentItemBorderColor1);
    if (Focused() && DrawFocusedBorder)
        Theme().Draw(AllItemsRectangle, thWhiteFrame, highlight);
    const std::int32_t current = CurrentItem();
    for (std::int32_t i = 0; i < Items.Count() && i < Rectangles.Count(); ++i) {
        const TRectangle item = Rectangles.Get(i);
        if (i == current)
            Theme().Draw(item.Grow(5, 0), thWhiteFrame, highlight);
        font->Print(item.Left, item.Bottom + font->Descend(), i == current ? CurrentItemColor : NonCurrentItemColor,
                    Items[i]);
        if (Accessory(i) && i < AccessoryRectangles.Count())
            Accessory(i)->Draw(AccessoryRectangles.Get(i));
    }
    if (DesignerMode) {
        glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
        glColor4f(1, 1, 1, 1);
        glLineWidth(1);
        glBegin(GL_LINES);
        glVertex2i(PositionScreenAnchor[0], PositionScreenAnchor[1]);
        glVertex2i(MenuCorner[0] + PositionMenuAnchor[0], MenuCorner[1] + PositionMenuAnchor[1]);
        glEnd();
        glPopAttrib();
    }
}

void TZidariOnScreenMenu::Idle(float secondsPassed, bool& handleInput)
{
    TUIControl::Idle(secondsPassed, handleInput);
    if (!GetExists())
        return;
    MenuAnimation += secondsPassed * 0.5f;
    MenuAnimation -= std::floor(MenuAnimation);
    VisibleChange();
}

bool TZidariOnScreenMenu::Press(const TInputEvent& event)
{
    if (TUIControl::Press(event))
        return true;
    if (!GetExists())
        return false;
    if (event.EventType == itKey)
        return KeyPress(event);
    if (event.EventType == itMouseButton)
        return MousePress(event);
    return false;
}

bool TZidariOnScreenMenu::KeyPress(const TInputEvent& event)
{
    bool result = false;
    TMenuItemAccessory* accessory = CurrentItem() >= 0 ? Accessory(CurrentItem()) : nullptr;
    if (event.Key != K_None && event.Key == KeyPreviousItem) {
        PreviousItem();
        result = ExclusiveEvents;
    } else if (event.Key != K_None && event.Key == KeyNextItem) {
        NextItem();
        result = ExclusiveEvents;
    } else if (event.Key != K_None && event.Key == KeySelectItem) {
        if (accessory)
            accessory->KeyDown(event.Key, event.KeyCharacter, *this);
        CurrentItemSelected();
        result = ExclusiveEvents;
    } else if (accessory) {
        result = accessory->KeyDown(event.Key, event.KeyCharacter, *this);
    }
    if (DesignerMode && DesignerKeyPress(event.KeyCharacter))
        result = ExclusiveEvents;
    return result;
}

std::string TZidariOnScreenMenu::PlacementText() const
{
    return Format("Position := Vector2Integer(%d, %d);\r\nPositionRelativeScreenX := %s;\r\n"
                  "PositionRelativeScreenY := %s;\r\nPositionRelativeMenuX := %s;\r\n"
                  "PositionRelativeMenuY := %s;\r\nDrawBackgroundRectangle := %s;",
                  {Position[0], Position[1], RelativeName(PositionRelativeScreenX),
                   RelativeName(PositionRelativeScreenY), RelativeName(PositionRelativeMenuX),
                   RelativeName(PositionRelativeMenuY), DrawBackgroundRectangle ? "true" : "false"});
}

bool TZidariOnScreenMenu::DesignerKeyPress(char character)
{
    switch (character) {
    case 2: DrawBackgroundRectangle = !DrawBackgroundRectangle; return true;
    case 4: InfoWrite(PlacementText()); return true;
    case 'x': CyclePosition(PositionRelativeScreenX); return true;
    case 'y': CyclePosition(PositionRelativeScreenY); return true;
    case 24: CyclePosition(PositionRelativeMenuX); return true;
    case 25: CyclePosition(PositionRelativeMenuY); return true;
    default: return false;
    }
}

void TZidariOnScreenMenu::CyclePosition(TPositionRelative& position)
{
    const TVector2Integer before{PositionScreenAnchor[0] - PositionMenuAnchor[0],
                                 PositionScreenAnchor[1] - PositionMenuAnchor[1]};
    position = position == prLow ? prMiddle : position == prMiddle ? prHigh : prLow;
    FixItemsRectangles();
    const TVector2Integer after{PositionScreenAnchor[0] - PositionMenuAnchor[0],
                                PositionScreenAnchor[1] - PositionMenuAnchor[1]};
    Position = {Position[0] + before[0] - after[0], Position[1] + before[1] - after[1]};
    FixItemsRectangles();
}

bool TZidariOnScreenMenu::MousePress(const TInputEvent& event)
{
    if (!Container())
        return false;
    const std::int32_t mx = Container()->MouseX();
    const std::int32_t my = std::int32_t(ContainerHeight()) - Container()->MouseY();
    const std::int32_t current = CurrentItem();
    const TMouseButtons others = Container()->MousePressed() & TMouseButtons(~MouseButtonBit(event.MouseButton));
    if (current >= 0 && Accessory(current) && current < AccessoryRectangles.Count()
        && AccessoryRectangles.Get(current).Contains(mx, my) && others == 0) {
        ItemAccessoryGrabbed = current;
        Accessory(current)->MouseDown(mx, my, *this, AccessoryRectangles.Get(current), event.MouseButton);
        return ExclusiveEvents;
    }
    if (event.MouseButton == mbLeft) {
        const std::int32_t hit = Rectangles.FindRectangle(mx, my);
        if (hit >= 0) {
            SetCurrentItem(hit);
            CurrentItemSelected();
            return ExclusiveEvents;
        }
    }
    return false;
}

bool TZidariOnScreenMenu::Release(const TInputEvent& event)
{
    if (TUIControl::Release(event))
        return true;
    if (!GetExists() || event.EventType != itMouseButton)
        return false;
    if (Container() && Container()->MousePressed() == 0)
        ItemAccessoryGrabbed = -1;
    return ExclusiveEvents;
}

bool TZidariOnScreenMenu::MouseMove(std::int32_t oldX, std::int32_t oldY, std::int32_t newX, std::int32_t newY)
{
    if (TUIControl::MouseMove(oldX, oldY, newX, newY))
        return true;
    if (!GetExists())
        return false;
    const std::int32_t my = std::int32_t(ContainerHeight()) - newY;
    const std::int32_t hit = Rectangles.FindRectangle(newX, my);
    if (hit >= 0) {
        if (hit != CurrentItem()) {
            SetCurrentItem(hit);
        } else if (Accessory(hit) && hit < AccessoryRectangles.Count()
                   && AccessoryRectangles.Get(hit).Contains(newX, my) && ItemAccessoryGrabbed == hit && Container()) {
            Accessory(hit)->MouseMove(newX, my, *this, AccessoryRectangles.Get(hit), Container()->MousePressed());
        }
    }
    if (DesignerMode) {
        Position = {newX - PositionScreenAnchor[0] + PositionMenuAnchor[0],
                    my - PositionScreenAnchor[1] + PositionMenuAnchor[1]};
        FixItemsRectangles();
    }
    return ExclusiveEvents;
}
