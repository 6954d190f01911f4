#pragma once
// The commands of the plan editor by their ids: the English text and where its
// translation lives, whether the text gets "..." (the command opens a dialog), and the
// keyboard shortcut.

#include <cstdint>
#include <span>

#include "core/command_ids.h"
#include "foundation/localize.h"

struct SPlCommandEntry {
    EPlCommand id;  // named, so that a bare number or a misspelt name does not compile
    const char16_t* english;  // may carry "&" accelerator marks
    int CPlLocalize::*section;  // the language section of the translation
    int item;
    bool opensDialog;
    int modifiers;  // kPlShiftBit, kPlCtrlBit, kPlAltBit
    int key;  // a program key code or a character; 0: no shortcut
    int secondKey = 0;  // a program key code the plan also takes, without modifiers; 0: none
};

// The entry of the id; null for ids without a text (and for id 3, whose text is composed).
const SPlCommandEntry* FindCommandEntry(int id);
// Every entry, sorted by id.
std::span<const SPlCommandEntry> CommandEntries();

// The character the plan takes for the command: its key in the table as typed without
// Shift (a letter in lower case, whatever modifier the table adds to it, so that "m" and
// Ctrl+M belong to one command); 0 when the key is no character.
char16_t CommandCharacter(EPlCommand id);
// True when the key (a program key code; a letter as its capital) with the modifier bits
// held is the command's key in the table: that key, with at least the table's modifiers,
// or its second key with none.
bool IsCommandKey(EPlCommand id, int key, int modifiers);
