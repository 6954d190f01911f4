#include "viewer/engine/base/string_utils.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/value_lists.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

const TSetOfChars WhiteSpaces{'\t', '\n', '\r', ' '};

// ---------------------------------------------------------------------------
// String lists

void TStringList::CheckIndex(std::int32_t index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
}

const std::string& TStringList::Strings(std::int32_t index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)].Text;
}

void TStringList::SetStrings(std::int32_t index, const std::string& text)
{
    CheckIndex(index);
    m_items[static_cast<std::size_t>(index)].Text = text;
}

void* TStringList::Objects(std::int32_t index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)].Object;
}

void TStringList::SetObjects(std::int32_t index, void* object)
{
    CheckIndex(index);
    m_items[static_cast<std::size_t>(index)].Object = object;
}

std::int32_t TStringList::Add(const std::string& text)
{
    return AddObject(text, nullptr);
}

std::int32_t TStringList::AddObject(const std::string& text, void* object)
{
    std::int32_t index = Count();
    if (m_sorted)
        Find(text, index);
    m_items.insert(m_items.begin() + index, TItem{text, object});
    return index;
}

void TStringList::Insert(std::int32_t index, const std::string& text)
{
    if (index < 0 || index > Count())
        CheckIndex(index);
    m_items.insert(m_items.begin() + index, TItem{text, nullptr});
}

void TStringList::Delete(std::int32_t index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
}

void TStringList::Clear()
{
    m_items.clear();
}

void TStringList::Assign(const TStringList& other)
{
    if (this != &other)
        m_items = other.m_items;
}

int TStringList::Compare(std::string_view a, std::string_view b) const
{
    if (m_caseSensitive)
        return a.compare(b);
    return AnsiLowerCase(a).compare(AnsiLowerCase(b));
}

std::int32_t TStringList::IndexOf(std::string_view text) const
{
    if (m_sorted) {
        std::int32_t index;
        return Find(text, index) ? index : -1;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (Compare(m_items[i].Text, text) == 0)
            return static_cast<std::int32_t>(i);
    return -1;
}

bool TStringList::Find(std::string_view text, std::int32_t& index) const
{
    std::int32_t low = 0;
    std::int32_t high = Count() - 1;
    bool found = false;
    while (low <= high) {
        std::int32_t mid = low + (high - low) / 2;
        int c = Compare(m_items[static_cast<std::size_t>(mid)].Text, text);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    index = low;
    return found;
}

void TStringList::Sort()
{
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const TItem& a, const TItem& b) { return Compare(a.Text, b.Text) < 0; });
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted && !m_sorted)
        Sort();
    m_sorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    if (m_sorted)
        Sort();
}

std::string TStringList::Text() const
{
    std::string r;
    for (const TItem& item : m_items) {
        r += item.Text;
        r += '\n';
    }
    return r;
}

void TStringList::SetText(std::string_view text)
{
    Clear();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        Add(std::string(text.substr(start, i - start)));
        if (i < text.size() && text[i] == '\r') {
            ++i;
            if (i < text.size() && text[i] == '\n')
                ++i;
        } else if (i < text.size()) {
            ++i;  // LF
        }
    }
}

std::vector<std::string> TStringList::ToVector() const
{
    std::vector<std::string> r;
    r.reserve(m_items.size());
    for (const TItem& item : m_items)
        r.push_back(item.Text);
    return r;
}

void TZidariStringList::SetCount(std::int32_t n)
{
    while (Count() > n)
        Delete(Count() - 1);
    while (Count() < n)
        Add(std::string());
}

void TZidariStringList::AddList(const TStringList& other)
{
    if (&other == this) {
        std::vector<std::string> copy = other.ToVector();
        AddArray(copy);
        return;
    }
    for (std::int32_t i = 0; i < other.Count(); ++i)
        AddObject(other.Strings(i), other.Objects(i));
}

void TZidariStringList::AddArray(std::initializer_list<std::string> strings)
{
    for (const std::string& s : strings)
        Add(s);
}

