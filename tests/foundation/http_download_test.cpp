#include "foundation/http_download.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <gtest/gtest.h>

#include "foundation/code_page.h"
#include "foundation/options.h"
#include "tests/foundation/test_http_server.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::EnvironmentGuard;
using mirvale_test::ReadBytes;
using mirvale_test::ScratchFolder;
using mirvale_test::TestHttpServer;
using Clock = std::chrono::steady_clock;

constexpr char kDoctype[] = "<!doctype html public \"-//w3c//dtd html 3.2//en\">";

class HttpDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test server is on this machine: no proxy of the environment may stand between.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            m_environment.Unset(name);
        m_environment.Set("no_proxy", "*");
        ASSERT_TRUE(m_folder.Ok());
        ASSERT_GT(m_server.Port(), 0);
    }

    bool Download(const std::string& path, int timeoutMs = 5000)
    {
        return DownloadFileWithTimeout(u"127.0.0.1", m_server.Port(), Utf8ToWide(path), Utf8ToWide(Destination()),
                                       timeoutMs);
    }

    std::string Destination() const { return m_folder / "texture.jpg"; }

    // Every name in the folder, so that a left-over part file shows too.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    EnvironmentGuard m_environment;
    ScratchFolder m_folder;
    TestHttpServer m_server;
};

std::string Body(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>((i * 7919 + i / 251) & 0xFF);
    return body;
}

TEST_F(HttpDownloadTest, SavesCompleteReplyAndSendsTheAgreedRequest)
{
    const std::string body = Body(100000);
    m_server.SetReply({TestHttpServer::Response(200, "OK", body)});
    ASSERT_TRUE(Download("/textures/wood 1.jpg"));
    EXPECT_EQ(ReadBytes(Destination()), body);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"texture.jpg"});

    const std::string request = m_server.LastRequest();
    EXPECT_EQ(request.rfind("GET /textures/wood%201.jpg HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nUser-Agent: MV-HTTPGET\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nAccept: */*\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << request;
}

TEST_F(HttpDownloadTest, ChunkedReplyIsSavedWhole)
{
    m_server.SetReply({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                       "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n"});
    ASSERT_TRUE(Download("/version.txt"));
    EXPECT_EQ(ReadBytes(Destination()), "hello world");
}

// Every failed reply leaves the folder as it was: an older file of that name untouched
// and no part file.
TEST_F(HttpDownloadTest, FailedRepliesLeaveNoFileAndKeepTheOldOne)
{
    const std::string errorPage = std::string(kDoctype) + "\n<title>404 Not Found</title>";
    struct Case {
        const char* what;
        std::string reply;
    } cases[] = {
        {"404 page", TestHttpServer::Response(404, "Not Found", errorPage)},
        {"404 without the doctype", TestHttpServer::Response(404, "Not Found", "<html>gone</html>")},
        {"server error", TestHttpServer::Response(500, "Internal Server Error", "oops")},
        {"redirect, not followed", TestHttpServer::Response(302, "Found", "", "Location: http://127.0.0.1:1/x\r\n")},
        {"empty body", TestHttpServer::Response(200, "OK", "")},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + Body(400)},
        {"broken chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n5\r\nhel"},
        {"200 carrying an HTML 3.2 error page", TestHttpServer::Response(200, "OK", errorPage)},
        {"no HTTP at all", "garbage\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_folder.Write("texture.jpg", "old texture");
        m_server.SetReply({c.reply});
        EXPECT_FALSE(Download("/missing.jpg"));
        EXPECT_EQ(ReadBytes(Destination()), "old texture");
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"texture.jpg"});
    }
}

TEST_F(HttpDownloadTest, NotFoundLeavesNoFile)
{
    m_server.SetReply({TestHttpServer::Response(404, "Not Found", std::string(kDoctype) + "\n<p>no</p>")});
    EXPECT_FALSE(Download("/missing.jpg"));
    EXPECT_TRUE(FolderNames().empty());
}

// Only the exact lower-case line, in a file longer than it, marks an error page.
TEST_F(HttpDownloadTest, ErrorPageNeedsTheExactLineAndMore)
{
    std::string upper = kDoctype;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string body;
        bool saved;
    } cases[] = {
        {std::string(kDoctype) + "x", false},
        {kDoctype, true},  // exactly the 49 bytes
        {upper + "\n<p>page</p>", true},
        {"<html><p>any other page</p></html>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::filesystem::remove(Destination());
        m_server.SetReply({TestHttpServer::Response(200, "OK", c.body)});
        EXPECT_EQ(Download("/page.html"), c.saved);
        EXPECT_EQ(std::filesystem::exists(Destination()), c.saved);
        if (c.saved) {
            EXPECT_EQ(ReadBytes(Destination()), c.body);
        }
    }
}

