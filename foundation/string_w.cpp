#include "foundation/string_w.h"

#include <charconv>

#include "foundation/code_page.h"
#include "foundation/string_a.h"

namespace {

// Decimal text of an integer exactly as "%hd", "%i" and "%u" write it in the "C" locale.
template <typename T> std::u16string WideIntegerText(T value)
{
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, end);
}

}  // namespace

CPlStringW::CPlStringW(const char16_t* text)
{
    if (text)
        assign(text);
}

CPlStringW::CPlStringW(const char16_t* units, int count) : std::u16string(units, count) { }

CPlStringW::CPlStringW(short value) : std::u16string(WideIntegerText(value)) { }

CPlStringW::CPlStringW(int value) : std::u16string(WideIntegerText(value)) { }

CPlStringW::CPlStringW(unsigned value) : std::u16string(WideIntegerText(value)) { }

CPlStringW::CPlStringW(double value)
{
    SetDouble(value, -1);
}

CPlStringW::CPlStringW(const CPlStringA& text) : std::u16string(AnsiToWide(text)) { }

CPlStringW& CPlStringW::Assign(const CPlStringW& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

CPlStringW& CPlStringW::AssignChars(const char16_t* text)
{
    // std::basic_string::assign handles a source inside its own buffer.
    assign(text);
    return *this;
}

CPlStringW& CPlStringW::Append(const CPlStringW& other)
{
    append(other);
    return *this;
}

CPlStringW CPlStringW::Concat(const CPlStringW& other) const
{
    CPlStringW result;
    result.reserve(size() + other.size());
    result.append(*this).append(other);
    return result;
}

CPlStringW& CPlStringW::operator+=(const char16_t* text)
{
    append(text);
    return *this;
}

CPlStringW& CPlStringW::operator+=(char16_t ch)
{
    push_back(ch);
    return *this;
}

CPlStringW operator+(const CPlStringW& a, const char16_t* b)
{
    CPlStringW result(a);
    result.append(b);
    return result;
}

CPlStringW operator+(const char16_t* a, const CPlStringW& b)
{
    CPlStringW result(a);
    result.append(b);
    return result;
}

CPlStringW operator+(const CPlStringW& a, char16_t b)
{
    CPlStringW result(a);
    result.push_back(b);
    return result;
}

bool CPlStringW::Equals(const CPlStringW& other) const
{
    return static_cast<const std::u16string&>(*this) == static_cast<const std::u16string&>(other);
}

bool CPlStringW::EqualsChars(const char16_t* text) const
{
    return static_cast<const std::u16string&>(*this) == text;
}

bool CPlStringW::EqualsNoCase(const CPlStringW& other) const
{
    return Upper().Equals(other.Upper());
}

int CPlStringW::Compare(const CPlStringW& first, const CPlStringW& second)
{
    // char16_t is unsigned, so the standard comparison orders units as unsigned values.
    const int order = static_cast<const std::u16string&>(first).compare(second);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CPlStringW::FindChar(char16_t ch, int start) const
{
    if (start < 0 || start >= Length())
        return -1;
    const size_t index = find(ch, start);
    return index == npos ? -1 : static_cast<int>(index);
}

int CPlStringW::Find(const char16_t* text, int start) const
{
    if (start < 0 || start > Length())
        return -1;
    const size_t index = find(text, start);
    return index == npos ? -1 : static_cast<int>(index);
}

CPlStringW CPlStringW::Left(int count) const
{
    if (count < 0 || count >= Length())
        return *this;
    return CPlStringW(c_str(), count);
}

CPlStringW CPlStringW::Mid(int start, int count) const
{
    // substr throws std::out_of_range for a start beyond the end.
    return substr(static_cast<size_t>(start), count < 0 ? npos : static_cast<size_t>(count));
}
