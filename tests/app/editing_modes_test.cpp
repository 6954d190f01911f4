// The main window around the editing modes: walls drawn with the mouse on the sample,
// the tool bars and menus of each mode, the wall editor's popup, the saved view, the
// follow-up of a placed picture and the backdrop colours.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include "app/plan_view.h"
#include "app/wall_hole_form.h"
#include "app/wall_properties_form.h"
#include "app/wall_scan_calibrate_form.h"
#include "app/wall_vertex_form.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/floor.h"
#include "walls/wall.h"
#include "drawing/pic_buf.h"
#include "editors/wall_editor.h"
#include "editors/wall_tool_states.h"
#include "objects/part_types.h"

namespace {

CPlStringW W(const std::string& text)
{
    return CPlStringW(QString::fromStdString(text).toStdU16String());
}

class EditingModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
        core->m_currentPart = -1;
        core->m_mouseMode = kPlMouseModeNormal;
        window->activateWindow();
    }
    void TearDown() override
    {
        if (core->ActiveEditor() != nullptr)
            core->LeaveSpecialEditor(true);
    }
    QWidget* Obr() { return window->PlanView()->viewport(); }
    // The viewport point of a plan point.
    QPoint At(double x, double y)
    {
        const CPlPlanView& view = *window->PlanView();
        const double px = x * core->m_zoom + core->m_originPx[0] - view.ScrollX() + view.PlanOffsetX();
        const double py = y * core->m_zoom + core->m_originPx[1] - view.ScrollY() + view.PlanOffsetY();
        return QPoint(static_cast<int>(px), static_cast<int>(py));
    }
    bool Shown(const char* toolBar) { return window->findChild<QToolBar*>(QString::fromLatin1(toolBar))->isVisible(); }
    bool MenuEnabled(const char* menu)
    {
        return window->findChild<QMenu*>(QString::fromLatin1(menu))->menuAction()->isEnabled();
    }
    int Walls() { return core->CurrentFloor().RoomWalls.wallCount; }
    int Rooms() { return static_cast<int>(core->m_floorPlan->rooms.size()); }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
};

TEST_F(EditingModes, WallPolygonDrawnOnTheSampleIsOneUndoStepAndSurvivesSaving)
{
    const std::string folder = apptest::NewFolder("walls");
    ASSERT_TRUE(window->OpenProjectFile(apptest::SampleProject(), false));
    ASSERT_EQ(core->m_project.CurrentFloor, 0);
    ASSERT_EQ(Walls(), 5);
    ASSERT_EQ(Rooms(), 2);

    QTest::keyClick(window, Qt::Key_F8);
    ASSERT_NE(core->ActiveEditor(), nullptr);
    EXPECT_TRUE(Shown("ToolBarWallEdit"));
    EXPECT_FALSE(Shown("ToolBar1"));
    EXPECT_FALSE(MenuEnabled("Project1"));
    EXPECT_FALSE(MenuEnabled("Objects1"));

    QTest::keyClick(window, Qt::Key_E);
    auto& editor = static_cast<CPlWallEditor&>(*core->ActiveEditor());
    EXPECT_EQ(editor.m_state, kPlWallStateNewWallPolygon);
    EXPECT_TRUE(window->Action(EPlAction::ToolButtonWallNewPolyWall)->isChecked());
    for (const QPoint& point : {At(500, 100), At(700, 100), At(700, 300), At(500, 300)}) {
        ASSERT_TRUE(Obr()->rect().contains(point));
        QTest::mouseClick(Obr(), Qt::LeftButton, Qt::NoModifier, point);
    }
    QTest::mouseClick(Obr(), Qt::LeftButton, Qt::NoModifier, At(500, 100));
    // The double click runs at its release, which QTest's double click does not send.
    QTest::mouseDClick(Obr(), Qt::LeftButton, Qt::NoModifier, At(500, 100));
    QTest::mouseRelease(Obr(), Qt::LeftButton, Qt::NoModifier, At(500, 100));
    EXPECT_EQ(editor.m_state, kPlWallStateSelect);
    EXPECT_TRUE(window->Action(EPlAction::ToolButtonWallArrow)->isChecked());

    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_TRUE(Shown("ToolBar1"));
    EXPECT_FALSE(Shown("ToolBarWallEdit"));
    EXPECT_TRUE(MenuEnabled("Project1"));
    EXPECT_TRUE(MenuEnabled("Objects1"));
    // The mode cut the two long walls at the middle wall (7 walls), the polygon added 4.
    constexpr int kDrawn = 11;
    EXPECT_EQ(Walls(), kDrawn);
    EXPECT_EQ(Rooms(), 3);

    window->Action(EPlAction::Undo1)->trigger();
    EXPECT_EQ(Walls(), 5);
    EXPECT_EQ(Rooms(), 2);
    window->Action(EPlAction::Redo1)->trigger();
    EXPECT_EQ(Walls(), kDrawn);
    EXPECT_EQ(Rooms(), 3);

    const std::string path = folder + "/drawn.mvp";
    run->chosen = W(path);
    ASSERT_TRUE(window->SaveProjectAs());
    const std::string saved = apptest::ReadAll(path);
    ASSERT_TRUE(window->OpenProjectFile(W(path), false));
    ASSERT_TRUE(window->SaveProject());
    EXPECT_EQ(apptest::ReadAll(path), saved);
    EXPECT_EQ(Walls(), kDrawn);
    EXPECT_EQ(Rooms(), 3);
}