void TZidariStringList::AddArray(const std::vector<std::string>& strings)
{
    for (const std::string& s : strings)
        Add(s);
}

void StringsAddArray(const std::vector<std::string>& strings, TStringList& list)
{
    for (const std::string& s : strings)
        list.Add(s);
}

void StringsTrim(TStringList& list, std::int32_t maxCount)
{
    while (list.Count() > std::max(maxCount, 0))
        list.Delete(list.Count() - 1);
}

// ---------------------------------------------------------------------------
// Positions and pieces

int CharPos(char c, std::string_view s, int offset)
{
    if (offset < 1)
        offset = 1;
    if (static_cast<std::size_t>(offset) > s.size())
        return 0;
    std::size_t i = s.find(c, static_cast<std::size_t>(offset - 1));
    return i == std::string_view::npos ? 0 : static_cast<int>(i) + 1;
}

int CharsPos(const TSetOfChars& chars, std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (chars.Contains(s[i]))
            return static_cast<int>(i) + 1;
    return 0;
}

int BackPos(char c, std::string_view s)
{
    std::size_t i = s.rfind(c);
    return i == std::string_view::npos ? 0 : static_cast<int>(i) + 1;
}

int BackCharsPos(const TSetOfChars& chars, std::string_view s)
{
    for (std::size_t i = s.size(); i > 0; --i)
        if (chars.Contains(s[i - 1]))
            return static_cast<int>(i);
    return 0;
}

bool SCharIs(std::string_view s, int p, char c)
{
    return p >= 1 && static_cast<std::size_t>(p) <= s.size() && s[static_cast<std::size_t>(p - 1)] == c;
}

bool SCharIsInChars(std::string_view s, int p, const TSetOfChars& chars)
{
    return p >= 1 && static_cast<std::size_t>(p) <= s.size() && chars.Contains(s[static_cast<std::size_t>(p - 1)]);
}

std::string SEnding(std::string_view s, int p)
{
    if (p < 1)
        p = 1;
    if (static_cast<std::size_t>(p) > s.size())
        return std::string();
    return std::string(s.substr(static_cast<std::size_t>(p - 1)));
}

std::string CopyPos(std::string_view s, int start, int end)
{
    if (start < 1)
        start = 1;
    if (end > static_cast<int>(s.size()))
        end = static_cast<int>(s.size());
    if (end < start)
        return std::string();
    return std::string(s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1)));
}

std::string SRight(std::string_view s, int n)
{
    if (n < 0)
        n = 0;
    if (static_cast<std::size_t>(n) >= s.size())
        return std::string(s);
    return std::string(s.substr(s.size() - static_cast<std::size_t>(n)));
}

namespace {

bool SameText(std::string_view a, std::string_view b, bool ignoreCase)
{
    return ignoreCase ? AnsiLowerCase(a) == AnsiLowerCase(b) : a == b;
}

}  // namespace

bool IsPrefix(std::string_view prefix, std::string_view s, bool ignoreCase)
{
    return prefix.size() <= s.size() && SameText(prefix, s.substr(0, prefix.size()), ignoreCase);
}

bool IsSuffix(std::string_view suffix, std::string_view s, bool ignoreCase)
{
    return suffix.size() <= s.size() && SameText(suffix, s.substr(s.size() - suffix.size()), ignoreCase);
}

std::string PrefixRemove(std::string_view prefix, std::string_view s, bool ignoreCase)
{
    return IsPrefix(prefix, s, ignoreCase) ? std::string(s.substr(prefix.size())) : std::string(s);
}

std::string SuffixRemove(std::string_view suffix, std::string_view s, bool ignoreCase)
{
    return IsSuffix(suffix, s, ignoreCase) ? std::string(s.substr(0, s.size() - suffix.size())) : std::string(s);
}

std::string SPad(std::string_view s, int length, char c)
{
    std::string r(s);
    if (length > 0 && r.size() < static_cast<std::size_t>(length))
        r.insert(0, static_cast<std::size_t>(length) - r.size(), c);
    return r;
}

