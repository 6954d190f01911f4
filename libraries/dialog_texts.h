#pragma once
// The texts a dialog of the libraries looks up in the language file: section, item and
// the English default, in one table per dialog, so that the shipped English language
// file can be checked against every lookup.

#include <QString>

#include <vector>

#include "drawing/qt_text.h"
#include "foundation/string_w.h"

struct SPlDialogText {
    const char* section;
    int item;
    const char16_t* text;
};

// The item's text in the current language, the default when the language lacks it.
CPlStringW DialogText(const SPlDialogText& entry);
// The current language holds the item.
bool HasDialogText(const SPlDialogText& entry);
