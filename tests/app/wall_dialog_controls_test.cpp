// The controls the wall dialogs give the user beside their values: where the focus starts,
// the calculator button (in the focused length edit, or beside the closing buttons), the
// Help buttons and the same-height button, in the window's own dialogs.
#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/wall_hole_form.h"
#include "app/wall_properties_form.h"
#include "app/wall_vertex_form.h"
#include "app/walls_form.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "dialogs/calculator_form.h"
#include "dialogs/feet_conv_form.h"
#include "dialogs/length_entry.h"
#include "editors/polygon_editor.h"
#include "editors/wall_editor.h"
#include "foundation/code_page.h"
#include "foundation/options.h"
#include "objects/part_types.h"
#include "project/floor.h"
#include "walls/wall.h"

namespace {

// A wall dialog, the edit the user starts in (none: the form starts elsewhere) and two of
// its length edits.
struct SWallDialog {
    const char* name;
    std::function<QDialog*(TForm1&)> form;
    std::function<QWidget*(QDialog&)> startsIn;
    std::function<QLineEdit*(QDialog&)> firstLength;
    std::function<QLineEdit*(QDialog&)> secondLength;
};

const SWallDialog kWallDialogs[] = {
    {"Wall Properties", [](TForm1& w) -> QDialog* { return w.WallPropertiesForm(); },
     [](QDialog& d) -> QWidget* { return static_cast<TFormWallProp&>(d).EdFromX; },
     [](QDialog& d) { return static_cast<TFormWallProp&>(d).EdFromX; },
     [](QDialog& d) { return static_cast<TFormWallProp&>(d).EdToZHeight; }},
    {"Control Point Properties", [](TForm1& w) -> QDialog* { return w.WallVertexForm(); },
     [](QDialog& d) -> QWidget* { return static_cast<TFormWallVertex&>(d).EdFromX; },
     [](QDialog& d) { return static_cast<TFormWallVertex&>(d).EdFromX; },
     [](QDialog& d) { return static_cast<TFormWallVertex&>(d).EdFromZHeight; }},
    {"Floor Opening Properties", [](TForm1& w) -> QDialog* { return w.WallHoleForm(); },
     [](QDialog& d) -> QWidget* { return static_cast<TFormWallHoleProp&>(d).EdPosX; },
     [](QDialog& d) { return static_cast<TFormWallHoleProp&>(d).EdPosX; },
     [](QDialog& d) { return static_cast<TFormWallHoleProp&>(d).EdHeight; }},
    {"Room Walls", [](TForm1& w) -> QDialog* { return w.WallsForm(); },
     [](QDialog& d) -> QWidget* { return static_cast<TFormWalls&>(d).LsWalls; },
     [](QDialog& d) { return static_cast<TFormWalls&>(d).EdFromX; },
     [](QDialog& d) { return static_cast<TFormWalls&>(d).EdThick; }},
};

// The started window, without a mode an earlier test left running (the core outlives
// the windows; discarding is answered Yes).
class CWallDialogWindow {
protected:
    void Start(const CPlOptions& settings)
    {
        run = apptest::StartWindow(settings, {}, true);
        window = run->window.get();
        core = &window->Core();
        LeaveModes();
    }
    void LeaveModes()
    {
        run->answer = 2;
        for (int i = 0; i < 6 && core->ActiveEditor() != nullptr; ++i)
            core->LeaveSpecialEditor(true);
        run->answer = 3;
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
};

// The window started with the calculator button in the edits (the parameter) or beside the
// closing buttons; the forms take the setting when the window makes them.
class WallDialogControls : public ::testing::TestWithParam<bool>, protected CWallDialogWindow {
protected:
    void SetUp() override
    {
        CPlOptions settings = apptest::UsualSettings();
        settings.UseIntegratedCalc = GetParam();
        Start(settings);
    }
    void TearDown() override
    {
        LeaveModes();
        HideCalculators();
    }
    // The form shown and active, as its command leaves it for the user.
    void Show(QDialog& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, testtime::Scaled(2000)));
        QTest::qWait(50);
    }
    QAbstractButton* Calc(QDialog& form) { return form.findChild<QAbstractButton*>(QStringLiteral("BtnCalc")); }
};

