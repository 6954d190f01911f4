// The multiple-value field classes: MFBool, MFInt32, MFFloat, MFVec3f,
// MFString and the rest. Items live in one contiguous typed list (Items)
// and are read and printed one by one through the single-value class of
// their kind; all classes share one template over list and item class.
#pragma once

#include "viewer/engine/base/vector_lists.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

namespace x3d_list_ops {

template <class T> inline const T& Get(const TZidariValueList<T>& list, std::int32_t i)
{
    return list.L()[i];
}
template <class T> inline void Set(TZidariValueList<T>& list, std::int32_t i, const T& v)
{
    list.L()[i] = v;
}
template <class T> inline void Add(TZidariValueList<T>& list, const T& v)
{
    list.Add(v);
}
template <class T> inline void Reserve(TZidariValueList<T>& list, std::int32_t capacity)
{
    if (list.Capacity() < capacity)
        list.SetCapacity(capacity);
}

inline const std::string& Get(const TZidariStringList& list, std::int32_t i)
{
    return list.Strings(i);
}
inline void Set(TZidariStringList& list, std::int32_t i, const std::string& v)
{
    list.SetStrings(i, v);
}
inline void Add(TZidariStringList& list, const std::string& v)
{
    list.Add(v);
}
inline void Reserve(TZidariStringList&, std::int32_t) { }

}  // namespace x3d_list_ops

