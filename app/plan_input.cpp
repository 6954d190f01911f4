#include "app/plan_input.h"

#include "core/application_core.h"

int QtButtonToProgramButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return kPlButtonLeft;
    case Qt::RightButton: return kPlButtonRight;
    case Qt::MiddleButton: return kPlButtonMiddle;
    default: return 0;
    }
}

int ShiftStateToModifiers(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= kPlShiftBit;
    if (modifiers & Qt::ControlModifier)
        bits |= kPlCtrlBit;
    if (modifiers & Qt::AltModifier)
        bits |= kPlAltBit;
    return bits;
}

int QtKeyToVirtualKey(int qtKey)
{
    struct SKey {
        int qt;
        int virtualKey;
    };
    static constexpr SKey kKeys[] = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Return, 13},    {Qt::Key_Enter, 13},
        {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},       {Qt::Key_Pause, 19},
        {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},      {Qt::Key_Home, 36},    {Qt::Key_Left, 37},      {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},
        {Qt::Key_Plus, 107},    {Qt::Key_Minus, 109},  {Qt::Key_Asterisk, 106}, {Qt::Key_Slash, 111},
    };
    for (const SKey& key : kKeys) {
        if (key.qt == qtKey)
            return key.virtualKey;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;  // Qt's codes of digits and letters are the capital ASCII codes
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

int VirtualKeyToProgramKey(int virtualKey)
{
    switch (virtualKey) {
    case 37: return kPlKeyLeft;
    case 39: return kPlKeyRight;
    case 38: return kPlKeyUp;
    case 40: return kPlKeyDown;
    case 27: return kPlKeyEsc;
    case 13: return kPlKeyEnter;
    case 46: return kPlKeyDel;
    case 16: return kPlKeyShift;
    case 17: return kPlKeyCtrl;
    case 33: return kPlKeyPgUp;
    case 34: return kPlKeyPgDn;
    default: return virtualKey;
    }
}
