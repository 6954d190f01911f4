#include "viewer/engine/x3d/reading/x3d_lexer.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/x3d/reading/x3d_lexer_numbers.h"
#include "viewer/engine/x3d/reading/x3d_lexer_read_ahead.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>

namespace {

// With their lengths: every name token of a file is looked up here, and
// measuring each keyword anew cost more than comparing.
constexpr std::string_view KeywordTexts[X3DKeywordCount] = {
    "DEF",           "EXTERNPROTO", "FALSE",   "IS",       "NULL",         "PROTO",     "ROUTE",      "TO",
    "TRUE",          "USE",         "eventIn", "eventOut", "exposedField", "field",     "AS",         "EXPORT",
    "IMPORT",        "COMPONENT",   "META",    "PROFILE",  "UNIT",         "inputOnly", "outputOnly", "inputOutput",
    "initializeOnly"};

constexpr const char* TokenKindDescriptions[] = {"keyword", "name",    "\"{\"",  "\"}\"",        "\"[\"", "\"]\"",
                                                 "\"(\"",   "\")\"",   "\"|\"",  "\",\"",        "\".\"", "\":\"",
                                                 "float",   "integer", "string", "end of stream"};

const TSetOfChars LineEndChars{'\r', '\n'};
// The longest first line read as a header.
constexpr std::size_t MaxHeaderLineBytes = 65536;
const TSetOfChars StringStopChars{'\\', '"'};
const TSetOfChars NonDigitChars = TSetOfChars::All() - TSetOfChars::Range('0', '9');
const TSetOfChars NonHexDigitChars =
    TSetOfChars::All() - TSetOfChars::Range('0', '9') - TSetOfChars::Range('A', 'F') - TSetOfChars::Range('a', 'f');

// A text read through a buffer no larger than the text needs: every XML
// attribute gets its own lexer, and a megabyte buffer each would cost more
// than the parse.
constexpr std::int32_t PartialStreamBufferSize = 1048576;

TBufferedReadStream* StreamOverText(const std::string& text)
{
    TMemoryStream* memory = MemoryStreamLoadFromString(text, true);
    std::int32_t size = static_cast<std::int32_t>(
        std::clamp<std::size_t>(text.size(), 1, static_cast<std::size_t>(PartialStreamBufferSize)));
    return new TBufferedReadStream(memory, true, size);
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(s[i]) != AsciiLower(prefix[i]))
            return false;
    return true;
}

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Removes the prefix (case ignored), also behind a UTF-8 byte-order mark.
bool RemoveHeaderPrefix(std::string& line, std::string_view prefix)
{
    if (StartsWithNoCase(line, prefix)) {
        line.erase(0, prefix.size());
        return true;
    }
    if (line.compare(0, Utf8Bom.size(), Utf8Bom) == 0
        && StartsWithNoCase(std::string_view(line).substr(Utf8Bom.size()), prefix)) {
        line.erase(0, Utf8Bom.size() + prefix.size());
        return true;
    }
    return false;
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

// An integer token written "-0" (see TX3DLexer::TokenRealValue).
bool IsNegativeZero(std::int64_t value, std::string_view text)
{
    return value == 0 && text[0] == '-';
}

}  // namespace

const char* X3DKeywordText(TX3DKeywordId keyword)
{
    return KeywordTexts[keyword].data();
}

namespace {

// The keywords of each length, as bits of their ids: a name is compared
// with the few keywords as long as it only.
constexpr std::size_t LongestKeyword = 15;
constexpr auto KeywordsOfLength = [] {
    std::array<std::uint32_t, LongestKeyword + 1> bits{};
    for (int i = 0; i < X3DKeywordCount; ++i)
        bits[KeywordTexts[i].size()] |= std::uint32_t(1) << i;
    return bits;
}();

}  // namespace

