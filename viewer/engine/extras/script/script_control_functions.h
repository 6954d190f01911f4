// The statements of RedeveZudaro (sequence, assignment, if, when, while,
// for), which evaluate some arguments only when they need them, and the
// program: named user functions run by name.
#pragma once

#include "viewer/engine/extras/script/script_functions.h"

#include <memory>
#include <string>
#include <vector>

CAS_SCRIPT_FUNCTION_CLASS(TCasScriptSequence);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptAssignment);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptIf);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptWhen);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptWhile);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptFor);

// Registers one handler per control function, in the order above.
void RegisterCasScriptControlHandlers(TCasScriptFunctionHandlers& handlers);

class TCasScriptUserFunction {
public:
    TCasScriptUserFunction() : Parameters(true) { }
    ~TCasScriptUserFunction() { FreeByParentExpression(Body); }
    TCasScriptUserFunction(const TCasScriptUserFunction&) = delete;
    TCasScriptUserFunction& operator=(const TCasScriptUserFunction&) = delete;

    std::string Name;
    // One TCasScriptParameterValue per parameter, in declaration order; owned.
    TCasScriptValueList Parameters;
    // Owned.
    TCasScriptExpression* Body = nullptr;
};

class TCasScriptProgram {
public:
    TCasScriptProgram() : Environment(std::make_unique<TCasScriptEnvironment>()) { }

    // Runs the user function of the name (ASCII case ignored) with the
    // values (kept by the caller) bound to its parameters, within Limits.
    // A missing function raises ECasScriptMissingFunction unless ignored.
    void ExecuteFunction(const std::string& functionName, const std::vector<TCasScriptValue*>& parameters,
                         bool ignoreMissingFunction = false);

    std::vector<std::unique_ptr<TCasScriptUserFunction>> UserFunctions;
    std::unique_ptr<TCasScriptEnvironment> Environment;
    // A script of a downloaded scene must not hang the viewer.
    TCasScriptLimits Limits;
};
