#include "core/application_core.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/special_editor.h"
#include "foundation/localize.h"

namespace {

CPlStringW LookUp(const SPlCommandEntry& entry)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW text = texts.GetText(texts.*entry.section, entry.item, entry.english);
    if (entry.opensDialog)
        text += u"...";
    return text;
}

}  // namespace

CPlStringW CPlAppCore::GetCommandText(int command, bool withShortcut)
{
    CPlStringW text;
    if (m_activeEditor == nullptr || !m_activeEditor->GetCommandText(command, text, withShortcut)) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        if (command == kPlCmdOpenOrStartNewProject) {
            text = texts.GetText(texts.ToolbarSection, 2, u"Open") + u" / "
                + texts.GetMessageText(134, u"Start New Project");
        } else if (command == kPlCmdProperties && withShortcut) {
            text = texts.GetText(texts.PartsListDlgSection, 5, u"Properties...         DblClick");
        } else if (const SPlCommandEntry* entry = FindCommandEntry(command)) {
            text = LookUp(*entry);
        }
    }
    text = StripAmpersands(text);
    if (withShortcut && !text.IsEmpty()) {
        int modifiers = 0;
        int key = 0;
        if (GetCommandShortcut(command, modifiers, key)) {
            const CPlStringW shortcut = ShortcutText(modifiers, key);
            if (!shortcut.IsEmpty())
                text += CPlStringW(u" (") + shortcut + u")";
        }
    }
    return text;
}

bool CPlAppCore::GetCommandShortcut(int command, int& modifiers, int& key)
{
    modifiers = 0;
    key = 0;
    if (m_activeEditor != nullptr && m_activeEditor->GetCommandShortcut(command, modifiers, key))
        return true;
    modifiers = 0;
    key = 0;
    const SPlCommandEntry* entry = FindCommandEntry(command);
    if (entry == nullptr || entry->key == 0)
        return false;
    modifiers = entry->modifiers;
    key = entry->key;
    return true;
}

CPlStringW CPlAppCore::ShortcutText(int modifiers, int key)
{
    static const char16_t* const kNamedKeys[] = {u"left", u"right", u"up",   u"down", u"Esc", u"Enter",
                                                 u"Del",  u"Shift", u"Ctrl", u"PgUp", u"PgDn"};
    CPlStringW text;
    if (modifiers & kPlCtrlBit)
        text += u"Ctrl+";
    if (modifiers & kPlShiftBit)
        text += u"Shift+";
    if (modifiers & kPlAltBit)
        text += u"Alt+";
    if (key == 0)
        return text;
    if (key >= kPlKeyLeft && key <= kPlKeyPgDn) {
        text += kNamedKeys[key - kPlKeyLeft];
    } else if (key >= kPlKeyF1 && key <= kPlKeyF12) {
        text += CPlStringW(u"F") + CPlStringW(key - kPlKeyF1 + 1);
    } else if (key > 0 && key < 0x10000) {
        text += static_cast<char16_t>(key);
    }
    return text;
}