bool FindX3DKeyword(std::string_view text, TX3DKeywordId& keyword)
{
    if (text.size() > LongestKeyword)
        return false;
    for (std::uint32_t bits = KeywordsOfLength[text.size()]; bits != 0; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        if (text == KeywordTexts[i]) {
            keyword = static_cast<TX3DKeywordId>(i);
            return true;
        }
    }
    return false;
}

const char* X3DTokenKindDescription(TX3DTokenKind kind)
{
    return TokenKindDescriptions[kind];
}

std::string EX3DLexerError::MessagePrefix(const TX3DLexer& lexer)
{
    return Format("VRML/X3D lexical error at position %d: ", {static_cast<long long>(lexer.Position())});
}

std::string EX3DParserError::MessagePrefix(const TX3DLexer& lexer)
{
    return Format("VRML/X3D parse error at position %d: ", {static_cast<long long>(lexer.Position())});
}

// ---------------------------------------------------------------------------
// Construction

TX3DLexer::TX3DLexer(TPeekCharStream* stream, bool ownsStream)
{
    Init(stream, ownsStream);
    try {
        ReadHeader();
        NextToken();
    } catch (...) {
        if (m_ownsStream)
            delete m_stream;
        throw;
    }
}

TX3DLexer::TX3DLexer(TPeekCharStream* stream, bool ownsStream, const TX3DVersionNumber& version)
{
    Init(stream, ownsStream);
    try {
        SetVersion(version.Major, version.Minor);
        NextToken();
    } catch (...) {
        if (m_ownsStream)
            delete m_stream;
        throw;
    }
}

TX3DLexer::TX3DLexer(const std::string& text, const TX3DVersionNumber& version)
    : TX3DLexer(StreamOverText(text), true, version)
{
}

TX3DLexer::~TX3DLexer()
{
    ReleaseWindow();
    if (m_ownsStream)
        delete m_stream;
}

void TX3DLexer::Init(TPeekCharStream* stream, bool ownsStream)
{
    m_stream = stream;
    m_ownsStream = ownsStream;
    m_numbersUntilReadAhead = ClassicReadAheadLimits().NumbersBeforeReadAhead;
}

void TX3DLexer::LexerError(const std::string& message) const
{
    throw EX3DLexerError(*this, message);
}

