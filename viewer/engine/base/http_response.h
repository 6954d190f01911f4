// What a download reads from the HTTP server besides the body: the header
// lines of the response, from which the MIME type, the length and a
// redirect's target come, and the URL the request is sent to. All of it
// is outside data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class THTTPResponseHeaders {
public:
    // One header line as the server sent it (its line end may be left on).
    // A status line starts a new response; true at the blank line that
    // ends the headers of a final (not 1xx) response.
    bool AddLine(std::string line);
    const std::string& StatusLine() const { return m_statusLine; }
    // The value of the first header of that name (letter case ignored), as
    // sent; empty when there is none.
    std::string Header(std::string_view name) const;
    // The "Location" header without the spaces around it.
    std::string RedirectLocation() const;
    // The first "Content-Length" header that holds an integer; -1 when none.
    std::int64_t ContentLength() const;

private:
    std::string m_statusLine;
    std::vector<std::string> m_headers;
};

// The MIME type of a downloaded resource: the server's Content-Type without
// its parameters, else (specifiedByServer false) the type the URL's name tells.
std::string ServerMimeType(std::string_view contentType, std::string_view url, bool& specifiedByServer);

// The URL to request: an empty path becomes "/".
std::string HTTPRequestURL(const std::string& url);
