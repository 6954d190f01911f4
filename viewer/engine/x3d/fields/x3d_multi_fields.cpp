#include "viewer/engine/x3d/fields/x3d_multi_fields.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/fields/x3d_typed_events.h"

X3D_FIELD_CLASS_INFO(TMFBool, "MFBool", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFBoolEvent>);
X3D_FIELD_CLASS_INFO(TMFLong, "MFLong", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFLongEvent>);
X3D_FIELD_CLASS_INFO(TMFInt32, "MFInt32", TMFLong, &CreateTypedX3DEvent<TMFInt32Event>);
X3D_FIELD_CLASS_INFO(TMFFloat, "MFFloat", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFFloatEvent>);
X3D_FIELD_CLASS_INFO(TMFDouble, "MFDouble", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFDoubleEvent>);
X3D_FIELD_CLASS_INFO(TMFTime, "MFTime", TMFDouble, &CreateTypedX3DEvent<TMFTimeEvent>);
X3D_FIELD_CLASS_INFO(TMFVec2f, "MFVec2f", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFVec2fEvent>);
X3D_FIELD_CLASS_INFO(TMFVec3f, "MFVec3f", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFVec3fEvent>);
X3D_FIELD_CLASS_INFO(TMFColor, "MFColor", TMFVec3f, &CreateTypedX3DEvent<TMFColorEvent>);
X3D_FIELD_CLASS_INFO(TMFVec4f, "MFVec4f", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFVec4fEvent>);
X3D_FIELD_CLASS_INFO(TMFColorRGBA, "MFColorRGBA", TMFVec4f, &CreateTypedX3DEvent<TMFColorRGBAEvent>);
X3D_FIELD_CLASS_INFO(TMFVec2d, "MFVec2d", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFVec2dEvent>);
X3D_FIELD_CLASS_INFO(TMFVec3d, "MFVec3d", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFVec3dEvent>);
X3D_FIELD_CLASS_INFO(TMFVec4d, "MFVec4d", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFVec4dEvent>);
X3D_FIELD_CLASS_INFO(TMFRotation, "MFRotation", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFRotationEvent>);
X3D_FIELD_CLASS_INFO(TMFString, "MFString", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFStringEvent>);
X3D_FIELD_CLASS_INFO(TMFMatrix3f, "MFMatrix3f", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFMatrix3fEvent>);
X3D_FIELD_CLASS_INFO(TMFMatrix3d, "MFMatrix3d", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFMatrix3dEvent>);
X3D_FIELD_CLASS_INFO(TMFMatrix4f, "MFMatrix4f", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFMatrix4fEvent>);
X3D_FIELD_CLASS_INFO(TMFMatrix4d, "MFMatrix4d", TX3DSimpleMultField, &CreateTypedX3DEvent<TMFMatrix4dEvent>);

namespace {

// Sends the values through a temporary field of the class.
template <class TField, class TItem> void SendThroughTemp(TField& field, std::span<const TItem> values)
{
    TField temp(field.ParentNode, field.Name(), values);
    field.TX3DField::Send(temp);
}

}  // namespace

// ---------------------------------------------------------------------------
// MFLong, MFInt32

void TMFLong::WarnWrongVertexIndex(const std::string& nodeTypeName, std::int32_t vertexNum, std::int32_t coordCount)
{
    constexpr std::int32_t maxWarnings = 10;
    ++WrongVertexIndexWarnings;
    if (WrongVertexIndexWarnings < maxWarnings)
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Wrong vertex index in indexed node %s (not enouch points in Coordinate node defined: index "
                         "is %d, we have only %d vertices)",
                         {nodeTypeName, vertexNum, coordCount}));
    else if (WrongVertexIndexWarnings == maxWarnings)
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Wrong vertex index in indexed node %s reported for the %dth time. Further warnings "
                         "regarding this field will not be reported (to avoid wasting time on printing countless "
                         "warnings...)",
                         {nodeTypeName, maxWarnings}));
}

void TMFLong::Send(std::span<const std::int32_t> values)
{
    SendThroughTemp(*this, values);
}
void TMFInt32::Send(std::span<const std::int32_t> values)
{
    SendThroughTemp(*this, values);
}

// ---------------------------------------------------------------------------
// MFFloat

TX3DSingleField* TMFFloat::CreateItemBeforeParse()
{
    TSFFloat* item = TSFFloat::CreateUndefined(ParentNode, "", false);
    item->IsAngle = IsAngle;
    return item;
}

// ---------------------------------------------------------------------------
// Vectors, matrices

void TMFVec2f::Send(std::span<const TVector2Single> values)
{
    SendThroughTemp(*this, values);
}
void TMFVec3f::Send(std::span<const TVector3Single> values)
{
    SendThroughTemp(*this, values);
}
void TMFColor::Send(std::span<const TVector3Single> values)
{
    SendThroughTemp(*this, values);
}
void TMFVec4f::Send(std::span<const TVector4Single> values)
{
    SendThroughTemp(*this, values);
}
void TMFColorRGBA::Send(std::span<const TVector4Single> values)
{
    SendThroughTemp(*this, values);
}

TMatrix3Single TMFMatrix3f::SafeItem(std::int32_t index)
{
    static constexpr TMatrix3Single identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return SafeItemOr(index, identity);
}

// ---------------------------------------------------------------------------
// MFString

void TMFString::ParseXmlAttribute(const std::string& text, TX3DReader& reader)
{
    try {
        TX3DLexer lexer(text, reader.Version);
        ParseXmlAttributeTokens(lexer, reader);
    } catch (const EX3DClassicReadError& e) {
        OnWarning(wtMajor, "VRML/X3D",
                  "Error when reading MFString field \"" + Name()
                      + "\" value, probably missing double quotes (treating as a single string): " + e.Message());
        m_items.Clear();
        m_items.Add(text);
    }
}

void TMFString::SaveToStreamValue(TX3DWriter& writer)
{
    const bool xml = writer.Encoding() == TX3DEncoding::xeXml;
    if (xml)
        writer.Write("'");
    TX3DValueMultField::SaveToStreamValue(writer);
    if (xml)
        writer.Write("'");
}
