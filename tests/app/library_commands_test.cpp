// The main window's Add Object menu over the core's library, and its library dialogs.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>

#include "app_test_support.h"
#include "core/application_core.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "libraries/import_listing_form.h"
#include "libraries/library_files_form.h"
#include "objects/part_types.h"

namespace {

class AddObjectMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
        core->m_userLibrary.Parts.clear();
        core->m_userLibrary.Pages.clear();
    }
    CPlPart& AddLibraryObject(int pageType, const char16_t* caption, double width = 60.0, double depth = 45.0)
    {
        CPlPart& part = core->m_userLibrary.Parts.emplace_back();
        part.Present = true;
        part.Type = EPlPartType::Rectangle;
        part.Caption = caption;
        part.Width = width;
        part.Height = depth;
        part.LibraryPageTypes = 1u << pageType;
        return part;
    }
    // The page's submenu of the Add Object menu, or null when it is not listed.
    QMenu* Page(const QString& title)
    {
        for (QAction* item : window->AddObjectMenu()->actions()) {
            if (item->menu() != nullptr && item->text() == title)
                return item->menu();
        }
        return nullptr;
    }

    // The object that follows the mouse is fixed by a click.
    void PlaceAt(double x, double y)
    {
        core->OnMouseDown(kPlButtonLeft, 0, x, y);
        core->OnMouseUp(kPlButtonLeft, 0, x, y);
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
};

TEST_F(AddObjectMenu, ListsPresentObjectsByPageWithSizesAndRotation)
{
    for (int i = 0; i < 40; ++i)
        AddLibraryObject(3, u"Cupboard");
    AddLibraryObject(4, u"Stool").Present = false;
    AddLibraryObject(4, u"Bench").Present = false;
    AddLibraryObject(5, u"Desk", 120.2, 60.0).Rotation = 90.0;
    AddLibraryObject(5, u"Round table", 80.0, 80.0);
    core->m_userLibrary.FirstUserPart = core->m_userLibrary.GetPartCount();
    core->m_userLibrary.Pages.push_back(CPlLibraryPage::FromName(u"Mine", false));
    AddLibraryObject(kPlLibraryPageUser, u"My shelf", 45.5, 30.0).UserLibID = 0;
    AddLibraryObject(kPlLibraryPageUser, u"Elsewhere", 45.5, 30.0).UserLibID = 1;
    window->BuildAddObjectMenu();

    const QList<QAction*> top = window->AddObjectMenu()->actions();
    ASSERT_FALSE(top.isEmpty());
    ASSERT_NE(top[0]->menu(), nullptr);
    EXPECT_EQ(top[0]->text(), QStringLiteral("Basic Objects"));
    EXPECT_EQ(top[0]->menu()->actions().size(), 17);
    EXPECT_TRUE(top[1]->isSeparator());

    QMenu* mine = Page(QStringLiteral("Mine"));
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->actions().size(), 1);
    EXPECT_EQ(mine->actions()[0]->text(), QStringLiteral("My shelf; 45.5 x 30"));

    QMenu* cabinets = Page(QStringLiteral("Cabinets"));
    ASSERT_NE(cabinets, nullptr);
    const QList<QAction*> items = cabinets->actions();
    ASSERT_EQ(items.size(), 40);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Cupboard; 60x45"));
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->property("columnBreak").toBool(), i == 38) << i;

    EXPECT_EQ(Page(QStringLiteral("Chairs")), nullptr);
    QMenu* tables = Page(QStringLiteral("Tables"));
    ASSERT_NE(tables, nullptr);
    ASSERT_EQ(tables->actions().size(), 2);
    EXPECT_EQ(tables->actions()[0]->text(), QStringLiteral("Desk; 121x60; 90°"));
    EXPECT_EQ(tables->actions()[1]->text(), QStringLiteral("Round table; 80x80"));
}

TEST_F(AddObjectMenu, ItemsInsertTheLibraryObjectOrABasicType)
{
    AddLibraryObject(1, u"Shelf", 45.5, 30.0);
    AddLibraryObject(8, u"Sink", 45.5, 30.0);
    core->m_userLibrary.FirstUserPart = 2;
    window->BuildAddObjectMenu();
    CPlFloor& floor = core->CurrentFloor();

    QMenu* kitchen = Page(QStringLiteral("Kitchen"));
    ASSERT_NE(kitchen, nullptr);
    const size_t before = floor.Parts.size();
    kitchen->actions()[0]->trigger();
    PlaceAt(200, 200);
    ASSERT_EQ(floor.Parts.size(), before + 1);
    EXPECT_DOUBLE_EQ(floor.Parts.back().Height, 30.0);
    EXPECT_DOUBLE_EQ(floor.Parts.back().Width, 46.0);

    window->AddObjectMenu()->actions()[0]->menu()->actions()[EnumNumber(EPlPartType::Ellipse)]->trigger();
    PlaceAt(300, 200);
    ASSERT_EQ(floor.Parts.size(), before + 2);
    EXPECT_EQ(floor.Parts.back().Type, EPlPartType::Ellipse);
}

TEST_F(AddObjectMenu, RebuildsWhenTheLibraryViewIsRefreshed)
{
    window->BuildAddObjectMenu();
    EXPECT_EQ(Page(QStringLiteral("Garden")), nullptr);
    AddLibraryObject(11, u"Bench");
    CurrentAppHelper()->RefreshLibraryView(false);
    EXPECT_NE(Page(QStringLiteral("Garden")), nullptr);
}

TEST_F(AddObjectMenu, LibraryCommandsOpenTheirDialogs)
{
    bool filesShown = false;
    QTimer::singleShot(0, [&] {
        filesShown = window->LibraryFilesForm().isVisible();
        window->LibraryFilesForm().reject();
    });
    window->Action(EPlAction::AdditionalLibraries1)->trigger();
    EXPECT_TRUE(filesShown);
    EXPECT_EQ(window->Action(EPlAction::AdditionalLibraries1)->data().toInt(), 90);

    bool importShown = false;
    QTimer::singleShot(0, [&] {
        importShown = window->ImportListingForm().isVisible();
        window->ImportListingForm().reject();
    });
    window->Action(EPlAction::ImportObjectListing1)->trigger();
    EXPECT_TRUE(importShown);
}

}  // namespace
