// The edit, arrange and floor commands of the main window, and how the window closes.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <unistd.h>

#include "app/align_dock.h"
#include "app/align_form.h"
#include "app/library_panel.h"
#include "core/command_ids.h"
#include "dialogs/wrapping_tool_bar.h"
#include "app_test_support.h"
#include "tests/test_time.h"
#include "core/application_core.h"
#include "core/editing_modes.h"
#include "project/floor.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "objects/part_types.h"

namespace {

class EditCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
        core->m_currentPart = -1;
        FindAutoSaveFile();
    }
    int AddObject(EPlPartType type, double x, double y, double width = 40.0, double depth = 20.0)
    {
        int index = 0;
        CPlFloor& floor = core->CurrentFloor();
        floor.AddPart(&index, true);
        CPlPart& part = floor.Parts[index];
        part.Type = type;
        part.PosX = x;
        part.PosY = y;
        part.Width = width;
        part.Height = depth;
        part.Present = true;
        return index;
    }
    bool Enabled(EPlAction name) { return window->Action(name)->isEnabled(); }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
};

TEST_F(EditCommands, GroupButtonUngroupsOneComplexObjectAndGroupsSeveral)
{
    const int complex = AddObject(EPlPartType::Complex, 50.0, 50.0);
    const int box = AddObject(EPlPartType::Rectangle, 150.0, 50.0);
    core->SelectOnly(complex, false);
    window->UpdateSelectionCommands();
    QAction* group = window->Action(EPlAction::ToolButtonGroup);
    EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(group->text(), QStringLiteral("Ungroup"));

    core->SelectOnly(box, false);
    window->UpdateSelectionCommands();
    EXPECT_FALSE(group->isEnabled()) << "one plain object: nothing to group";

    core->AddToSelection(complex, false);
    window->UpdateSelectionCommands();
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(group->text().startsWith(QStringLiteral("Group")));
}

TEST_F(EditCommands, AlignRelativeToRoomCountsTheRoomAsOneMoreObject)
{
    const int a = AddObject(EPlPartType::Rectangle, 50.0, 50.0);
    core->SelectOnly(a, false);
    CPlOptions::GetInstance()->AlignWithRespectToRoom = false;
    window->UpdateSelectionCommands();
    EXPECT_FALSE(Enabled(EPlAction::AlignLeft1));
    window->AlignRespecttoRoom1Click();
    EXPECT_TRUE(CPlOptions::GetInstance()->AlignWithRespectToRoom);
    EXPECT_TRUE(Enabled(EPlAction::AlignLeft1));
    EXPECT_TRUE(Enabled(EPlAction::AlignBottom1));
    EXPECT_FALSE(Enabled(EPlAction::SpaceEquallyHoriz1));
    EXPECT_FALSE(Enabled(EPlAction::SnapHorizontally1));
    // The palette mirrors the menu items.
    TFormAlign& palette = *window->AlignForm();
    EXPECT_TRUE(palette.Button("TBAlignLeft")->isEnabled());
    EXPECT_FALSE(palette.Button("TBDistrHoriz")->isEnabled());
    EXPECT_TRUE(palette.Button("TBAlignRespectRoom")->isChecked());
    window->AlignRespecttoRoom1Click();
    EXPECT_FALSE(palette.Button("TBAlignLeft")->isEnabled());
}