// A multiple-value field whose items are values of TItemField's kind, kept in a TList.
template <class TList, class TItemField> class TX3DValueMultField : public TX3DSimpleMultField {
public:
    using TTraits = typename TItemField::TTraits;
    using TItem = typename TTraits::TValue;
    using TItemList = TList;

    // 0: the default is the empty list, 1: the list of DefaultValue alone,
    // -1: not remembered. Held by the row the field shares with the others
    // of its class table row, unless the field keeps one of its own.
    std::int32_t DefaultValuesCount() const
    {
        const TX3DValueMultField* d = DefaultItemsField();
        return d ? d->Count() : -1;
    }
    // The item of a default of one item, else the zero value.
    TItem DefaultValue() const
    {
        const TX3DValueMultField* d = DefaultItemsField();
        return d && d->Count() == 1 ? d->Item(0) : TItem{};
    }

    // The field keeps ownership; setting copies the values.
    TList& Items() { return m_items; }
    const TList& Items() const { return m_items; }
    void SetItems(const TList& items) { m_items.Assign(items); }
    const TItem& Item(std::int32_t index) const { return x3d_list_ops::Get(m_items, index); }

    TX3DFieldClass ItemClass() const override { return &TItemField::ClassInfo; }
    std::int32_t Count() const override { return m_items.Count(); }
    std::size_t ValueBytes() const override
    {
        std::size_t bytes = static_cast<std::size_t>(Count()) * sizeof(TItem);
        if constexpr (std::is_same_v<TItem, std::string>)
            for (std::int32_t i = 0; i < Count(); ++i)
                bytes += Item(i).size();
        return bytes;
    }
    void SetCount(std::int32_t value) override { m_items.SetCount(value); }

    bool EqualsDefaultValue() const override
    {
        const TX3DValueMultField* d = DefaultItemsField();
        return d && d->Count() == Count() && (Count() == 0 || TTraits::Exact(Item(0), d->Item(0)));
    }
    bool Equals(const TX3DField& second, double equalityEpsilon) const override
    {
        if (!TX3DSimpleMultField::Equals(second, equalityEpsilon))
            return false;
        const auto* s = X3DCastLike(*this, second);
        if (!s)
            return false;
        for (std::int32_t i = 0; i < Count(); ++i)
            if (!TTraits::Equal(Item(i), s->Item(i), equalityEpsilon))
                return false;
        return true;
    }
    void AssignValue(const TX3DField& source) override
    {
        const auto* s = X3DCastLike(*this, source);
        if (!s)
            RaiseAssignInvalidClass(source);
        TX3DSimpleMultField::AssignValue(source);
        m_items.Assign(s->m_items);
    }
    // Only an empty list or one of one item is remembered.
    void AssignDefaultValueFromValue() override
    {
        if (Count() > 1) {
            ForgetDefault();
            return;
        }
        if (EqualsDefaultValue())
            return;
        auto& d = static_cast<TX3DValueMultField&>(OwnDefaultField());
        d.m_items.Assign(m_items);
    }
    void AssignLerp(double a, const TX3DField& value1, const TX3DField& value2) override
    {
        if constexpr (TTraits::CanLerp) {
            const auto* v1 = dynamic_cast<const TX3DValueMultField*>(&value1);
            const auto* v2 = dynamic_cast<const TX3DValueMultField*>(&value2);
            if (!v1 || !v2)
                throw EInvalidCast("Invalid type cast");
            v1->CheckCountEqual(*v2);
            const std::int32_t count = v1->Count();
            SetCount(count);
            for (std::int32_t i = 0; i < count; ++i)
                x3d_list_ops::Set(m_items, i, TTraits::Lerp(a, v1->Item(i), v2->Item(i)));
        }
    }
    bool CanAssignLerp() const override { return TTraits::CanLerp; }
    void RawItemsAdd(const TX3DSingleField& item) override
    {
        x3d_list_ops::Add(m_items, static_cast<const TItemField&>(item).Value());
    }
    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override
    {
        if constexpr (ItemsParsePlainly) {
            // No item field: the numbers of big lists go straight into the list.
            TItem item{};
            ParseClassicItems(lexer, [&] {
                if constexpr (ReadAheadNumbersPerItem() > 0)
                    if (ParseReadAheadItems(lexer))
                        return;
                TTraits::Parse(item, lexer, reader);
                x3d_list_ops::Add(m_items, item);
            });
        } else {
            TX3DSimpleMultField::ParseValue(lexer, reader);
        }
    }
    std::string RawItemToString(std::int32_t itemIndex, TX3DEncoding encoding) const override
    {
        return TTraits::ItemToString(Item(itemIndex), encoding);
    }
    void Assign(const TPersistent& source) override
    {
        const auto* s = X3DCastLike(*this, source);
        if (!s) {
            TX3DSimpleMultField::Assign(source);
            return;
        }
        m_items.Assign(s->m_items);
        AssignCommon(*s);
    }

protected:
    // The undefined form: no items, the default not remembered.
    TX3DValueMultField(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name, bool exposed)
        : TX3DSimpleMultField(fieldClass, parentNode, name, exposed)
    {
    }
    // The items given at construction, which become the default.
    TX3DValueMultField(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name,
                       std::span<const TItem> items)
        : TX3DValueMultField(fieldClass, parentNode, name, true)
    {
        for (const TItem& item : items)
            x3d_list_ops::Add(m_items, item);
        AssignDefaultValueFromValue();
    }
    void RawItemsReserve(std::int32_t capacity) override { x3d_list_ops::Reserve(m_items, capacity); }

    // The item at the index, or (with a warning) the neutral value.
    TItem SafeItemOr(std::int32_t index, const TItem& neutral)
    {
        if (index >= 0 && index < Count())
            return Item(index);
        WarnInvalidIndex(index, Count());
        return neutral;
    }

    TList m_items;

private:
    // Fields of this class or of one assigned to it hold the default, of at most one item.
    const TX3DValueMultField* DefaultItemsField() const
    {
        return static_cast<const TX3DValueMultField*>(DefaultField());
    }
    // The numbers of an item that the value kind takes from the lexer's
    // numbers read ahead; 0 when it parses each item itself.
    static constexpr int ReadAheadNumbersPerItem()
    {
        if constexpr (requires { TTraits::ReadAheadNumbers; })
            return TTraits::ReadAheadNumbers;
        else
            return 0;
    }
    // Adds the items whose numbers the lexer has read ahead, as parsing them
    // one by one would, up to the first the value kind declines; leaves a
    // number for the current token. False when none was added.
    bool ParseReadAheadItems(TX3DLexer& lexer)
    {
        constexpr std::size_t perItem = ReadAheadNumbersPerItem();
        const std::span<const TReadAheadNumber> numbers = lexer.ReadAheadNumbersFromCurrent();
        const std::size_t items = numbers.empty() ? 0 : (numbers.size() - 1) / perItem;
        if (items == 0)
            return false;
        // Room for every item of the run (the last number comes one by one)
        // at once; doubling still, for a list of many runs.
        const std::size_t capacity = static_cast<std::size_t>(m_items.Capacity());
        const std::size_t room = static_cast<std::size_t>(Count()) + (numbers.size() + perItem - 1) / perItem;
        if (room > capacity)
            x3d_list_ops::Reserve(m_items,
                                  static_cast<std::int32_t>(std::min<std::size_t>(
                                      std::max(room, 2 * capacity), static_cast<std::size_t>(INT32_MAX))));
        std::size_t added = 0;
        TItem item{};
        for (; added < items && TTraits::FromReadAhead(numbers.data() + added * perItem, item); ++added)
            x3d_list_ops::Add(m_items, item);
        if (added == 0)
            return false;
        lexer.SkipReadAheadNumbers(added * perItem);
        return true;
    }
    // The item class stores what its value kind parses, with no rule of its
    // own (as every vector and matrix class, and a fresh SFLong), and no
    // list class makes its items otherwise (TMFFloat does).
    static constexpr bool ItemsParsePlainly =
        std::is_base_of_v<TX3DPlainValueField<TTraits>, TItemField> || std::is_same_v<TItemField, TSFLong>;
};

