#include <gtest/gtest.h>

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/app_helper.h"
#include "libraries/texture_download_form.h"
#include "platform/private_temp.h"
#include "tests/foundation/test_http_server.h"

namespace {

using mirvale_test::TestHttpServer;

const CPlStringW kNoNewer = u"No newer Mirvale version available.";
const CPlStringW kNoAnswer = u"Error while connecting to Internet.";
const CPlStringW kCaption = u"Check for New Version";
// The language file's line breaks are CR LF.
const CPlStringW kAsk = u"Do you want Mirvale to connect to Internet and check for the new program version?\r\n"
                        u"No data is sent from your computer.";
const CPlStringW kDownloadQuestion =
    u"Do you want to download it now?\r\n\r\nYou have to start the installation manually after download.";

// A window that asks the loopback server, no country set unless a test sets one, with
// the dialogs and web addresses it would open recorded.
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
        window = run->window.get();
        CPlOptions& options = *CPlOptions::GetInstance();
        options.UpdateServer = u"127.0.0.1";
        options.UpdateServerPort = server.Port();
        options.TextureServer = u"127.0.0.1";
        options.TextureServerPort = server.Port();
        options.Country.clear();
        server.SetReply({TestHttpServer::Response(404, "Not Found", "missing")});
        window->openWebAddress = [this](const CPlStringW& address) { opened.push_back(address); };
        window->runDialog = [this](QDialog* dialog) {
            dialogs.push_back(dialog);
            return int(QDialog::Rejected);
        };
    }
    void Reply(const std::string& body) { server.SetReplyFor("/version.txt", TestHttpServer::Ok(body)); }
    // Requests of the version file.
    int VersionRequests()
    {
        int count = 0;
        for (const std::string& path : server.RequestPaths())
            count += path == "/version.txt";
        return count;
    }

    TestHttpServer server;
    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    std::vector<CPlStringW> opened;
    std::vector<QDialog*> dialogs;
};

TEST_F(UpdateCheck, SameVersionIsReportedOnlyOnDemand)
{
    Reply("[Version]\r\nVersionNum=740\r\nVersionTxt=7.4\r\n");
    EXPECT_TRUE(window->CheckForNewVersion(true));
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].text, kNoNewer);
    EXPECT_EQ(run->boxes[0].caption, kCaption);
    EXPECT_EQ(run->boxes[0].flags, kPlMsgIconInformation);

    run->boxes.clear();
    CPlOptions::GetInstance()->AutoCheckNewVersionLast = apptest::TodayDayNumber() - 14;
    EXPECT_TRUE(window->CheckForNewVersion(false));
    EXPECT_TRUE(run->boxes.empty());
    EXPECT_EQ(VersionRequests(), 2);
    EXPECT_EQ(CPlOptions::GetInstance()->AutoCheckNewVersionLast, apptest::TodayDayNumber());
    EXPECT_FALSE(std::filesystem::exists(platform::PrivateTempFolder() + "MVVer.tmp"));
}

TEST_F(UpdateCheck, NoAnswerIsAnErrorOnDemandAndSilentOtherwise)
{
    const std::string replies[] = {
        TestHttpServer::Response(404, "Not Found", "missing"),
        TestHttpServer::Response(200, "OK", "<html><body>moved</body></html>"),
        TestHttpServer::Response(200, "OK", "[Version]\r\nVersionNum=soon\r\n"),
    };
    for (const std::string& reply : replies) {
        server.SetReplyFor("/version.txt", {reply});
        run->boxes.clear();
        EXPECT_FALSE(window->CheckForNewVersion(true)) << reply;
        ASSERT_EQ(run->boxes.size(), 1u) << reply;
        EXPECT_EQ(run->boxes[0].text, kNoAnswer);
        EXPECT_EQ(run->boxes[0].flags, kPlMsgIconError);

        run->boxes.clear();
        CPlOptions::GetInstance()->AutoCheckNewVersionLast = 1;
        EXPECT_FALSE(window->CheckForNewVersion(false)) << reply;
        EXPECT_TRUE(run->boxes.empty()) << reply;
    }
}

TEST_F(UpdateCheck, AutomaticCheckRunsOnlyOnceTheIntervalHasPassed)
{
    Reply("[Version]\r\nVersionNum=740\r\n");
    struct Row {
        int interval;
        int daysAgo;
        bool checks;
    };
    const Row rows[] = {{14, 13, false}, {14, 14, true}, {14, 400, true}, {0, 400, false}, {-14, 400, false}};
    for (const Row& row : rows) {
        CPlOptions& options = *CPlOptions::GetInstance();
        options.AutoCheckVersionInterval = row.interval;
        options.AutoCheckNewVersionLast = apptest::TodayDayNumber() - row.daysAgo;
        const int before = VersionRequests();
        EXPECT_EQ(window->CheckForNewVersion(false), row.checks) << row.interval << " " << row.daysAgo;
        EXPECT_EQ(VersionRequests() - before, row.checks ? 1 : 0) << row.interval << " " << row.daysAgo;
        // The menu command runs whatever the interval.
        EXPECT_TRUE(window->CheckForNewVersion(true));
        EXPECT_EQ(VersionRequests() - before, row.checks ? 2 : 1);
    }
}

