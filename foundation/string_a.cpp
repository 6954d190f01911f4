#include "foundation/string_a.h"

#include <charconv>

#include "foundation/code_page.h"
#include "foundation/string_w.h"

namespace {

// Decimal text of an integer exactly as "%i" and "%u" write it in the "C" locale.
template <typename T> std::string IntegerText(T value)
{
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace

CPlStringA::CPlStringA(const char* text)
{
    if (text)
        assign(text);
}

CPlStringA::CPlStringA(const char* bytes, int count) : std::string(bytes, count) { }

CPlStringA::CPlStringA(int value) : std::string(IntegerText(value)) { }

CPlStringA::CPlStringA(unsigned value) : std::string(IntegerText(value)) { }

CPlStringA::CPlStringA(const CPlStringW& text) : std::string(WideToAnsi(text)) { }

CPlStringA& CPlStringA::Assign(const CPlStringA& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

CPlStringA& CPlStringA::AssignChars(const char* text)
{
    // std::basic_string::assign handles a source inside its own buffer.
    assign(text);
    return *this;
}

CPlStringA& CPlStringA::Append(const CPlStringA& other)
{
    append(other);
    return *this;
}

CPlStringA CPlStringA::Concat(const CPlStringA& other) const
{
    CPlStringA result;
    result.reserve(size() + other.size());
    result.append(*this).append(other);
    return result;
}

CPlStringA& CPlStringA::operator+=(const char* text)
{
    append(text);
    return *this;
}

CPlStringA& CPlStringA::operator+=(char ch)
{
    push_back(ch);
    return *this;
}

CPlStringA operator+(const CPlStringA& a, const char* b)
{
    CPlStringA result(a);
    result.append(b);
    return result;
}

CPlStringA operator+(const char* a, const CPlStringA& b)
{
    CPlStringA result(a);
    result.append(b);
    return result;
}

CPlStringA operator+(const CPlStringA& a, char b)
{
    CPlStringA result(a);
    result.push_back(b);
    return result;
}

bool CPlStringA::Equals(const CPlStringA& other) const
{
    return static_cast<const std::string&>(*this) == static_cast<const std::string&>(other);
}

bool CPlStringA::EqualsChars(const char* text) const
{
    return static_cast<const std::string&>(*this) == text;
}

int CPlStringA::FindChar(char ch, int start) const
{
    if (start < 0 || start >= Length())
        return -1;
    const size_t index = find(ch, start);
    return index == npos ? -1 : static_cast<int>(index);
}

CPlStringA CPlStringA::Left(int count) const
{
    if (count < 0 || count >= Length())
        return *this;
    return CPlStringA(c_str(), count);
}

CPlStringA CPlStringA::Mid(int start, int count) const
{
    // substr throws std::out_of_range for a start beyond the end.
    return substr(static_cast<size_t>(start), count < 0 ? npos : static_cast<size_t>(count));
}
