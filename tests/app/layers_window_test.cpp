// The layers window in the main window: its command, the dock under the library panel,
// the refreshes the core asks for, the stored placement and the special editing modes.

#include <gtest/gtest.h>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/library_panel.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "dialogs/layers_form.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/options.h"

namespace {

class LayersWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (CPlAppCore::Instance()->ActiveEditor() != nullptr)
            CPlAppCore::Instance()->LeaveSpecialEditor(true);
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
        form = window->LayersForm();
        panel = window->LibraryPanel();
    }
    void TearDown() override
    {
        if (core->ActiveEditor() != nullptr)
            core->LeaveSpecialEditor(true);
    }
    QAction* Command() { return window->Action(EPlAction::LayersWindow1); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < form->LvLayers->count(); ++i)
            rows << form->LvLayers->item(i)->text();
        return rows;
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    TFormLayers* form = nullptr;
    CPlLibraryPanel* panel = nullptr;
};

TEST_F(LayersWindow, TheCommandShowsAndHidesItDockedUnderTheLibrary)
{
    ASSERT_NE(form, nullptr);
    ASSERT_NE(Command(), nullptr);
    EXPECT_TRUE(form->IsDockedLeft());
    EXPECT_EQ(form->parentWidget(), panel->LeftDockPanel);
    EXPECT_FALSE(form->isVisible());
    const int closedDock = panel->LibPanelBottomSpace->height();

    Command()->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Command()->isChecked());
    EXPECT_TRUE(panel->LeftDockPanel->isVisible());
    EXPECT_GE(panel->LibPanelBottomSpace->height(), 52);
    EXPECT_GT(panel->LibPanelBottomSpace->height(), closedDock);
    // The plan keeps the keys.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);

    Command()->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Command()->isChecked());
    EXPECT_EQ(panel->LibPanelBottomSpace->height(), closedDock);
}

TEST_F(LayersWindow, TheCoresRefreshesReachTheListAndThePlaceToLayerMenu)
{
    window->ShowLayersWindow(true);
    CPlViewLayers& layers = core->CurrentFloor().ViewLayers;
    const int before = layers.GetCount();
    layers.AddLayer(u"Furniture");
    CurrentAppHelper()->RefreshLayersMenu(false);
    EXPECT_EQ(form->LvLayers->count(), before) << "the list waits for its own refresh";
    QMenu* placeTo = window->Menu(EPlMenu::PlacetoLayer1);
    ASSERT_NE(placeTo, nullptr);
    ASSERT_EQ(placeTo->actions().size(), before + 1);
    EXPECT_TRUE(placeTo->actions().first()->text().endsWith(QStringLiteral("Furniture")));

    CurrentAppHelper()->RefreshLayersMenu(true);
    ASSERT_EQ(form->LvLayers->count(), before + 1);
    EXPECT_EQ(Rows().first(), QStringLiteral("Furniture"));

    layers.SetLayerName(before, u"Labels");
    CurrentAppHelper()->RefreshLayersWindow();
    EXPECT_EQ(Rows().first(), QStringLiteral("Labels"));
}

TEST_F(LayersWindow, UndockedItFloatsAndTheCloseStoresPlacementAndDockState)
{
    window->ShowLayersWindow(true);
    form->BtnDockClick();
    EXPECT_FALSE(form->IsDockedLeft());
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(panel->LeftDockPanel->isVisibleTo(panel));
    EXPECT_FALSE(panel->layersDocked);
    form->setGeometry(140, 160, 300, 150);

    // Closing the window hides it and unticks the command.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Command()->isChecked());

    const CPlStringA placement = form->GetPlacementText();
    EXPECT_EQ(std::string(placement.CStr()).rfind("0~", 0), 0u) << placement.CStr();
    // The close ends the process-wide core: it runs in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            window->close();
            CPlOptions stored;
            stored.Load();
            if (stored.LayerFormDocked)
                _exit(2);
            if (std::string(stored.LayerFormOptions.CStr()) != std::string(placement.CStr()))
                _exit(3);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LayersWindow, DockingBackShowsItInTheDockAndKeepsTheStoredPlacement)
{
    CPlOptions::GetInstance()->LayerFormOptions = CPlStringA("0~10~20~300~150~");
    window->ShowLayersWindow(true);
    form->BtnDockClick();
    form->BtnDockClick();
    EXPECT_TRUE(form->IsDockedLeft());
    EXPECT_TRUE(panel->layersDocked);
    EXPECT_FALSE(form->isWindow());
    EXPECT_TRUE(panel->LeftDockPanel->isVisible());
    EXPECT_EQ(std::string(form->GetPlacementText().CStr()), "0~10~20~300~150~");
}

