// The colour and material chooser as the main window runs it: from a fill swatch of the
// object properties dialog, through the core's colour dialog and the platform services.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>

#include "app/main_window.h"
#include "app/window_helpers.h"
#include "core/application_core.h"
#include "dialogs/color_select_form.h"
#include "dialogs/image_box.h"
#include "dialogs/prop_form.h"
#include "project/floor.h"
#include "objects/part_types.h"
#include "tests/app/app_test_support.h"

namespace {

class ColorChooserWindow : public apptest::CObjectWindowTest {
protected:
    void SetUp() override
    {
        CObjectWindowTest::SetUp();
        CPlPart& part = AddObject(EPlPartType::Rectangle, 200, 200);
        part.Width = 100;
        part.Height = 60;
        part.AppearFill.color = 0xD9FFFF;
    }
    // Opens the object's dialog, clicks its fill swatch, lets `inChooser` work in the
    // chooser, then confirms the object's dialog.
    bool EditFill(const std::function<void(TFormColorSelect&)>& inChooser)
    {
        QTimer::singleShot(0, [inChooser] {
            auto* prop = dynamic_cast<TFormProp*>(QApplication::activeModalWidget());
            ASSERT_NE(prop, nullptr);
            QTimer::singleShot(0, [inChooser] {
                auto* chooser = dynamic_cast<TFormColorSelect*>(QApplication::activeModalWidget());
                ASSERT_NE(chooser, nullptr);
                inChooser(*chooser);
            });
            QTest::mouseClick(prop->ImgFill, Qt::LeftButton);
            QTest::mouseClick(prop->BtnOK, Qt::LeftButton);
        });
        return core->ShowProperties(&Part());
    }
};

TEST_F(ColorChooserWindow, APaletteFillIsOneUndoStep)
{
    QString title;
    ASSERT_TRUE(EditFill([&title](TFormColorSelect& chooser) {
        title = chooser.windowTitle();
        QTest::mouseClick(chooser.ImgStd, Qt::LeftButton, {}, QPoint(30, 10));  // FF0000
        QTest::mouseClick(chooser.BtnOK, Qt::LeftButton);
    }));
    EXPECT_EQ(title, QStringLiteral("Fill - Color Picker"));
    EXPECT_EQ(Part().AppearFill.color, kPlStandardPalette[1]);
    core->Undo();
    EXPECT_EQ(Part().AppearFill.color, 0xD9FFFFu);
}

TEST_F(ColorChooserWindow, CancelInTheChooserChangesNothing)
{
    ASSERT_TRUE(EditFill([](TFormColorSelect& chooser) {
        QTest::mouseClick(chooser.ImgStd, Qt::LeftButton, {}, QPoint(30, 10));
        QTest::mouseClick(chooser.BtnCancel, Qt::LeftButton);
    }));
    EXPECT_EQ(Part().AppearFill.color, 0xD9FFFFu);
}

// The colour model is a choice of its own: "HSB" is chosen at first and shows hue,
// saturation and lightness, "RGB" the three channels, and choosing the tile to colour
// leaves the model as it is.
TEST_F(ColorChooserWindow, TheColourModelStaysChosenBesideTheTileChoice)
{
    const auto fields = [](const TFormColorSelect& chooser) {
        return QStringList{chooser.EdH->text(), chooser.EdS->text(), chooser.EdB->text()}.join(u' ');
    };
    ASSERT_TRUE(EditFill([&fields](TFormColorSelect& chooser) {
        EXPECT_TRUE(chooser.RbHSB->isChecked());
        EXPECT_FALSE(chooser.RbRGB->isChecked());
        EXPECT_TRUE(chooser.RbTileCheck1->isChecked());
        EXPECT_EQ(fields(chooser), QStringLiteral("60 100 92"));  // the fill D9FFFF
        QTest::mouseClick(chooser.RbRGB, Qt::LeftButton);
        EXPECT_FALSE(chooser.RbHSB->isChecked());
        EXPECT_TRUE(chooser.RbTileCheck1->isChecked());
        EXPECT_EQ(fields(chooser), QStringLiteral("255 255 217"));
        chooser.RbTileCheck2->setChecked(true);  // as its tile's swatch does
        EXPECT_TRUE(chooser.RbRGB->isChecked());
        EXPECT_FALSE(chooser.RbTileCheck1->isChecked());
        QTest::mouseClick(chooser.RbHSB, Qt::LeftButton);
        EXPECT_TRUE(chooser.RbTileCheck2->isChecked());
        EXPECT_EQ(fields(chooser), QStringLiteral("60 100 92"));
        QTest::mouseClick(chooser.BtnCancel, Qt::LeftButton);
    }));
}

TEST(ColorChooserScaling, FavouritesBarGrowsWithTheScreen)
{
    TFormColorSelect chooser;
    const QRect designed = chooser.ToolBarFav->geometry();
    ScaleToolBarForDpi(chooser.ToolBarFav, 96.0, 1.5);
    EXPECT_EQ(chooser.ToolBarFav->geometry(), designed) << "96 dots per inch keep the design";
    const QRect grid = chooser.ImgFavorite->geometry();
    ScaleToolBarForDpi(chooser.ToolBarFav, 144.0, 1.5);
    chooser.PlaceFavoritesBar();
    // Scaled, and grown further where its buttons' pictures need more.
    EXPECT_EQ(chooser.ToolBarFav->size(), QSize(113, 36).expandedTo(chooser.ToolBarFav->sizeHint()));
    EXPECT_EQ(chooser.ToolBarFav->iconSize(), QSize(24, 24));
    // Grown in place: the same top right corner, the grid moved below it, still inside.
    EXPECT_EQ(chooser.ToolBarFav->geometry().topRight(), designed.topRight());
    EXPECT_EQ(chooser.ImgFavorite->y(), designed.y() + chooser.ToolBarFav->height());
    EXPECT_EQ(chooser.ImgFavorite->x(), grid.x());
    EXPECT_LE(chooser.ImgFavorite->geometry().bottom(), chooser.height());
    for (QToolButton* button : {chooser.BtnFavColorAdd, chooser.BtnFavColorRemove, chooser.BtnFavColorRename})
        EXPECT_EQ(button->parentWidget(), chooser.ToolBarFav) << button->objectName().toStdString();
}

}  // namespace
