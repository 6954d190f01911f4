#include "output/parts_list_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "foundation/format_settings.h"
#include "output/list_export_form.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

class PartsListFormTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlOptions::GetInstance()->PartListingOptions = "";
        CPlFormatSettings english;
        english.ThousandSeparator = u',';
        CPlFormatSettings::SetOverride(english);
        form = std::make_unique<TFormPartsList>(*core);
        form->repaintPlan = [this] { ++repaints; };
        form->beep = [this](int kind) { beeps.push_back(kind); };
    }
    void TearDown() override
    {
        form.reset();
        CPlFormatSettings::ClearOverride();
        CoreTest::TearDown();
    }
    int AddNamed(const char16_t* caption, double width, double depth, double height, int price = 0)
    {
        const int index = AddObject(EPlPartType::Rectangle, 10 + 30 * Floor().Parts.size(), 20, width, depth);
        CPlPart& part = Floor().Parts[index];
        part.Caption = caption;
        part.ZHeight = height;
        part.Price = price;
        return index;
    }
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < form->PartView->topLevelItemCount(); ++i)
            texts.push_back(form->PartView->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    QAction* ColumnItem(QMenu* menu, int kind) const
    {
        for (QAction* item : menu->actions())
            if (item->data().toInt() == kind)
                return item;
        return nullptr;
    }
    void ToggleColumn(QMenu* menu, int kind) { ColumnItem(menu, kind)->trigger(); }

    std::unique_ptr<TFormPartsList> form;
    int repaints = 0;
    std::vector<int> beeps;
};

TEST_F(PartsListFormTest, WindowStateStringsRestoreMaskGroupingBoundsAndWidths)
{
    struct Case {
        const char* stored;
        int screenWidth;
        const char* written;
    };
    const Case cases[] = {
        {"5~100~120~482~300~200~120~120~40~55~50~", 1920, "5~100~120~482~300~200~120~120~40~55~50~"},
        {"32773~100~120~482~300~200~120~120~40~55~50~", 1920, "32773~100~120~482~300~200~120~120~40~55~50~"},
        // Ten fields: Caption + Size, not grouped.
        {"32799~100~120~482~300~200~120~120~40~55~", 1920, "5~100~120~482~300~200~120~120~40~55~0~"},
        // Kept on the screen.
        {"5~3000~-4~482~300~200~120~120~40~55~50~", 1920, "5~1438~0~482~300~200~120~120~40~55~50~"},
        // Too short: the defaults stay.
        {"5~1~2~3~4~5~", 1920, "5~0~0~482~286~0~120~120~40~55~0~"},
    };
    for (const Case& c : cases) {
        TFormPartsList window(*core);
        window.ReadWindowState(CPlStringA(c.stored), c.screenWidth, 1080);
        EXPECT_EQ(std::string(window.GetWindowState().CStr()), std::string(c.written)) << c.stored;
        EXPECT_EQ(window.BtnGroupByType->isChecked(), c.written[0] == '3') << c.stored;
    }
}

TEST_F(PartsListFormTest, RowsFollowLayersAndColumnsFollowEitherMenu)
{
    AddNamed(u"Table", 120, 60, 75, 129900);
    const int hidden = AddNamed(u"Lamp", 20, 20, 150);
    Floor().ViewLayers.AddLayer(u"Lights");
    Floor().Parts[hidden].Layer = 1;
    Floor().ViewLayers.SetLayerVisible(1, false);
    form->RefreshListing();
    EXPECT_EQ(form->ColumnKinds(), (std::vector<int>{kPlListColCaption, kPlListColSize}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Table"}));
    EXPECT_EQ(form->PartView->headerItem()->text(1).toStdString(), "Size [cm]");
    EXPECT_EQ(form->LbTotalPrice->text().toStdString(), "Total price: 1,299.00");

    Floor().ViewLayers.SetLayerVisible(1, true);
    form->RefreshListing();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Lamp", "Table"}));

    // Shown through the row menu's column list, hidden through the bar's.
    ToggleColumn(form->Columns1, kPlListColPrice);
    EXPECT_EQ(form->ColumnKinds().back(), kPlListColPrice);
    EXPECT_TRUE(ColumnItem(form->PopupMenu2, kPlListColPrice)->isChecked());
    form->PartView->setColumnWidth(2, 77);
    ToggleColumn(form->PopupMenu2, kPlListColPrice);
    EXPECT_EQ(form->ColumnKinds().size(), 2u);
    EXPECT_FALSE(ColumnItem(form->Columns1, kPlListColPrice)->isChecked());
    ToggleColumn(form->PopupMenu2, kPlListColPrice);
    EXPECT_EQ(form->PartView->columnWidth(2), 77);
}

TEST_F(PartsListFormTest, HeaderClicksSortAscendingThenDescending)
{
    AddNamed(u"A cube", 50, 50, 50);
    AddNamed(u"B flat", 100, 100, 10);
    form->RefreshListing();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"A cube", "B flat"}));
    form->PartViewColumnClick(1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"B flat", "A cube"}));
    EXPECT_EQ(form->SortArrowImage(), 1);
    form->PartViewColumnClick(1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"A cube", "B flat"}));
    EXPECT_EQ(form->SortArrowImage(), 0);
    form->PartViewColumnClick(0);
    EXPECT_TRUE(form->SortAscending());
    EXPECT_EQ(form->SortColumn(), 0);
}

