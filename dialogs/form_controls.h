#pragma once
// Small builders of the dialogs' controls (named like the form's controls, placed in
// pixels) and the painter of an image control, shared by the hand-built forms.

#include <QColor>

#include <cstdint>

class CPlImageBox;
class QCheckBox;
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
