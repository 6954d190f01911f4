// The library panel: what its pages and searches list, the captions, the drag onto the
// plan, reordering, the dock and the floor strip of its home view, its scrolling and
// painting.

#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QDockWidget>
#include <QStyle>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <cstdlib>

#include "app/floor_strip.h"
#include "app/library_panel.h"
#include "app/library_view_rules.h"
#include "app/plan_view.h"
#include "drawing/qt_text.h"
#include "libraries/texture_library.h"
#include "libraries/texture_library_form.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "document/appearance.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "document/undo_manager.h"
#include "drawing/library_pages.h"
#include "foundation/app_helper.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

// ---- Rules without a window

TEST(LibraryEntry, EntriesNameUserPagesThenCorePagesFromTheSecond)
{
    std::vector<CPlLibraryPage> core;
    core.emplace_back(kPlLibraryPageUser);
    core.emplace_back(kPlLibraryPageBasic);
    core.emplace_back(kPlLibraryPageDoors);
    core.push_back(CPlLibraryPage::FromName(u"Shop", false));
    core.back().Type = kPlLibraryPageNamed;
    core[2].Second = false;
    const struct {
        int entry;
        int user;
        int corePage;
        int type;
        bool sizes;
    } rows[] = {
        {1, 0, 0, kPlLibraryPageUser, true},   {2, 1, 0, kPlLibraryPageUser, true},
        {3, 0, 1, kPlLibraryPageBasic, false}, {4, 0, 2, kPlLibraryPageDoors, false},
        {5, 0, 3, kPlLibraryPageNamed, true},  {6, 0, 4, -1, true},
    };
    for (const auto& row : rows) {
        const SPlLibraryEntry entry = ResolveLibraryEntry(row.entry, 2, core);
        EXPECT_EQ(entry.userPage, row.user) << row.entry;
        EXPECT_EQ(entry.corePage, row.corePage) << row.entry;
        EXPECT_EQ(entry.pageType, row.type) << row.entry;
        EXPECT_EQ(entry.sizes, row.sizes) << row.entry;
        EXPECT_EQ(entry.IsUserPage(2), row.entry <= 2) << row.entry;
    }
}

TEST(LibraryEntry, DecimalsOnUserPagesAndForUnitsCoarserThanTheDecimetre)
{
    const struct {
        int unit;
        bool builtIn;
        bool user;
    } rows[] = {{kPlUnitMm, false, true}, {kPlUnitCm, false, true}, {kPlUnitInch, false, true},
                {kPlUnitDm, false, true}, {kPlUnitFt, true, true},  {kPlUnitYd, true, true},
                {kPlUnitM, true, true},   {kPlUnitKm, true, true}};
    for (const auto& row : rows) {
        EXPECT_EQ(CaptionDecimals(false, row.unit), row.builtIn) << row.unit;
        EXPECT_EQ(CaptionDecimals(true, row.unit), row.user) << row.unit;
    }
}

TEST(LibraryDock, HeightIsTheSavedOneWithinFiftyAndAThirdOfThePanel)
{
    const struct {
        bool inUse;
        int saved;
        int panel;
        int height;
    } rows[] = {
        {true, 30, 600, 50},  // below the least height
        {true, 120, 600, 120}, {true, 0, 600, 120},  // a fifth
        {true, -5, 600, 120},  {true, 0, 200, 50},  // a fifth of 200 is below 50
        {true, 400, 600, 200},  // cut to a third
        {false, 120, 600, 50},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LeftDockHeight(row.inUse, row.saved, row.panel), row.height) << row.saved << " " << row.panel;
}

TEST(FloorStrip, StaysAtRestWhileItFits)
{
    SPlFloorStripInput input;
    input.panelWidth = 300;
    input.headingLeft = 8;
    input.headingRight = 40;
    input.firstWidth = 20;
    input.widths = {20, 20};
    input.currentFloor = 2;
    const SPlFloorStripLayout layout = LayoutFloorStrip(input, {0, 0});
    EXPECT_EQ(layout.offset, 0);
    EXPECT_TRUE(layout.first.visible);
    EXPECT_EQ(layout.first.left, 52);
    ASSERT_EQ(layout.others.size(), 2u);
    EXPECT_TRUE(layout.others[0].visible);
    EXPECT_EQ(layout.others[0].left, 74);
    EXPECT_TRUE(layout.others[1].visible);
    EXPECT_EQ(layout.others[1].left, 96);
}

