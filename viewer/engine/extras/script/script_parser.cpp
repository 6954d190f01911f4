#include "viewer/engine/extras/script/script_parser.h"

#include "viewer/engine/extras/script/script_core_functions.h"

#include <algorithm>
#include <memory>
#include <span>

namespace {

using T = TCasScriptToken;

struct TFreeByParent {
    void operator()(TCasScriptExpression* e) const { FreeByParentExpression(e); }
};

struct TBinaryOperator {
    TCasScriptToken Token;
    TCasScriptFunctionClass FunctionClass;
};

// A parsed subtree with its depth, released when parsing fails.
struct TParsed {
    std::unique_ptr<TCasScriptExpression, TFreeByParent> Expression;
    int Depth = 1;
};

class TCasScriptParser {
public:
    TCasScriptParser(TCasScriptLexer& lexer, TCasScriptEnvironment& environment)
        : m_lexer(lexer), m_environment(environment)
    {
    }

    void ParseUserFunction(TCasScriptUserFunction& function, const TCasScriptValuesArray& offered);

private:
    TParsed ParseExpression();
    TParsed ParseAssignment();
    // Operands joined by the operators, nested to the left.
    TParsed ParseLeftChain(TParsed (TCasScriptParser::*operand)(), std::span<const TBinaryOperator> operators);
    TParsed ParseComparison();
    TParsed ParseAdditive();
    TParsed ParseTerm();
    TParsed ParseFactor();
    TParsed ParseConstant();

    // The function node over the arguments, one level above the deepest.
    TParsed MakeFunction(TCasScriptFunctionClass functionClass, std::vector<TParsed> arguments);
    TParsed MakeBinary(TCasScriptFunctionClass functionClass, TParsed left, TParsed right);
    // The nesting of the text being parsed.
    void CheckDepth(int depth) const;
    // The depth of the tree being built.
    void CheckTreeDepth(int depth) const;

    // Counts the nesting being parsed (parentheses, arguments, unary minus,
    // right sides of ":="), so that a text of nested parentheses cannot
    // exhaust the stack before any node is made.
    class TNestingGuard {
    public:
        explicit TNestingGuard(TCasScriptParser& parser) : m_parser(parser) { parser.CheckDepth(++parser.m_nesting); }
        ~TNestingGuard() { --m_parser.m_nesting; }
        TNestingGuard(const TNestingGuard&) = delete;
        TNestingGuard& operator=(const TNestingGuard&) = delete;

    private:
        TCasScriptParser& m_parser;
    };

