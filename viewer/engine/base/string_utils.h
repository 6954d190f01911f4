// The engine's string handling: string lists, 1-based position helpers,
// tokens, number texts, pattern replacement, file-name counters and
// DeFormat, which reads values out of a text by a format pattern.
// Strings are 8-bit (UTF-8 as the caller has them); positions are 1-based
// and 0 means not found.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Tab, line feed, carriage return and space.
extern const TSetOfChars WhiteSpaces;

// ---------------------------------------------------------------------------
// String lists

// An ordered list of strings, each with an optional object reference (not
// owned). Comparisons (sort, find, index-of) ignore letter case unless
// CaseSensitive is set.
class TStringList {
public:
    TStringList() = default;
    virtual ~TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;

    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    const std::string& Strings(std::int32_t index) const;
    void SetStrings(std::int32_t index, const std::string& text);
    const std::string& operator[](std::int32_t index) const { return Strings(index); }
    void* Objects(std::int32_t index) const;
    void SetObjects(std::int32_t index, void* object);

    // Appends (or, while Sorted, inserts in order); returns the index.
    std::int32_t Add(const std::string& text);
    std::int32_t AddObject(const std::string& text, void* object);
    void Insert(std::int32_t index, const std::string& text);
    void Delete(std::int32_t index);
    void Clear();
    void Assign(const TStringList& other);

    // -1 when absent.
    std::int32_t IndexOf(std::string_view text) const;
    // Binary search of a sorted list: true and the index when found, else
    // false and the index where the text would be inserted.
    bool Find(std::string_view text, std::int32_t& index) const;
    void Sort();
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool caseSensitive);

    // The strings each followed by a line feed; setting splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(std::string_view text);

    std::vector<std::string> ToVector() const;

protected:
    int Compare(std::string_view a, std::string_view b) const;
    void CheckIndex(std::int32_t index) const;

    struct TItem {
        std::string Text;
        void* Object = nullptr;
    };
    std::vector<TItem> m_items;
    bool m_sorted = false;
    bool m_caseSensitive = false;
};

// A string list that is case-sensitive from construction on.
class TStringListCaseSens : public TStringList {
public:
    TStringListCaseSens() { m_caseSensitive = true; }
};

// The engine's case-sensitive string list with a writable count and bulk appends.
class TZidariStringList : public TStringListCaseSens {
public:
    TZidariStringList() = default;
    TZidariStringList(std::initializer_list<std::string> strings) { AddArray(strings); }

    // Deletes the last strings or appends empty ones until the count is n.
    void SetCount(std::int32_t n);
    void AddList(const TStringList& other);
    void AddArray(std::initializer_list<std::string> strings);
    void AddArray(const std::vector<std::string>& strings);
    const std::string& GetL(std::int32_t index) const { return Strings(index); }
    void SetL(std::int32_t index, const std::string& text) { SetStrings(index, text); }
};

void StringsAddArray(const std::vector<std::string>& strings, TStringList& list);
// Deletes strings from the end until at most maxCount remain.
void StringsTrim(TStringList& list, std::int32_t maxCount);

// ---------------------------------------------------------------------------
// Positions and pieces

// First position >= offset holding c; 0 when none or offset beyond S.
int CharPos(char c, std::string_view s, int offset = 1);
int CharsPos(const TSetOfChars& chars, std::string_view s);
int BackPos(char c, std::string_view s);
int BackCharsPos(const TSetOfChars& chars, std::string_view s);
// Whether the character at position p (1-based) is c / belongs to the set; false past the end.
bool SCharIs(std::string_view s, int p, char c);
bool SCharIsInChars(std::string_view s, int p, const TSetOfChars& chars);
// S from position p to the end.
std::string SEnding(std::string_view s, int p);
// S from start to end inclusive.
std::string CopyPos(std::string_view s, int start, int end);
// The last n characters; S itself when shorter.
std::string SRight(std::string_view s, int n);
bool IsPrefix(std::string_view prefix, std::string_view s, bool ignoreCase = true);
bool IsSuffix(std::string_view suffix, std::string_view s, bool ignoreCase = true);
std::string PrefixRemove(std::string_view prefix, std::string_view s, bool ignoreCase);
std::string SuffixRemove(std::string_view suffix, std::string_view s, bool ignoreCase);
// c repeated in front until S has `length` characters.
std::string SPad(std::string_view s, int length, char c = ' ');
std::string SZeroPad(std::string_view s, int length);
std::string SReplaceChars(std::string_view s, const TSetOfChars& chars, char c);
void StringReplaceAllVar(std::string& s, std::string_view from, std::string_view to, bool ignoreCase = true);
// S cut before its first "#".
std::string StripHashComment(std::string_view s);
char LoCase(char c);
// Characters 0..31 written as "#" and their decimal code.
std::string SReadableForm(std::string_view s);
// The characters of S, or null for an empty S.
const char* PCharOrNil(const std::string& s);