TEST(FloorStrip, TenFloorsInANarrowPanelScrollToKeepTheCurrentFloorShown)
{
    SPlFloorStripInput input;
    input.panelWidth = 150;
    input.headingLeft = 8;
    input.headingRight = 40;
    input.firstWidth = 18;
    input.widths.assign(9, 18);
    for (int current = 0; current < 10; ++current) {
        input.currentFloor = current;
        const SPlFloorStripLayout layout = LayoutFloorStrip(input, std::vector<int>(9, 0));
        // Once scrolled at all, " 1 " is hidden.
        EXPECT_EQ(layout.first.visible, layout.offset == 0) << current;
        EXPECT_LE(layout.offset, 0) << current;
        const bool shown = current == 0 ? layout.first.visible : layout.others[current - 1].visible;
        EXPECT_TRUE(shown) << current;
        // Visible labels sit within the panel, one after the other.
        int last = layout.first.visible ? layout.first.left : 0;
        for (const SPlFloorLabelPlace& place : layout.others) {
            if (!place.visible)
                continue;
            EXPECT_GT(place.left, last) << current;
            EXPECT_LT(place.left + 18, 150 - 8) << current;
            last = place.left;
        }
    }
    input.currentFloor = 9;
    EXPECT_LT(LayoutFloorStrip(input, std::vector<int>(9, 0)).offset, 0);
}

// ---- The panel in the window

class LibraryPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process-wide core may still be in an editing mode of an earlier test.
        if (CPlAppCore::Instance()->ActiveEditor() != nullptr)
            CPlAppCore::Instance()->LeaveSpecialEditor(true);
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
        panel = window->LibraryPanel();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, testtime::Scaled(1000));
        core->m_userLibrary.Parts.clear();
        core->m_userLibrary.Pages.clear();
        core->m_userLibrary.Pages.push_back(CPlLibraryPage::FromName(u"Mine", false));
    }

    // Each object has a number of its own unless one is given.
    CPlPart& AddObject(int pageType, const char16_t* caption, double width = 60.0, double depth = 45.0, int id = -1)
    {
        if (id < 0)
            id = 1000 + core->m_userLibrary.GetPartCount();
        CPlPart& part = core->m_userLibrary.Parts.emplace_back();
        part.Present = true;
        part.Type = EPlPartType::Rectangle;
        part.Caption = caption;
        part.Width = width;
        part.Height = depth;
        part.LibObjID = id;
        part.LibraryPageTypes = 1u << pageType;
        return part;
    }

    // The chooser entry of a core page type.
    int EntryOfType(int type) const
    {
        for (size_t i = 1; i < core->m_libraryPages.size(); ++i) {
            if (core->m_libraryPages[i].Type == type)
                return static_cast<int>(i + core->m_userLibrary.Pages.size());
        }
        return -1;
    }

    void Choose(int entry)
    {
        panel->FillLibraryPageList();
        panel->ChooseEntry(entry);
    }

    QStringList Captions() const
    {
        QStringList texts;
        for (int i = 0; i < panel->LibView->count(); ++i)
            texts << panel->LibView->item(i)->text();
        return texts;
    }

    void Type(const QString& text)
    {
        panel->EdLibSearch->setFocus();
        QTest::keyClicks(panel->EdLibSearch, text);
    }

    void SendMouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons,
                   Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
    CPlLibraryPanel* panel = nullptr;
};

TEST_F(LibraryPanel, OneCharacterArmsTheSearchTheSecondShowsResults)
{
    AddObject(kPlLibraryPageChairs, u"Armchair");
    AddObject(kPlLibraryPageTables, u"Desk");
    const int chairs = EntryOfType(kPlLibraryPageChairs);
    for (int entry : {0, chairs}) {
        Choose(entry);
        const QString header = panel->LbHomeLibSelect->text();
        // On a page the box shows once the search key armed it; on the home view typing
        // arms it.
        if (entry != 0) {
            EXPECT_FALSE(panel->EdLibSearch->isVisible());
            window->FormKeyDown(114, 0, false);
            EXPECT_TRUE(panel->EdLibSearch->isVisible());
        }
        Type(QStringLiteral("a"));
        EXPECT_TRUE(panel->LibSearchActive) << entry;
        EXPECT_EQ(panel->LbHomeLibSelect->text(), header) << entry;
        EXPECT_EQ(panel->LibView->isVisible(), entry != 0) << entry;
        Type(QStringLiteral("R"));
        EXPECT_EQ(panel->LbHomeLibSelect->text(), QStringLiteral("Search")) << entry;
        EXPECT_TRUE(panel->LibView->isVisible()) << entry;
        EXPECT_EQ(Captions(), QStringList{QStringLiteral("Armchair")}) << entry;

        // Esc clears the box; the chosen entry's view returns.
        QTest::keyClick(panel->EdLibSearch, Qt::Key_Escape);
        EXPECT_FALSE(panel->LibSearchActive) << entry;
        EXPECT_TRUE(panel->EdLibSearch->text().isEmpty()) << entry;
        EXPECT_EQ(panel->ChosenEntry(), entry) << entry;
        EXPECT_EQ(panel->LibView->isVisible(), entry != 0) << entry;
        if (entry != 0) {
            EXPECT_EQ(panel->LbHomeLibSelect->text(), panel->CbLibName->itemText(entry));
        }
    }
}