void TX3DLexer::ReadHeader()
{
    // A header line is short: a longer first line ends the reading there,
    // not after reading a large file of another kind whole for a line end.
    std::string line;
    for (int c = m_stream->PeekChar(); c != -1 && !LineEndChars.Contains(c); c = m_stream->PeekChar()) {
        if (line.size() == MaxHeaderLineBytes)
            break;
        line += static_cast<char>(m_stream->ReadChar());
    }
    if (line.size() >= 2 && static_cast<unsigned char>(line[0]) == 0x1F && static_cast<unsigned char>(line[1]) == 0x8B)
        throw EX3DGzipCompressed();
    if (line.size() == MaxHeaderLineBytes)
        LexerError("VRML signature error : unrecognized signature");
    // The line end; with CR LF the LF is left for the whitespace skipping.
    if (m_stream->ReadChar() == -1) {
        // A first line that could begin no header is named so also where the
        // content ends within it (text cut where its bytes stop being text).
        const bool control = std::any_of(line.begin(), line.end(),
                                         [](char c) { return static_cast<unsigned char>(c) < ' ' && c != '\t'; });
        if (control || line.find('#') == std::string::npos)
            LexerError("VRML signature error : unrecognized signature");
        LexerError("Unexpected end of file on the 1st line");
    }

    const std::string signatureError = "Inventor / VRML / X3D Incorrect signature: ";
    auto checkUtf8 = [&](const std::string& rest) {
        int seek = 1;
        if (::NextToken(rest, seek, WhiteSpaces) != "utf8")
            LexerError("VRML 2.0 / X3D incorrect signature: only utf8 encoding supported");
    };

    if (RemoveHeaderPrefix(line, "#Inventor ")) {
        if (!StartsWithNoCase(line, "V1.0 ascii")) {
            std::string version = line;
            while (!version.empty() && static_cast<unsigned char>(version.back()) <= ' ')
                version.pop_back();
            LexerError(
                Format("Inventor format detected, version \"%s\", but only Inventor 1.0 ascii files are supported",
                       {version}));
        }
        SetVersion(0, 0);
    } else if (RemoveHeaderPrefix(line, "#VRML V1.0 ")) {
        if (!StartsWithNoCase(line, "ascii"))
            LexerError("Wrong VRML 1.0 signature: VRML 1.0 files must have \"ascii\" encoding");
        SetVersion(1, 0);
    } else if (RemoveHeaderPrefix(line, "#VRML Draft #2 V2.0 ")) {
        checkUtf8(line);
        SetVersion(2, 0);
    } else if (RemoveHeaderPrefix(line, "#VRML V2.0 ")) {
        checkUtf8(line);
        SetVersion(2, 0);
    } else if (RemoveHeaderPrefix(line, "#X3D ")) {
        std::size_t p = 0;
        auto skipSpace = [&] {
            while (p < line.size() && (line[p] == ' ' || line[p] == '\t' || line[p] == '\r' || line[p] == '\n'))
                ++p;
        };
        auto readNumber = [&](const char* what) {
            std::size_t start = p;
            while (p < line.size() && IsDigit(static_cast<unsigned char>(line[p])))
                ++p;
            try {
                return StrToInt(std::string_view(line).substr(start, p - start));
            } catch (const EConvertError& e) {
                LexerError(signatureError + "Incorrect " + what + " version number: " + e.Message());
            }
        };
        skipSpace();
        if (p >= line.size() || line[p] != 'V')
            LexerError(signatureError + "Expected \"V\" and version number");
        ++p;
        std::int32_t major = readNumber("major");
        if (p >= line.size() || line[p] != '.')
            LexerError(signatureError + "Expected \".\" between major and minor version number");
        ++p;
        std::int32_t minor = readNumber("minor");
        skipSpace();
        line.erase(0, p);
        if (major < 3)
            LexerError("Wrong X3D major version number, should be >= 3");
        checkUtf8(line);
        SetVersion(major, minor);
    } else {
        LexerError("VRML signature error : unrecognized signature");
    }
}

void TX3DLexer::SetVersion(std::int32_t major, std::int32_t minor)
{
    m_majorVersion = major;
    m_minorVersion = minor;

    m_whitespaceChars = TSetOfChars{' ', '\t', '\n', '\r'};
    if (major >= 2)
        m_whitespaceChars.Include(',');
    m_nonWhitespaceChars = TSetOfChars::All() - m_whitespaceChars;

    m_nameChars = TSetOfChars::All() - TSetOfChars::Range(0, 32)
        - TSetOfChars{'"', '#', '\'', ',', '.', '[', '\\', ']', '{', '}'};
    if (major <= 1)
        m_nameChars = m_nameChars - TSetOfChars{'(', ')', '|'};
    if (major >= 3)
        m_nameChars.Exclude(':');
    m_nameFirstChars = m_nameChars - TSetOfChars{'+', '-'} - TSetOfChars::Range('0', '9');
    m_nonNameChars = TSetOfChars::All() - m_nameChars;

    m_versionKeywords = TX3DKeywords();
    if (major <= 1) {
        m_versionKeywords = TX3DKeywords{vkDEF, vkFALSE, vkTRUE, vkUSE};
    } else if (major == 2) {
        for (int k = vkDEF; k <= vkIMPORT; ++k)
            m_versionKeywords.Include(static_cast<TX3DKeywordId>(k));
    } else {
        for (int k = vkDEF; k <= vkUSE; ++k)
            m_versionKeywords.Include(static_cast<TX3DKeywordId>(k));
        for (int k = vkAS; k <= vkInitializeOnly; ++k)
            m_versionKeywords.Include(static_cast<TX3DKeywordId>(k));
    }
}

