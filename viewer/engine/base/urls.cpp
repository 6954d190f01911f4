#include "viewer/engine/base/urls.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/data_uri.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowerCase(std::string_view s)
{
    std::string result(s);
    for (char& c : result)
        c = AsciiLower(c);
    return result;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bytes that stay as they are in the URLs we write.
bool IsAllowedURIChar(unsigned char c)
{
    if (IsAsciiLetter(static_cast<char>(c)) || IsAsciiDigit(static_cast<char>(c)))
        return true;
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case ';':
    case '=':
    case '@':
    case '_':
    case '~': return true;
    default: return false;
    }
}

bool IsUnreservedChar(unsigned char c)
{
    return IsAsciiLetter(static_cast<char>(c)) || IsAsciiDigit(static_cast<char>(c)) || c == '-' || c == '.' || c == '_'
        || c == '~';
}

void AppendEscaped(std::string& out, unsigned char c)
{
    static const char digits[] = "0123456789abcdef";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 15];
}

// The path with every byte outside the allowed set percent-escaped.
std::string EscapePath(std::string_view path)
{
    std::string result;
    result.reserve(path.size());
    for (char c : path) {
        if (IsAllowedURIChar(static_cast<unsigned char>(c)))
            result += c;
        else
            AppendEscaped(result, static_cast<unsigned char>(c));
    }
    return result;
}

bool PercentDecode(std::string_view text, std::string& decoded)
{
    decoded.clear();
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size())
                return false;
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        if (c == '\0')
            return false;
        decoded += c;
    }
    return true;
}

// Protocol detection: 1-based positions of the protocol's first character
// and of its colon; false when the text has no protocol.
bool FindProtocol(std::string_view uri, std::size_t& first, std::size_t& colon)
{
    std::size_t c = uri.find(':');
    if (c == std::string_view::npos)
        return false;
    colon = c + 1;
    first = 1;
    auto isBlank = [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r' || ch == ' '; };
    while (first < colon && isBlank(uri[first - 1]))
        ++first;
    if (first >= colon)
        return false;
    if (!IsAsciiLetter(uri[first - 1]))
        return false;
    for (std::size_t i = first + 1; i < colon; ++i) {
        char ch = uri[i - 1];
        if (!IsAsciiLetter(ch) && !IsAsciiDigit(ch) && ch != '+' && ch != '-' && ch != '.')
            return false;
    }
    // A drive letter, as in c:\scene.wrl.
    if (first == 1 && colon == 2)
        return false;
    return true;
}

// A URL split into the parts of RFC 3986, each kept as written.
struct TURIParts {
    std::string Scheme;  // empty when the text has no protocol
    bool HasAuthority = false;
    std::string Authority;
    std::string Path;
    bool HasQuery = false;
    std::string Query;
    bool HasFragment = false;
    std::string Fragment;
};

TURIParts SplitURI(std::string_view uri)
{
    TURIParts parts;
    std::size_t first = 0, colon = 0;
    std::string_view rest = uri;
    if (FindProtocol(uri, first, colon)) {
        parts.Scheme = AsciiLowerCase(uri.substr(first - 1, colon - first));
        rest = uri.substr(colon);
    }
    std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        parts.HasFragment = true;
        parts.Fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parts.HasQuery = true;
        parts.Query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
        parts.HasAuthority = true;
        std::size_t slash = rest.find('/', 2);
        if (slash == std::string_view::npos)
            slash = rest.size();
        parts.Authority = std::string(rest.substr(2, slash - 2));
        rest = rest.substr(slash);
    }
    parts.Path = std::string(rest);
    return parts;
}

// RFC 3986, 5.2.4.
std::string RemoveDotSegments(std::string_view input)
{
    std::string in(input);
    std::string out;
    while (!in.empty()) {
        if (in.compare(0, 3, "../") == 0)
            in.erase(0, 3);
        else if (in.compare(0, 2, "./") == 0)
            in.erase(0, 2);
        else if (in.compare(0, 3, "/./") == 0)
            in.erase(0, 2);
        else if (in == "/.")
            in = "/";
        else if (in.compare(0, 4, "/../") == 0 || in == "/..") {
            in = in.size() == 3 ? std::string("/") : in.substr(3);
            std::size_t last = out.rfind('/');
            out.erase(last == std::string::npos ? 0 : last);
        } else if (in == "." || in == "..")
            in.clear();
        else {
            std::size_t next = in.find('/', in[0] == '/' ? 1 : 0);
            if (next == std::string::npos)
                next = in.size();
            out.append(in, 0, next);
            in.erase(0, next);
        }
    }
    return out;
}

