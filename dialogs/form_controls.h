#pragma once
// Small builders of the dialogs' controls (named like the form's controls, placed in
// pixels) and the painter of an image control, shared by the hand-built forms.

#include <QColor>

#include <cstdint>

class CPlFont;
class CPlImageBox;
class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QLabel;
class QLineEdit;
class QPainter;
class QRadioButton;
class QToolButton;
class QWidget;

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y);
// maxLength 0: no limit.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int width, int maxLength = 0);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, int x, int y);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* text, int x, int y);
QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text, int x, int y, int width = 23);
// Shown and enabled together.
void SetShown(QWidget* widget, bool shown);

// A Windows colour reference (red in the low byte) as a Qt colour.
QColor ColorRefColor(uint32_t colour, int alpha = 255);
// The painter on the image's picture, untransformed; the image shows it after Repaint.
QPainter& ImagePainter(CPlImageBox* image);
// The font dialog on the font (name, size and styles); false when cancelled.
bool ChooseFontDialog(QWidget* parent, CPlFont& font);
// The row under a dialog: the calculator button (when given) on the left, then "OK" (the
// default button), "Cancel" and "Help" on the right.
QHBoxLayout* MakeDialogButtonRow(QWidget* dialog, QAbstractButton* calc, QPushButton*& ok, QPushButton*& cancel,
    QPushButton*& help);