TEST_P(WallDialogControls, TheFocusStartsInTheFirstFieldAndTheCalculatorButtonShowsWhereTheUserWorks)
{
    const bool inEdits = GetParam();
    for (const SWallDialog& row : kWallDialogs) {
        SCOPED_TRACE(row.name);
        QDialog& form = *row.form(*window);
        // Its command fills the numerical editor before showing it.
        if (auto* walls = dynamic_cast<TFormWalls*>(&form))
            walls->FormShow();
        Show(form);
        EXPECT_EQ(QApplication::focusWidget(), row.startsIn(form));
        QAbstractButton* calc = Calc(form);
        ASSERT_NE(calc, nullptr);
        if (inEdits) {
            // In the right end of the length edit the user is in, and of the next one clicked.
            for (QLineEdit* edit : {row.firstLength(form), row.secondLength(form)}) {
                QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
                QTest::qWait(20);
                ASSERT_EQ(QApplication::focusWidget(), edit);
                EXPECT_TRUE(calc->isVisible());
                EXPECT_EQ(calc->parentWidget(), edit);
                EXPECT_TRUE(edit->rect().contains(calc->geometry())) << "the button leaves the edit";
                EXPECT_GT(calc->x(), edit->width() / 2) << "the button covers the start of the text";
            }
        } else {
            // In the row of the closing buttons, over no other control, and it opens a tool.
            EXPECT_TRUE(calc->isVisible());
            const QStringList faults = apptest::LayoutFaults(&form);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            auto* ok = form.findChild<QPushButton*>(QStringLiteral("BtnOK"));
            ASSERT_NE(ok, nullptr);
            const QRect button(calc->mapTo(&form, QPoint(0, 0)), calc->size());
            const QRect okRect(ok->mapTo(&form, QPoint(0, 0)), ok->size());
            EXPECT_TRUE(form.rect().contains(button));
            EXPECT_GE(button.center().y(), okRect.top());
            EXPECT_LE(button.center().y(), okRect.bottom());
            QTest::mouseClick(calc, Qt::LeftButton);
            EXPECT_TRUE(CalculatorForm().isVisible() || FeetConvertorForm().isVisible());
        }
        form.hide();
        EXPECT_FALSE(CalculatorForm().isVisible() || FeetConvertorForm().isVisible())
            << "a tool stayed after the dialog closed";
    }
    window->activateWindow();
}

INSTANTIATE_TEST_SUITE_P(CalculatorInTheEdits, WallDialogControls, ::testing::Values(true, false));

class WallDialogButtons : public ::testing::Test, protected CWallDialogWindow {
protected:
    void SetUp() override
    {
        Start(apptest::UsualSettings());
        window->startProcess = [this](const std::vector<CPlStringW>& arguments) {
            started.push_back(WideToUtf8(arguments.back()));
            return true;
        };
        window->associatedProgram = [](const CPlStringW&, const std::string& url, const std::string&) {
            return std::vector<std::string>{"/opt/browser", url};
        };
    }
    void TearDown() override
    {
        window->runDialog = nullptr;
        LeaveModes();
    }
    // The wall editor on a floor with one wall from (0, 0) to (400, 0), 300 high at its
    // start and 200 at its end, chosen as the element of the context menu.
    CPlWall& OneWall()
    {
        core->ExecuteCommand(kPlCmdEditWalls);
        auto& editor = static_cast<CPlWallEditor&>(*core->ActiveEditor());
        CPlRoomWalls& walls = core->CurrentFloor().RoomWalls;
        int index = 0;
        walls.AppendWall(&index).Set(0, 0, 400, 0, 1, 10, 300, 200);
        core->RebuildFloorPlan();
        editor.OnViewChanged();
        editor.m_contextKind = 2;
        editor.m_contextIndex = index;
        return walls.walls[index];
    }
    // The modal dialog runs as for the user; the steps run in it once it shows.
    void RunShown(const std::function<void(QDialog&)>& steps)
    {
        window->runDialog = [steps](QDialog* dialog) {
            QTimer::singleShot(0, dialog, [dialog, steps] {
                if (QTest::qWaitForWindowExposed(dialog, testtime::Scaled(2000)))
                    steps(*dialog);
                if (dialog->isVisible())
                    dialog->reject();
            });
            return dialog->exec();
        };
    }
    std::string Page() const { return "file://" + WideToUtf8(core->m_programFolder) + "Mirval.html"; }