// The palette's drawing-order buttons do what the object menu's items of the same names
// do, clicked on the shown palette.
TEST_F(EditCommands, ThePalettesDrawingOrderButtonsReorderTheSelection)
{
    for (const char16_t* caption : {u"A", u"B", u"C"})
        core->CurrentFloor().Parts[AddObject(EPlPartType::Rectangle, 100.0, 100.0)].Caption = caption;
    const auto order = [this] {
        std::string captions;
        for (const CPlPart& part : core->CurrentFloor().Parts)
            if (part.Present && part.Caption.size() == 1)
                captions += static_cast<char>(part.Caption[0]);
        return captions;
    };
    ASSERT_EQ(order(), "ABC");
    for (int i = 0; i < static_cast<int>(core->CurrentFloor().Parts.size()); ++i)
        if (core->CurrentFloor().Parts[i].Caption == u"A")
            core->SelectOnly(i, false);
    window->UpdateSelectionCommands();
    TFormAlign& palette = *window->AlignForm();
    CPlOptions::GetInstance()->AlignPaletteDock = false;
    if (!palette.isVisible())
        window->ShowAlignment1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette, testtime::Scaled(2000)));
    const auto click = [&](const char* name) {
        QAction* button = palette.Button(name);
        ASSERT_TRUE(button->isEnabled()) << name;
        QWidget* widget = nullptr;
        for (QToolBar* bar : palette.findChildren<QToolBar*>())
            if (QWidget* shown = bar->widgetForAction(button))
                widget = shown;
        ASSERT_NE(widget, nullptr) << name;
        QTest::mouseClick(widget, Qt::LeftButton);
    };
    const struct {
        const char* button;
        const char* order;
    } rows[] = {{"TBBringForward", "BAC"}, {"TBBringFront", "BCA"}, {"TBSendBackward", "BAC"}, {"TBSendBack", "ABC"}};
    for (const auto& row : rows) {
        click(row.button);
        EXPECT_EQ(order(), row.order) << row.button;
    }
}

// The palette's dock button puts the docked bars at the bottom of the library panel in
// its place, and their own button brings the palette back; both menu items follow each
// form, the bars' buttons run the commands, and the wall editor hides the bars.
TEST_F(EditCommands, ThePaletteDocksIntoTheLibraryPanelAndFloatsAgain)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    options.AlignPaletteDock = false;
    TFormAlign& palette = *window->AlignForm();
    CPlLibraryPanel& panel = *window->LibraryPanel();
    CPlAlignDock& dock = *panel.AlignDock;
    const auto checked = [this](bool on) {
        EXPECT_EQ(window->Action(EPlAction::ShowAlignment1)->isChecked(), on);
        EXPECT_EQ(window->Action(EPlAction::ShowAlignmentPalette1)->isChecked(), on);
    };
    const auto clickOn = [](QWidget* bar, QAction* button) {
        QToolButton* face = nullptr;
        for (QToolButton* shown : bar->findChildren<QToolButton*>())
            if (shown->defaultAction() == button)
                face = shown;
        if (auto* toolBar = qobject_cast<QToolBar*>(bar))
            face = qobject_cast<QToolButton*>(toolBar->widgetForAction(button));
        ASSERT_NE(face, nullptr) << button->objectName().toStdString();
        ASSERT_TRUE(face->isVisible()) << button->objectName().toStdString();
        QTest::mouseClick(face, Qt::LeftButton);
    };
    window->Action(EPlAction::ShowAlignmentPalette1)->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette, testtime::Scaled(2000)));
    checked(true);
    const int withoutBars = panel.LibPanelBottomSpace->height();

    clickOn(palette.findChild<QToolBar*>(QStringLiteral("ToolBar2")), palette.Button("BtnDock"));
    EXPECT_FALSE(palette.isVisible());
    EXPECT_TRUE(options.AlignPaletteDock);
    ASSERT_TRUE(dock.IsShown());
    EXPECT_TRUE(dock.AlignToolbar1->isVisible() && dock.AlignToolbar2->isVisible() && dock.AlignToolbar3->isVisible());
    checked(true);
    EXPECT_EQ(panel.LibPanelBottomSpace->height(), withoutBars + dock.Height(panel.width()));
    EXPECT_GT(dock.Height(panel.width()), 0);
    // The docked buttons run the window's commands.
    const int a = AddObject(EPlPartType::Rectangle, 50.0, 50.0);
    const int b = AddObject(EPlPartType::Rectangle, 150.0, 90.0);
    core->SelectOnly(a, false);
    core->AddToSelection(b, false);
    window->UpdateSelectionCommands();
    QAction* alignLeft = dock.AlignToolbar1->findChild<QAction*>(QStringLiteral("TBAlignLeft"));
    ASSERT_NE(alignLeft, nullptr);
    ASSERT_TRUE(alignLeft->isEnabled());
    clickOn(dock.AlignToolbar1, alignLeft);
    EXPECT_DOUBLE_EQ(core->CurrentFloor().Parts[a].PosX, core->CurrentFloor().Parts[b].PosX);
    // The menu item hides and shows the docked form.
    window->Action(EPlAction::ShowAlignment1)->trigger();
    EXPECT_FALSE(dock.IsShown());
    checked(false);
    EXPECT_EQ(panel.LibPanelBottomSpace->height(), withoutBars);
    window->Action(EPlAction::ShowAlignment1)->trigger();
    ASSERT_TRUE(dock.IsShown());
    // The wall editor hides them while it runs.
    core->ExecuteCommand(kPlCmdEditWalls);
    ASSERT_NE(core->ActiveEditor(), nullptr);
    EXPECT_FALSE(dock.IsShown());
    core->LeaveSpecialEditor(true);
    EXPECT_TRUE(dock.IsShown());

    clickOn(dock.AlignToolbar3, dock.BtnAlignToolbarDock);
    EXPECT_FALSE(options.AlignPaletteDock);
    EXPECT_FALSE(dock.IsShown());
    EXPECT_EQ(panel.LibPanelBottomSpace->height(), withoutBars);
    EXPECT_TRUE(palette.isVisible());
    checked(true);
}

