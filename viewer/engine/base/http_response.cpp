#include "viewer/engine/base/http_response.h"

#include "viewer/engine/base/mime_types.h"

#include <algorithm>

namespace {

std::string Trim(std::string_view s)
{
    std::size_t begin = 0, end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ')
        --end;
    return std::string(s.substr(begin, end - begin));
}

std::string AsciiLowerCase(std::string_view s)
{
    std::string result(s);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

}  // namespace

bool THTTPResponseHeaders::AddLine(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) {
        // A new response (after an interim one) starts its own headers.
        m_headers.clear();
        m_statusLine = line;
        return false;
    }
    if (!line.empty()) {
        m_headers.push_back(line);
        return false;
    }
    // The end of the headers; interim responses (1xx) are not the answer.
    std::size_t blank = m_statusLine.find(' ');
    return !(blank != std::string::npos && m_statusLine.compare(blank + 1, 1, "1") == 0);
}

std::string THTTPResponseHeaders::Header(std::string_view name) const
{
    std::string wanted = AsciiLowerCase(name);
    for (const std::string& line : m_headers) {
        std::size_t colon = line.find(':');
        if (colon != std::string::npos && AsciiLowerCase(Trim(line.substr(0, colon))) == wanted)
            return line.substr(colon + 1);
    }
    return std::string();
}

std::string THTTPResponseHeaders::RedirectLocation() const
{
    return Trim(Header("Location"));
}

std::int64_t THTTPResponseHeaders::ContentLength() const
{
    for (const std::string& line : m_headers) {
        std::string lower = AsciiLowerCase(Trim(line));
        if (lower.compare(0, 15, "content-length:") != 0)
            continue;
        std::string value = Trim(lower.substr(15));
        if (value.empty() || value.size() > 18
            || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        return std::stoll(value);
    }
    return -1;
}

std::string ServerMimeType(std::string_view contentType, std::string_view url, bool& specifiedByServer)
{
    std::string mimeType = Trim(contentType.substr(0, contentType.find(';')));
    specifiedByServer = !mimeType.empty();
    if (!specifiedByServer)
        mimeType = URIMimeType(url);
    return mimeType;
}

std::string HTTPRequestURL(const std::string& url)
{
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || url.compare(colon + 1, 2, "//") != 0)
        return url;
    std::size_t hostEnd = url.find_first_of("/?#", colon + 3);
    if (hostEnd == std::string::npos)
        return url + "/";
    if (url[hostEnd] != '/')
        return url.substr(0, hostEnd) + "/" + url.substr(hostEnd);
    return url;
}