TEST_F(EditingModes, SideModeKeepsSaveDisabledForAModifiedProject)
{
    ASSERT_TRUE(window->OpenProjectFile(apptest::SampleProject(), false));
    core->SelectAll();
    window->EditFromSide(0);
    ASSERT_NE(core->ActiveEditor(), nullptr);
    EXPECT_TRUE(Shown("ToolBarSideEdit"));
    EXPECT_FALSE(MenuEnabled("Floor1"));
    // The side view has no grid labels: the item stays off, also after the grid is switched.
    EXPECT_FALSE(window->Action(EPlAction::ShowGridLabels1)->isEnabled());
    window->Action(EPlAction::ShowGrid1)->trigger();
    window->Action(EPlAction::ShowGrid1)->trigger();
    EXPECT_FALSE(window->Action(EPlAction::ShowGridLabels1)->isEnabled());
    core->m_project.Modified = true;
    window->UpdateUndoCommands();
    EXPECT_FALSE(window->Action(EPlAction::ProjectSave1)->isEnabled());
    EXPECT_FALSE(window->Action(EPlAction::ToolButtonSave)->isEnabled());
    core->LeaveSpecialEditor(false);
    EXPECT_TRUE(window->Action(EPlAction::ProjectSave1)->isEnabled());
    EXPECT_TRUE(window->Action(EPlAction::ToolButtonSave)->isEnabled());
    EXPECT_TRUE(window->Action(EPlAction::ShowGridLabels1)->isEnabled());
    EXPECT_TRUE(MenuEnabled("Floor1"));
    EXPECT_TRUE(Shown("ToolBar1"));
}

TEST_F(EditingModes, WallPopupShowsTheEntriesOfTheElement)
{
    core->ExecuteCommand(kPlCmdEditWalls);
    auto& editor = static_cast<CPlWallEditor&>(*core->ActiveEditor());
    ASSERT_GT(core->CurrentFloor().RoomWalls.wallCount, 0);
    editor.m_contextKind = 2;
    editor.m_contextIndex = 0;
    QStringList shown;
    window->showPopup = [&](QMenu* menu) {
        for (QAction* item : menu->actions())
            if (item->isVisible())
                shown << item->text();
    };
    window->PopupWallEditorMenu();
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("Wall Properties..."), QStringLiteral("Remove Wall"),
                           QStringLiteral("Add Control Point"), QStringLiteral("Dimension This Wall")}));
}

TEST_F(EditingModes, CalibrationWindowScalesThePictureAndHidingItEndsTheCalibration)
{
    core->ExecuteCommand(kPlCmdEditWalls);
    auto& editor = static_cast<CPlWallEditor&>(*core->ActiveEditor());
    CPlPicBuf* picture = CreatePicBuf();
    picture->Allocate(200, 100);
    core->SetBackgroundPicture(picture, true);
    picture->Release();
    const int parts = core->CurrentFloor().PartCount;
    window->Menu(EPlMenu::WallEditBkgScanPopup)->findChild<QAction*>(QStringLiteral("BkgScanCalibrate1"))->trigger();
    TFormWallScanCalibrate* form = window->ScanCalibrationForm();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(editor.m_state, kPlWallStateImagePlacement);
    EXPECT_FALSE(window->Action(EPlAction::ToolButtonWallAccept)->isEnabled());
    CPlPart& scale = core->CurrentFloor().Parts[0];
    const double width = core->m_backgroundPicture.Width;
    const double measured = scale.Height;
    form->EdScaleLen->setText(QStringLiteral("abc"));
    form->BtnScaleSetClick();
    EXPECT_EQ(core->m_backgroundPicture.Width, width);
    form->EdScaleLen->setText(QString::number(measured * 2));
    form->BtnScaleSetClick();
    EXPECT_DOUBLE_EQ(core->m_backgroundPicture.Width, width * 2);
    form->hide();
    EXPECT_EQ(editor.m_state, kPlWallStateSelect);
    EXPECT_EQ(core->CurrentFloor().PartCount, parts);
    EXPECT_TRUE(window->Action(EPlAction::ToolButtonWallAccept)->isEnabled());
}

