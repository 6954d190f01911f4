// The script function shortcut(name): how the user triggers the global
// input shortcut of that name, in words, for scripts that tell the user
// which key to press.
#pragma once

#include "viewer/engine/extras/script/script_functions.h"

CAS_SCRIPT_FUNCTION_CLASS(TCasScriptShortcut);

void RegisterCasScriptShortcutHandlers(TCasScriptFunctionHandlers& handlers);
