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
    for (const Case& c : {Case {57.5, 575}, Case {100, 1000}, Case {-1, 1000}, Case {0, 0}}) {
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
    EXPECT_EQ(Lines(*form.LsStatus), std::vector<std::string> {"from the worker"});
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

TEST_F(TextureDownloadFormTest, TheDialogDoesNotCloseWhileTheCheckRuns)
{
    OfferOneLibrary(600);
    TFormTextureDownload form;
    // The check runs inside the dialog's own event loop: the attempts to close come from
    // a timer there.
    bool sawRunning = false;
    bool closeButtonEnabled = true;
    bool stayedOpen = true;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!form.IsRunning())
            return;
        sawRunning = true;
        closeButtonEnabled = closeButtonEnabled && form.BtnCancel->isEnabled();
        form.reject();
        form.close();
        stayedOpen = stayedOpen && form.isVisible();
    });
    closer.start(20);
    form.show();
    WaitUntil([&] { return !form.IsRunning() && form.LsStatus->count() > 2; });
    closer.stop();
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(closeButtonEnabled);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Lines(*form.LsStatus).back(), "There is 1 new file.");
    EXPECT_NE(form.updater, nullptr);
    form.reject();
    EXPECT_FALSE(form.isVisible());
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
    for (const Case& c : {Case {"no country chosen", u"", false}, Case {"a country chosen", u"US", true}}) {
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