TEST_F(PartsListFormTest, OneSelectionGestureOfTwentyRowsRepaintsThePlanOnce)
{
    for (int i = 0; i < 20; ++i)
        AddNamed(u"Chair", 50 + i, 50, 90);
    form->RefreshListing();
    QItemSelection all(form->PartView->model()->index(0, 0),
                       form->PartView->model()->index(19, form->PartView->columnCount() - 1));
    form->PartView->selectionModel()->select(all, QItemSelectionModel::Select);
    EXPECT_EQ(core->SelectionCount(), 20);
    EXPECT_EQ(repaints, 0);
    QApplication::processEvents();
    EXPECT_EQ(repaints, 1);
    form->PartView->clearSelection();
    QApplication::processEvents();
    EXPECT_EQ(core->SelectionCount(), 0);
    EXPECT_EQ(repaints, 2);
}

TEST_F(PartsListFormTest, GroupRowSelectsAndDeselectsEveryMember)
{
    for (int i = 0; i < 3; ++i)
        AddNamed(u"Chair", 50, 50, 90, 1250);
    AddNamed(u"Chair", 50, 50, 90, 1500);
    form->BtnGroupByType->click();
    // Sorted by caption: the single chair first.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Chair", "Chair (3\u00D7)"}));
    EXPECT_EQ(form->LbTotalPrice->text().toStdString(), "Total price: 52.50");
    form->PartView->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(core->SelectionCount(), 3);
    form->PartView->topLevelItem(1)->setSelected(false);
    EXPECT_EQ(core->SelectionCount(), 0);
    // Next and previous walk the rows by each group's first object.
    EXPECT_EQ(form->NextObjectIndex(-1), 3);
    EXPECT_EQ(form->NextObjectIndex(3), 0);
    EXPECT_EQ(form->NextObjectIndex(0), 3);
    EXPECT_EQ(form->PreviousObjectIndex(-1), 0);
    EXPECT_EQ(form->PreviousObjectIndex(0), 3);
}

TEST_F(PartsListFormTest, FindWrapsAroundAndMatchesIdsOnlyWhileShown)
{
    AddNamed(u"Sofa", 200, 90, 80);
    const int chair = AddNamed(u"Chair", 50, 50, 90);
    Floor().Parts[chair].CustomID = u"K-17";
    form->RefreshListing();
    form->EdFind->setText(QStringLiteral("SOF"));
    form->PartView->setCurrentItem(form->PartView->topLevelItem(1));
    form->BtnFindClick();
    ASSERT_EQ(form->PartView->selectedItems().size(), 1);
    EXPECT_EQ(form->PartView->selectedItems().front()->text(0).toStdString(), "Sofa");

    form->EdFind->setText(QStringLiteral("k-1"));
    form->BtnFindClick();
    EXPECT_EQ(beeps, std::vector<int>{1});
    ToggleColumn(form->PopupMenu2, kPlListColId);
    form->BtnFindClick();
    EXPECT_EQ(form->PartView->selectedItems().front()->text(0).toStdString(), "Chair");
    form->EdFind->clear();
    form->BtnFindClick();
    EXPECT_EQ(beeps, (std::vector<int>{1, 0}));
}

TEST_F(PartsListFormTest, CopiedListingFollowsTheDialogAndTheDisplayedOrder)
{
    AddNamed(u"Table", 120, 60, 75);
    AddNamed(u"Bench", 150, 40, 45);
    form->RefreshListing();
    CPlOptions::GetInstance()->ListExportOptions = "100000~x~, ~1~;~";
    form->runExportDialog = [](TFormListExport& dialog) {
        dialog.FormShow();
        dialog.BtnExportClick();
        return true;
    };
    form->CopyToClipboard1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Caption;Size [cm]\r\nBench;150\r\nTable;120\r\n");

    form->runExportDialog = [](TFormListExport&) { return false; };
    QGuiApplication::clipboard()->clear();
    form->CopyToClipboard1Click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(PartsListFormTest, RowMenuOffersWhatTheRowAndSelectionAllow)
{
    const int complex = AddNamed(u"Group", 50, 50, 50);
    Floor().Parts[complex].Type = EPlPartType::Complex;
    const int linked = AddNamed(u"Linked", 50, 50, 50);
    Floor().Parts[linked].FileLink = u"/tmp/notes.txt";
    Floor().Parts[linked].Locked = 1;
    form->RefreshListing();
    std::vector<std::string> commands;
    form->runMainCommand = [&commands](const char* name) { commands.push_back(name); };
    form->showPopup = [](QMenu*) {};
    auto visible = [](QAction* item) { return item->isVisible(); };
    auto rowAt = [this](int row) { return form->PartView->visualItemRect(form->PartView->topLevelItem(row)).center(); };

    form->PartViewMouseDown(rowAt(0));
    EXPECT_TRUE(visible(form->Ungroup1));
    EXPECT_TRUE(visible(form->Lock1));
    EXPECT_FALSE(visible(form->Unlock1));
    EXPECT_FALSE(visible(form->FollowtheLink1));
    EXPECT_FALSE(visible(form->Group1));
    form->PartView->clearSelection();
    form->PartViewMouseDown(rowAt(1));
    EXPECT_TRUE(visible(form->FollowtheLink1));
    EXPECT_TRUE(visible(form->Unlock1));
    form->PartViewMouseDown(rowAt(0));
    EXPECT_TRUE(visible(form->Group1));
    EXPECT_FALSE(visible(form->Ungroup1));
    form->RemoveObject1->trigger();
    EXPECT_EQ(commands, std::vector<std::string>{"RemoveObject1"});
}

}  // namespace
}  // namespace mirvale_test