// Closing the floating palette with its close box takes both menu items' check marks.
TEST_F(EditCommands, ClosingThePaletteUnchecksBothMenuItems)
{
    CPlOptions::GetInstance()->AlignPaletteDock = false;
    TFormAlign& palette = *window->AlignForm();
    window->Action(EPlAction::ShowAlignment1)->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette, testtime::Scaled(2000)));
    EXPECT_TRUE(window->Action(EPlAction::ShowAlignmentPalette1)->isChecked());
    palette.close();
    EXPECT_FALSE(window->Action(EPlAction::ShowAlignment1)->isChecked());
    EXPECT_FALSE(window->Action(EPlAction::ShowAlignmentPalette1)->isChecked());
}

TEST_F(EditCommands, RotateLeftTurnsByThreeQuartersAboutTheCentre)
{
    const int index = AddObject(EPlPartType::Rectangle, 100.0, 100.0, 40.0, 20.0);
    core->SelectOnly(index, false);
    const CPlDRect before = core->CurrentFloor().Parts[index].GetBounds(1.0);
    window->Action(EPlAction::Rotate90DegreesLeft1)->trigger();
    const CPlPart& part = core->CurrentFloor().Parts[index];
    EXPECT_DOUBLE_EQ(part.Rotation, 270.0);
    const CPlDRect after = part.GetBounds(1.0);
    EXPECT_NEAR((after.left + after.right) / 2.0, (before.left + before.right) / 2.0, 0.5);
    EXPECT_NEAR((after.top + after.bottom) / 2.0, (before.top + before.bottom) / 2.0, 0.5);
    window->FormKeyDown('R', kPlCtrlBit, false);
    EXPECT_DOUBLE_EQ(core->CurrentFloor().Parts[index].Rotation, 0.0);
}

TEST_F(EditCommands, CopyServesAFocusedLineEditAndCutOfNothingKeepsTheClipboard)
{
    QLineEdit edit(window);
    edit.setText(QStringLiteral("chair"));
    edit.selectAll();
    edit.show();
    edit.setFocus();
    QApplication::setActiveWindow(window);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    const int index = AddObject(EPlPartType::Rectangle, 100.0, 100.0);
    core->SelectOnly(index, false);
    if (QApplication::focusWidget() == &edit) {
        window->Copy1Click();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("chair"));
    }
    edit.clearFocus();
    edit.hide();

    QApplication::clipboard()->setText(QStringLiteral("before"));
    core->DeselectAll(false);
    core->m_currentPart = -1;
    window->Cut1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    core->SelectOnly(index, false);
    window->Copy1Click();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("[Mirvale Clipboard]")));
    EXPECT_TRUE(core->CurrentFloor().Parts[index].Present) << "copy leaves the object";
    window->Cut1Click();
    EXPECT_FALSE(core->CurrentFloor().Parts[index].Present);
}

