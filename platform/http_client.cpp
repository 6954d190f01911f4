#include "platform/http_client.h"

#include <curl/curl.h>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <unistd.h>

namespace platform {

namespace {

// curl_global_init must run once before any thread makes a handle.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_';
}

// Printable ASCII other than space and "#" goes as it stands ("%" too, so an already
// encoded path stays as it was); everything else is percent-encoded.
std::string EncodePath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        if (c > 0x20 && c < 0x7F && c != '#') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

struct TransferState {
    const std::function<bool(const char*, std::size_t)>* sink = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    CURL* curl = nullptr;
    std::int64_t bytes = 0;
    bool badStatus = false;
    bool sinkFailed = false;
};

bool IsSuccessStatus(long status)
{
    return status >= 200 && status < 300;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<TransferState*>(user);
    const size_t length = size * count;
    long status = 0;
    curl_easy_getinfo(state->curl, CURLINFO_RESPONSE_CODE, &status);
    if (!IsSuccessStatus(status)) {
        state->badStatus = true;
        return 0;  // an error page is never written anywhere
    }
    if (state->cancel->load(std::memory_order_relaxed))
        return 0;
    if (!(*state->sink)(data, length)) {
        state->sinkFailed = true;
        return 0;
    }
    state->bytes += static_cast<std::int64_t>(length);
    return length;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* state = static_cast<TransferState*>(user);
    return state->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

HttpClient::~HttpClient()
{
    if (m_headers != nullptr)
        curl_slist_free_all(static_cast<curl_slist*>(m_headers));
    if (m_curl != nullptr)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

bool HttpClient::Open(const std::string& userAgent)
{
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return false;
    m_curl = curl;
    // Worker threads must not get signals from the resolver's time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    return true;
}

bool HttpClient::Connect(const std::string& host, int port)
{
    if (m_curl == nullptr || host.empty() || port < 1 || port > 65535)
        return false;
    for (char c : host) {
        if (!IsHostChar(c))
            return false;
    }
    m_origin = "http://" + host + ":" + std::to_string(port);
    return true;
}

bool HttpClient::OpenRequest(const std::string& path, const std::vector<std::string>& headers, bool fresh)
{
    if (m_curl == nullptr || m_origin.empty() || path.empty() || path[0] != '/')
        return false;
    curl_slist* list = nullptr;
    auto append = [&list](const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr)
            return false;
        list = grown;
        return true;
    };
    bool ok = true;
    for (const std::string& line : headers)
        ok = ok && append(line);
    if (fresh)
        ok = ok && append("Cache-Control: no-cache") && append("Pragma: no-cache");
    if (!ok) {
        curl_slist_free_all(list);
        return false;
    }
    if (m_headers != nullptr)
        curl_slist_free_all(static_cast<curl_slist*>(m_headers));
    m_headers = list;
    m_url = m_origin + EncodePath(path);
    CURL* curl = static_cast<CURL*>(m_curl);
    return curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str()) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list) == CURLE_OK;
}

HttpTransferOutcome HttpClient::Send(const std::function<bool(const char*, std::size_t)>& sink,
    const std::atomic<bool>& cancel)
{
    HttpTransferOutcome outcome;
    if (m_curl == nullptr || m_url.empty())
        return outcome;
    CURL* curl = static_cast<CURL*>(m_curl);
    TransferState state;
    state.sink = &sink;
    state.cancel = &cancel;
    state.curl = curl;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    outcome.bytes = state.bytes;
    if (state.badStatus || (code == CURLE_OK && !IsSuccessStatus(outcome.status)))
        outcome.result = HttpTransferResult::BadStatus;
    else if (state.sinkFailed)
        outcome.result = HttpTransferResult::SinkFailed;
    else if (cancel.load(std::memory_order_relaxed) || code == CURLE_ABORTED_BY_CALLBACK)
        outcome.result = HttpTransferResult::Cancelled;
    else if (code == CURLE_OK)
        outcome.result = HttpTransferResult::Complete;
    else if (outcome.status == 0)
        outcome.result = HttpTransferResult::SendFailed;
    else
        outcome.result = HttpTransferResult::Incomplete;
    // The state lives on this stack only.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    return outcome;
}

std::FILE* CreatePartFile(const std::string& destination, std::string& partPath)
{
    if (destination.empty())
        return nullptr;
    static const char kHex[] = "0123456789abcdef";
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = destination + ".part";
        unsigned value = random();
        for (int i = 0; i < 8; ++i, value >>= 4)
            name += kHex[value & 15];
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        std::FILE* file = ::fdopen(fd, "wb");
        if (file == nullptr) {
            ::close(fd);
            ::unlink(name.c_str());
            return nullptr;
        }
        partPath = name;
        return file;
    }
    return nullptr;
}

}  // namespace platform