// One part encoded again after resolution: escapes that stand for unreserved
// characters are decoded, other valid escapes are kept, and every raw byte
// outside the allowed set (plus the part's own extra characters) is escaped.
std::string ReencodePart(std::string_view part, std::string_view extraAllowed)
{
    std::string result;
    result.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(part[i]);
        if (c == '%' && i + 2 < part.size() && HexValue(part[i + 1]) >= 0 && HexValue(part[i + 2]) >= 0) {
            unsigned char decoded = static_cast<unsigned char>(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
            if (IsUnreservedChar(decoded))
                result += static_cast<char>(decoded);
            else
                AppendEscaped(result, decoded);
            i += 2;
        } else if (IsAllowedURIChar(c) || extraAllowed.find(static_cast<char>(c)) != std::string_view::npos)
            result += static_cast<char>(c);
        else
            AppendEscaped(result, c);
    }
    return result;
}

std::string JoinURI(const TURIParts& parts)
{
    std::string result = parts.Scheme + ':';
    if (parts.HasAuthority)
        result += "//" + ReencodePart(parts.Authority, "[]");
    result += ReencodePart(parts.Path, "");
    if (parts.HasQuery)
        result += '?' + ReencodePart(parts.Query, "?");
    if (parts.HasFragment)
        result += '#' + ReencodePart(parts.Fragment, "?");
    return result;
}

std::string CurrentDirectory()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