    std::vector<std::string> started;
};

TEST_F(WallDialogButtons, SameHeightCopiesTheStartHeightAndOkGivesItToTheWall)
{
    const int index = &OneWall() - core->CurrentFloor().RoomWalls.walls.data();
    QString shownEnd;
    RunShown([&](QDialog& dialog) {
        auto* same = dialog.findChild<QAbstractButton*>(QStringLiteral("BtnSameHeight"));
        ASSERT_NE(same, nullptr);
        ASSERT_TRUE(same->isVisible());
        QTest::mouseClick(same, Qt::LeftButton);
        shownEnd = static_cast<TFormWallProp&>(dialog).EdToZHeight->text();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
    });
    core->ExecuteCommand(kPlCmdProperties);
    EXPECT_EQ(shownEnd, QStringLiteral("300"));
    const CPlWall& wall = core->CurrentFloor().RoomWalls.walls[index];
    EXPECT_EQ(wall.startHeight, 300);
    EXPECT_EQ(wall.endHeight, 300);
}

// Each wall dialog with a topic opens the help page at it; the point and opening dialogs
// have no topic and show no Help.
TEST_F(WallDialogButtons, HelpOpensThePageAtTheDialogsTopic)
{
    const struct {
        QDialog* form;
        const char* anchor;  // null: no Help button
    } rows[] = {{window->WallPropertiesForm(), "#EditWallsDlg"},
                {window->WallsForm(), "#EditWallsDlg"},
                {window->WallVertexForm(), nullptr},
                {window->WallHoleForm(), nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form->objectName().toStdString());
        auto* help = row.form->findChild<QPushButton*>(QStringLiteral("BtnHelp"));
        if (row.anchor == nullptr) {
            EXPECT_EQ(help, nullptr);
            continue;
        }
        ASSERT_NE(help, nullptr);
        row.form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(row.form, testtime::Scaled(2000)));
        EXPECT_TRUE(help->isVisible());
        started.clear();
        QTest::mouseClick(help, Qt::LeftButton);
        EXPECT_EQ(started, std::vector<std::string>{Page() + row.anchor});
        EXPECT_TRUE(row.form->isVisible()) << "Help closed the dialog";
        row.form->hide();
    }
}

// A point of a polygon has no wall height: the dialog shows its position alone, and a
// control point of the walls its height again.
TEST_F(WallDialogButtons, APolygonPointShowsNoHeight)
{
    int index = 0;
    core->CurrentFloor().AddPart(&index, true);
    CPlPart& polygon = core->CurrentFloor().Parts[index];
    polygon.Type = EPlPartType::Polygon;
    polygon.Width = polygon.Height = 100;
    polygon.Present = true;
    polygon.Polygon.Points = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    polygon.Polygon.Flags.assign(4, false);
    ASSERT_EQ(core->SetPolygonEditorMode(true, false, index, nullptr), 1);
    auto* editor = dynamic_cast<CPlPolygonEditor*>(core->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    editor->Select(kPlPolySelectPoint, 0);
    TFormWallVertex& form = *window->WallVertexForm();
    bool heightShown = true;
    bool positionShown = false;
    RunShown([&](QDialog&) {
        heightShown = form.EdFromZHeight->isVisible();
        positionShown = form.EdFromX->isVisible() && form.EdFromY->isVisible();
    });
    // The point's "Control Point Properties..." of its popup.
    window->Action(EPlAction::PolyEditPointProp1)->trigger();
    EXPECT_TRUE(positionShown);
    EXPECT_FALSE(heightShown);
    LeaveModes();

    // A double click on the wall's start, as on any control point.
    OneWall();
    auto& walls = static_cast<CPlWallEditor&>(*core->ActiveEditor());
    heightShown = false;
    walls.OnDoubleClick(core->m_originPx[0], core->m_originPx[1]);
    ASSERT_EQ(walls.m_contextKind, 1);
    EXPECT_TRUE(heightShown);
}

}  // namespace
