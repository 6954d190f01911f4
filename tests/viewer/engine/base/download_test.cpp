#include "viewer/engine/base/download.h"

#include "tests/platform/irregular_entries.h"
#include "tests/platform/scratch_folder.h"
#include "tests/viewer/engine/base/base_test_support.h"
#include "viewer/engine/base/gzip_stream.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/progress.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/urls.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::string GzipBytes(const std::string& data)
{
    TMemoryStream target;
    {
        TGZFileStream gzip(&target, true);
        gzip.SetSourceOwner(false);
        gzip.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
    }
    return std::string(reinterpret_cast<const char*>(target.Memory()), static_cast<std::size_t>(target.Size()));
}

// Turns network access on for one test.
class NetworkEnabled {
public:
    NetworkEnabled() { EnableNetwork = true; }
    ~NetworkEnabled() { EnableNetwork = false; }
};

// A small HTTP server on the loopback address: each request's path is given
// to the handler, whose text is sent back as the whole response. It serves
// until it is destroyed, and never longer than 30 seconds.
class LoopbackServer {
public:
    using THandler = std::function<std::string(const std::string& path)>;

    explicit LoopbackServer(THandler handler) : m_handler(std::move(handler))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_socket, 16) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            ::close(m_socket);
    }

    bool Ok() const { return m_port != 0; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int Connections() const { return m_connections; }
    std::vector<std::string> Paths()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_paths;
    }

private:
    void Serve()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            pollfd listening{m_socket, POLLIN, 0};
            if (::poll(&listening, 1, 50) <= 0)
                continue;
            int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            ++m_connections;
            Answer(client);
            ::close(client);
        }
    }

    void Answer(int client)
    {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0)
                return;
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        std::size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_paths.push_back(path);
        }
        std::string response = m_handler(path);
        std::size_t sent = 0;
        while (sent < response.size()) {
            ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }

    THandler m_handler;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::vector<std::string> m_paths;
    std::thread m_thread;
};

std::string Response(const std::string& statusLine, const std::string& headers, const std::string& body)
{
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

TEST(DownloadTest, FileNameAndFileUrlOpenTheSameFileWithItsMimeType)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string content = "#VRML V2.0 utf8\n";
    std::string name = folder.Write("My Scenes room.wrl", content);
    for (const std::string& url : {name, FilenameToURISafe(name)}) {
        std::string mimeType;
        std::unique_ptr<TStream> stream = Download(url, 0, mimeType);
        EXPECT_NE(dynamic_cast<TFileStream*>(stream.get()), nullptr) << url;
        EXPECT_EQ(ReadGrowingStreamToString(*stream), content) << url;
        EXPECT_EQ(mimeType, "model/vrml") << url;
    }
    ASSERT_NE(FilenameToURISafe(name).find("%20"), std::string::npos);

    std::unique_ptr<TStream> memory = Download(name, soForceMemoryStream);
    ASSERT_NE(dynamic_cast<TMemoryStream*>(memory.get()), nullptr);
    EXPECT_EQ(memory->Position(), 0);
    EXPECT_EQ(ReadGrowingStreamToString(*memory), content);

    EXPECT_THROW(Download(folder / "missing.wrl"), EFOpenError);
}

// A file a scene names may be a pipe, whose opening would wait for a
// writer for good, or a device, which reads without end: only regular
// files are opened, by every way of reading one, and the error says why.
TEST(DownloadTest, EntriesThatAreNoRegularFilesAreRefusedWithoutWaiting)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    mirvale_test::IrregularEntries entries(folder.Path());
    const std::map<std::string, std::string> reasons = {{"pipe", "Not a regular file"},
                                                        {"folder", std::strerror(EISDIR)},
                                                        {"link loop", std::strerror(ELOOP)},
                                                        {"link to a pipe", "Not a regular file"},
                                                        {"device", "Not a regular file"}};
    for (const mirvale_test::SIrregularEntry& entry : entries.All()) {
        SCOPED_TRACE(entry.kind);
        const std::string expected = "Unable to open file \"" + entry.path + "\": " + reasons.at(entry.kind);
        const std::function<void()> reads[] = {
            [&] { TFileStream stream(entry.path, TFileMode::fmOpenRead); },
            [&] { TMemoryStream().LoadFromFile(entry.path); },
            [&] { Download(entry.path); },
            [&] { Download(FilenameToURISafe(entry.path), soForceMemoryStream); },
            [&] { Download(entry.path, soGzip); },
        };
        for (const auto& read : reads) {
            try {
                read();
                ADD_FAILURE() << "opened";
            } catch (const EFOpenError& e) {
                EXPECT_EQ(e.what(), expected);
            }
        }
    }
    EXPECT_FALSE(entries.PipeWasOpened());
}

