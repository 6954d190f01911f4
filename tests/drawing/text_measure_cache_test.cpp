#include "drawing/text_measure_cache.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

namespace {

QFont TestFont(bool bold, double points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Asked twice, and between fonts, devices and widths that differ in one attribute only,
// every answer is what the font metrics give for those very arguments: a key missing an
// attribute would hand one font's measure to another.
TEST(TextMeasureCache, AnswersAsTheFontMetricsForEveryFontDeviceAndWidth)
{
    CPlTextMeasureCache::Clear();
    QImage screen(10, 10, QImage::Format_ARGB32_Premultiplied);
    QImage printer(10, 10, QImage::Format_ARGB32_Premultiplied);
    printer.setDotsPerMeterX(23622);  // 600 dpi
    printer.setDotsPerMeterY(23622);
    const QString texts[] = {QStringLiteral("Table"), QStringLiteral("Kitchen cabinet with two doors"),
                             QStringLiteral("Line one\nand two")};
    const QFont fonts[] = {TestFont(false, 9), TestFont(true, 9), TestFont(false, 14)};
    const double widths[] = {40, 90, 400};
    for (int round = 0; round < 2; ++round) {
        for (const QFont& font : fonts) {
            for (const QImage* device : {&screen, &printer}) {
                QFontMetricsF metrics(font, device);
                for (const QString& text : texts) {
                    SCOPED_TRACE(text.toStdString());
                    EXPECT_EQ(CPlTextMeasureCache::Size(font, device, text), metrics.size(0, text));
                    for (double width : widths) {
                        EXPECT_EQ(CPlTextMeasureCache::WrappedSize(font, device, width, 20, text),
                                  metrics.boundingRect(QRectF(0, 0, width, 20), Qt::TextWordWrap, text).size());
                        EXPECT_EQ(CPlTextMeasureCache::Elided(font, device, text, width),
                                  metrics.elidedText(text, Qt::ElideRight, width));
                    }
                }
            }
        }
    }
}

}  // namespace