TEST_F(EditCommands, GroupingWithTwoFillsAsksAndCancelLeavesNoStep)
{
    const int a = AddObject(EPlPartType::Rectangle, 50.0, 50.0);
    const int b = AddObject(EPlPartType::Rectangle, 150.0, 50.0);
    core->CurrentFloor().Parts[a].AppearFill.color = 0x0000FF;
    core->CurrentFloor().Parts[b].AppearFill.color = 0x00FF00;
    core->SelectOnly(a, false);
    core->AddToSelection(b, false);
    const bool couldUndo = core->m_undoManager->CanUndo();
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->reject();
        }
    });
    window->Group1Click();
    EXPECT_TRUE(asked);
    int present = 0;
    for (const CPlPart& part : core->CurrentFloor().Parts)
        present += part.Present && part.Type != EPlPartType::Complex ? 1 : 0;
    EXPECT_EQ(present, 2);
    EXPECT_EQ(core->m_undoManager->CanUndo(), couldUndo);
    EXPECT_FALSE(core->m_undoManager->CanRedo());

    // Accepted with the second fill: the group wears it.
    core->SelectOnly(a, false);
    core->AddToSelection(b, false);
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->findChild<QComboBox*>(QStringLiteral("CbFillColor"))->setCurrentIndex(1);
            dialog->accept();
        }
    });
    window->Group1Click();
    ASSERT_GE(core->m_currentPart, 0);
    const CPlPart& group = core->CurrentFloor().Parts[core->m_currentPart];
    EXPECT_EQ(group.Type, EPlPartType::Complex);
    EXPECT_EQ(group.AppearFill.color, 0x00FF00u);
}

TEST_F(EditCommands, PasteReadsTheClipboardIntoThePlan)
{
    const int index = AddObject(EPlPartType::Rectangle, 100.0, 100.0);
    core->CurrentFloor().Parts[index].Caption = u"Stuhl \u00e4";
    core->SelectOnly(index, false);
    window->Copy1Click();
    window->Paste1Click();
    CPlFloor& floor = core->CurrentFloor();
    ASSERT_EQ(floor.Parts.size(), 2u);
    EXPECT_TRUE(floor.Parts[1].Present);
    EXPECT_TRUE(floor.Parts[1].Caption == floor.Parts[0].Caption);
    EXPECT_EQ(core->m_currentPart, 1);

    // Text of another program pastes nothing.
    QApplication::clipboard()->setText(QStringLiteral("just words"));
    window->Paste1Click();
    EXPECT_EQ(floor.Parts.size(), 2u);
}

TEST_F(EditCommands, GoUpOnTheTopFloorDoesNothing)
{
    core->m_project.AddFloor();
    core->m_project.CurrentFloor = 0;
    window->GoUpOneFloor1Click();
    EXPECT_EQ(core->m_project.CurrentFloor, 1);
    window->GoUpOneFloor1Click();
    EXPECT_EQ(core->m_project.CurrentFloor, 1);
    window->GoDownOneFloor1Click();
    window->GoDownOneFloor1Click();
    EXPECT_EQ(core->m_project.CurrentFloor, 0);
}

TEST_F(EditCommands, RoomsFromTheContextMenuUseTheRightClickPoint)
{
    std::vector<int> rooms;
    window->showRoomManagerAt = [&rooms](int room) { rooms.push_back(room); };
    core->RebuildFloorPlan();
    ASSERT_TRUE(core->m_floorPlan);
    // The right click far outside every room; the pointer may be anywhere since.
    core->m_mousePos = CPlDPoint(-100000.0, -100000.0);
    window->RoomsintheProject1Click(true);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0], core->m_floorPlan->FindRoomAt(CPlDPoint(-100000.0 / core->m_zoom, -100000.0 / core->m_zoom)));
    EXPECT_EQ(rooms[0], -1);
}

