// The start-up splash and the About box over the shipped program picture, offscreen.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "dialogs/splash_form.h"
#include "foundation/program_folders.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class SplashForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        m_savedFolder = GetProgramFolder();
    }
    void TearDown() override
    {
        CloseStartupSplash();
        SetProgramFolder(m_savedFolder);
        CoreTest::TearDown();
    }

private:
    CPlStringW m_savedFolder;
};

TEST_F(SplashForm, WithoutThePictureThereIsNoSplash)
{
    SetProgramFolder(Wide(root.Path()));
    ShowStartupSplash(nullptr);
    EXPECT_EQ(StartupSplashWindow(), nullptr);
    EXPECT_FALSE(CloseStartupSplash());
    EXPECT_FALSE(CloseStartupSplash());
}

TEST_F(SplashForm, TheSplashShowsThePictureAndClosesOnce)
{
    ShowStartupSplash(nullptr);
    QWidget* splash = StartupSplashWindow();
    ASSERT_NE(splash, nullptr) << "the shipped picture";
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(570, 224));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(CloseStartupSplash());
    EXPECT_EQ(StartupSplashWindow(), nullptr);
    EXPECT_FALSE(CloseStartupSplash());
}

TEST_F(SplashForm, PlacedOnTheWorkAreaFromTheScreenOrigin)
{
    const struct {
        QRect workArea;
        QPoint place;
    } rows[] = {
        {QRect(0, 0, 1920, 1080), QPoint(675, 428)},
        {QRect(0, 0, 571, 225), QPoint(0, 0)},  // halves toward zero
        {QRect(0, 0, 400, 200), QPoint(-85, -12)},  // smaller: no clamping
        {QRect(100, 30, 1000, 700), QPoint(215, 238)},  // not from the work area's corner
    };
    for (const auto& row : rows)
        EXPECT_EQ(SplashPosition(row.workArea, QSize(570, 224)), row.place) << row.workArea.width();
}

TEST_F(SplashForm, AboutBoxWidensToALongSecondColumn)
{
    TFormSplash form;
    EXPECT_EQ(form.Image1->size(), QSize(570, 224));
    form.LbAbout->setText(QStringLiteral("Mirvale, version 7.4"));
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.width(), 570) << "short texts fit";
    EXPECT_EQ(form.windowTitle().toStdString(), "About");
    form.hide();

    form.LbDetails->setText(QString(120, QLatin1Char('W')));
    form.show();
    QCoreApplication::processEvents();
    const int edge = form.LbDetails->x() + form.LbDetails->width();
    ASSERT_GT(edge, 570);
    EXPECT_EQ(form.width(), edge + 8);
    EXPECT_EQ(form.Image1->x(), (form.width() - 570) / 2) << "the picture stays centred";
    EXPECT_LE(form.BtnOK->x() + form.BtnOK->width(), form.width());
}

TEST_F(SplashForm, LinksOpenTheMakersAddresses)
{
    TFormSplash form;
    form.LbWebLinkClick();
    form.LbEmailLinkClick();
    EXPECT_EQ(helper.opened, (std::vector<std::string>{Narrow(kPlWebAddress), "mailto:" + Narrow(kPlEmailAddress)}));
    EXPECT_EQ(form.LbWebLink->text().toStdString(), Narrow(kPlWebAddress));
    form.BtnOK->click();
    EXPECT_EQ(form.result(), 1);
}

}  // namespace
