#include "viewer/engine/ui/keys.h"

namespace {

std::array<std::string, KeyCount> MakeKeyNames()
{
    std::array<std::string, KeyCount> names;
    for (TKey k = 0; k < KeyCount; ++k)
        names[static_cast<std::size_t>(k)] = "Reserved_" + std::to_string(k);
    auto set = [&names](TKey key, const char* name) { names[static_cast<std::size_t>(key)] = name; };
    const char* const low[] = {"None",      "Print Screen", "Caps Lock", "Scroll Lock", "Num Lock",
                               "Pause",     "Apostrophe",   "Semicolon", "BackSpace",   "Tab",
                               "Slash",     "BackQuote",    "Minus",     "Enter",       "Equal",
                               "BackSlash", "Shift",        "Ctrl",      "Alt",         "Plus"};
    for (TKey k = 0; k <= K_Plus; ++k)
        set(k, low[k]);
    set(K_Escape, "Escape");
    const char* const moves[] = {"Space", "Page Up", "Page Down", "End", "Home", "Left", "Up", "Right", "Down"};
    for (TKey k = K_Space; k <= K_Down; ++k)
        set(k, moves[k - K_Space]);
    set(K_Insert, "Insert");
    set(K_Delete, "Delete");
    for (TKey k = K_0; k <= K_9; ++k)
        names[static_cast<std::size_t>(k)] = std::string(1, static_cast<char>('0' + (k - K_0)));
    for (TKey k = K_A; k <= K_Z; ++k)
        names[static_cast<std::size_t>(k)] = std::string(1, static_cast<char>('A' + (k - K_A)));
    set(K_LeftBracket, "[");
    set(K_RightBracket, "]");
    set(K_Numpad_Plus, "Numpad Plus");
    set(K_Numpad_Minus, "Numpad Minus");
    for (TKey k = K_F1; k <= K_F12; ++k)
        names[static_cast<std::size_t>(k)] = "F" + std::to_string(k - K_F1 + 1);
    for (TKey k = K_Numpad_0; k <= K_Numpad_9; ++k)
        names[static_cast<std::size_t>(k)] = "Numpad " + std::to_string(k - K_Numpad_0);
    const char* const pad[] = {"End", "Down",   "PageDown", "Left",   "Begin", "Right",    "Home",
                               "Up",  "PageUp", "Insert",   "Delete", "Enter", "Multiply", "Divide"};
    for (TKey k = K_Numpad_End; k <= K_Numpad_Divide; ++k)
        names[static_cast<std::size_t>(k)] = std::string("Numpad ") + pad[k - K_Numpad_End];
    set(K_Comma, "Comma");
    set(K_Period, "Period");
    return names;
}

const std::array<std::string, KeyCount>& KeyNames()
{
    static const std::array<std::string, KeyCount> names = MakeKeyNames();
    return names;
}

std::string KeyName(TKey key)
{
    return KeyToStr(key);
}

// The configuration stores keys by these names.
const bool ConfigKeyNamesInstalled = [] {
    SetConfigKeyNames(&KeyName, &StrToKey);
    return true;
}();

}  // namespace

const char* MouseButtonStr(TMouseButton button)
{
    static const char* const names[] = {"left", "middle", "right"};
    return button <= mbRight ? names[button] : "";
}

const char* MouseWheelDirectionStr(TMouseWheelDirection direction)
{
    static const char* const names[] = {"none", "up", "down", "left", "right"};
    return direction <= mwRight ? names[direction] : "";
}

TMouseWheelDirection MouseWheelDirection(float scroll, bool vertical)
{
    if (scroll > 0)
        return vertical ? mwUp : mwLeft;
    return vertical ? mwDown : mwRight;
}

std::string KeyToStr(TKey key, TModifierKeys modifiers, bool ctrlIsCommand)
{
    if (key == K_None)
        return "None";
    std::string result;
    if (modifiers & mksShift)
        result += "Shift+";
    if (modifiers & mksAlt)
        result += "Alt+";
    if (modifiers & mksCtrl)
        result += ctrlIsCommand ? "Command+" : "Ctrl+";
    if (key > K_None && key < KeyCount)
        result += KeyNames()[static_cast<std::size_t>(key)];
    else
        result += "Reserved_" + std::to_string(key);
    return result;
}