TEST_F(EditCommands, NewWindowStartsTheProgramByArgumentsAndKeepsTheAutosaveFile)
{
    const std::string autoSave = QString::fromStdU16String(GetAutoSaveFileName()).toStdString();
    ASSERT_FALSE(autoSave.empty());
    std::filesystem::create_directories(std::filesystem::path(autoSave).parent_path());
    apptest::CopyFile(apptest::SampleProject(), autoSave);
    std::vector<std::vector<CPlStringW>> started;
    window->startProcess = [&started](const std::vector<CPlStringW>& arguments) {
        started.push_back(arguments);
        return true;
    };
    window->NewWindow1Click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].size(), 1u) << "the program alone, without arguments";
    EXPECT_TRUE(std::filesystem::exists(autoSave));
    std::filesystem::remove(autoSave);
}

// Closing ends the process-wide core, so each close runs in a child process; the child's
TEST_F(EditCommands, ObjectMenuShowsWhatTheObjectAndTheSelectionAllow)
{
    QMenu* shown = nullptr;
    window->showPopup = [&shown](QMenu* menu) { shown = menu; };
    const int polygon = AddObject(EPlPartType::Polygon, 50.0, 50.0);
    const int windowPart = AddObject(EPlPartType::Window, 150.0, 50.0);
    const int complex = AddObject(EPlPartType::Complex, 250.0, 50.0);
    core->CurrentFloor().Parts[complex].Locked = 2;
    core->CurrentFloor().Parts[polygon].FileLink = CPlStringW(u"https://example.org/");
    auto visible = [&](EPlAction name) { return window->Action(name)->isVisible(); };
    const struct {
        int object;
        bool second;  // a second object selected too
        bool lock, unlock, ungroup, group, link, editPolygon, rotate, order;
    } rows[] = {
        {polygon, false, true, false, false, false, true, true, true, false},
        {polygon, true, true, false, false, true, false, false, true, true},
        {windowPart, false, true, false, false, false, false, false, false, false},
        {complex, false, false, true, true, false, false, false, true, false},
    };
    for (const auto& row : rows) {
        core->DeselectAll(false);
        core->SelectOnly(row.object, false);
        if (row.second)
            core->AddToSelection(row.object == polygon ? windowPart : polygon, false);
        shown = nullptr;
        window->PopupContextMenu(row.object);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName(), QStringLiteral("ObjectMenu1"));
        EXPECT_EQ(visible(EPlAction::Lock1), row.lock) << row.object;
        EXPECT_EQ(visible(EPlAction::LockSize1), row.lock) << row.object;
        EXPECT_EQ(visible(EPlAction::Unlock1), row.unlock) << row.object;
        EXPECT_EQ(visible(EPlAction::Ungroup1Popup), row.ungroup) << row.object;
        EXPECT_EQ(visible(EPlAction::Group1Popup), row.group) << row.object;
        EXPECT_EQ(visible(EPlAction::FollowtheLink1), row.link) << row.object;
        EXPECT_EQ(visible(EPlAction::EditPolygon1), row.editPolygon) << row.object;
        EXPECT_EQ(visible(EPlAction::Selectobjectswithsamecolor1), !row.second) << row.object;
        EXPECT_EQ(window->Action(EPlAction::Rotate90DegreesLeft1Popup)->isEnabled(), row.rotate) << row.object;
        EXPECT_EQ(window->Action(EPlAction::OrderbyZposition1)->isEnabled(), row.order) << row.object;
        EXPECT_TRUE(window->Action(EPlAction::Duplicate1)->isEnabled()) << row.object;
    }
}