TEST_F(LayersWindow, TheWallEditorDisablesListAndButtonsAndRefreshesThemAfter)
{
    ASSERT_TRUE(window->OpenProjectFile(apptest::SampleProject(), false));
    window->ShowLayersWindow(true);
    const int layers = core->CurrentFloor().ViewLayers.GetCount();
    core->ExecuteCommand(kPlCmdEditWalls);  // Edit Walls
    ASSERT_NE(core->ActiveEditor(), nullptr);
    EXPECT_FALSE(form->LvLayers->isEnabled());
    EXPECT_FALSE(form->ToolBar1->isEnabled());
    EXPECT_FALSE(form->BtnAdd->isEnabled());
    form->LvLayers->clear();
    core->LeaveSpecialEditor(true);
    EXPECT_TRUE(form->LvLayers->isEnabled());
    EXPECT_TRUE(form->ToolBar1->isEnabled());
    EXPECT_TRUE(form->BtnAdd->isEnabled());
    EXPECT_EQ(form->LvLayers->count(), layers);
}

TEST_F(LayersWindow, AroundModesTheDockedWindowIsDisabledTheFloatingOneHidden)
{
    for (const bool docked : {true, false}) {
        SCOPED_TRACE(docked ? "docked" : "floating");
        window->ShowLayersWindow(true);
        if (form->IsDockedLeft() != docked)
            form->BtnDockClick();
        window->ShowFloatingToolWindows(false);
        EXPECT_EQ(form->isVisible(), docked);
        EXPECT_FALSE(form->isEnabled() && form->isVisible());
        window->ShowFloatingToolWindows(true);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isEnabled());
        EXPECT_EQ(form->IsDockedLeft(), docked);
    }
    // A window the user had closed stays closed.
    window->ShowLayersWindow(false);
    window->ShowFloatingToolWindows(false);
    window->ShowFloatingToolWindows(true);
    EXPECT_FALSE(form->isVisible());
}

// Docked under the library panel, as narrow as the panel, every tool button shows its
// picture inside the window, the Opacity button too, whose menu opens from it; undocked,
// the window comes up at its designed size.
TEST_F(LayersWindow, DockedEveryButtonIsInReachAndUndockedItFloatsAtItsDesignedSize)
{
    Command()->trigger();
    ASSERT_TRUE(form->IsDockedLeft());
    ASSERT_TRUE(form->isVisible());
    QApplication::processEvents();
    EXPECT_LE(form->width(), panel->width());
    const QRect inside(QPoint(0, 0), form->size());
    QToolButton* dock = nullptr;
    const QList<QToolButton*> buttons = form->ToolBar1->findChildren<QToolButton*>();
    EXPECT_EQ(buttons.size(), 10);
    for (QToolButton* button : buttons) {
        const std::string name = button->toolTip().toStdString();
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        const QRect at(button->mapTo(form, QPoint(0, 0)), button->size());
        EXPECT_TRUE(inside.contains(at)) << name << " lies outside the window";
        EXPECT_FALSE(at.intersects(QRect(form->LvLayers->mapTo(form, QPoint(0, 0)), form->LvLayers->size())))
            << name << " lies on the list";
        if (button->defaultAction() == form->BtnDock)
            dock = button;
    }
    // The Opacity button opens its menu.
    core->CurrentFloor().ViewLayers.Active = 0;
    form->RefreshList();
    ASSERT_TRUE(form->BtnOpacity->isEnabled());
    bool opened = false;
    QTimer::singleShot(0, form, [&] {
        opened = form->OpacityPopup->isVisible();
        form->OpacityPopup->close();
    });
    QTest::mouseClick(form->BtnOpacity, Qt::LeftButton);
    EXPECT_TRUE(opened);

    ASSERT_NE(dock, nullptr);
    QTest::mouseClick(dock, Qt::LeftButton);
    EXPECT_FALSE(form->IsDockedLeft());
    EXPECT_EQ(form->size(), QSize(312, 136));
}

}  // namespace
