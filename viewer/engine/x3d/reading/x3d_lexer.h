// The lexer of the classic (VRML) encoding: Inventor 1.0, VRML 1.0, VRML 97
// and X3D. A lexer over a whole file checks the header line, which fixes
// the version; the version then decides which bytes form names, which words
// are keywords and which punctuation exists. Also the exceptions of classic
// reading and the string encoders the writer uses.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/streams.h"

#include <cstdint>
#include <initializer_list>
#include <bit>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Major 0 is Inventor 1.0, 1 VRML 1.0, 2 VRML 97, 3 and above X3D.
struct TX3DVersionNumber {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
};

enum TX3DTokenKind : std::uint8_t {
    tkKeyword,
    tkName,
    tkOpenBrace,
    tkCloseBrace,
    tkOpenBracket,
    tkCloseBracket,
    tkOpenParen,  // major versions 0 and 1 only
    tkCloseParen,  // major versions 0 and 1 only
    tkBar,  // major versions 0 and 1 only
    tkComma,  // major versions 0 and 1 only
    tkPeriod,  // major version 2 and above
    tkColon,  // major version 3 and above
    tkFloat,
    tkInteger,
    tkString,
    tkEndOfStream
};

// A set of token kinds.
class TX3DTokenKinds {
public:
    constexpr TX3DTokenKinds() = default;
    constexpr TX3DTokenKinds(std::initializer_list<TX3DTokenKind> kinds)
    {
        for (TX3DTokenKind k : kinds)
            m_bits |= 1u << k;
    }
    constexpr bool Contains(TX3DTokenKind k) const { return (m_bits >> k) & 1u; }

private:
    std::uint32_t m_bits = 0;
};

// The keywords, numbered as the files' grammar knows them.
enum TX3DKeywordId : std::uint8_t {
    vkDEF,
    vkEXTERNPROTO,
    vkFALSE,
    vkIS,
    vkNULL,
    vkPROTO,
    vkROUTE,
    vkTO,
    vkTRUE,
    vkUSE,
    vkEventIn,
    vkEventOut,
    vkExposedField,
    vkField,
    vkAS,
    vkEXPORT,
    vkIMPORT,
    vkCOMPONENT,
    vkMETA,
    vkPROFILE,
    vkUNIT,
    vkInputOnly,
    vkOutputOnly,
    vkInputOutput,
    vkInitializeOnly
};
inline constexpr int X3DKeywordCount = 25;

class TX3DKeywords {
public:
    constexpr TX3DKeywords() = default;
    constexpr TX3DKeywords(std::initializer_list<TX3DKeywordId> keywords)
    {
        for (TX3DKeywordId k : keywords)
            m_bits |= 1u << k;
    }
    constexpr bool Contains(TX3DKeywordId k) const { return (m_bits >> k) & 1u; }
    constexpr void Include(TX3DKeywordId k) { m_bits |= 1u << k; }

private:
    std::uint32_t m_bits = 0;
};

// The text of a keyword as it stands in files ("DEF", "exposedField").
const char* X3DKeywordText(TX3DKeywordId keyword);
// The keyword whose text is exactly the text.
bool FindX3DKeyword(std::string_view text, TX3DKeywordId& keyword);
// The description of a token kind used in messages ("name", "\"{\"").
const char* X3DTokenKindDescription(TX3DTokenKind kind);

class TX3DLexer;
class TClassicNumbersReadAhead;
struct TReadAheadRun;

// Gives the process's read-ahead back for the next lexer (x3d_lexer_read_ahead.h).
struct TClassicReadAheadRelease {
    void operator()(TClassicNumbersReadAhead* readAhead) const;
};

// A number token read ahead on another thread (x3d_lexer_read_ahead.h), as
// the lexer holds it after reading it.
struct TReadAheadNumber {
    // The integer, or the bits of the float's double.
    std::int64_t Bits = 0;
    // Just past the token, from the start of the block read ahead.
    std::uint32_t End = 0;
    TX3DTokenKind Kind = tkInteger;
    bool IntIsNegativeZero = false;

