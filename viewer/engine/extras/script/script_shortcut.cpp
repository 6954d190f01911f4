#include "viewer/engine/extras/script/script_shortcut.h"

#include "viewer/engine/ui/input_shortcuts.h"

const TCasScriptFunctionClassInfo TCasScriptShortcut::ClassInfo{
    "shortcut", "shortcut", "", -1, -1, &ConstructCasScriptFunction<TCasScriptShortcut>};

namespace {

void ShortcutDescription(TCasScriptFunction&, TCasScriptValue* const* arguments, TCasScriptValue*& result,
                         bool& resultOwned)
{
    auto& text = CreateValueIfNeeded<TCasScriptString>(result, resultOwned);
    // A script may still run while the program ends, after the list is gone.
    if (!InputShortcutsAvailable()) {
        text.SetValue("input names not available (finalization of ZidariInputs unit is already done)");
        return;
    }
    const std::string& name = static_cast<const TCasScriptString*>(arguments[0])->Value();
    const TInputShortcut* shortcut = AllInputShortcuts().FindName(name);
    text.SetValue(shortcut ? shortcut->Description() : "(shortcut name \"" + name + "\" undefined)");
}

}  // namespace

void RegisterCasScriptShortcutHandlers(TCasScriptFunctionHandlers& handlers)
{
    handlers.RegisterHandler(&ShortcutDescription, &TCasScriptShortcut::ClassInfo, {&TCasScriptString::ClassInfo},
                             false);
}
