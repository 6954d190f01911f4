// The classic lexer and the field value readers over any bytes. The first
// byte chooses what is read: below 32 the rest is a whole file (header line
// first) lexed to its end; otherwise it picks a file version and a field
// type, the rest is read as values of that type (and as an XML attribute),
// and the value read is written in both encodings and read back.
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/fields/x3d_field_lists.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

constexpr const char* FieldTypes[] = {
    "SFBitMask",  "SFEnum",     "SFBool",      "MFBool",     "SFFloat",    "MFFloat",    "SFImage",    "SFLong",
    "MFLong",     "SFInt32",    "MFInt32",     "SFMatrix3f", "MFMatrix3f", "SFMatrix",   "SFMatrix3d", "MFMatrix3d",
    "SFMatrix4f", "MFMatrix4f", "SFMatrix4d",  "MFMatrix4d", "SFRotation", "MFRotation", "SFString",   "MFString",
    "SFDouble",   "MFDouble",   "SFTime",      "MFTime",     "SFVec2f",    "MFVec2f",    "SFVec3f",    "MFVec3f",
    "SFColor",    "MFColor",    "SFVec4f",     "MFVec4f",    "SFVec2d",    "MFVec2d",    "SFVec3d",    "MFVec3d",
    "SFVec4d",    "MFVec4d",    "SFColorRGBA", "MFColorRGBA"};
constexpr std::size_t FieldTypeCount = sizeof FieldTypes / sizeof FieldTypes[0];

void LexWholeFile(const std::string& text)
{
    try {
        TX3DLexer lexer(new TBufferedReadStream(MemoryStreamLoadFromString(text, true), true, 64), true);
        while (lexer.TokenKind() != tkEndOfStream) {
            lexer.DescribeToken();
            lexer.NextToken();
        }
    } catch (const EX3DClassicReadError&) {
    } catch (const EX3DGzipCompressed&) {
    }
}

std::string Written(TX3DField& field, TX3DEncoding encoding, const TX3DVersionNumber& version)
{
    TMemoryStream stream;
    TX3DWriter writer(stream, version, encoding);
    field.FieldSaveToStream(writer, true);
    return stream.Size() ? std::string(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()))
                         : std::string();
}

void ReadValues(std::uint8_t selector, const std::string& text)
{
    const TX3DVersionNumber version{selector & 3, 0};
    TX3DFieldClass fieldClass = FieldsManagerInstance().X3DTypeToClass(FieldTypes[(selector >> 2) % FieldTypeCount]);
    if (!fieldClass)
        std::abort();
    std::unique_ptr<TX3DField> field(fieldClass->CreateUndefined(nullptr, "f", true));
    TX3DReader reader("", version);
    try {
        TX3DLexer lexer(text, version);
        while (lexer.TokenKind() != tkEndOfStream)
            field->ParseValue(lexer, reader);
    } catch (const EX3DClassicReadError&) {
    }

    const std::string classic = Written(*field, TX3DEncoding::xeClassic, version);
    Written(*field, TX3DEncoding::xeXml, version);
    // The written value reads back (past the field name) without harm.
    std::unique_ptr<TX3DField> again(fieldClass->CreateUndefined(nullptr, "f", true));
    try {
        TX3DLexer lexer(classic, version);
        lexer.NextToken();
        again->ParseValue(lexer, reader);
        again->Equals(*field, 0);
        again->AssignLerp(0.5, *field, *again);
    } catch (const EX3DClassicReadError&) {
    } catch (const EX3DMultFieldDifferentCount&) {
    }

    field->ParseXmlAttribute(text, reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (SetOnWarning(&IgnoreWarning), true);
    (void)quiet;
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] < 32)
        LexWholeFile(text);
    else
        ReadValues(data[0], text);
    return 0;
}