TEST(DownloadTest, GzipOptionDecompressesLocalFiles)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string content(100000, 'v');
    std::string name = folder.Write("room.wrz", GzipBytes(content));

    std::string mimeType;
    std::unique_ptr<TStream> stream = Download(name, soGzip, mimeType);
    EXPECT_NE(dynamic_cast<TGZFileStream*>(stream.get()), nullptr);
    EXPECT_EQ(ReadGrowingStreamToString(*stream), content);
    EXPECT_EQ(mimeType, "model/vrml");

    std::unique_ptr<TStream> memory = Download(name, soGzip | soForceMemoryStream);
    ASSERT_NE(dynamic_cast<TMemoryStream*>(memory.get()), nullptr);
    EXPECT_EQ(memory->Size(), static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(memory->Position(), 0);

    std::string damaged = GzipBytes(content);
    damaged[damaged.size() - 5] ^= 1;
    std::string damagedName = folder.Write("damaged.wrl.gz", damaged);
    EXPECT_EQ(MessageOf<EZlibError>([&] { Download(damagedName, soGzip | soForceMemoryStream); }),
              "Gzip decompression error: data error");
}

// Text ends before its first NUL byte, with one warning naming the file,
// however the reader asks for it; compressed text passes as it is, to be
// read decompressed.
TEST(DownloadTest, TextOptionEndsTheContentBeforeItsFirstNulByte)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string text = "#VRML V2.0 utf8\nGroup { }\n";
    const std::string name = folder.Write("room.wrl", text + std::string(3 << 20, '\0') + "Group { }\n");
    static std::vector<std::string> warnings;
    warnings.clear();
    const TWarningProc previous =
        SetOnWarning([](int, const std::string&, const std::string& message) { warnings.push_back(message); });

    std::unique_ptr<TStream> stream = Download(name, soText);
    std::string whole(std::size_t(8) << 20, 'x');
    EXPECT_EQ(stream->Read(whole.data(), std::int64_t(whole.size())), std::int64_t(text.size()));
    EXPECT_EQ(stream->Read(whole.data(), std::int64_t(whole.size())), 0);
    EXPECT_EQ(stream->Position(), std::int64_t(text.size()));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("room.wrl\" holds no text from byte 26 on"), std::string::npos) << warnings[0];

    std::unique_ptr<TStream> memory = Download(name, soText | soForceMemoryStream);
    ASSERT_NE(dynamic_cast<TMemoryStream*>(memory.get()), nullptr);
    EXPECT_EQ(memory->Position(), 0);
    EXPECT_EQ(ReadGrowingStreamToString(*memory), text);

    warnings.clear();
    const std::string compressed = GzipBytes(text);
    ASSERT_NE(compressed.find('\0'), std::string::npos);
    const std::string gzipName = folder.Write("room_gzipped.wrl", compressed);
    EXPECT_EQ(ReadGrowingStreamToString(*Download(gzipName, soText)), compressed);
    EXPECT_EQ(ReadGrowingStreamToString(*Download(gzipName, soText | soGzip)), text);
    EXPECT_TRUE(warnings.empty());
    SetOnWarning(previous);
}

