#include "dialogs/prop_merge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

#include "dialogs/dialog_text.h"
#include "dialogs/image_box.h"
#include "document/appearance.h"

namespace {

void Gray(QCheckBox& box)
{
    box.setTristate(true);
    box.setCheckState(Qt::PartiallyChecked);
}

}  // namespace

bool SameNumber(double a, double b)
{
    return std::fabs(a - b) <= 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

void MergeEditBlank(QLineEdit& edit, const QString& text)
{
    if (edit.text() != text)
        edit.clear();
}

void MergeNumberEdit(QLineEdit& edit, double value)
{
    if (edit.text().isEmpty())
        return;
    const double shown = EditDouble(edit, std::nan(""));
    if (!std::isnan(shown) && SameNumber(shown, value))
        return;
    MergeEditBlank(edit, FloatText(value));
}

void MergeLengthEdit(QLineEdit& edit, double length)
{
    if (edit.text().isEmpty())
        return;
    const double shown = EditLength(edit, std::nan(""));
    if (!std::isnan(shown) && SameNumber(shown, length))
        return;
    MergeEditBlank(edit, QtText(FormatLength(length, 2, false)));
}

void MergeEditMark(QLineEdit& edit, const QString& text)
{
    if (edit.text() != text)
        edit.setText(QStringLiteral("?"));
}

void MergeMemoMark(QPlainTextEdit& memo, const QString& text)
{
    if (memo.toPlainText() != text)
        memo.setPlainText(QStringLiteral("?"));
}

void MergeComboIndex(QComboBox& combo, int index)
{
    if (combo.currentIndex() != index)
        combo.setCurrentIndex(-1);
}

void MergeCheckBox(QCheckBox& box, bool flag)
{
    if (box.checkState() == Qt::PartiallyChecked)
        return;
    if ((box.checkState() == Qt::Checked) != flag)
        Gray(box);
}

void MergeColorCheckBox(QCheckBox& box, CPlImageBox& swatch, uint32_t colour)
{
    const Qt::CheckState state = box.checkState();
    if ((colour >> 24) != kPlColorOffByte) {
        if (state != Qt::PartiallyChecked && (state != Qt::Checked || swatch.BrushColor() != (colour & 0xFFFFFF)))
            Gray(box);
    } else if (state != Qt::Unchecked) {
        Gray(box);
    }
}