TEST_F(LibraryPanel, SearchFindsCustomIdsAndZeroSizedObjectsThatBrowsingHides)
{
    AddObject(kPlLibraryPageKitchen, u"Sink").CustomID = u"KX-4471-B";
    AddObject(kPlLibraryPageKitchen, u"Outline", 0.0, 30.0);
    AddObject(kPlLibraryPageKitchen, u"Cooker");
    AddObject(kPlLibraryPageKitchen, u"Gone").Present = false;
    Choose(EntryOfType(kPlLibraryPageKitchen));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Sink"), QStringLiteral("Cooker")}));

    const struct {
        const char* text;
        QStringList found;
    } rows[] = {
        {"kx", {QStringLiteral("Sink")}},   {"471", {QStringLiteral("Sink")}},
        {"1-b", {QStringLiteral("Sink")}},  {"OUTL", {QStringLiteral("Outline")}},
        {"ok", {QStringLiteral("Cooker")}}, {"gon", {}},  // absent objects are never found
    };
    for (const auto& row : rows) {
        panel->EdLibSearchRightButtonClick();
        window->FormKeyDown(114, 0, false);
        Type(QString::fromLatin1(row.text));
        EXPECT_EQ(panel->LbHomeLibSelect->text(), QStringLiteral("Search")) << row.text;
        EXPECT_EQ(Captions(), row.found) << row.text;
    }
}

TEST_F(LibraryPanel, VariantsOfOneNumberShowTheirSizes)
{
    AddObject(kPlLibraryPageTables, u"Table", 60.2, 40.0, 7);
    AddObject(kPlLibraryPageTables, u"Table", 120.0, 80.0, 7);
    AddObject(kPlLibraryPageTables, u"Stool", 30.0, 30.0, 8);
    AddObject(kPlLibraryPageBasic, u"Box", 60.2, 40.0, 9);
    AddObject(kPlLibraryPageBasic, u"Box", 70.0, 40.0, 9);
    AddObject(kPlLibraryPageUser, u"Own", 60.2, 40.0, 11).UserLibID = 0;
    AddObject(kPlLibraryPageUser, u"Own", 60.0, 40.0, 11).UserLibID = 0;
    core->m_project.UnitIndex = kPlUnitCm;
    Choose(EntryOfType(kPlLibraryPageTables));
    EXPECT_EQ(Captions(),
              (QStringList{QStringLiteral("Table; 61x40"), QStringLiteral("Table; 120x80"), QStringLiteral("Stool")}));
    Choose(EntryOfType(kPlLibraryPageBasic));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Box"), QStringLiteral("Box")}));
    Choose(1);
    ASSERT_EQ(panel->LibView->count(), 2);
    EXPECT_TRUE(Captions()[0].startsWith(QStringLiteral("Own; "))) << Captions()[0].toStdString();
    EXPECT_TRUE(Captions()[0].contains(QStringLiteral(" x "))) << Captions()[0].toStdString();

    core->m_project.UnitIndex = kPlUnitM;
    Choose(EntryOfType(kPlLibraryPageTables));
    EXPECT_TRUE(Captions()[0].contains(QStringLiteral(" x "))) << Captions()[0].toStdString();
    EXPECT_EQ(Captions()[2], QStringLiteral("Stool"));
    // Renewed captions carry sizes on every item.
    panel->RefreshLibraryCaptions();
    EXPECT_TRUE(Captions()[2].startsWith(QStringLiteral("Stool; "))) << Captions()[2].toStdString();
}

TEST_F(LibraryPanel, DropOnTheRightNeighboursLeftHalfKeepsTheOrderOnItsRightHalfSwaps)
{
    core->m_userLibrary.FirstUserPart = 0;
    AddObject(kPlLibraryPageUser, u"First").UserLibID = 0;
    AddObject(kPlLibraryPageUser, u"Second").UserLibID = 0;
    Choose(1);
    ASSERT_EQ(panel->LibView->count(), 2);
    QWidget* view = panel->LibView->viewport();
    const struct {
        bool rightHalf;
        QStringList order;
    } rows[] = {
        {false, {QStringLiteral("First"), QStringLiteral("Second")}},
        {true, {QStringLiteral("Second"), QStringLiteral("First")}},
    };
    for (const auto& row : rows) {
        Choose(1);
        QListWidgetItem* moved = nullptr;
        for (int i = 0; i < panel->LibView->count(); ++i) {
            if (panel->LibView->item(i)->text() == QStringLiteral("First"))
                moved = panel->LibView->item(i);
        }
        ASSERT_NE(moved, nullptr);
        const int row0 = panel->LibView->row(moved);
        ASSERT_EQ(row0, 0);
        const QRect from = panel->LibView->visualItemRect(moved);
        const QRect to = panel->LibView->visualItemRect(panel->LibView->item(1));
        const QPoint drop(row.rightHalf ? to.right() - 2 : to.left() + 2, to.center().y());
        SendMouse(view, QEvent::MouseButtonPress, from.center(), Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, drop, Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, drop, Qt::NoButton);
        QStringList order;
        for (const CPlPart& part : core->m_userLibrary.Parts)
            order << QString::fromStdU16String(part.Caption);
        EXPECT_EQ(order, row.order) << row.rightHalf;
        // Back to the first order for the next row.
        if (row.rightHalf)
            std::swap(core->m_userLibrary.Parts[0], core->m_userLibrary.Parts[1]);
    }
}

