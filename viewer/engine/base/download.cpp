#include "viewer/engine/base/download.h"

#include "viewer/engine/base/data_uri.h"
#include "viewer/engine/base/gzip_stream.h"
#include "viewer/engine/base/http_response.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/mime_types.h"
#include "viewer/engine/base/progress.h"
#include "viewer/engine/base/urls.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <utility>

bool EnableNetwork = false;

namespace {

void LogNetwork(const std::string& text)
{
    WritelnLog("Network", text);
}

std::uint32_t ProgressValue(std::int64_t value)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, UINT32_MAX));
}

// The gzip-compressed content of the source, decompressed; with
// soForceMemoryStream read whole into memory.
std::unique_ptr<TStream> ReadGzipped(std::unique_ptr<TStream> source, TStreamOptions options)
{
    auto gzip = std::make_unique<TGZFileStream>(source.release(), false);
    if (!(options & soForceMemoryStream))
        return gzip;
    auto memory = std::make_unique<TMemoryStream>();
    ReadGrowingStream(*gzip, *memory, true);
    return memory;
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An HTTP client for one request: the body goes into a memory stream that
// drives the engine's progress while the request runs, unless an outer
// operation already shows progress.
class TZidariHTTPClient {
public:
    TZidariHTTPClient(std::string progressTitle, TProgressMemoryStream* progressStream)
        : m_progressStream(progressStream), m_progressTitle(std::move(progressTitle))
    {
        InitCurlOnce();
        m_curl = curl_easy_init();
        if (!m_curl)
            throw EHTTPClient("Cannot create an HTTP connection");
    }
    ~TZidariHTTPClient()
    {
        try {
            EndProgress();
        } catch (...) {
            // A progress display that fails while a request is abandoned must
            // not hide the request's own error.
        }
        curl_easy_cleanup(m_curl);
    }
    TZidariHTTPClient(const TZidariHTTPClient&) = delete;
    TZidariHTTPClient& operator=(const TZidariHTTPClient&) = delete;

    // Sends GET and returns the status, which must be one of the accepted.
    long Get(const std::string& url)
    {
        char errorText[CURL_ERROR_SIZE] = "";
        curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
        // Only plain HTTP: redirects are followed here, by the caller.
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, 30L);
        // A transfer that delivers nothing for a minute has stalled.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &TZidariHTTPClient::HeaderCallback);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &TZidariHTTPClient::WriteCallback);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);

        CURLcode code = curl_easy_perform(m_curl);
        if (m_error)
            std::rethrow_exception(m_error);
        if (code != CURLE_OK)
            throw EHTTPClient(std::string(curl_easy_strerror(code))
                              + (errorText[0] ? std::string(": ") + errorText : ""));
        // The request is complete: the connection is done with.
        if (m_started)
            Progress().Step();
        EndProgress();

        long status = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200 && status != 301 && status != 302 && status != 303 && status != 307)
            throw EHTTPClient(Format("Unexpected response status code: %d", {status}));
        return status;
    }

    const THTTPResponseHeaders& Headers() const { return m_headers; }

private:
    static std::size_t HeaderCallback(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* client = static_cast<TZidariHTTPClient*>(self);
        std::size_t n = size * count;
        try {
            client->HeaderLine(std::string(data, n));
        } catch (...) {
            client->m_error = std::current_exception();
            return 0;
        }
        return n;
    }

    static std::size_t WriteCallback(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* client = static_cast<TZidariHTTPClient*>(self);
        std::size_t n = size * count;
        try {
            client->m_progressStream->WriteBuffer(data, static_cast<std::int64_t>(n));
        } catch (...) {
            client->m_error = std::current_exception();
            return 0;
        }
        return n;
    }

    void HeaderLine(std::string line)
    {
        if (m_headers.AddLine(std::move(line)))
            StartProgress();
    }

    void StartProgress()
    {
        m_started = !Progress().Active();
        m_progressStream->SetProgressSwitch(m_started);
        if (m_started)
            Progress().Init(ProgressValue(std::max<std::int64_t>(m_headers.ContentLength(), 0) + 2), m_progressTitle,
                            true);
    }

    void EndProgress()
    {
        if (!m_started)
            return;
        m_started = false;
        m_progressStream->SetProgressSwitch(false);
        Progress().Fini();
    }

    CURL* m_curl = nullptr;
    bool m_started = false;
    TProgressMemoryStream* m_progressStream;
    std::string m_progressTitle;
    THTTPResponseHeaders m_headers;
    std::exception_ptr m_error;
};

}  // namespace

std::int64_t TProgressMemoryStream::Write(const void* buffer, std::int64_t count)
{
    std::int64_t written = TMemoryStream::Write(buffer, count);
    if (m_progressSwitch)
        Progress().SetPosition(ProgressValue(GetSize()));
    return written;
}

