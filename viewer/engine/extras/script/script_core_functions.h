// The built-in vocabulary of RedeveZudaro on integers, floats, booleans and
// strings: arithmetic, mathematics, comparisons, logic, conversions, text
// output, character codes and random numbers. Each class only names its
// function; the handlers registered for it give its meaning.
#pragma once

#include "viewer/engine/extras/script/script_functions.h"

#include <functional>
#include <string>

CAS_SCRIPT_FUNCTION_CLASS(TCasScriptAdd);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptSubtract);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptMultiply);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptDivide);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptNegate);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptModulo);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptSin);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptCos);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptTan);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptCotan);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArcSin);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArcCos);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArcTan);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptArcCotan);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptSinh);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptCosh);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptTanh);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptCotanh);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptLog2);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptLn);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptLog);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptPower2);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptExp);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptPower);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptSqr);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptSqrt);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptMax);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptMin);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptSgn);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptAbs);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptCeil);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptFloor);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptRound);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptGreater);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptLesser);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptGreaterEq);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptLesserEq);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptEqual);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptNotEqual);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptOr);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptAnd);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptNot);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptInt);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptFloatFun);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptBool);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptStringFun);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptWriteln);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptCharacterFromCode);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptRandom);

// Registers the handlers on integers, then floats, booleans and strings.
void RegisterCasScriptCoreHandlers(TCasScriptFunctionHandlers& handlers);

// Receives every writeln text when set; otherwise writeln warns through
// OnWarning ("Writeln: " and the text).
using TCasScriptWritelnProc = std::function<void(const std::string& text)>;
extern TCasScriptWritelnProc OnScriptWriteln;
