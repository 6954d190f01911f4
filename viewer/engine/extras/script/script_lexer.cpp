#include "viewer/engine/extras/script/script_lexer.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace {

constexpr const char* TokenDescriptions[] = {"end of stream",
                                             "integer",
                                             "float",
                                             "boolean",
                                             "string",
                                             "identifier",
                                             "built-in function",
                                             "function",
                                             "-",
                                             "+",
                                             "*",
                                             "/",
                                             "^",
                                             "%",
                                             ">",
                                             "<",
                                             ">=",
                                             "<=",
                                             "=",
                                             "<>",
                                             "(",
                                             ")",
                                             "[",
                                             "]",
                                             ",",
                                             ";",
                                             ":="};

struct TSymbol {
    std::string_view Text;
    TCasScriptToken Token;
};

// Two-character symbols before their one-character prefixes.
constexpr TSymbol Symbols[] = {{"<>", TCasScriptToken::tokNotEqual},     {"<=", TCasScriptToken::tokLesserEqual},
                               {">=", TCasScriptToken::tokGreaterEqual}, {"<", TCasScriptToken::tokLesser},
                               {">", TCasScriptToken::tokGreater},       {"=", TCasScriptToken::tokEqual},
                               {"+", TCasScriptToken::tokPlus},          {"-", TCasScriptToken::tokMinus},
                               {"*", TCasScriptToken::tokMultiply},      {"/", TCasScriptToken::tokDivide},
                               {",", TCasScriptToken::tokComma},         {"(", TCasScriptToken::tokLParen},
                               {")", TCasScriptToken::tokRParen},        {"^", TCasScriptToken::tokPower},
                               {"[", TCasScriptToken::tokLQaren},        {"]", TCasScriptToken::tokRQaren},
                               {"%", TCasScriptToken::tokModulo},        {";", TCasScriptToken::tokSemicolon},
                               {":=", TCasScriptToken::tokAssignment}};

// The action-key codes of X3D key sensors, 1 onwards.
constexpr const char* ActionKeyNames[] = {"ACTION_KEY_F1",   "ACTION_KEY_F2",   "ACTION_KEY_F3",   "ACTION_KEY_F4",
                                          "ACTION_KEY_F5",   "ACTION_KEY_F6",   "ACTION_KEY_F7",   "ACTION_KEY_F8",
                                          "ACTION_KEY_F9",   "ACTION_KEY_F10",  "ACTION_KEY_F11",  "ACTION_KEY_F12",
                                          "ACTION_KEY_HOME", "ACTION_KEY_END",  "ACTION_KEY_PGUP", "ACTION_KEY_PGDN",
                                          "ACTION_KEY_UP",   "ACTION_KEY_DOWN", "ACTION_KEY_LEFT", "ACTION_KEY_RIGHT"};

