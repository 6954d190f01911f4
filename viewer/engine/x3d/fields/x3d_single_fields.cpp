#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <numbers>

X3D_FIELD_CLASS_INFO(TSFBool, "SFBool", TX3DSingleField, &CreateTypedX3DEvent<TSFBoolEvent>);
X3D_FIELD_CLASS_INFO(TSFFloat, "SFFloat", TX3DSingleField, &CreateTypedX3DEvent<TSFFloatEvent>);
X3D_FIELD_CLASS_INFO(TSFDouble, "SFDouble", TX3DSingleField, &CreateTypedX3DEvent<TSFDoubleEvent>);
X3D_FIELD_CLASS_INFO(TSFTime, "SFTime", TSFDouble, &CreateTypedX3DEvent<TSFTimeEvent>);
X3D_FIELD_CLASS_INFO(TSFImage, "SFImage", TX3DSingleField, &CreateTypedX3DEvent<TSFImageEvent>);
X3D_FIELD_CLASS_INFO(TSFLong, "SFLong", TX3DSingleField, &CreateTypedX3DEvent<TSFLongEvent>);
X3D_FIELD_CLASS_INFO(TSFInt32, "SFInt32", TSFLong, &CreateTypedX3DEvent<TSFInt32Event>);
X3D_FIELD_CLASS_INFO(TSFMatrix3f, "SFMatrix3f", TX3DSingleField, &CreateTypedX3DEvent<TSFMatrix3fEvent>);
X3D_FIELD_CLASS_INFO(TSFMatrix3d, "SFMatrix3d", TX3DSingleField, &CreateTypedX3DEvent<TSFMatrix3dEvent>);
X3D_FIELD_CLASS_INFO(TSFMatrix4f, "SFMatrix4f", TX3DSingleField, &CreateTypedX3DEvent<TSFMatrix4fEvent>);
X3D_FIELD_CLASS_INFO(TSFMatrix, "SFMatrix", TSFMatrix4f, &CreateTypedX3DEvent<TSFMatrix4fEvent>);
X3D_FIELD_CLASS_INFO(TSFMatrix4d, "SFMatrix4d", TX3DSingleField, &CreateTypedX3DEvent<TSFMatrix4dEvent>);
X3D_FIELD_CLASS_INFO(TSFRotation, "SFRotation", TX3DSingleField, &CreateTypedX3DEvent<TSFRotationEvent>);
X3D_FIELD_CLASS_INFO(TSFString, "SFString", TX3DSingleField, &CreateTypedX3DEvent<TSFStringEvent>);
X3D_FIELD_CLASS_INFO(TSFVec2f, "SFVec2f", TX3DSingleField, &CreateTypedX3DEvent<TSFVec2fEvent>);
X3D_FIELD_CLASS_INFO(TSFVec3f, "SFVec3f", TX3DSingleField, &CreateTypedX3DEvent<TSFVec3fEvent>);
X3D_FIELD_CLASS_INFO(TSFColor, "SFColor", TSFVec3f, &CreateTypedX3DEvent<TSFColorEvent>);
X3D_FIELD_CLASS_INFO(TSFVec4f, "SFVec4f", TX3DSingleField, &CreateTypedX3DEvent<TSFVec4fEvent>);
X3D_FIELD_CLASS_INFO(TSFColorRGBA, "SFColorRGBA", TSFVec4f, &CreateTypedX3DEvent<TSFColorRGBAEvent>);
X3D_FIELD_CLASS_INFO(TSFVec2d, "SFVec2d", TX3DSingleField, &CreateTypedX3DEvent<TSFVec2dEvent>);
X3D_FIELD_CLASS_INFO(TSFVec3d, "SFVec3d", TX3DSingleField, &CreateTypedX3DEvent<TSFVec3dEvent>);
X3D_FIELD_CLASS_INFO(TSFVec4d, "SFVec4d", TX3DSingleField, &CreateTypedX3DEvent<TSFVec4dEvent>);
X3D_FIELD_CLASS_INFO(TSFBitMask, "SFBitMask", TX3DSingleField, &CreatePlainX3DEvent);
X3D_FIELD_CLASS_INFO(TSFEnum, "SFEnum", TX3DSingleField, &CreatePlainX3DEvent);

