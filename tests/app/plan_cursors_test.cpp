// The plan's pointer in each state the user puts it in shows the program's own picture for
// that state: the crosshair of the measuring tool, the selection crosshair with Ctrl held
// and its form with a plus once an object is current, the locked-object pointer over a
// locked object and the rotate pointer over a rotation handle; each of the program's
// pointers has a picture of its own.

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <set>

#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "drawing/program_cursors.h"
#include "objects/selection_handles.h"
#include "objects/part_types.h"
#include "project/floor.h"

namespace {

QImage PictureOf(const QCursor& cursor)
{
    return cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Each pointer is a picture of its own, none empty.
TEST(PlanCursors, EachOfTheProgramsPointersHasItsOwnPicture)
{
    std::set<QByteArray> seen;
    for (EPlProgramCursor kind : kPlProgramCursors) {
        const QCursor& cursor = ProgramCursor(kind);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << static_cast<int>(kind);
        const QImage picture = PictureOf(cursor);
        ASSERT_FALSE(picture.isNull()) << static_cast<int>(kind);
        EXPECT_NE(picture, QImage(picture.size(), picture.format())) << static_cast<int>(kind) << " is blank";
        const QByteArray bits(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
        EXPECT_TRUE(seen.insert(bits).second) << static_cast<int>(kind) << " looks like another pointer";
    }
}

TEST(PlanCursors, TheUsersActionsOnThePlanShowThePointersOfTheirStates)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    TForm1& window = *run->window;
    CPlAppCore& core = window.Core();
    QWidget* plan = window.PlanView()->viewport();
    int index = 0;
    CPlFloor& floor = core.CurrentFloor();
    floor.AddPart(&index, true);
    CPlPart& part = floor.Parts[index];
    part.Type = EPlPartType::Rectangle;
    part.PosX = 100.0;
    part.PosY = 100.0;
    part.Width = 80.0;
    part.Height = 60.0;
    part.Present = true;
    part.Locked = 1;
    core.m_currentPart = -1;
    window.RepaintPlan();
    QApplication::processEvents();
    const QPoint onObject = apptest::PlanViewPixel(window, 140.0, 130.0);
    const QPoint empty = apptest::PlanViewPixel(window, 400.0, 380.0);
    const auto shows = [&](EPlProgramCursor kind, const char* state) {
        QApplication::processEvents();
        EXPECT_EQ(plan->cursor().shape(), Qt::BitmapCursor) << state;
        EXPECT_EQ(PictureOf(plan->cursor()), PictureOf(ProgramCursor(kind))) << state;
    };

    // A move with Ctrl held, as the desktop delivers it.
    const auto moveWithCtrl = [plan](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), plan->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::ControlModifier);
        QApplication::sendEvent(plan, &move);
    };
    QTest::mouseMove(plan, onObject);
    shows(EPlProgramCursor::Locked, "over a locked object");
    moveWithCtrl(empty);
    shows(EPlProgramCursor::CrossSel, "Ctrl held, nothing current");
    QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, onObject);
    ASSERT_EQ(core.m_currentPart, index);
    moveWithCtrl(empty);
    shows(EPlProgramCursor::CrossSelPlus, "Ctrl held, an object current");
    window.Action(EPlAction::ToolButtonMeas)->trigger();
    QTest::mouseMove(plan, empty + QPoint(5, 5));
    shows(EPlProgramCursor::Cross, "the measuring tool");
    core.OnEscape();
    // Over the rotation handle of an unlocked object that was clicked.
    part.Locked = 0;
    QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, empty);
    QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, onObject);
    const CPlSelSymbol* rotate = nullptr;
    for (const CPlSelSymbol& handle : core.m_selection.Handles())
        if (handle.GetCursorKind() == 13)
            rotate = &handle;
    ASSERT_NE(rotate, nullptr) << "the clicked object has no rotation handle";
    QTest::mouseMove(plan, apptest::PlanViewPixel(window, rotate->x / core.m_zoom, rotate->y / core.m_zoom));
    shows(EPlProgramCursor::Rotate, "over a rotation handle");
}

}  // namespace
