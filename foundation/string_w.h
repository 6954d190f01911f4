#pragma once
// The plan editor's text type: UTF-16 code units in a standard wide string,
// with the operations the portable code uses on names, paths, keys and values.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/format_settings.h"  // EConvertError, raised by ToDouble

class CPlStringA;

class CPlStringW : public std::u16string {
public:
    CPlStringW() = default;
    CPlStringW(const CPlStringW&) = default;
    CPlStringW(CPlStringW&&) noexcept = default;
    CPlStringW& operator=(const CPlStringW&) = default;
    CPlStringW& operator=(CPlStringW&&) noexcept = default;

    CPlStringW(const std::u16string& text) : std::u16string(text) { }
    CPlStringW(std::u16string&& text) noexcept : std::u16string(std::move(text)) { }
    // The units before the terminating zero; a null pointer gives the empty text.
    CPlStringW(const char16_t* text);
    // Exactly count units, zeros included (pieces cut out of a read buffer).
    CPlStringW(const char16_t* units, int count);

    explicit CPlStringW(char16_t ch) : std::u16string(1, ch) { }
    explicit CPlStringW(short value);  // "%hd"
    explicit CPlStringW(int value);  // "%i"
    explicit CPlStringW(unsigned value);  // "%u"
    // The user-facing text of the value (SetDouble with digit count -1).
    explicit CPlStringW(double value);
    // Decoded from the ANSI code page.
    explicit CPlStringW(const CPlStringA& text);

    // Assignment and concatenation.
    CPlStringW& Assign(const CPlStringW& other);
    // The source may point into this string's own text; it must not be null.
    CPlStringW& AssignChars(const char16_t* text);
    CPlStringW& Append(const CPlStringW& other);
    CPlStringW Concat(const CPlStringW& other) const;
    void Clear() { clear(); }

    CPlStringW& operator=(const char16_t* text) { return AssignChars(text); }
    CPlStringW& operator+=(const CPlStringW& other) { return Append(other); }
    CPlStringW& operator+=(const char16_t* text);
    CPlStringW& operator+=(char16_t ch);

    // Comparison: exact unit by unit, no locale.
    bool Equals(const CPlStringW& other) const;
    bool EqualsChars(const char16_t* text) const;
    bool NotEquals(const CPlStringW& other) const { return !Equals(other); }
    // Both sides mapped by Upper, then compared exactly.
    bool EqualsNoCase(const CPlStringW& other) const;
    // -1, 0 or 1 exactly: units compared as unsigned 16-bit values, a proper prefix is smaller.
    static int Compare(const CPlStringW& first, const CPlStringW& second);
    bool Less(const CPlStringW& other) const { return Compare(*this, other) < 0; }

    // Access. Indexes run from 0 to the length (the length gives the terminating zero); unchecked.
    const char16_t* CStr() const { return c_str(); }
    int Length() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
    char16_t CharAt(int index) const { return c_str()[index]; }
    char16_t* CharPtrAt(int index) { return data() + index; }
    const char16_t* CharPtrAt(int index) const { return c_str() + index; }

    // Search: index into the whole text, or -1.
    int FindChar(char16_t ch, int start = 0) const;
    // An empty text is found at start when start does not exceed the length.
    int Find(const char16_t* text, int start = 0) const;

    // Substrings. A negative count means the whole text (Left) or up to the end (Mid).
    CPlStringW Left(int count) const;
    CPlStringW Mid(int start, int count = -1) const;

    // Case mapping by the plain per-unit case table, independent of the process locale;
    // stops at the first zero unit.
    CPlStringW Lower() const;
    CPlStringW Upper() const;

    // printf-style formatting in the "C" conventions whatever the process locale.
    // "%s" takes const char16_t* ("%hs" a narrow const char* in the ANSI code page),
    // "%c" a char16_t; numbers as the narrow C formatter writes them.
    CPlStringW& Format(const char16_t* format, ...);
    // The user-facing text of a number: digits < 0 gives the general form with 15
    // significant digits; digits >= 0 the grouped fixed form with 7 significant digits
    // and that many decimals. Uses the user's separators (CPlFormatSettings).
    CPlStringW& SetDouble(double value, int digits);
    // Upper-case hexadecimal with at least digits digits; prefix puts "0x" in front.
    static CPlStringW FormatHex(uint32_t value, int digits, bool prefix = false);

    // Reading numbers. ToInt: "0x" (lower-case x) and more gives "%x" of the rest,
    // otherwise "%d" of the text; the default when nothing is read.
    int ToInt(int def) const;
    bool ToBool(bool def) const;
    // The whole text in the user's notation; throws EConvertError otherwise.
    double ToDouble() const;

    // Editing and paths ("/" is the only separator).
    CPlStringW Trim() const;
    CPlStringW ReplaceAll(const char16_t* search, const char16_t* replacement) const;
    CPlStringW BackslashesToSlashes() const;
    CPlStringW ExtractFolder() const;
    CPlStringW ExtractFileName() const;
    CPlStringW ExtractFileTitle() const;
    CPlStringW ExtractExtension() const;

    friend bool operator==(const CPlStringW& a, const CPlStringW& b) { return a.Equals(b); }
    friend bool operator==(const CPlStringW& a, const char16_t* b) { return a.EqualsChars(b); }
    friend bool operator!=(const CPlStringW& a, const CPlStringW& b) { return a.NotEquals(b); }
    friend bool operator!=(const CPlStringW& a, const char16_t* b) { return !a.EqualsChars(b); }
    friend bool operator<(const CPlStringW& a, const CPlStringW& b) { return a.Less(b); }
    friend CPlStringW operator+(const CPlStringW& a, const CPlStringW& b) { return a.Concat(b); }
    // Mixed with the standard string, so that neither side's operators are ambiguous.
    friend bool operator==(const CPlStringW& a, const std::u16string& b) { return a.Equals(b); }
    friend bool operator==(const std::u16string& a, const CPlStringW& b) { return b.Equals(a); }
    friend bool operator!=(const CPlStringW& a, const std::u16string& b) { return !a.Equals(b); }
    friend bool operator!=(const std::u16string& a, const CPlStringW& b) { return !b.Equals(a); }
    friend CPlStringW operator+(const CPlStringW& a, const std::u16string& b) { return a.Concat(b); }
    friend CPlStringW operator+(const std::u16string& a, const CPlStringW& b) { return CPlStringW(a).Append(b); }
    friend CPlStringW operator+(const CPlStringW& a, const char16_t* b);
    friend CPlStringW operator+(const char16_t* a, const CPlStringW& b);
    friend CPlStringW operator+(const CPlStringW& a, char16_t b);
};

template <> struct std::hash<CPlStringW> {
    size_t operator()(const CPlStringW& text) const noexcept { return std::hash<std::u16string>()(text); }
};