namespace {

// Sends a plain value through a temporary field of the class.
template <class TField, class TValue> void SendThroughTemp(TField& field, const TValue& value)
{
    TField temp(field.ParentNode, field.Name(), value);
    field.TX3DField::Send(temp);
}

}  // namespace

void TSFBool::Send(bool value)
{
    SendThroughTemp(*this, value);
}

// ---------------------------------------------------------------------------
// SFFloat, SFDouble

void TSFFloat::StoreValue(const float& value)
{
    m_value = MustBeNonnegative ? std::fabs(value) : value;
}

void TSFFloat::ParseValue(TX3DLexer& lexer, TX3DReader& reader)
{
    StoreValue(static_cast<float>(ParseFloatToken(lexer)));
    if (IsAngle)
        StoreValue(static_cast<float>(m_value * reader.AngleConversionFactor));
}

bool TSFFloat::ValueEquals(const TX3DValueField& second, double equalityEpsilon) const
{
    const auto* s = dynamic_cast<const TSFFloat*>(&second);
    return s && s->MustBeNonnegative == MustBeNonnegative && TX3DValueField::ValueEquals(second, equalityEpsilon);
}

void TSFFloat::AssignExtra(const TX3DValueField& source)
{
    if (const auto* s = X3DCastLike(*this, source))
        MustBeNonnegative = s->MustBeNonnegative;
}

void TSFFloat::Send(float value)
{
    SendThroughTemp(*this, value);
}

void TSFDouble::ParseValue(TX3DLexer& lexer, TX3DReader& reader)
{
    long double value = ParseFloatToken(lexer);
    if (IsAngle)
        value *= reader.AngleConversionFactor;
    StoreValue(static_cast<double>(value));
}

// ---------------------------------------------------------------------------
// SFLong, SFInt32

void TSFLong::StoreValue(const std::int32_t& value)
{
    // The absolute value of the most negative number does not exist; it stays as the largest.
    if (MustBeNonnegative && value < 0)
        m_value = value == INT32_MIN ? INT32_MAX : -value;
    else
        m_value = value;
}

bool TSFLong::ValueEquals(const TX3DValueField& second, double equalityEpsilon) const
{
    const auto* s = dynamic_cast<const TSFLong*>(&second);
    return s && s->MustBeNonnegative == MustBeNonnegative && TX3DValueField::ValueEquals(second, equalityEpsilon);
}

void TSFLong::AssignExtra(const TX3DValueField& source)
{
    if (const auto* s = X3DCastLike(*this, source))
        MustBeNonnegative = s->MustBeNonnegative;
}

void TSFLong::Send(std::int32_t value)
{
    SendThroughTemp(*this, value);
}
void TSFInt32::Send(std::int32_t value)
{
    SendThroughTemp(*this, value);
}

// ---------------------------------------------------------------------------
// Vectors, matrices

void TSFVec3f::Send(const TVector3Single& value)
{
    SendThroughTemp(*this, value);
}
void TSFColor::Send(const TVector3Single& value)
{
    SendThroughTemp(*this, value);
}
void TSFVec4f::Send(const TVector4Single& value)
{
    SendThroughTemp(*this, value);
}
void TSFColorRGBA::Send(const TVector4Single& value)
{
    SendThroughTemp(*this, value);
}
void TSFMatrix4f::Send(const TMatrix4Single& value)
{
    SendThroughTemp(*this, value);
}
void TSFMatrix::Send(const TMatrix4Single& value)
{
    SendThroughTemp(*this, value);
}

// ---------------------------------------------------------------------------
// SFRotation

void TSFRotation::SetValueDeg(const TVector4Single& value)
{
    m_value = value;
    m_value[3] = static_cast<float>(value[3] * std::numbers::pi / 180.0);
}

TVector3Single TSFRotation::RotatedPoint(const TVector3Single& point) const
{
    const TVector3Single axis = Axis();
    if (IsZeroVector(axis)) {
        OnWarning(wtMajor, "VRML/X3D",
                  Format("SFRotation field (%s) specifies rotation around zero vector", {NiceName()}));
        return point;
    }
    return RotatePointAroundAxisRad(Angle(), point, axis);
}