TEST_F(EditingModes, ControlPointDialogShowsDifferingHeightsAndKeepsThemWhenLeftAlone)
{
    core->ExecuteCommand(kPlCmdEditWalls);
    auto& editor = static_cast<CPlWallEditor&>(*core->ActiveEditor());
    CPlRoomWalls& walls = core->CurrentFloor().RoomWalls;
    ASSERT_GT(walls.wallCount, 1);
    const CPlDPoint corner = walls.walls[0].start;
    walls.walls[0].startHeight = 111;
    QString shownHeight;
    window->runDialog = [&](QDialog*) {
        TFormWallVertex& form = *window->WallVertexForm();
        shownHeight = form.EdFromZHeight->text();
        form.EdFromX->setText(form.EdFromX->text() + QStringLiteral("x"));
        return static_cast<int>(QDialog::Accepted);
    };
    editor.OnDoubleClick(corner.x * core->m_zoom + core->m_originPx[0], corner.y * core->m_zoom + core->m_originPx[1]);
    ASSERT_EQ(editor.m_contextKind, 1);
    EXPECT_EQ(shownHeight, QStringLiteral("differ."));
    EXPECT_EQ(walls.walls[0].startHeight, 111);
    EXPECT_EQ(walls.walls[0].start.x, corner.x) << "an unreadable x keeps the point";
    EXPECT_TRUE(editor.CanUndo());
}

TEST_F(EditingModes, OpeningDialogSetsRotationByTheDialAndRefusesUnreadableText)
{
    core->ExecuteCommand(kPlCmdEditWalls);
    auto& editor = static_cast<CPlWallEditor&>(*core->ActiveEditor());
    CPlHoleInFloor hole;
    hole.kind = kPlHoleEllipse;
    hole.position = CPlDPoint(100, 100);
    hole.width = 80;
    hole.depth = 40;
    core->CurrentFloor().RoomWalls.holes.push_back(hole);
    editor.m_contextKind = 3;
    editor.m_contextIndex = static_cast<int>(core->CurrentFloor().RoomWalls.holes.size()) - 1;
    bool refused = false;
    window->runDialog = [&](QDialog*) {
        TFormWallHoleProp& form = *window->WallHoleForm();
        form.EdWidth->setText(QStringLiteral("wide"));
        refused = !form.IsComplete();
        form.EdWidth->setText(QStringLiteral("120"));
        QTest::mousePress(form.ImgRot, Qt::LeftButton, Qt::NoModifier,
                          QPoint(form.ImgRot->width() - 1, form.ImgRot->height() / 2));
        return static_cast<int>(QDialog::Accepted);
    };
    core->ExecuteCommand(kPlCmdProperties);
    EXPECT_TRUE(refused);
    const CPlHoleInFloor& edited = core->CurrentFloor().RoomWalls.holes.back();
    EXPECT_EQ(edited.kind, kPlHoleEllipse);
    EXPECT_EQ(edited.width, 120);
    EXPECT_EQ(edited.angle, 90);
}

TEST_F(EditingModes, WallDialogShowsLengthAndRotationAndChangesOnlyWhatItShows)
{
    core->ExecuteCommand(kPlCmdEditWalls);
    auto& editor = static_cast<CPlWallEditor&>(*core->ActiveEditor());
    CPlRoomWalls& walls = core->CurrentFloor().RoomWalls;
    int index = 0;
    walls.AppendWall(&index).Set(0, 0, 0, 500, 1, 10, 250, 250);
    walls.walls[index].leftAppearance = 2;
    core->RebuildFloorPlan();
    editor.OnViewChanged();
    editor.m_contextKind = 2;
    editor.m_contextIndex = index;
    QString length;
    QString rotation;
    window->runDialog = [&](QDialog*) {
        TFormWallProp& form = *window->WallPropertiesForm();
        length = form.EdLength->text();
        rotation = form.EdRotation->text();
        form.EdThick->setText(QStringLiteral("20"));
        form.EdToZHeight->clear();
        form.EdFromZHeight->setText(QStringLiteral("-240"));
        return static_cast<int>(QDialog::Accepted);
    };
    core->ExecuteCommand(kPlCmdProperties);
    EXPECT_EQ(length, QStringLiteral("500"));
    EXPECT_EQ(rotation, QStringLiteral("180"));
    const CPlWall& edited = walls.walls[index];
    EXPECT_EQ(edited.thickness, 20);
    EXPECT_EQ(edited.startHeight, 240);
    EXPECT_EQ(edited.endHeight, 240);
    EXPECT_EQ(edited.leftAppearance, 2);
}