std::string SZeroPad(std::string_view s, int length)
{
    return SPad(s, length, '0');
}

std::string SReplaceChars(std::string_view s, const TSetOfChars& chars, char c)
{
    std::string r(s);
    for (char& ch : r)
        if (chars.Contains(ch))
            ch = c;
    return r;
}

void StringReplaceAllVar(std::string& s, std::string_view from, std::string_view to, bool ignoreCase)
{
    if (from.empty())
        return;
    std::string haystack = ignoreCase ? AnsiLowerCase(s) : s;
    std::string needle = ignoreCase ? AnsiLowerCase(from) : std::string(from);
    // Lower-casing keeps byte lengths, so positions in haystack are positions in s.
    std::string r;
    std::size_t pos = 0;
    for (;;) {
        std::size_t found = haystack.find(needle, pos);
        if (found == std::string::npos)
            break;
        r.append(s, pos, found - pos);
        r += to;
        pos = found + needle.size();
    }
    r.append(s, pos, std::string::npos);
    s = std::move(r);
}

std::string StripHashComment(std::string_view s)
{
    std::size_t i = s.find('#');
    return std::string(i == std::string_view::npos ? s : s.substr(0, i));
}

char LoCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::string SReadableForm(std::string_view s)
{
    std::string r;
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u > 31)
            r += c;
        else
            r.append(1, '#').append(std::to_string(u));
    }
    return r;
}

const char* PCharOrNil(const std::string& s)
{
    return s.empty() ? nullptr : s.c_str();
}

// ---------------------------------------------------------------------------
// Tokens

std::string NextToken(std::string_view s, int& seekPos, const TSetOfChars& delimiters)
{
    std::size_t i = seekPos < 1 ? 0 : static_cast<std::size_t>(seekPos - 1);
    while (i < s.size() && delimiters.Contains(s[i]))
        ++i;
    if (i >= s.size()) {
        seekPos = static_cast<int>(s.size()) + 1;
        return std::string();
    }
    std::size_t start = i;
    while (i < s.size() && !delimiters.Contains(s[i]))
        ++i;
    // Just after the delimiter that ended the token, or past the end.
    seekPos = i < s.size() ? static_cast<int>(i) + 2 : static_cast<int>(s.size()) + 1;
    return std::string(s.substr(start, i - start));
}

std::string NextTokenOnce(std::string_view s, int seekPos, const TSetOfChars& delimiters)
{
    return NextToken(s, seekPos, delimiters);
}

TZidariStringList* CreateTokens(std::string_view s, const TSetOfChars& delimiters)
{
    auto list = std::make_unique<TZidariStringList>();
    int seekPos = 1;
    for (;;) {
        std::string token = NextToken(s, seekPos, delimiters);
        if (token.empty())
            break;
        list->Add(token);
    }
    return list.release();
}

// ---------------------------------------------------------------------------
// Numbers and text

char DigitAsChar(int digit)
{
    return static_cast<char>('0' + digit);
}

int DigitAsByte(char c)
{
    return c - '0';
}

std::string IntToStr(std::int64_t value)
{
    return std::to_string(value);
}

std::string IntToStrZPad(std::int64_t value, int minLength)
{
    return SZeroPad(IntToStr(value), minLength);
}