void TSFRotation::Send(const TVector4Single& value)
{
    SendThroughTemp(*this, value);
}

// ---------------------------------------------------------------------------
// SFString

void TSFString::ParseXmlAttribute(const std::string& text, TX3DReader& reader)
{
    if (text.size() > 1 && text.front() == '"' && text.back() == '"') {
        OnWarning(wtMajor, "VRML/X3D",
                  "X3D XML: found extra quotes around SFString value. Assuming this is a mistake, and stripping "
                  "quotes from '"
                      + text + "'. Fix your model: SFString field values should not be enclosed in extra quotes!");
        SetValue(text.substr(1, text.size() - 2));
    } else {
        SetValue(text);
    }
}

void TSFString::Send(const std::string& value)
{
    SendThroughTemp(*this, value);
}

// ---------------------------------------------------------------------------
// SFImage

TSFImage::TSFImage(TX3DFileItem* parentNode, const std::string& name, std::unique_ptr<TZidariImage> image)
    : TSFImage(&ClassInfo, parentNode, name, true)
{
    if (image)
        m_value = std::move(image);
}

void TSFImage::SetValue(std::unique_ptr<TZidariImage> image)
{
    m_value = image ? std::move(image) : std::make_unique<TRGBImage>();
}

void TSFImage::ParseValue(TX3DLexer& lexer, TX3DReader& /*reader*/)
{
    const std::int64_t start = lexer.Position();
    try {
        ReadImage(lexer);
    } catch (const EX3DClassicReadError& e) {
        // No number read is no image at all, and the reading cannot go past it.
        if (lexer.TokenKind() == tkEndOfStream || lexer.Position() == start)
            throw;
        // The image is left out with the numbers that remain of it, so that
        // the rest of the node and of the file is still read.
        m_value = std::make_unique<TRGBImage>();
        OnWarning(wtMajor, "VRML/X3D", "Error when reading field \"" + Name() + "\" value: " + e.Message());
        while (lexer.TokenKind() == tkInteger || lexer.TokenKind() == tkFloat)
            lexer.NextToken();
    }
}

void TSFImage::ReadImage(TX3DLexer& lexer)
{
    m_value = std::make_unique<TRGBImage>();
    const std::int32_t width = ParseIntegerToken(lexer);
    const std::int32_t height = ParseIntegerToken(lexer);
    const std::int32_t components = ParseIntegerToken(lexer);
    if (width == 0 || height == 0)
        return;
    if (width < 0 || height < 0)
        throw EX3DParserError(
            lexer, Format("Invalid SFImage size: %d x %d, width and height must not be negative", {width, height}));

    std::unique_ptr<TZidariImage> image;
    switch (components) {
    case 1: image = std::make_unique<TGrayscaleImage>(); break;
    case 2: image = std::make_unique<TGrayscaleAlphaImage>(); break;
    case 3: image = std::make_unique<TRGBImage>(); break;
    case 4: image = std::make_unique<TRGBAlphaImage>(); break;
    default:
        throw EX3DParserError(
            lexer, Format("Invalid components count for SFImage : is %d, should be 1, 2, 3 or 4.", {components}));
    }

    // The pixels are collected as they are read, so a size that the file does
    // not back with pixels costs no memory.
    const std::int64_t count = std::int64_t(width) * height;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 16)) * std::size_t(components));
    for (std::int64_t i = 0; i < count; ++i) {
        const auto p = static_cast<std::uint32_t>(ParseIntegerToken(lexer));
        for (int shift = 8 * (components - 1); shift >= 0; shift -= 8)
            pixels.push_back(std::uint8_t(p >> shift));
    }
    image->SetSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    std::memcpy(image->RawPixels(), pixels.data(), pixels.size());
    m_value = std::move(image);
}

namespace {

// The components of the pixel kinds an SFImage can hold; 0 for any other kind.
int SFImageComponents(const TZidariImage& image)
{
    if (dynamic_cast<const TGrayscaleImage*>(&image))
        return 1;
    if (dynamic_cast<const TGrayscaleAlphaImage*>(&image))
        return 2;
    if (dynamic_cast<const TRGBImage*>(&image))
        return 3;
    if (dynamic_cast<const TRGBAlphaImage*>(&image))
        return 4;
    return 0;
}

}  // namespace