    // The value TX3DLexer::TokenRealValue gives for the token.
    long double RealValue() const
    {
        if (Kind == tkInteger)
            return IntIsNegativeZero ? -0.0L : static_cast<long double>(Bits);
        return std::bit_cast<double>(Bits);
    }
};

ZIDARI_EXCEPTION_CLASS(EX3DError, Exception);

// An error of classic reading; the message begins with the lexer's byte position.
class EX3DClassicReadError : public EX3DError {
public:
    const char* ClassName() const override { return "EX3DClassicReadError"; }

protected:
    EX3DClassicReadError(const std::string& prefix, const std::string& message) : EX3DError(prefix + message) { }
};

class EX3DLexerError : public EX3DClassicReadError {
public:
    EX3DLexerError(const TX3DLexer& lexer, const std::string& message)
        : EX3DClassicReadError(MessagePrefix(lexer), message)
    {
    }
    // "VRML/X3D lexical error at position %d: ".
    static std::string MessagePrefix(const TX3DLexer& lexer);
    const char* ClassName() const override { return "EX3DLexerError"; }
};

class EX3DParserError : public EX3DClassicReadError {
public:
    EX3DParserError(const TX3DLexer& lexer, const std::string& message)
        : EX3DClassicReadError(MessagePrefix(lexer), message)
    {
    }
    // "VRML/X3D parse error at position %d: ".
    static std::string MessagePrefix(const TX3DLexer& lexer);
    const char* ClassName() const override { return "EX3DParserError"; }
};

// The stream starts with the gzip signature; the caller reads it again
// through decompression.
class EX3DGzipCompressed : public Exception {
public:
    EX3DGzipCompressed() : Exception("Stream is compressed by gzip") { }
    const char* ClassName() const override { return "EX3DGzipCompressed"; }
};

class TX3DLexer {
public:
    // Over a whole file: reads and checks the header line, then the first
    // token. Throws EX3DGzipCompressed or EX3DLexerError; an owned stream is
    // freed when the constructor fails.
    TX3DLexer(TPeekCharStream* stream, bool ownsStream);
    // Over a fragment of a known version, without a header.
    TX3DLexer(TPeekCharStream* stream, bool ownsStream, const TX3DVersionNumber& version);
    // Over a text of a known version (an XML attribute), without a header.
    TX3DLexer(const std::string& text, const TX3DVersionNumber& version);
    ~TX3DLexer();
    TX3DLexer(const TX3DLexer&) = delete;
    TX3DLexer& operator=(const TX3DLexer&) = delete;

    static std::unique_ptr<TX3DLexer> CreateForPartialStream(const std::string& text, const TX3DVersionNumber& version)
    {
        return std::make_unique<TX3DLexer>(text, version);
    }

    std::int32_t MajorVersion() const { return m_majorVersion; }
    std::int32_t MinorVersion() const { return m_minorVersion; }
    TX3DVersionNumber Version() const { return {m_majorVersion, m_minorVersion}; }

    TX3DTokenKind TokenKind() const { return m_tokenKind; }
    TX3DKeywordId TokenKeywordId() const { return m_tokenKeyword; }
    const std::string& TokenNameText() const { return m_tokenName; }
    // Set for tkFloat and tkInteger.
    long double TokenRealValue() const
    {
        // An integer's real value is made when asked for: most integers of
        // big files are indices, read as integers only.
        if (m_tokenKind == tkInteger)
            return m_tokenIntIsNegativeZero ? -0.0L : static_cast<long double>(m_tokenInt);
        return m_tokenReal;
    }
    std::int64_t TokenIntValue() const { return m_tokenInt; }
    const std::string& TokenStringText() const { return m_tokenString; }
    // The brackets and braces open around the current token, which itself
    // does not count: an item and the one that closes what holds it are
    // told apart by it when the reading passes over a value it cannot read.
    std::int32_t TokenNesting() const
    {
        return m_openGroups - (m_tokenKind == tkOpenBracket || m_tokenKind == tkOpenBrace ? 1 : 0);
    }

    // The stream, with every byte of the tokens read so far consumed.
    TPeekCharStream& Stream()
    {
        ReleaseWindow();
        return *m_stream;
    }
    // Bytes consumed so far.
    std::int64_t Position() const { return m_stream->Position() + (m_windowNext - m_windowStart); }