TEST_F(UpdateCheck, FirstAutomaticCheckAsksAndNoTurnsTheChecksOff)
{
    Reply("[Version]\r\nVersionNum=740\r\n");
    CPlOptions& options = *CPlOptions::GetInstance();
    options.AutoCheckNewVersionLast = 0;
    options.AutoCheckVersionInterval = 14;
    run->answer = kPlMsgResultNo;
    EXPECT_FALSE(window->CheckForNewVersion(false));
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].text, kAsk);
    EXPECT_EQ(run->boxes[0].flags, kPlMsgIconQuestion | kPlMsgYesNo);
    EXPECT_EQ(options.AutoCheckVersionInterval, -14);
    EXPECT_EQ(VersionRequests(), 0);
    EXPECT_EQ(options.AutoCheckNewVersionLast, apptest::TodayDayNumber());

    // Yes goes on to ask the server.
    options.AutoCheckNewVersionLast = 0;
    options.AutoCheckVersionInterval = 14;
    run->answer = kPlMsgResultYes;
    run->boxes.clear();
    EXPECT_TRUE(window->CheckForNewVersion(false));
    EXPECT_EQ(run->boxes.size(), 1u) << "the question only: the same version is not reported";
    EXPECT_EQ(options.AutoCheckVersionInterval, 14);
    EXPECT_EQ(VersionRequests(), 1);
}

TEST_F(UpdateCheck, NewerVersionIsOfferedWithTheMajorParagraphOnlyBelowIt)
{
    struct Row {
        const char* major;
        bool paragraph;
    };
    const Row rows[] = {{"800", false}, {"750", true}, {"740", false}, {"752", false}};
    for (const Row& row : rows) {
        Reply(std::string("[Version]\r\nVersionNum=752\r\nVersionTxt=7.52\r\nDescription=Faster\\nwalls\r\n"
                          "MajorVersionNum=")
              + row.major + "\r\nMajorVersionDesc=A paid upgrade\r\nDownload=https://mirvale.example/get\r\n");
        run->boxes.clear();
        run->answer = kPlMsgResultNo;
        EXPECT_TRUE(window->CheckForNewVersion(true));
        ASSERT_EQ(run->boxes.size(), 1u);
        const CPlStringW expected = CPlStringW(u"New version of Mirvale available: 7.52  \n\n")
            + (row.paragraph ? CPlStringW(u"A paid upgrade\n") : CPlStringW()) + u"Faster\r\nwalls\n\n"
            + kDownloadQuestion;
        EXPECT_EQ(run->boxes[0].text, expected) << row.major;
        EXPECT_EQ(run->boxes[0].flags, kPlMsgIconInformation | kPlMsgYesNo);
        EXPECT_TRUE(opened.empty()) << "answered No";
    }
}

TEST_F(UpdateCheck, OnlyAWebAddressIsOpened)
{
    struct Row {
        const char* download;
        bool opens;
    };
    const Row rows[] = {{"https://mirvale.example/get", true},
                        {"HTTP://mirvale.example/get", true},
                        {"file:///etc/passwd", false},
                        {"/usr/bin/xterm", false},
                        {"javascript:alert(1)", false},
                        {"http://", false},
                        {"", false}};
    run->answer = kPlMsgResultYes;
    for (const Row& row : rows) {
        Reply(std::string("[Version]\r\nVersionNum=760\r\nDownload=") + row.download + "\r\n");
        opened.clear();
        // Also the automatic check asks.
        CPlOptions::GetInstance()->AutoCheckNewVersionLast = 5;
        EXPECT_TRUE(window->CheckForNewVersion(false)) << row.download;
        ASSERT_EQ(opened.size(), row.opens ? 1u : 0u) << row.download;
        if (row.opens) {
            EXPECT_EQ(opened[0], CPlStringW(QString::fromLatin1(row.download).toStdU16String()));
        }
    }
}

TEST_F(UpdateCheck, TextureUpdatesFollowAnAnsweredCheckWhenACountryIsSet)
{
    Reply("[Version]\r\nVersionNum=740\r\n");
    CPlOptions& options = *CPlOptions::GetInstance();
    // No country: no texture window.
    EXPECT_TRUE(window->CheckForNewVersion(true));
    EXPECT_TRUE(dialogs.empty());

    options.Country = u"US";
    EXPECT_TRUE(window->CheckForNewVersion(true));
    ASSERT_EQ(dialogs.size(), 1u) << "on demand the window shows and checks itself";
    EXPECT_NE(dynamic_cast<TFormTextureDownload*>(dialogs[0]), nullptr);

    // Automatically only when the updater found something: the texture list is missing.
    dialogs.clear();
    options.AutoCheckNewVersionLast = 1;
    const size_t before = server.RequestPaths().size();
    EXPECT_TRUE(window->CheckForNewVersion(false));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_GT(server.RequestPaths().size(), before + 1) << "the texture list was asked for";

    // No version answer: no texture check either.
    server.SetReplyFor("/version.txt", {TestHttpServer::Response(404, "Not Found", "missing")});
    EXPECT_FALSE(window->CheckForNewVersion(true));
    EXPECT_TRUE(dialogs.empty());
}

TEST(UpdateCheckAtStart, OlderSettingsForceTheFirstCheckQuestion)
{
    CPlOptions settings = apptest::UsualSettings();
    settings.LastVersion = 700;
    settings.UpdateServer = u"127.0.0.1";
    settings.UpdateServerPort = 9;
    auto run = apptest::StartWindow(settings, {}, true);
    ASSERT_TRUE(run->window->StartUpFinished());
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].text, kAsk);
    EXPECT_EQ(CPlOptions::GetInstance()->AutoCheckVersionInterval, -14) << "answered No";

    // Settings of this version checked today: nothing is asked.
    auto usual = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    ASSERT_TRUE(usual->window->StartUpFinished());
    EXPECT_TRUE(usual->boxes.empty());
}

}  // namespace