TEST_F(LibraryPanel, AnObjectDraggedOntoThePlanLandsAsThePointerEntersAndFollowsIt)
{
    AddObject(kPlLibraryPageTables, u"Desk", 80.0, 40.0);
    Choose(EntryOfType(kPlLibraryPageTables));
    ASSERT_EQ(panel->LibView->count(), 1);
    CPlFloor& floor = core->CurrentFloor();
    const size_t before = floor.Parts.size();
    const int snapshots = core->m_undoManager->GetSnapshotCount();
    QWidget* view = panel->LibView->viewport();
    QWidget* plan = window->PlanView()->viewport();
    const QPoint start = panel->LibView->visualItemRect(panel->LibView->item(0)).center();
    // Positions over the plan, given in the view's coordinates as the grabbed view gets them.
    auto overPlan = [&](const QPoint& onPlan) { return view->mapFromGlobal(plan->mapToGlobal(onPlan)); };

    // Through the window system, so that the held button is known to the application.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(view, start + QPoint(12, 0));
    EXPECT_EQ(floor.Parts.size(), before);
    QTest::mouseMove(view, overPlan(QPoint(200, 150)));
    ASSERT_EQ(floor.Parts.size(), before + 1);
    const int placed = static_cast<int>(floor.Parts.size()) - 1;
    EXPECT_EQ(core->m_currentPart, placed);
    EXPECT_DOUBLE_EQ(floor.Parts[placed].Width, 80.0);
    const double x0 = floor.Parts[placed].PosX;
    const double y0 = floor.Parts[placed].PosY;
    QTest::mouseMove(view, overPlan(QPoint(260, 190)));
    EXPECT_GT(floor.Parts[placed].PosX, x0);
    EXPECT_GT(floor.Parts[placed].PosY, y0);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, overPlan(QPoint(260, 190)));
    const double x1 = floor.Parts[placed].PosX;
    QTest::mouseMove(view, overPlan(QPoint(320, 190)));
    EXPECT_DOUBLE_EQ(floor.Parts[placed].PosX, x1);
    EXPECT_EQ(floor.Parts.size(), before + 1);
    EXPECT_EQ(core->m_undoManager->GetSnapshotCount(), snapshots + 1);
}

// A picture object dropped without a picture offers "Select Image..."; chosen, it opens
// the texture library on its decorations, and the picture picked there is the object's.
TEST_F(LibraryPanel, APictureDroppedWithoutPictureTakesTheDecorationPickedForIt)
{
    AddObject(kPlLibraryPageAccessories, u"Frame", 60.0, 5.0).Type = EPlPartType::Logo;
    Choose(EntryOfType(kPlLibraryPageAccessories));
    ASSERT_EQ(panel->LibView->count(), 1);
    QMenu* offered = nullptr;
    window->showPopup = [&](QMenu* menu) { offered = menu; };
    CPlStringW shownPage;
    window->runDialog = [&](QDialog* dialog) {
        auto* library = dynamic_cast<TFormTextureLibrary*>(dialog);
        if (library == nullptr)
            return static_cast<int>(QDialog::Rejected);
        shownPage = library->GetCurrentPage() != nullptr ? library->GetCurrentPage()->Name : CPlStringW();
        library->show();
        (void)QTest::qWaitForWindowExposed(library, testtime::Scaled(2000));
        const CPlIntRect cell = library->GetCellRect(0);
        QTest::mouseClick(library->findChild<QWidget*>(QStringLiteral("ImgThumbs")), Qt::LeftButton, Qt::NoModifier,
                          QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        QTest::mouseClick(library->BtnOK, Qt::LeftButton);
        return library->result();
    };
    CPlFloor& floor = core->CurrentFloor();
    QWidget* view = panel->LibView->viewport();
    QWidget* plan = window->PlanView()->viewport();
    const QPoint start = panel->LibView->visualItemRect(panel->LibView->item(0)).center();
    const QPoint drop = view->mapFromGlobal(plan->mapToGlobal(QPoint(200, 150)));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(view, start + QPoint(12, 0));
    QTest::mouseMove(view, drop);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, drop);
    ASSERT_NE(offered, nullptr) << "no offer after the drop";
    const int placed = static_cast<int>(floor.Parts.size()) - 1;
    ASSERT_EQ(floor.Parts[placed].Type, EPlPartType::Logo);
    EXPECT_TRUE(floor.Parts[placed].AppearFill.texture.IsEmpty());
    const double width = floor.Parts[placed].Width;

    // The user clicks the offered item.
    QAction* item = offered->actions().front();
    EXPECT_EQ(item->text(), QStringLiteral("Select Image..."));
    offered->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(offered, testtime::Scaled(2000)));
    QTest::mouseClick(offered, Qt::LeftButton, Qt::NoModifier, offered->actionGeometry(item).center());
    EXPECT_TRUE(shownPage == u"Decorations");
    const CPlPart& part = floor.Parts[placed];
    EXPECT_TRUE(part.AppearFill.texture.ends_with(u"pic_sunset.jpg")) << QtText(part.AppearFill.texture).toStdString();
    EXPECT_NE(part.GetPicture(), nullptr) << "the picture is loaded for the plan";
    EXPECT_DOUBLE_EQ(part.Width, width);
    EXPECT_NE(part.Height, 5.0) << "the object takes the picture's proportions";
}

