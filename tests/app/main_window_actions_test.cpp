// The main window's controls: every action, menu and tool bar of its lists exists, once,
// in the started window, with the command id its button carries, a picture and its hint;
// no name of its tables dangles; the View menu's marks; and the main tool bar's background
// picture button, which shows and hides the floor's plan picture outside the wall editor.
#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QRegularExpression>
#include <QImage>
#include <QTest>
#include <QToolBar>

#include "app/main_window_actions.h"
#include "app/plan_view.h"
#include "app/tool_icons.h"
#include "core/editing_modes.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "foundation/enum_members.h"
#include "project/floor.h"

namespace {

// The lists are taken from the window's own table, so that a control added to them is
// checked at once; one that was renamed or never made fails here by its name.
TEST(MainWindowActions, EveryControlOfTheListsIsCarriedByTheWindowOnce)
{
    auto run = apptest::StartWindowOnSample();
    const TForm1& window = *run->window;
    EXPECT_TRUE(window.Controls().Missing().empty());
    for (EPlAction action : AllActions()) {
        const QString name = QString::fromLatin1(ActionName(action));
        ASSERT_NE(window.Action(action), nullptr) << "no action named " << ActionName(action);
        EXPECT_EQ(window.Action(action)->objectName(), name);
        EXPECT_EQ(window.findChildren<QAction*>(name).size(), 1) << ActionName(action) << " is ambiguous";
    }
    for (EPlMenu menu : AllMenus()) {
        ASSERT_NE(window.Menu(menu), nullptr) << "no menu named " << MenuName(menu);
        EXPECT_EQ(window.findChildren<QMenu*>(QString::fromLatin1(MenuName(menu))).size(), 1) << MenuName(menu);
    }
    for (EPlToolBar bar : AllToolBars())
        EXPECT_EQ(window.ToolBar(bar)->parentWidget(), &window) << ToolBarName(bar);
}

// The names that the window's tables of texts and of editing modes give, and the names
// its code looks up as text: each names an object of the started window.
TEST(MainWindowActions, NoNameInTheWindowsTablesDangles)
{
    auto run = apptest::StartWindowOnSample();
    const TForm1& window = *run->window;
    for (SPlControlRef control : TForm1::LocalizedControls())
        EXPECT_NE(window.Controls().Get(control), nullptr) << "texts for a missing " << ControlName(control);
    for (EPlEditorKind mode : EnumMembers<EPlEditorKind>())
        for (SPlControlRef control : TForm1::ModeSwitchedControls(mode))
            EXPECT_NE(window.Controls().Get(control), nullptr)
                << "mode " << EnumNumber(mode) << " switches a missing " << ControlName(control);

    // Every findChild(QStringLiteral("...")) of the window's sources, and the names its
    // forms look their own buttons up by (the alignment palette's Button and hint).
    const QDir sources(QStringLiteral(MIRVALE_TEST_DATA_DIR "/../../app"));
    const QRegularExpression lookUp(
        QStringLiteral(R"re((?:findChild<\w+\s*\*>\(QStringLiteral\(|\bButton\(|\bhint\()"(\w+)")re"));
    int names = 0;
    for (const QString& file : sources.entryList({QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile source(sources.filePath(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = lookUp.globalMatch(text); match.hasNext();) {
            const QString name = match.next().captured(1);
            ++names;
            EXPECT_NE(window.findChild<QObject*>(name), nullptr)
                << file.toStdString() << " looks up " << name.toStdString() << ", which the window has not";
        }
    }
    EXPECT_GT(names, 0) << "no source was read";
}

// The command ids the buttons and items carry, which their hints and the generic handler
// read.
TEST(MainWindowActions, TheButtonsCarryTheirCommandIds)
{
    auto run = apptest::StartWindowOnSample();
    const TForm1& window = *run->window;
    using A = EPlAction;
    const struct {
        int command;
        std::vector<EPlAction> controls;
    } rows[] = {
        {1, {A::ToolButtonNew}},
        {2, {A::ToolButtonOpen}},
        {4, {A::ToolButtonSave}},
        {6, {A::ToolButtonPrint, A::ToolButtonWallPrint, A::ToolButtonSidePrint}},
        {12, {A::ToolButtonWallAccept, A::ToolButtonSideAccept, A::ToolButtonPageLayoutAccept}},
        {13, {A::ToolButtonWallCancel, A::ToolButtonSideCancel, A::ToolButtonPageLayoutCancel}},
        {14, {A::ToolButtonSideSelect}},
        {15, {A::ToolButtonUndo, A::ToolButtonWallUndo, A::ToolButtonSideUndo, A::ToolButtonPageLayoutUndo, A::Undo1}},
        {16, {A::ToolButtonRedo, A::ToolButtonWallRedo, A::ToolButtonSideRedo, A::ToolButtonPageLayoutRedo, A::Redo1}},
        {17, {A::ToolButtonRoom}},
        {21, {A::ToolButtonGroup}},
        {22, {A::ToolButtonSideEdit}},
        {23, {A::ToolButtonMeas, A::ToolButtonWallMeas, A::ToolButtonSideMeas}},
        {25,
         {A::ToolButtonZoomFit, A::ToolButtonWallZoomFit, A::ToolButtonSideZoomFit, A::ToolButtonPageLayoutZoomFit}},
        {27, {A::ToolButtonZoomIn, A::ToolButtonWallZoomIn, A::ToolButtonSideZoomIn, A::ToolButtonPageLayoutZoomIn}},
        {28,
         {A::ToolButtonZoomOut, A::ToolButtonWallZoomOut, A::ToolButtonSideZoomOut, A::ToolButtonPageLayoutZoomOut}},
        {33, {A::ToolButtonWallArrow}},
        {34, {A::ToolButtonWallNewWall}},
        {35, {A::ToolButtonWallNewPolyWall}},
        {36, {A::ToolButtonWallNewHole}},
        {37, {A::ToolButtonWallNewHoleCirc}},
        {38, {A::ToolButtonWallNewHolePoly}},
        {39, {A::ToolButtonWallTx}},
        {40, {A::ToolButtonWallNumEdit}},
        {41, {A::ToolButtonPolyMirror}},
        {42, {A::ToolButtonPolyFlip}},
        {43, {A::ToolButtonAttachAdd}},
        {44, {A::ToolButtonAttachRemove}},
        {45, {A::ToolButtonBkgScan, A::ToolButtonWallBkgScan}},
        {46, {A::ToolButtonWallViewParts, A::ToolButtonPolyViewParts}},
        {47, {A::ToolButtonLib}},
        {48, {A::ToolButtonList}},
        {49, {A::ToolButtonCoord, A::ToolButtonWallCoord}},
        {52, {A::ToolButtonCart}},
        {53, {A::ToolButton3DDirect}},
        {54, {A::ToolButton3D}},
    };
    for (const auto& row : rows)
        for (EPlAction control : row.controls)
            EXPECT_EQ(window.Action(control)->data().toInt(), row.command) << ActionName(control);
    // The hint names the key that runs the command: F5 for Explore in 3D, as the menu.
    EXPECT_TRUE(window.Action(A::ToolButton3DDirect)->toolTip().endsWith(QStringLiteral("(F5)")))
        << window.Action(A::ToolButton3DDirect)->toolTip().toStdString();
    EXPECT_EQ(window.Action(A::ExploreIn3DDirect)->shortcut(), QKeySequence(Qt::Key_F5));
}

// Every button shows a picture, the disabled one greyed, and keeps its command's text
// with the shortcut as its hint.
TEST(MainWindowActions, EveryToolButtonHasAPictureThatFollowsItsDisabledState)
{
    auto run = apptest::StartWindowOnSample();
    TForm1& window = *run->window;
    int themed = 0;
    for (EPlToolBar bar : AllToolBars()) {
        for (QAction* button : window.ToolBar(bar)->actions()) {
            if (button->isSeparator())
                continue;
            const std::string name = button->objectName().toStdString();
            const int command = button->data().toInt();
            EXPECT_EQ(button->toolTip(), QString::fromStdU16String(window.Core().GetCommandText(command, true)))
                << name;
            const QIcon icon = button->icon();
            ASSERT_FALSE(icon.isNull()) << name;
            const QImage normal = icon.pixmap(24, QIcon::Normal).toImage();
            const QImage disabled = icon.pixmap(24, QIcon::Disabled).toImage();
            ASSERT_FALSE(normal.isNull()) << name;
            EXPECT_NE(normal, disabled) << name << " looks the same disabled";
            if (*ToolIconThemeName(command) != '\0') {
                EXPECT_EQ(icon.name(), QString::fromLatin1(ToolIconThemeName(command)))
                    << name << " is not the theme's";
                ++themed;
            }
        }
    }
    EXPECT_GT(themed, 10);
    // Text beside the pictures would make the bars wider than the window.
    EXPECT_EQ(window.ToolBar(EPlToolBar::ToolBar1)->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// The display switches start from the settings and follow each other: the grid labels
// only with the grid, and not in the side view.
TEST(MainWindowActions, TheViewMenusMarksStartFromTheSettingsAndFollowTheGrid)
{
    const struct {
        bool grid, labels, textures;
    } starts[] = {{true, true, true}, {true, false, false}, {false, true, true}};
    for (const auto& start : starts) {
        CPlOptions settings = apptest::UsualSettings();
        settings.ShowGrid = start.grid;
        settings.ShowGridLabels = start.labels;
        settings.DrawFloorTextures = start.textures;
        auto run = apptest::StartWindow(settings, {}, false);
        TForm1& window = *run->window;
        SCOPED_TRACE(testing::Message() << "grid " << start.grid << " labels " << start.labels);
        EXPECT_EQ(window.Action(EPlAction::ShowGrid1)->isChecked(), start.grid);
        EXPECT_EQ(window.Action(EPlAction::ShowGridLabels1)->isChecked(), start.grid && start.labels);
        EXPECT_TRUE(window.Action(EPlAction::ShowGridLabels1)->isEnabled());
        EXPECT_EQ(window.Action(EPlAction::DrawFloorTextures1)->isChecked(), start.textures);
        EXPECT_TRUE(window.Action(EPlAction::ShowCaptions1)->isChecked());
        EXPECT_FALSE(window.Action(EPlAction::ShowCollisions1)->isVisible());
        EXPECT_EQ(window.Action(EPlAction::ViewLogFile1)->isVisible(), false) << "no log is written";

        window.Action(EPlAction::ShowGrid1)->trigger();
        EXPECT_EQ(CPlOptions::GetInstance()->ShowGrid, !start.grid);
        EXPECT_EQ(window.Action(EPlAction::ShowGrid1)->isChecked(), !start.grid);
        EXPECT_EQ(window.Action(EPlAction::ShowGridLabels1)->isEnabled(), !start.grid);
        window.Action(EPlAction::ShowGrid1)->trigger();
        EXPECT_EQ(window.Action(EPlAction::ShowGridLabels1)->isChecked(), start.grid && start.labels);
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
        QWidget* button = window->ToolBar(EPlToolBar::ToolBar1)->widgetForAction(Button());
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
