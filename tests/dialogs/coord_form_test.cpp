// The local coordinates dialog over a core of the test's own, offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QAction>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "dialogs/coord_form.h"
#include "foundation/localize.h"
#include "foundation/program_folders.h"
#include "tests/core/core_test_support.h"
#include "tests/dialogs/shipped_texts.h"

using namespace mirvale_test;

namespace {

class CoordForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlRoomWalls& walls = Floor().RoomWalls;
        walls.walls.clear();
        walls.wallCount = 0;
        walls.AppendWall().Set(0, 0, 400, 0, 0, 10, 265, 265);
        walls.UpdateJoins();
        form = std::make_unique<TFormCoord>(*core);
        form->askName = [this](const QString& caption, QString& text) {
            askedCaption = caption;
            askedText = text;
            if (!typedName)
                return false;
            text = *typedName;
            return true;
        };
        form->planPixelAt = [this](const QPoint&, CPlDPoint& pixels) {
            if (!pointer)
                return false;
            pixels = *pointer;
            return true;
        };
    }
    void TearDown() override
    {
        form.reset();
        CoreTest::TearDown();
    }

    void AddOrigin(const char16_t* name, double x, double y, int32_t reserved = 0)
    {
        CPlLocalCoordsSet::CLocalCoord origin{CPlStringW(name)};
        origin.Position = CPlDPoint(x, y);
        origin.Reserved = reserved;
        Floor().LocalCoords.Origins.push_back(origin);
    }
    QString Row(int row) const { return form->LsCoords->item(row)->text(); }
    void Type(const char* x, const char* y)
    {
        form->EdPosX->setText(x);
        form->EdPosY->setText(y);
    }
    std::string SavedProject(const char* name)
    {
        const std::string path = root / name;
        EXPECT_TRUE(core->m_project.Save(Wide(path), false));
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // A point on the screen away from the dialog; the plan position comes from pointer.
    static QPoint Away() { return QPoint(4000, 3000); }

    std::unique_ptr<TFormCoord> form;
    std::optional<CPlDPoint> pointer;
    std::optional<QString> typedName;
    QString askedCaption;
    QString askedText;
};

TEST_F(CoordForm, AFloorWithoutOriginsShowsOneAtZeroAndOkStoresAndSelectsItAsOneUndoStep)
{
    Floor().LocalCoords.Selected = 3;
    core->m_project.Modified = false;
    const int snapshots = Snapshots();
    form->show();
    ASSERT_EQ(form->LsCoords->count(), 1);
    EXPECT_EQ(Row(0), "[0; 0]");
    EXPECT_EQ(form->CurrentIndex(), -1) << "a stored choice outside the list chooses none";

    form->LsCoordsClick(0);
    Type("120", "45.5");
    form->ChkUseLocalCoord->setChecked(true);
    form->BtnOKClick();
    const CPlLocalCoordsSet& stored = Floor().LocalCoords;
    ASSERT_EQ(stored.Origins.size(), 1u);
    EXPECT_EQ(stored.Selected, 0);
    EXPECT_DOUBLE_EQ(stored.Origins[0].Position.x, 120.0);
    EXPECT_DOUBLE_EQ(stored.Origins[0].Position.y, 45.5);
    EXPECT_TRUE(core->m_project.UserCoord);
    EXPECT_TRUE(core->m_project.IsModified()) << "the origins are saved with the project";
    EXPECT_EQ(Snapshots(), snapshots + 1) << "OK records one undo step";
}