// ---------------------------------------------------------------------------
// Tokens

namespace {

bool StartsNumber(int c)
{
    return IsDigit(c) || c == '-' || c == '+' || c == '.';
}

}  // namespace

namespace x3d_classic_numbers {

// The conversions of the number text that the quick ones decline (long
// runs of digits, exponents, integers near 64 bits), out of line so that the
// loop over number tokens stays small. Kind tkEndOfStream: no conversion.
TScannedNumber ConvertNumberText(std::string_view text, bool isFloat, bool hasExponent)
{
    TScannedNumber number;
    number.Kind = tkEndOfStream;
    if (isFloat) {
        // Without an exponent nothing is out of range; from_chars takes the
        // "-" (not a "+") and rounds both signs alike.
        double value;
        const char* first = text.data() + (text[0] == '+' ? 1 : 0);
        const char* last = text.data() + text.size();
        if (!hasExponent && first != last && (IsDigit(*first) || *first == '.' || *first == '-')) {
            const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
            if (result.ec == std::errc() && result.ptr == last) {
                number.Real = value;
                number.Kind = tkFloat;
                return number;
            }
        }
        if (TryStrToFloat(text, number.Real))
            number.Kind = tkFloat;
    } else if (TryStrToInt64(text, number.Int)) {
        number.IntIsNegativeZero = IsNegativeZero(number.Int, text);
        number.Kind = tkInteger;
    }
    return number;
}

}  // namespace x3d_classic_numbers

int TX3DLexer::SkipWhitespaceAndComments()
{
    for (;;) {
        const std::string_view bytes = m_stream->BufferedBytes();
        int c;
        if (!bytes.empty()) {
            const std::size_t n = static_cast<std::size_t>(
                SkipClassicBlanks(bytes.data(), bytes.data() + bytes.size(), m_majorVersion >= 2) - bytes.data());
            m_stream->ConsumeBuffered(n);
            if (n == bytes.size())
                continue;
            c = static_cast<unsigned char>(bytes[n]);
        } else {
            while (m_whitespaceChars.Contains(m_stream->PeekChar()))
                m_stream->SkipUpto(m_nonWhitespaceChars);
            c = m_stream->PeekChar();
        }
        if (c != '#')
            return c;
        m_stream->SkipUpto(LineEndChars);
    }
}

int TX3DLexer::ReadTokenStart()
{
    const int c = SkipWhitespaceAndComments();
    if (c >= 0)
        m_stream->ReadChar();
    return c;
}

bool TX3DLexer::ReadNumberInPlace()
{
    TScannedNumber number;
    const std::size_t length = ScanClassicNumber(m_stream->BufferedBytes(), number);
    if (length == 0)
        return false;
    m_tokenKind = number.Kind;
    m_tokenInt = number.Int;
    m_tokenIntIsNegativeZero = number.IntIsNegativeZero;
    if (number.Kind == tkFloat)
        m_tokenReal = number.Real;
    m_stream->ConsumeBuffered(length);
    return true;
}

void TX3DLexer::ReleaseWindow()
{
    if (m_windowNext != m_windowStart)
        m_stream->ConsumeBuffered(static_cast<std::size_t>(m_windowNext - m_windowStart));
    m_windowStart = m_windowNext = m_windowEnd = nullptr;
    // Whatever reads the stream now may move past the run's tokens.
    m_aheadNext = m_aheadEnd;
}

void TX3DLexer::SkipReadAheadNumbers(std::size_t count)
{
    m_aheadNext += count - 1;
    NextReadAheadToken();
}

