#include "platform/http_client.h"

#include <curl/curl.h>
#include <cerrno>
#include <cstdint>
#include <string_view>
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
    std::int64_t* announced = nullptr;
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

// The Content-Length of a header line, -1 for another line or a value that is no length.
std::int64_t ContentLengthOf(const char* line, std::size_t length)
{
    static const char kName[] = "content-length:";
    const std::size_t nameLength = sizeof kName - 1;
    if (length <= nameLength)
        return -1;
    for (std::size_t i = 0; i < nameLength; ++i) {
        const char c = line[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kName[i])
            return -1;
    }
    std::size_t i = nameLength;
    while (i < length && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    std::int64_t value = 0;
    bool digits = false;
    for (; i < length && line[i] >= '0' && line[i] <= '9'; ++i) {
        if (value > (INT64_MAX - 9) / 10)
            return -1;
        value = value * 10 + (line[i] - '0');
        digits = true;
    }
    return digits ? value : -1;
}

// Notes the body length each reply head announces, as sent, also beside a chunked
// transfer (which the transfer itself follows instead).
size_t ReadHeader(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<TransferState*>(user);
    const size_t length = size * count;
    if (length >= 5 && std::string_view(data, 5) == "HTTP/")
        *state->announced = -1;  // the head of another reply begins
    else if (const std::int64_t value = ContentLengthOf(data, length); value >= 0)
        *state->announced = value;
    return length;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* state = static_cast<TransferState*>(user);
    return state->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// Runs the transfer, looking at the cancel flag at least every kCancelPollMs, also while
// the server sends nothing, so that a cancel ends it at once.
constexpr int kCancelPollMs = 50;

CURLcode Perform(CURL* curl, const std::atomic<bool>& cancel)
{
    CURLM* multi = curl_multi_init();
    if (multi == nullptr)
        return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }
    CURLcode code = CURLE_FAILED_INIT;
    for (bool finished = false; !finished;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                code = message->data.result;
                finished = true;
            }
        }
        if (finished || running == 0)
            break;
        if (cancel.load(std::memory_order_relaxed)) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr) != CURLM_OK)
            break;
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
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
    m_announced = -1;
    state.announced = &m_announced;
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);

    CURLcode code = Perform(curl, cancel);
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
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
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
