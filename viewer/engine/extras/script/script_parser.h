// Builds a RedeveZudaro program from its text by recursive descent. Every
// identifier is resolved while parsing, to one of the offered variables or a
// parameter of the enclosing user function.
#pragma once

#include "viewer/engine/extras/script/script_control_functions.h"
#include "viewer/engine/extras/script/script_lexer.h"

#include <string>
#include <vector>

using TCasScriptValuesArray = std::vector<TCasScriptValue*>;

// Deeper expressions are refused: executing and freeing a tree recurse once per level.
inline constexpr int CasScriptMaxNesting = 1000;

// The variables stay the caller's (their OwnedByParentExpression is cleared).
// Raises ECasScriptLexerError or ECasScriptParserError.
TCasScriptProgram* ParseProgram(const std::string& text, const TCasScriptValuesArray& variables);
TCasScriptProgram* ParseProgram(const std::string& text, const TCasScriptValueList& variables);
