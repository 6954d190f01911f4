#include "viewer/engine/x3d/fields/x3d_field_values.h"

#include "viewer/engine/base/logging.h"

#include <cstdint>

namespace x3d_values {

void TBoolValue::Parse(bool& v, TX3DLexer& lexer, TX3DReader&)
{
    static const std::string description = "boolean constant (TRUE, FALSE)";
    static const TX3DTokenKinds kinds{tkKeyword, tkInteger};
    lexer.RequireToken(kinds, description);
    if (lexer.TokenKind() == tkKeyword) {
        if (lexer.TokenKeywordId() == vkTRUE)
            v = true;
        else if (lexer.TokenKeywordId() == vkFALSE)
            v = false;
        else
            throw EX3DParserError(lexer, "Expected " + description + ", got " + lexer.DescribeToken());
    } else {
        if (lexer.TokenIntValue() == 1)
            v = true;
        else if (lexer.TokenIntValue() == 0)
            v = false;
        else
            throw EX3DParserError(lexer, "Expected " + description + ", got " + lexer.DescribeToken());
        if (lexer.MajorVersion() >= 2)
            OnWarning(wtMajor, "VRML/X3D",
                      "In VRML >= 2.0 you cannot express boolean values as 0 (instead of FALSE) or 1 (instead of "
                      "TRUE)");
    }
    lexer.NextToken();
}

void TLongValue::Parse(std::int32_t& v, TX3DLexer& lexer, TX3DReader&)
{
    lexer.RequireToken(tkInteger);
    const std::int64_t value = lexer.TokenIntValue();
    if (value < INT32_MIN || value > INT32_MAX) {
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Integer in the file is out of 32-bit range: %d", {static_cast<long long>(value)}));
        v = -1;
    } else {
        v = static_cast<std::int32_t>(value);
    }
    lexer.NextToken();
}

void TStringValue::Save(TX3DWriter& writer, const std::string& v)
{
    switch (writer.Encoding()) {
    case TX3DEncoding::xeClassic: writer.Write(EncodeX3DClassicString(v)); break;
    case TX3DEncoding::xeXml: writer.Write(EncodeX3DXmlString(v)); break;
    default: throw EInternalError("TSFString.SaveToStreamValue Encoding?");
    }
}

std::string TStringValue::ToString(const std::string& v, TX3DEncoding encoding)
{
    return encoding == TX3DEncoding::xeXml ? EncodeX3DXmlString(v) : EncodeX3DClassicString(v);
}

std::string TStringValue::ItemToString(const std::string& v, TX3DEncoding encoding)
{
    switch (encoding) {
    case TX3DEncoding::xeClassic: return EncodeX3DClassicString(v);
    case TX3DEncoding::xeXml: return EncodeX3DXmlMultiString(v);
    default: throw EInternalError("TMFString.RawItemToString Encoding?");
    }
}

}  // namespace x3d_values
