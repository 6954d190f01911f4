#include "dialogs/label_measure.h"

#include <QFont>
#include <QFontMetrics>

#include <cmath>

#include "drawing/font.h"
#include "foundation/number_text.h"
#include "objects/part.h"

void MeasureLabel(CPlPart& label, double baseZoom)
{
    if (label.Caption.empty() || !(baseZoom > 0.0))
        return;
    const CPlFont font = label.Font ? *label.Font : CPlFont();
    QFont qtFont(QString::fromStdU16String(font.Face));
    qtFont.setPointSize(std::max(1, IntegerOrDefault(font.Size * baseZoom, 1)));
    qtFont.setBold(font.Bold);
    qtFont.setItalic(font.Italic);
    qtFont.setUnderline(font.Underline);
    qtFont.setStrikeOut(font.Strikeout);
    const int alignment = label.LineColor == 1 ? Qt::AlignHCenter
        : label.LineColor == 2                 ? Qt::AlignRight
                                               : Qt::AlignLeft;
    QString text = QString::fromStdU16String(label.Caption);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QRect box = QFontMetrics(qtFont).boundingRect(QRect(), alignment | Qt::AlignVCenter, text);
    label.Width = box.width() / baseZoom;
    label.Height = box.height() / baseZoom;
}
