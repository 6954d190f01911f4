// The complex-object colours dialog, offscreen.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "dialogs/group_color_form.h"
#include "objects/part.h"

namespace {

class GroupColorForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        CPlAppearance fill;
        fill.color = 0x808080;
        merger.Collect(0x0000FF, &fill, 0x000000, 2);
        merger.Collect(0xFF0000, &fill, 0x000000, 0);
        merger.ChooseDefaults();
    }
    // The colour in the middle of the box's first entry as the dialog paints it.
    QRgb PaintedEntry(QComboBox* box, int row)
    {
        QImage image(60, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 60, 20);
        option.palette = box->palette();
        box->itemDelegate()->paint(&painter, option, box->model()->index(row, 0));
        painter.end();
        return image.pixel(30, 10);
    }
    CPlGroupColorMerger merger;
};

TEST_F(GroupColorForm, OpenChoicesStartOnTheFirstEntryAndSingleListsAreDisabled)
{
    TFormGroupColor form;
    form.LoadMerger(merger);
    EXPECT_EQ(form.CbLineColor->count(), 2);
    EXPECT_EQ(form.CbLineColor->currentIndex(), 0) << "red first";
    EXPECT_TRUE(form.CbLineColor->isEnabled());
    EXPECT_FALSE(form.CbFillColor->isEnabled());
    EXPECT_FALSE(form.CbTextColor->isEnabled());
    EXPECT_EQ(form.CbLineStyle->currentIndex(), 1) << "style 0 was chosen by itself";
}

TEST_F(GroupColorForm, TheChoicesGoIntoTheObject)
{
    TFormGroupColor form;
    form.LoadMerger(merger);
    form.CbLineColor->setCurrentIndex(1);
    CPlPart group;
    form.StoreChoices(group);
    EXPECT_EQ(group.LineColor, 0xFF0000u);
    EXPECT_EQ(group.AppearFill.color, 0x808080u);
    EXPECT_EQ(group.LineStyle, 0);
    EXPECT_EQ(group.BaseLineColor, 0xFF0000u);
}

TEST_F(GroupColorForm, EntriesArePaintedInTheirColours)
{
    TFormGroupColor form;
    form.LoadMerger(merger);
    // Windows RGB 0x0000FF is red.
    EXPECT_EQ(QColor(PaintedEntry(form.CbLineColor, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(PaintedEntry(form.CbLineColor, 1)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(PaintedEntry(form.CbFillColor, 0)), QColor(128, 128, 128));
    // A solid line style draws black through the middle.
    EXPECT_EQ(QColor(PaintedEntry(form.CbLineStyle, 1)), QColor(0, 0, 0));
}

}  // namespace
