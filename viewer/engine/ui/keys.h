// Keyboard and mouse input independent of the window library: key numbers
// with their display names, mouse buttons, wheel directions, modifiers, the
// record of one press or release, and the keys and characters held down.
#pragma once

#include "viewer/engine/base/key_codes.h"
#include "viewer/engine/base/xml_config.h"

#include <array>
#include <cstdint>
#include <string>

enum TMouseButton : std::uint8_t { mbLeft, mbMiddle, mbRight };
// Bits in the order of TMouseButton: left 1, middle 2, right 4.
using TMouseButtons = std::uint8_t;
constexpr TMouseButtons MouseButtonBit(TMouseButton button)
{
    return static_cast<TMouseButtons>(1u << button);
}
const char* MouseButtonStr(TMouseButton button);

enum TMouseWheelDirection : std::uint8_t { mwNone, mwUp, mwDown, mwLeft, mwRight };
const char* MouseWheelDirectionStr(TMouseWheelDirection direction);
// Positive scroll is up (vertical) or left; zero counts as down or right.
TMouseWheelDirection MouseWheelDirection(float scroll, bool vertical);

enum TModifierKey : std::uint8_t { mkCtrl, mkShift, mkAlt };
// Bits in the order of TModifierKey.
using TModifierKeys = std::uint8_t;
constexpr TModifierKeys ModifierBit(TModifierKey key)
{
    return static_cast<TModifierKeys>(1u << key);
}
constexpr TModifierKeys mksCtrl = 1, mksShift = 2, mksAlt = 4;

// "None" for K_None whatever the modifiers; otherwise "Shift+", "Alt+" and
// "Ctrl+" (or "Command+") as held, then the key's display name.
std::string KeyToStr(TKey key, TModifierKeys modifiers = 0, bool ctrlIsCommand = false);
// The first key whose display name is exactly the name; the default otherwise.
TKey StrToKey(const std::string& name, TKey defaultKey);
// A readable name of a typed character: capitals and control characters
// carry the Shift and Ctrl they were typed with.
std::string CharToNiceStr(char c, TModifierKeys modifiers = 0, bool backSpaceTabEnterString = true,
                          bool ctrlIsCommand = false);

enum TInputEventType : std::uint8_t { itKey, itMouseButton, itMouseWheel };

// One press or release.
struct TInputEvent {
    TInputEventType EventType = itKey;
    TKey Key = K_None;  // may be K_None when only the character is known
    char KeyCharacter = 0;
    TMouseButton MouseButton = mbLeft;
    float MouseWheelScroll = 0;  // positive is up or left
    bool MouseWheelVertical = false;

    TMouseWheelDirection MouseWheel() const;
};

TInputEvent InputKey(TKey key, char character);
TInputEvent InputMouseButton(TMouseButton button);
TInputEvent InputMouseWheel(float scroll, bool vertical);

class TKeysPressed;
// Of the three modifier keys, those held; none without a tracker.
TModifierKeys ModifiersDown(const TKeysPressed* pressed);

// The keys and characters held down in a window. Releasing a key releases
// the character it produced when pressed, even when the modifiers changed
// meanwhile; a character produced by two keys belongs to the later one.
class TKeysPressed {
public:
    std::array<bool, KeyCount> Keys{};
    std::array<bool, 256> Characters{};

    bool Key(TKey key) const { return key > K_None && key < KeyCount && Keys[static_cast<std::size_t>(key)]; }
    bool Character(char c) const { return c != 0 && Characters[static_cast<std::uint8_t>(c)]; }

    void KeyDown(TKey key, char character);
    // The character the key produced, #0 when none (or another key took it).
    char KeyUp(TKey key);
    TModifierKeys Modifiers() const { return ModifiersDown(this); }
    void Clear();

private:
    std::array<char, KeyCount> m_keyToChar{};
    std::array<TKey, 256> m_charToKey{};
};