TEST_F(LibraryPanel, F2GoesHomeAndF3ArmsTheSearchInTheBox)
{
    AddObject(kPlLibraryPageTables, u"Desk");
    Choose(EntryOfType(kPlLibraryPageTables));
    ASSERT_TRUE(panel->LibView->isVisible());
    window->FormKeyDown(113, 0, false);
    EXPECT_EQ(panel->ChosenEntry(), 0);
    EXPECT_FALSE(panel->LibView->isVisible());
    EXPECT_EQ(panel->LbHomeLibSelect->text(), QStringLiteral("Add Object"));

    // While a mouse button is held F3 does nothing.
    window->FormKeyDown(114, 0, true);
    EXPECT_FALSE(panel->LibSearchActive);
    window->FormKeyDown(114, 0, false);
    EXPECT_TRUE(panel->LibSearchActive);
    EXPECT_TRUE(panel->EdLibSearch->hasFocus());
}

TEST_F(LibraryPanel, ContextMenuOnlyOnUserPagesWithTransferForTwoPages)
{
    AddObject(kPlLibraryPageUser, u"Own").UserLibID = 0;
    AddObject(kPlLibraryPageTables, u"Desk");
    QMenu* shown = nullptr;
    panel->showMenu = [&](QMenu* menu) { shown = menu; };
    Choose(EntryOfType(kPlLibraryPageTables));
    EXPECT_FALSE(panel->PopupLibraryMenu(panel->LibView->visualItemRect(panel->LibView->item(0)).center()));
    EXPECT_EQ(shown, nullptr);

    Choose(1);
    const QPoint onItem = panel->LibView->visualItemRect(panel->LibView->item(0)).center();
    auto visible = [&](SPlControlRef control) {
        EXPECT_TRUE(shown->actions().contains(window->Controls().Get(control))) << ControlName(control);
        return window->Controls().Get(control)->isVisible();
    };
    ASSERT_TRUE(panel->PopupLibraryMenu(onItem));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(visible(EPlAction::LibRemoveObject1));
    EXPECT_FALSE(visible(EPlMenu::LibTransfertoPage1));
    ASSERT_TRUE(panel->PopupLibraryMenu(QPoint(panel->LibView->viewport()->width() - 2, 2)));
    EXPECT_FALSE(visible(EPlAction::LibRemoveObject1));
    EXPECT_FALSE(visible(EPlAction::LibRenameObject1));

    core->m_userLibrary.Pages.push_back(CPlLibraryPage::FromName(u"Other", false));
    Choose(1);
    panel->LibView->setCurrentRow(0);
    ASSERT_TRUE(panel->PopupLibraryMenu(onItem));
    EXPECT_TRUE(visible(EPlMenu::LibTransfertoPage1));
}

