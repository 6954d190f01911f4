#include "viewer/app/qt_virtual_keys.h"

#include <array>
#include <utility>

namespace {

// Keys of the numeric pad: Qt tells them by the keypad modifier, Windows by
// their own codes. Without Num Lock the pad's keys arrive as the arrows,
// Home, End and the like, which keep their ordinary codes; so do its
// decimal point and Enter, which the engine reads as the ordinary keys.
std::uint32_t KeypadVirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<std::uint32_t>(96 + (qtKey - Qt::Key_0));
    switch (qtKey) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

}  // namespace

std::uint32_t QtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier)
        if (const std::uint32_t code = KeypadVirtualKey(qtKey))
            return code;
    // Letters and digits share their codes with the capital ASCII characters.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::uint32_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::uint32_t>(112 + (qtKey - Qt::Key_F1));
    static constexpr std::array<std::pair<int, std::uint32_t>, 37> table{{
        {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},       {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13},        {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},        {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},           {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},     {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},         {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},     {Qt::Key_End, 35},
        {Qt::Key_Home, 36},          {Qt::Key_Left, 37},        {Qt::Key_Up, 38},           {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},          {Qt::Key_Print, 44},       {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},
        {Qt::Key_NumLock, 144},      {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},   {Qt::Key_Equal, 187},
        {Qt::Key_Plus, 187},         {Qt::Key_Comma, 188},      {Qt::Key_Minus, 189},       {Qt::Key_Period, 190},
        {Qt::Key_Slash, 191},        {Qt::Key_QuoteLeft, 192},  {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},
        {Qt::Key_BracketRight, 221},
    }};
    for (const auto& [key, code] : table)
        if (key == qtKey)
            return code;
    return 0;
}

TModifierKeys QtModifiersToShift(Qt::KeyboardModifiers modifiers)
{
    TModifierKeys shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= mksShift;
    if (modifiers & Qt::ControlModifier)
        shift |= mksCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= mksAlt;
    return shift;
}
