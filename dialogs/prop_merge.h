#pragma once
// Comparing a dialog control with one more edited object's value, for the dialogs that
// edit several objects at once: a value that differs marks the control (an emptied
// edit, "?" in a text, a grayed check box, no combo item) and a marked control leaves
// each object's own value when the dialog is applied. None of them clears a mark.
// Numbers are equal when they differ by no more than 1e-7 of their size, whatever
// their texts look like.

#include <QString>

#include <cstdint>

class CPlImageBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Empties the edit when its text differs from the text.
void MergeEditBlank(QLineEdit& edit, const QString& text);
// Empties the edit unless it holds the value as a plain number.
void MergeNumberEdit(QLineEdit& edit, double value);
// Empties the edit unless it holds the length.
void MergeLengthEdit(QLineEdit& edit, double length);
// "?" in the edit when its text differs from the text.
void MergeEditMark(QLineEdit& edit, const QString& text);
void MergeMemoMark(QPlainTextEdit& memo, const QString& text);
// No item when the index differs from the selected one.
void MergeComboIndex(QComboBox& combo, int index);
// Grayed when the flag differs from the checked state.
void MergeCheckBox(QCheckBox& box, bool flag);
// A colour row: a colour that is on marks a row that is unchecked or shows another
// colour; a colour that is off marks a row that is not unchecked.
void MergeColorCheckBox(QCheckBox& box, CPlImageBox& swatch, uint32_t colour);
// Numbers equal within 1e-7 of their size.
bool SameNumber(double a, double b);