TEST_F(LibraryPanel, ContextMenuRenamesExportsAndImportsUserObjects)
{
    AddObject(kPlLibraryPageUser, u"Own").UserLibID = 0;
    Choose(1);
    panel->LibView->setCurrentRow(0);
    const auto run = [this](EPlAction name) { window->Action(name)->trigger(); };
    const auto caption = [this](int index) { return core->m_userLibrary.Parts[index].Caption; };

    // Rename: the prompt shows the caption; Cancel keeps it.
    QString asked;
    panel->askName = [&asked](QString& name) {
        asked = name;
        return false;
    };
    run(EPlAction::LibRenameObject1);
    EXPECT_EQ(asked, QStringLiteral("Own"));
    EXPECT_EQ(caption(0), CPlStringW(u"Own"));
    panel->askName = [](QString& name) {
        name = QStringLiteral("Chair ü");
        return true;
    };
    run(EPlAction::LibRenameObject1);
    EXPECT_EQ(caption(0), CPlStringW(u"Chair ü"));

    // Export: proposed under its caption in the last folder, which then follows the file.
    panel->LibView->setCurrentRow(0);
    const std::string folder = apptest::NewFolder("library-menu");
    const CPlStringW target = CPlStringW(QString::fromStdString(folder + "/chair.mvo").toStdU16String());
    CPlStringW proposed;
    panel->chooseExportFile = [&](const CPlStringW&, const CPlStringW& name) {
        proposed = name;
        return CPlStringW();
    };
    run(EPlAction::LibExportObject1);
    EXPECT_EQ(proposed, CPlStringW(u"Chair ü.mvo"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/chair.mvo"))) << "cancelled";
    panel->chooseExportFile = [&](const CPlStringW&, const CPlStringW&) { return target; };
    run(EPlAction::LibExportObject1);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + "/chair.mvo")));
    EXPECT_EQ(CPlOptions::GetInstance()->LastOpenFolder,
              CPlStringW(QString::fromStdString(folder + "/").toStdU16String()));

    // Import: nothing when cancelled; the chosen file's object joins the page shown.
    core->m_userLibrary.Pages.push_back(CPlLibraryPage::FromName(u"Other", false));
    Choose(2);
    const int before = core->m_userLibrary.GetPartCount();
    panel->chooseImportFiles = [](const CPlStringW&) { return std::vector<CPlStringW>(); };
    run(EPlAction::LibImportObject1);
    EXPECT_EQ(core->m_userLibrary.GetPartCount(), before);
    panel->chooseImportFiles = [&](const CPlStringW&) { return std::vector<CPlStringW>{target}; };
    run(EPlAction::LibImportObject1);
    ASSERT_EQ(core->m_userLibrary.GetPartCount(), before + 1);
    EXPECT_EQ(caption(before), CPlStringW(u"Chair ü"));
    EXPECT_EQ(core->m_userLibrary.Parts[before].UserLibID, 1);
    EXPECT_EQ(panel->LibView->count(), 1) << "the page shows the imported object";
}

TEST_F(LibraryPanel, DockedLayersWindowHeightFollowsTheSavedHeight)
{
    panel->layersDocked = true;
    panel->LeftDockPanel->show();
    const int third = panel->height() / 3;
    const int fifth = std::max(panel->height() / 5, 50);
    const struct {
        int saved;
        int height;
    } rows[] = {{30, 50}, {0, std::min(fifth, third)}, {100000, third}};
    for (const auto& row : rows) {
        CPlOptions::GetInstance()->MainWndLeftDockHeight = row.saved;
        panel->UpdateLeftDockHeight();
        EXPECT_EQ(panel->LibPanelBottomSpace->height(), row.height + 2) << row.saved;
    }
}

TEST_F(LibraryPanel, ASecondFloorShowsTheFloorMenuAndItsLabel)
{
    QMenu* floors = window->Menu(EPlMenu::Floor1);
    ASSERT_NE(floors, nullptr);
    QAction* floorMenu = floors->menuAction();
    EXPECT_FALSE(floorMenu->isVisible());
    EXPECT_TRUE(window->Action(EPlAction::AddNewFloor1)->isVisible());
    EXPECT_FALSE(panel->LbHomeFloor->isVisible());

    core->m_project.AddFloor();
    window->UpdateFloorControls();
    EXPECT_TRUE(floorMenu->isVisible());
    EXPECT_FALSE(window->Action(EPlAction::AddNewFloor1)->isVisible());
    ASSERT_EQ(panel->FloorLabels.size(), 1u);
    EXPECT_EQ(panel->FloorLabels[0]->text(), QStringLiteral(" 2 "));
    EXPECT_TRUE(panel->FloorLabels[0]->isVisible());
    EXPECT_TRUE(panel->LbHomeFloor->isVisible());
    EXPECT_FALSE(window->Action(EPlAction::GoDownOneFloor1)->isEnabled());
    EXPECT_TRUE(window->Action(EPlAction::GoUpOneFloor1)->isEnabled());

    // The label goes to its floor.
    QTest::mouseClick(panel->FloorLabels[0], Qt::LeftButton);
    EXPECT_EQ(core->m_project.CurrentFloor, 1);
    window->UpdateFloorControls();
    EXPECT_TRUE(window->Action(EPlAction::GoDownOneFloor1)->isEnabled());
    EXPECT_FALSE(window->Action(EPlAction::GoUpOneFloor1)->isEnabled());
}

}  // namespace

namespace {

QColor Pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

bool Near(const QColor& colour, int red, int green, int blue, int tolerance)
{
    return std::abs(colour.red() - red) <= tolerance && std::abs(colour.green() - green) <= tolerance
        && std::abs(colour.blue() - blue) <= tolerance;
}

}  // namespace

