// The texture update dialog and the texture library window's "Check for updates",
// offscreen, against a loopback update server.

#include "libraries/texture_download_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include <filesystem>
#include <fstream>

#include "libraries/texture_library_form.h"
#include "tests/libraries/update_server_test.h"

using namespace mirvale_test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const QListWidget& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.item(i)->text().toStdString());
    return out;
}

class TextureDownloadFormTest : public UpdateServerTest {
protected:
    void SetUp() override
    {
        UpdateServerTest::SetUp();
        CPlOptions::GetInstance()->Country = u"US";
    }
    // A list with one new library of one page and no textures: one file to fetch.
    void OfferOneLibrary(int delayMs = 0)
    {
        const std::string list = "[127.0.0.1:" + std::to_string(server.Port()) + "/lib/new.mvtl]\r\n";
        TestHttpServer::Reply reply = TestHttpServer::Ok(list);
        reply.delayMs = delayMs;
        server.SetReplyFor("/manutex.php?country=US", reply);
        server.SetReplyFor("/lib/new.mvtl",
                           TestHttpServer::Ok("[TextureLib]\r\nVersion=720\r\n[Page1]\r\nName=Offered\r\n"));
    }
    static void WaitUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 500 && !done(); ++i)
            QTest::qWait(10);
    }
};

TEST_F(TextureDownloadFormTest, ProgressSetsTheBarInTenthsOfAPercent)
{
    TFormTextureDownload form;
    struct Case {
        double progress;
        int bar;
    };
    for (const Case& c : {Case{57.5, 575}, Case{100, 1000}, Case{-1, 1000}, Case{0, 0}}) {
        SCOPED_TRACE(c.progress);
        EXPECT_TRUE(ReportUpdateProgress(u"line", c.progress, &form));
        EXPECT_EQ(form.ProgressBar1->value(), c.bar);
    }
    EXPECT_EQ(form.LsStatus->count(), 4);
    EXPECT_FALSE(form.ProgressBar1->isHidden());
}

TEST_F(TextureDownloadFormTest, LinesFromAWorkerThreadArriveQueued)
{
    TFormTextureDownload form;
    std::thread worker([&form] { ReportUpdateProgress(u"from the worker", 40, &form); });
    worker.join();
    EXPECT_EQ(form.LsStatus->count(), 0);
    QApplication::processEvents();
    EXPECT_EQ(Lines(*form.LsStatus), std::vector<std::string>{"from the worker"});
    EXPECT_EQ(form.ProgressBar1->value(), 400);
}

TEST_F(TextureDownloadFormTest, ShowingAfterAnAutomaticCheckStartsNoSecondCheck)
{
    OfferOneLibrary();
    TFormTextureDownload form;
    ASSERT_TRUE(form.StartCheck());
    const int requests = server.Requests();
    const std::vector<std::string> lines = Lines(*form.LsStatus);
    EXPECT_EQ(lines.back(), "There is 1 new file.");

    form.show();
    QTest::qWait(300);
    EXPECT_EQ(server.Requests(), requests);
    EXPECT_EQ(Lines(*form.LsStatus), lines);
    EXPECT_FALSE(form.BtnUpdate->isHidden());
    EXPECT_TRUE(form.ProgressBar1->isHidden());

    // Closing frees what the check found: the next showing checks again.
    form.reject();
    EXPECT_EQ(form.updater, nullptr);
    EXPECT_EQ(form.LsStatus->count(), 0);
    form.show();
    WaitUntil([&] { return server.Requests() > requests && !form.IsRunning() && form.LsStatus->count() > 0; });
    EXPECT_GT(server.Requests(), requests);
    form.reject();
}

TEST_F(TextureDownloadFormTest, UpdateInstallsRebuildsAndHidesTheButton)
{
    OfferOneLibrary();
    TFormTextureDownload form;
    form.show();
    WaitUntil([&] { return !form.BtnUpdate->isHidden(); });
    ASSERT_FALSE(form.BtnUpdate->isHidden());
    EXPECT_TRUE(form.BtnCancel->isEnabled());

    form.BtnUpdateClick();
    EXPECT_TRUE(form.librariesUpdated);
    EXPECT_EQ(form.updater, nullptr);
    EXPECT_TRUE(form.BtnUpdate->isHidden());
    EXPECT_TRUE(form.ProgressBar1->isHidden());
    EXPECT_EQ(Lines(*form.LsStatus).back(), "Done");
    EXPECT_TRUE(fs::exists(Narrow(GetSharedTextureFolder()) + "new.mvtl"));
    EXPECT_NE(GetTextureLibrary()->FindPageByName(u"Offered"), nullptr);
    form.reject();
    EXPECT_FALSE(form.isVisible());
}