// The worker is told to stop and ends by itself: its connection is closed by the time
// the call returns, well within the time-out and the grace period.
TEST_F(HttpDownloadTest, StalledServerIsAbandonedWithinTheTimeOut)
{
    struct Case {
        const char* what;
        TestHttpServer::Reply reply;
    } cases[] = {
        {"no reply", {"", 0, true}},
        {"body stops halfway", {"HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + Body(3000), 0, true}},
    };
    const int timeoutMs = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.SetReply(c.reply);
        Clock::time_point start = Clock::now();
        EXPECT_FALSE(Download("/slow.jpg", timeoutMs));
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_GE(elapsed, timeoutMs);
        EXPECT_LT(elapsed, timeoutMs + kPlDownloadCancelGraceMs);
        // The call has joined the worker, so the socket is shut; the wait covers only the
        // server thread's own turn to see it, which takes longer on a loaded machine.
        EXPECT_TRUE(m_server.WaitClientClosed(1000));
        EXPECT_TRUE(FolderNames().empty());
    }
}

TEST_F(HttpDownloadTest, TimeOutZeroWaitsForTheTransfer)
{
    m_server.SetReply({TestHttpServer::Response(200, "OK", "late but whole"), 400});
    EXPECT_TRUE(Download("/late.txt", 0));
    EXPECT_EQ(ReadBytes(Destination()), "late but whole");
}

TEST_F(HttpDownloadTest, RefusedConnectionFails)
{
    int port;
    {
        TestHttpServer closed;
        port = closed.Port();
    }
    EXPECT_FALSE(DownloadFileWithTimeout(u"127.0.0.1", port, u"/a.jpg", Utf8ToWide(Destination()), 5000));
    EXPECT_TRUE(FolderNames().empty());
}

// A host from a texture library's data cannot carry its own port, user or path.
TEST_F(HttpDownloadTest, HostThatIsNotAPlainNameIsNotAsked)
{
    m_server.SetReply({TestHttpServer::Response(200, "OK", "should not be fetched")});
    const std::u16string port = Utf8ToWide(std::to_string(m_server.Port()));
    const std::u16string hosts[] = {u"127.0.0.1:" + port, u"evil@127.0.0.1", u"127.0.0.1/x?", u""};
    for (const std::u16string& host : hosts) {
        EXPECT_FALSE(DownloadFileWithTimeout(host, m_server.Port(), u"/a.jpg", Utf8ToWide(Destination()), 2000));
    }
    EXPECT_EQ(m_server.Requests(), 0);
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(HttpDownloadTest, MissingDestinationFolderFails)
{
    m_server.SetReply({TestHttpServer::Response(200, "OK", "body")});
    EXPECT_FALSE(DownloadFileWithTimeout(u"127.0.0.1", m_server.Port(), u"/a.jpg",
                                         Utf8ToWide(m_folder / "no/such/folder/a.jpg"), 5000));
    EXPECT_TRUE(FolderNames().empty());
}

// A body beyond what its head announced or beyond the limit setting never stays on disk:
// the part file goes and an older file of the name is kept.
TEST_F(HttpDownloadTest, BodiesBeyondTheirLengthOrTheLimitAreRefused)
{
    CPlOptions* options = CPlOptions::GetInstance();
    const int savedLimit = options->DownloadLimitMB;
    options->DownloadLimitMB = 1;
    const std::string tooLong = Body(1024 * 1024 + 1);
    const std::string fits = Body(1024 * 1024);
    struct Case {
        const char* what;
        std::string reply;
        bool taken;
    } cases[] = {
        {"no length, longer than the limit", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + tooLong, false},
        {"no length, as long as the limit", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + fits, true},
        {"announced beyond the limit", TestHttpServer::Response(200, "OK", tooLong), false},
        {"chunks beyond the announced length",
         "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
         "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
         false},
        {"chunks beyond the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n100001\r\n" + tooLong
             + "\r\n0\r\n\r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream(Destination(), std::ios::binary) << "older";
        }
        m_server.SetReply({c.reply});
        EXPECT_EQ(Download("/big.mvtl"), c.taken);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"texture.jpg"});
        EXPECT_EQ(ReadBytes(Destination()).size(), c.taken ? fits.size() : 5u);
    }
    options->DownloadLimitMB = savedLimit;
}

// A cancel of the run ends the waiting transfer at once and leaves nothing; a stopped
// run starts no other transfer, and a run's deadline ends a transfer with a longer one.
TEST_F(HttpDownloadTest, ARunsCancelAndDeadlineEndItsTransfers)
{
    m_server.SetReply({"", 0, true});
    CPlDownloadRun run;
    // The user cancels once the request has reached the server.
    std::thread canceller([&] {
        while (m_server.Requests() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        run.Cancel();
    });
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(DownloadFileWithTimeout(u"127.0.0.1", m_server.Port(), u"/stalled.jpg", Utf8ToWide(Destination()),
                                         20000, &run));
    canceller.join();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_TRUE(m_server.WaitClientClosed(1000));
    EXPECT_TRUE(FolderNames().empty());
    const int requests = m_server.Requests();
    EXPECT_FALSE(
        DownloadFileWithTimeout(u"127.0.0.1", m_server.Port(), u"/next.jpg", Utf8ToWide(Destination()), 20000, &run));
    EXPECT_EQ(m_server.Requests(), requests);

    CPlDownloadRun shortRun(300);
    start = Clock::now();
    EXPECT_FALSE(DownloadFileWithTimeout(u"127.0.0.1", m_server.Port(), u"/stalled.jpg", Utf8ToWide(Destination()),
                                         20000, &shortRun));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(300 + 1000));
    EXPECT_TRUE(FolderNames().empty());
}

}  // namespace