std::string IntToStrBase(std::uint64_t n, int base)
{
    if (base < 2 || base > 36)
        throw EInternalError::CreateFmt("IntToStrBase: base %d out of range", base);
    if (n == 0)
        return "0";
    std::string r;
    while (n != 0) {
        int d = static_cast<int>(n % static_cast<unsigned>(base));
        r.insert(r.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        n /= static_cast<unsigned>(base);
    }
    return r;
}

std::string IntToStrBase(std::uint64_t n, int base, int minLength)
{
    return SZeroPad(IntToStrBase(n, base), minLength);
}

std::string IntToStrHex(std::uint64_t n, int minLength)
{
    return IntToStrBase(n, 16, minLength);
}

std::string PointerToStr(const void* p)
{
    return "0x" + IntToStrHex(reinterpret_cast<std::uintptr_t>(p), 8);
}

std::int64_t StrHexToInt(std::string_view s)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size())
        throw EConvertError("Unexpected end of string : no digits");
    std::uint64_t value = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else
            throw EConvertError(std::string("Character \"") + c + "\" is not a hexadecimal digit");
        value = value * 16 + d;
    }
    if (negative)
        value = 0 - value;
    return static_cast<std::int64_t>(value);
}

namespace {

bool ParseInt64(std::string_view s, std::int64_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size())
        return false;
    std::uint64_t magnitude = 0;
    const char* begin = s.data() + i;
    const char* end = s.data() + s.size();
    auto res = std::from_chars(begin, end, magnitude);
    if (res.ec != std::errc() || res.ptr != end)
        return false;
    if (negative) {
        if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1)
            return false;
        value = static_cast<std::int64_t>(0 - magnitude);
    } else {
        if (magnitude > static_cast<std::uint64_t>(INT64_MAX))
            return false;
        value = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

}  // namespace

