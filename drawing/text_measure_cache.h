#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class QPaintDevice;

// Text measurement depends only on the font, the device's resolution, the text and the
// width it may take, and shaping is the dearest step of painting captions: the results are
// kept for the next repaint, which measures the same captions again. The results are the
// ones QFontMetricsF gives, so painting comes out the same.
class CPlTextMeasureCache {
public:
    // The size of the text laid out within that width (word wrapped).
    static QSizeF WrappedSize(const QFont& font, const QPaintDevice* device, double width, double height,
                              const QString& text);
    // The text cut with an ellipsis to fit that width.
    static QString Elided(const QFont& font, const QPaintDevice* device, const QString& text, double width);
    // The size of the text on its own lines, unwrapped.
    static QSizeF Size(const QFont& font, const QPaintDevice* device, const QString& text);
    static void Clear();
};