TEST_F(CoordForm, RowsShowTheNameOrTheBracketedPosition)
{
    AddOrigin(u"Door", 30, 40);
    AddOrigin(u"", 12.5, -3);
    Floor().LocalCoords.Selected = 1;
    form->show();
    EXPECT_EQ(Row(0), "Door");
    EXPECT_EQ(Row(1), "[12.5; -3]");
    EXPECT_EQ(form->EdPosX->text(), "12.5");
    EXPECT_EQ(form->EdPosY->text(), "-3");

    form->LsCoords->setCurrentRow(0);
    typedName = QString();
    form->BtnItemRenameClick();
    EXPECT_EQ(askedText, "Door") << "the prompt starts from the old name";
    EXPECT_EQ(Row(0), "[30; 40]") << "an emptied name shows the position";

    typedName.reset();
    form->LsCoords->setCurrentRow(1);
    form->BtnItemRenameClick();
    EXPECT_EQ(Row(1), "[12.5; -3]") << "a cancelled prompt renames nothing";
}

TEST_F(CoordForm, ANewOriginStartsAtZeroAndThePreviousOneKeepsTheEdits)
{
    AddOrigin(u"", 10, 10, 7);
    form->show();
    Type("55", "66");
    typedName = QString("Corner");
    form->BtnItemAddClick();
    EXPECT_EQ(askedCaption, "Add Point");
    const CPlLocalCoordsSet& copy = form->WorkingCopy();
    ASSERT_EQ(copy.Origins.size(), 2u);
    EXPECT_DOUBLE_EQ(copy.Origins[0].Position.x, 55.0);
    EXPECT_DOUBLE_EQ(copy.Origins[0].Position.y, 66.0);
    EXPECT_EQ(copy.Origins[0].Reserved, 7) << "the value travelling with an origin is kept";
    EXPECT_EQ(Row(0), "[55; 66]");
    EXPECT_EQ(Row(1), "Corner");
    EXPECT_DOUBLE_EQ(copy.Origins[1].Position.x, 0.0);
    EXPECT_DOUBLE_EQ(copy.Origins[1].Position.y, 0.0);
    EXPECT_EQ(form->CurrentIndex(), 1);
    EXPECT_EQ(form->EdPosX->text(), "0");
}

TEST_F(CoordForm, UndoAndRemovingForgetEditsNotYetStored)
{
    AddOrigin(u"A", 1, 2);
    AddOrigin(u"B", 3, 4);
    AddOrigin(u"C", 5, 6);
    form->show();
    Type("100", "200");
    form->BtnUndoClick();
    EXPECT_EQ(form->EdPosX->text(), "1");
    EXPECT_EQ(form->EdPosY->text(), "2");

    Type("100", "200");
    form->LsCoords->setCurrentRow(2);
    form->BtnItemRemoveClick();
    const CPlLocalCoordsSet& copy = form->WorkingCopy();
    ASSERT_EQ(copy.Origins.size(), 2u);
    EXPECT_DOUBLE_EQ(copy.Origins[0].Position.x, 1.0) << "the unsaved edits are gone";
    EXPECT_EQ(form->CurrentIndex(), 1) << "removing the last row selects the one before";
    EXPECT_EQ(form->EdPosX->text(), "3");

    form->LsCoords->setCurrentRow(0);
    form->BtnItemRemoveClick();
    form->LsCoords->setCurrentRow(0);
    form->BtnItemRemoveClick();
    ASSERT_EQ(form->LsCoords->count(), 1) << "the list never empties";
    EXPECT_EQ(Row(0), "[0; 0]");
    EXPECT_EQ(form->CurrentIndex(), 0);
}

