// The attachments and viewpoints modes in the main window on the sample: a change made
// with the mouse, accepted with Ctrl+Enter, or thrown away with Esc, after which the
// project saves byte for byte as before.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QImage>
#include <QTest>

#include "app/attachment_view.h"
#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "project/project.h"
#include "editors/attachment_editor.h"
#include "editors/viewpoints_editor.h"
#include "foundation/code_page.h"

namespace {

class TourEditorsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindowOnSample();
        window = run->window.get();
        core = &window->Core();
        ASSERT_FALSE(HasFailure());
        folder = apptest::NewFolder("tour");
    }
    void TearDown() override
    {
        run->answer = 2;
        if (core->ActiveEditor() != nullptr)
            core->LeaveSpecialEditor(true);
    }
    QWidget* Obr() { return window->PlanView()->viewport(); }
    QPoint At(double x, double y)
    {
        const CPlPlanView& view = *window->PlanView();
        const double px = x * core->m_zoom + core->m_originPx[0] - view.ScrollX() + view.PlanOffsetX();
        const double py = y * core->m_zoom + core->m_originPx[1] - view.ScrollY() + view.PlanOffsetY();
        return QPoint(static_cast<int>(px), static_cast<int>(py));
    }
    void Drag(const QPoint& from, const QPoint& to)
    {
        QTest::mouseMove(Obr(), from);
        QTest::mousePress(Obr(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Obr(), (from + to) / 2);
        QTest::mouseMove(Obr(), to);
        QTest::mouseRelease(Obr(), Qt::LeftButton, Qt::NoModifier, to);
    }
    std::string SavedBytes(const std::string& name)
    {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(core->m_project.Save(Utf8ToWide(CPlStringA(path)), false));
        return apptest::ReadAll(path);
    }
    std::string Picture(const std::string& name)
    {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path), "JPG"));
        return path;
    }
    // The plan's centre, where command 43 puts a new viewpoint.
    CPlDPoint Centre() const { return CPlDPoint(core->m_project.Width / 2, core->m_project.Height / 2); }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    std::string folder;
};

}  // namespace

TEST_F(TourEditorsWindow, AViewpointAddedAndDraggedIsOneUndoStep)
{
    const std::vector<CPlViewpoint> before = core->m_project.Viewpoints.Viewpoints;
    core->ExecuteCommand(kPlCmdExploreIn3DSetup);
    ASSERT_EQ(core->ActiveEditor(), core->m_viewpointsEditor.get());
    window->Action(EPlAction::ToolButtonAttachAdd)->trigger();
    ASSERT_EQ(core->m_project.Viewpoints.Viewpoints.size(), before.size() + 1);
    const QPoint from = At(Centre().x, Centre().y);
    ASSERT_TRUE(Obr()->rect().contains(from));
    Drag(from, from + QPoint(30, 20));
    const CPlViewpoint& added = core->m_project.Viewpoints.Viewpoints.back();
    EXPECT_GT(added.Position.x, Centre().x) << "the viewpoint followed the mouse";
    EXPECT_GT(added.Position.y, Centre().y);

    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_TRUE(core->m_project.IsModified());
    window->Action(EPlAction::Undo1)->trigger();
    ASSERT_EQ(core->m_project.Viewpoints.Viewpoints.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(DPointEquals(core->m_project.Viewpoints.Viewpoints[i].Position, before[i].Position));
}

TEST_F(TourEditorsWindow, ViewpointChangesThrownAwaySaveAsBefore)
{
    const std::string before = SavedBytes("before.mvp");
    core->ExecuteCommand(kPlCmdExploreIn3DSetup);
    window->Action(EPlAction::ToolButtonAttachAdd)->trigger();
    const QPoint from = At(Centre().x, Centre().y);
    Drag(from, from + QPoint(-25, 15));
    run->answer = 2;  // Yes, lose the changes
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(SavedBytes("after.mvp"), before);
}

TEST_F(TourEditorsWindow, APictureAddedAndPinnedStaysOnAccept)
{
    const size_t count = core->m_project.Attachments.Items.size();
    core->ExecuteCommand(kPlCmdAttachments);
    ASSERT_EQ(core->ActiveEditor(), core->m_attachmentEditor.get());
    CPlAttachmentView* view = window->AttachmentView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window->findChild<QDockWidget*>(QStringLiteral("AttachmentDock"))->isVisible());
    const std::string picture = Picture("photo.jpg");
    window->chooseAttachmentFiles = [&](const QString&, const QString&) {
        return QStringList{QString::fromStdString(picture)};
    };
    window->Action(EPlAction::ToolButtonAttachAdd)->trigger();
    ASSERT_EQ(core->m_project.Attachments.Items.size(), count + 1);
    ASSERT_EQ(view->count(), static_cast<int>(count + 1));
    EXPECT_EQ(view->iconSize(), QSize(168, 126));

    view->SelectEntryWithData(static_cast<int>(count));
    EXPECT_TRUE(window->Action(EPlAction::ToolButtonAttachRemove)->isEnabled());
    view->DropEntryAt(static_cast<int>(count), Obr()->mapToGlobal(At(150, 120)));
    const CPlAttachments::CPlAttachItem& pinned = core->m_project.Attachments.Items.back();
    EXPECT_NEAR(pinned.Position.x, 150, 1.0 / core->m_zoom + 1e-9);
    EXPECT_NEAR(pinned.Position.y, 120, 1.0 / core->m_zoom + 1e-9);

    // Its pin is drawn in the pin's red beside the anchor.
    window->PlanView()->RepaintPlan();
    const QImage frame = window->PlanView()->ComposeFrame();
    // The frame is the back buffer, shown in the view at the plan's offset.
    const CPlPlanView& plan = *window->PlanView();
    const QPoint tip = At(150, 120) - QPoint(plan.PlanOffsetX(), plan.PlanOffsetY()) - QPoint(0, 20);
    EXPECT_EQ(frame.pixelColor(tip), QColor(0xD7, 0x46, 0x37));

    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_TRUE(core->m_project.IsModified());
    EXPECT_EQ(core->m_project.Attachments.Items.size(), count + 1);
    EXPECT_FALSE(window->findChild<QDockWidget*>(QStringLiteral("AttachmentDock"))->isVisible());
}

TEST_F(TourEditorsWindow, AttachmentChangesThrownAwaySaveAsBefore)
{
    const std::string before = SavedBytes("before.mvp");
    core->ExecuteCommand(kPlCmdAttachments);
    const std::string picture = Picture("photo.jpg");
    window->chooseAttachmentFiles = [&](const QString&, const QString&) {
        return QStringList{QString::fromStdString(picture)};
    };
    window->Action(EPlAction::ToolButtonAttachAdd)->trigger();
    run->answer = 2;
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_EQ(core->ActiveEditor(), nullptr);
    EXPECT_EQ(SavedBytes("after.mvp"), before);
}
