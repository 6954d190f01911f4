// The tokens of RedeveZudaro texts. The lexer holds one token read ahead
// and classifies identifiers: the keyword "function", built-in function
// names (from the handler registry) and named constants.
#pragma once

#include "viewer/engine/extras/script/script_functions.h"

#include <cstdint>
#include <string>

enum class TCasScriptToken : std::uint8_t {
    tokEnd,
    tokInteger,
    tokFloat,
    tokBoolean,
    tokString,
    tokIdentifier,
    tokFuncName,
    tokFunctionKeyword,
    tokMinus,
    tokPlus,
    tokMultiply,
    tokDivide,
    tokPower,
    tokModulo,
    tokGreater,
    tokLesser,
    tokGreaterEqual,
    tokLesserEqual,
    tokEqual,
    tokNotEqual,
    tokLParen,
    tokRParen,
    tokLQaren,
    tokRQaren,
    tokComma,
    tokSemicolon,
    tokAssignment
};

// The description of a token kind in messages ("end of stream", "integer", ":=").
const char* CasScriptTokenDescription(TCasScriptToken token);

class TCasScriptLexer;

// An error of reading a text, with where the lexer was.
class ECasScriptSyntaxError : public ECasScriptError {
public:
    ECasScriptSyntaxError(const TCasScriptLexer& lexer, const std::string& message);
    const char* ClassName() const override { return "ECasScriptSyntaxError"; }
    std::int64_t LexerTextPos() const { return m_textPos; }
    const std::string& LexerText() const { return m_text; }

private:
    std::int64_t m_textPos;
    std::string m_text;
};

class ECasScriptLexerError : public ECasScriptSyntaxError {
public:
    using ECasScriptSyntaxError::ECasScriptSyntaxError;
    const char* ClassName() const override { return "ECasScriptLexerError"; }
};

class ECasScriptParserError : public ECasScriptSyntaxError {
public:
    using ECasScriptSyntaxError::ECasScriptSyntaxError;
    const char* ClassName() const override { return "ECasScriptParserError"; }
};

class TCasScriptLexer {
public:
    // Reads the first token.
    explicit TCasScriptLexer(std::string text);

    TCasScriptToken NextToken();
    // ECasScriptParserError "Expected "<kind>", but got "<token>"" unless the token is of the kind.
    void CheckTokenIs(TCasScriptToken token) const;
    // "integer 42", "boolean TRUE", "string 'x'", "identifier foo", "(".
    std::string TokenDescription() const;

    TCasScriptToken Token() const { return m_token; }
    std::int64_t TokenInteger() const { return m_tokenInteger; }
    long double TokenFloat() const { return m_tokenFloat; }
    bool TokenBoolean() const { return m_tokenBoolean; }
    const std::string& TokenString() const { return m_tokenString; }
    TCasScriptFunctionClass TokenFunctionClass() const { return m_tokenFunctionClass; }
    // 1-based position of the first character not read yet.
    std::int64_t TextPos() const { return static_cast<std::int64_t>(m_pos) + 1; }
    const std::string& Text() const { return m_text; }

private:
    void SkipWhitespaceAndComments();
    void ReadString();
    void ReadNumber();
    [[nodiscard]] bool ReadSymbol();
    void ReadIdentifier();

    std::string m_text;
    std::size_t m_pos = 0;  // 0-based
    TCasScriptToken m_token = TCasScriptToken::tokEnd;
    std::int64_t m_tokenInteger = 0;
    long double m_tokenFloat = 0;
    bool m_tokenBoolean = false;
    std::string m_tokenString;
    TCasScriptFunctionClass m_tokenFunctionClass = nullptr;
};