// The public construction of a multiple-value class: from initial items
// (which become the default) or undefined.
#define X3D_MULTI_FIELD_CLASS(Class, Parent)                                                                           \
    X3D_FIELD_CLASS(Class, Parent)                                                                                     \
    Class(TX3DFileItem* parentNode, const std::string& name, std::initializer_list<TItem> items)                       \
        : Parent(&ClassInfo, parentNode, name, std::span<const TItem>(items.begin(), items.size()))                    \
    {                                                                                                                  \
    }                                                                                                                  \
    Class(TX3DFileItem* parentNode, const std::string& name, std::span<const TItem> items)                             \
        : Parent(&ClassInfo, parentNode, name, items)                                                                  \
    {                                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    Class(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name, std::span<const TItem> items)  \
        : Parent(fieldClass, parentNode, name, items)                                                                  \
    {                                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
public:

class TMFBool : public TX3DValueMultField<TBooleanList, TSFBool> {
    X3D_MULTI_FIELD_CLASS(TMFBool, TX3DValueMultField)
};

class TMFLong : public TX3DValueMultField<TLongIntList, TSFLong> {
    X3D_MULTI_FIELD_CLASS(TMFLong, TX3DValueMultField)
    // End a line after every negative item (the -1 separators of index lists).
    bool LineBreakAfterNegative = false;
    std::int32_t WrongVertexIndexWarnings = 0;

    bool SaveToStreamDoNewLineAfterRawItem(std::int32_t itemIndex) const override
    {
        return LineBreakAfterNegative && Item(itemIndex) < 0;
    }
    std::int32_t SafeItem(std::int32_t index) { return SafeItemOr(index, 0); }
    // An index past the coordinates: at most 9 warnings and one notice per field.
    void WarnWrongVertexIndex(const std::string& nodeTypeName, std::int32_t vertexNum, std::int32_t coordCount);
    using TX3DField::Send;
    virtual void Send(std::span<const std::int32_t> values);
};

class TMFInt32 : public TMFLong {
    X3D_MULTI_FIELD_CLASS(TMFInt32, TMFLong)
    using TX3DField::Send;
    void Send(std::span<const std::int32_t> values) override;
};

class TMFFloat : public TX3DValueMultField<TSingleList, TSFFloat> {
    X3D_MULTI_FIELD_CLASS(TMFFloat, TX3DValueMultField)
    // Every item is an angle, scaled by the file's UNIT angle factor.
    bool IsAngle = false;
    TX3DSingleField* CreateItemBeforeParse() override;
    bool SaveToStreamDoNewLineAfterRawItem(std::int32_t) const override { return false; }
    float SafeItem(std::int32_t index) { return SafeItemOr(index, 0.0f); }
};

class TMFDouble : public TX3DValueMultField<TDoubleList, TSFDouble> {
    X3D_MULTI_FIELD_CLASS(TMFDouble, TX3DValueMultField)
    bool SaveToStreamDoNewLineAfterRawItem(std::int32_t) const override { return false; }
};

class TMFTime : public TMFDouble {
    X3D_MULTI_FIELD_CLASS(TMFTime, TMFDouble)
};

class TMFVec2f : public TX3DValueMultField<TVector2SingleList, TSFVec2f> {
    X3D_MULTI_FIELD_CLASS(TMFVec2f, TX3DValueMultField)
    TVector2Single SafeItem(std::int32_t index) { return SafeItemOr(index, TVector2Single{0, 0}); }
    using TX3DField::Send;
    void Send(std::span<const TVector2Single> values);
};

class TMFVec3f : public TX3DValueMultField<TVector3SingleList, TSFVec3f> {
    X3D_MULTI_FIELD_CLASS(TMFVec3f, TX3DValueMultField)
    TVector3Single SafeItem(std::int32_t index) { return SafeItemOr(index, TVector3Single{0, 0, 0}); }
    using TX3DField::Send;
    virtual void Send(std::span<const TVector3Single> values);
};

class TMFColor : public TMFVec3f {
    X3D_MULTI_FIELD_CLASS(TMFColor, TMFVec3f)
    using TX3DField::Send;
    void Send(std::span<const TVector3Single> values) override;
};

class TMFVec4f : public TX3DValueMultField<TVector4SingleList, TSFVec4f> {
    X3D_MULTI_FIELD_CLASS(TMFVec4f, TX3DValueMultField)
    TVector4Single SafeItem(std::int32_t index) { return SafeItemOr(index, TVector4Single{0, 0, 0, 1}); }
    using TX3DField::Send;
    virtual void Send(std::span<const TVector4Single> values);
};

class TMFColorRGBA : public TMFVec4f {
    X3D_MULTI_FIELD_CLASS(TMFColorRGBA, TMFVec4f)
    using TX3DField::Send;
    void Send(std::span<const TVector4Single> values) override;
};

class TMFVec2d : public TX3DValueMultField<TVector2DoubleList, TSFVec2d> {
    X3D_MULTI_FIELD_CLASS(TMFVec2d, TX3DValueMultField)
};

class TMFVec3d : public TX3DValueMultField<TVector3DoubleList, TSFVec3d> {
    X3D_MULTI_FIELD_CLASS(TMFVec3d, TX3DValueMultField)
};

class TMFVec4d : public TX3DValueMultField<TVector4DoubleList, TSFVec4d> {
    X3D_FIELD_CLASS(TMFVec4d, TX3DValueMultField)
};

// Items are (axis x, y, z, angle in radians).
class TMFRotation : public TX3DValueMultField<TVector4SingleList, TSFRotation> {
    X3D_MULTI_FIELD_CLASS(TMFRotation, TX3DValueMultField)
};

class TMFString : public TX3DValueMultField<TZidariStringList, TSFString> {
    X3D_MULTI_FIELD_CLASS(TMFString, TX3DValueMultField)
    // An attribute that is no list of quoted strings becomes one item, with a warning.
    void ParseXmlAttribute(const std::string& text, TX3DReader& reader) override;
    TXmlSaveKind XmlValueSaveKind() const override { return xsAttributeOwnQuotes; }
    // In XML the items are enclosed in single quotes.
    void SaveToStreamValue(TX3DWriter& writer) override;
};

class TMFMatrix3f : public TX3DValueMultField<TMatrix3SingleList, TSFMatrix3f> {
    X3D_MULTI_FIELD_CLASS(TMFMatrix3f, TX3DValueMultField)
    TMatrix3Single SafeItem(std::int32_t index);
};

class TMFMatrix3d : public TX3DValueMultField<TMatrix3DoubleList, TSFMatrix3d> {
    X3D_FIELD_CLASS(TMFMatrix3d, TX3DValueMultField)
};

class TMFMatrix4f : public TX3DValueMultField<TMatrix4SingleList, TSFMatrix4f> {
    X3D_MULTI_FIELD_CLASS(TMFMatrix4f, TX3DValueMultField)
    TMatrix4Single SafeItem(std::int32_t index) { return SafeItemOr(index, IdentityMatrix4Single); }
};

class TMFMatrix4d : public TX3DValueMultField<TMatrix4DoubleList, TSFMatrix4d> {
    X3D_FIELD_CLASS(TMFMatrix4d, TX3DValueMultField)
};
