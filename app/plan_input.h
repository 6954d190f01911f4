#pragma once
// The window library's input in the program's terms: mouse buttons 1 left, 2 right,
// 4 middle; modifier bits Shift 1, Ctrl 2, Alt 4; keys as the program key codes of the
// core (arrows, Esc, Enter, Delete, Shift, Ctrl, Page Up/Down) and otherwise as their
// virtual key codes (capital letters, digits, F1-F12 as 112-123).

#include <Qt>

int QtButtonToProgramButton(Qt::MouseButton button);
int ShiftStateToModifiers(Qt::KeyboardModifiers modifiers);
// The virtual key code of a Qt key; 0 for keys without one.
int QtKeyToVirtualKey(int qtKey);
int VirtualKeyToProgramKey(int virtualKey);
