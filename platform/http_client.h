// A plain HTTP GET over libcurl, driven in the steps the download worker logs: a
// session with its user agent, the server, the request, then the transfer of the reply
// body into a sink. Only "http" is spoken and redirects are not followed, so a reply
// always comes from the server that was named. The transfer polls a cancel flag (every
// few hundredths of a second, also while nothing arrives), so a caller ends it at once
// without killing its thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class HttpTransferResult {
    Complete,  // a 2xx status and the whole body (as long as the server announced)
    SendFailed,  // no reply: unknown host, refused, no network, nothing answered
    BadStatus,  // a reply whose status is not 2xx; its body was not passed on
    Incomplete,  // the reply broke off before its end
    Cancelled,  // the cancel flag stopped it
    SinkFailed,  // the sink refused the data
};

struct HttpTransferOutcome {
    HttpTransferResult result = HttpTransferResult::SendFailed;
    long status = 0;  // the reply's status, 0 when none arrived
    std::int64_t bytes = 0;  // body bytes handed to the sink
};

class HttpClient {
public:
    HttpClient() = default;
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Opens the session; proxies come from the environment (http_proxy, no_proxy).
    [[nodiscard]] bool Open(const std::string& userAgent);
    // Names the server of the request. False for a host that is not a plain name or
    // address (only letters, digits, "-", "." and "_"), so outside data cannot smuggle
    // a user, port or path into the address, and for a port outside 1..65535.
    bool Connect(const std::string& host, int port);
    // A GET of the path (it must begin with "/"; bytes outside the printable ASCII range
    // and "#" are sent percent-encoded) with the extra header lines. fresh asks caches
    // on the way for a copy from the server itself.
    [[nodiscard]] bool OpenRequest(const std::string& path, const std::vector<std::string>& headers, bool fresh);
    // Sends the request and hands the body to the sink block by block; the sink returns
    // false to stop. Blocks until the transfer ends.
    HttpTransferOutcome Send(const std::function<bool(const char*, std::size_t)>& sink,
                             const std::atomic<bool>& cancel);

    // The body length the reply's head announced (Content-Length, as sent, also beside
    // a chunked transfer); -1 while no head has come or when it announced none. For the
    // sink, which runs inside Send.
    std::int64_t AnnouncedBodyLength() const { return m_announced; }

    // The address that Send will ask for (for the log and tests).
    const std::string& Url() const { return m_url; }

private:
    void* m_curl = nullptr;  // CURL*
    void* m_headers = nullptr;  // curl_slist*
    std::string m_origin;  // "http://host:port"
    std::string m_url;
    std::int64_t m_announced = -1;
};

// Creates, exclusively and with the usual permissions, a new file beside the
// destination for a download to grow in (the destination's name followed by ".part"
// and random hexadecimal digits); the caller renames it over the destination once it is
// complete, or removes it. Null when it cannot be created.
std::FILE* CreatePartFile(const std::string& destination, std::string& partPath);

}  // namespace platform
