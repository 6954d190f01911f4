// The single-value field classes: SFBool, SFFloat, SFVec3f, SFRotation,
// SFString, SFImage and the rest, with the VRML 1.0 types SFLong, SFMatrix,
// SFBitMask and SFEnum. The classes of plain values share one template over
// their value kind; the value given at construction is the default.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/x3d/fields/x3d_field_values.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

// A field holding one value of the kind TKind (see x3d_field_values.h).
template <class TKind> class TX3DValueField : public TX3DSingleField {
public:
    using TTraits = TKind;
    using TValue = typename TKind::TValue;

    const TValue& Value() const { return m_value; }
    // Through the class's value rule (the absolute value of a non-negative field).
    void SetValue(const TValue& value) { StoreValue(value); }

    // Held by the row the field shares with the others of its class table
    // row, unless the field keeps one of its own; the zero value when none
    // is remembered.
    TValue DefaultValue() const
    {
        const TX3DValueField* d = DefaultValueField();
        return d ? d->m_value : TValue{};
    }
    bool DefaultValueExists() const { return DefaultField() != nullptr; }

protected:
    // First: a small value takes the room the base leaves in its last word.
    TValue m_value{};

public:
    void SaveToStreamValue(TX3DWriter& writer) override { TKind::Save(writer, m_value); }
    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override
    {
        // Read in place, so that a value broken off keeps what was read.
        TKind::Parse(m_value, lexer, reader);
        StoreValue(m_value);
    }
    bool EqualsDefaultValue() const override
    {
        const TX3DValueField* d = DefaultValueField();
        return d && TKind::Exact(d->m_value, m_value);
    }
    bool Equals(const TX3DField& second, double equalityEpsilon) const override
    {
        const auto* s = X3DCastLike(*this, second);
        return s && TX3DSingleField::Equals(second, equalityEpsilon) && ValueEquals(*s, equalityEpsilon);
    }
    bool FastEqualsValue(const TX3DField& second) const override
    {
        const auto* s = X3DCastLike(*this, second);
        return s && TKind::Exact(s->m_value, m_value);
    }
    void AssignValue(const TX3DField& source) override
    {
        const auto* s = X3DCastLike(*this, source);
        if (!s)
            RaiseAssignInvalidClass(source);
        TX3DSingleField::AssignValue(source);
        StoreValue(s->m_value);
    }
    void AssignDefaultValueFromValue() override
    {
        // Already so when the value equals the default (a field of a row
        // assigned from the row's prototype).
        if (const TX3DValueField* d = DefaultValueField(); d && TKind::Exact(d->m_value, m_value))
            return;
        static_cast<TX3DValueField&>(OwnDefaultField()).m_value = m_value;
    }
    void AssignLerp(double a, const TX3DField& value1, const TX3DField& value2) override
    {
        if constexpr (TKind::CanLerp) {
            const auto* v1 = dynamic_cast<const TX3DValueField*>(&value1);
            const auto* v2 = dynamic_cast<const TX3DValueField*>(&value2);
            if (!v1 || !v2)
                throw EInvalidCast("Invalid type cast");
            StoreValue(TKind::Lerp(a, v1->m_value, v2->m_value));
        }
    }
    bool CanAssignLerp() const override { return TKind::CanLerp; }
    void Assign(const TPersistent& source) override
    {
        const auto* s = X3DCastLike(*this, source);
        if (!s) {
            TX3DSingleField::Assign(source);
            return;
        }
        m_value = s->m_value;
        AssignExtra(*s);
        AssignCommon(*s, TKind::AssignCopiesDefault);
    }

protected:
    // The undefined form: the zero value and no default.
    TX3DValueField(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name, bool exposed)
        : TX3DSingleField(fieldClass, parentNode, name, exposed)
    {
    }
    // The value constructors end with this: the value becomes the default.
    void InitValue(const TValue& value)
    {
        StoreValue(value);
        AssignDefaultValueFromValue();
    }
    virtual void StoreValue(const TValue& value) { m_value = value; }
    virtual bool ValueEquals(const TX3DValueField& second, double equalityEpsilon) const
    {
        return TKind::Equal(m_value, second.m_value, equalityEpsilon);
    }
    // What Assign copies besides the value and default.
    virtual void AssignExtra(const TX3DValueField& source) { }

private:
    // Fields of this class or of one assigned to it hold the default.
    const TX3DValueField* DefaultValueField() const { return static_cast<const TX3DValueField*>(DefaultField()); }
};

