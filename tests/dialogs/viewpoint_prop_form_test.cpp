// The viewpoint properties dialog over a project of the test's own, offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/viewpoint_prop_form.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class ViewpointPropForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        form = std::make_unique<TFormViewpointProp>();
        form->Project = &core->m_project;
        form->Viewpoint = CPlViewpoint::FromName(u"Hall");
        form->Viewpoint.Position = CPlDPoint(120, 130);
        form->Viewpoint.Height = 40;
        form->Viewpoint.AutomaticHeight = false;
    }
    // Shows it with the viewpoint, lets the test type, then OK.
    void Edit(const std::function<void()>& typing)
    {
        form->show();
        typing();
        form->BtnOKClick();
        form->hide();
    }
    std::unique_ptr<TFormViewpointProp> form;
};

TEST_F(ViewpointPropForm, TheFloorEntrySelectsOnlyExistingFloors)
{
    core->m_project.AddFloor();
    core->m_project.AddFloor();
    struct SCase {
        const char* typed;
        int floor;
    } cases[] = {{"2.4", 1}, {"3", 2}, {"1", 0}, {"0", 2}, {"9", 2}, {"x", 2}, {"", 2}};
    form->Viewpoint.Floor = 2;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        form->Viewpoint.Floor = 2;
        Edit([&] { form->EdFloor->setText(QString::fromUtf8(c.typed)); });
        EXPECT_EQ(form->Viewpoint.Floor, c.floor);
    }
}

TEST_F(ViewpointPropForm, OneFloorHidesTheFloorAndKeepsIt)
{
    form->Viewpoint.Floor = 0;
    Edit([&] {
        EXPECT_TRUE(form->EdFloor->isHidden());
        EXPECT_TRUE(form->LbFloor->isHidden());
        form->EdFloor->setText(QStringLiteral("1"));
    });
    EXPECT_EQ(form->Viewpoint.Floor, 0);
    core->m_project.AddFloor();
    form->show();
    EXPECT_FALSE(form->EdFloor->isHidden());
    EXPECT_EQ(form->EdFloor->text(), QStringLiteral("1"));
}

TEST_F(ViewpointPropForm, AutomaticHeightStandsOnTheObjectUnderThePoint)
{
    const int table = AddObject(EPlPartType::Rectangle, 100, 100, 60, 60);
    Floor().Parts[table].PosZ = 10;
    Floor().Parts[table].ZHeight = 65;
    Edit([&] {
        form->ChkAutoZ->setChecked(true);
        form->ChkAutoZClick();
        EXPECT_FALSE(form->EdPosZ->isEnabled());
        EXPECT_FALSE(form->LbUnit2->isEnabled());
        form->EdPosZ->setText(QStringLiteral("333"));
    });
    EXPECT_TRUE(form->Viewpoint.AutomaticHeight);
    EXPECT_DOUBLE_EQ(form->Viewpoint.Height, 75.0);

    form->Viewpoint.Position = CPlDPoint(400, 400);
    Edit([] {});
    EXPECT_DOUBLE_EQ(form->Viewpoint.Height, 0.0) << "free floor";

    form->Viewpoint.AutomaticHeight = false;
    Edit([&] {
        EXPECT_TRUE(form->EdPosZ->isEnabled());
        form->EdPosZ->setText(QStringLiteral("12.5"));
    });
    EXPECT_DOUBLE_EQ(form->Viewpoint.Height, 12.5);
    Edit([&] { form->EdPosZ->setText(QStringLiteral("high")); });
    EXPECT_DOUBLE_EQ(form->Viewpoint.Height, 12.5) << "an unreadable height keeps the old one";
}

TEST_F(ViewpointPropForm, ShowingFillsTheControlsAndOkReadsThemBack)
{
    struct SCase {
        int navigation;
        QToolButton* TFormViewpointProp::*down;
    } cases[] = {{0, &TFormViewpointProp::BtnNavFly},
                 {1, &TFormViewpointProp::BtnNavWalk},
                 {2, &TFormViewpointProp::BtnNavExamine}};
    for (const SCase& c : cases) {
        form->Viewpoint.NavigationType = c.navigation;
        Edit([&] {
            EXPECT_TRUE((form.get()->*c.down)->isChecked());
            EXPECT_EQ(form->EdCaption->text(), QStringLiteral("Hall"));
            EXPECT_EQ(form->EdPosZ->text(), QStringLiteral("40"));
            EXPECT_EQ(form->LbUnit2->text(), QStringLiteral("cm"));
        });
        EXPECT_EQ(form->Viewpoint.NavigationType, c.navigation);
    }
    Edit([&] {
        form->EdCaption->setText(QStringLiteral("Terrace"));
        form->BtnNavExamine->setChecked(true);
    });
    EXPECT_EQ(Narrow(form->Viewpoint.Caption), "Terrace");
    EXPECT_EQ(form->Viewpoint.NavigationType, 2);
}

TEST_F(ViewpointPropForm, CancelLeavesTheViewpoint)
{
    form->show();
    form->EdCaption->setText(QStringLiteral("Changed"));
    form->BtnCancel->click();
    EXPECT_EQ(form->result(), kPlViewpointPropCancel);
    EXPECT_EQ(Narrow(form->Viewpoint.Caption), "Hall");
}

}  // namespace