bool TX3DLexer::EnterReadAheadRun(const char* p)
{
    const std::int64_t blockSize = m_aheadBlockEndPosition - m_aheadBlockPosition;
    const std::int64_t offset = m_stream->Position() + (p - m_windowStart) - m_aheadBlockPosition;
    if (offset < 0 || offset >= blockSize) {
        m_aheadRunStart = UINTPTR_MAX;
        return false;
    }
    while (m_readAhead->PieceEnd(m_aheadPiece) <= offset) {
        ++m_aheadPiece;
        m_aheadPieceTaken = false;
    }
    if (!m_aheadPieceTaken) {
        m_aheadPieceTaken = true;
        const std::vector<TReadAheadRun>* runs = nullptr;
        m_aheadRun = m_aheadRunsEnd = nullptr;
        if (m_readAhead->TakePiece(m_aheadPiece, runs, m_aheadPieceTokens)) {
            m_aheadRun = runs->data();
            m_aheadRunsEnd = m_aheadRun + runs->size();
        }
    }
    while (m_aheadRun != m_aheadRunsEnd && m_aheadRun->Start < offset)
        ++m_aheadRun;
    bool entered = false;
    if (m_aheadRun != m_aheadRunsEnd && m_aheadRun->Start == offset) {
        const TReadAheadNumber* const first = m_aheadPieceTokens + m_aheadRun->First;
        const TReadAheadNumber* const last = m_aheadPieceTokens + m_aheadRun->Last;
        // The window must hold the block where it was read ahead.
        if (m_aheadBlock + offset == p && m_aheadBlock + (last - 1)->End < m_windowEnd) {
            m_aheadNext = first;
            m_aheadEnd = last;
            ++m_readAheadRunsEntered;
            entered = true;
        }
        ++m_aheadRun;
    }
    // The next run of the piece, or the next piece.
    const std::int64_t next = m_aheadRun != m_aheadRunsEnd ? m_aheadRun->Start : m_readAhead->PieceEnd(m_aheadPiece);
    m_aheadRunStart = next >= blockSize ? UINTPTR_MAX : reinterpret_cast<std::uintptr_t>(m_aheadBlock + next);
    return entered;
}

void TX3DLexer::ReadAheadFromWindow()
{
    const TClassicReadAheadLimits& limits = ClassicReadAheadLimits();
    m_numbersUntilReadAhead = limits.NumbersBeforeReadAhead;
    // Before VRML 97 commas are tokens, which the scan of runs takes for blanks.
    if (m_majorVersion < 2)
        return;
    const char* const begin = m_windowNext;
    const char* end = m_windowEnd;
    if (static_cast<std::size_t>(end - begin) < limits.MinBlockBytes)
        return;
    const std::int64_t position = Position();
    // The lexer is still in the block read ahead last.
    if (position < m_aheadBlockEndPosition)
        return;
    const std::int32_t threads = WorkerThreadCount();
    if (threads <= 1)
        return;
    // The block ends at a blank: its last number may go on in the next window.
    while (end > begin && !x3d_classic_numbers::WhitespaceFromVrml97.Contains[static_cast<unsigned char>(end[-1])])
        --end;
    if (end == begin)
        return;
    if (!m_readAhead)
        m_readAhead.reset(LeaseClassicReadAhead());
    if (!m_readAhead)
        return;
    // The runs of the last block are given up with it.
    m_aheadRunStart = UINTPTR_MAX;
    if (!m_readAhead->Start(std::string_view(begin, static_cast<std::size_t>(end - begin)), limits, threads - 1))
        return;
    m_aheadBlock = begin;
    m_aheadBlockPosition = position;
    m_aheadBlockEndPosition = position + (end - begin);
    m_aheadPiece = 0;
    m_aheadPieceTaken = false;
    m_aheadRun = m_aheadRunsEnd = nullptr;
    m_aheadRunStart = reinterpret_cast<std::uintptr_t>(begin);
}

