#pragma once
// The narrow companion of CPlStringW: bytes for narrow file and C-runtime calls,
// text written to files and text-container keys. It carries no encoding tag:
// conversions from CPlStringW give the ANSI code page; other helpers store UTF-8.

#include <functional>
#include <string>

class CPlStringW;

class CPlStringA : public std::string {
public:
    CPlStringA() = default;
    CPlStringA(const CPlStringA&) = default;
    CPlStringA(CPlStringA&&) noexcept = default;
    CPlStringA& operator=(const CPlStringA&) = default;
    CPlStringA& operator=(CPlStringA&&) noexcept = default;

    CPlStringA(const std::string& text) : std::string(text) { }
    CPlStringA(std::string&& text) noexcept : std::string(std::move(text)) { }
    // The bytes before the terminating zero; a null pointer gives the empty text.
    CPlStringA(const char* text);
    // Exactly count bytes.
    CPlStringA(const char* bytes, int count);

    explicit CPlStringA(int value);  // "%i"
    explicit CPlStringA(unsigned value);  // "%u"
    // Encoded in the ANSI code page; unrepresentable characters become one byte each.
    explicit CPlStringA(const CPlStringW& text);

    CPlStringA& Assign(const CPlStringA& other);
    // The source may point into this string's own text; it must not be null.
    CPlStringA& AssignChars(const char* text);
    CPlStringA& Append(const CPlStringA& other);
    CPlStringA Concat(const CPlStringA& other) const;
    void Clear() { clear(); }

    CPlStringA& operator=(const char* text) { return AssignChars(text); }
    CPlStringA& operator+=(const CPlStringA& other) { return Append(other); }
    CPlStringA& operator+=(const char* text);
    CPlStringA& operator+=(char ch);

    bool Equals(const CPlStringA& other) const;
    bool EqualsChars(const char* text) const;
    bool NotEquals(const CPlStringA& other) const { return !Equals(other); }

    const char* CStr() const { return c_str(); }
    int Length() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
    char* CharPtrAt(int index) { return data() + index; }
    const char* CharPtrAt(int index) const { return c_str() + index; }

    int FindChar(char ch, int start = 0) const;

    CPlStringA Left(int count) const;
    CPlStringA Mid(int start, int count = -1) const;

    // Lower case through the ANSI code page's plain case table; stops at the first zero byte.
    CPlStringA Lower() const;

    // printf in the "C" conventions whatever the process locale; the complete text.
    CPlStringA& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // "0x" (lower-case x) and more gives "%x" of the rest, otherwise "%d"; the default
    // when nothing is read.
    int ToInt(int def) const;

    CPlStringA Trim() const;
    CPlStringA ExtractFileTitle() const;
    CPlStringA ExtractExtension() const;

    friend bool operator==(const CPlStringA& a, const CPlStringA& b) { return a.Equals(b); }
    friend bool operator==(const CPlStringA& a, const char* b) { return a.EqualsChars(b); }
    friend bool operator!=(const CPlStringA& a, const CPlStringA& b) { return a.NotEquals(b); }
    friend bool operator!=(const CPlStringA& a, const char* b) { return !a.EqualsChars(b); }
    friend bool operator<(const CPlStringA& a, const CPlStringA& b)
    {
        return static_cast<const std::string&>(a) < static_cast<const std::string&>(b);
    }
    friend CPlStringA operator+(const CPlStringA& a, const CPlStringA& b) { return a.Concat(b); }
    // Mixed with the standard string, so that neither side's operators are ambiguous.
    friend bool operator==(const CPlStringA& a, const std::string& b) { return a.Equals(b); }
    friend bool operator==(const std::string& a, const CPlStringA& b) { return b.Equals(a); }
    friend bool operator!=(const CPlStringA& a, const std::string& b) { return !a.Equals(b); }
    friend bool operator!=(const std::string& a, const CPlStringA& b) { return !b.Equals(a); }
    friend CPlStringA operator+(const CPlStringA& a, const std::string& b) { return a.Concat(b); }
    friend CPlStringA operator+(const std::string& a, const CPlStringA& b) { return CPlStringA(a).Append(b); }
    friend CPlStringA operator+(const CPlStringA& a, const char* b);
    friend CPlStringA operator+(const char* a, const CPlStringA& b);
    friend CPlStringA operator+(const CPlStringA& a, char b);
};

template <> struct std::hash<CPlStringA> {
    size_t operator()(const CPlStringA& text) const noexcept { return std::hash<std::string>()(text); }
};