// An absolute path with "." and ".." resolved and repeated "/" collapsed; a
// trailing "/" stays.
std::string ExpandFileName(std::string_view fileName)
{
    std::string path(fileName);
    if (path.empty() || path[0] != '/')
        path = InclPathDelim(CurrentDirectory()) + path;
    bool trailingDelim = path.back() == '/';
    std::vector<std::string> segments;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        std::string segment = path.substr(pos, next - pos);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".")
            segments.push_back(segment);
        pos = next + 1;
    }
    std::string result;
    for (const std::string& segment : segments)
        result += '/' + segment;
    if (result.empty() || trailingDelim)
        result += '/';
    return result;
}

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string TrimBlanks(std::string_view s)
{
    std::size_t begin = 0, end = s.size();
    while (begin < end && IsBlankOrControl(s[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(s[end - 1]))
        --end;
    return std::string(s.substr(begin, end - begin));
}

bool IsURIPathDelim(char c)
{
    return c == '/' || c == '\\' || c == ':';
}

}  // namespace

std::string URIProtocol(std::string_view uri)
{
    std::size_t first = 0, colon = 0;
    if (!FindProtocol(uri, first, colon))
        return std::string();
    return AsciiLowerCase(uri.substr(first - 1, colon - first));
}

bool URIProtocolIs(std::string_view uri, std::string_view protocol, int& colon)
{
    std::size_t first = 0, colonPos = 0;
    if (!FindProtocol(uri, first, colonPos))
        return false;
    colon = static_cast<int>(colonPos);
    if (colonPos - first != protocol.size())
        return false;
    for (std::size_t i = 0; i < protocol.size(); ++i)
        if (AsciiLower(uri[first - 1 + i]) != AsciiLower(protocol[i]))
            return false;
    return true;
}

bool URIProtocolIs(std::string_view uri, std::string_view protocol)
{
    int colon = 0;
    return URIProtocolIs(uri, protocol, colon);
}

std::string URIDeleteProtocol(std::string_view uri)
{
    std::size_t first = 0, colon = 0;
    if (!FindProtocol(uri, first, colon))
        return std::string(uri);
    return std::string(uri.substr(colon));
}

std::string AbsoluteURI(std::string_view uri)
{
    if (!URIProtocol(uri).empty())
        return std::string(uri);
    return FilenameToURISafe(uri);
}

std::string FilenameToURISafe(std::string_view fileName)
{
    // Absolute paths begin with "/", so "file://" and the path give the
    // three slashes of a URL without host.
    return "file://" + EscapePath(ExpandFileName(fileName));
}

std::string URIToFilenameSafe(std::string_view uri)
{
    std::string protocol = URIProtocol(uri);
    if (protocol.empty())
        return std::string(uri);
    if (protocol != "file")
        return std::string();
    // The host is not used: a file URL names a file of this machine. Paths
    // such as /C:/dir/ keep their "/", because on this system that is an
    // absolute path and the name must come back as it went in.
    TURIParts parts = SplitURI(uri);
    std::string fileName;
    if (!PercentDecode(parts.Path, fileName))
        return std::string();
    return fileName;
}

std::string CombineURI(std::string_view base, std::string_view relative)
{
    std::string absBase = AbsoluteURI(base);
    if (!URIProtocol(relative).empty())
        return std::string(relative);
    TURIParts b = SplitURI(absBase);
    if (b.Scheme.empty())
        throw EInternalError::CreateFmt("Failed to resolve relative URI \"%s\" with base \"%s\"", std::string(relative),
                                        std::string(base));
    TURIParts r = SplitURI(relative);
    TURIParts t;
    t.Scheme = b.Scheme;
    if (r.HasAuthority) {
        t.HasAuthority = true;
        t.Authority = r.Authority;
        t.Path = RemoveDotSegments(r.Path);
        t.HasQuery = r.HasQuery;
        t.Query = r.Query;
    } else {
        if (r.Path.empty()) {
            t.Path = b.Path;
            t.HasQuery = r.HasQuery || b.HasQuery;
            t.Query = r.HasQuery ? r.Query : b.Query;
        } else {
            if (r.Path[0] == '/')
                t.Path = RemoveDotSegments(r.Path);
            else {
                std::string merged;
                if (b.HasAuthority && b.Path.empty())
                    merged = '/' + r.Path;
                else {
                    std::size_t last = b.Path.rfind('/');
                    merged = (last == std::string::npos ? std::string() : b.Path.substr(0, last + 1)) + r.Path;
                }
                t.Path = RemoveDotSegments(merged);
            }
            t.HasQuery = r.HasQuery;
            t.Query = r.Query;
        }
        t.HasAuthority = b.HasAuthority;
        t.Authority = b.Authority;
    }
    t.HasFragment = r.HasFragment;
    t.Fragment = r.Fragment;
    return JoinURI(t);
}

namespace {

// The decoded, trimmed document name of a URL (after the last "/" of its path).
std::string URIDisplayName(std::string_view uri)
{
    TURIParts parts = SplitURI(uri);
    std::size_t slash = parts.Path.rfind('/');
    std::string document = slash == std::string::npos ? parts.Path : parts.Path.substr(slash + 1);
    std::string decoded;
    if (!PercentDecode(document, decoded))
        return std::string();
    return TrimBlanks(decoded);
}

}  // namespace

std::string URIDisplay(std::string_view uri, bool shortForm)
{
    std::string result = TrimBlanks(uri);
    if (TDataURI::IsDataURI(result)) {
        TDataURI dataURI;
        dataURI.SetURI(result);
        if (dataURI.Valid())
            return dataURI.URIPrefix() + ",...";
        return result;
    }
    std::size_t lineEnd = result.find_first_of("\r\n");
    if (lineEnd != std::string::npos)
        return result.substr(0, lineEnd) + "...";
    if (shortForm) {
        std::string name = URIDisplayName(result);
        if (!name.empty())
            return name;
    }
    return result;
}

std::string URICaption(std::string_view uri)
{
    if (uri.empty())
        return std::string();
    return URIDisplay(AbsoluteURI(uri), true);
}

std::string ChangeURIExt(std::string_view uri, std::string_view newExt)
{
    std::size_t dot = uri.rfind('.');
    std::size_t i = uri.size();
    while (i > 0 && !IsURIPathDelim(uri[i - 1]))
        --i;
    // i is the position after the last separator (0 when there is none).
    if (dot != std::string_view::npos && dot >= i)
        return std::string(uri.substr(0, dot)) + std::string(newExt);
    return std::string(uri) + std::string(newExt);
}

std::string DeleteURIExt(std::string_view uri)
{
    return ChangeURIExt(uri, "");
}

std::string ExtractURIName(std::string_view uri)
{
    std::size_t i = uri.size();
    while (i > 0 && !IsURIPathDelim(uri[i - 1]))
        --i;
    return std::string(uri.substr(i));
}

std::string ExtractURIPath(std::string_view uri)
{
    std::size_t i = uri.size();
    while (i > 0 && !IsURIPathDelim(uri[i - 1]))
        --i;
    return std::string(uri.substr(0, i));
}

bool URIFileExists(std::string_view uri)
{
    std::string fileName = URIToFilenameSafe(uri);
    if (fileName.empty())
        return true;
    struct stat info { };
    return ::stat(fileName.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string URICurrentPath()
{
    return FilenameToURISafe(InclPathDelim(CurrentDirectory()));
}

void URIExtractAnchor(std::string& uri, std::string& anchor)
{
    anchor.clear();
    if (URIProtocolIs(uri, "data"))
        return;
    std::size_t hash = uri.rfind('#');
    if (hash == std::string::npos)
        return;
    anchor = uri.substr(hash + 1);
    uri.erase(hash);
}