TEST_F(LibraryPanel, ManyPagesScrollAndTheLastPositionShowsTheLastLink)
{
    for (int i = 0; i < 40; ++i)
        core->m_userLibrary.Pages.push_back(CPlLibraryPage::FromName(u"Page", false));
    panel->FillLibraryPageList();
    panel->BtnLibHomeClick();
    ASSERT_FALSE(panel->LibView->isVisible());
    ASSERT_FALSE(panel->LibraryLinks.empty());
    EXPECT_TRUE(panel->SbLibHomeScroll->isVisible());
    EXPECT_EQ(panel->SbLibHomeScroll->property("tag").toInt(), 0);
    EXPECT_TRUE(panel->LbHomeLibrary1->isVisible());
    EXPECT_FALSE(panel->LibraryLinks.back()->isVisible());
    // The Edit section stays below the shown links.
    for (QLabel* link : panel->LibraryLinks) {
        if (link->isVisible()) {
            EXPECT_LE(link->geometry().bottom(), panel->LbHomeEdit->y());
        }
    }

    const int firstTop = panel->LbHomeLibrary1->y();
    panel->SbLibHomeScrollScroll(1000);
    const int links = static_cast<int>(panel->LibraryLinks.size());
    const int fit = panel->SbLibHomeScroll->pageStep();
    EXPECT_EQ(panel->SbLibHomeScroll->value(), links - fit);
    EXPECT_FALSE(panel->LbHomeLibrary1->isVisible());
    EXPECT_TRUE(panel->LibraryLinks.back()->isVisible());
    // The first shown link takes the first link's place.
    const QLabel* firstShown = panel->LibraryLinks[links - fit - 1];
    EXPECT_TRUE(firstShown->isVisible());
    EXPECT_EQ(firstShown->y(), firstTop);

    // Few pages hide the bar again.
    core->m_userLibrary.Pages.erase(core->m_userLibrary.Pages.begin() + 1, core->m_userLibrary.Pages.end());
    panel->FillLibraryPageList();
    EXPECT_FALSE(panel->SbLibHomeScroll->isVisible());
    EXPECT_EQ(panel->SbLibHomeScroll->property("tag").toInt(), -1);
    EXPECT_EQ(panel->SbLibHomeScroll->value(), 0);
}

TEST_F(LibraryPanel, HomeBackgroundHasItsTopLineGradientAndSectionBoxes)
{
    panel->BtnLibHomeClick();
    CPlOptions::GetInstance()->HomeHideBuildSection = false;
    panel->BtnLibHideBuildClick(false);
    QImage background = panel->LibHomeBkgImage->pixmap().toImage();
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.width(), panel->width());
    const int middle = background.width() / 2;
    EXPECT_TRUE(Near(Pixel(background, middle, 0), 160, 160, 160, 2));
    // Outside the boxes the gradient runs between its two colours.
    const QColor open = Pixel(background, 2, panel->BuildLinks[1]->y() + 4);
    EXPECT_TRUE(open.red() >= 205 && open.red() <= 252 && open.green() >= 224 && open.blue() >= 242)
        << open.name().toStdString();
    // Behind the build steps the box colour covers it.
    const int boxX = panel->LbHomeBuild->x() + 6;
    const int boxY = panel->BuildLinks[1]->y() + 4;
    EXPECT_TRUE(Near(Pixel(background, boxX, boxY), 200, 215, 244, 12))
        << Pixel(background, boxX, boxY).name().toStdString();
}

TEST_F(LibraryPanel, BackButtonHasItsFaceAndTheArrowNotchOnTheRight)
{
    panel->PaintHomeBackButton();
    const QImage face = panel->ImgLibHomeObjBackBtn->icon().pixmap(panel->ImgLibHomeObjBackBtn->iconSize()).toImage();
    ASSERT_FALSE(face.isNull());
    const int h = face.height();
    const int w = face.width();
    // The notch shows the background colour; the left edge is the button's frame.
    EXPECT_TRUE(Near(Pixel(face, w - 1, h / 2), 224, 232, 248, 3)) << Pixel(face, w - 1, h / 2).name().toStdString();
    EXPECT_TRUE(Near(Pixel(face, 0, h / 2), 200, 215, 244, 20)) << Pixel(face, 0, h / 2).name().toStdString();
}

TEST_F(LibraryPanel, TheSwatchShowsTheEditTargetsColour)
{
    core->m_editInfoKind = 3;
    core->m_editInfoAppearance = CPlAppearance();
    core->m_editInfoAppearance.color = 0x0000FF;  // red
    panel->UpdateHomeEditPicker(3, u"Floor color:", u"Wall color");
    QImage swatch = panel->ImgHomeEditPicker->pixmap().toImage();
    ASSERT_FALSE(swatch.isNull());
    EXPECT_TRUE(Near(Pixel(swatch, swatch.width() / 2, swatch.height() / 2), 255, 0, 0, 8));
    EXPECT_EQ(panel->LbHomeEditCaption->text(), QStringLiteral("Floor color:"));

    core->m_editInfoAppearance.color = 0xFF0000;  // blue
    panel->UpdateHomeEditPicker(3, CPlStringW(), CPlStringW());
    swatch = panel->ImgHomeEditPicker->pixmap().toImage();
    EXPECT_TRUE(Near(Pixel(swatch, swatch.width() / 2, swatch.height() / 2), 0, 0, 255, 8));
    core->m_editInfoKind = 0;
    panel->UpdateHomeEditPicker(0, CPlStringW(), CPlStringW());
}

