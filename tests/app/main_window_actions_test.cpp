// The main window's named actions: every action its commands reach by name exists, once,
// in the started window; and the main tool bar's background picture button, which shows
// and hides the floor's plan picture outside the wall editor.
#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QAction>
#include <QImage>
#include <QTest>
#include <QToolBar>

#include "app/main_window_actions.h"
#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "project/floor.h"

namespace {

// The list is taken from the window's own table, so that an action added to it is
// checked at once; an action that was renamed or never made fails here by its name.
TEST(MainWindowActions, EveryActionTheCommandsReachIsCarriedByTheWindowOnce)
{
    auto run = apptest::StartWindowOnSample();
    const TForm1& window = *run->window;
    ASSERT_FALSE(AllActions().empty());
    for (EPlAction action : AllActions()) {
        const QString name = QString::fromLatin1(ActionName(action));
        EXPECT_NE(window.Action(action), nullptr) << "no action named " << ActionName(action);
        EXPECT_EQ(window.findChildren<QAction*>(name).size(), 1) << ActionName(action) << " is ambiguous";
    }
}

// A plan picture of one colour that nothing else in the sample's plan has.
constexpr QRgb kPictureColour = qRgb(255, 0, 255);

class BackgroundPictureButton : public apptest::CSampleWindowTest {
protected:
    void TearDown() override
    {
        core->RemoveBackgroundPicture();
        core->CurrentFloor().BkgScanFile.Clear();
    }
    // The sample saved with a picture under its plan and opened again, as a user opens
    // such a project.
    void OpenSampleWithPicture()
    {
        const std::string folder = apptest::NewFolder("bkgscan");
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        const QString picturePath = QString::fromStdString(folder + "/plan.png");
        ASSERT_TRUE(picture.save(picturePath));
        CPlFloor& floor = core->CurrentFloor();
        floor.BkgScanFile = CPlStringW(picturePath.toStdU16String());
        const CPlStringW project(QString::fromStdString(folder + "/with-plan.mvp").toStdU16String());
        ASSERT_TRUE(core->m_project.Save(project, false));
        ASSERT_TRUE(window->OpenProjectFile(project, false));
        ASSERT_NE(core->m_backgroundPicture.Picture, nullptr) << "the picture was not loaded";
    }
    QAction* Button() const { return window->Action(EPlAction::ToolButtonBkgScan); }
    // The button on the main tool bar, once the tool bar has laid it out (as the window's
    // events run); null when it does not show.
    QWidget* ButtonWidget() const
    {
        QWidget* button = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"))->widgetForAction(Button());
        if (button == nullptr || !QTest::qWaitFor([&] { return button->isVisible(); }, testtime::Scaled(2000)))
            return nullptr;
        return button;
    }
    // The share of the plan view's pixels that show the picture.
    double PictureShare() const
    {
        const QImage shot = window->PlanView()->viewport()->grab().toImage();
        int hits = 0;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                hits += (shot.pixel(x, y) & 0xFFFFFF) == (kPictureColour & 0xFFFFFF) ? 1 : 0;
        return hits / (((shot.width() + 3) / 4) * ((shot.height() + 3) / 4) + 0.0);
    }
};

TEST_F(BackgroundPictureButton, IsThereOnlyWhileAPictureIsLoaded)
{
    EXPECT_FALSE(Button()->isVisible()) << "the sample has no plan picture";
    OpenSampleWithPicture();
    EXPECT_TRUE(Button()->isVisible());
    EXPECT_TRUE(Button()->isChecked()) << "the opened picture is shown";
    core->RemoveBackgroundPicture();
    EXPECT_FALSE(Button()->isVisible());
}

TEST_F(BackgroundPictureButton, AClickHidesThePictureOutsideTheWallEditorAndTheNextShowsIt)
{
    OpenSampleWithPicture();
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    QWidget* button = ButtonWidget();
    ASSERT_NE(button, nullptr);
    EXPECT_GT(PictureShare(), 0.05) << "the picture is drawn under the plan";

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(core->m_backgroundPicture.Present);
    EXPECT_FALSE(Button()->isChecked());
    EXPECT_EQ(PictureShare(), 0.0) << "the hidden picture is still drawn";
    EXPECT_EQ(core->ActiveEditor(), nullptr) << "the button does not enter the wall editor";
    EXPECT_TRUE(Button()->isVisible()) << "a hidden picture is still loaded";

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(core->m_backgroundPicture.Present);
    EXPECT_TRUE(Button()->isChecked());
    EXPECT_GT(PictureShare(), 0.05);
}

TEST_F(BackgroundPictureButton, TheWallEditorsPictureMenuFollowsThePicture)
{
    QAction* show = window->Action(EPlAction::BkgScanShow1);
    core->RemoveBackgroundPicture();
    EXPECT_FALSE(show->isEnabled());
    EXPECT_FALSE(window->Action(EPlAction::BkgScanCalibrate1)->isEnabled());
    EXPECT_FALSE(window->Action(EPlAction::BkgScanRemove1)->isEnabled());
    OpenSampleWithPicture();
    EXPECT_TRUE(show->isEnabled());
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(window->Action(EPlAction::BkgScanCalibrate1)->isEnabled());
    EXPECT_TRUE(window->Action(EPlAction::BkgScanRemove1)->isEnabled());
    QWidget* button = ButtonWidget();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(show->isChecked()) << "the menu's mark follows the main button";
    EXPECT_FALSE(window->Action(EPlAction::ToolButtonWallBkgScan)->isChecked());
}

}  // namespace
