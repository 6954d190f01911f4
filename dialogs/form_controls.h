#pragma once
// Small builders of the dialogs' controls (named like the form's controls, placed in
// pixels) and the painter of an image control, shared by the hand-built forms.

#include <QColor>
#include <QSize>

#include <cstdint>

class CPlFont;
class CPlImageBox;
class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QIcon;
class QPushButton;
class QLabel;
class QLineEdit;
class QPainter;
class QRadioButton;
class QToolButton;
class QWidget;

// A form with layouts that its own check boxes, radio buttons and tabs do not reach: the
// pages of a wizard, or what only a caller's arguments show. The layout test shows each.
class IPlFormStates {
public:
    virtual int FormStateCount() const = 0;
    // Fills the form as that state (0 to the count - 1) shows it.
    virtual void ShowFormState(int state) = 0;

protected:
    ~IPlFormStates() = default;
};

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y);
// maxLength 0: no limit.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int width, int maxLength = 0);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, int x, int y);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* text, int x, int y);
QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text, int x, int y, int width = 23);
// The tool button shows only its picture; its text becomes its hint when it has none.
void ShowPicture(QToolButton* button, const QIcon& picture);
// Shown and enabled together.
void SetShown(QWidget* widget, bool shown);
// The size a label's, button's or check box's text needs (a wrapped label: the height at
// its width; a group box: the width of its title); empty for other controls and for
// those without text. A push button's text needs no more than the text and its margins.
QSize TextNeed(const QWidget* widget);
// For a form whose controls are placed by position, in the texts of its language and
// font: every control smaller than its text grows to it, what it then covers moves right
// (or down) out of its way, and each group and the form grow to hold their controls.
// Parts laid out by a layout are left to it, and a laid-out form grows to the size its
// layout asks. Call it when the form is shown.
void FitToTexts(QWidget* form);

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