TEST_F(LibraryPanel, TheBandAboveTheDockResizesTheDockedLayersWindow)
{
    window->ShowLayersWindow(true);
    panel->BtnLibHomeClick();
    ASSERT_TRUE(panel->layersDocked);
    ASSERT_FALSE(panel->LibView->isVisible());
    CPlOptions::GetInstance()->MainWndLeftDockHeight = 80;
    panel->UpdateLeftDockHeight();
    const int top = panel->LibPanelBottomSpace->y();
    const int height = panel->LibPanelBottomSpace->height();
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(20, top - 4));
    EXPECT_TRUE(panel->LibDockResizing);
    QMouseEvent move(QEvent::MouseMove, QPointF(20, top - 44), panel->mapToGlobal(QPointF(20, top - 44)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    EXPECT_EQ(CPlOptions::GetInstance()->MainWndLeftDockHeight, height + 44);
    // The dock area is the stored height plus its 2-pixel edge.
    EXPECT_EQ(panel->LibPanelBottomSpace->height(), height + 44 + 2);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(20, top - 44));
    EXPECT_FALSE(panel->LibDockResizing);

    // Away from the band, or with the object view shown, a press resizes nothing.
    const int newTop = panel->LibPanelBottomSpace->y();
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(20, newTop - 30));
    EXPECT_FALSE(panel->LibDockResizing);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(20, newTop - 30));
    window->ShowLayersWindow(false);
}

namespace {

// The panel opens as wide as its widest build step or page link, is not of fixed width,
// and the next start takes the width it had at close.
TEST(LibraryPanelWidth, OpensAtItsWidestItemResizesAndKeepsItsWidth)
{
    CPlOptions settings = apptest::UsualSettings();
    settings.LeftDockWidth = 0;
    int kept = 0;
    {
        auto run = apptest::StartWindow(settings, {}, true);
        TForm1& window = *run->window;
        CPlLibraryPanel& panel = *window.LibraryPanel();
        QDockWidget* dock = window.findChild<QDockWidget*>(QStringLiteral("LibDock"));
        ASSERT_NE(dock, nullptr);
        QCoreApplication::processEvents();
        int widest = 0;
        for (const std::vector<QLabel*>* links : {&panel.BuildLinks, &panel.LibraryLinks}) {
            for (const QLabel* link : *links) {
                widest = std::max(widest, link->sizeHint().width());
                EXPECT_LE(link->x() + link->sizeHint().width(), panel.width()) << link->text().toStdString();
            }
        }
        EXPECT_GE(panel.minimumWidth(), widest) << "the separator cannot make the panel narrower than its links";

        // Not fixed: the separator beside the dock can make it wider or narrower.
        EXPECT_LT(dock->minimumWidth(), dock->maximumWidth());
        const int before = dock->width();
        window.resizeDocks({dock}, {before + 60}, Qt::Horizontal);
        QCoreApplication::processEvents();
        window.StoreLibraryPanelWidth();
        kept = CPlOptions::GetInstance()->LeftDockWidth;
        EXPECT_EQ(kept, before + 60);
        // A hidden panel keeps the width stored before.
        window.ShowLibraryPanel(false);
        CPlOptions::GetInstance()->LeftDockWidth = 0;
        window.StoreLibraryPanelWidth();
        EXPECT_EQ(CPlOptions::GetInstance()->LeftDockWidth, 0);
        window.ShowLibraryPanel(true);
    }
    settings.LeftDockWidth = kept;
    auto again = apptest::StartWindow(settings, {}, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(again->window->findChild<QDockWidget*>(QStringLiteral("LibDock"))->width(), kept);
}

}  // namespace

// The header and the Edit section in the states with their longest texts stay whole and
// apart inside the panel: a page whose name does not fit beside the 3D button, and an edit
// target with its properties link.
TEST_F(LibraryPanel, LongPageNameAndTheEditSectionStayWholeInThePanel)
{
    panel->FillLibraryPageList();
    int doors = -1;
    for (int i = 1; i < panel->CbLibName->count() && doors < 0; ++i)
        if (panel->CbLibName->itemText(i) == QStringLiteral("Doors and Windows"))
            doors = i;
    ASSERT_GT(doors, 0);
    panel->ChooseEntry(doors);
    QApplication::processEvents();
    EXPECT_EQ(panel->LbHomeLibSelect->text(), QStringLiteral("Doors and Windows"));
    QStringList faults = apptest::LayoutFaults(panel);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    panel->BtnLibHomeClick();
    core->m_editInfoKind = 1;
    panel->UpdateHomeEditPicker(1, u"Object", u"Object Properties");
    QApplication::processEvents();
    ASSERT_TRUE(panel->LbHomeEditProperties->isVisible());
    faults = apptest::LayoutFaults(panel);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    panel->grab().save(QString::fromStdString(apptest::NewFolder("panel") + "/edit.png"));
    core->m_editInfoKind = 0;
    panel->UpdateHomeEditPicker(0, CPlStringW(), CPlStringW());
}