[[gnu::always_inline]] inline bool TX3DLexer::ReadNumberInWindow()
{
    if (m_windowNext == m_windowEnd) {
        ReleaseWindow();
        const std::string_view bytes = m_stream->BufferedBytes();
        m_windowStart = m_windowNext = bytes.data();
        m_windowEnd = bytes.data() + bytes.size();
    }
    const char* p = SkipClassicBlanks(m_windowNext, m_windowEnd, m_majorVersion >= 2);
    m_windowNext = p;
    if (p == m_windowEnd || !StartsNumber(static_cast<unsigned char>(*p)))
        return false;
    if (reinterpret_cast<std::uintptr_t>(p) >= m_aheadRunStart && EnterReadAheadRun(p)) {
        NextReadAheadToken();
        return true;
    }
    TScannedNumber number;
    const std::size_t length =
        ScanClassicNumber(std::string_view(p, static_cast<std::size_t>(m_windowEnd - p)), number);
    if (length == 0)
        return false;
    m_tokenKind = number.Kind;
    m_tokenInt = number.Int;
    m_tokenIntIsNegativeZero = number.IntIsNegativeZero;
    if (number.Kind == tkFloat)
        m_tokenReal = number.Real;
    m_windowNext = p + length;
    if (--m_numbersUntilReadAhead == 0)
        ReadAheadFromWindow();
    return true;
}

TX3DTokenKind TX3DLexer::NextTokenInWindow()
{
    if (ReadNumberInWindow())
        return m_tokenKind;
    return NextTokenPastWindow();
}

TX3DTokenKind TX3DLexer::NextTokenPastWindow()
{
    ReleaseWindow();
    int c = SkipWhitespaceAndComments();
    if (c < 0) {
        m_tokenKind = tkEndOfStream;
        return m_tokenKind;
    }
    // Most tokens of big files are numbers: read them where they lie. What
    // the fast path declines (a number across the buffer's end, hex, errors)
    // is read byte by byte below, which also words the errors.
    if (StartsNumber(c) && ReadNumberInPlace())
        return m_tokenKind;
    m_stream->ReadChar();
    const char ch = static_cast<char>(c);

    if (m_majorVersion <= 1) {
        switch (ch) {
        case '(': m_tokenKind = tkOpenParen; return m_tokenKind;
        case ')': m_tokenKind = tkCloseParen; return m_tokenKind;
        case '|': m_tokenKind = tkBar; return m_tokenKind;
        case ',': m_tokenKind = tkComma; return m_tokenKind;
        default: break;
        }
    } else {
        if (ch == '.' && !IsDigit(m_stream->PeekChar())) {
            m_tokenKind = tkPeriod;
            return m_tokenKind;
        }
        if (ch == ':' && m_majorVersion >= 3) {
            m_tokenKind = tkColon;
            return m_tokenKind;
        }
    }

    switch (ch) {
    case '"': ReadString(); break;
    case '+':
    case '-':
    case '.':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': ReadNumber(ch); break;
    case '[':
        m_tokenKind = tkOpenBracket;
        ++m_openGroups;
        break;
    case ']':
        m_tokenKind = tkCloseBracket;
        --m_openGroups;
        break;
    case '{':
        m_tokenKind = tkOpenBrace;
        ++m_openGroups;
        break;
    case '}':
        m_tokenKind = tkCloseBrace;
        --m_openGroups;
        break;
    default:
        if (!m_nameFirstChars.Contains(ch))
            LexerError(Format("Illegal character in stream : %s (#%d)", {std::string(1, ch), c}));
        ReadNameOrKeyword(ch);
        break;
    }
    return m_tokenKind;
}

void TX3DLexer::ReadNameOrKeyword(char first)
{
    m_tokenName.assign(1, first);
    m_stream->AppendUpto(m_nonNameChars, m_tokenName);
    TX3DKeywordId keyword;
    if (FindX3DKeyword(m_tokenName, keyword) && m_versionKeywords.Contains(keyword)) {
        m_tokenKind = tkKeyword;
        m_tokenKeyword = keyword;
    } else if (m_majorVersion >= 3 && m_tokenName == "true") {
        m_tokenKind = tkKeyword;
        m_tokenKeyword = vkTRUE;
    } else if (m_majorVersion >= 3 && m_tokenName == "false") {
        m_tokenKind = tkKeyword;
        m_tokenKeyword = vkFALSE;
    } else {
        m_tokenKind = tkName;
    }
}