TEST(DownloadTest, DataUrlsAreDecodedButNeverDecompressed)
{
    std::string mimeType;
    std::unique_ptr<TStream> stream = Download("data:model/vrml;base64,H4sIAAAA", soGzip, mimeType);
    EXPECT_EQ(ReadGrowingStreamToString(*stream), std::string("\x1F\x8B\x08\x00\x00\x00", 6));
    EXPECT_EQ(mimeType, "model/vrml");
    EXPECT_NE(dynamic_cast<TMemoryStream*>(Download("data:;base64,YQ==", soForceMemoryStream).get()), nullptr);
    EXPECT_EQ(MessageOf<EDownloadError>([] { Download("data:text/plain"); }), "Invalid data: URI scheme");
}

TEST(DownloadTest, ScriptUrlsGiveTheTextAfterTheFirstColon)
{
    struct Row {
        const char* Url;
        const char* MimeType;
        const char* Content;
    };
    const Row rows[] = {
        {"javascript:  a:b()", "application/javascript", "  a:b()"},
        {"ecmascript:", "application/javascript", ""},
        {"tovelscript:x", "text/x-redevezudaro", "x"},
        {"redevezudaro:y", "text/x-redevezudaro", "y"},
        {"compiled:z", "text/x-zidari-compiled", "z"},
    };
    for (const Row& row : rows) {
        std::string mimeType;
        std::unique_ptr<TStream> stream = Download(row.Url, 0, mimeType);
        EXPECT_EQ(ReadGrowingStreamToString(*stream), row.Content) << row.Url;
        EXPECT_EQ(mimeType, row.MimeType) << row.Url;
    }
}

TEST(DownloadTest, UnsupportedUrlsFailWithTheirMessages)
{
    struct Row {
        const char* Url;
        const char* Message;
    };
    const Row rows[] = {
        {"https://host/a.wrl", "Downloading from protocol \"https\" is not supported"},
        {"FTP://host/a.wrl", "Downloading from protocol \"ftp\" is not supported"},
        {"assets:/a.wrl", "Cannot download an asset URL, because we are not compiled for Android: assets:/a.wrl"},
        {"file:///a/%zz.wrl", "Cannot convert URL \"file:///a/%zz.wrl\" to filename"},
    };
    for (bool network : {false, true}) {
        EnableNetwork = network;
        for (const Row& row : rows)
            EXPECT_EQ(MessageOf<EDownloadError>([&] { Download(row.Url); }), row.Message) << row.Url;
    }
    EnableNetwork = false;
}

TEST(DownloadTest, HttpWithoutNetworkFailsBeforeAnyConnection)
{
    LoopbackServer server([](const std::string&) { return Response("200 OK", "", "x"); });
    ASSERT_TRUE(server.Ok());
    ASSERT_FALSE(EnableNetwork);
    EXPECT_EQ(MessageOf<EDownloadError>([&] { Download(server.Url("/a.wrl")); }),
              "Downloading from \"http\" is not enabled");
    EXPECT_EQ(server.Connections(), 0);
}

TEST(DownloadTest, HttpBodyAndMimeTypeFromServerOrExtension)
{
    LoopbackServer server([](const std::string& path) {
        if (path == "/typed.wrl")
            return Response("200 OK", "Content-Type: text/html; charset=UTF-8\r\n", "<html/>");
        if (path == "/untyped.wrl")
            return Response("200 OK", "Content-Type: \r\n", "#VRML");
        if (path == "/")
            return Response("200 OK", "Content-Type: Text/Plain\r\n", "root");
        return Response("404 Not Found", "", "");
    });
    ASSERT_TRUE(server.Ok());
    NetworkEnabled network;

    std::string mimeType;
    std::unique_ptr<TStream> stream = Download(server.Url("/typed.wrl"), 0, mimeType);
    EXPECT_NE(dynamic_cast<TProgressMemoryStream*>(stream.get()), nullptr);
    EXPECT_EQ(stream->Position(), 0);
    EXPECT_EQ(ReadGrowingStreamToString(*stream), "<html/>");
    EXPECT_EQ(mimeType, "text/html");

    EXPECT_EQ(ReadGrowingStreamToString(*Download(server.Url("/untyped.wrl"), 0, mimeType)), "#VRML");
    EXPECT_EQ(mimeType, "model/vrml");

    // An empty path is asked for as "/".
    EXPECT_EQ(ReadGrowingStreamToString(*Download(server.Url(""), 0, mimeType)), "root");
    EXPECT_EQ(mimeType, "Text/Plain");
    EXPECT_EQ(server.Paths().back(), "/");

    EXPECT_EQ(MessageOf<EHTTPClient>([&] { Download(server.Url("/missing.wrl")); }),
              "Unexpected response status code: 404");
    EXPECT_FALSE(Progress().Active());
}

