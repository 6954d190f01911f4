#include "viewer/engine/x3d/reading/x3d_xml_reader_numbers.h"

#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/reading/x3d_xml_number_scanner.h"
#include "viewer/engine/x3d/reading/x3d_xml_numbers_read_ahead.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace {

// The components of one item.
template <class TItem> auto* Components(TItem& item)
{
    if constexpr (requires { item.Data; })
        return item.Data;
    else
        return &item;
}

template <class TItem> constexpr std::size_t ComponentCount()
{
    if constexpr (requires { TItem::Count; })
        return TItem::Count;
    else
        return 1;
}

// A number as a component, as the item field's parser stores it; false
// where that parser fails or warns (a real or an out-of-range integer in an
// integer field).
template <class T> bool Component(const TScannedNumber& number, T& component)
{
    if constexpr (std::is_same_v<T, std::int32_t>) {
        if (number.Kind != tkInteger || number.Int < INT32_MIN || number.Int > INT32_MAX)
            return false;
        component = static_cast<std::int32_t>(number.Int);
    } else {
        component = static_cast<T>(x3d_xml_numbers::RealValue(number));
    }
    return true;
}

// The items of a list field: the list is sized once from the count of
// numbers, and changes only after its first number has been read.
// angleFactor scales the last component of each item (a rotation's angle).
template <class TField> bool ReadItems(TField& field, std::string_view text, const long double* angleFactor = nullptr)
{
    using TItem = typename TField::TItem;
    using TComponent = std::remove_pointer_t<decltype(Components(std::declval<TItem&>()))>;
    constexpr std::size_t N = ComponentCount<TItem>();
    const std::size_t words = x3d_xml_numbers::CountWords(text);
    if (words % N != 0 || words / N > static_cast<std::size_t>(TGenericStructList<TItem>::MaxCount))
        return false;

    x3d_xml_numbers::TNumberScanner scanner(text);
    TScannedNumber number;
    TComponent component{};
    if (words > 0 && !(scanner.Next(number) && Component(number, component)))
        return false;

    auto& items = field.Items();
    items.SetCount(static_cast<std::int32_t>(words / N));
    TItem* item = items.L();
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0 && !scanner.Next(number))
            return false;
        TComponent& target = Components(item[i / N])[i % N];
        if (angleFactor && i % N == N - 1)
            target = static_cast<TComponent>(x3d_xml_numbers::RealValue(number) * *angleFactor);
        else if (!Component(number, target))
            return false;
    }
    return true;
}

// The items from numbers read ahead, as ReadItems makes them of the same
// text; false, with the field unchanged, where ReadItems would decline.
template <class TField> bool FillItems(TField& field, const TXmlScannedNumbers& scanned, const long double* angleFactor)
{
    using TItem = typename TField::TItem;
    using TComponent = std::remove_pointer_t<decltype(Components(std::declval<TItem&>()))>;
    constexpr std::size_t N = ComponentCount<TItem>();
    const std::size_t words = scanned.Count;
    if (words % N != 0 || words / N > static_cast<std::size_t>(TGenericStructList<TItem>::MaxCount))
        return false;
    if constexpr (std::is_same_v<TComponent, std::int32_t>)
        if (!scanned.AllInt32)
            return false;

    auto& items = field.Items();
    items.SetCount(static_cast<std::int32_t>(words / N));
    TItem* item = items.L();
    const double* values = scanned.Values.get();
    for (std::size_t i = 0; i < words; ++i) {
        TComponent& target = Components(item[i / N])[i % N];
        if (angleFactor && i % N == N - 1)
            target = static_cast<TComponent>(static_cast<long double>(values[i]) * *angleFactor);
        else
            target = static_cast<TComponent>(values[i]);
    }
    return true;
}

template <class TField>
bool ReadNumbers(TField& field, std::string_view text, const TXmlScannedNumbers* scanned,
                 const long double* angleFactor = nullptr)
{
    if (scanned && scanned->Complete && FillItems(field, *scanned, angleFactor))
        return true;
    return ReadItems(field, text, angleFactor);
}

// One field class read in place: the reading declines a field of a derived
// class, whose parser may differ.
template <class TField>
bool ReadAs(TX3DField& field, std::string_view text, const TXmlScannedNumbers* scanned, const TX3DReader& reader)
{
    if (typeid(field) != typeid(TField))
        return false;
    auto& typed = static_cast<TField&>(field);
    if constexpr (std::is_same_v<TField, TMFRotation>)
        return ReadNumbers(typed, text, scanned, &reader.AngleConversionFactor);
    else if constexpr (std::is_same_v<TField, TMFFloat>)
        return !typed.IsAngle && ReadNumbers(typed, text, scanned);
    else
        return ReadNumbers(typed, text, scanned);
}

struct TInPlaceReading {
    TX3DFieldClass FieldClass;
    bool (*Read)(TX3DField& field, std::string_view text, const TXmlScannedNumbers* scanned, const TX3DReader& reader);
};

template <class... TFields> struct TInPlaceReadings {
    static constexpr TInPlaceReading Readings[] = {{&TFields::ClassInfo, &ReadAs<TFields>}...};
    static constexpr TX3DFieldClass Classes[] = {&TFields::ClassInfo...};
};

using TReadings = TInPlaceReadings<TMFInt32, TMFFloat, TMFDouble, TMFTime, TMFVec2f, TMFVec3f, TMFColor, TMFVec4f,
                                   TMFColorRGBA, TMFRotation, TMFVec2d, TMFVec3d>;

}  // namespace

std::span<const TX3DFieldClass> XmlNumbersInPlaceClasses()
{
    return TReadings::Classes;
}

namespace {

// The numbers of the text read ahead, if any were.
const TXmlScannedNumbers* ReadAheadOf(const char* text)
{
    const TXmlNumbersReadAhead* readAhead = TXmlNumbersReadAhead::Current();
    return readAhead ? readAhead->Find(text) : nullptr;
}

bool ReadInPlace(TX3DField& field, std::string_view text, const TXmlScannedNumbers* scanned, const TX3DReader& reader)
{
    // Commas are blanks from VRML 97 on.
    if (reader.Version.Major < 2)
        return false;
    for (const TInPlaceReading& reading : TReadings::Readings)
        if (reading.FieldClass == field.FieldClass())
            return reading.Read(field, text, scanned, reader);
    return false;
}

}  // namespace

bool ReadXmlNumbersInPlace(TX3DField& field, std::string_view text, const TX3DReader& reader)
{
    const TXmlScannedNumbers* scanned = ReadAheadOf(text.data());
    return ReadInPlace(field, text, scanned && scanned->TextSize == text.size() ? scanned : nullptr, reader);
}

void ParseXmlFieldAttribute(TX3DField& field, const char* text, TX3DReader& reader)
{
    // A text read ahead has its length known.
    const TXmlScannedNumbers* scanned = ReadAheadOf(text);
    const std::string_view view = scanned ? std::string_view(text, scanned->TextSize) : std::string_view(text);
    if (!ReadInPlace(field, view, scanned, reader))
        field.ParseXmlAttribute(text, reader);
}