void TX3DLexer::ReadString()
{
    m_tokenString.clear();
    for (;;) {
        m_stream->AppendUpto(StringStopChars, m_tokenString);
        int c = m_stream->ReadChar();
        if (c < 0)
            LexerError("Unexpected end of file in the middle of string token");
        if (c == '"')
            break;
        int escaped = m_stream->ReadChar();
        if (escaped < 0)
            LexerError("Unexpected end of file in the middle of string token");
        if (escaped == '"' || escaped == '\\') {
            m_tokenString += static_cast<char>(escaped);
        } else {
            OnWarning(wtMajor, "X3D",
                      Format("Invalid sequence in a string: \"\\%s\". Backslash must be followed by another "
                             "backslash or double quote, for SFString and MFString (in X3D classic (VRML) "
                             "encoding) and for MFString (in X3D XML encoding).",
                             {std::string(1, static_cast<char>(escaped))}));
            m_tokenString += '\\';
            m_tokenString += static_cast<char>(escaped);
        }
    }
    m_tokenKind = tkString;
}

void TX3DLexer::SetFloatFromText(const std::string& text)
{
    try {
        m_tokenReal = StrToFloat(text);
    } catch (const EConvertError& e) {
        LexerError(e.Message());
    }
    m_tokenKind = tkFloat;
}

void TX3DLexer::ReadNumber(char first)
{
    if (first == '.') {
        ReadFraction(std::string());
        return;
    }
    std::string text(1, first);
    m_stream->AppendUpto(NonDigitChars, text);
    const int next = m_stream->PeekChar();
    if (next == 'x' && (text == "0" || text == "-0" || text == "+0")) {
        m_stream->ReadChar();
        std::string digits = m_stream->ReadUpto(NonHexDigitChars);
        try {
            m_tokenInt = StrHexToInt(digits);
        } catch (const EConvertError& e) {
            LexerError(e.Message());
        }
        if (text[0] == '-')
            m_tokenInt = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(m_tokenInt));
        m_tokenIntIsNegativeZero = IsNegativeZero(m_tokenInt, text);
        m_tokenKind = tkInteger;
    } else if (next == '.') {
        m_stream->ReadChar();
        ReadFraction(std::move(text));
    } else if (next == 'e' || next == 'E') {
        m_stream->ReadChar();
        ReadExponent(std::move(text));
    } else {
        try {
            m_tokenInt = StrToInt64(text);
            m_tokenIntIsNegativeZero = IsNegativeZero(m_tokenInt, text);
            m_tokenKind = tkInteger;
        } catch (const EConvertError& integerError) {
            // Beyond 64 bits (or a lone sign): a real, when it is one.
            try {
                m_tokenReal = StrToFloat(text);
                m_tokenKind = tkFloat;
            } catch (const EConvertError& floatError) {
                LexerError(Format("Trying to treat \"%s\" as 64-bit integer failed (%s), trying to treat it as a "
                                  "float also failed (%s)",
                                  {text, integerError.Message(), floatError.Message()}));
            }
        }
    }
}

void TX3DLexer::ReadFraction(std::string text)
{
    text += '.';
    m_stream->AppendUpto(NonDigitChars, text);
    const int next = m_stream->PeekChar();
    if (next == 'e' || next == 'E') {
        m_stream->ReadChar();
        ReadExponent(std::move(text));
    } else {
        SetFloatFromText(text);
    }
}

