// The HTTP side of a download over any bytes: the first line is the URL
// asked for, the others are the response's header lines as the server
// sends them. From them come the request URL, the MIME type (the server's,
// else the one the URL's decoded name tells), the length and the redirect
// target, which is then read as the next URL.
#include "viewer/engine/base/http_response.h"
#include "viewer/engine/base/mime_types.h"
#include "viewer/engine/base/urls.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void ReadURL(const std::string& url)
{
    const std::string request = HTTPRequestURL(url);
    if (request.size() < url.size())
        std::abort();
    bool gzipped = false;
    URIMimeType(url, gzipped);
    URIToFilenameSafe(url);
    URIProtocol(url);
    URIDisplay(url, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t firstEnd = std::min(input.find('\n'), input.size());
    const std::string url = input.substr(0, firstEnd);
    ReadURL(url);

    THTTPResponseHeaders headers;
    for (std::size_t start = firstEnd + 1; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        headers.AddLine(input.substr(start, end + 1 - start));
        start = end + 1;
    }
    if (headers.ContentLength() < -1)
        std::abort();
    bool specifiedByServer = false;
    const std::string mimeType = ServerMimeType(headers.Header("Content-Type"), url, specifiedByServer);
    if (specifiedByServer && (mimeType.empty() || mimeType.find(';') != std::string::npos))
        std::abort();
    const std::string location = headers.RedirectLocation();
    if (!location.empty())
        ReadURL(location);
    return 0;
}