TEST_F(EditCommands, ObjectMenuListsTheLayersHighestFirstAndPlacesAndLocks)
{
    window->showPopup = [](QMenu*) {};
    CPlFloor& floor = core->CurrentFloor();
    floor.ViewLayers.Reset();
    floor.ViewLayers.AddLayer(CPlStringW());
    floor.ViewLayers.AddLayer(CPlStringW());
    floor.ViewLayers.SetLayerName(2, CPlStringW(u"Furniture"));
    const int index = AddObject(EPlPartType::Rectangle, 50.0, 50.0);
    floor.Parts[index].Layer = 1;
    core->SelectOnly(index, false);
    window->PopupContextMenu(index);
    QMenu* layers = window->Menu(EPlMenu::PlacetoLayer1);
    ASSERT_NE(layers, nullptr);
    const QList<QAction*> items = layers->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&2 Furniture"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("&0 General Layer"));
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    items[0]->trigger();
    EXPECT_EQ(core->CurrentFloor().Parts[index].Layer, 2);
    // The menu is made afresh each time: no layer is listed twice.
    window->PopupContextMenu(index);
    EXPECT_EQ(layers->actions().size(), 3);
    EXPECT_TRUE(layers->actions()[0]->isChecked());

    window->Action(EPlAction::LockSize1)->trigger();
    EXPECT_EQ(core->CurrentFloor().Parts[index].Locked, 2);
    window->PopupContextMenu(index);
    EXPECT_TRUE(window->Action(EPlAction::Unlock1)->isVisible());
    window->Action(EPlAction::Unlock1)->trigger();
    EXPECT_EQ(core->CurrentFloor().Parts[index].Locked, 0);
}

// exit code tells which check failed.
class Shutdown : public EditCommands {
protected:
    static void Check(bool condition, int code)
    {
        if (!condition)
            _exit(code);
    }
};

TEST_F(Shutdown, InASpecialModeCloseRunsDiscardAndStaysOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            core->SetWallEditorMode(true, false, false);
            Check(core->ActiveEditor() != nullptr, 2);
            window->close();
            Check(window->isVisible(), 3);
            Check(core->ActiveEditor() == nullptr, 4);  // command 13 left the unchanged mode
            Check(!core->m_closing, 5);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Shutdown, ModifiedProjectAnsweredNoKeepsItsFileAndLosesTheAutosave)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string folder = apptest::NewFolder("close_no");
            const std::string file = folder + "/plan.mvp";
            apptest::CopyFile(apptest::SampleProject(), file);
            const std::string original = apptest::ReadAll(file);
            Check(window->OpenProjectFile(CPlStringW(QString::fromStdString(file).toStdU16String()), false), 2);
            core->m_project.Modified = true;
            const std::string autoSave = QString::fromStdU16String(GetAutoSaveFileName()).toStdString();
            std::filesystem::create_directories(std::filesystem::path(autoSave).parent_path());
            apptest::CopyFile(apptest::SampleProject(), autoSave);
            window->setGeometry(40, 50, 700, 600);
            run->answer = 3;  // No
            run->boxes.clear();
            window->close();
            Check(run->boxes.size() == 1, 3);
            Check(!window->isVisible(), 4);
            Check(apptest::ReadAll(file) == original, 5);
            Check(!std::filesystem::exists(autoSave), 6);
            CPlOptions stored;
            stored.Load();
            Check(stored.LastVersion == 740, 7);
            Check(!stored.MainWndMax, 8);
            Check(stored.MainWndWidth == 700 && stored.MainWndHeight == 600, 9);
            // A second close event does nothing.
            run->boxes.clear();
            window->show();
            window->close();
            Check(run->boxes.empty(), 10);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Shutdown, MaximisedStoresTheStateAndKeepsTheNormalBounds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CPlOptions& options = *CPlOptions::GetInstance();
            options.MainWndLeft = 30;
            options.MainWndTop = 40;
            options.MainWndWidth = 720;
            options.MainWndHeight = 500;
            options.Save();
            window->showMaximized();
            QTest::qWait(50);
            Check(window->isMaximized(), 2);
            Check(window->width() != 720, 3);
            run->answer = 3;
            window->close();
            Check(!window->isVisible(), 4);
            CPlOptions stored;
            stored.Load();
            Check(stored.MainWndMax, 5);
            Check(stored.MainWndLeft == 30 && stored.MainWndTop == 40, 6);
            Check(stored.MainWndWidth == 720 && stored.MainWndHeight == 500, 7);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