TEST_F(CoordForm, APickedPointSnapsOntoANearWallAndItsEnds)
{
    core->m_zoom = 2.0;
    core->m_project.SubUnitMoves = true;
    core->m_project.DecimalPrecision = 1;
    const int ox = core->m_originPx[0];
    const int oy = core->m_originPx[1];
    const struct {
        const char* name;
        CPlDPoint pixels;  // from the plan origin at zoom 2
        const char* x;
        const char* y;
        std::optional<QPoint> marker;
    } rows[] = {
        {"10 px beside the middle", {401.4, 10}, "200.7", "0", QPoint(401 + ox, oy)},
        {"near the start", {12, 10}, "0", "0", QPoint(ox, oy)},
        {"near the end", {790, -8}, "400", "0", QPoint(800 + ox, oy)},
        {"beyond the end tolerance", {20, 10}, "10", "0", QPoint(20 + ox, oy)},
        {"20 px from every wall", {401.4, 40}, "200.7", "20", std::nullopt},
    };
    form->show();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pointer = row.pixels;
        form->BtnClickObrClick();
        EXPECT_TRUE(form->TrackPickPoint(Away()));
        EXPECT_EQ(form->EdPosX->text(), row.x);
        EXPECT_EQ(form->EdPosY->text(), row.y);
        EXPECT_EQ(form->PickMarker(), row.marker);
        form->FormMouseDown(Away());
        EXPECT_FALSE(form->IsPicking());
        EXPECT_EQ(form->EdPosX->text(), row.x) << "the click keeps the picked point";
        EXPECT_EQ(Row(0), QString("[%1; %2]").arg(row.x, row.y));
        EXPECT_TRUE(form->ChkUseLocalCoord->isChecked());
        form->BtnUndoClick();
    }
}

TEST_F(CoordForm, EndingThePickWithoutAPlanPointRestoresTheTexts)
{
    AddOrigin(u"", 7, 8);
    form->show();
    const struct {
        const char* name;
        std::function<void()> end;
    } rows[] = {
        {"Esc", [this] { QTest::keyClick(form.get(), Qt::Key_Escape); }},
        {"a click on the dialog", [this] { form->FormMouseDown(form->mapToGlobal(QPoint(5, 5))); }},
        {"a click outside the plan",
         [this] {
             pointer.reset();
             form->FormMouseDown(Away());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pointer = CPlDPoint(401.4, 10);
        form->BtnClickObrClick();
        ASSERT_TRUE(form->TrackPickPoint(Away()));
        ASSERT_NE(form->EdPosX->text(), "7");
        row.end();
        EXPECT_FALSE(form->IsPicking());
        EXPECT_TRUE(form->isVisible()) << "ending the pick does not close the dialog";
        EXPECT_EQ(form->EdPosX->text(), "7");
        EXPECT_EQ(form->EdPosY->text(), "8");
        EXPECT_EQ(Row(0), "[7; 8]");
    }
    EXPECT_FALSE(form->TrackPickPoint(form->mapToGlobal(QPoint(5, 5)))) << "the dialog itself picks nothing";
}

TEST_F(CoordForm, CancelLeavesTheFloorAndTheSwitchAsTheyWere)
{
    AddOrigin(u"Door", 30, 40);
    const std::string before = SavedProject("before.mvp");
    const int snapshots = Snapshots();
    form->show();
    Type("1", "2");
    typedName = QString("New");
    form->BtnItemAddClick();
    form->LsCoords->setCurrentRow(0);
    form->BtnItemRemoveClick();
    pointer = CPlDPoint(401.4, 10);
    form->BtnClickObrClick();
    form->FormMouseDown(Away());
    EXPECT_TRUE(form->ChkUseLocalCoord->isChecked());
    form->BtnCancel->click();
    EXPECT_EQ(form->result(), 2);
    EXPECT_FALSE(core->m_project.UserCoord);
    EXPECT_EQ(Snapshots(), snapshots);
    EXPECT_EQ(SavedProject("after.mvp"), before);

    form->show();
    EXPECT_EQ(Row(0), "Door") << "the next showing copies the floor again";
}

TEST_F(CoordForm, TheShippedEnglishTextsAreTheDialogsOwn)
{
    ExpectShippedEnglishTexts("LocalCoordDlg",
                              {{1, form->windowTitle()},
                               {2, form->BoxStart->title()},
                               {3, form->BtnClickObr->text()},
                               {4, form->ChkUseLocalCoord->text()},
                               {5, form->BtnItemAdd->text()},
                               {6, form->BoxCoords->title()}});
}

}  // namespace