TKey StrToKey(const std::string& name, TKey defaultKey)
{
    const auto& names = KeyNames();
    for (TKey k = 0; k < KeyCount; ++k)
        if (names[static_cast<std::size_t>(k)] == name)
            return k;
    return defaultKey;
}

std::string CharToNiceStr(char c, TModifierKeys modifiers, bool backSpaceTabEnterString, bool ctrlIsCommand)
{
    const auto code = static_cast<unsigned char>(c);
    if (code == 0)
        return "#0";
    std::string result;
    if ((modifiers & mksShift) || (c >= 'A' && c <= 'Z'))
        result += "Shift+";
    if (modifiers & mksAlt)
        result += "Alt+";
    if ((modifiers & mksCtrl) || (code >= 1 && code <= 26))
        result += ctrlIsCommand ? "Command+" : "Ctrl+";
    if (backSpaceTabEnterString && code == 8)
        return result + "BackSpace";
    if (backSpaceTabEnterString && code == 9)
        return result + "Tab";
    if (backSpaceTabEnterString && code == 13)
        return result + "Enter";
    if (code >= 1 && code <= 26)
        return result + static_cast<char>(code + 64);
    if (code == 27)
        return result + "Esc";
    if (c == ' ')
        return result + "Space";
    if (c >= 'a' && c <= 'z')
        return result + static_cast<char>(c - 'a' + 'A');
    return result + c;
}

TMouseWheelDirection TInputEvent::MouseWheel() const
{
    return EventType == itMouseWheel ? MouseWheelDirection(MouseWheelScroll, MouseWheelVertical) : mwNone;
}

TInputEvent InputKey(TKey key, char character)
{
    TInputEvent e;
    e.EventType = itKey;
    e.Key = key;
    e.KeyCharacter = character;
    return e;
}

TInputEvent InputMouseButton(TMouseButton button)
{
    TInputEvent e;
    e.EventType = itMouseButton;
    e.MouseButton = button;
    return e;
}

TInputEvent InputMouseWheel(float scroll, bool vertical)
{
    TInputEvent e;
    e.EventType = itMouseWheel;
    e.MouseWheelScroll = scroll;
    e.MouseWheelVertical = vertical;
    return e;
}

TModifierKeys ModifiersDown(const TKeysPressed* pressed)
{
    if (!pressed)
        return 0;
    TModifierKeys result = 0;
    if (pressed->Key(K_Ctrl))
        result |= mksCtrl;
    if (pressed->Key(K_Shift))
        result |= mksShift;
    if (pressed->Key(K_Alt))
        result |= mksAlt;
    return result;
}

void TKeysPressed::KeyDown(TKey key, char character)
{
    // Keys beyond the enumeration come only from a faulty translation; ignore them.
    if (key <= K_None || key >= KeyCount)
        return;
    const auto k = static_cast<std::size_t>(key);
    Keys[k] = true;
    const auto c = static_cast<std::uint8_t>(character);
    if (c == 0 || m_keyToChar[k] != 0)
        return;
    const TKey previous = m_charToKey[c];
    if (previous != K_None)
        m_keyToChar[static_cast<std::size_t>(previous)] = 0;
    Characters[c] = true;
    m_keyToChar[k] = character;
    m_charToKey[c] = key;
}

char TKeysPressed::KeyUp(TKey key)
{
    if (key <= K_None || key >= KeyCount)
        return 0;
    const auto k = static_cast<std::size_t>(key);
    const char character = m_keyToChar[k];
    if (character != 0) {
        const auto c = static_cast<std::uint8_t>(character);
        Characters[c] = false;
        m_charToKey[c] = K_None;
        m_keyToChar[k] = 0;
    }
    Keys[k] = false;
    return character;
}

void TKeysPressed::Clear()
{
    Keys.fill(false);
    Characters.fill(false);
    m_keyToChar.fill(0);
    m_charToKey.fill(K_None);
}