TEST(DownloadTest, HttpGzipOptionDecompressesTheBody)
{
    const std::string body = GzipBytes("Transform { }");
    LoopbackServer server([&](const std::string&) { return Response("200 OK", "", body); });
    ASSERT_TRUE(server.Ok());
    NetworkEnabled network;
    std::unique_ptr<TStream> stream = Download(server.Url("/a.wrz"), soGzip | soForceMemoryStream);
    EXPECT_EQ(ReadGrowingStreamToString(*stream), "Transform { }");
}

TEST(DownloadTest, RedirectsAreFollowedUpTo32)
{
    // "/r/N" redirects to "/r/N-1"; "/r/0" is the resource.
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](const std::string& path) {
        if (path == "/nowhere")
            return Response("302 Found", "", "");
        int n = std::stoi(path.substr(3));
        if (n == 0)
            return Response("200 OK", "Content-Type: model/vrml\r\n", "end");
        static const char* codes[] = {"301 Moved Permanently", "302 Found", "303 See Other", "307 Temporary Redirect"};
        return Response(codes[n % 4], "Location:  " + self->Url("/r/" + std::to_string(n - 1)) + " \r\n", "moved");
    });
    self = &server;
    ASSERT_TRUE(server.Ok());
    NetworkEnabled network;

    std::string mimeType;
    EXPECT_EQ(ReadGrowingStreamToString(*Download(server.Url("/r/32"), 0, mimeType)), "end");
    EXPECT_EQ(mimeType, "model/vrml");
    EXPECT_EQ(server.Paths().size(), 33u);

    EXPECT_EQ(MessageOf<EDownloadError>([&] { Download(server.Url("/r/33")); }),
              "Cannot download resource, maximum number of redirects reached. Possible redirect loop");
    EXPECT_EQ(MessageOf<EDownloadError>([&] { Download(server.Url("/nowhere")); }),
              "HTTP redirect location is not set");
}

TEST(DownloadTest, RequestInsideAnActiveProgressLeavesItAlone)
{
    LoopbackServer server([](const std::string&) { return Response("200 OK", "", std::string(5000, 'b')); });
    ASSERT_TRUE(server.Ok());
    NetworkEnabled network;
    Progress().Init(10, "Loading", true);
    Progress().SetPosition(3);
    std::unique_ptr<TStream> stream = Download(server.Url("/a.wrl"));
    EXPECT_TRUE(Progress().Active());
    EXPECT_EQ(Progress().Position(), 3u);
    EXPECT_EQ(Progress().Max(), 10u);
    Progress().Fini();
    EXPECT_EQ(stream->Size(), 5000);
}

TEST(DownloadTest, SaveStreamWritesLocalFilesOnly)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::string name = folder / "out file.wrl";
    {
        std::unique_ptr<TStream> stream = URLSaveStream(FilenameToURISafe(name));
        stream->WriteBuffer("abc", 3);
    }
    EXPECT_EQ(mirvale_test::ReadBytes(name), "abc");
    {
        std::unique_ptr<TStream> stream = URLSaveStream(name, soGzip);
        stream->WriteBuffer("compressed", 10);
    }
    EXPECT_EQ(mirvale_test::ReadBytes(name).substr(0, 2), "\x1F\x8B");
    EXPECT_EQ(ReadGrowingStreamToString(*Download(name, soGzip)), "compressed");

    EXPECT_EQ(MessageOf<Exception>([] { URLSaveStream("http://host/a.wrl"); }),
              "Saving of URL with protocol \"http\" not possible");
    EXPECT_EQ(MessageOf<Exception>([] { URLSaveStream("file:///a/%zz"); }),
              "Cannot convert URL to a filename: \"file:///a/%zz\"");
}

}  // namespace
