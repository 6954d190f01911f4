#include "viewer/engine/x3d/x3d_xml_reader_numbers.h"

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/x3d/x3d_multi_fields.h"

#include <charconv>
#include <cstdint>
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

// The powers of ten that doubles hold exactly, and the largest mantissa
// they hold exactly: a decimal within both converts with one division.
constexpr std::size_t ExactPowersOf10 = 23;
constexpr double PowersOf10[ExactPowersOf10] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t MaxExactMantissa = std::uint64_t(1) << 53;

// One number of the text with the kind and value the lexer gives it.
struct TNumber {
    bool IsInteger = false;
    std::int64_t Int = 0;
    // The value as a float field reads it (an integer's too, -0 keeping its sign).
    long double Real = 0;
};

// Reads the plain numbers of a text one by one, as the lexer's in-place
// number reading does: the same token extent, the same conversions.
class TNumberScanner {
public:
    explicit TNumberScanner(std::string_view text) : m_next(text.data()), m_end(text.data() + text.size()) {}

    // The next number; false at anything else, a number not followed by a
    // blank, or one the lexer would not read in place (hexadecimal, more
    // than 18 digits of an integer, a failed conversion).
    bool Next(TNumber& number)
    {
        const char* p = m_next;
        while (p < m_end && IsBlank(*p)) ++p;
        if (p == m_end) return false;
        const char* const start = p;
        const bool negative = *p == '-';
        if (*p == '+' || negative) ++p;
        const char* const digitsStart = p;
        std::uint64_t magnitude = 0;
        while (p < m_end && IsDigitChar(*p)) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p++ - '0');
        const std::size_t integerDigits = static_cast<std::size_t>(p - digitsStart);
        std::uint64_t mantissa = magnitude;
        std::size_t fractionDigits = 0;
        bool isFloat = false;
        bool hasExponent = false;
        if (p < m_end && *p == '.') {
            const char* const fraction = ++p;
            while (p < m_end && IsDigitChar(*p)) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
            fractionDigits = static_cast<std::size_t>(p - fraction);
            isFloat = true;
        }
        const std::size_t mantissaDigits = integerDigits + fractionDigits;
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            // The byte after the "e" belongs to the exponent, whatever it is.
            if (m_end - p < 2) return false;
            p += 2;
            while (p < m_end && IsDigitChar(*p)) ++p;
            isFloat = hasExponent = true;
        }
        if (mantissaDigits == 0 || (p < m_end && !IsBlank(*p))) return false;
        m_next = p;

        const std::string_view text(start, static_cast<std::size_t>(p - start));
        if (!isFloat) {
            if (integerDigits > 18) return false;
            number.IsInteger = true;
            number.Int = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
            number.Real = number.Int == 0 && negative ? -0.0L : static_cast<long double>(number.Int);
            return true;
        }
        number.IsInteger = false;
        if (!hasExponent && mantissaDigits <= 19 && mantissa <= MaxExactMantissa && fractionDigits < ExactPowersOf10) {
            // Both operands are exact doubles, so the one rounding of the
            // division gives the correctly rounded value, as from_chars does.
            const double value = static_cast<double>(mantissa) / PowersOf10[fractionDigits];
            number.Real = negative ? -value : value;
            return true;
        }
        if (!hasExponent) {
            // from_chars takes the "-" but not a "+".
            const char* first = text.data() + (text[0] == '+' ? 1 : 0);
            double value;
            const auto result = std::from_chars(first, p, value, std::chars_format::fixed);
            if (result.ec == std::errc() && result.ptr == p) {
                number.Real = value;
                return true;
            }
        }
        return TryStrToFloat(text, number.Real);
    }

private:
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
bool Component(const TNumber& number, T& component)
{
    if constexpr (std::is_same_v<T, std::int32_t>) {
        if (!number.IsInteger || number.Int < INT32_MIN || number.Int > INT32_MAX) return false;
        component = static_cast<std::int32_t>(number.Int);
    } else {
        component = static_cast<T>(number.Real);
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
    TNumber number;
    TComponent component{};
    if (words > 0 && !(scanner.Next(number) && Component(number, component))) return false;

    auto& items = field.Items();
    items.SetCount(static_cast<std::int32_t>(words / N));
    TItem* item = items.L();
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0 && !scanner.Next(number)) return false;
        TComponent& target = Components(item[i / N])[i % N];
        if (angleFactor && i % N == N - 1)
            target = static_cast<TComponent>(number.Real * *angleFactor);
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
