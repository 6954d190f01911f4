// Between the engine's input and dialogs and the window library: its
// virtual-key codes and mouse buttons turned into engine keys, characters
// and buttons, and engine file filters turned into a dialog filter string.
#pragma once

#include "viewer/engine/base/file_filters.h"
#include "viewer/engine/ui/keys.h"

#include <cstdint>
#include <string>

// The engine key and the character typed by a virtual-key code with the
// modifiers held; K_None and #0 for codes without an engine key.
void ConvertKey(std::uint32_t virtualKey, TModifierKeys shift, TKey& key, char& character);

enum TWindowMouseButton : std::uint8_t { wmbLeft, wmbRight, wmbMiddle, wmbExtra1, wmbExtra2 };
// False for buttons the engine has no counterpart for.
bool ConvertMouseButton(TWindowMouseButton button, TMouseButton& result);

// "Name|pattern;pattern|" for each filter and the 1-based index of the
// default one; without allFields the filters named "All ..." are left out.
void FileFiltersToDialogText(const TFileFilterList& filters, std::string& filterText, std::int32_t& filterIndex,
                             bool allFields);
// The same from the engine's filter text.
void FileFiltersToDialogText(const std::string& filters, std::string& filterText, std::int32_t& filterIndex,
                             bool allFields);

// Every "&" doubled, so that a menu caption shows it instead of taking it as an accelerator mark.
std::string DoubleAmpersands(const std::string& text);