    // Skips whitespace and comments and reads the next token. A number of a
    // run read ahead is handed out inline: in a big file most tokens are,
    // and a call that saves the registers the scan needs would cost more
    // than the token.
    TX3DTokenKind NextToken()
    {
        if (m_aheadNext != m_aheadEnd)
            return NextReadAheadToken();
        return NextTokenInWindow();
    }
    // The next token as a name up to whitespace or a bracket or brace, whatever
    // its characters (names after DEF and USE); then RequireToken(tkName).
    void NextTokenAsName();
    // A quoted string, or an unquoted run up to whitespace (VRML 1.0 string
    // values); then RequireToken(tkString).
    void NextTokenAsString();

    bool IsKeywordToken(TX3DKeywordId keyword) const { return m_tokenKind == tkKeyword && m_tokenKeyword == keyword; }
    bool IsKeywordToken(const TX3DKeywords& keywords) const
    {
        return m_tokenKind == tkKeyword && keywords.Contains(m_tokenKeyword);
    }

    // While the current token is a number of a run read ahead: it and the
    // numbers NextToken gives after it in that run, for the lists that take
    // them in bulk; else empty.
    std::span<const TReadAheadNumber> ReadAheadNumbersFromCurrent() const
    {
        if (m_aheadNext == m_aheadEnd)
            return {};
        return {m_aheadNext - 1, m_aheadEnd};
    }
    // Moves on by count tokens of those (fewer than all), as count NextToken calls would.
    void SkipReadAheadNumbers(std::size_t count);

    // The runs of numbers read ahead on other threads that the lexer has
    // handed out tokens of (x3d_lexer_read_ahead.h).
    std::int32_t ReadAheadRunsEntered() const { return m_readAheadRunsEntered; }

    // The current token for messages: "keyword \"DEF\"", "\"Transform\"",
    // "integer 5", "float 1.5", "string \"a\"", "end of stream".
    std::string DescribeToken() const;

    // EX3DParserError "Expected <description>, got <token>" unless the kind matches.
    void RequireToken(TX3DTokenKind kind);
    void RequireToken(TX3DTokenKind kind, const std::string& description);
    void RequireToken(const TX3DTokenKinds& kinds, const std::string& description);
    // EX3DParserError "Expected keyword "%s", got %s".
    void RequireKeyword(TX3DKeywordId keyword);

private:
    void Init(TPeekCharStream* stream, bool ownsStream);
    void ReadHeader();
    void SetVersion(std::int32_t major, std::int32_t minor);
    [[noreturn]] void LexerError(const std::string& message) const;
    // The blanks and the number token that follow, read in the window of
    // the stream's buffer; false, with the blanks read, at anything else or
    // where the number may go on past the window.
    [[nodiscard]] bool ReadNumberInWindow();
    // NextToken for every token but a number in the window, out of line:
    // the loop over number tokens stays small.
    [[gnu::noinline]] TX3DTokenKind NextTokenPastWindow();
    // NextToken past the numbers read ahead.
    TX3DTokenKind NextTokenInWindow();
    // Consumes from the stream what was read in the window and forgets it:
    // before any other reading of the stream.
    void ReleaseWindow();
    // The next token of the run read ahead that the lexer is in.
    TX3DTokenKind NextReadAheadToken()
    {
        const TReadAheadNumber& token = *m_aheadNext++;
        m_tokenKind = token.Kind;
        m_tokenIntIsNegativeZero = token.IntIsNegativeZero;
        if (token.Kind == tkFloat) {
            m_tokenInt = 0;
            m_tokenReal = std::bit_cast<double>(token.Bits);
        } else {
            m_tokenInt = token.Bits;
        }
        m_windowNext = m_aheadBlock + token.End;
        return m_tokenKind;
    }
    // Enters the run read ahead that starts at p, the start of the next token
    // in the window; false when none does.
    [[gnu::noinline]] bool EnterReadAheadRun(const char* p);
    // Starts helpers reading ahead the runs of numbers in the rest of the
    // window, when it is long enough and there are threads to share it.
    [[gnu::noinline]] void ReadAheadFromWindow();
    // Consumes whitespace and comments; returns the first byte after them
    // (not consumed) or -1.
    int SkipWhitespaceAndComments();
    // As SkipWhitespaceAndComments, consuming the byte it returns.
    int ReadTokenStart();
    // A number token read and converted inside the stream's buffer; false,
    // with nothing consumed, when it does not end there or does not convert.
    [[nodiscard]] bool ReadNumberInPlace();
    void ReadNameOrKeyword(char first);
    void ReadString();
    void ReadNumber(char first);
    void ReadFraction(std::string text);
    void ReadExponent(std::string mantissa);
    void SetFloatFromText(const std::string& text);