constexpr long double Pi = 3.141592653589793238462643383279502884L;
constexpr long double Enat = 2.71828182845905L;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Digits accumulated into 64 bits, wrapping round like the integer arithmetic.
std::uint64_t AccumulateDigits(std::string_view digits)
{
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// The fraction ".digits": beyond 18 digits 10^n no longer fits 64 bits, so
// the digits are converted as a whole.
long double FractionValue(std::string_view digits)
{
    if (digits.size() <= 18) {
        std::uint64_t power = 1;
        for (std::size_t i = 0; i < digits.size(); ++i)
            power *= 10;
        return static_cast<long double>(AccumulateDigits(digits)) / static_cast<long double>(power);
    }
    const std::string text = "0." + std::string(digits);
    long double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

const char* CasScriptTokenDescription(TCasScriptToken token)
{
    return TokenDescriptions[static_cast<int>(token)];
}

ECasScriptSyntaxError::ECasScriptSyntaxError(const TCasScriptLexer& lexer, const std::string& message)
    : ECasScriptError(message), m_textPos(lexer.TextPos()), m_text(lexer.Text())
{
}

TCasScriptLexer::TCasScriptLexer(std::string text) : m_text(std::move(text))
{
    NextToken();
}

void TCasScriptLexer::SkipWhitespaceAndComments()
{
    for (;;) {
        while (m_pos < m_text.size()
               && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
        if (m_pos >= m_text.size() || m_text[m_pos] != '{')
            return;
        const std::size_t close = m_text.find('}', m_pos);
        if (close == std::string::npos) {
            m_pos = m_text.size();
            throw ECasScriptLexerError(*this, "Unfinished comment");
        }
        m_pos = close + 1;
    }
}

TCasScriptToken TCasScriptLexer::NextToken()
{
    SkipWhitespaceAndComments();
    if (m_pos >= m_text.size()) {
        m_token = TCasScriptToken::tokEnd;
        return m_token;
    }
    const char c = m_text[m_pos];
    if (c == '\'')
        ReadString();
    else if (IsDigit(c))
        ReadNumber();
    else if (!ReadSymbol())
        ReadIdentifier();
    return m_token;
}

void TCasScriptLexer::ReadString()
{
    m_tokenString.clear();
    ++m_pos;
    for (;;) {
        const std::size_t close = m_text.find('\'', m_pos);
        if (close == std::string::npos) {
            m_pos = m_text.size();
            throw ECasScriptLexerError(*this, "Unfinished string");
        }
        m_tokenString.append(m_text, m_pos, close - m_pos);
        m_pos = close + 1;
        if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
            m_tokenString += '\'';
            ++m_pos;
        } else {
            break;
        }
    }
    m_token = TCasScriptToken::tokString;
}

void TCasScriptLexer::ReadNumber()
{
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && IsDigit(m_text[m_pos]))
        ++m_pos;
    const auto integerPart =
        static_cast<std::int64_t>(AccumulateDigits(std::string_view(m_text).substr(start, m_pos - start)));
    if (m_pos < m_text.size() && m_text[m_pos] == '.') {
        ++m_pos;
        const std::size_t fractionStart = m_pos;
        while (m_pos < m_text.size() && IsDigit(m_text[m_pos]))
            ++m_pos;
        if (m_pos == fractionStart)
            throw ECasScriptLexerError(*this, "Digit expected");
        m_tokenFloat = static_cast<long double>(integerPart)
            + FractionValue(std::string_view(m_text).substr(fractionStart, m_pos - fractionStart));
        m_token = TCasScriptToken::tokFloat;
    } else {
        m_tokenInteger = integerPart;
        m_token = TCasScriptToken::tokInteger;
    }
}

bool TCasScriptLexer::ReadSymbol()
{
    const std::string_view rest = std::string_view(m_text).substr(m_pos);
    for (const TSymbol& symbol : Symbols)
        if (rest.substr(0, symbol.Text.size()) == symbol.Text) {
            m_pos += symbol.Text.size();
            m_token = symbol.Token;
            return true;
        }
    return false;
}

void TCasScriptLexer::ReadIdentifier()
{
    const std::size_t start = m_pos;
    if (!IsLetter(m_text[m_pos]))
        throw ECasScriptLexerError(
            *this, Format("Invalid character \"%s\" not allowed in RedeveZudaro", {std::string(1, m_text[m_pos])}));
    ++m_pos;
    while (m_pos < m_text.size() && (IsLetter(m_text[m_pos]) || IsDigit(m_text[m_pos])))
        ++m_pos;
    m_tokenString.assign(m_text, start, m_pos - start);

    if (CasScriptSameTextAscii(m_tokenString, "function")) {
        m_token = TCasScriptToken::tokFunctionKeyword;
    } else if ((m_tokenFunctionClass = FunctionHandlers().SearchFunctionShortName(m_tokenString))) {
        m_token = TCasScriptToken::tokFuncName;
    } else if (CasScriptSameTextAscii(m_tokenString, "pi") || CasScriptSameTextAscii(m_tokenString, "enat")) {
        m_tokenFloat = CasScriptSameTextAscii(m_tokenString, "pi") ? Pi : Enat;
        m_token = TCasScriptToken::tokFloat;
    } else if (CasScriptSameTextAscii(m_tokenString, "false") || CasScriptSameTextAscii(m_tokenString, "true")) {
        m_tokenBoolean = CasScriptSameTextAscii(m_tokenString, "true");
        m_token = TCasScriptToken::tokBoolean;
    } else {
        m_token = TCasScriptToken::tokIdentifier;
        for (std::size_t i = 0; i < std::size(ActionKeyNames); ++i)
            if (CasScriptSameTextAscii(m_tokenString, ActionKeyNames[i])) {
                m_tokenInteger = static_cast<std::int64_t>(i + 1);
                m_token = TCasScriptToken::tokInteger;
                break;
            }
    }
}

void TCasScriptLexer::CheckTokenIs(TCasScriptToken token) const
{
    if (m_token != token)
        throw ECasScriptParserError(
            *this, Format("Expected \"%s\", but got \"%s\"", {CasScriptTokenDescription(token), TokenDescription()}));
}

std::string TCasScriptLexer::TokenDescription() const
{
    std::string result = CasScriptTokenDescription(m_token);
    switch (m_token) {
    case TCasScriptToken::tokInteger: return result + Format(" %d", {static_cast<long long>(m_tokenInteger)});
    case TCasScriptToken::tokFloat: return result + Format(" %g", {m_tokenFloat});
    case TCasScriptToken::tokBoolean: return result + (m_tokenBoolean ? " TRUE" : " FALSE");
    case TCasScriptToken::tokString: return result + " '" + m_tokenString + "'";
    case TCasScriptToken::tokIdentifier: return result + " " + m_tokenString;
    case TCasScriptToken::tokFuncName: return result + " " + m_tokenFunctionClass->Name;
    default: return result;
    }
}
