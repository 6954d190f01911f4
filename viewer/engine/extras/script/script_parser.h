// Builds a RedeveZudaro program from its text by recursive descent. Every
// identifier is resolved while parsing, to one of the offered variables or a
// parameter of the enclosing user function.
#pragma once

#include "viewer/engine/extras/script/script_control_functions.h"
#include "viewer/engine/extras/script/script_lexer.h"

#include <string>
#include <vector>

using TCasScriptValuesArray = std::vector<TCasScriptValue*>;

// Deeper nesting in the text (parentheses, arguments of calls, unary minus,
// right sides of ":=") is refused: the parser recurses once per level.
inline constexpr int CasScriptMaxNesting = 1000;
// A chain of operators (a + b + ... + z) is parsed in a loop, but its tree
// nests to the left, and executing and freeing a tree recurse once per
// level: a tree deeper than this is refused, within what a thread's stack holds.
inline constexpr int CasScriptMaxTreeDepth = 10000;

// The variables stay the caller's (their OwnedByParentExpression is cleared).
// Raises ECasScriptLexerError or ECasScriptParserError.
TCasScriptProgram* ParseProgram(const std::string& text, const TCasScriptValuesArray& variables);
TCasScriptProgram* ParseProgram(const std::string& text, const TCasScriptValueList& variables);