    std::int32_t m_majorVersion = 0;
    std::int32_t m_minorVersion = 0;
    TX3DTokenKind m_tokenKind = tkEndOfStream;
    TX3DKeywordId m_tokenKeyword = vkDEF;
    std::string m_tokenName;
    long double m_tokenReal = 0;
    std::int64_t m_tokenInt = 0;
    // An integer written "-0" (a written -0.0 reads back as it): its real
    // value keeps the sign, so reading and writing again give the same text.
    bool m_tokenIntIsNegativeZero = false;
    std::string m_tokenString;
    // Brackets and braces read and not closed yet, the current token's included.
    std::int32_t m_openGroups = 0;

    TSetOfChars m_whitespaceChars;
    TSetOfChars m_nonWhitespaceChars;
    TSetOfChars m_nameChars;
    TSetOfChars m_nameFirstChars;
    TSetOfChars m_nonNameChars;
    TX3DKeywords m_versionKeywords;

    TPeekCharStream* m_stream = nullptr;
    bool m_ownsStream = false;
    // The stream's buffered bytes as it last gave them, read from
    // m_windowStart to m_windowNext without asking the stream for each token
    // (most tokens of big files are numbers in one run of the buffer). The
    // stream learns of the bytes read when the window is released.
    const char* m_windowStart = nullptr;
    const char* m_windowNext = nullptr;
    const char* m_windowEnd = nullptr;

    // The runs of numbers of a block of the window, scanned by helper threads
    // (x3d_lexer_read_ahead.h). The block lies where the window lay when it
    // was read ahead, at a known stream position; a run is only entered at
    // that position, at that address.
    // Leased at the first long run, while no other lexer has it.
    std::unique_ptr<TClassicNumbersReadAhead, TClassicReadAheadRelease> m_readAhead;
    const char* m_aheadBlock = nullptr;
    std::int64_t m_aheadBlockPosition = 0;
    std::int64_t m_aheadBlockEndPosition = 0;
    // The piece of the block the lexer is in; once taken, its runs not
    // entered yet (none when no helper scanned it).
    std::size_t m_aheadPiece = 0;
    bool m_aheadPieceTaken = false;
    const TReadAheadRun* m_aheadRun = nullptr;
    const TReadAheadRun* m_aheadRunsEnd = nullptr;
    const TReadAheadNumber* m_aheadPieceTokens = nullptr;
    // The address at which the lexer looks for a run again (the largest when none).
    std::uintptr_t m_aheadRunStart = UINTPTR_MAX;
    // The tokens of the run being handed out.
    const TReadAheadNumber* m_aheadNext = nullptr;
    const TReadAheadNumber* m_aheadEnd = nullptr;
    // The numbers the lexer scans itself before it considers reading ahead.
    std::int32_t m_numbersUntilReadAhead = 0;
    std::int32_t m_readAheadRunsEntered = 0;
};

// String literals of the writer. Each replaces in one left-to-right pass and
// encloses the result in double quotes.
// Backslash and double quote get a backslash before them.
std::string EncodeX3DClassicString(std::string_view s);
// An XML attribute: & " ' < > LF CR become entities.
std::string EncodeX3DXmlString(std::string_view s);
// One item of an MFString XML attribute: as EncodeX3DXmlString, with the
// double quote also escaped by a backslash and the backslash doubled.
std::string EncodeX3DXmlMultiString(std::string_view s);