    TCasScriptLexer& m_lexer;
    TCasScriptEnvironment& m_environment;
    TCasScriptValuesArray m_visible;
    int m_nesting = 0;
};

void TCasScriptParser::CheckDepth(int depth) const
{
    if (depth > CasScriptMaxNesting)
        throw ECasScriptParserError(
            m_lexer, Format("Expression nested too deeply (more than %d levels)", {CasScriptMaxNesting}));
}

void TCasScriptParser::CheckTreeDepth(int depth) const
{
    if (depth > CasScriptMaxTreeDepth)
        throw ECasScriptParserError(
            m_lexer, Format("Expression too long (its operations nest more than %d levels)", {CasScriptMaxTreeDepth}));
}

TParsed TCasScriptParser::MakeFunction(TCasScriptFunctionClass functionClass, std::vector<TParsed> arguments)
{
    int depth = 0;
    TCasScriptExpressionList list;
    for (TParsed& argument : arguments)
        depth = std::max(depth, argument.Depth);
    CheckTreeDepth(depth + 1);
    for (TParsed& argument : arguments)
        list.push_back(argument.Expression.release());
    TParsed result;
    result.Expression.reset(CreateCasScriptFunction(functionClass, list));
    result.Expression->Environment = &m_environment;
    result.Depth = depth + 1;
    return result;
}

TParsed TCasScriptParser::MakeBinary(TCasScriptFunctionClass functionClass, TParsed left, TParsed right)
{
    std::vector<TParsed> arguments;
    arguments.push_back(std::move(left));
    arguments.push_back(std::move(right));
    return MakeFunction(functionClass, std::move(arguments));
}

void TCasScriptParser::ParseUserFunction(TCasScriptUserFunction& function, const TCasScriptValuesArray& offered)
{
    m_lexer.CheckTokenIs(T::tokIdentifier);
    function.Name = m_lexer.TokenString();
    m_lexer.NextToken();
    m_lexer.CheckTokenIs(T::tokLParen);
    m_lexer.NextToken();
    m_visible.clear();
    if (m_lexer.Token() != T::tokRParen) {
        for (;;) {
            m_lexer.CheckTokenIs(T::tokIdentifier);
            auto* parameter = new TCasScriptParameterValue(true);
            function.Parameters.Add(parameter);
            parameter->OwnedByParentExpression = false;
            parameter->Environment = &m_environment;
            parameter->Name = m_lexer.TokenString();
            m_visible.push_back(parameter);
            m_lexer.NextToken();
            if (m_lexer.Token() == T::tokRParen)
                break;
            m_lexer.CheckTokenIs(T::tokComma);
            m_lexer.NextToken();
        }
    }
    m_lexer.NextToken();
    // Parameters come first: they hide offered variables of their names.
    m_visible.insert(m_visible.end(), offered.begin(), offered.end());
    function.Body = ParseExpression().Expression.release();
}

TParsed TCasScriptParser::ParseExpression()
{
    TNestingGuard guard(*this);
    TParsed first = ParseAssignment();
    if (m_lexer.Token() != T::tokSemicolon)
        return first;
    std::vector<TParsed> elements;
    elements.push_back(std::move(first));
    while (m_lexer.Token() == T::tokSemicolon) {
        m_lexer.NextToken();
        elements.push_back(ParseAssignment());
    }
    return MakeFunction(&TCasScriptSequence::ClassInfo, std::move(elements));
}

TParsed TCasScriptParser::ParseAssignment()
{
    TParsed left = ParseComparison();
    if (m_lexer.Token() != T::tokAssignment)
        return left;
    m_lexer.NextToken();
    TNestingGuard guard(*this);
    TParsed right = ParseAssignment();
    return MakeBinary(&TCasScriptAssignment::ClassInfo, std::move(left), std::move(right));
}

TParsed TCasScriptParser::ParseLeftChain(TParsed (TCasScriptParser::*operand)(),
                                         std::span<const TBinaryOperator> operators)
{
    TParsed left = (this->*operand)();
    for (;;) {
        const auto op = std::find_if(operators.begin(), operators.end(),
                                     [this](const TBinaryOperator& o) { return o.Token == m_lexer.Token(); });
        if (op == operators.end())
            return left;
        m_lexer.NextToken();
        left = MakeBinary(op->FunctionClass, std::move(left), (this->*operand)());
    }
}

TParsed TCasScriptParser::ParseComparison()
{
    static constexpr TBinaryOperator operators[] = {{T::tokGreater, &TCasScriptGreater::ClassInfo},
                                                    {T::tokLesser, &TCasScriptLesser::ClassInfo},
                                                    {T::tokGreaterEqual, &TCasScriptGreaterEq::ClassInfo},
                                                    {T::tokLesserEqual, &TCasScriptLesserEq::ClassInfo},
                                                    {T::tokEqual, &TCasScriptEqual::ClassInfo},
                                                    {T::tokNotEqual, &TCasScriptNotEqual::ClassInfo}};
    return ParseLeftChain(&TCasScriptParser::ParseAdditive, operators);
}

TParsed TCasScriptParser::ParseAdditive()
{
    static constexpr TBinaryOperator operators[] = {{T::tokPlus, &TCasScriptAdd::ClassInfo},
                                                    {T::tokMinus, &TCasScriptSubtract::ClassInfo}};
    return ParseLeftChain(&TCasScriptParser::ParseTerm, operators);
}

TParsed TCasScriptParser::ParseTerm()
{
    static constexpr TBinaryOperator operators[] = {{T::tokMultiply, &TCasScriptMultiply::ClassInfo},
                                                    {T::tokDivide, &TCasScriptDivide::ClassInfo},
                                                    {T::tokPower, &TCasScriptPower::ClassInfo},
                                                    {T::tokModulo, &TCasScriptModulo::ClassInfo}};
    return ParseLeftChain(&TCasScriptParser::ParseFactor, operators);
}

TParsed TCasScriptParser::ParseConstant()
{
    TCasScriptValue* value;
    switch (m_lexer.Token()) {
    case T::tokInteger: value = new TCasScriptInteger(false, m_lexer.TokenInteger()); break;
    case T::tokFloat: value = new TCasScriptFloat(false, m_lexer.TokenFloat()); break;
    case T::tokBoolean: value = new TCasScriptBoolean(false, m_lexer.TokenBoolean()); break;
    default: value = new TCasScriptString(false, m_lexer.TokenString()); break;
    }
    value->Environment = &m_environment;
    TParsed result;
    result.Expression.reset(value);
    m_lexer.NextToken();
    return result;
}

TParsed TCasScriptParser::ParseFactor()
{
    switch (m_lexer.Token()) {
    case T::tokInteger:
    case T::tokFloat:
    case T::tokBoolean:
    case T::tokString: return ParseConstant();
    case T::tokIdentifier: {
        const std::string& name = m_lexer.TokenString();
        const auto found = std::find_if(m_visible.begin(), m_visible.end(), [&name](const TCasScriptValue* v) {
            return CasScriptSameTextAscii(v->Name, name);
        });
        if (found == m_visible.end())
            throw ECasScriptParserError(m_lexer, Format("Undefined identifier \"%s\"", {name}));
        TParsed result;
        result.Expression.reset(*found);
        m_lexer.NextToken();
        return result;
    }
    case T::tokFuncName: {
        const TCasScriptFunctionClass functionClass = m_lexer.TokenFunctionClass();
        m_lexer.NextToken();
        m_lexer.CheckTokenIs(T::tokLParen);
        m_lexer.NextToken();
        std::vector<TParsed> arguments;
        if (m_lexer.Token() != T::tokRParen) {
            for (;;) {
                arguments.push_back(ParseExpression());
                if (m_lexer.Token() == T::tokRParen)
                    break;
                m_lexer.CheckTokenIs(T::tokComma);
                m_lexer.NextToken();
            }
        }
        m_lexer.NextToken();
        return MakeFunction(functionClass, std::move(arguments));
    }
    case T::tokMinus: {
        m_lexer.NextToken();
        TNestingGuard guard(*this);
        std::vector<TParsed> arguments;
        arguments.push_back(ParseFactor());
        return MakeFunction(&TCasScriptNegate::ClassInfo, std::move(arguments));
    }
    case T::tokLParen: {
        m_lexer.NextToken();
        TParsed inner = ParseExpression();
        m_lexer.CheckTokenIs(T::tokRParen);
        m_lexer.NextToken();
        return inner;
    }
    default:
        throw ECasScriptParserError(
            m_lexer,
            "wrong factor (expected identifier, constant, \"-\", \"(\" or function name), but got \""
                + m_lexer.TokenDescription() + "\"");
    }
}

}  // namespace

TCasScriptProgram* ParseProgram(const std::string& text, const TCasScriptValuesArray& variables)
{
    for (TCasScriptValue* variable : variables)
        variable->OwnedByParentExpression = false;
    TCasScriptLexer lexer(text);
    auto program = std::make_unique<TCasScriptProgram>();
    TCasScriptParser parser(lexer, *program->Environment);
    try {
        while (lexer.Token() == T::tokFunctionKeyword) {
            lexer.NextToken();
            program->UserFunctions.push_back(std::make_unique<TCasScriptUserFunction>());
            parser.ParseUserFunction(*program->UserFunctions.back(), variables);
        }
        lexer.CheckTokenIs(T::tokEnd);
    } catch (const ECasScriptFunctionArgumentsError& e) {
        throw ECasScriptParserError(lexer, e.Message());
    }
    return program.release();
}

TCasScriptProgram* ParseProgram(const std::string& text, const TCasScriptValueList& variables)
{
    return ParseProgram(text, variables.Items());
}
