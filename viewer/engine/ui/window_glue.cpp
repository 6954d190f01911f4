#include "viewer/engine/ui/window_glue.h"

#include <cctype>

void ConvertKey(std::uint32_t virtualKey, TModifierKeys shift, TKey& key, char& character)
{
    key = K_None;
    character = 0;
    const auto code = static_cast<TKey>(virtualKey);
    const auto set = [&](TKey k, char c) {
        key = k;
        character = c;
    };
    switch (virtualKey) {
    case 8: set(K_BackSpace, 8); return;
    case 9: set(K_Tab, 9); return;
    case 12: set(K_Numpad_Begin, 0); return;
    case 13: set(K_Enter, 13); return;
    case 16: set(K_Shift, 0); return;
    case 17: set(K_Ctrl, 0); return;
    case 18: set(K_Alt, 0); return;
    case 19: set(K_Pause, 0); return;
    case 20: set(K_CapsLock, 0); return;
    case 27: set(K_Escape, 27); return;
    case 32: set(K_Space, ' '); return;
    case 44: set(K_PrintScreen, 0); return;
    case 45: set(K_Insert, 0); return;
    case 46: set(K_Delete, 127); return;
    case 106: set(K_Numpad_Multiply, '*'); return;
    case 107: set(K_Numpad_Plus, '+'); return;
    case 109: set(K_Numpad_Minus, '-'); return;
    case 111: set(K_Numpad_Divide, '/'); return;
    case 144: set(K_NumLock, 0); return;
    case 145: set(K_ScrollLock, 0); return;
    case 187: set(K_Equal, '='); return;
    case 188: set(K_Comma, ','); return;
    case 189: set(K_Minus, '-'); return;
    case 190: set(K_Period, '.'); return;
    default: break;
    }
    if (virtualKey >= 33 && virtualKey <= 40) {
        // Page Up to Down share their numbers with the engine keys.
        set(code, 0);
    } else if (virtualKey >= 48 && virtualKey <= 57) {
        set(code, static_cast<char>(virtualKey));
    } else if (virtualKey >= 65 && virtualKey <= 90) {
        if (shift & mksCtrl)
            set(code, static_cast<char>(virtualKey - 64));
        else if (shift & mksShift)
            set(code, static_cast<char>(virtualKey));
        else
            set(code, static_cast<char>(virtualKey - 'A' + 'a'));
    } else if (virtualKey >= 96 && virtualKey <= 105) {
        set(K_Numpad_0 + static_cast<TKey>(virtualKey - 96), static_cast<char>('0' + (virtualKey - 96)));
    } else if (virtualKey >= 112 && virtualKey <= 123) {
        set(K_F1 + static_cast<TKey>(virtualKey - 112), 0);
    }
}

bool ConvertMouseButton(TWindowMouseButton button, TMouseButton& result)
{
    switch (button) {
    case wmbLeft: result = mbLeft; return true;
    case wmbRight: result = mbRight; return true;
    case wmbMiddle: result = mbMiddle; return true;
    default: return false;
    }
}

namespace {

bool StartsWithAllIgnoringCase(const std::string& name)
{
    return name.size() >= 4 && std::tolower(static_cast<unsigned char>(name[0])) == 'a'
        && std::tolower(static_cast<unsigned char>(name[1])) == 'l'
        && std::tolower(static_cast<unsigned char>(name[2])) == 'l' && name[3] == ' ';
}

}  // namespace

void FileFiltersToDialogText(const TFileFilterList& filters, std::string& filterText, std::int32_t& filterIndex,
                             bool allFields)
{
    filterText.clear();
    filterIndex = filters.DefaultFilter;
    for (std::int32_t i = 0; i < filters.Count(); ++i) {
        const TFileFilter& filter = *filters[i];
        if (!allFields && StartsWithAllIgnoringCase(filter.Name)) {
            if (i == filters.DefaultFilter)
                filterIndex = 0;
            else if (i < filters.DefaultFilter)
                --filterIndex;
            continue;
        }
        filterText += filter.Name + "|";
        for (std::int32_t p = 0; p < filter.Patterns.Count(); ++p) {
            if (p > 0)
                filterText += ";";
            filterText += filter.Patterns[p];
        }
        filterText += "|";
    }
    ++filterIndex;
}

void FileFiltersToDialogText(const std::string& filters, std::string& filterText, std::int32_t& filterIndex,
                             bool allFields)
{
    TFileFilterList list;
    list.AddFiltersFromString(filters);
    FileFiltersToDialogText(list, filterText, filterIndex, allFields);
}

std::string DoubleAmpersands(const std::string& text)
{
    std::string result;
    for (char c : text) {
        result += c;
        if (c == '&')
            result += '&';
    }
    return result;
}
