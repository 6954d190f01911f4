// The side view in the main window on the sample: Ctrl+K and the side chooser, an object
// dragged with the mouse in the elevation, accepted with Ctrl+Enter as one undo step of
// the project, or discarded with Esc leaving the project as it was, byte for byte.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/side_editor_mode.h"
#include "dialogs/side_edit_form.h"
#include "project/floor.h"
#include "objects/part_types.h"

namespace {

class SideEditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindowOnSample();
        window = run->window.get();
        core = &window->Core();
        ASSERT_FALSE(HasFailure());
        folder = apptest::NewFolder("side_editor_window");
    }
    // The chooser, once shown modally, answers with the button of the side the test names.
    void AnswerChooser()
    {
        QTimer::singleShot(0, window, [this] {
            auto* form = static_cast<TFormSideEdit*>(window->findChild<QDialog*>(QStringLiteral("FormSideEdit")));
            ASSERT_NE(form, nullptr);
            ASSERT_TRUE(form->isVisible());
            shownCurrentSide = form->CurrentSide;
            QToolButton* const buttons[4] = {form->BtnTop, form->BtnLeft, form->BtnBottom, form->BtnRight};
            QTest::mouseClick(buttons[pickSide], Qt::LeftButton);
        });
    }
    void TearDown() override
    {
        run->answer = 2;
        if (core->ActiveEditor() != nullptr)
            core->LeaveSpecialEditor(true);
    }
    bool SideToolBarShown() const { return window->ToolBar(EPlToolBar::ToolBarSideEdit)->isVisible(); }
    QWidget* Obr() { return window->PlanView()->viewport(); }
    QPoint At(double x, double y)
    {
        const CPlPlanView& view = *window->PlanView();
        const double px = x * core->m_zoom + core->m_originPx[0] - view.ScrollX() + view.PlanOffsetX();
        const double py = y * core->m_zoom + core->m_originPx[1] - view.ScrollY() + view.PlanOffsetY();
        return QPoint(static_cast<int>(px), static_cast<int>(py));
    }
    std::string Saved(const std::string& name)
    {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(core->m_project.Save(CPlStringW(QString::fromStdString(path).toStdU16String()), false));
        return apptest::ReadAll(path);
    }
    // The sample's first rectangle (20, 20, 240 wide) alone selected.
    int SelectRectangle()
    {
        CPlFloor& floor = core->CurrentFloor();
        int found = -1;
        for (int i = 0; i < static_cast<int>(floor.Parts.size()); ++i) {
            floor.Parts[i].Selected = false;
            if (found < 0 && floor.Parts[i].Present && floor.Parts[i].Type == EPlPartType::Rectangle)
                found = i;
        }
        floor.Parts[found].Selected = true;
        core->m_currentPart = found;
        // As a click selects it: the window's commands follow.
        core->SelectionChanged();
        return found;
    }
    // Ctrl+K, the chooser's bottom button: the side view from the bottom edge.
    void EnterFromBottom()
    {
        pickSide = 2;
        AnswerChooser();
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        ASSERT_NE(core->ActiveEditor(), nullptr);
        ASSERT_EQ(core->ActiveEditor(), core->m_sideEditor.get());
        EXPECT_EQ(shownCurrentSide, -1);
        EXPECT_TRUE(SideToolBarShown());
        // The offscreen platform leaves the focus in the closed chooser; a desktop gives
        // it back to the main window.
        if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused->window() != window)
            focused->clearFocus();
    }
    // Drags the only object of the view sideways by 40 pixels.
    void DragTheObject()
    {
        CPlFloor& floor = core->CurrentFloor();
        ASSERT_EQ(floor.Parts.size(), 1u);
        const CPlPart& seen = floor.Parts[0];
        const QPoint from = At(seen.PosX - seen.Width / 2, seen.PosY - seen.Height / 2);
        ASSERT_TRUE(Obr()->rect().contains(from));
        QTest::mouseMove(Obr(), from);
        QTest::mousePress(Obr(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Obr(), from + QPoint(20, 0));
        QTest::mouseMove(Obr(), from + QPoint(40, 0));
        QTest::mouseRelease(Obr(), Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
        ASSERT_TRUE(core->m_sideEditor->IsModified()) << "the drag changed the view";
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    std::string folder;
    int pickSide = 2;
    int shownCurrentSide = -2;
};

}  // namespace

TEST_F(SideEditorWindow, DraggedAndAcceptedIsOneUndoStepOfTheProject)
{
    const int index = SelectRectangle();
    const CPlPart before = core->CurrentFloor().Parts[index];
    const std::string original = Saved("original.mvp");
    EnterFromBottom();
    DragTheObject();
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_FALSE(SideToolBarShown());
    const CPlPart& after = core->CurrentFloor().Parts[index];
    EXPECT_GT(after.PosX, before.PosX) << "moved right along the view from the bottom";
    EXPECT_DOUBLE_EQ(after.PosY, before.PosY);
    EXPECT_DOUBLE_EQ(after.PosZ, before.PosZ);
    EXPECT_TRUE(core->m_project.IsModified());
    EXPECT_NE(Saved("accepted.mvp"), original);

    window->Action(EPlAction::Undo1)->trigger();
    EXPECT_EQ(Saved("undone.mvp"), original) << "one step brings back all of the plan";
}

TEST_F(SideEditorWindow, DiscardedWithEscSavesByteIdentically)
{
    SelectRectangle();
    core->m_project.Modified = false;
    const std::string original = Saved("original.mvp");
    EnterFromBottom();
    DragTheObject();
    run->answer = 2;  // Yes, lose the changes
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    ASSERT_EQ(run->boxes.size(), 1u) << "asked before losing the change";
    EXPECT_EQ(Saved("discarded.mvp"), original);
    EXPECT_FALSE(core->m_project.IsModified());
}

TEST_F(SideEditorWindow, SideSelectOffersTheOtherSides)
{
    SelectRectangle();
    EnterFromBottom();
    pickSide = 1;
    AnswerChooser();
    window->Action(EPlAction::ToolButtonSideSelect)->trigger();
    EXPECT_EQ(shownCurrentSide, 2) << "the side being edited is the disabled one";
    ASSERT_EQ(core->ActiveEditor(), core->m_sideEditor.get());
    EXPECT_EQ(core->m_sideEditor->Side(), 1);
}

TEST_F(SideEditorWindow, WithoutSelectionCtrlKIsOffAndTheButtonExplains)
{
    core->DeselectAll(false);
    core->SelectionChanged();
    shownCurrentSide = -2;
    // The menu item and its key are off without a selection.
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_TRUE(run->boxes.empty());
    window->Action(EPlAction::ToolButtonSideEdit)->trigger();
    EXPECT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_EQ(shownCurrentSide, -2) << "no chooser";
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(QString::fromStdU16String(run->boxes[0].text),
              QStringLiteral("Select the objects you want to edit first."));
    EXPECT_EQ(QString::fromStdU16String(run->boxes[0].caption), QStringLiteral("Side Editor"));
}