// The construction every field class has: the descriptor, the undefined
// factory and the protected undefined constructor.
#define X3D_FIELD_CLASS(Class, Parent)                                                                                 \
public:                                                                                                                \
    static const TX3DFieldClassInfo ClassInfo;                                                                         \
    static Class* CreateUndefined(TX3DFileItem* parentNode, const std::string& name, bool exposed)                     \
    {                                                                                                                  \
        return new Class(&ClassInfo, parentNode, name, exposed);                                                       \
    }                                                                                                                  \
    static TX3DField* NewUndefined(TX3DFileItem* parentNode, const std::string& name, bool exposed)                    \
    {                                                                                                                  \
        return CreateUndefined(parentNode, name, exposed);                                                             \
    }                                                                                                                  \
    static TX3DField* PlaceUndefined(void* place, TX3DFileItem* parentNode, const std::string& name, bool exposed)     \
    {                                                                                                                  \
        return new (place) Class(&ClassInfo, parentNode, name, exposed);                                               \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    Class(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name, bool exposed)                  \
        : Parent(fieldClass, parentNode, name, exposed)                                                                \
    {                                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
public:

// The descriptor of a field class (in its .cpp): type name, parent class,
// and the event its exposed events are made of.
#define X3D_FIELD_CLASS_INFO(Class, Type, Parent, EventProc)                                                           \
    constinit const TX3DFieldClassInfo Class::ClassInfo = {                                                            \
        Type, #Class, &Parent::ClassInfo, &Class::NewUndefined, EventProc, nullptr, X3DFieldPlacementOf<Class>()}

// The descriptor of a field class that only gives a field of its parent's type its own
// behaviour: its exposed events carry the parent's values.
#define X3D_BEHAVIOUR_FIELD_CLASS_INFO(Class, Type, Parent, EventProc)                                                 \
    constinit const TX3DFieldClassInfo Class::ClassInfo = {Type,                                                       \
                                                           #Class,                                                     \
                                                           &Parent::ClassInfo,                                         \
                                                           &Class::NewUndefined,                                       \
                                                           EventProc,                                                  \
                                                           &Parent::ClassInfo,                                         \
                                                           X3DFieldPlacementOf<Class>()}

class TSFBool : public TX3DValueField<x3d_values::TBoolValue> {
    X3D_FIELD_CLASS(TSFBool, TX3DValueField)
    TSFBool(TX3DFileItem* parentNode, const std::string& name, bool value) : TSFBool(&ClassInfo, parentNode, name, true)
    {
        InitValue(value);
    }
    using TX3DField::Send;
    void Send(bool value);
};

class TSFFloat : public TX3DValueField<x3d_values::TRealValue<float>> {
    X3D_FIELD_CLASS(TSFFloat, TX3DValueField)
    TSFFloat(TX3DFileItem* parentNode, const std::string& name, float value, bool mustBeNonnegative = false)
        : TSFFloat(&ClassInfo, parentNode, name, true)
    {
        MustBeNonnegative = mustBeNonnegative;
        InitValue(value);
    }
    // Values are stored as their absolute value.
    bool MustBeNonnegative = false;
    // The value is an angle, scaled by the file's UNIT angle factor.
    bool IsAngle = false;

    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override;
    using TX3DField::Send;
    void Send(float value);

protected:
    void StoreValue(const float& value) override;
    bool ValueEquals(const TX3DValueField& second, double equalityEpsilon) const override;
    void AssignExtra(const TX3DValueField& source) override;
};

class TSFDouble : public TX3DValueField<x3d_values::TRealValue<double>> {
    X3D_FIELD_CLASS(TSFDouble, TX3DValueField)
    TSFDouble(TX3DFileItem* parentNode, const std::string& name, double value)
        : TSFDouble(&ClassInfo, parentNode, name, true)
    {
        InitValue(value);
    }
    bool IsAngle = false;
    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override;

protected:
    TSFDouble(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name, double value)
        : TSFDouble(fieldClass, parentNode, name, true)
    {
        InitValue(value);
    }
};

// Seconds.
class TSFTime : public TSFDouble {
    X3D_FIELD_CLASS(TSFTime, TSFDouble)
    TSFTime(TX3DFileItem* parentNode, const std::string& name, double value)
        : TSFDouble(&ClassInfo, parentNode, name, value)
    {
    }
};

class TSFLong : public TX3DValueField<x3d_values::TLongValue> {
    X3D_FIELD_CLASS(TSFLong, TX3DValueField)
    TSFLong(TX3DFileItem* parentNode, const std::string& name, std::int32_t value, bool mustBeNonnegative = false)
        : TSFLong(&ClassInfo, parentNode, name, value, mustBeNonnegative)
    {
    }
    bool MustBeNonnegative = false;
    using TX3DField::Send;
    virtual void Send(std::int32_t value);

protected:
    TSFLong(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name, std::int32_t value,
            bool mustBeNonnegative)
        : TSFLong(fieldClass, parentNode, name, true)
    {
        MustBeNonnegative = mustBeNonnegative;
        InitValue(value);
    }
    void StoreValue(const std::int32_t& value) override;
    bool ValueEquals(const TX3DValueField& second, double equalityEpsilon) const override;
    void AssignExtra(const TX3DValueField& source) override;
};

class TSFInt32 : public TSFLong {
    X3D_FIELD_CLASS(TSFInt32, TSFLong)
    TSFInt32(TX3DFileItem* parentNode, const std::string& name, std::int32_t value, bool mustBeNonnegative = false)
        : TSFLong(&ClassInfo, parentNode, name, value, mustBeNonnegative)
    {
    }
    using TX3DField::Send;
    void Send(std::int32_t value) override;
};

// The vector and matrix classes: a plain value of their kind.
template <class TKind> class TX3DPlainValueField : public TX3DValueField<TKind> {
protected:
    using TX3DValueField<TKind>::TX3DValueField;
    TX3DPlainValueField(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name,
                        const typename TKind::TValue& value)
        : TX3DValueField<TKind>(fieldClass, parentNode, name, true)
    {
        this->InitValue(value);
    }
};

#define X3D_PLAIN_FIELD_CLASS(Class, Parent, TValueType)                                                               \
    X3D_FIELD_CLASS(Class, Parent)                                                                                     \
    Class(TX3DFileItem* parentNode, const std::string& name, const TValueType& value)                                  \
        : Parent(&ClassInfo, parentNode, name, value)                                                                  \
    {                                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    Class(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name, const TValueType& value)       \
        : Parent(fieldClass, parentNode, name, value)                                                                  \
    {                                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
public:

class TSFVec2f : public TX3DPlainValueField<x3d_values::TVectorValue<float, 2>> {
    X3D_PLAIN_FIELD_CLASS(TSFVec2f, TX3DPlainValueField, TVector2Single)
};

class TSFVec3f : public TX3DPlainValueField<x3d_values::TVectorValue<float, 3>> {
    X3D_PLAIN_FIELD_CLASS(TSFVec3f, TX3DPlainValueField, TVector3Single)
    using TX3DField::Send;
    virtual void Send(const TVector3Single& value);
};

// Red, green, blue.
class TSFColor : public TSFVec3f {
    X3D_PLAIN_FIELD_CLASS(TSFColor, TSFVec3f, TVector3Single)
    using TX3DField::Send;
    void Send(const TVector3Single& value) override;
};

class TSFVec4f : public TX3DPlainValueField<x3d_values::TVectorValue<float, 4>> {
    X3D_PLAIN_FIELD_CLASS(TSFVec4f, TX3DPlainValueField, TVector4Single)
    using TX3DField::Send;
    virtual void Send(const TVector4Single& value);
};

// Red, green, blue, alpha.
class TSFColorRGBA : public TSFVec4f {
    X3D_PLAIN_FIELD_CLASS(TSFColorRGBA, TSFVec4f, TVector4Single)
    using TX3DField::Send;
    void Send(const TVector4Single& value) override;
};

class TSFVec2d : public TX3DPlainValueField<x3d_values::TVectorValue<double, 2>> {
    X3D_FIELD_CLASS(TSFVec2d, TX3DPlainValueField)
};

class TSFVec3d : public TX3DPlainValueField<x3d_values::TVectorValue<double, 3>> {
    X3D_PLAIN_FIELD_CLASS(TSFVec3d, TX3DPlainValueField, TVector3Double)
};

class TSFVec4d : public TX3DPlainValueField<x3d_values::TVectorValue<double, 4>> {
    X3D_FIELD_CLASS(TSFVec4d, TX3DPlainValueField)
};

class TSFMatrix3f : public TX3DPlainValueField<x3d_values::TMatrixValue<float, 3>> {
    X3D_PLAIN_FIELD_CLASS(TSFMatrix3f, TX3DPlainValueField, TMatrix3Single)
};

class TSFMatrix3d : public TX3DPlainValueField<x3d_values::TMatrixValue<double, 3>> {
    X3D_FIELD_CLASS(TSFMatrix3d, TX3DPlainValueField)
};

class TSFMatrix4f : public TX3DPlainValueField<x3d_values::TMatrixValue<float, 4>> {
    X3D_PLAIN_FIELD_CLASS(TSFMatrix4f, TX3DPlainValueField, TMatrix4Single)
    // The mean of the three diagonal scale elements.
    float AverageScale() const { return (m_value[0][0] + m_value[1][1] + m_value[2][2]) / 3.0f; }
    using TX3DField::Send;
    virtual void Send(const TMatrix4Single& value);
};

// The VRML 1.0 name of a 4 by 4 matrix.
class TSFMatrix : public TSFMatrix4f {
    X3D_PLAIN_FIELD_CLASS(TSFMatrix, TSFMatrix4f, TMatrix4Single)
    using TX3DField::Send;
    void Send(const TMatrix4Single& value) override;
};

class TSFMatrix4d : public TX3DPlainValueField<x3d_values::TMatrixValue<double, 4>> {
    X3D_FIELD_CLASS(TSFMatrix4d, TX3DPlainValueField)
};

// A rotation by Angle (radians) around Axis; Value is (axis x, y, z, angle).
class TSFRotation : public TX3DValueField<x3d_values::TRotationValue> {
    X3D_FIELD_CLASS(TSFRotation, TX3DValueField)
    TSFRotation(TX3DFileItem* parentNode, const std::string& name, const TVector3Single& axis, float angle)
        : TSFRotation(&ClassInfo, parentNode, name, true)
    {
        InitValue({axis[0], axis[1], axis[2], angle});
    }
    TSFRotation(TX3DFileItem* parentNode, const std::string& name, const TVector4Single& value)
        : TSFRotation(&ClassInfo, parentNode, name, true)
    {
        InitValue(value);
    }

    TVector3Single Axis() const { return {m_value[0], m_value[1], m_value[2]}; }
    void SetAxis(const TVector3Single& axis)
    {
        m_value[0] = axis[0];
        m_value[1] = axis[1];
        m_value[2] = axis[2];
    }
    float Angle() const { return m_value[3]; }
    void SetAngle(float angle) { m_value[3] = angle; }
    TVector3Single DefaultAxis() const
    {
        const TVector4Single d = DefaultValue();
        return {d[0], d[1], d[2]};
    }
    float DefaultAngle() const { return DefaultValue()[3]; }
    // The axis as given, the angle converted from degrees.
    void SetValueDeg(const TVector4Single& value);

    // The point rotated by this rotation; unchanged (with a warning) for a zero axis.
    TVector3Single RotatedPoint(const TVector3Single& point) const;

    using TX3DField::Send;
    void Send(const TVector4Single& value);
};

class TSFString : public TX3DValueField<x3d_values::TStringValue> {
    X3D_FIELD_CLASS(TSFString, TX3DValueField)
    TSFString(TX3DFileItem* parentNode, const std::string& name, const std::string& value)
        : TSFString(&ClassInfo, parentNode, name, true)
    {
        InitValue(value);
    }
    // The attribute text is the value, surrounding double quotes removed with a warning.
    void ParseXmlAttribute(const std::string& text, TX3DReader& reader) override;
    // The encoder writes the quotes.
    TXmlSaveKind XmlValueSaveKind() const override { return xsAttributeOwnQuotes; }
    using TX3DField::Send;
    void Send(const std::string& value);
    std::size_t ValueBytes() const override { return Value().size(); }
};

// An image: width, height, components and one integer per pixel. The image
// is owned; an empty image is written "0 0 1".
class TSFImage : public TX3DSingleField {
    X3D_FIELD_CLASS(TSFImage, TX3DSingleField)
    // Takes ownership of the image (null keeps an empty one).
    TSFImage(TX3DFileItem* parentNode, const std::string& name, std::unique_ptr<TZidariImage> image);

    TZidariImage& Value() const { return *m_value; }
    void SetValue(std::unique_ptr<TZidariImage> image);

    void SaveToStreamValue(TX3DWriter& writer) override;
    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override;
    // Any two images of fields with equal names are equal.
    bool Equals(const TX3DField& second, double equalityEpsilon) const override;
    void AssignValue(const TX3DField& source) override;
    void Assign(const TPersistent& source) override;
    std::size_t ValueBytes() const override { return static_cast<std::size_t>(m_value->Size()); }

private:
    // The value in the classic encoding; errors propagate.
    void ReadImage(TX3DLexer& lexer);

    std::unique_ptr<TZidariImage> m_value = std::make_unique<TRGBImage>();
};

// Up to 32 named flags (VRML 1.0): one name, or names joined by "|" in parentheses.
class TSFBitMask : public TX3DSingleField {
    X3D_FIELD_CLASS(TSFBitMask, TX3DSingleField)
    TSFBitMask(TX3DFileItem* parentNode, const std::string& name, const std::vector<std::string>& flagNames,
               const std::string& noneString, const std::string& allString, std::initializer_list<bool> flags);

    // The name that sets every flag ("" when there is none).
    std::string AllString;
    // The name written when no flag is set.
    std::string NoneString;

    bool Flags(int index) const { return index >= 0 && index < 32 && ((m_flags >> index) & 1u); }
    void SetFlags(int index, bool value);
    int FlagsCount() const { return m_flagNames.Count(); }
    const std::string& FlagNames(int index) const { return m_flagNames.Strings(index); }
    // Every flag 0 .. FlagsCount - 1 equals the value.
    bool AreAllFlags(bool value) const;

    void SaveToStreamValue(TX3DWriter& writer) override;
    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override;
    bool Equals(const TX3DField& second, double equalityEpsilon) const override;
    void AssignValue(const TX3DField& source) override;
    void Assign(const TPersistent& source) override;

private:
    void ParseFlag(TX3DLexer& lexer);

    TZidariStringList m_flagNames;
    std::uint32_t m_flags = 0;
};

// The index of one of the names (VRML 1.0).
class TSFEnum : public TX3DSingleField {
    X3D_FIELD_CLASS(TSFEnum, TX3DSingleField)
    TSFEnum(TX3DFileItem* parentNode, const std::string& name, const std::vector<std::string>& enumNames,
            std::int32_t value);

    std::int32_t Value() const { return m_value; }
    void SetValue(std::int32_t value) { m_value = value; }
    std::int32_t DefaultValue = 0;
    bool DefaultValueExists = false;

    const std::string& EnumNames(int index) const { return m_enumNames.Strings(index); }
    int EnumNamesCount() const { return m_enumNames.Count(); }

    // A value without a name is written as its number.
    void SaveToStreamValue(TX3DWriter& writer) override;
    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override;
    bool EqualsDefaultValue() const override { return DefaultValueExists && DefaultValue == m_value; }
    bool Equals(const TX3DField& second, double equalityEpsilon) const override;
    void AssignValue(const TX3DField& source) override;
    void AssignDefaultValueFromValue() override
    {
        DefaultValue = m_value;
        DefaultValueExists = true;
    }
    void Assign(const TPersistent& source) override;

    using TX3DField::Send;
    void Send(std::int32_t value);

private:
    TZidariStringList m_enumNames;
    std::int32_t m_value = 0;
};