// Close stays enabled while a step runs and ends it at once: the check of a library
// whose host never answers, and the download of a texture whose host never answers. The
// dialog closes within a second and nothing is installed or left behind.
TEST_F(TextureDownloadFormTest, CloseCancelsTheRunningStepAtOnce)
{
    const std::string list = "[127.0.0.1:" + std::to_string(server.Port()) + "/lib/new.mvtl]\r\n";
    server.SetReplyFor("/manutex.php?country=US", TestHttpServer::Ok(list));
    const TestHttpServer::Reply silent{"", 0, true};
    struct Case {
        const char* what;
        bool libraryAnswers;
    } cases[] = {{"the check", false}, {"the update", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetReplyFor("/lib/new.mvtl",
                           c.libraryAnswers
                               ? TestHttpServer::Ok("[TextureLib]\r\nVersion=720\r\n[Page1]\r\nName=Offered\r\n"
                                                    "Item1=T|t.png|100|K|0|1|0xFFFFFF|0x000000||1|0|0\r\n")
                               : silent);
        server.SetReplyFor("/lib/t.png", silent);
        const int requestsBefore = server.Requests();
        TFormTextureDownload form;
        form.show();
        if (c.libraryAnswers) {
            WaitUntil([&] { return !form.BtnUpdate->isHidden(); });
            ASSERT_FALSE(form.BtnUpdate->isHidden());
            QTimer::singleShot(0, &form, [&form] { form.BtnUpdateClick(); });
        }
        // The step runs inside the dialog's own event loop: Close is clicked from a timer
        // there once the step's transfer has reached the silent host.
        const int stalledRequest = requestsBefore + (c.libraryAnswers ? 3 : 2);
        QElapsedTimer clock;
        bool closeEnabled = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (clock.isValid() || !form.IsRunning() || server.Requests() < stalledRequest)
                return;
            closeEnabled = form.BtnCancel->isEnabled();
            clock.start();
            form.BtnCancel->click();
        });
        closer.start(10);
        WaitUntil([&] { return clock.isValid() && !form.isVisible(); });
        closer.stop();
        ASSERT_TRUE(clock.isValid()) << "the step ran and was cancelled";
        EXPECT_TRUE(closeEnabled);
        EXPECT_FALSE(form.isVisible());
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(form.IsRunning());
        EXPECT_EQ(form.updater, nullptr);
        EXPECT_FALSE(form.librariesUpdated);
        EXPECT_TRUE(server.WaitClientClosed(1000));
        const fs::path shared = Narrow(GetSharedTextureFolder());
        EXPECT_FALSE(fs::exists(shared / "new.mvtl"));
        EXPECT_FALSE(fs::exists(shared / "t.png"));
        for (const auto& entry : fs::directory_iterator(shared))
            EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
}

TEST_F(TextureDownloadFormTest, CheckForUpdatesWithoutACountryAsksForOneFirst)
{
    OfferOneLibrary();
    TFormTextureLibrary window(*core);
    struct Case {
        const char* name;
        const char16_t* chosen;  // what the language dialog stores
        bool checks;
    };
    for (const Case& c : {Case{"no country chosen", u"", false}, Case{"a country chosen", u"US", true}}) {
        SCOPED_TRACE(c.name);
        CPlOptions::GetInstance()->Country.Clear();
        int asked = 0;
        window.askCountry = [&] {
            ++asked;
            CPlOptions::GetInstance()->Country = c.chosen;
        };
        const int requests = server.Requests();
        // The modal update dialog closes itself once its check is over.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&window] {
            TFormTextureDownload& dialog = window.TextureDownloadForm();
            if (dialog.isVisible() && !dialog.IsRunning() && dialog.LsStatus->count() > 0)
                dialog.reject();
        });
        closer.start(20);
        window.BtnCheckUpdatesClick();
        closer.stop();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(server.Requests() > requests, c.checks);
        EXPECT_FALSE(window.TextureDownloadForm().isVisible());
    }
}

}  // namespace
