// The layers tool window over a core of the test's own, offscreen.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "dialogs/layers_form.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class LayersForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlViewLayers& layers = Layers();
        layers.Reset();
        layers.AddLayer(u"Furniture");
        layers.AddLayer(u"Labels");
        layers.SetLayerVisible(1, false);
        layers.SetLayerOpacity(2, 50);
        layers.Active = 0;
        form = std::make_unique<TFormLayers>(*core);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }
    CPlViewLayers& Layers() { return Floor().ViewLayers; }
    QListWidgetItem* Row(int row) { return form->LvLayers->item(row); }
    void SelectRow(int row)
    {
        form->LvLayers->setCurrentRow(row);
        Row(row)->setSelected(true);
    }
    QAction* OpacityItem(const QString& text)
    {
        for (QAction* item : form->OpacityPopup->actions())
            if (item->text() == text)
                return item;
        return nullptr;
    }

    std::unique_ptr<TFormLayers> form;
};

TEST_F(LayersForm, RowsShowTheHighestLayerFirst)
{
    ASSERT_EQ(form->LvLayers->count(), 3);
    const struct {
        const char* caption;
        bool ticked;
        const char* opacity;
    } rows[] = {
        {"Labels", true, "Opacity: 50%"},
        {"Furniture", false, ""},
        {"General Layer", true, ""},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Row(row)->text().toStdString(), rows[row].caption);
        EXPECT_EQ(Row(row)->checkState() == Qt::Checked, rows[row].ticked);
        EXPECT_EQ(form->RowOpacityText(row).toStdString(), rows[row].opacity);
    }
    EXPECT_TRUE(Row(2)->isSelected()) << "the active layer's row";
    EXPECT_FALSE(form->BtnMoveDown->isEnabled());
    EXPECT_TRUE(form->BtnMoveUp->isEnabled());
}

TEST_F(LayersForm, AddMakesANumberedActiveLayerAndOpensItsName)
{
    Layers().Layers.resize(1);
    form->RefreshList();
    const int snapshots = Snapshots();
    form->BtnAddClick();
    EXPECT_EQ(Layers().GetCount(), 2);
    EXPECT_EQ(Layers().GetLayerName(1), CPlStringW(u"Layer 1"));
    EXPECT_EQ(Layers().Active, 1);
    EXPECT_EQ(Row(0)->text().toStdString(), "Layer 1");
    EXPECT_TRUE(Row(0)->isSelected());
    const QLineEdit* editor = form->LvLayers->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the name is open for editing";
    EXPECT_EQ(editor->text().toStdString(), "Layer 1");
    EXPECT_EQ(Snapshots(), snapshots + 1);
    form->BtnAddClick();
    EXPECT_EQ(Layers().GetLayerName(2), CPlStringW(u"Layer 2"));
}

TEST_F(LayersForm, RenamingInPlaceNamesTheLayer)
{
    SelectRow(1);
    Row(1)->setText("Furnishings");
    EXPECT_EQ(Layers().GetLayerName(1), CPlStringW(u"Furnishings"));
    EXPECT_EQ(Layers().IsLayerVisible(1), false) << "the box was not touched";
}

TEST_F(LayersForm, OpacityMenuStoresTransparency)
{
    SelectRow(1);
    QAction* item = OpacityItem("65%");
    ASSERT_NE(item, nullptr);
    const int snapshots = Snapshots();
    item->trigger();
    EXPECT_EQ(Layers().GetLayerOpacity(1), 35);
    EXPECT_EQ(Snapshots(), snapshots + 1);
    for (QAction* other : form->OpacityPopup->actions())
        other->setChecked(false);
    form->OpacityPopupPopup();
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(OpacityItem("100%")->isChecked());

    Layers().SetLayerOpacity(1, 33);
    form->OpacityPopupPopup();
    for (QAction* other : form->OpacityPopup->actions())
        EXPECT_FALSE(other->isChecked()) << other->text().toStdString() << ": 67% is not offered";
}

TEST_F(LayersForm, MovingPastEitherEndRecordsNothing)
{
    const int snapshots = Snapshots();
    SelectRow(0);
    form->BtnMoveUpClick();
    SelectRow(2);
    form->BtnMoveDownClick();
    EXPECT_EQ(Snapshots(), snapshots);
    EXPECT_EQ(Layers().GetLayerName(2), CPlStringW(u"Labels"));

    SelectRow(1);
    form->BtnMoveUpClick();
    EXPECT_EQ(Layers().GetLayerName(2), CPlStringW(u"Furniture"));
    EXPECT_EQ(Layers().Active, 2) << "the moved layer stays active";
    EXPECT_EQ(Snapshots(), snapshots + 1);
}

TEST_F(LayersForm, TickingARowShowsTheLayerAndEachChangeIsAnUndoStep)
{
    const int box = AddObject(EPlPartType::Rectangle, 10, 10, 20, 20, 1);
    Select({box});
    const int snapshots = Snapshots();
    helper.calls.clear();
    Row(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Layers().IsLayerVisible(1));
    EXPECT_EQ(core->m_currentPart, -1) << "the selection is cleared";
    EXPECT_TRUE(helper.Called("RedrawPlan"));
    Row(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Layers().IsLayerVisible(1));
    EXPECT_EQ(Snapshots(), snapshots + 2);
}

TEST_F(LayersForm, RemovingAsksWithAWarningAndTakesTheLayersObjects)
{
    const int onFurniture = AddObject(EPlPartType::Rectangle, 10, 10, 20, 20, 1);
    const int onLabels = AddObject(EPlPartType::Rectangle, 40, 10, 20, 20, 2);
    SelectRow(1);
    helper.boxAnswers = {kPlMsgResultNo, kPlMsgResultYes};
    const int snapshots = Snapshots();
    form->BtnRemoveClick();
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].caption, "Warning");
    EXPECT_EQ(helper.boxes[0].flags, kPlMsgIconWarning | kPlMsgYesNo);
    EXPECT_EQ(Layers().GetCount(), 3);
    EXPECT_EQ(Snapshots(), snapshots);

    form->BtnRemoveClick();
    EXPECT_EQ(Layers().GetCount(), 2);
    EXPECT_EQ(form->LvLayers->count(), 2);
    EXPECT_FALSE(Floor().Parts[onFurniture].Present);
    EXPECT_EQ(Floor().Parts[onLabels].Layer, 1);
    EXPECT_EQ(Snapshots(), snapshots + 1);
}

TEST(LayersFormPlacement, StoredPlacementIsKeptOnTheScreen)
{
    const struct {
        const char* text;
        bool used;
        QRect bounds;
    } rows[] = {
        {"1~-20~50~100~200~", true, QRect(0, 50, 174, 200)},
        {"0~1800~900~312~160~", true, QRect(1608, 900, 312, 160)},
        {"0~100~1000~312~160~", true, QRect(100, 920, 312, 160)},
        {"0~1~2~3~", false, QRect()},
        {"0~a~b~c~d~e~", false, QRect()},
        {"0~0~3333333~200~-5000000~", false, QRect()},
        {"0~0~0~99999999999~160~", false, QRect()},
        {"0~2147483647~2147483647~312~160~", true, QRect(1608, 920, 312, 160)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        QRect bounds;
        EXPECT_EQ(TFormLayers::ParsePlacement(CPlStringA(row.text), QSize(1920, 1080), bounds), row.used);
        if (row.used) {
            EXPECT_EQ(bounds, row.bounds);
        }
    }
}

}  // namespace