void TX3DLexer::ReadExponent(std::string mantissa)
{
    int c = m_stream->ReadChar();
    if (c < 0)
        LexerError("Unexpected end of file in the middle of real constant");
    mantissa += 'e';
    mantissa += static_cast<char>(c);
    m_stream->AppendUpto(NonDigitChars, mantissa);
    SetFloatFromText(mantissa);
}

void TX3DLexer::NextTokenAsName()
{
    static const TSetOfChars extraStops{'[', ']', '{', '}'};
    ReleaseWindow();
    int c = ReadTokenStart();
    if (c < 0) {
        m_tokenKind = tkEndOfStream;
    } else {
        m_tokenName.assign(1, static_cast<char>(c));
        m_tokenName += m_stream->ReadUpto(m_whitespaceChars + extraStops);
        m_tokenKind = tkName;
    }
    RequireToken(tkName);
}

void TX3DLexer::NextTokenAsString()
{
    ReleaseWindow();
    int c = ReadTokenStart();
    if (c < 0) {
        m_tokenKind = tkEndOfStream;
    } else if (c == '"') {
        ReadString();
    } else {
        m_tokenString.assign(1, static_cast<char>(c));
        m_tokenString += m_stream->ReadUpto(m_whitespaceChars);
        m_tokenKind = tkString;
    }
    RequireToken(tkString);
}

std::string TX3DLexer::DescribeToken() const
{
    switch (m_tokenKind) {
    case tkKeyword: return std::string("keyword \"") + X3DKeywordText(m_tokenKeyword) + "\"";
    case tkName: return "\"" + m_tokenName + "\"";
    case tkFloat: return std::string("float ") + FloatToStr(static_cast<double>(m_tokenReal));
    case tkInteger: return "integer " + IntToStr(m_tokenInt);
    case tkString: return "string \"" + m_tokenString + "\"";
    default: return TokenKindDescriptions[m_tokenKind];
    }
}

void TX3DLexer::RequireToken(TX3DTokenKind kind)
{
    // The description is made only for the message: this runs once per number of a big file.
    if (m_tokenKind != kind)
        RequireToken(kind, TokenKindDescriptions[kind]);
}

void TX3DLexer::RequireToken(TX3DTokenKind kind, const std::string& description)
{
    if (m_tokenKind != kind)
        throw EX3DParserError(*this, "Expected " + description + ", got " + DescribeToken());
}

void TX3DLexer::RequireToken(const TX3DTokenKinds& kinds, const std::string& description)
{
    if (!kinds.Contains(m_tokenKind))
        throw EX3DParserError(*this, "Expected " + description + ", got " + DescribeToken());
}

void TX3DLexer::RequireKeyword(TX3DKeywordId keyword)
{
    if (!IsKeywordToken(keyword))
        throw EX3DParserError(*this,
                              Format("Expected keyword \"%s\", got %s", {X3DKeywordText(keyword), DescribeToken()}));
}

// ---------------------------------------------------------------------------
// Encoders

std::string EncodeX3DClassicString(std::string_view s)
{
    std::string result;
    result.reserve(s.size() + 2);
    result += '"';
    for (char c : s) {
        if (c == '\\' || c == '"')
            result += '\\';
        result += c;
    }
    result += '"';
    return result;
}

namespace {

std::string EncodeXml(std::string_view s, bool multiString)
{
    std::string result;
    result.reserve(s.size() + 2);
    result += '"';
    for (char c : s) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '"': result += multiString ? "\\&quot;" : "&quot;"; break;
        case '\'': result += "&apos;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '\n': result += "&#xA;"; break;
        case '\r': result += "&#xD;"; break;
        case '\\':
            if (multiString)
                result += "\\\\";
            else
                result += c;
            break;
        default: result += c; break;
        }
    }
    result += '"';
    return result;
}

}  // namespace

std::string EncodeX3DXmlString(std::string_view s)
{
    return EncodeXml(s, false);
}

std::string EncodeX3DXmlMultiString(std::string_view s)
{
    return EncodeXml(s, true);
}