bool TryStrToInt(std::string_view s, std::int32_t& value)
{
    std::int64_t v;
    if (!ParseInt64(s, v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t StrToInt(std::string_view s)
{
    std::int32_t v;
    if (!TryStrToInt(s, v))
        throw EConvertError("\"" + std::string(s) + "\" is an invalid integer");
    return v;
}

bool TryStrToInt64(std::string_view s, std::int64_t& value)
{
    return ParseInt64(s, value);
}

std::int64_t StrToInt64(std::string_view s)
{
    std::int64_t v;
    if (!ParseInt64(s, v))
        throw EConvertError("\"" + std::string(s) + "\" is an invalid integer");
    return v;
}

bool TryStrToFloat(std::string_view s, long double& value)
{
    // Digits, one optional point, an optional exponent: the class library's
    // form, always with "." whatever the locale (from_chars never looks at it).
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::string_view rest = s.substr(i);
    if (rest.empty() || !((rest[0] >= '0' && rest[0] <= '9') || rest[0] == '.'))
        return false;
    double v;
    auto res = std::from_chars(rest.data(), rest.data() + rest.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero, too large is an error.
        bool tiny = false;
        for (char c : rest)
            if (c == '-')
                tiny = true;
        if (!tiny)
            return false;
        v = 0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    if (res.ptr != rest.data() + rest.size())
        return false;
    value = negative ? -static_cast<long double>(v) : static_cast<long double>(v);
    return true;
}

long double StrToFloat(std::string_view s)
{
    long double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError("\"" + std::string(s) + "\" is an invalid float");
    return v;
}

double StrToFloatDef(std::string_view s, double def)
{
    long double v;
    return TryStrToFloat(s, v) ? static_cast<double>(v) : def;
}

// ---------------------------------------------------------------------------
// Patterns and counters

std::string SReplacePatterns(std::string_view s, const std::vector<std::string>& patterns,
                             const std::vector<std::string>& values)
{
    Check(patterns.size() == values.size(), "SReplacePatterns: patterns and values differ in count");
    for (const std::string& p : patterns)
        Check(!p.empty(), "SReplacePatterns: empty pattern");
    std::string r;
    std::size_t pos = 0;
    for (;;) {
        std::size_t best = std::string_view::npos;
        std::size_t which = 0;
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            std::size_t found = s.find(patterns[k], pos);
            if (found < best) {
                best = found;
                which = k;
            }
        }
        if (best == std::string_view::npos)
            break;
        r.append(s.substr(pos, best - pos));
        r += values[which];
        pos = best + patterns[which].size();
    }
    r.append(s.substr(pos));
    return r;
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The replacement callback of FormatNameCounter: the counter and the number of replacements done.
class TRegExprCounter {
public:
    explicit TRegExprCounter(std::int32_t value) : m_value(value) { }

    // Every "@counter(<digits>)" replaced by the padded counter.
    std::string ReplaceAll(std::string_view pattern)
    {
        static constexpr std::string_view opening = "@counter(";
        std::string r;
        std::size_t pos = 0;
        for (;;) {
            std::size_t at = pattern.find(opening, pos);
            if (at == std::string_view::npos)
                break;
            std::size_t i = at + opening.size();
            std::size_t digits = i;
            while (i < pattern.size() && IsDigit(pattern[i]))
                ++i;
            if (i == digits || i >= pattern.size() || pattern[i] != ')') {
                r.append(pattern.substr(pos, at + 1 - pos));
                pos = at + 1;
                continue;
            }
            r.append(pattern.substr(pos, at - pos));
            r += IntToStrZPad(m_value, StrToInt(pattern.substr(digits, i - digits)));
            ++m_replacementsDone;
            pos = i + 1;
        }
        r.append(pattern.substr(pos));
        return r;
    }

    std::int32_t ReplacementsDone() const { return m_replacementsDone; }

private:
    std::int32_t m_value;
    std::int32_t m_replacementsDone = 0;
};

std::string OldPercentSyntax(std::string_view pattern, std::int32_t counter, std::int32_t& replacementsDone)
{
    std::string r;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            r += c;
            ++i;
            continue;
        }
        char next = pattern[i + 1];
        if (next == 'd') {
            r += IntToStr(counter);
            ++replacementsDone;
            i += 2;
        } else if (next == '%') {
            r += '%';
            i += 2;
        } else if (IsDigit(next)) {
            std::size_t j = i + 1;
            while (j < pattern.size() && IsDigit(pattern[j]))
                ++j;
            if (j < pattern.size() && pattern[j] == 'd') {
                r += IntToStrZPad(counter, StrToInt(pattern.substr(i + 1, j - i - 1)));
                ++replacementsDone;
                i = j + 1;
            } else {
                r.append(pattern.substr(i, j - i));
                i = j;
            }
        } else {
            r += c;
            r += next;
            i += 2;
        }
    }
    return r;
}

}  // namespace

std::string FormatNameCounter(std::string_view pattern, std::int32_t counter, bool allowOldPercentSyntax,
                              std::int32_t& replacementsDone)
{
    TRegExprCounter replacer(counter);
    std::string r = replacer.ReplaceAll(pattern);
    replacementsDone = replacer.ReplacementsDone();
    if (replacementsDone == 0 && allowOldPercentSyntax)
        r = OldPercentSyntax(pattern, counter, replacementsDone);
    return r;
}

std::string FormatNameCounter(std::string_view pattern, std::int32_t counter, bool allowOldPercentSyntax)
{
    std::int32_t done;
    return FormatNameCounter(pattern, counter, allowOldPercentSyntax, done);
}

// ---------------------------------------------------------------------------
// Reading a URL

std::string FileToString(const std::string& url, bool allowStdIn, std::string& mimeType)
{
    if (allowStdIn && url == "-") {
        mimeType.clear();
        TStream* in = StdInStream();
        return in ? ReadGrowingStreamToString(*in) : std::string();
    }
    std::unique_ptr<TStream> stream = Download(url, 0, mimeType);
    // Streams that know their size are read at once.
    if (dynamic_cast<TMemoryStream*>(stream.get()) || dynamic_cast<TFileStream*>(stream.get())) {
        std::int64_t size = stream->Size() - stream->Position();
        std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
        if (size > 0)
            stream->ReadBuffer(result.data(), size);
        return result;
    }
    return ReadGrowingStreamToString(*stream);
}

std::string FileToString(const std::string& url, bool allowStdIn)
{
    std::string mimeType;
    return FileToString(url, allowStdIn, mimeType);
}

// ---------------------------------------------------------------------------
// Reverse formatting

namespace {

bool AsciiSame(char a, char b, bool ignoreCase)
{
    return ignoreCase ? LoCase(a) == LoCase(b) : a == b;
}

class TDeFormatter {
public:
    TDeFormatter(std::string_view data, std::string_view format, const std::vector<TDeFormatArg>& args, bool ignoreCase,
                 bool relaxed)
        : m_data(data), m_format(format), m_args(args), m_ignoreCase(ignoreCase), m_relaxed(relaxed)
    {
    }

    std::int32_t Run()
    {
        if (m_relaxed)
            SkipDataWhite();
        for (;;) {
            if (m_f >= m_format.size()) {
                if (m_relaxed)
                    SkipDataWhite();
                if (m_d >= m_data.size())
                    return m_filled;
                Fail(Format("data '%s' too long - unexpected end of format '%s'", {m_data, m_format}));
            }
            if (m_d >= m_data.size()) {
                if (m_format[m_f] == '%') {
                    if (m_f + 1 >= m_format.size())
                        FailEndOfFormat();
                    if (m_format[m_f + 1] == 's')
                        Store(TDeFormatArg::TKind::String, "%s", std::string());
                }
                return m_filled;
            }
            char fc = m_format[m_f];
            if (m_relaxed && WhiteSpaces.Contains(fc)) {
                if (!WhiteSpaces.Contains(m_data[m_d]))
                    Fail("Whitespace not found in data \"" + std::string(m_data) + "\" as requested by format \""
                         + std::string(m_format) + "\"");
                while (m_f < m_format.size() && WhiteSpaces.Contains(m_format[m_f]))
                    ++m_f;
                SkipDataWhite();
                continue;
            }
            if (fc != '%') {
                MatchLiteral(fc);
                continue;
            }
            if (m_f + 1 >= m_format.size())
                FailEndOfFormat();
            Directive(m_format[m_f + 1]);
        }
    }

private:
    [[noreturn]] void Fail(const std::string& message) { throw EDeformatError(message); }
    [[noreturn]] void FailEndOfFormat() { Fail("Unexpected end of format : \"" + std::string(m_format) + "\""); }

    void SkipDataWhite()
    {
        while (m_d < m_data.size() && WhiteSpaces.Contains(m_data[m_d]))
            ++m_d;
    }

    void MatchLiteral(char fc)
    {
        if (!AsciiSame(fc, m_data[m_d], m_ignoreCase))
            Fail(Format("data (%s) and format (%s) don't match", {m_data, m_format}));
        ++m_f;
        ++m_d;
    }

    // The next argument, which must be of the kind the directive stores.
    const TDeFormatArg& NextArg(TDeFormatArg::TKind kind, std::string_view directive)
    {
        if (static_cast<std::size_t>(m_filled) >= m_args.size())
            Fail(Format("no argument left for directive \"%s\" in format '%s'", {directive, m_format}));
        const TDeFormatArg& arg = m_args[static_cast<std::size_t>(m_filled)];
        if (arg.Kind() != kind || arg.Pointer() == nullptr)
            Fail(Format("argument %d does not fit directive \"%s\" in format '%s'", {m_filled, directive, m_format}));
        return arg;
    }

    void Store(TDeFormatArg::TKind kind, std::string_view directive, const std::string& text)
    {
        const TDeFormatArg& arg = NextArg(kind, directive);
        *static_cast<std::string*>(arg.Pointer()) = text;
        ++m_filled;
    }

    std::string ReadNumberText(const TSetOfChars& more, const char* what)
    {
        char c = m_data[m_d];
        if (!(c == '+' || c == '-' || IsDigit(c)))
            Fail(Format("%s not found in data '%s' on position %d", {what, m_data, static_cast<int>(m_d + 1)}));
        std::size_t start = m_d++;
        while (m_d < m_data.size() && more.Contains(m_data[m_d]))
            ++m_d;
        return std::string(m_data.substr(start, m_d - start));
    }

    void Directive(char d)
    {
        using K = TDeFormatArg::TKind;
        static const TSetOfChars digits = TSetOfChars::Range('0', '9');
        static const TSetOfChars floatChars = digits + TSetOfChars{'+', '-', '.', 'e', 'E'};
        switch (d) {
        case 'd': {
            const TDeFormatArg& arg = NextArg(K::Integer, "%d");
            std::string text = ReadNumberText(digits, "integer");
            *static_cast<std::int32_t*>(arg.Pointer()) = Converted([&] { return StrToInt(text); });
            ++m_filled;
            m_f += 2;
            return;
        }
        case 'f': {
            const TDeFormatArg& arg = NextArg(K::Extended, "%f");
            std::string text = ReadNumberText(floatChars, "float");
            *static_cast<long double*>(arg.Pointer()) = Converted([&] { return StrToFloat(text); });
            ++m_filled;
            m_f += 2;
            return;
        }
        case '.': {
            std::size_t nameStart = m_f + 2;
            std::size_t close = m_format.find('.', nameStart);
            if (close == std::string_view::npos)
                Fail("type specifier incorrect in  format '" + std::string(m_format) + "'");
            std::string_view name = m_format.substr(nameStart, close - nameStart);
            std::string directive = "%." + std::string(name) + ".";
            K kind;
            if (name == "single")
                kind = K::Single;
            else if (name == "double")
                kind = K::Double;
            else if (name == "extended")
                kind = K::Extended;
            else
                Fail("unknown type specifier \"" + std::string(name) + "\" in format '" + std::string(m_format) + "'");
            const TDeFormatArg& arg = NextArg(kind, directive);
            std::string text = ReadNumberText(floatChars, "float");
            long double v = Converted([&] { return StrToFloat(text); });
            if (kind == K::Single)
                *static_cast<float*>(arg.Pointer()) = static_cast<float>(v);
            else if (kind == K::Double)
                *static_cast<double*>(arg.Pointer()) = static_cast<double>(v);
            else
                *static_cast<long double*>(arg.Pointer()) = v;
            ++m_filled;
            m_f = close + 1;
            return;
        }
        case 's': {
            const TDeFormatArg& arg = NextArg(K::String, "%s");
            std::size_t start = m_d;
            while (m_d < m_data.size() && !WhiteSpaces.Contains(m_data[m_d]))
                ++m_d;
            *static_cast<std::string*>(arg.Pointer()) = std::string(m_data.substr(start, m_d - start));
            ++m_filled;
            m_f += 2;
            return;
        }
        case '%':
            ++m_f;  // the second "%" is matched as a literal
            MatchLiteral('%');
            return;
        default: Fail("incorrect format specifier after \"%\" sign : '" + std::string(m_format) + "'");
        }
    }

    template <class F> auto Converted(F convert) -> decltype(convert())
    {
        try {
            return convert();
        } catch (const EConvertError& e) {
            Fail("convert error - " + e.Message());
        }
    }

    std::string_view m_data;
    std::string_view m_format;
    const std::vector<TDeFormatArg>& m_args;
    bool m_ignoreCase;
    bool m_relaxed;
    std::size_t m_d = 0;  // data position, 0-based
    std::size_t m_f = 0;  // format position, 0-based
    std::int32_t m_filled = 0;
};

}  // namespace

std::int32_t TryDeFormat(std::string_view data, std::string_view format, const std::vector<TDeFormatArg>& args,
                         bool ignoreCase, bool relaxedWhitespace)
{
    return TDeFormatter(data, format, args, ignoreCase, relaxedWhitespace).Run();
}

void DeFormat(std::string_view data, std::string_view format, const std::vector<TDeFormatArg>& args, bool ignoreCase,
              bool relaxedWhitespace)
{
    if (TryDeFormat(data, format, args, ignoreCase, relaxedWhitespace) < static_cast<std::int32_t>(args.size()))
        throw EDeformatError(Format("Unexpected end of Data (%s) - format (%s) not fully evaluated", {data, format}));
}