// ---------------------------------------------------------------------------
// Tokens

// Skips delimiters from seekPos (1-based); returns the next run of
// non-delimiters and sets seekPos just after the delimiter that ended it.
// An empty result when the end is reached.
std::string NextToken(std::string_view s, int& seekPos, const TSetOfChars& delimiters = WhiteSpaces);
std::string NextTokenOnce(std::string_view s, int seekPos = 1, const TSetOfChars& delimiters = WhiteSpaces);
// A new list, owned by the caller, with all tokens in order.
TZidariStringList* CreateTokens(std::string_view s, const TSetOfChars& delimiters = WhiteSpaces);

// ---------------------------------------------------------------------------
// Numbers and text

char DigitAsChar(int digit);
int DigitAsByte(char c);
std::string IntToStrZPad(std::int64_t value, int minLength);
// Digits "0".."9" then "A", "B"...; 0 gives "0".
std::string IntToStrBase(std::uint64_t n, int base);
std::string IntToStrBase(std::uint64_t n, int base, int minLength);
std::string IntToStrHex(std::uint64_t n, int minLength);
// "0x" and the address as 8 upper-case hexadecimal digits (more when it needs them).
std::string PointerToStr(const void* p);
// A hexadecimal text with an optional sign; wraps modulo 2^64. EConvertError
// for a missing digit or a character that is not one.
std::int64_t StrHexToInt(std::string_view s);

// The class library's conversions, independent of the locale. EConvertError
// "\"<text>\" is an invalid integer" / "... is an invalid float".
std::int32_t StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
long double StrToFloat(std::string_view s);
bool TryStrToInt(std::string_view s, std::int32_t& value);
bool TryStrToInt64(std::string_view s, std::int64_t& value);
bool TryStrToFloat(std::string_view s, long double& value);
double StrToFloatDef(std::string_view s, double def);
std::string IntToStr(std::int64_t value);

// ---------------------------------------------------------------------------
// Patterns and counters

// Replaces the occurrences of the patterns from left to right; the earliest
// occurrence wins, the first listed on a tie; inserted values are not
// searched again. Patterns must not be empty.
std::string SReplacePatterns(std::string_view s, const std::vector<std::string>& patterns,
                             const std::vector<std::string>& values);

// Every "@counter(<digits>)" becomes the counter zero-padded to that many
// characters; when none was replaced and allowOldPercentSyntax is set,
// "%d" and "%<digits>d" are replaced instead ("%%" gives "%").
std::string FormatNameCounter(std::string_view pattern, std::int32_t counter, bool allowOldPercentSyntax,
                              std::int32_t& replacementsDone);
std::string FormatNameCounter(std::string_view pattern, std::int32_t counter, bool allowOldPercentSyntax = true);

// The whole content of the URL ("-" with allowStdIn: standard input, with
// an empty MIME type). Download failures pass on.
std::string FileToString(const std::string& url, bool allowStdIn, std::string& mimeType);
std::string FileToString(const std::string& url, bool allowStdIn = false);

// ---------------------------------------------------------------------------
// Reverse formatting

ZIDARI_EXCEPTION_CLASS(EDeformatError, Exception);

// A variable that DeFormat fills: %d takes an int32, %f and %.extended. a
// long double, %.single. a float, %.double. a double, %s a string.
class TDeFormatArg {
public:
    enum class TKind { Integer, Single, Double, Extended, String };
    TDeFormatArg(std::int32_t* p) : m_kind(TKind::Integer), m_pointer(p) { }
    TDeFormatArg(float* p) : m_kind(TKind::Single), m_pointer(p) { }
    TDeFormatArg(double* p) : m_kind(TKind::Double), m_pointer(p) { }
    TDeFormatArg(long double* p) : m_kind(TKind::Extended), m_pointer(p) { }
    TDeFormatArg(std::string* p) : m_kind(TKind::String), m_pointer(p) { }
    TKind Kind() const { return m_kind; }
    void* Pointer() const { return m_pointer; }

private:
    TKind m_kind;
    void* m_pointer;
};

// Reads values from data by format into the arguments, in order; returns
// the number filled. Directives: %d, %f, %.single., %.double., %.extended.,
// %s and %%. With relaxedWhitespace any run of whitespace in the format
// matches a non-empty run in the data. An argument of the wrong kind, a
// directive without an argument left and an unknown directive or type name
// raise EDeformatError, as does data that does not match.
std::int32_t TryDeFormat(std::string_view data, std::string_view format, const std::vector<TDeFormatArg>& args,
                         bool ignoreCase, bool relaxedWhitespace);
// TryDeFormat, failing with "Unexpected end of Data (...) - format (...) not
// fully evaluated" when fewer arguments were filled than given.
void DeFormat(std::string_view data, std::string_view format, const std::vector<TDeFormatArg>& args, bool ignoreCase,
              bool relaxedWhitespace);