TEST_F(EditingModes, PictureObjectPlacedWithoutPictureOffersToSelectOne)
{
    int index = 0;
    CPlPart& part = *core->CurrentFloor().AddPart(&index, true);
    part.Type = EPlPartType::Logo;
    part.Present = true;
    QMenu* popped = nullptr;
    window->showPopup = [&](QMenu* menu) { popped = menu; };
    window->CompleteNewObject(index);
    ASSERT_EQ(popped, window->GenericPopup());
    EXPECT_EQ(popped->actions().front()->text(), QStringLiteral("Select Image..."));
    EXPECT_EQ(popped->actions().front()->data().toInt(), index);

    // Cancelled in the texture library, the object stays without a picture; an item whose
    // object is gone opens nothing.
    int shown = 0;
    window->runDialog = [&](QDialog*) {
        ++shown;
        return static_cast<int>(QDialog::Rejected);
    };
    popped->actions().front()->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(core->CurrentFloor().Parts[index].AppearFill.texture.IsEmpty());
    popped->actions().front()->setData(static_cast<int>(core->CurrentFloor().Parts.size()));
    popped->actions().front()->trigger();
    EXPECT_EQ(shown, 1);
    window->runDialog = nullptr;
}

TEST_F(EditingModes, ViewStateSavedMaximisedOnlyUpdatesTheViewOfANormalWindow)
{
    ASSERT_FALSE(window->isMaximized());
    SPlViewState state;
    window->SaveViewState(state);
    const QRect before = window->geometry();
    state.windowState = 2;
    state.windowWidth = before.width() - 100;
    state.windowLeft = before.left() + 40;
    state.zoom = core->m_zoom * 2;
    window->RestoreViewState(state);
    EXPECT_EQ(window->geometry(), before);
    EXPECT_DOUBLE_EQ(core->m_zoom, state.zoom);

    state.windowState = 0;
    window->RestoreViewState(state);
    EXPECT_EQ(window->geometry().width(), before.width() - 100);
}

TEST(Backdrop, GreysMapBetweenTheTwoBlues)
{
    const struct {
        int grey;
        uint32_t colour;
    } rows[] = {{179, 30 | 55 << 8 | 100 << 16}, {229, 78 | 120 << 8 | 180 << 16}, {204, 54 | 87 << 8 | 140 << 16}};
    for (const auto& row : rows)
        EXPECT_EQ(BackTileColour(row.grey), row.colour) << row.grey;
}

TEST_F(EditingModes, BackdropIsMadeFromTheShippedPicture)
{
    const QImage* tile = window->BackTileBitmap();
    ASSERT_NE(tile, nullptr);
    EXPECT_GE(tile->width(), 8);
    EXPECT_GE(tile->height(), 764);
    for (int y = 0; y < 764; y += 97) {
        const QRgb pixel = tile->pixel(3, y);
        EXPECT_GE(qRed(pixel), 30);
        EXPECT_LE(qRed(pixel), 78);
        EXPECT_GE(qBlue(pixel), 100);
        EXPECT_LE(qBlue(pixel), 180);
    }
}

}  // namespace

namespace {

TEST_F(EditingModes, BackdropSurroundsAPlanSmallerThanTheView)
{
    CPlPlanView& view = *window->PlanView();
    view.SetZoomAt(false, core->m_project.BaseZoom * 0.2);
    ASSERT_GT(view.PlanOffsetX(), 12);
    const QImage shot = view.viewport()->grab().toImage();
    const QRgb corner = shot.pixel(1, 1);
    EXPECT_EQ(corner, window->BackTileBitmap()->pixel(1, 1)) << "the pattern from the view's origin";
    // The grey rim right round the plan.
    const QRgb rim = shot.pixel(view.PlanOffsetX() - 1, view.PlanOffsetY() + 20);
    EXPECT_EQ(qRed(rim), 0xD4);

    CPlOptions::GetInstance()->MainWndBackground = false;
    const QImage plain = view.viewport()->grab().toImage();
    EXPECT_NE(plain.pixel(1, 1), corner);
}

}  // namespace
