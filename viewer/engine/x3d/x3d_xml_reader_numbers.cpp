#include "viewer/engine/x3d/x3d_xml_reader_numbers.h"

#include "viewer/engine/x3d/x3d_lexer_numbers.h"
#include "viewer/engine/x3d/x3d_multi_fields.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace {

// The blanks of the lexer from VRML 97 on: commas are blanks too.
struct TBlankTable {
    bool Contains[256] = {};
};

constexpr TBlankTable MakeBlankTable()
{
    TBlankTable t;
    for (unsigned char c : {' ', '\t', '\n', '\r', ','})
        t.Contains[c] = true;
    return t;
}

constexpr TBlankTable Blanks = MakeBlankTable();

bool IsBlank(char c) { return Blanks.Contains[static_cast<unsigned char>(c)]; }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The count of blank-separated runs of the text.
std::size_t CountWords(std::string_view text)
{
    std::size_t count = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool blank = IsBlank(c);
        count += static_cast<std::size_t>(!blank && !inWord);
        inWord = !blank;
    }
    return count;
}

// A number's value as a float field reads it (an integer's too, -0 keeping its sign).
long double RealValue(const TScannedNumber& number)
{
    if (number.Kind == tkInteger) return number.IntIsNegativeZero ? -0.0L : static_cast<long double>(number.Int);
    return number.Real;
}

// Whether a number token starting at p has a digit before its exponent, as
// every number the lexer reads has.
bool HasMantissaDigit(const char* p, const char* end)
{
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p < end && *p == '.') ++p;
    return p < end && IsDigitChar(*p);
}

// Reads the plain numbers of a text one by one with the lexer's own number
// scan: the same token extent, the same conversions.
class TNumberScanner {
public:
    explicit TNumberScanner(std::string_view text) : m_next(text.data()), m_end(text.data() + text.size()) {}

    // The next number; false at anything else, a number not followed by a
    // blank, or one the lexer's scan declines (hexadecimal, a failed
    // conversion).
    bool Next(TScannedNumber& number)
    {
        const char* p = m_next;
        while (p < m_end && IsBlank(*p)) ++p;
        if (!HasMantissaDigit(p, m_end)) return false;
        std::size_t length = ScanClassicNumber(std::string_view(p, static_cast<std::size_t>(m_end - p)), number);
        if (length == 0) length = ScanLastNumber(p, number);
        if (length == 0 || (p + length < m_end && !IsBlank(p[length]))) return false;
        m_next = p + length;
        return true;
    }

private:
    // A token running to the end of the text, which the scan takes for one
    // that may go on: scanned again from a copy ended by a blank.
    std::size_t ScanLastNumber(const char* p, TScannedNumber& scanned) const
    {
        if (std::find_if(p, m_end, IsBlank) != m_end) return 0;
        std::string ended(p, m_end);
        ended += ' ';
        return ScanClassicNumber(ended, scanned);
    }

    const char* m_next;
    const char* m_end;
};

// The components of one item.
template <class TItem>
auto* Components(TItem& item)
{
    if constexpr (requires { item.Data; })
        return item.Data;
    else
        return &item;
}

template <class TItem>
constexpr std::size_t ComponentCount()
{
    if constexpr (requires { TItem::Count; })
        return TItem::Count;
    else
        return 1;
}

// A number as a component, as the item field's parser stores it; false
// where that parser fails or warns (a real or an out-of-range integer in an
// integer field).
template <class T>
bool Component(const TScannedNumber& number, T& component)
{
    if constexpr (std::is_same_v<T, std::int32_t>) {
        if (number.Kind != tkInteger || number.Int < INT32_MIN || number.Int > INT32_MAX) return false;
        component = static_cast<std::int32_t>(number.Int);
    } else {
        component = static_cast<T>(RealValue(number));
    }
    return true;
}

// The items of a list field: the list is sized once from the count of
// numbers, and changes only after its first number has been read.
// angleFactor scales the last component of each item (a rotation's angle).
template <class TField>
bool ReadItems(TField& field, std::string_view text, const long double* angleFactor = nullptr)
{
    using TItem = typename TField::TItem;
    using TComponent = std::remove_pointer_t<decltype(Components(std::declval<TItem&>()))>;
    constexpr std::size_t N = ComponentCount<TItem>();
    const std::size_t words = CountWords(text);
    if (words % N != 0 || words / N > static_cast<std::size_t>(TGenericStructList<TItem>::MaxCount)) return false;

    TNumberScanner scanner(text);
    TScannedNumber number;
    TComponent component{};
    if (words > 0 && !(scanner.Next(number) && Component(number, component))) return false;

    auto& items = field.Items();
    items.SetCount(static_cast<std::int32_t>(words / N));
    TItem* item = items.L();
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0 && !scanner.Next(number)) return false;
        TComponent& target = Components(item[i / N])[i % N];
        if (angleFactor && i % N == N - 1)
            target = static_cast<TComponent>(RealValue(number) * *angleFactor);
        else if (!Component(number, target))
            return false;
    }
    return true;
}

// One field class read in place: the reading declines a field of a derived
// class, whose parser may differ.
template <class TField>
bool ReadAs(TX3DField& field, std::string_view text, const TX3DReader& reader)
{
    if (typeid(field) != typeid(TField)) return false;
    auto& typed = static_cast<TField&>(field);
    if constexpr (std::is_same_v<TField, TMFRotation>)
        return ReadItems(typed, text, &reader.AngleConversionFactor);
    else if constexpr (std::is_same_v<TField, TMFFloat>)
        return !typed.IsAngle && ReadItems(typed, text);
    else
        return ReadItems(typed, text);
}

struct TInPlaceReading {
    TX3DFieldClass FieldClass;
    bool (*Read)(TX3DField& field, std::string_view text, const TX3DReader& reader);
};

template <class... TFields>
struct TInPlaceReadings {
    static constexpr TInPlaceReading Readings[] = {{&TFields::ClassInfo, &ReadAs<TFields>}...};
    static constexpr TX3DFieldClass Classes[] = {&TFields::ClassInfo...};
};

using TReadings = TInPlaceReadings<TMFInt32, TMFFloat, TMFDouble, TMFTime, TMFVec2f, TMFVec3f, TMFColor, TMFVec4f,
                                   TMFColorRGBA, TMFRotation, TMFVec2d, TMFVec3d>;

}  // namespace

std::span<const TX3DFieldClass> XmlNumbersInPlaceClasses() { return TReadings::Classes; }

bool ReadXmlNumbersInPlace(TX3DField& field, std::string_view text, const TX3DReader& reader)
{
    // Commas are blanks from VRML 97 on.
    if (reader.Version.Major < 2) return false;
    for (const TInPlaceReading& reading : TReadings::Readings)
        if (reading.FieldClass == field.FieldClass()) return reading.Read(field, text, reader);
    return false;
}

void ParseXmlFieldAttribute(TX3DField& field, const char* text, TX3DReader& reader)
{
    if (!ReadXmlNumbersInPlace(field, text, reader)) field.ParseXmlAttribute(text, reader);
}