std::unique_ptr<TProgressMemoryStream> NetworkDownload(const std::string& url, int maxRedirects, std::string& mimeType)
{
    auto result = std::make_unique<TProgressMemoryStream>();
    long status = 0;
    std::string contentType, location;
    {
        TZidariHTTPClient client("Downloading " + url, result.get());
        status = client.Get(HTTPRequestURL(url));
        contentType = client.Headers().Header("Content-Type");
        location = client.Headers().RedirectLocation();
    }
    if (status == 200) {
        bool specifiedByServer = false;
        mimeType = ServerMimeType(contentType, url, specifiedByServer);
        LogNetwork(Format("Successfully downloaded \"%s\", MIME type \"%s\", MIME type was specified by server: %s",
                          {url, mimeType, specifiedByServer ? "True" : "False"}));
        result->SetPosition(0);
        return result;
    }
    result.reset();
    if (location.empty())
        throw EDownloadError("HTTP redirect location is not set");
    if (maxRedirects == 0)
        throw EDownloadError("Cannot download resource, maximum number of redirects reached. Possible redirect loop");
    LogNetwork(Format("Following HTTP redirect (code %d) to \"%s\"", {status, location}));
    return NetworkDownload(location, maxRedirects - 1, mimeType);
}

namespace {

// The source's content up to its first NUL byte, which ends it with a
// warning: at most one piece of bytes after the text is ever read.
class TTextContentStream : public TOwnerStream {
public:
    TTextContentStream(std::unique_ptr<TStream> source, std::string url)
        : TOwnerStream(source.get(), true), m_url(std::move(url)), m_position(source->Position())
    {
        source.release();
    }

    std::int64_t Read(void* buffer, std::int64_t count) override
    {
        // In pieces, so that a reader asking for the whole size at once
        // does not have all of it read into its memory before the end of
        // the text is known.
        count = std::min(count, ReadPieceBytes);
        if (m_textEnd >= 0)
            count = std::min(count, m_textEnd - m_position);
        if (count <= 0)
            return 0;
        const std::int64_t read = m_source->Read(buffer, count);
        if (read <= 0)
            return read;
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        // Compressed text is read decompressed by the reader that meets its start.
        if (m_position == 0 && read >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B)
            m_compressed = true;
        const void* nul = m_compressed ? nullptr : std::memchr(bytes, 0, static_cast<std::size_t>(read));
        if (!nul) {
            m_position += read;
            return read;
        }
        const std::int64_t text = static_cast<const unsigned char*>(nul) - bytes;
        m_textEnd = m_position + text;
        m_position = m_textEnd;
        if (!m_warned) {
            m_warned = true;
            VrmlX3DWarning(Format("\"%s\" holds no text from byte %d on (a NUL byte): only what comes before it is "
                                  "read",
                                  {URIDisplay(m_url), static_cast<long long>(m_textEnd)}));
        }
        return text;
    }
    std::int64_t Write(const void* /*buffer*/, std::int64_t /*count*/) override
    {
        throw EStreamNotImplementedWrite("Cannot write to a text content stream");
    }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override
    {
        m_position = m_source->Seek(offset, origin);
        return m_position;
    }
    std::int64_t GetSize() override { return m_source->Size(); }
    std::int64_t GetPosition() override { return m_position; }

    const char* ClassName() const override { return "TTextContentStream"; }

private:
    static constexpr std::int64_t ReadPieceBytes = std::int64_t(1) << 20;

    std::string m_url;
    std::int64_t m_position;
    // Where the text ends once a NUL byte has been met, else -1.
    std::int64_t m_textEnd = -1;
    bool m_compressed = false;
    bool m_warned = false;
};

std::unique_ptr<TStream> OpenContent(const std::string& url, TStreamOptions options, std::string& mimeType);

}  // namespace

std::unique_ptr<TStream> Download(const std::string& url, TStreamOptions options, std::string& mimeType)
{
    if (!(options & soText))
        return OpenContent(url, options, mimeType);
    auto text = std::make_unique<TTextContentStream>(OpenContent(url, options & ~soForceMemoryStream, mimeType), url);
    if (!(options & soForceMemoryStream))
        return text;
    auto memory = std::make_unique<TMemoryStream>();
    ReadGrowingStream(*text, *memory, true);
    return memory;
}

