// The objects list in the main window: F9, the right dock panel, the refreshes the core
// asks for, the stored state and the special editing modes.

#include <gtest/gtest.h>
#include <QDockWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "app/explore_3d_setup_form.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "project/floor.h"
#include "foundation/options.h"
#include "output/parts_list_form.h"

namespace {

class PartsListWindow : public ::testing::Test {
protected:
    void Start(bool docked, bool shown)
    {
        if (CPlAppCore::Instance()->ActiveEditor() != nullptr)
            CPlAppCore::Instance()->LeaveSpecialEditor(true);
        CPlOptions settings = apptest::UsualSettings();
        settings.PartListingDocked = docked;
        settings.ShowPartListing = shown;
        settings.PartListingOptions = "";
        run = apptest::StartWindow(settings, {}, true);
        window = run->window.get();
        core = &window->Core();
        list = window->PartsListForm();
    }
    void TearDown() override
    {
        if (core != nullptr && core->ActiveEditor() != nullptr)
            core->LeaveSpecialEditor(true);
    }
    int AddObject(const char16_t* caption)
    {
        int index = 0;
        CPlPart& part = *core->CurrentFloor().AddPart(&index, true);
        part.Type = EPlPartType::Rectangle;
        part.Width = part.Height = part.ZHeight = 50;
        part.PosX = 100;
        part.PosY = 100;
        part.Caption = caption;
        part.Present = true;
        return index;
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    TFormPartsList* list = nullptr;
};

TEST_F(PartsListWindow, F9ShowsTheDockedListWithItsPanelAndHidesBoth)
{
    Start(true, false);
    ASSERT_TRUE(list->IsDockedRight());
    EXPECT_TRUE(window->RightDockPanel->isHidden());
    AddObject(u"Wardrobe");
    window->Action(EPlAction::ShowObjectListing1)->trigger();
    EXPECT_FALSE(window->RightDockPanel->isHidden());
    EXPECT_TRUE(window->Action(EPlAction::ShowObjectListing1)->isChecked());
    ASSERT_EQ(list->PartView->topLevelItemCount(), 1);
    EXPECT_EQ(list->PartView->topLevelItem(0)->text(0), QStringLiteral("Wardrobe"));
    window->Action(EPlAction::ShowObjectListing1)->trigger();
    EXPECT_TRUE(window->RightDockPanel->isHidden());
    EXPECT_FALSE(window->Action(EPlAction::ShowObjectListing1)->isChecked());
}

TEST_F(PartsListWindow, SelectionInThePlanIsShownInTheRowsAndStateIsStoredAtClose)
{
    Start(false, true);
    EXPECT_FALSE(list->IsDockedRight());
    EXPECT_TRUE(window->RightDockPanel->isHidden());
    const int first = AddObject(u"Bed");
    AddObject(u"Desk");
    list->RefreshListing();
    core->AddToSelection(first, false);
    ASSERT_EQ(list->PartView->selectedItems().size(), 1);
    EXPECT_EQ(list->PartView->selectedItems().front()->text(0), QStringLiteral("Bed"));

    list->BtnGroupByType->setChecked(true);
    // The close ends the process-wide core: it runs in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            window->close();
            CPlOptions stored;
            stored.Load();
            if (!stored.ShowPartListing || stored.PartListingDocked)
                _exit(2);
            if (std::string(stored.PartListingOptions.CStr()).rfind("32773~", 0) != 0)
                _exit(3);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PartsListWindow, SpecialModeDisablesTheDockedList)
{
    Start(true, true);
    ASSERT_TRUE(list->isVisible());
    ASSERT_GT(core->SetWallEditorMode(true, false, false), 0);
    EXPECT_FALSE(list->PartView->isEnabled());
    core->LeaveSpecialEditor(true);
    EXPECT_TRUE(list->PartView->isEnabled());
}

// The 3D set-up takes the right dock while the viewpoints mode lasts; the docked list
// comes back afterwards as it was.
// What Qt warns of while the test runs.
class CQtWarnings {
public:
    CQtWarnings() : m_before(qInstallMessageHandler(&Record)) { Taken().clear(); }
    ~CQtWarnings() { qInstallMessageHandler(m_before); }
    CQtWarnings(const CQtWarnings&) = delete;
    CQtWarnings& operator=(const CQtWarnings&) = delete;
    static QStringList& Taken()
    {
        static QStringList taken;
        return taken;
    }

private:
    static void Record(QtMsgType, const QMessageLogContext&, const QString& text) { Taken() << text; }
    QtMessageHandler m_before;
};

// The right dock panel, hidden, shown with the list and hidden again, is laid out without
// Qt refusing the sizes its title bar gives it.
TEST_F(PartsListWindow, TheRightDockPanelHasValidSizesShownAndHidden)
{
    Start(true, false);
    const CQtWarnings warnings;
    window->grab();
    window->Action(EPlAction::ShowObjectListing1)->trigger();
    ASSERT_FALSE(window->RightDockPanel->isHidden());
    window->grab();
    EXPECT_GE(window->RightDockPanel->width(), kPlRightDockMinimum);
    window->Action(EPlAction::ShowObjectListing1)->trigger();
    window->grab();
    const QStringList refused = warnings.Taken().filter(QStringLiteral("RightDockPanel"));
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PartsListWindow, DockedListComesBackAfterThe3DSetup)
{
    Start(true, true);
    ASSERT_TRUE(list->IsDockedRight());
    ASSERT_TRUE(list->isVisible());
    TForm3DSetup* setup = window->Explore3DSetupForm();
    setup->hasAssociatedProgram = [](const CPlStringW&) { return false; };
    window->Show3DSetup(true);
    EXPECT_EQ(window->RightDockPanel->widget(), setup);
    EXPECT_TRUE(window->RightDockPanel->isVisible());
    window->UpdateRightDockPanel();
    EXPECT_TRUE(window->RightDockPanel->isVisible()) << "the set-up keeps the dock shown";

    window->Show3DSetup(false);
    EXPECT_TRUE(list->IsDockedRight());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(window->RightDockPanel->isVisible());
    EXPECT_FALSE(setup->isVisible());
}

TEST_F(PartsListWindow, RowMenuCommandsReachTheSelectedObjects)
{
    Start(true, true);
    const int bed = AddObject(u"Bed");
    const int desk = AddObject(u"Desk");
    list->RefreshListing();
    core->AddToSelection(bed, false);
    list->Lock1->trigger();
    EXPECT_EQ(core->CurrentFloor().Parts[bed].Locked, 1);
    EXPECT_EQ(core->CurrentFloor().Parts[desk].Locked, 0);
    list->Unlock1->trigger();
    EXPECT_EQ(core->CurrentFloor().Parts[bed].Locked, 0);
    list->RemoveObject1->trigger();
    EXPECT_FALSE(core->CurrentFloor().Parts[bed].Present);
    EXPECT_EQ(list->PartView->topLevelItemCount(), 1);
}

}  // namespace
