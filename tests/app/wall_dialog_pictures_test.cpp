// The pictures of the wall dialogs: the dial's needle and the wall style samples.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>

#include "app/wall_hole_form.h"
#include "app/wall_properties_form.h"
#include "app_test_support.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;  // Windows RGB

// The darkest grey level of the 3 x 3 pixels round the point.
int Darkest(const QImage& image, int x, int y)
{
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, qGray(image.pixel(x + dx, y + dy)));
    return darkest;
}

bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

class WallDialogPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
        window = run->window.get();
    }
    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
};

TEST_F(WallDialogPictures, DialNeedlePointsClockwiseFromStraightUp)
{
    QLineEdit rotation;
    CPlRotationDial dial(rotation, nullptr);
    const int c = dial.width() / 2;
    const struct {
        const char* text;
        int onX, onY;  // a point along the needle
        int offX, offY;  // the point opposite it
    } rows[] = {
        {"0", c, c - 7, c, c + 7},
        {"90", c + 7, c, c - 7, c},
        {"180", c, c + 7, c, c - 7},
        {"270", c - 7, c, c + 7, c},
        {"-90", c - 7, c, c + 7, c},
        // A rotation that is not a number shows as 0.
        {"none", c, c - 7, c, c + 7},
    };
    for (const auto& row : rows) {
        rotation.setText(QString::fromLatin1(row.text));
        const QImage picture = dial.Picture();
        EXPECT_LT(Darkest(picture, row.onX, row.onY), 150) << row.text;
        EXPECT_GT(Darkest(picture, row.offX, row.offY), 180) << row.text;
    }
}

TEST_F(WallDialogPictures, FillSamplesShowSolidHollowAndHatchesInTheSampleColour)
{
    TFormWallProp& form = *window->WallPropertiesForm();
    form.SampleColour = kRed;
    const QRect item(0, 0, 60, 20);
    const QColor base = QApplication::palette().base().color();
    for (int index = 0; index < 8; ++index) {
        QImage image(item.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            form.CbFillStyleDrawItem(painter, index, item, false);
        }
        // The outline inside the two-pixel margin, the margin itself the background.
        EXPECT_TRUE(IsRed(image.pixel(2, 10))) << index;
        EXPECT_EQ(image.pixelColor(0, 0), base) << index;
        int red = 0;
        int background = 0;
        for (int y = 4; y < 16; ++y)
            for (int x = 4; x < 56; ++x) {
                red += IsRed(image.pixel(x, y)) ? 1 : 0;
                background += image.pixelColor(x, y) == base ? 1 : 0;
            }
        if (index == 0) {
            EXPECT_EQ(background, 0) << "solid";
        } else if (index == 1) {
            EXPECT_EQ(red, 0) << "hollow";
        } else {
            EXPECT_GT(red, 0) << "hatch " << index;
            EXPECT_GT(background, 0) << "hatch " << index;
        }
    }
}

TEST_F(WallDialogPictures, LineSamplesAreSolidDottedAndDashDotAcrossTheMiddle)
{
    TFormWallProp& form = *window->WallPropertiesForm();
    form.SampleColour = kRed;
    const QRect item(0, 0, 80, 20);
    for (int index = 0; index < 3; ++index) {
        for (bool selected : {false, true}) {
            QImage image(item.size(), QImage::Format_RGB32);
            image.fill(Qt::black);
            {
                QPainter painter(&image);
                form.CbLineStyleDrawItem(painter, index, item, selected);
            }
            const QPalette palette = QApplication::palette();
            EXPECT_EQ(image.pixelColor(0, 0), selected ? palette.highlight().color() : palette.base().color());
            // The middle of the area less two pixels: (2 + 18) / 2.
            int gaps = 0;
            int red = 0;
            for (int x = 6; x < 72; ++x) {
                const bool on = IsRed(image.pixel(x, 10)) || IsRed(image.pixel(x, 9));
                red += on ? 1 : 0;
                gaps += on ? 0 : 1;
            }
            EXPECT_GT(red, 0) << index;
            if (index == 0) {
                EXPECT_EQ(gaps, 0);
            } else {
                EXPECT_GT(gaps, 0) << "style " << index << " is broken";
            }
            EXPECT_FALSE(IsRed(image.pixel(40, 4))) << "one line only";
        }
    }
}

}  // namespace