namespace {

std::unique_ptr<TStream> OpenContent(const std::string& url, TStreamOptions options, std::string& mimeType)
{
    mimeType.clear();
    std::string protocol = URIProtocol(url);

    if (EnableNetwork && protocol == "http") {
        LogNetwork(Format("Downloading \"%s\"", {url}));
        std::unique_ptr<TStream> body = NetworkDownload(url, 32, mimeType);
        if (options & soGzip)
            return ReadGzipped(std::move(body), options);
        return body;
    }

    if (protocol.empty() || protocol == "file") {
        std::string fileName = URIToFilenameSafe(url);
        if (fileName.empty())
            throw EDownloadError(Format("Cannot convert URL \"%s\" to filename", {url}));
        std::unique_ptr<TStream> result;
        if (options & soGzip)
            result = ReadGzipped(std::make_unique<TFileStream>(fileName, TFileMode::fmOpenRead), options);
        else if (options & soForceMemoryStream) {
            auto memory = std::make_unique<TMemoryStream>();
            memory->LoadFromFile(fileName);
            memory->SetPosition(0);
            result = std::move(memory);
        } else
            result = std::make_unique<TFileStream>(fileName, TFileMode::fmOpenRead);
        mimeType = URIMimeType(url);
        return result;
    }

    if (protocol == "assets")
        throw EDownloadError(
            Format("Cannot download an asset URL, because we are not compiled for Android: %s", {url}));

    if (protocol == "data") {
        TDataURI dataURI;
        dataURI.SetURI(url);
        dataURI.SetForceMemoryStream((options & soForceMemoryStream) != 0);
        if (!dataURI.Valid())
            throw EDownloadError("Invalid data: URI scheme");
        // Data URLs are never decompressed: their payload is what they say.
        std::unique_ptr<TStream> result = dataURI.ExtractStream();
        mimeType = dataURI.MimeType();
        return result;
    }

    std::string scriptMimeType;
    if (protocol == "ecmascript" || protocol == "javascript")
        scriptMimeType = "application/javascript";
    else if (protocol == "redevezudaro" || protocol == "tovelscript")
        scriptMimeType = "text/x-redevezudaro";
    else if (protocol == "compiled")
        scriptMimeType = "text/x-zidari-compiled";
    if (!scriptMimeType.empty()) {
        mimeType = scriptMimeType;
        return std::unique_ptr<TStream>(MemoryStreamLoadFromString(URIDeleteProtocol(url), true));
    }

    if (protocol == "http")
        throw EDownloadError("Downloading from \"http\" is not enabled");
    throw EDownloadError(Format("Downloading from protocol \"%s\" is not supported", {protocol}));
}

}  // namespace

std::unique_ptr<TStream> Download(const std::string& url, TStreamOptions options)
{
    std::string mimeType;
    return Download(url, options, mimeType);
}

std::unique_ptr<TStream> OpenRecognized(const std::string& url, std::string& mimeType, std::size_t headSize,
                                        const TContentStartCheck& fits, std::int64_t maxSize)
{
    std::unique_ptr<TStream> stream = Download(url, 0, mimeType);
    std::string head(headSize, '\0');
    head.resize(static_cast<std::size_t>(std::max<std::int64_t>(stream->Read(head.data(), std::int64_t(headSize)), 0)));
    const bool whole = fits(head, mimeType);
    if (whole && stream->Size() > maxSize)
        throw EDownloadError(Format("File \"%s\" is too large (%d bytes, at most %d are read)",
                                    {URIDisplay(url), stream->Size(), maxSize}));
    if (whole) {
        if (dynamic_cast<TMemoryStream*>(stream.get())) {
            stream->SetPosition(0);
            return stream;
        }
        bool rewound = false;
        try {
            rewound = stream->Seek(0, TSeekOrigin::soBeginning) == 0;
        } catch (const EStreamNotImplemented&) {
            // Read into memory below.
        }
        if (rewound)
            return std::make_unique<TBlockReadStream>(stream.release(), true);
    }
    // The start alone, or all of a source that cannot seek.
    auto memory = std::make_unique<TMemoryStream>();
    memory->WriteBuffer(head.data(), std::int64_t(head.size()));
    if (whole)
        ReadGrowingStream(*stream, *memory, false);
    memory->SetPosition(0);
    return memory;
}

std::unique_ptr<TMemoryStream> DownloadRecognized(const std::string& url, std::string& mimeType, std::size_t headSize,
                                                  const TContentStartCheck& fits, std::int64_t maxSize)
{
    std::unique_ptr<TStream> stream = OpenRecognized(url, mimeType, headSize, fits, maxSize);
    if (auto* memory = dynamic_cast<TMemoryStream*>(stream.get())) {
        stream.release();
        return std::unique_ptr<TMemoryStream>(memory);
    }
    auto memory = std::make_unique<TMemoryStream>();
    ReadGrowingStream(*stream, *memory, true);
    return memory;
}

bool TextStartFits(std::string_view head, const std::string&)
{
    if (head.find('\0') != std::string_view::npos)
        throw EDownloadError("Not a text file: it holds NUL bytes");
    return true;
}

std::unique_ptr<TStream> URLSaveStream(const std::string& url, TStreamOptions options)
{
    std::string protocol = URIProtocol(url);
    std::string fileName;
    if (protocol.empty())
        fileName = url;
    else if (protocol == "file") {
        fileName = URIToFilenameSafe(url);
        if (fileName.empty())
            throw Exception(Format("Cannot convert URL to a filename: \"%s\"", {url}));
    } else
        throw Exception(Format("Saving of URL with protocol \"%s\" not possible", {protocol}));
    auto file = std::make_unique<TFileStream>(fileName, TFileMode::fmCreate);
    if (options & soGzip)
        return std::make_unique<TGZFileStream>(file.release(), true);
    return file;
}