void TSFImage::SaveToStreamValue(TX3DWriter& writer)
{
    if (m_value->IsNull()) {
        writer.Write("0 0 1");
        return;
    }
    const int components = SFImageComponents(*m_value);
    if (components == 0)
        throw Exception("TSFImage.SaveToStreamValue - not implemented TZidariImage descendant");
    writer.Writeln(Format("%d %d %d", {m_value->Width(), m_value->Height(), components}));
    writer.IncIndent();
    writer.WriteIndent("");
    const auto* p = static_cast<const std::uint8_t*>(m_value->RawPixels());
    const std::uint64_t pixelCount = std::uint64_t(m_value->Width()) * m_value->Height() * m_value->Depth();
    std::string line;
    for (std::uint64_t i = 0; i < pixelCount; ++i) {
        std::uint32_t v = 0;
        for (int c = 0; c < components; ++c)
            v = (v << 8) | *p++;
        line += "0x" + IntToStrHex(v, 2 * components) + " ";
    }
    writer.Write(line);
    writer.DecIndent();
}

bool TSFImage::Equals(const TX3DField& second, double equalityEpsilon) const
{
    return dynamic_cast<const TSFImage*>(&second) && TX3DSingleField::Equals(second, equalityEpsilon);
}

void TSFImage::AssignValue(const TX3DField& source)
{
    const auto* s = dynamic_cast<const TSFImage*>(&source);
    if (!s)
        RaiseAssignInvalidClass(source);
    TX3DSingleField::AssignValue(source);
    m_value = s->m_value->MakeCopy();
}

void TSFImage::Assign(const TPersistent& source)
{
    const auto* s = dynamic_cast<const TSFImage*>(&source);
    if (!s) {
        TX3DSingleField::Assign(source);
        return;
    }
    m_value = s->m_value->MakeCopy();
    AssignCommon(*s);
}

// ---------------------------------------------------------------------------
// SFBitMask

TSFBitMask::TSFBitMask(TX3DFileItem* parentNode, const std::string& name, const std::vector<std::string>& flagNames,
                       const std::string& noneString, const std::string& allString, std::initializer_list<bool> flags)
    : TSFBitMask(&ClassInfo, parentNode, name, true)
{
    if (flagNames.size() > 32)
        throw EInternalError("TSFBitMask can hold at most 32 flags");
    AllString = allString;
    NoneString = noneString;
    m_flagNames.AddArray(flagNames);
    int i = 0;
    for (bool f : flags)
        SetFlags(i++, f);
}

void TSFBitMask::SetFlags(int index, bool value)
{
    if (index < 0 || index >= 32)
        return;
    if (value)
        m_flags |= 1u << index;
    else
        m_flags &= ~(1u << index);
}

bool TSFBitMask::AreAllFlags(bool value) const
{
    for (int i = 0; i < FlagsCount(); ++i)
        if (Flags(i) != value)
            return false;
    return true;
}

void TSFBitMask::SaveToStreamValue(TX3DWriter& writer)
{
    if (AreAllFlags(false)) {
        writer.Write(NoneString);
    } else if (!AllString.empty() && AreAllFlags(true)) {
        writer.Write(AllString);
    } else {
        std::string text = "(";
        bool first = true;
        for (int i = 0; i < FlagsCount(); ++i)
            if (Flags(i)) {
                if (!first)
                    text += '|';
                text += FlagNames(i);
                first = false;
            }
        writer.Write(text + ")");
    }
}

void TSFBitMask::ParseFlag(TX3DLexer& lexer)
{
    lexer.RequireToken(tkName, "bit mask constant");
    const std::string& name = lexer.TokenNameText();
    const std::int32_t index = m_flagNames.IndexOf(name);
    if (index >= 0)
        SetFlags(index, true);
    else if (name == AllString)
        for (int i = 0; i < FlagsCount(); ++i)
            SetFlags(i, true);
    else if (name != NoneString)
        throw EX3DParserError(lexer, "Expected bit mask constant, got " + lexer.DescribeToken());
}

void TSFBitMask::ParseValue(TX3DLexer& lexer, TX3DReader& reader)
{
    m_flags = 0;
    if (lexer.TokenKind() == tkOpenParen) {
        do {
            lexer.NextToken();
            ParseFlag(lexer);
            lexer.NextToken();
        } while (lexer.TokenKind() == tkBar);
        lexer.RequireToken(tkCloseParen);
        lexer.NextToken();
    } else {
        ParseFlag(lexer);
        lexer.NextToken();
    }
}

bool TSFBitMask::Equals(const TX3DField& second, double equalityEpsilon) const
{
    const auto* s = dynamic_cast<const TSFBitMask*>(&second);
    return s && TX3DSingleField::Equals(second, equalityEpsilon) && s->m_flagNames.ToVector() == m_flagNames.ToVector()
        && s->m_flags == m_flags && s->AllString == AllString && s->NoneString == NoneString;
}

void TSFBitMask::AssignValue(const TX3DField& source)
{
    const auto* s = dynamic_cast<const TSFBitMask*>(&source);
    if (!s)
        RaiseAssignInvalidClass(source);
    TX3DSingleField::AssignValue(source);
    m_flags = s->m_flags;
}

void TSFBitMask::Assign(const TPersistent& source)
{
    const auto* s = dynamic_cast<const TSFBitMask*>(&source);
    if (!s) {
        TX3DSingleField::Assign(source);
        return;
    }
    AllString = s->AllString;
    NoneString = s->NoneString;
    m_flags = s->m_flags;
    m_flagNames.Assign(s->m_flagNames);
    AssignCommon(*s);
}

// ---------------------------------------------------------------------------
// SFEnum

TSFEnum::TSFEnum(TX3DFileItem* parentNode, const std::string& name, const std::vector<std::string>& enumNames,
                 std::int32_t value)
    : TSFEnum(&ClassInfo, parentNode, name, true)
{
    m_enumNames.AddArray(enumNames);
    m_value = value;
    AssignDefaultValueFromValue();
}

void TSFEnum::SaveToStreamValue(TX3DWriter& writer)
{
    if (m_value >= 0 && m_value < EnumNamesCount())
        writer.Write(EnumNames(m_value));
    else
        writer.Write(IntToStr(m_value));
}

void TSFEnum::ParseValue(TX3DLexer& lexer, TX3DReader& reader)
{
    lexer.RequireToken(tkName, "enumerated type constant");
    const std::int32_t index = m_enumNames.IndexOf(lexer.TokenNameText());
    if (index < 0)
        throw EX3DParserError(lexer, "Expected enumerated type constant, got " + lexer.DescribeToken());
    m_value = index;
    lexer.NextToken();
}

bool TSFEnum::Equals(const TX3DField& second, double equalityEpsilon) const
{
    const auto* s = dynamic_cast<const TSFEnum*>(&second);
    return s && TX3DSingleField::Equals(second, equalityEpsilon) && s->m_enumNames.ToVector() == m_enumNames.ToVector()
        && s->m_value == m_value;
}

void TSFEnum::AssignValue(const TX3DField& source)
{
    const auto* s = dynamic_cast<const TSFEnum*>(&source);
    if (!s)
        RaiseAssignInvalidClass(source);
    TX3DSingleField::AssignValue(source);
    m_value = s->m_value;
}

void TSFEnum::Assign(const TPersistent& source)
{
    const auto* s = dynamic_cast<const TSFEnum*>(&source);
    if (!s) {
        TX3DSingleField::Assign(source);
        return;
    }
    m_value = s->m_value;
    DefaultValue = s->DefaultValue;
    DefaultValueExists = s->DefaultValueExists;
    m_enumNames.Assign(s->m_enumNames);
    AssignCommon(*s);
}

void TSFEnum::Send(std::int32_t value)
{
    // Without names: only the number travels.
    std::unique_ptr<TSFEnum> temp(CreateUndefined(ParentNode, Name(), true));
    temp->SetValue(value);
    TX3DField::Send(*temp);
}
